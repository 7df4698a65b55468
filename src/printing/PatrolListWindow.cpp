/*
 * The print preview of one page's patrol list, and the widget that shows its A4 sheet. The window
 * builds the sheet once from the document and hands it to the paper widget. It fills the note
 * above the paper when the sheet has no periods, nobody patrols, or the test has no title. The
 * paper draws the sheet through PatrolListPainter::draw into a cached image and redraws only when
 * the shown size changes or a new sheet is set. Printing and saving first check that there is
 * something to list, then pass PatrolListPainter::print to the print job or to PdfSave, and accept
 * the dialog only on success.
 */
#include "printing/PatrolListWindow.h"

#include "printing/OutputFileName.h"
#include "printing/PrintButtons.h"
#include "printing/PrintJob.h"
#include "widgets/Messenger.h"
#include "widgets/UiFont.h"
#include "widgets/WindowFrame.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vigilo {

namespace {

// Taken off all four sides of the widget before the paper is fitted in.
constexpr int kPaperPadding = 8;   // px of the grey desk around the paper
const QSize kStartSize(480, 700);
const QSize kFrameAllowance(16, 48); // the title bar and borders around the window
const QColor kDesk(0x80, 0x80, 0x80);
// Each side of the preview image is drawn this many times larger, then scaled down: a 442 × 634
// area is drawn on a 1326 × 1902 image.
constexpr int kFineness = 3;       // drawing pixels to a screen pixel

} // namespace

