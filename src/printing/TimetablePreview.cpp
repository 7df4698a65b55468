/*
 * Shows a print preview of the current exam timetable page and prints it or saves it as a PDF. The
 * constructor copies the main grid's texts and sizes into a read-only grid cut to the used extent,
 * turns the shared printer's paper when the fit wants it, and restores the saved window place.
 * layOut sizes panels, heading and grid from the window width; rescale then turns the spin-box
 * settings into on-screen sizes, fitting them to the paper while the fit box is checked.
 * m_settingSpins and m_resizing keep programmatic changes from re-entering these steps.
 */
#include "printing/TimetablePreview.h"

#include "printing/PrintJob.h"

#include "printing/OutputFileName.h"
#include "printing/PdfSave.h"
#include "printing/TimetableHeading.h"
#include "printing/TimetablePrinter.h"
#include "store/files/Cp932.h"
#include "widgets/GridWidget.h"
#include "widgets/Messenger.h"
#include "widgets/UiFont.h"
#include "widgets/WindowFrame.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>

#include <algorithm>
#include <array>
#include <numeric>
#include <optional>

namespace vigilo {

namespace {

constexpr int kMinimumWidth = 280;
constexpr int kTopPanelHeight = 102;
constexpr int kBottomPanelHeight = 41;
constexpr int kButtonWidth = 90;
constexpr int kButtonHeight = 25;
constexpr int kButtonGap = 15;
constexpr int kNarrowButtonGap = 4;
// The number of buttons in the bottom row, and the size of both width arrays in placeButtons.
constexpr int kButtons = 4;
constexpr int kButtonPadding = 6;
const QString kCellFace = QStringLiteral("ＭＳ ゴシック");
const QString kTimetableFileWord = QStringLiteral("考査時間割");

// "2年 期末 時間割", or "期末 時間割" while the grade is not known.
QString defaultTitle(int grade, const QString &pageName)
{
    const QString title = pageName + QStringLiteral(" 時間割");
    // Any grade outside 1 to kGrades counts as not known, so grade 0 gives just the page name and
    // " 時間割".
    return grade >= 1 && grade <= kGrades ? QStringLiteral("%1年 ").arg(grade) + title : title;
}

QPageLayout::Orientation toLayout(PaperOrientation o)
{
    return o == PaperOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

PaperOrientation orientationOf(const QPrinter &printer)
{
    // Any orientation other than landscape reads as portrait.
    return printer.pageLayout().orientation() == QPageLayout::Landscape ? PaperOrientation::Landscape
                                                                          : PaperOrientation::Portrait;
}

// A 49 by 21 spin box at (x, y), bounded to lo..hi; QSpinBox clamps any value set outside that
// range.
QSpinBox *spinBox(QWidget *parent, const QString &name, int x, int y, int lo, int hi)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(lo, hi);
    box->setGeometry(x, y, 49, 21);
    return box;
}

// The parent owns the label, so the caller keeps no pointer; adjustSize fits it to its text.
void label(QWidget *parent, const QString &text, int x, int y)
{
    auto *l = new QLabel(text, parent);
    l->move(x, y);
    l->adjustSize();
}

} // namespace

// The order below matters: the grid is copied before wantedOrientation counts its columns, the
// orientation is set before restorePlacement reads it for the window size, and the spin boxes are
// filled under m_settingSpins so their handlers do not rescale before layOut does.
TimetablePreview::TimetablePreview(const Page &page, PrintSettings &print, const GridWidget &mainGrid, QPrinter &printer,
                                   Messenger &messenger, QWidget *parent)
    : QDialog(parent), m_page(page), m_printSettings(print), m_main(mainGrid), m_printer(printer), m_messenger(messenger),
      m_choosePdfPath(PdfSave::chooseWithDialog), m_choosePrinter(choosePrinterWithDialog)
{
    setObjectName(QStringLiteral("timetablePreview"));
    setWindowTitle(QStringLiteral("考査時間割 印刷プレビュー"));
    useDialogButtons(this);
    setFont(pGothic(12));
    setMinimumWidth(kMinimumWidth);
    setSizeGripEnabled(false);
    m_pageSetup = [](QPrinter &p, QWidget *parentWidget) {
        QPageSetupDialog dialog(&p, parentWidget);
        dialog.exec(); // cancelling leaves the printer as it was; the preview is refitted all the same
    };

    createControls();
    copyMainGrid();
    // A table of many periods is fitted across landscape paper.
    m_ownOrientation = orientationOf(m_printer);
    m_printer.setPageOrientation(toLayout(wantedOrientation()));
    restorePlacement();
    m_title->setText(defaultTitle(m_grade, m_page.name));
    // The height the teacher asked for, kept apart from the spin box, which the fit may shrink;
    // fitToPaper always starts again from this value.
    m_wantedRowHeight = m_printSettings.CellHeight;
    m_settingSpins = true;
    m_fontSize->setValue(m_printSettings.FontSize);
    m_colWidth->setValue(m_printSettings.CellWidth);
    m_rowHeight->setValue(m_printSettings.CellHeight);
    m_settingSpins = false;
    // From here on resize events lay the dialog out again.
    m_resizing = false;
    layOut();
}

TimetablePreview::~TimetablePreview() = default;

void TimetablePreview::createControls()
{
    m_top = new QFrame(this);
    m_top->setObjectName(QStringLiteral("settingsPanel"));
    m_top->setFrameStyle(QFrame::Panel | QFrame::Raised);
    label(m_top, QStringLiteral("横幅の設定"), 32, 9);
    m_colWidth = spinBox(m_top, QStringLiteral("colWidthBox"), 96, 5, 10, 100);
    label(m_top, QStringLiteral("高さの設定"), 154, 9);
    m_rowHeight = spinBox(m_top, QStringLiteral("rowHeightBox"), 216, 5, 10, 100);
    label(m_top, QStringLiteral("フォントの大きさ"), 10, 32);
    m_fontSize = spinBox(m_top, QStringLiteral("fontSizeBox"), 96, 29, 1, 100);
    label(m_top, QStringLiteral("印刷部数"), 162, 32);
    m_copies = spinBox(m_top, QStringLiteral("copiesBox"), 216, 29, 1, 100);
    m_copies->setValue(1);
    label(m_top, QStringLiteral("タイトル"), 16, 58);
    m_title = new QLineEdit(m_top);
    m_title->setObjectName(QStringLiteral("titleEdit"));
    m_title->setGeometry(56, 54, 180, 20);
    // Retyping the title only redraws the heading; the grid's sizes stay as they are.
    connect(m_title, &QLineEdit::textChanged, this, [this] { updateHeading(); });
    m_fit = new QCheckBox(QStringLiteral("用紙に合わせる"), m_top);
    m_fit->setObjectName(QStringLiteral("fitBox"));
    m_fit->setToolTip(QStringLiteral("列の幅を用紙の幅に合わせ、下にはみ出す行は高さを縮めます"));
    m_fit->move(56, 79);
    m_fit->adjustSize();
    m_fit->setChecked(true);
    // The hint appears only for a page whose name isUntitledTest accepts, placed to the right of
    // the fit box and centred on its height.
    if (isUntitledTest(m_page.name)) {
        auto *hint = new QLabel(kUntitledTestHint, m_top);
        hint->setObjectName(QStringLiteral("untitledHint"));
        hint->setToolTip(kUntitledTestTip);
        hint->setStyleSheet(QStringLiteral("color: #a00000;"));
        hint->adjustSize();
        hint->move(m_fit->geometry().right() + 12, m_fit->geometry().center().y() - hint->height() / 2);
    }
    // Toggling the fit may turn the paper; turnPaper rescales even when the orientation stays.
    connect(m_fit, &QCheckBox::toggled, this, [this] {
        if (!m_settingSpins)
            turnPaper();
    });
    for (QSpinBox *box : {m_fontSize, m_colWidth, m_rowHeight})
        connect(box, &QSpinBox::valueChanged, this, [this, box] {
            // Values set by fitToPaper or the constructor arrive with m_settingSpins raised and
            // are ignored, so the fit never unchecks itself.
            if (m_settingSpins)
                return;
            // A size set by hand is the teacher's, not the fit's.
            if (box == m_rowHeight)
                m_wantedRowHeight = box->value();
            // A width or height typed by hand turns the fit off, with the box's own toggled
            // handler blocked, and the paper goes back to the teacher's orientation; the font size
            // leaves the fit on.
            if (box != m_fontSize && m_fit->isChecked()) {
                const QSignalBlocker quiet(m_fit);
                m_fit->setChecked(false);
                turnPaper(); // back to the teacher's own orientation
            }
            rescale();
        });

    m_heading = new TimetableHeading(this);
    m_heading->setObjectName(QStringLiteral("previewHeading"));
    m_grid = new GridWidget(kCols, kRows, this);
    m_grid->setObjectName(QStringLiteral("previewGrid"));
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setFocusPolicy(Qt::NoFocus);
    // Every cell refuses selection, so the preview cannot be edited or marked.
    m_grid->setSelectFilter([](int, int) { return false; });
    // A preview has no cursor: the cell under it looks like any other.
    QPalette pal = m_grid->palette();
    pal.setColor(QPalette::Highlight, pal.color(QPalette::Base));
    pal.setColor(QPalette::HighlightedText, pal.color(QPalette::Text));
    m_grid->setPalette(pal);

    m_bottom = new QFrame(this);
    m_bottom->setObjectName(QStringLiteral("buttonPanel"));
    m_bottom->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_print = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("印　刷"), m_bottom);
    m_print->setObjectName(QStringLiteral("printButton"));
    m_print->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("キャンセル"), m_bottom);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_setup = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogDetailedView), QStringLiteral("ページ設定"),
                              m_bottom);
    m_setup->setObjectName(QStringLiteral("pageSetupButton"));
    m_pdf = new QPushButton(PdfSave::kButtonCaption, m_bottom);
    m_pdf->setObjectName(QStringLiteral("pdfButton"));
    // Kept in the same order as the row in placeButtons (print, PDF, cancel, setup), so each icon
    // can be put back on its own button.
    m_buttonIcons = {m_print->icon(), m_pdf->icon(), m_cancel->icon(), m_setup->icon()};
    connect(m_print, &QPushButton::clicked, this, guarded(&m_messenger, this, [this] { print(); }));
    connect(m_pdf, &QPushButton::clicked, this, guarded(&m_messenger, this, [this] { savePdf(); }));
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_setup, &QPushButton::clicked, this, &TimetablePreview::openPageSetup);
}

