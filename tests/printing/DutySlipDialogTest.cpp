#include "printing/DutySlipDialog.h"
#include "store/files/DataFiles.h"
#include "store/files/PrintRecord.h"
#include "store/model/SchoolYearDocument.h"
#include "widgets/Fonts.h"

#include "FakeMessenger.h"
#include "PdfPages.h"
#include "YearData.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using namespace vigilo;

namespace {

constexpr int kClasses = 5;
constexpr int kPeriods = 12; // three days of four

// Grade 1 with 30 teachers and two pages. Page 0 ("中間"): three days of
// four periods; each period has its five classes spread over the teachers,
// and teacher 30 only a mark. Page 1 ("期末"): one period, teacher 30
// proctors class 1 there. One more teacher is only on grade 2's roster; he
// proctors class 1 once on grade 2's page and once on grade 3's, but only
// grade 2 has a page file.
struct Year {
    std::unique_ptr<SchoolYearDocument> doc;
    YearFiles files;
};

Year thirtyTeachers()
{
    test::YearData d;
    d.CurrentGrade = 1;
    d.ClassCounts = {kClasses, 1, 1};
    d.PageNames = QStringList{"中間", "期末"};
    const QStringList subjects{"国", "数", "英", "理", "社", "音", "美", "保体", "技/家", "国", "数", "英"};
    for (int c = 1; c <= kPeriods; ++c) {
        d.cell(0, kPeriodRow, c) = QString(QChar(0xFF10 + (c - 1) % 4 + 1));
        d.cell(0, kSubjectRow, c) = subjects[c - 1];
    }
    d.extra(0, 0) = "6/10(水)";
    d.extra(0, 1) = "6/11(木)";
    d.extra(0, 2) = "6/12(金)";
    for (int t = 1; t <= kTeachersPerGrade; ++t) {
        const QString name = QStringLiteral("教師%1").arg(t);
        d.teacher(1, t) = name;
        d.cell(0, t + 1, kNameCol) = name;
        d.cell(1, t + 1, kNameCol) = name;
    }
    // Period c: teachers (c + k * 6) % 29 + 1 for k = 0..4 take classes 1..5.
    for (int c = 1; c <= kPeriods; ++c)
        for (int k = 0; k < kClasses; ++k)
            d.cell(0, (c + k * 6) % 29 + 2, c) = QString::number(k + 1);
    d.cell(0, 31, 2) = "☆";
    d.cell(1, kPeriodRow, 1) = "１";
    d.cell(1, kSubjectRow, 1) = "国";
    d.extra(1, 0) = "7/1(水)";
    d.cell(1, 31, 1) = "1";
    // On the roster of grade 2 but on none of these pages.
    d.teacher(2, 1) = "転任者";

    Year year{d.document(), d.files()};
    Page other;
    other.cells[kPeriodRow][1] = "１";
    other.cells[kSubjectRow][1] = "国";
    other.cells[kFirstTeacherRow][kNameCol] = "転任者";
    other.cells[kFirstTeacherRow][1] = "1";
    year.doc->setPages(2, {other});
    year.doc->setPages(3, {other});
    year.files.setHasPageFile(1);
    year.files.setHasPageFile(2);
    return year;
}

} // namespace

class DutySlipDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { InstallFontSubstitutions(); }
    void everyTeacherIsChosenAtFirst();
    void choices_data();
    void choices();
    void savesThirtySlipsAsPdf();
    void printsThroughTheChosenPrinter();
    void changedOnlyChoosesChangedSlips();
};

void DutySlipDialogTest::everyTeacherIsChosenAtFirst()
{
    auto m = thirtyTeachers();
    QTemporaryDir recordDir;
    m.files.setDataDir(recordDir.path() + QLatin1Char('/'));
    PrintRecord record;
    FakeMessenger msg;
    DutySlipDialog dialog(*m.doc, m.files, 1, 0, record, msg);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("個人別監督表"));
    QCOMPARE(dialog.teacherList()->count(), kTeachersPerGrade + 1);
    QCOMPARE(dialog.chosenTeachers().size(), kTeachersPerGrade + 1);
    QCOMPARE(dialog.chosenTeachers().back(), QStringLiteral("転任者"));
    QVERIFY(dialog.scopeButton(PageScope::CurrentPage)->isChecked());
    QCOMPARE(dialog.pdfButton()->text(), QStringLiteral("PDF に保存…"));
    QCOMPARE(dialog.caption(), QStringLiteral("1年 中間"));
}

