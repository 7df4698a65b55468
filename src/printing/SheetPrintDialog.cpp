/*
 * A fixed-size dialog that lists the periods of one test page and prints their proctor sheets or
 * saves them as a PDF. List rows follow m_periods one to one, and choice() turns the selected rows
 * into sheets, marked as replacements and, under "変更分のみ", narrowed to the changed ones by the
 * PrintRecord. Both buttons go through anyChosen and then chosenSheets, which keeps the whole
 * choice in m_choice and the period captions for the progress window. Only a job that went out
 * marks the sheets in the record, saves it and closes the dialog as accepted. The printer and PDF
 * path choosers are held as callables, set to the system dialogs.
 */
#include "printing/SheetPrintDialog.h"

#include "printing/OutputFileName.h"
#include "printing/ProctorSheetPainter.h"
#include "printing/PrintJob.h"
#include "printing/SheetPrintProgress.h"
#include "printing/SheetPrintRun.h"
#include "store/model/Limits.h"
#include "store/files/PrintRecord.h"
#include "store/model/VigiloError.h"
#include "widgets/Messenger.h"
#include "widgets/UiFont.h"
#include "widgets/WindowFrame.h"

#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QStyle>

#include <algorithm>
#include <map>
#include <set>

namespace vigilo {

namespace {
constexpr int kClientWidth = 199;
constexpr int kClientHeight = 326;
constexpr int kPanelHeight = 116;
constexpr int kItemHeight = 12;
const QPoint kBesideOwner(50, 50);
const QPoint kProgressBeside(5, 10);
const QString kFileWord = QStringLiteral("監督票"); // the printed form's title is "テスト監督票"
} // namespace

SheetPrintDialog::SheetPrintDialog(const SchoolYearDocument &doc, const PrintSettings &print, int grade, int page,
                                   PrintRecord &record, const YearFiles &files, Messenger &messenger, QWidget *parent)
    : QDialog(parent), m_doc(doc), m_printSettings(print), m_grade(grade), m_page(page), m_record(record),
      m_files(files), m_messenger(messenger), m_choosePrinter(choosePrinterWithDialog),
      m_choosePdfPath(PdfSave::chooseWithDialog)
{
    setWindowTitle(QStringLiteral("監督票 印刷"));
    useDialogButtons(this);
    setFixedSize(kClientWidth, kClientHeight);
    setFont(pGothic(12));

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("periodList"));
    m_list->setGeometry(0, 0, kClientWidth, kClientHeight - kPanelHeight);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);

    auto *panel = new QWidget(this);
    panel->setGeometry(0, kClientHeight - kPanelHeight, kClientWidth, kPanelHeight);
    m_changedOnly = new QPushButton(QStringLiteral("変更分のみ"), panel);
    m_changedOnly->setObjectName(QStringLiteral("changedOnlyButton"));
    m_changedOnly->setCheckable(true);
    m_changedOnly->setToolTip(QStringLiteral("前回の印刷から変わった監督票だけを印刷します"));
    m_changedOnly->setGeometry(18, 6, 163, 25);
    m_changedNote = new QLabel(panel);
    m_changedNote->setObjectName(QStringLiteral("changedNote"));
    m_changedNote->setGeometry(18, 32, 163, 16);
    m_changedNote->setAlignment(Qt::AlignCenter);
    // Worked out once, when the dialog is built; whether the hint shows depends on the
    // changed-only button later on.
    m_untitled = isUntitledTest(m_doc.page(m_grade, m_page).name);
    showUntitledHint();
    m_print = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("印刷"), panel);
    m_print->setObjectName(QStringLiteral("printButton"));
    m_print->setGeometry(18, 52, 75, 25);
    m_print->setDefault(true);
    m_close = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("閉じる"), panel);
    m_close->setObjectName(QStringLiteral("closeButton"));
    m_close->setGeometry(106, 52, 75, 25);
    m_pdf = new QPushButton(PdfSave::kButtonCaption, panel);
    m_pdf->setObjectName(QStringLiteral("pdfButton"));
    m_pdf->setGeometry(18, 82, 163, 25);
    connect(m_print, &QPushButton::clicked, this, guarded(&m_messenger, this, [this] { printChosen(); }));
    connect(m_pdf, &QPushButton::clicked, this, guarded(&m_messenger, this, [this] { savePdf(); }));
    connect(m_close, &QPushButton::clicked, this, &SheetPrintDialog::reject);
    connect(m_changedOnly, &QPushButton::clicked, this,
            guarded(&m_messenger, this, [this](bool on) { setChangedOnly(on); }));

    // Rows are added in m_periods order, and choice() and setChangedOnly look up m_periods by row
    // index.
    m_periods = listSheetPeriods(m_doc.page(m_grade, m_page));
    for (const SheetPeriod &p : m_periods) {
        auto *item = new QListWidgetItem(p.caption(), m_list);
        item->setSizeHint(QSize(0, kItemHeight));
    }

    if (parent)
        placeFrame(this, parent->frameGeometry().topLeft() + kBesideOwner, parent);
}