// Copies font, counts, fixed counts, column widths and row heights, taking the texts from the
// page's cells rather than the main grid and only within kCols by kRows; the grid is then cut to
// the extent usedExtent finds in those texts.
void TimetablePreview::copyMainGrid()
{
    m_grid->setFont(m_main.font());
    m_grid->setColCount(m_main.colCount());
    m_grid->setRowCount(m_main.rowCount());
    m_grid->setFixedCols(m_main.fixedCols());
    m_grid->setFixedRows(m_main.fixedRows());
    PageGrid texts;
    for (int c = 0; c < m_main.colCount() && c < kCols; ++c) {
        m_grid->setColWidth(c, m_main.colWidth(c));
        for (int r = 0; r < m_main.rowCount() && r < kRows; ++r) {
            texts[r][c] = m_page.cells[r][c];
            m_grid->setText(c, r, texts[r][c]);
        }
    }
    for (int r = 0; r < m_main.rowCount() && r < kRows; ++r)
        m_grid->setRowHeight(r, m_main.rowHeight(r));
    const UsedExtent used = usedExtent(texts);
    m_grid->setColCount(used.cols);
    m_grid->setRowCount(used.rows);
    // Fixed rows and columns are clamped to the cut counts, so a cut grid never claims more fixed
    // lines than it has.
    m_grid->setFixedCols(std::min(m_grid->fixedCols(), used.cols));
    m_grid->setFixedRows(std::min(m_grid->fixedRows(), used.rows));
}