void DutySlipDialogTest::choices_data()
{
    QTest::addColumn<PageScope>("scope");
    QTest::addColumn<bool>("withEmpty");
    QTest::addColumn<QStringList>("unchecked");
    QTest::addColumn<int>("slips");
    QTest::addColumn<QString>("lastTeacher");
    QTest::addColumn<QString>("lastTotal");
    QTest::addColumn<QString>("fileStem"); // the PDF's name offered

    // 60 duties on page 0 over 29 teachers; teacher 30 has only the mark there.
    QTest::newRow("this page") << PageScope::CurrentPage << false << QStringList{} << 30 << "教師30"
                               << "監督 0 回　☆ 1" << "1年_中間_個人別監督表";
    QTest::newRow("the grade adds page 1") << PageScope::CurrentGrade << false << QStringList{} << 30 << "教師30"
                                           << "監督 1 回　☆ 1" << "1年_全ページ_個人別監督表";
    QTest::newRow("a teacher taken off") << PageScope::CurrentGrade << false << QStringList{"教師30"} << 29
                                         << "教師29" << "" << "1年_全ページ_個人別監督表";
    QTest::newRow("a teacher without duties when asked") << PageScope::CurrentGrade << true << QStringList{} << 31
                                                         << "転任者" << "監督 0 回" << "1年_全ページ_個人別監督表";
    // Grade 3 has no page file: what its page holds is not counted.
    QTest::newRow("all grades with a page file") << PageScope::AllGrades << false << QStringList{} << 31 << "転任者"
                                                 << "監督 1 回" << "全学年_個人別監督表";
}

void DutySlipDialogTest::choices()
{
    QFETCH(PageScope, scope);
    QFETCH(bool, withEmpty);
    QFETCH(QStringList, unchecked);
    auto m = thirtyTeachers();
    QTemporaryDir recordDir;
    m.files.setDataDir(recordDir.path() + QLatin1Char('/'));
    PrintRecord record;
    FakeMessenger msg;
    DutySlipDialog dialog(*m.doc, m.files, 1, 0, record, msg);
    dialog.show();
    // A radio button stretched by its layout takes clicks on its label only.
    dialog.scopeButton(scope)->click();
    if (withEmpty)
        dialog.withEmptyBox()->setChecked(true);
    for (int i = 0; i < dialog.teacherList()->count(); ++i)
        if (unchecked.contains(dialog.teacherList()->item(i)->text()))
            dialog.teacherList()->item(i)->setCheckState(Qt::Unchecked);

    const std::vector<DutySlip> slips = dialog.slips();
    QTEST(int(slips.size()), "slips");
    QTEST(slips.back().teacher, "lastTeacher");
    QFETCH(QString, lastTotal);
    if (!lastTotal.isEmpty())
        QCOMPARE(SlipTotalText(slips.back()), lastTotal);
    QTEST(dialog.fileStem(), "fileStem");
    QCOMPARE(msg.infos, QStringList{});
}

void DutySlipDialogTest::savesThirtySlipsAsPdf()
{
    QTemporaryDir temp;
    // Set to keep the PDF for a look: VIGILO_SLIP_PDF_DIR=/some/folder
    const QString keep = qEnvironmentVariable("VIGILO_SLIP_PDF_DIR");
    const QString path = QDir(keep.isEmpty() ? temp.path() : keep).filePath("個人別監督表.pdf");
    QFile::remove(path);
    auto m = thirtyTeachers();
    QTemporaryDir recordDir;
    m.files.setDataDir(recordDir.path() + QLatin1Char('/'));
    PrintRecord record;
    FakeMessenger msg;
    DutySlipDialog dialog(*m.doc, m.files, 1, 0, record, msg);
    QString suggested;
    dialog.setPdfPathChooser([&](QWidget *, const QString &s) {
        suggested = s;
        return path;
    });
    dialog.show();
    dialog.scopeButton(PageScope::CurrentGrade)->click();
    QTest::mouseClick(dialog.pdfButton(), Qt::LeftButton);

    QCOMPARE(QFileInfo(suggested).fileName(), QStringLiteral("1年_全ページ_個人別監督表.pdf"));
    QCOMPARE(msg.errors, QStringList{});
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(pdfPageCount(path), 8); // 30 slips, four to a sheet
}

