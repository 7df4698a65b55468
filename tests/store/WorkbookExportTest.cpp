// The Excel workbook, read back by openpyxl (an independent reader).

#include "store/output/WorkbookExport.h"

#include "DrawnPages.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace vigilo;
using namespace vigilo::test;

namespace {

// Texts a spreadsheet likes to take for something else.
const QStringList kTricky{
    "=SUM(1)", "+81-3", "-", "@担任", "03", "0001", "1E3", "1-2", "2/3", "(1)", "50%", "1:30", "TRUE",
    "午前;午後", "=1+1", "=\"x\"", "0", "改\n行", "①～",
};
// They stand in column 4 (理), one per teacher row from the fourth teacher.
constexpr int kTrickyCol = 4;
constexpr int kTrickyFirstRow = kFirstTeacherRow + 4;

// Grade 1, 3 classes: two pages of one name. Period 1 of 6/10 has class 2
// twice (a duplicate) and no class 3 (a gap); 山田 holds class 1 then in
// grade 2 as well (a clash). Period 2 has every class once.
std::unique_ptr<SchoolYearDocument> fixture()
{
    auto doc = std::make_unique<SchoolYearDocument>(2026);
    doc->setClasses({3, 3, 3}, ClassTable{});
    Page first = drawnPage("6/10(水) 6/11(木)", "１２１２", "国数英理",
                           {"山田|13..", "ｻﾄｳ ﾀﾛｳ|22..", "髙橋|21..", "=SUM(1)|...."});
    for (int i = 0; i < kTricky.size(); ++i) {
        first.cells[kTrickyFirstRow + i][kNameCol] = QStringLiteral("教員%1").arg(i + 1);
        first.cells[kTrickyFirstRow + i][kTrickyCol] = kTricky[i];
    }
    first.name = "期末";
    Page second = drawnPage("", "１", "国", {"山田|1"});
    second.name = "期末";
    doc->setPages(1, {first, second});
    doc->setPages(2, {drawnPage("6/10(水)", "１", "数", {"山田|1"})});
    return doc;
}

// "B4" for grid row 2, column 1.
QString cellName(int gridRow, int col)
{
    return QChar(u'A' + col) + QString::number(WorkbookRowOf(gridRow) + 1);
}

QString pythonWithOpenpyxl(QString &why)
{
#ifdef Q_OS_WIN
    why = QStringLiteral("openpyxl is not run on Windows");
    return QString();
#else
    QStringList candidates{QStringLiteral("/usr/bin/python3")};
    if (const QString found = QStandardPaths::findExecutable("python3"); !found.isEmpty())
        candidates << found;
    for (const QString &python : candidates) {
        QProcess p;
        p.start(python, {"-c", "import openpyxl"});
        if (p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
            return python;
    }
    why = QStringLiteral("python3 with openpyxl is not installed (Debian: python3-openpyxl)");
    return QString();
#endif
}

} // namespace

class WorkbookExportTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void sheetNames_data();
    void sheetNames();
    void cellsKeepValueAndType_data();
    void cellsKeepValueAndType();
    void sheetsOfTheScope();
    void fillsOfDuplicateGapAndClash();
    void headerRowsAndPageSetup();

private:
    QJsonObject sheet(int i) const { return m_read.value("sheets").toArray().at(i).toObject(); }
    QJsonObject cell(int sheetIndex, const QString &name) const
    {
        return sheet(sheetIndex).value("cells").toObject().value(name).toObject();
    }

    QJsonObject m_read;
    QString m_skip;
};

void WorkbookExportTest::initTestCase()
{
    // The workbook is made everywhere (Windows too); only its reading needs
    // Python.
    auto doc = fixture();
    QStringList unreadable;
    const std::vector<WorkbookPage> pages =
        WorkbookPagesInScope(*doc, YearFiles(), 1, 0, PageScope::CurrentGrade, unreadable);
    QCOMPARE(pages.size(), size_t(2));
    const std::optional<QByteArray> bytes = WorkbookBytes(pages);
    QVERIFY(bytes);
    QVERIFY(bytes->startsWith("PK\x03\x04")); // a zip
    const QString python = pythonWithOpenpyxl(m_skip);
    if (python.isEmpty())
        return;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath("book.xlsx"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(*bytes);
    file.close();
    QProcess p;
    p.start(python, {QStringLiteral(VIGILO_TEST_SOURCE_DIR "/read_workbook.py"), file.fileName()});
    QVERIFY(p.waitForFinished(60000));
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
    m_read = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    QVERIFY(!m_read.isEmpty());
}

void WorkbookExportTest::sheetNames_data()
{
    QTest::addColumn<int>("grade");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << 2 << "期末" << "2年 期末";
    QTest::newRow("refused characters made full-width") << 1 << "前/後[1]:*?\\" << "1年 前／後［1］：＊？＼";
    QTest::newRow("apostrophe at the end") << 3 << "追試'" << "3年 追試";
    QTest::newRow("31 characters at most") << 1 << QString(40, QChar(u'あ')) << "1年 " + QString(28, QChar(u'あ'));
    QTest::newRow("a surrogate pair is not cut") << 1 << QString(27, QChar(u'a')) + "𠮷" << "1年 " + QString(27, QChar(u'a'));
}

void WorkbookExportTest::sheetNames()
{
    QFETCH(int, grade);
    QFETCH(QString, page);
    QFETCH(QString, expected);
    QCOMPARE(WorkbookSheetName(grade, page), expected);
}

void WorkbookExportTest::cellsKeepValueAndType_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("type"); // openpyxl's: s text, n number
    for (int i = 0; i < kTricky.size(); ++i)
        QTest::addRow("%s", qPrintable(kTricky[i])) << cellName(kTrickyFirstRow + i, kTrickyCol)
                                                    << QVariant(kTricky[i]) << "s";
    QTest::newRow("class number") << cellName(kFirstTeacherRow, 1) << QVariant(1) << "n";
    QTest::newRow("half-width name") << cellName(kFirstTeacherRow + 1, kNameCol) << QVariant("ｻﾄｳ ﾀﾛｳ") << "s";
    QTest::newRow("name outside Shift-JIS's basic set") << cellName(kFirstTeacherRow + 2, kNameCol) << QVariant("髙橋")
                                                        << "s";
    QTest::newRow("name like a formula") << cellName(kFirstTeacherRow + 3, kNameCol) << QVariant("=SUM(1)") << "s";
    QTest::newRow("period") << cellName(kPeriodRow, 2) << QVariant("２") << "s";
    QTest::newRow("subject") << cellName(kSubjectRow, 3) << QVariant("英") << "s";
    QTest::newRow("day caption") << QStringLiteral("D1") << QVariant("6/11(木)") << "s";
}