void TimetablePreview::restorePlacement()
{
    // m_orientation is refreshed from the printer here, after each turn and each page set-up.
    m_orientation = orientationOf(m_printer);
    const PrintSettings &s = m_printSettings;
    placeFrame(this, QPoint(s.PreviewLeft, s.PreviewTop), parentWidget()); // saved as the frame's place
    // The width is turnedPreviewWidth of the saved settings for the current orientation, never
    // under kMinimumWidth; b5Height then gives the matching height.
    const int w = std::max(kMinimumWidth, turnedPreviewWidth(s, m_orientation));
    resize(w, b5Height(w, m_orientation));
}

void TimetablePreview::placeButtons(int w)
{
    const std::array<QPushButton *, kButtons> row{m_print, m_pdf, m_cancel, m_setup};
    const auto hintWidths = [&] {
        std::array<int, kButtons> widths{};
        // The style's size hint holds a minimum width that a narrow row
        // cannot give; the caption and icon are what must show.
        for (int i = 0; i < kButtons; ++i) {
            const QPushButton *b = row[i];
            widths[i] = b->fontMetrics().horizontalAdvance(b->text()) + 2 * kButtonPadding;
            if (!b->icon().isNull())
                widths[i] += b->iconSize().width() + kButtonPadding;
        }
        return widths;
    };
    const auto sum = [](const std::array<int, kButtons> &widths) {
        return std::accumulate(widths.begin(), widths.end(), 0);
    };
    // Icons go back on first, so a window that has widened again shows them.
    for (int i = 0; i < kButtons; ++i)
        row[i]->setIcon(m_buttonIcons[i]);
    std::array<int, kButtons> widths = hintWidths();
    // A narrow window keeps the captions whole and lets the icons go.
    if (sum(widths) + (kButtons + 1) * kNarrowButtonGap > w) {
        for (QPushButton *b : row)
            b->setIcon(QIcon());
        widths = hintWidths();
    }
    // Three cases: roomy, each button at least kButtonWidth with kButtonGap between; narrow,
    // measured widths with the leftover shared out as gaps of at least kNarrowButtonGap;
    // narrowest, equal shares. E.g. w = 280 and measured widths of 60 each: roomy needs 4 × 90 + 5
    // × 15 = 435, too wide, so gap = (280 − 240) / 5 = 8, which fits, and the row starts at (280 −
    // 264) / 2 = 8.
    int gap = kButtonGap;
    std::array<int, kButtons> roomy{};
    for (int i = 0; i < kButtons; ++i)
        roomy[i] = std::max(widths[i], kButtonWidth);
    if (sum(roomy) + (kButtons + 1) * kButtonGap <= w) {
        widths = roomy;
    } else {
        gap = std::max(kNarrowButtonGap, (w - sum(widths)) / (kButtons + 1));
        // Narrower still: an equal share each.
        if (sum(widths) + (kButtons + 1) * gap > w)
            widths.fill((w - (kButtons + 1) * gap) / kButtons);
    }
    // The buttons sit centred in the bottom panel: (41 − 25) / 2 = 8.
    const int top = (kBottomPanelHeight - kButtonHeight) / 2;
    int left = (w - (sum(widths) + (kButtons - 1) * gap)) / 2;
    for (int i = 0; i < kButtons; ++i) {
        row[i]->setGeometry(left, top, widths[i], kButtonHeight);
        left += widths[i] + gap;
    }
}