void DutySlipDialogTest::printsThroughTheChosenPrinter()
{
    QTemporaryDir dir;
    const QString out = dir.filePath("slips.pdf");
    auto m = thirtyTeachers();
    QTemporaryDir recordDir;
    m.files.setDataDir(recordDir.path() + QLatin1Char('/'));
    PrintRecord record;
    FakeMessenger msg;
    DutySlipDialog dialog(*m.doc, m.files, 1, 0, record, msg);
    int calls = 0;
    dialog.setPrinterChooser([&](QPrinter &p, QWidget *) {
        ++calls;
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(out);
        return true;
    });
    dialog.show();
    for (int i = 4; i < dialog.teacherList()->count(); ++i)
        dialog.teacherList()->item(i)->setCheckState(Qt::Unchecked);
    QTest::mouseClick(dialog.printButton(), Qt::LeftButton);
    QCOMPARE(calls, 1);
    QCOMPARE(pdfPageCount(out), 1);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    // Nobody chosen: said so, no printer asked for.
    DutySlipDialog empty(*m.doc, m.files, 1, 0, record, msg);
    empty.setPrinterChooser([&](QPrinter &, QWidget *) { return ++calls > 0; });
    for (int i = 0; i < empty.teacherList()->count(); ++i)
        empty.teacherList()->item(i)->setCheckState(Qt::Unchecked);
    empty.printSlips();
    QCOMPARE(calls, 1);
    QCOMPARE(msg.infos, QStringList{QStringLiteral("印刷する個人別監督表がありません。")});
}

void DutySlipDialogTest::changedOnlyChoosesChangedSlips()
{
    QTemporaryDir dir;
    auto m = thirtyTeachers();
    m.files.setDataDir(dir.path() + QLatin1Char('/'));
    PrintRecord record;
    FakeMessenger msg;
    const auto saveChosen = [&](const QString &name, const std::function<void(DutySlipDialog &)> &choose) {
        DutySlipDialog dialog(*m.doc, m.files, 1, 0, record, msg);
        dialog.setPdfPathChooser([&](QWidget *, const QString &) { return dir.filePath(name); });
        dialog.show();
        choose(dialog);
        const QStringList chosen = dialog.chosenTeachers();
        QTest::mouseClick(dialog.pdfButton(), Qt::LeftButton);
        return chosen;
    };
    // Never printed: every slip is new (転任者 of grade 2 has none here).
    QCOMPARE(saveChosen("all.pdf", [](DutySlipDialog &d) { d.changedOnlyButton()->click(); }).size(),
             kTeachersPerGrade);
    QCOMPARE(pdfPageCount(dir.filePath("all.pdf")), 8); // 30 slips with an entry

    // 教師2 takes class 2 instead of class 1 in the first period; 教師8, who
    // proctors class 2 there too, keeps the same slip.
    QCOMPARE(m.doc->cell(1, 0, 3, 1), QStringLiteral("1"));
    m.doc->setCell(1, 0, 3, 1, QStringLiteral("2"));
    msg.infos.clear();
    QCOMPARE(saveChosen("changed.pdf", [](DutySlipDialog &d) { d.changedOnlyButton()->click(); }),
             QStringList{QStringLiteral("教師2")});
    QCOMPARE(pdfPageCount(dir.filePath("changed.pdf")), 1);
    QCOMPARE(LoadPrintRecord(m.files), record);

    // Nothing changed since: said so, and the choice stays as it was.
    msg.infos.clear();
    DutySlipDialog dialog(*m.doc, m.files, 1, 0, record, msg);
    dialog.teacherList()->item(0)->setCheckState(Qt::Unchecked);
    dialog.changedOnlyButton()->click();
    QCOMPARE(msg.infos, QStringList{QStringLiteral("前回の印刷から変わった個人別監督表はありません。")});
    QCOMPARE(dialog.chosenTeachers().size(), kTeachersPerGrade);
    // The slips of the whole grade were never printed.
    dialog.scopeButton(PageScope::CurrentGrade)->click();
    dialog.changedOnlyButton()->click();
    QCOMPARE(dialog.chosenTeachers().size(), kTeachersPerGrade);
}

QTEST_MAIN(DutySlipDialogTest)
#include "DutySlipDialogTest.moc"
