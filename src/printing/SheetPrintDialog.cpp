#include "printing/SheetPrintDialog.h"

#include "printing/OutputFileName.h"
#include "printing/ProctorSheetPainter.h"
#include "printing/PrintJob.h"
#include "printing/SheetPrintProgress.h"
#include "printing/SheetPrintRun.h"
#include "store/Limits.h"
#include "widgets/Messenger.h"
#include "widgets/UiFont.h"
#include "widgets/WindowFrame.h"

#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QStyle>

#include <map>

namespace vigilo {

namespace {
constexpr int kClientWidth = 199;
constexpr int kClientHeight = 278;
constexpr int kPanelHeight = 68;
constexpr int kItemHeight = 12;
const QPoint kBesideOwner(50, 50);
const QPoint kProgressBeside(5, 10);
const QString kFileWord = QStringLiteral("監督票"); // the printed form's title is "テスト監督票"
} // namespace

SheetPrintDialog::SheetPrintDialog(const SchoolYearDocument &doc, const PrintSettings &print, int grade, int page,
                                   Messenger &messenger, QWidget *parent)
    : QDialog(parent), m_doc(doc), m_printSettings(print), m_grade(grade), m_page(page), m_messenger(messenger), m_choosePrinter(choosePrinterWithDialog),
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
    m_print = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("印刷"), panel);
    m_print->setObjectName(QStringLiteral("printButton"));
    m_print->setGeometry(18, 8, 75, 25);
    m_print->setDefault(true);
    m_close = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("閉じる"), panel);
    m_close->setObjectName(QStringLiteral("closeButton"));
    m_close->setGeometry(106, 8, 75, 25);
    m_pdf = new QPushButton(PdfSave::kButtonCaption, panel);
    m_pdf->setObjectName(QStringLiteral("pdfButton"));
    m_pdf->setGeometry(18, 38, 163, 25);
    connect(m_print, &QPushButton::clicked, this, guarded(&m_messenger, this, [this] { printChosen(); }));
    connect(m_pdf, &QPushButton::clicked, this, guarded(&m_messenger, this, [this] { savePdf(); }));
    connect(m_close, &QPushButton::clicked, this, &SheetPrintDialog::reject);

    m_periods = listSheetPeriods(m_doc.page(m_grade, m_page));
    for (const SheetPeriod &p : m_periods) {
        auto *item = new QListWidgetItem(p.caption(), m_list);
        item->setSizeHint(QSize(0, kItemHeight));
    }

    if (parent)
        placeFrame(this, parent->frameGeometry().topLeft() + kBesideOwner, parent);
}

SheetPrintDialog::~SheetPrintDialog() = default;

std::vector<ProctorSheet> SheetPrintDialog::chosenSheets()
{
    std::vector<SheetPeriod> chosen;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->isSelected())
            chosen.push_back(m_periods[i]);
    if (chosen.empty())
        return {};
    std::vector<ProctorSheet> sheets = listProctorSheets(m_doc, m_grade, m_page, m_printSettings, chosen);
    if (sheets.empty())
        m_messenger.info(this, QStringLiteral("印刷する監督票がありません。"));
    m_captions.clear();
    for (const SheetPeriod &p : chosen)
        m_captions[p.column] = p.caption();
    return sheets;
}

PrintOutcome SheetPrintDialog::runOn(QPrinter &printer, const std::vector<ProctorSheet> &sheets)
{
    SheetPrintProgress progress(this);
    placeFrame(&progress, frameGeometry().topLeft() + kProgressBeside, this);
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
    if (sheets.empty()) {
        accept();
        return;
    }

    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setCopyCount(1);
    if (!m_choosePrinter(printer, this)) {
        accept();
        return;
    }
    if (!ProctorSheetPainter::fitsOn(printer)) {
        m_messenger.info(this, QStringLiteral("用紙が監督票（130 × 230 mm）より小さいため印刷できません。"
                                      "縦置きのA4など、大きな用紙を選んでください。"));
        accept();
        return;
    }
    const PrintOutcome outcome = runOn(printer, sheets);
    if (outcome == SheetPrintRun::Result::Failed)
        m_messenger.info(this, QStringLiteral("印刷できませんでした。プリンターまたは出力先を確かめてください。"));
    m_sheetsWentOut = outcome == PrintOutcome::Printed;
    accept();
}

void SheetPrintDialog::savePdf()
{
    if (!anyChosen())
        return;
    const std::vector<ProctorSheet> sheets = chosenSheets();
    if (sheets.empty()) {
        accept();
        return;
    }
    const QString stem = outputFileStem(m_grade, m_doc.page(m_grade, m_page).name, kFileWord);
    const auto result = PdfSave::save(this, m_messenger, m_choosePdfPath, SheetPrintRun::kJobTitle, stem,
                                      PdfSave::a4Portrait(),
                                      [&](QPrinter &printer) { return runOn(printer, sheets); });
    // Otherwise the choice stays, for another folder or another try.
    if (result == PdfSave::Result::Saved) {
        m_sheetsWentOut = true;
        accept();
    }
}

} // namespace vigilo