// Resizes made by layOut itself or during a paper turn are skipped through m_resizing, so the
// layout does not recurse.
void TimetablePreview::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (m_resizing)
        return;
    layOut();
}

void TimetablePreview::layOut()
{
    m_resizing = true;
    // The height follows the width: only the sides and corners resize.
    const int h = b5Height(width(), m_orientation);
    if (height() != h)
        resize(width(), h);
    const int w = width();
    m_top->setGeometry(0, 0, w, kTopPanelHeight);
    m_bottom->setGeometry(0, h - kBottomPanelHeight, w, kBottomPanelHeight);
    // The paper between the panels: the heading down to where the table
    // starts, then the grid.
    m_paperHeight = std::max(0, h - kTopPanelHeight - kBottomPanelHeight);
    // The grid is widened first because previewPixelsPerMm, used for the heading height next,
    // divides by the grid's width.
    m_grid->resize(w, m_grid->height()); // the scale is the grid's width
    // The heading takes kTableTopMm at the preview scale, rounded half to even, but never more
    // than the paper height.
    const int headingHeight = std::min(m_paperHeight, roundHalfEven(kTableTopMm * previewPixelsPerMm()));
    m_heading->setGeometry(0, kTopPanelHeight, w, headingHeight);
    m_grid->setGeometry(0, kTopPanelHeight + headingHeight, w, m_paperHeight - headingHeight);
    placeButtons(w);
    rescale();
    m_resizing = false;
}

