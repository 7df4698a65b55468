/*
 * Tests the CSV export path. CsvText turns a table of cells into text with CRLF line ends, quoting
 * any cell a spreadsheet would split or evaluate. EncodeCsv turns that text into bytes, either
 * UTF-8 with a BOM or Shift-JIS, and returns a result that tests false when a character cannot be
 * held. PageTable and PagesTable build the cell table from source pages. Most slots compare exact
 * strings or bytes against a data table. The last one writes a file and reads it back through
 * Python's csv module, and is skipped when python3 is absent.
 */
#include "store/output/CsvExport.h"

#include "StoreTestUtil.h"
#include "store/files/Cp932.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace vigilo;

namespace {

// Row 0 periods, row 1 subjects from column 1; teacher rows from row 2 as
// lists whose first entry is the name.
SourcePage page(const QString &name, const QStringList &periods, const QStringList &subjects,
                const QStringList &dates, const std::vector<QStringList> &rows)
{
    // Cells are placed through kPeriodRow, kSubjectRow, kFirstPeriodCol and kFirstTeacherRow
    // rather than fixed numbers. Teacher rows start at column 0, so each row's first entry lands
    // in the name column.
    SourcePage p;
    p.name = name;
    for (int i = 0; i < periods.size(); ++i)
        p.cells[kPeriodRow][kFirstPeriodCol + i] = periods[i];
    for (int i = 0; i < subjects.size(); ++i)
        p.cells[kSubjectRow][kFirstPeriodCol + i] = subjects[i];
    // One date per day, in order. The pageTable data shows a day ends where the period numbering
    // starts again.
    for (int i = 0; i < dates.size(); ++i)
        p.dates[i] = dates[i];
    for (size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            p.cells[kFirstTeacherRow + int(r)][c] = rows[r][c];
    return p;
}

// A table with the cells that are hard for a CSV reader.
const CsvRows kAwkward{
    {"教師名", "6/14(金) １校時 国", "6/14(金) ２校時 数"},
    {"佐藤", "3", ""},
    {"鈴木", "出張,午後", "\"代\""},
    {"", "", ""},
    {" 高橋", "改\r\n行", "①～"},
};

} // namespace

// Each slot with a _data partner runs once per row of its table, and QFETCH pulls that row's
// columns by name.
class CsvExportTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void text_data();
    void text();
    void formulaLikeCellsStayText_data();
    void formulaLikeCellsStayText();
    void encodings_data();
    void encodings();
    void shiftJisRefusesWhatItCannotHold();
    void pageTable_data();
    void pageTable();
    void pagesFollowOneAnother();
    void spreadsheetReaderGetsTheCellsBack_data();
    void spreadsheetReaderGetsTheCellsBack();
};

void CsvExportTest::text_data()
{
    QTest::addColumn<CsvRows>("rows");
    QTest::addColumn<QString>("expected");
    // Every row ends in CRLF, the last one included.
    QTest::newRow("plain") << CsvRows{{"a", "b"}, {"c", "d"}} << QString("a,b\r\nc,d\r\n");
    QTest::newRow("empty cells keep their places") << CsvRows{{"", "x", ""}} << QString(",x,\r\n");
    // An empty row becomes a bare CRLF, with no separator in it.
    QTest::newRow("an empty row") << CsvRows{{"a"}, {}, {"b"}} << QString("a\r\n\r\nb\r\n");
    QTest::newRow("comma in a user mark") << CsvRows{{"佐藤", "出張,午後"}} << QString("佐藤,\"出張,午後\"\r\n");
    QTest::newRow("quotes doubled") << CsvRows{{"\"代\"", "a\"b"}} << QString("\"\"\"代\"\"\",\"a\"\"b\"\r\n");
    QTest::newRow("line breaks") << CsvRows{{"改\r\n行", "x\ny"}} << QString("\"改\r\n行\",\"x\ny\"\r\n");
    // A blank at either end forces quotes, while a blank in the middle does not: " a" and "b " are
    // quoted, "c d" is not.
    QTest::newRow("blanks at the ends") << CsvRows{{" a", "b ", "c d"}} << QString("\" a\",\"b \",c d\r\n");
    // Calc's text import splits at these as well unless they are quoted.
    QTest::newRow("semicolon") << CsvRows{{"午前;午後", "x"}} << QString("\"午前;午後\",x\r\n");
    QTest::newRow("tab") << CsvRows{{"a\tb"}} << QString("\"a\tb\"\r\n");
    // Only the ASCII separators cause quoting, so the full-width comma passes through unquoted.
    QTest::newRow("full-width comma is no separator") << CsvRows{{"a，b"}} << QString("a，b\r\n");
}

void CsvExportTest::text()
{
    QFETCH(CsvRows, rows);
    QFETCH(QString, expected);
    QCOMPARE(CsvText(rows), expected);
}

