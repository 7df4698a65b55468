/*
 * Tests the export dialog by building a two-page grade-2 document and opening the dialog on its
 * second page. An injected path chooser stands in for the file dialog, and the test clicks export.
 * It then checks the bytes written in a temporary folder and the messages the FakeMessenger
 * collected. The data-driven case covers page scope, encoding and the two failures; the other
 * cases check the suggested file name and the workbook the window offers first.
 */
#include "app/CsvExportDialog.h"
#include "store/files/Cp932.h"
#include "YearData.h"
#include "store/model/SchoolYearDocument.h"

#include "FakeMessenger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace vigilo;

namespace {

// Grade 2, two pages; the shown one (page 1) holds a user mark with an
// ASCII comma, as a hand-edited file can bring in.
std::unique_ptr<SchoolYearDocument> twoPages(const QString &mark)
{
    // Both pages get period １ and teacher 佐藤; page 0 has subject 国 and mark "2", and page 1 has
    // subject 数 and the caller's mark.
    test::YearData m;
    m.year = 2026;
    m.CurrentGrade = 2;
    m.PageNames = QStringList{"前期/中間", "期末"};
    for (int p = 0; p < 2; ++p) {
        m.cell(p, kPeriodRow, 1) = "１";
        m.cell(p, kSubjectRow, 1) = p == 0 ? "国" : "数";
        m.cell(p, kFirstTeacherRow, kNameCol) = "佐藤";
    }
    // The date belongs to page 1 only, so its heading reads "7/1(水) １校時 数" while page 0's reads
    // just "１校時 国".
    m.extra(1, 0) = "7/1(水)";
    m.cell(0, kFirstTeacherRow, 1) = "2";
    m.cell(1, kFirstTeacherRow, 1) = mark;
    return m.document();
}

// An empty file set, shared by every case that needs no other year's files.
const YearFiles kNoFiles;

QByteArray contents(const QString &path)
{
    QFile f(path);
    // An unreadable or absent file yields an empty array, so the later comparison reports the
    // difference instead of the test failing on open.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class CsvExportDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void writes_data();
    void writes();
    void suggestsANameThatIsAFileName();
    void writesAWorkbookByDefault();
};

void CsvExportDialogTest::writes_data()
{
    QTest::addColumn<bool>("allPages");
    QTest::addColumn<bool>("shiftJis");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QString>("chosen");   // in the test folder
    QTest::addColumn<QString>("expected"); // the file's text; empty: no file
    QTest::addColumn<QString>("error");

    // Page 1 as written: title line, column heading, then the teacher's line, each ended by CRLF;
    // the mark holds a comma, so it is quoted.
    const QString page1 = "2年 期末\r\n教師名,7/1(水) １校時 数\r\n佐藤,\"出張,午後\"\r\n";
    QTest::newRow("this page, UTF-8") << false << false << "出張,午後" << "表.csv" << page1 << QString();
    QTest::newRow("this page, Shift-JIS") << false << true << "出張,午後" << "表.csv" << page1 << QString();
    // The chosen name "表" has no suffix, yet the file is looked for as 表.csv; the two pages are
    // separated by one empty line.
    QTest::newRow("all pages, the suffix added")
        << true << false << "☆" << "表"
        << "2年 前期/中間\r\n教師名,１校時 国\r\n佐藤,2\r\n\r\n2年 期末\r\n教師名,7/1(水) １校時 数\r\n佐藤,☆\r\n"
        << QString();
    // The emoji has no Shift-JIS form, so the export must fail and leave no file.
    QTest::newRow("Shift-JIS cannot hold it") << false << true << "😀" << "表.csv" << QString()
                                              << "Shift-JIS で表せない文字があるため書き出せません。";
    // The subfolder 消えた is never made inside the temporary folder.
    QTest::newRow("folder gone") << false << false << "☆" << "消えた/表.csv" << QString()
                                 << "保存先のフォルダーが見つかりません";
}

void CsvExportDialogTest::writes()
{
    QFETCH(bool, allPages);
    QFETCH(bool, shiftJis);
    QFETCH(QString, mark);
    QFETCH(QString, chosen);
    QFETCH(QString, expected);
    QFETCH(QString, error);
    QTemporaryDir dir;
    auto m = twoPages(mark);
    FakeMessenger msg;
    // Opened on grade 2 with page 1 as the shown page.
    CsvExportDialog dialog(*m, kNoFiles, 2, 1, msg);
    // The chooser ignores the suggestion and always answers a path in the test folder.
    dialog.setPathChooser([&](QWidget *, const QString &) { return dir.filePath(chosen); });
    dialog.show();
    dialog.allPagesButton()->setChecked(allPages);
    (shiftJis ? dialog.shiftJisButton() : dialog.utf8Button())->setChecked(true);
    QTest::mouseClick(dialog.exportButton(), Qt::LeftButton);

    // Every row that succeeds writes 表.csv, whatever suffix the chosen name had.
    const QString written = dir.filePath("表.csv");
    // Failure rows: exactly one error, no file, and the dialog stays open.
    if (expected.isEmpty()) {
        QCOMPARE(msg.errors.size(), 1);
        QVERIFY2(msg.errors[0].contains(error), qPrintable(msg.errors[0]));
        QVERIFY(!QFile::exists(written));
        QVERIFY(dialog.isVisible()); // the teacher may choose again
        return;
    }
    QCOMPARE(msg.errors, QStringList{});
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const QByteArray bytes = contents(written);
    // UTF-8 output is expected to start with the byte-order mark EF BB BF; the CP932 encoder
    // returns an empty optional when the text cannot be held, which the next check catches.
    const auto wanted = shiftJis ? cp932().encode(expected) : std::optional(QByteArray("\xEF\xBB\xBF") + expected.toUtf8());
    QVERIFY(wanted);
    // Comparing hex dumps shows which byte differs.
    QCOMPARE(bytes.toHex(' '), wanted->toHex(' '));
    // The folder holds only the one file, so no temporary file is left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"表.csv"});
}

void CsvExportDialogTest::suggestsANameThatIsAFileName()
{
    auto m = twoPages("☆");
    // Page 0, "前期/中間": a slash cannot stand in a file name.
    FakeMessenger msg;
    CsvExportDialog dialog(*m, kNoFiles, 2, 0, msg);
    dialog.utf8Button()->setChecked(true);
    // Grade and test name the file; the slash becomes its full-width look-alike.
    QCOMPARE(QFileInfo(dialog.suggestedPath()).fileName(), QStringLiteral("2年_前期／中間_監督表.csv"));
    dialog.allPagesButton()->setChecked(true);
    // With all pages checked, 全ページ takes the page name's place.
    QCOMPARE(QFileInfo(dialog.suggestedPath()).fileName(), QStringLiteral("2年_全ページ_監督表.csv"));
    dialog.allGradesButton()->setChecked(true);
    dialog.workbookButton()->setChecked(true);
    // All grades drops the grade from the name, and the workbook switches the suffix to .xlsx.
    QCOMPARE(QFileInfo(dialog.suggestedPath()).fileName(), QStringLiteral("全学年_監督表.xlsx"));
}

// The workbook is what the window offers first; a name without a suffix
// gets ".xlsx".
void CsvExportDialogTest::writesAWorkbookByDefault()
{
    auto m = twoPages("=1+1");
    FakeMessenger msg;
    QTemporaryDir dir;
    CsvExportDialog dialog(*m, kNoFiles, 2, 1, msg);
    QString suggested;
    dialog.setPathChooser([&](QWidget *, const QString &s) {
        suggested = s;
        return dir.filePath("表");
    });
    dialog.show();
    // The workbook choice is checked without the test touching it.
    QVERIFY(dialog.workbookButton()->isChecked());
    QTest::mouseClick(dialog.exportButton(), Qt::LeftButton);
    QCOMPARE(msg.errors, QStringList{});
    QCOMPARE(QFileInfo(suggested).fileName(), QStringLiteral("2年_期末_監督表.xlsx"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"表.xlsx"});
    // An .xlsx file is a ZIP archive, and every ZIP file begins with the "PK\x03\x04" signature.
    QVERIFY(contents(dir.filePath("表.xlsx")).startsWith("PK\x03\x04"));
    QCOMPARE(msg.infos.size(), 1);
    QVERIFY(msg.infos[0].startsWith(QStringLiteral("Excel ブックを書き出しました。")));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

QTEST_MAIN(CsvExportDialogTest)
#include "CsvExportDialogTest.moc"