// The grid's width stands for the printable width, the page width less both side offsets, in mm.
// E.g. 4960 device pixels with a 100-pixel offset at 23.6 px/mm gives 4760 / 23.6 ≈ 201.7 mm, and
// a 400-pixel grid then gives about 1.98 pixels per mm. A printable width of zero or less gives 0,
// which the heading takes as nothing to paint.
double TimetablePreview::previewPixelsPerMm() const
{
    const PrintArea area = timetableAreaOf(m_printer);
    const double printableMm = (area.width - 2 * area.offsetX) / area.pixelsPerMmX;
    return printableMm > 0 ? m_grid->width() / printableMm : 0;
}

// Sets the width box to fittingCellWidth for the period columns, all but the first, and the height
// box to fittingCellHeight from the teacher's wanted height; m_settingSpins keeps the boxes'
// handlers from unchecking the fit or rescaling again.
void TimetablePreview::fitToPaper()
{
    const int periods = m_grid->colCount() - 1;
    const std::optional<int> width =
        fittingCellWidth(m_grid->width(), m_orientation, periods, m_main.colWidth(0), m_grid->lineWidth());
    const int height = fittingCellHeight(m_wantedRowHeight, m_grid->rowCount(), m_grid->width(),
                                         m_paperHeight, m_orientation, m_grid->lineWidth(), timetableAreaOf(m_printer));
    m_settingSpins = true;
    // When no fitting width is found the width box keeps its value.
    if (width)
        m_colWidth->setValue(*width);
    m_rowHeight->setValue(height);
    m_settingSpins = false;
}

// The fit changes the spin boxes first, the boxes then become pixel sizes, the cell fonts are
// fitted to the new column widths, and the heading is drawn last against the resized grid.
void TimetablePreview::rescale()
{
    if (m_fit->isChecked())
        fitToPaper();
    // The settings' units are measured on the whole paper area, heading included.
    const PreviewScale scale = previewScale(m_grid->width(), m_paperHeight, m_orientation);
    const PreviewMeasures measures = previewMeasures(scale, m_fontSize->value(), m_colWidth->value(),
                                                     m_rowHeight->value(), m_main.colWidth(0));
    m_grid->setDefaultColWidth(measures.colWidth);
    m_grid->setDefaultRowHeight(measures.rowHeight);
    m_grid->setColWidth(0, measures.firstColWidth);
    QFont f = m_grid->font();
    // A point size under 1 is raised to 1.
    f.setPointSize(std::max(1, measures.fontPoints));
    m_grid->setFont(f);
    fitCellFonts();
    updateHeading();
}

void TimetablePreview::updateHeading()
{
    // Before the grid has a width there is no scale to draw at.
    if (m_grid->width() <= 0)
        return;
    // The heading is laid out by the printout's own routine, from the page as the preview now
    // holds it.
    const TimetablePage p = page();
    m_heading->setContent(p, layoutTimetable(p.table, timetableAreaOf(m_printer)), previewPixelsPerMm());
}

// The title follows the grade only while it still equals the default for the old grade; a title
// the teacher edited stays.
void TimetablePreview::setGrade(int grade)
{
    const bool untouched = m_title->text() == defaultTitle(m_grade, m_page.name);
    m_grade = grade;
    if (untouched)
        m_title->setText(defaultTitle(m_grade, m_page.name));
}

int TimetablePreview::gridFontPixels() const
{
    return QFontInfo(m_grid->font()).pixelSize();
}