// Excel evaluates a field that begins with = + - or @ even when it is
// quoted; such a field must reach it as a string constant, which it shows
// as the text alone.
void CsvExportTest::formulaLikeCellsStayText_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("expected");
    // A formula-like cell is wrapped as "=""…""". A spreadsheet reads that as the formula ="…",
    // whose value is the original text.
    QTest::newRow("formula") << QString("=1+1") << QString("\"=\"\"=1+1\"\"\"\r\n");
    QTest::newRow("leading plus kept") << QString("+81") << QString("\"=\"\"+81\"\"\"\r\n");
    QTest::newRow("negative number stays text") << QString("-3") << QString("\"=\"\"-3\"\"\"\r\n");
    QTest::newRow("at sign") << QString("@home") << QString("\"=\"\"@home\"\"\"\r\n");
    // The cell's operators and pipe end up inside the string constant, so nothing in them is
    // evaluated.
    QTest::newRow("command through an operator") << QString("-2+3+cmd|' /C calc'!A0")
                                                  << QString("\"=\"\"-2+3+cmd|' /C calc'!A0\"\"\"\r\n");
    // Each quote in the cell is doubled once inside the string constant and again for CSV quoting.
    // One quote in the cell therefore becomes four in the output.
    QTest::newRow("quotes inside are doubled twice") << QString("=\"x\"")
                                                     << QString("\"=\"\"=\"\"\"\"x\"\"\"\"\"\"\"\r\n");
    QTest::newRow("comma inside") << QString("=A1,B1") << QString("\"=\"\"=A1,B1\"\"\"\r\n");
    QTest::newRow("lone equals") << QString("=") << QString("\"=\"\"=\"\"\"\r\n");
    // A lone minus is written as it is, while a lone equals sign is wrapped. The rule therefore
    // looks at more than the first character.
    QTest::newRow("lone minus mark as written") << QString("-") << QString("-\r\n");
    QTest::newRow("minus inside as written") << QString("3-4") << QString("3-4\r\n");
    QTest::newRow("user mark as written") << QString("☆") << QString("☆\r\n");
    // The full-width minus is not one of the four ASCII lead characters, so it is written as it
    // is.
    QTest::newRow("full-width minus as written") << QString("－3") << QString("－3\r\n");
    // Excel refuses a string constant over 255 characters; pieces joined by & are not.
    QTest::newRow("long text in pieces")
        << (QString("=") + QString(300, QChar('a')))
        << (QString("\"=\"\"=") + QString(254, QChar('a')) + QString("\"\"&\"\"") + QString(46, QChar('a'))
            + QString("\"\"\"\r\n"));
}

void CsvExportTest::formulaLikeCellsStayText()
{
    QFETCH(QString, cell);
    QFETCH(QString, expected);
    // The braces build one row of one cell.
    QCOMPARE(CsvText({{cell}}), expected);
    // The same rule in the middle of a row, and in both encodings.
    const QString row = CsvText({{"佐藤", cell}});
    QCOMPARE(row, QString("佐藤,") + expected);
    for (const CsvEncoding encoding : {CsvEncoding::Utf8WithBom, CsvEncoding::ShiftJis}) {
        const auto bytes = EncodeCsv(row, encoding);
        QVERIFY(bytes);
        // The UTF-8 output starts with the three BOM bytes, which are dropped before decoding.
        // Both encodings must then decode back to exactly the row text.
        const QByteArray body = encoding == CsvEncoding::Utf8WithBom ? bytes->mid(3) : *bytes;
        const QString decoded = encoding == CsvEncoding::Utf8WithBom ? QString::fromUtf8(body) : cp932().decode(body);
        QCOMPARE(decoded, row);
    }
}

void CsvExportTest::encodings_data()
{
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QByteArray>("expected");
    // 教師名 then a quoted field, then NEC and Windows characters: ① 0x8740, ～ 0x8160.
    QTest::newRow("UTF-8 with BOM") << int(CsvEncoding::Utf8WithBom)
                                    << QByteArray("\xEF\xBB\xBF\xE6\x95\x99\xE5\xB8\xAB\xE5\x90\x8D,\"A,B\"\r\n"
                                                  "\xE2\x91\xA0\xEF\xBD\x9E\r\n");
    QTest::newRow("Shift-JIS") << int(CsvEncoding::ShiftJis)
                               << QByteArray("\x8B\xB3\x8E\x74\x96\xBC,\"A,B\"\r\n\x87\x40\x81\x60\r\n");
}

void CsvExportTest::encodings()
{
    QFETCH(int, encoding);
    QFETCH(QByteArray, expected);
    // Two rows are used: one with a comma that must be quoted, and one with characters whose
    // Shift-JIS form the data row spells out byte for byte.
    const auto bytes = EncodeCsv(CsvText({{"教師名", "A,B"}, {"①～"}}), CsvEncoding(encoding));
    QVERIFY(bytes);
    // Both sides go through test::hex so they are compared in the same form.
    QCOMPARE(test::hex(*bytes), test::hex(expected));
}

void CsvExportTest::shiftJisRefusesWhatItCannotHold()
{
    // The emoji has no Shift-JIS code, so that encoding must refuse the text while UTF-8 accepts
    // it.
    const QString text = CsvText({{"佐藤", "😀"}});
    QVERIFY(!EncodeCsv(text, CsvEncoding::ShiftJis));
    QVERIFY(EncodeCsv(text, CsvEncoding::Utf8WithBom));
}