PatrolListPaper::PatrolListPaper(QWidget *parent)
    : QWidget(parent)
{
    setMinimumSize(200, 280);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void PatrolListPaper::setSheet(const PatrolSheet &sheet)
{
    // Emptying the cache makes the next paintEvent redraw, because a null image's size never
    // equals a non-empty area.
    m_sheet = sheet;
    m_drawn = QImage();
    update();
}

QRect PatrolListPaper::paperRect() const
{
    // Example: a 480 × 700 widget leaves 464 × 684 of room. A4's 210 × 297 mm scaled to that is
    // width-bound, giving 464 × 656, placed at (8, 22).
    const QSizeF paperMm = PdfSave::a4Portrait().fullRect(QPageLayout::Millimeter).size();
    const QSize room = rect().size().shrunkBy(QMargins(kPaperPadding, kPaperPadding, kPaperPadding, kPaperPadding));
    // The room is kept at least 1 × 1, so a widget narrower than the padding still gives a valid
    // scaling target.
    const QSize paper = paperMm.scaled(QSizeF(std::max(1, room.width()), std::max(1, room.height())),
                                       Qt::KeepAspectRatio)
                            .toSize();
    return QRect(QPoint((width() - paper.width()) / 2, (height() - paper.height()) / 2), paper);
}

void PatrolListPaper::paintEvent(QPaintEvent *)
{
    QPainter desk(this);
    desk.fillRect(rect(), kDesk);
    const QRect paper = paperRect();
    desk.fillRect(paper, Qt::white);

    // The printable area drawn by the printout's routine on an image of a
    // finer scale than the screen's, so that the text breaks into lines as
    // on paper (a font of a few pixels is rounded too coarsely), then shown
    // smoothed down to the paper's size.
    const QPageLayout layout = PdfSave::a4Portrait();
    // With the 464-pixel-wide paper above, this is 464 / 210 ≈ 2.21 pixels per mm.
    const double pixelsPerMm = paper.width() / layout.fullRect(QPageLayout::Millimeter).width();
    // The paper less a4Portrait's 5 mm margins: 200 × 287 mm at (5, 5), which becomes 442 × 634
    // pixels at 11 pixels in.
    const QRectF areaMm = layout.paintRect(QPageLayout::Millimeter);
    const QRect area(paper.topLeft() + QPoint(int(std::lround(areaMm.left() * pixelsPerMm)),
                                              int(std::lround(areaMm.top() * pixelsPerMm))),
                     QSize(int(std::lround(areaMm.width() * pixelsPerMm)),
                           int(std::lround(areaMm.height() * pixelsPerMm))));
    // A zero-sized area would give an empty image to paint on, so nothing is drawn beyond the
    // white paper.
    if (area.isEmpty())
        return;
    // The cache is keyed on size alone; setSheet empties it when the content changes.
    if (m_drawn.size() != area.size()) {
        QImage fine(area.size() * kFineness, QImage::Format_ARGB32_Premultiplied);
        fine.fill(Qt::white);
        // The image's resolution is set so that PrintFrame, which reads the logical DPI, finds the
        // same pixels per mm as the fine image really has: 2.21 × 3 × 1000 ≈ 6630 dots per metre,
        // that is 6.63 pixels per mm across 1326 pixels and 200 mm.
        const int dotsPerMetre = int(std::lround(pixelsPerMm * kFineness * 1000));
        fine.setDotsPerMeterX(dotsPerMetre);
        fine.setDotsPerMeterY(dotsPerMetre);
        {
            // The painter lives only inside this block, so painting has ended before the image is
            // scaled.
            QPainter painter(&fine);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            PatrolListPainter::draw(painter, m_sheet);
        }
        // Averaged down, so that hairlines and thin strokes stay visible.
        m_drawn = fine.scaled(area.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    // The cached image covers only the printable area; the margins stay the white filled above.
    desk.drawImage(area.topLeft(), m_drawn);
}

// Both choosers default to the real dialogs; the setters replace them.
PatrolListWindow::PatrolListWindow(const SchoolYearDocument &doc, int grade, int page, Messenger &messenger,
                                   QWidget *parent)
    : QDialog(parent), m_sheet(PatrolSheetOf(doc, grade, page)), m_grade(grade), m_pageName(doc.page(grade, page).name),
      m_messenger(messenger), m_choosePrinter(choosePrinterWithDialog), m_choosePdfPath(PdfSave::chooseWithDialog)
{
    setObjectName(QStringLiteral("patrolListWindow"));
    setWindowTitle(QStringLiteral("巡回表 印刷プレビュー"));
    useDialogButtons(this);
    setFont(pGothic(12));

    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("patrolNote"));
    m_note->setWordWrap(true);
    // The note's first sentence is chosen in order: no periods at all, then periods but no teacher
    // in any of them.
    const bool anyPatrol = std::any_of(m_sheet.periods.begin(), m_sheet.periods.end(),
                                       [](const PatrolPeriod &p) { return !p.teachers.isEmpty(); });
    if (m_sheet.periods.empty())
        m_note->setText(QStringLiteral("このページには教科の入った時限がありません。"
                                       "「考査教科名　入力」で時限ごとの教科を入れてください。"));
    else if (!anyPatrol)
        m_note->setText(QStringLiteral("巡回する先生がいません。設定の教師名簿で先生の担当教科を入れると、"
                                       "その教科の時間に巡回する先生として載ります。"));
    // The untitled-test tip goes after any note already set, on a new line.
    if (isUntitledTest(m_pageName)) {
        m_note->setText(m_note->text().isEmpty() ? kUntitledTestTip
                                                 : m_note->text() + QLatin1Char('\n') + kUntitledTestTip);
    }
    // Hidden when empty, so the paper takes the space.
    m_note->setVisible(!m_note->text().isEmpty());

    m_paper = new PatrolListPaper(this);
    m_paper->setObjectName(QStringLiteral("patrolPaper"));
    m_paper->setSheet(m_sheet);

    const PrintButtons buttons = MakePrintButtons(this, m_messenger, [this] { printSheet(); }, [this] { savePdf(); });
    m_print = buttons.print;
    m_pdf = buttons.pdf;
    m_close = buttons.close;

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_note);
    // Stretch factor 1 gives the paper all the height left over by the note and the buttons.
    layout->addWidget(m_paper, 1);
    layout->addLayout(buttons.row);
    // The paper scales with the window, so a short screen (1366 × 768 at
    // 125 %) gets a shorter window and the buttons stay on it.
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    resize(screen ? startSize(screen->availableGeometry().size()) : kStartSize);
}

QSize PatrolListWindow::startSize(const QSize &screenRoom) const
{
    // Example: 1366 × 728 of free screen gives 1350 × 680 of room, so the window starts at 480 ×
    // 680. It is never smaller than the layout's minimum size hint, even on a smaller screen.
    const QSize room = screenRoom - kFrameAllowance;
    return kStartSize.boundedTo(room.expandedTo(minimumSizeHint()));
}

PatrolListWindow::~PatrolListWindow() = default;

QString PatrolListWindow::fileStem() const
{
    return outputFileStem(m_grade, m_pageName, PatrolListPainter::kJobTitle);
}

bool PatrolListWindow::anythingToList(const QString &verb)
{
    // Only an empty period list stops the job; periods with no teachers are still printed or
    // saved.
    if (!m_sheet.periods.empty())
        return true;
    m_messenger.info(this, QStringLiteral("このページには教科の入った時限がないため、%1する巡回表がありません。").arg(verb));
    return false;
}

void PatrolListWindow::printSheet()
{
    if (!anythingToList(QStringLiteral("印刷")))
        return;
    // A4 portrait is set before the chooser, so the print dialog starts from it.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    // A false return means no printer was chosen, and the window stays as it is.
    if (!m_choosePrinter(printer, this))
        return;
    keepPaper(printer, QPageSize::A4);
    const PrintOutcome outcome = sendPrintJob(printer, PatrolListPainter::kJobTitle,
                                              [&](QPrinter &device) { return PatrolListPainter::print(device, m_sheet); },
                                              m_messenger, this);
    // Cancelled or failed jobs leave the window open.
    if (outcome == PrintOutcome::Printed)
        accept();
}

void PatrolListWindow::savePdf()
{
    if (!anythingToList(QStringLiteral("保存")))
        return;
    const auto result = PdfSave::save(this, m_messenger, m_choosePdfPath, PatrolListPainter::kJobTitle, fileStem(),
                                      PdfSave::a4Portrait(),
                                      [&](QPrinter &printer) { return PatrolListPainter::print(printer, m_sheet); });
    // NotChosen, Cancelled and Failed leave the window open for another try.
    if (result == PdfSave::Result::Saved)
        accept();
}

} // namespace vigilo