// Each cell gets its own centred font in kCellFace, its pixel height from fittedPixelHeight given
// the column width, the text's CP932 length, the width of 'M' and the grid's normal pixel size.
void TimetablePreview::fitCellFonts()
{
    const int normal = gridFontPixels();
    const int mWidth = QFontMetrics(m_grid->font()).horizontalAdvance(QLatin1Char('M'));
    for (int c = 0; c < m_grid->colCount(); ++c) {
        for (int r = 0; r < m_grid->rowCount(); ++r) {
            CellStyle style;
            style.alignment = Qt::AlignCenter;
            QFont f(kCellFace);
            f.setPixelSize(fittedPixelHeight(m_grid->colWidth(c), Cp932Length(m_grid->text(c, r)), mWidth, normal));
            style.font = f;
            m_grid->setCellStyle(c, r, style);
        }
    }
    m_grid->viewport()->update();
}

// Gathers what the printout needs from the preview as it stands: texts row by row, the widths of
// columns 0 and 1, the height of row 0 and the font measures. With a single column the period
// width is 0.
TimetablePage TimetablePreview::page() const
{
    TimetablePage p;
    p.title = m_title->text();
    p.cellFace = m_grid->font().family();
    p.shade = m_grid->palette().color(QPalette::Button);
    TimetableSource &t = p.table;
    t.cols = m_grid->colCount();
    t.rows = m_grid->rowCount();
    for (int r = 0; r < t.rows; ++r)
        for (int c = 0; c < t.cols; ++c)
            t.texts.push_back(m_grid->text(c, r));
    t.firstColWidth = m_grid->colWidth(0);
    t.colWidth = t.cols > 1 ? m_grid->colWidth(1) : 0;
    t.rowHeight = m_grid->rowHeight(0);
    t.lineWidth = m_grid->lineWidth();
    t.gridWidth = m_grid->width();
    t.fontPixelHeight = gridFontPixels();
    t.mWidth = QFontMetrics(m_grid->font()).horizontalAdvance(QLatin1Char('M'));
    // The day captions become the dates of the heading.
    for (int day = 0; day < kDays; ++day)
        t.dates[day] = m_page.captions[day];
    return p;
}

// Lays the page out on the printer's area and, when rows or columns would be cut, names them and
// the setting that would bring them back, then asks. E.g. 2 rows cut and no columns gives "下の 2 行"
// and "「高さの設定」". True when nothing is cut or the teacher agrees.
bool TimetablePreview::confirmFit(const TimetablePage &p)
{
    const TimetableDrawing drawing = layoutTimetable(p.table, timetableAreaOf(m_printer));
    if (drawing.rowsCut > 0 || drawing.colsCut > 0) {
        QStringList cut, settings;
        if (drawing.rowsCut > 0) {
            cut << QStringLiteral("下の %1 行").arg(drawing.rowsCut);
            settings << QStringLiteral("「高さの設定」");
        }
        if (drawing.colsCut > 0) {
            cut << QStringLiteral("右の %1 列").arg(drawing.colsCut);
            settings << QStringLiteral("「横幅の設定」");
        }
        if (!m_messenger.ask(this, QStringLiteral("時間割が用紙に収まりません。%1が印刷されません。\n"
                                          "%2を小さくすると収まります。このまま印刷しますか？")
                               .arg(cut.join(QStringLiteral("と")), settings.join(QStringLiteral("と")))))
            return false;
    }
    return true;
}

void TimetablePreview::print()
{
    const TimetablePage p = page();
    if (!confirmFit(p))
        return;
    // The paper and margins come from the preview's page set-up; the printer
    // is the one the teacher chose this session, or the default as it is now.
    QPrinter job(QPrinter::HighResolution);
    const QString chosen = m_printSettings.timetablePrinter;
    // A saved printer that is no longer installed falls back to the default one.
    const bool chosenExists = !chosen.isEmpty() && QPrinterInfo::availablePrinterNames().contains(chosen);
    job.setPrinterName(chosenExists ? chosen : QPrinterInfo::defaultPrinterName());
    job.setPageLayout(m_printer.pageLayout());
    job.setCopyCount(m_copies->value());
    // Cancelling the printer choice ends here, with nothing printed and the settings unchanged.
    if (!m_choosePrinter(job, this))
        return;
    keepPaper(job, m_printer.pageLayout().pageSize().id());
    // Only a real printer is remembered, and the default one is stored as an empty name, so a
    // later change of default is followed.
    if (job.outputFormat() == QPrinter::NativeFormat)
        m_printSettings.timetablePrinter =
            job.printerName() == QPrinterInfo::defaultPrinterName() ? QString() : job.printerName();
    // Read back after the printer choice, which may change the copy count.
    const int copies = job.copyCount();
    const PrintOutcome outcome = sendPrintJob(
        job, kTimetableJobTitle,
        [&](QPrinter &device) { return printTimetable(device, copies, p) ? PrintOutcome::Printed : PrintOutcome::Failed; },
        m_messenger, this);
    // Only a finished job closes the preview; any other outcome leaves it open.
    if (outcome == PrintOutcome::Printed)
        accept();
}