void CsvExportTest::pageTable_data()
{
    QTest::addColumn<SourcePage>("page");
    QTest::addColumn<CsvRows>("expected");
    // With periods １, ２, １, the second "１" starts the second date, giving the header 6/15(土) １校時
    // 英. An empty subject leaves the header without a subject part. The row whose name is empty is
    // dropped.
    QTest::newRow("two days, a teacherless row and columns without periods left out")
        << page("中間", {"１", "２", "１"}, {"国", "", "英"}, {"6/14(金)", "6/15(土)"},
                {{"佐藤", "1", "", "☆"}, {"", "2", "2", "2"}, {"鈴木", "", "", "2"}})
        << CsvRows{{"教師名", "6/14(金) １校時 国", "6/14(金) ２校時", "6/15(土) １校時 英"},
                   {"佐藤", "1", "", "☆"},
                   {"鈴木", "", "", "2"}};
    // With no dates the header has no date part. A column with a subject but no period is headed
    // by the subject alone.
    QTest::newRow("undated day; a subject before the first period")
        << page("追試", {"", "１"}, {"数", "理"}, {}, {{"高橋", "3", "休"}})
        << CsvRows{{"教師名", "数", "１校時 理"}, {"高橋", "3", "休"}};
    // Even a page with no periods and no teachers yields the name-column header.
    QTest::newRow("an empty page has its header") << page("新規", {}, {}, {}, {}) << CsvRows{{"教師名"}};
}

void CsvExportTest::pageTable()
{
    QFETCH(SourcePage, page);
    QFETCH(CsvRows, expected);
    QCOMPARE(PageTable(page), expected);
}

void CsvExportTest::pagesFollowOneAnother()
{
    // Each page under its grade and test, a single page too.
    SourcePage first = page("前期", {"１"}, {"国"}, {"6/1(月)"}, {{"佐藤", "1"}});
    // PagesTable titles each page from its grade and name, for example 2 and 前期 give 2年 前期.
    first.grade = 2;
    SourcePage second = page("後期", {"１"}, {"数"}, {}, {{"佐藤", "2"}});
    second.grade = 3;
    // Consecutive pages are separated by one empty row, and no empty row follows the last page.
    QCOMPARE(PagesTable({first, second}),
             (CsvRows{{"2年 前期"}, {"教師名", "6/1(月) １校時 国"}, {"佐藤", "1"}, {},
                      {"3年 後期"}, {"教師名", "１校時 数"}, {"佐藤", "2"}}));
    QCOMPARE(PagesTable({second}), (CsvRows{{"3年 後期"}, {"教師名", "１校時 数"}, {"佐藤", "2"}}));
}

void CsvExportTest::spreadsheetReaderGetsTheCellsBack_data()
{
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QString>("pythonEncoding");
    QTest::newRow("UTF-8 with BOM") << int(CsvEncoding::Utf8WithBom) << QString("utf-8-sig");
    QTest::newRow("Shift-JIS") << int(CsvEncoding::ShiftJis) << QString("cp932");
}

// Python's csv module stands for the spreadsheet: what it reads back must
// be the cells that were written, row by row.
void CsvExportTest::spreadsheetReaderGetsTheCellsBack()
{
    QFETCH(int, encoding);
    QFETCH(QString, pythonEncoding);
    // findExecutable returns an empty string when python3 is not on the PATH.
    const QString python = QStandardPaths::findExecutable("python3");
    if (python.isEmpty())
        QSKIP("python3 is not installed");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("table.csv");
    // kAwkward holds commas, quotes, an empty row, a leading blank and a CRLF inside a cell, all
    // of which must survive the trip.
    const auto bytes = EncodeCsv(CsvText(kAwkward), CsvEncoding(encoding));
    QVERIFY(bytes);
    test::writeFile(path, *bytes);

    // newline='' lets the csv module see a line break inside a quoted field as part of the cell.
    // json.dumps escapes non-ASCII by default, so the output can be encoded as ASCII.
    const QString script = QStringLiteral(
        "import csv, json, sys\n"
        "with open(sys.argv[1], newline='', encoding=sys.argv[2]) as f:\n"
        "    sys.stdout.buffer.write(json.dumps(list(csv.reader(f))).encode('ascii'))\n");
    QProcess p;
    // The path and the encoding go in as sys.argv[1] and sys.argv[2], so the script text needs no
    // quoting of them.
    p.start(python, {"-c", script, path, pythonEncoding});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    // The script prints a JSON array of rows, each row an array of strings, which is rebuilt here
    // into CsvRows.
    const QJsonArray rows = QJsonDocument::fromJson(p.readAllStandardOutput()).array();
    CsvRows read;
    for (const auto &row : rows) {
        QStringList cells;
        for (const auto &cell : row.toArray())
            cells << cell.toString();
        read.push_back(cells);
    }
    QCOMPARE(read, kAwkward);
}

QTEST_GUILESS_MAIN(CsvExportTest)
#include "CsvExportTest.moc"