SheetPrintDialog::~SheetPrintDialog() = default;

// Under "変更分のみ" this clears the note; setChangedOnly then writes the count of changed sheets into
// it.
void SheetPrintDialog::showUntitledHint()
{
    // The note line says how many sheets changed under "変更分のみ"; the rest
    // of the time it tells a test that has no name yet.
    const bool show = m_untitled && !changedOnly();
    m_changedNote->setText(show ? kUntitledTestHint : QString());
    m_changedNote->setToolTip(show ? kUntitledTestTip : QString());
    m_changedNote->setStyleSheet(show ? QStringLiteral("color: #a00000;") : QString());
}

// sheets and printed are built together in choice() and have the same length.
std::vector<ProctorSheet> SheetPrintDialog::Choice::toPrint() const
{
    std::vector<ProctorSheet> out;
    for (size_t i = 0; i < sheets.size(); ++i)
        if (printed[i])
            out.push_back(sheets[i]);
    return out;
}

// Periods follow list order. With no row selected there are no sheets, and the record is asked
// about an empty list.
SheetPrintDialog::Choice SheetPrintDialog::choice() const
{
    Choice c;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->isSelected())
            c.periods.push_back(m_periods[i]);
    if (!c.periods.empty())
        c.sheets = listProctorSheets(m_doc, m_grade, m_page, m_printSettings, c.periods);
    // A sheet that differs from its class's sheet on paper says so.
    const std::vector<bool> replaced = m_record.replacedSheets(m_page, c.sheets);
    // Replacement flags are set on every sheet before any is dropped, so the copies returned by
    // toPrint carry them.
    for (size_t i = 0; i < c.sheets.size(); ++i)
        c.sheets[i].replacement = replaced[i];
    // The record tells the sheets apart by period, so it is asked about
    // whole periods, before any is left out.
    c.printed = changedOnly() ? m_record.changedSheets(m_page, c.sheets) : std::vector<bool>(c.sheets.size(), true);
    return c;
}

std::vector<ProctorSheet> SheetPrintDialog::sheetsToPrint() const
{
    return choice().toPrint();
}

bool SheetPrintDialog::changedOnly() const
{
    return m_changedOnly->isChecked();
}

// Checks every period of the page, not only the selected ones. With no change anywhere, the button
// is turned back off and the teacher is told. Otherwise the selection is replaced by the periods
// that hold a changed sheet. Example: three changed sheets in columns 2 and 5 select those two
// rows, and the note reads 3 sheets.
void SheetPrintDialog::setChangedOnly(bool on)
{
    m_changedOnly->setChecked(on);
    showUntitledHint();
    if (!on)
        return;
    const auto sheets = listProctorSheets(m_doc, m_grade, m_page, m_printSettings, m_periods);
    const std::vector<bool> changed = m_record.changedSheets(m_page, sheets);
    std::set<int> columns;
    for (size_t i = 0; i < sheets.size(); ++i)
        if (changed[i])
            columns.insert(sheets[i].column);
    if (columns.empty()) {
        m_changedOnly->setChecked(false);
        showUntitledHint();
        m_messenger.info(this, QStringLiteral("前回の印刷から変わった監督票はありません。"));
        return;
    }
    m_list->clearSelection();
    for (int i = 0; i < m_list->count(); ++i)
        if (columns.count(m_periods[i].column))
            m_list->item(i)->setSelected(true);
    // Removes the red hint style that showUntitledHint may have left.
    m_changedNote->setToolTip(QString());
    m_changedNote->setStyleSheet(QString());
    m_changedNote->setText(
        QStringLiteral("変わった監督票: %1枚").arg(std::count(changed.begin(), changed.end(), true)));
}