void WorkbookExportTest::cellsKeepValueAndType()
{
    if (!m_skip.isEmpty())
        QSKIP(qPrintable(m_skip));
    QFETCH(QString, cell);
    QFETCH(QVariant, value);
    QFETCH(QString, type);
    const QJsonObject read = this->cell(0, cell);
    QVERIFY2(!read.isEmpty(), qPrintable(cell));
    QCOMPARE(read.value("type").toString(), type);
    QCOMPARE(read.value("value").toVariant(), value);
    // Text typed over a text cell in the spreadsheet stays text too.
    if (type == "s" && cell != "D1")
        QCOMPARE(read.value("numberFormat").toString(), "@");
    if (type == "n")
        QCOMPARE(read.value("pyType").toString(), "int");
}

void WorkbookExportTest::sheetsOfTheScope()
{
    if (!m_skip.isEmpty())
        QSKIP(qPrintable(m_skip));
    const QJsonArray sheets = m_read.value("sheets").toArray();
    QStringList names;
    for (const auto &s : sheets)
        names << s.toObject().value("name").toString();
    QCOMPARE(names, (QStringList{"1年 期末", "1年 期末 (2)"}));
    // Page 2 of the grade is the page drawn for it, not page 1 again.
    QCOMPARE(cell(1, cellName(kFirstTeacherRow, kNameCol)).value("value").toString(), "山田");
    QVERIFY(cell(1, cellName(kFirstTeacherRow + 1, kNameCol)).isEmpty());
}

void WorkbookExportTest::fillsOfDuplicateGapAndClash()
{
    if (!m_skip.isEmpty())
        QSKIP(qPrintable(m_skip));
    const auto fill = [this](int sheetIndex, int row, int col) {
        return cell(sheetIndex, cellName(row, col)).value("fill").toString().toUpper();
    };
    const auto rgb = [](unsigned colour) { return QString::number(colour, 16).rightJustified(6, '0').toUpper(); };
    const int yamada = kFirstTeacherRow;
    // Period 1: class 2 twice, no class 3; 山田's class 1 clashes with grade 2.
    QCOMPARE(fill(0, yamada + 1, 1), rgb(kWorkbookDuplicateFill));
    QCOMPARE(fill(0, yamada + 2, 1), rgb(kWorkbookDuplicateFill));
    QCOMPARE(fill(0, kPeriodRow, 1), rgb(kWorkbookGapFill));
    QCOMPARE(fill(0, kSubjectRow, 1), rgb(kWorkbookGapFill));
    QCOMPARE(fill(0, yamada, 1), rgb(kWorkbookClashFill));
    // Period 2 is complete and clashes with nothing.
    QCOMPARE(fill(0, kSubjectRow, 2), QString());
    QCOMPARE(fill(0, yamada, 2), QString());
    QCOMPARE(fill(0, yamada + 1, 2), QString());
    // The second page has no dates: no clash for the same class.
    QCOMPARE(fill(1, yamada, 1), QString());
}

void WorkbookExportTest::headerRowsAndPageSetup()
{
    if (!m_skip.isEmpty())
        QSKIP(qPrintable(m_skip));
    const QJsonObject s = sheet(0);
    QCOMPARE(s.value("orientation").toString(), "landscape");
    QCOMPARE(s.value("paper").toString(), "9"); // A4
    QCOMPARE(s.value("printTitleRows").toString().remove('$'), "1:3");
    // One page wide, as many pages long as it takes.
    QVERIFY(s.value("fitToPage").toBool());
    QCOMPARE(s.value("fitWidth").toInt(), 1);
    QCOMPARE(s.value("fitHeight").toInt(), 0);
    QCOMPARE(s.value("freeze").toString(), "B4"); // below the header rows, right of the names
    // Each day's caption over its periods.
    QCOMPARE(s.value("merged").toArray(), (QJsonArray{"B1:C1", "D1:E1"}));
    // Widths that fit: the longest name, the widest mark.
    const QJsonObject widths = s.value("widths").toObject();
    QVERIFY2(widths.value("A").toDouble() >= 8, qPrintable(QString::number(widths.value("A").toDouble())));
    QVERIFY(widths.value("E").toDouble() >= 9); // 午前;午後
    QVERIFY(widths.value("E").toDouble() > widths.value("B").toDouble());
}

QTEST_GUILESS_MAIN(WorkbookExportTest)
#include "WorkbookExportTest.moc"
