/*
 * Builds the dialog that turns a page scope, a checkable list of teacher names and a "with empty
 * slips" box into duty slips, then prints them or saves them as a PDF. The constructor builds the
 * controls and then calls readPages, which fills m_pages and rebuilds the name list; each click on
 * a scope button rereads both. slips() joins ListDutySlips with the print record's replacement
 * flags. printSlips and savePdf both draw through runOn, and only a finished job goes into
 * m_record, which is then saved before the dialog closes with accept. chooseChanged and
 * recordPrinted give the record the same scope, grade, page and caption.
 */
#include "printing/DutySlipDialog.h"

#include "printing/DutySlipPrintRun.h"
#include "printing/OutputFileName.h"
#include "printing/PrintButtons.h"
#include "printing/PrintJob.h"
#include "printing/SheetPrintProgress.h"
#include "store/model/Limits.h"
#include "store/files/PrintRecord.h"
#include "store/model/VigiloError.h"
#include "widgets/Messenger.h"
#include "widgets/UiFont.h"
#include "widgets/WindowFrame.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QVBoxLayout>

namespace vigilo {

namespace {

// Minimum height of the teacher list, in widget units.
constexpr int kListHeight = 260;
// Added to the dialog's position to place the progress window.
const QPoint kProgressBeside(5, 10);

} // namespace

// Every dependency is held by reference, so the caller keeps the document, files, record and
// messenger alive longer than the dialog. Both choosers start as the dialog-based ones, and the
// public setters can replace them.
DutySlipDialog::DutySlipDialog(const SchoolYearDocument &doc, const YearFiles &files, int grade, int page,
                               PrintRecord &record, Messenger &messenger, QWidget *parent)
    : QDialog(parent), m_doc(doc), m_files(files), m_grade(grade), m_page(page), m_record(record),
      m_messenger(messenger), m_choosePrinter(choosePrinterWithDialog),
      m_choosePdfPath(PdfSave::chooseWithDialog)
{
    setWindowTitle(DutySlipPrintRun::kJobTitle);
    useDialogButtons(this);
    setFont(pGothic(12));
    // The controls must exist before readPages, which reads the scope buttons and fills
    // m_teachers. On this first call the list is empty, so every name starts checked.
    createControls();
    readPages();
}

DutySlipDialog::~DutySlipDialog() = default;

void DutySlipDialog::createControls()
{
    auto *pages = new QGroupBox(QStringLiteral("対象のページ"), this);
    auto *pagesLayout = new QVBoxLayout(pages);
    const QString scopeCaptions[] = {QStringLiteral("表示中のページ"), QStringLiteral("この学年の全ページ"),
                                     QStringLiteral("全学年の全ページ")};
    auto *scopeGroup = new QButtonGroup(this);
    // The button id is the array index, and scope() casts it back to PageScope, so the caption
    // order must follow PageScope's values: current page, current grade, all grades.
    for (int i = 0; i < int(m_scopes.size()); ++i) {
        m_scopes[i] = new QRadioButton(scopeCaptions[i], pages);
        scopeGroup->addButton(m_scopes[i], i);
        pagesLayout->addWidget(m_scopes[i]);
    }
    // Checking the first button means scope() has a checked button from the start.
    m_scopes[0]->setChecked(true);
    // Fires on any click, including one on the button that is already checked, and always rebuilds
    // the list.
    connect(scopeGroup, &QButtonGroup::idClicked, this, guarded(&m_messenger, this, [this] { readPages(); }));

    auto *teachers = new QGroupBox(QStringLiteral("先生"), this);
    auto *teachersLayout = new QVBoxLayout(teachers);
    m_teachers = new QListWidget(teachers);
    m_teachers->setObjectName(QStringLiteral("teacherList"));
    m_teachers->setMinimumHeight(kListHeight);
    teachersLayout->addWidget(m_teachers);
    auto *checkRow = new QHBoxLayout;
    auto *all = new QPushButton(QStringLiteral("すべて選ぶ"), teachers);
    auto *none = new QPushButton(QStringLiteral("すべて外す"), teachers);
    connect(all, &QPushButton::clicked, this, [this] { setAllChecked(true); });
    connect(none, &QPushButton::clicked, this, [this] { setAllChecked(false); });
    m_changedOnly = new QPushButton(QStringLiteral("変更分のみ"), teachers);
    m_changedOnly->setObjectName(QStringLiteral("changedOnlyButton"));
    m_changedOnly->setToolTip(QStringLiteral("前回の印刷から変わった個人別監督表の先生だけを選びます"));
    connect(m_changedOnly, &QPushButton::clicked, this, guarded(&m_messenger, this, [this] { chooseChanged(); }));
    checkRow->addWidget(all);
    checkRow->addWidget(none);
    checkRow->addWidget(m_changedOnly);
    checkRow->addStretch();
    teachersLayout->addLayout(checkRow);
    m_withEmpty = new QCheckBox(QStringLiteral("監督のない先生の分も作る"), teachers);
    teachersLayout->addWidget(m_withEmpty);

    // The print and PDF callbacks are wired to printSlips and savePdf.
    const PrintButtons buttons = MakePrintButtons(this, m_messenger, [this] { printSlips(); }, [this] { savePdf(); });
    m_print = buttons.print;
    m_pdf = buttons.pdf;
    m_close = buttons.close;

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    // Stretch factor 1 gives the teacher group any spare height.
    layout->addWidget(teachers, 1);
    layout->addLayout(buttons.row);
}

PageScope DutySlipDialog::scope() const
{
    // Returns the index of the first checked button as a PageScope. CurrentPage is the result only
    // if no button is checked.
    for (int i = 0; i < int(m_scopes.size()); ++i)
        if (m_scopes[i]->isChecked())
            return static_cast<PageScope>(i);
    return PageScope::CurrentPage;
}

void DutySlipDialog::readPages()
{
    // A name the teacher took off stays off when the pages change.
    QSet<QString> unchecked;
    // Unchecked names are collected before the list is cleared and are matched by text. A name the
    // new scope brings in starts checked, while a name that was unchecked stays unchecked.
    for (int i = 0; i < m_teachers->count(); ++i)
        if (m_teachers->item(i)->checkState() == Qt::Unchecked)
            unchecked.insert(m_teachers->item(i)->text());

    QStringList unreadable;
    // Files that could not be read are listed in `unreadable` and their grades are left out. The
    // user is told, and the remaining pages are still used.
    m_pages = PagesInScope(m_doc, m_files, m_grade, m_page, scope(), unreadable);
    if (!unreadable.isEmpty())
        m_messenger.info(this, QStringLiteral("%1 を読み込めなかったため、その学年は含まれません。")
                           .arg(unreadable.join(QStringLiteral("、"))));
    m_teachers->clear();
    for (const QString &name : SlipTeacherNames(m_doc, m_pages)) {
        auto *item = new QListWidgetItem(name, m_teachers);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(unchecked.contains(name) ? Qt::Unchecked : Qt::Checked);
    }
}

void DutySlipDialog::setAllChecked(bool checked)
{
    for (int i = 0; i < m_teachers->count(); ++i)
        m_teachers->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void DutySlipDialog::chooseChanged()
{
    // Every listed name is used, checked or not, so the change check covers every teacher in the
    // list.
    QStringList names;
    for (int i = 0; i < m_teachers->count(); ++i)
        names << m_teachers->item(i)->text();
    // The box matters here because it decides whether slips for teachers without duties exist at
    // all.
    const std::vector<DutySlip> all = ListDutySlips(m_pages, names, m_withEmpty->isChecked());
    // Returns one flag per slip in `all`, read in parallel by index below.
    const std::vector<bool> changed = m_record.changedSlips(scope(), m_grade, m_page, all, caption());
    QSet<QString> chosen;
    for (size_t i = 0; i < all.size(); ++i)
        if (changed[i])
            chosen.insert(all[i].teacher);
    // With no changes the check marks are left exactly as the user set them.
    if (chosen.isEmpty()) {
        m_messenger.info(this, QStringLiteral("前回の印刷から変わった個人別監督表はありません。"));
        return;
    }
    // Every listed name is set, so the user's own choices are replaced.
    for (int i = 0; i < m_teachers->count(); ++i)
        m_teachers->item(i)->setCheckState(chosen.contains(m_teachers->item(i)->text()) ? Qt::Checked
                                                                                          : Qt::Unchecked);
}

void DutySlipDialog::recordPrinted(const std::vector<DutySlip> &slips)
{
    // The slips are marked in memory first. A failed save is reported and not rethrown, so the
    // caller still accepts the dialog.
    m_record.markSlipsPrinted(scope(), m_grade, m_page, slips, caption());
    try {
        SavePrintRecord(m_record, m_files);
    } catch (const VigiloError &e) {
        // The slips are out; only the next "変更分のみ" may choose too many.
        m_messenger.error(this, e.message());
    }
}

QStringList DutySlipDialog::chosenTeachers() const
{
    // Only checked names, in list order.
    QStringList names;
    for (int i = 0; i < m_teachers->count(); ++i)
        if (m_teachers->item(i)->checkState() == Qt::Checked)
            names << m_teachers->item(i)->text();
    return names;
}

std::vector<DutySlip> DutySlipDialog::slips() const
{
    // One flag per slip, in parallel. A set flag becomes `replacement`, which the painter marks on
    // the slip.
    std::vector<DutySlip> list = ListDutySlips(m_pages, chosenTeachers(), m_withEmpty->isChecked());
    // A slip that differs from the teacher's slip on paper says so.
    const std::vector<bool> replaced = m_record.replacedSlips(scope(), m_grade, m_page, list, caption());
    for (size_t i = 0; i < list.size(); ++i)
        list[i].replacement = replaced[i];
    return list;
}

QString DutySlipDialog::caption() const
{
    // AllGrades breaks out to the shared return, so any value outside the three cases also gets
    // "全学年".
    switch (scope()) {
    case PageScope::CurrentPage:
        // For example, grade 1 with a page named "期末" gives "1年 期末".
        return QStringLiteral("%1年 %2").arg(m_grade).arg(m_doc.page(m_grade, m_page).name);
    case PageScope::CurrentGrade:
        return QStringLiteral("%1年 全ページ").arg(m_grade);
    case PageScope::AllGrades:
        break;
    }
    return QStringLiteral("全学年");
}

QString DutySlipDialog::fileStem() const
{
    // For all grades, grade 0 is outside 1..3, so outputFileStem leaves the grade part out and
    // gives "全学年_個人別監督表".
    const QString &what = DutySlipPrintRun::kJobTitle;
    switch (scope()) {
    case PageScope::CurrentPage:
        return outputFileStem(m_grade, m_doc.page(m_grade, m_page).name, what);
    case PageScope::CurrentGrade:
        return outputFileStem(m_grade, QStringLiteral("全ページ"), what);
    case PageScope::AllGrades:
        break;
    }
    return outputFileStem(0, QStringLiteral("全学年"), what);
}

PrintOutcome DutySlipDialog::runOn(QPrinter &printer, const std::vector<DutySlip> &slips)
{
    // Its showSheet result is passed back to the run, so a false return cancels the job.
    SheetPrintProgress progress(this);
    progress.move(pos() + kProgressBeside);
    const PrintOutcome outcome =
        DutySlipPrintRun::print(printer, slips, caption(), [&](int index, int total, const DutySlip &slip) {
            return progress.showSheet(slip.teacher + QStringLiteral("　先生"), index, total);
        });
    // Hidden whatever the outcome.
    progress.hide();
    return outcome;
}

void DutySlipDialog::printSlips()
{
    // The list is computed once, so the slips printed are exactly the slips recorded.
    const std::vector<DutySlip> list = slips();
    if (list.empty()) {
        m_messenger.info(this, QStringLiteral("印刷する個人別監督表がありません。"));
        return;
    }
    // A4 portrait is set before the chooser so that it offers these settings. A false return from
    // the chooser means nothing is printed or recorded.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    if (!m_choosePrinter(printer, this))
        return;
    keepPaper(printer, QPageSize::A4);
    const PrintOutcome outcome = sendPrintJob(printer, DutySlipPrintRun::kJobTitle,
                                              [&](QPrinter &device) { return runOn(device, list); }, m_messenger,
                                              this);
    // A cancelled or failed job records nothing and leaves the dialog open.
    if (outcome != PrintOutcome::Printed)
        return;
    recordPrinted(list);
    accept();
}

void DutySlipDialog::savePdf()
{
    // Mirrors printSlips, with the PDF offered under fileStem().
    const std::vector<DutySlip> list = slips();
    if (list.empty()) {
        m_messenger.info(this, QStringLiteral("保存する個人別監督表がありません。"));
        return;
    }
    const auto result = PdfSave::save(this, m_messenger, m_choosePdfPath, DutySlipPrintRun::kJobTitle, fileStem(),
                                      PdfSave::a4Portrait(), [&](QPrinter &printer) { return runOn(printer, list); });
    // Only a completed save is recorded and closes the dialog.
    if (result == PdfSave::Result::Saved) {
        recordPrinted(list);
        accept();
    }
}

} // namespace vigilo