// The full choice is kept in m_choice for recordPrinted, which needs the sheets left out as well.
// The two messages separate sheets filtered out by "変更分のみ" from a choice that has no sheets at
// all. Captions are keyed by column, as the progress window looks them up.
std::vector<ProctorSheet> SheetPrintDialog::chosenSheets()
{
    m_choice = choice();
    if (m_choice.periods.empty())
        return {};
    std::vector<ProctorSheet> sheets = m_choice.toPrint();
    if (sheets.empty() && !m_choice.sheets.empty())
        m_messenger.info(this, QStringLiteral("選んだ時限に、前回の印刷から変わった監督票はありません。"));
    else if (sheets.empty())
        m_messenger.info(this, QStringLiteral("印刷する監督票がありません。"));
    m_captions.clear();
    for (const SheetPeriod &p : m_choice.periods)
        m_captions[p.column] = p.caption();
    return sheets;
}

// m_sheetsWentOut is set before saving, so it stays true even when the save fails. The record is
// updated with every chosen sheet together with its printed flag.
void SheetPrintDialog::recordPrinted()
{
    m_sheetsWentOut = true;
    m_record.markSheetsPrinted(m_page, m_choice.sheets, m_choice.printed);
    try {
        SavePrintRecord(m_record, m_files);
    } catch (const VigiloError &e) {
        // The sheets are out; only the next "変更分のみ" may choose too many.
        m_messenger.error(this, e.message());
    }
}

PrintOutcome SheetPrintDialog::runOn(QPrinter &printer, const std::vector<ProctorSheet> &sheets)
{
    SheetPrintProgress progress(this);
    placeFrame(&progress, frameGeometry().topLeft() + kProgressBeside, this);
    // The callback shows each sheet under its period's caption and hands showSheet's result back
    // to the run.
    const auto result = SheetPrintRun::print(printer, sheets, [&](int index, int total, const ProctorSheet &s) {
        return progress.showSheet(m_captions[s.column], index, total);
    });
    progress.hide();
    return result;
}

bool SheetPrintDialog::anyChosen()
{
    // Pressing print with nothing chosen would end the window with nothing
    // printed; a teacher seeing this window first would not guess why.
    if (m_list->count() > 0 && m_list->selectedItems().isEmpty()) {
        m_messenger.info(this, QStringLiteral("印刷する時限を一覧から選んでください。"
                                              "すべての時限は Ctrl+A で選べます。"));
        return false;
    }
    return true;
}

void SheetPrintDialog::printChosen()
{
    if (!anyChosen())
        return;
    const std::vector<ProctorSheet> sheets = chosenSheets();
    if (sheets.empty()) // told; the choice stays (or "変更分のみ" may be let out)
        return;

    // Cancel, a paper too small and a refused job all keep the window and
    // the chosen periods, for another printer or another try.
    QPrinter printer(QPrinter::HighResolution);
    // A4 portrait with one copy is what the dialog opens with; keepPaper later puts A4 back only
    // where the dialog carried over the printer's default paper.
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setCopyCount(1);
    if (!m_choosePrinter(printer, this))
        return;
    keepPaper(printer, QPageSize::A4);
    if (!ProctorSheetPainter::fitsOn(printer)) {
        m_messenger.info(this, QStringLiteral("用紙が監督票（130 × 230 mm）より小さいため印刷できません。"
                                      "縦置きのA4など、大きな用紙を選んでください。"));
        return;
    }
    const PrintOutcome outcome = sendPrintJob(printer, SheetPrintRun::kJobTitle,
                                              [&](QPrinter &device) { return runOn(device, sheets); }, m_messenger,
                                              this);
    // A Cancelled or Failed job leaves the record untouched and the dialog open.
    if (outcome != PrintOutcome::Printed)
        return;
    recordPrinted();
    accept();
}

void SheetPrintDialog::savePdf()
{
    if (!anyChosen())
        return;
    const std::vector<ProctorSheet> sheets = chosenSheets();
    if (sheets.empty()) // told; the choice stays (or "変更分のみ" may be let out)
        return;
    // The file name is built from the grade, the test's name and the form word, and marked as a
    // changed-only set when that mode is on.
    QString stem = outputFileStem(m_grade, m_doc.page(m_grade, m_page).name, kFileWord);
    if (changedOnly())
        stem += kChangedOnlySuffix;
    const auto result = PdfSave::save(this, m_messenger, m_choosePdfPath, SheetPrintRun::kJobTitle, stem,
                                      PdfSave::a4Portrait(),
                                      [&](QPrinter &printer) { return runOn(printer, sheets); });
    // Otherwise the choice stays, for another folder or another try.
    if (result == PdfSave::Result::Saved) {
        recordPrinted();
        accept();
    }
}

} // namespace vigilo