// A PDF holds one copy whatever the copies box says; its file stem comes from the grade, the page
// name and the timetable word.
void TimetablePreview::savePdf()
{
    const TimetablePage p = page();
    if (!confirmFit(p))
        return;
    // The PDF gets the paper and margins the preview was fitted to.
    const auto result = PdfSave::save(this, m_messenger, m_choosePdfPath, kTimetableJobTitle, fileStem(),
                                      m_printer.pageLayout(),
                                      [&](QPrinter &pdf) {
                                          return printTimetable(pdf, 1, p) ? PrintOutcome::Printed
                                                                           : PrintOutcome::Failed;
                                      });
    // The preview closes only once the file is saved.
    if (result == PdfSave::Result::Saved)
        accept();
}

QString TimetablePreview::fileStem() const
{
    return outputFileStem(m_grade, m_page.name, kTimetableFileWord);
}

// With the fit off, or once the teacher has been through the page set-up, the teacher's own
// orientation stands; otherwise fittingOrientation picks one from the number of period columns and
// the first column's width.
PaperOrientation TimetablePreview::wantedOrientation() const
{
    if (!m_fit->isChecked() || m_orientationChosen)
        return m_ownOrientation;
    return fittingOrientation(m_grid->colCount() - 1, m_main.colWidth(0), m_ownOrientation);
}

// When the paper already lies the wanted way only the sizes are redone. Otherwise the window place
// is stored under the old orientation, the paper is turned and the window resized for it with
// m_resizing raised, so the single layOut afterwards runs on the final size.
void TimetablePreview::turnPaper()
{
    if (orientationOf(m_printer) == wantedOrientation()) {
        rescale();
        return;
    }
    storePlacement();
    m_printer.setPageOrientation(toLayout(wantedOrientation()));
    m_resizing = true;
    restorePlacement();
    m_resizing = false;
    layOut();
}

// Writes the window's place and size into the settings, where restorePlacement reads them back.
void TimetablePreview::storePlacement()
{
    PrintSettings &s = m_printSettings;
    s.PreviewLeft = x();
    s.PreviewTop = y();
    s.PreviewWidth = width();
    s.PreviewHeight = height();
}

// The place is stored before the dialog so restorePlacement can resize from it if the paper
// changed; m_orientationChosen is raised even when the dialog is cancelled.
void TimetablePreview::openPageSetup()
{
    storePlacement();
    m_pageSetup(m_printer, this);
    // The teacher's choice stands from now on, also against the fit.
    m_ownOrientation = orientationOf(m_printer);
    m_orientationChosen = true;
    m_resizing = true;
    restorePlacement();
    m_resizing = false;
    layOut();
}

// Runs for accept and reject alike, so the sizes and the window place are saved even when the
// preview is cancelled.
void TimetablePreview::done(int result)
{
    // A turn the fit made was for this page only.
    m_printer.setPageOrientation(toLayout(m_ownOrientation));
    PrintSettings &s = m_printSettings;
    s.FontSize = m_fontSize->value();
    s.CellWidth = m_colWidth->value();
    s.CellHeight = m_rowHeight->value();
    s.PreviewLeft = x();
    s.PreviewTop = y();
    s.PreviewWidth = width();
    s.PreviewHeight = height();
    QDialog::done(result);
}

} // namespace vigilo
