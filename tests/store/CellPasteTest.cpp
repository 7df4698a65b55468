// Cells as spreadsheets put them on the clipboard, and what a paste into a
// page writes and leaves out.

#include "store/rules/CellPaste.h"
#include "store/files/TabText.h"

#include <QTest>

using namespace vigilo;

// Lets Write values go into a QList that serves as a QTest data column.
Q_DECLARE_METATYPE(vigilo::CellPastePlan::Write)

namespace {

// Subjects in columns 1..4, teachers in rows 2..6 except row 4.
PageGrid samplePage()
{
    // Column 1 of row 2 already holds class 3, which the paste plans may overwrite; columns 5 and
    // above have no subject.
    PageGrid page;
    for (int c = 1; c <= 4; ++c)
        page[kSubjectRow][c] = QStringLiteral("国");
    for (int r = 2; r <= 6; ++r)
        if (r != 4)
            page[r][kNameCol] = QStringLiteral("先生%1").arg(r);
    page[2][1] = QStringLiteral("3");
    return page;
}

} // namespace

class CellPasteTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parse_data();
    void parse();
    void formatReadsBack_data();
    void formatReadsBack();
    void cellText_data();
    void cellText();
    void plan_data();
    void plan();
    void fillOverSelection();
    void noticeSaysEverything();
};

void CellPasteTest::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<CellBlock>("block");
    // The CR LF after the last row does not make an extra empty row.
    QTest::newRow("Excel: CR LF after every row") << "1\t2\r\n3\t4\r\n" << CellBlock{{"1", "2"}, {"3", "4"}};
    // A last line with no line ending is still read as a row.
    QTest::newRow("LF, no line end at the close") << "1\t2\n3\t4" << CellBlock{{"1", "2"}, {"3", "4"}};
    QTest::newRow("one value") << "7" << CellBlock{{"7"}};
    // A line end inside the text gives a row of one empty cell, while the final line end adds
    // nothing; empty fields between tabs are kept.
    QTest::newRow("empty cells kept") << "\t2\t\r\n\r\n" << CellBlock{{"", "2", ""}, {""}};
    QTest::newRow("ragged rows") << "1\n2\t3\t4" << CellBlock{{"1"}, {"2", "3", "4"}};
    // A field that starts with a quote may hold line breaks and tabs, and a doubled quote inside
    // it stands for one quote.
    QTest::newRow("quoted cell with a line break and quotes")
        << "\"補\n\"\"充\"\"\"\t×\r\n" << CellBlock{{"補\n\"充\"", "×"}};
    // An opening quote that is never closed is kept as text, and the tab still splits the fields.
    QTest::newRow("a quote that never closes is text") << "\"補\t1" << CellBlock{{"\"補", "1"}};
    QTest::newRow("a quote inside a cell is text") << "a\"b\t1" << CellBlock{{"a\"b", "1"}};
    // Empty text parses to a block with no rows.
    QTest::newRow("nothing") << "" << CellBlock{};
}

void CellPasteTest::parse()
{
    QFETCH(QString, text);
    QFETCH(CellBlock, block);
    QCOMPARE(ParseTabText(text), block);
}

void CellPasteTest::formatReadsBack_data()
{
    QTest::addColumn<CellBlock>("block");
    QTest::addColumn<QString>("text");
    // Every row, including the last, ends with CR LF.
    QTest::newRow("plain") << CellBlock{{"1", "", "×"}, {"", "2", ""}} << "1\t\t×\r\n\t2\t\r\n";
    // Only a cell that starts with a quote or contains a tab is quoted; a quote in the middle
    // stays bare because parsing reads it as text.
    QTest::newRow("quotes only where needed")
        << CellBlock{{"\"補\"", "a\"b", "x\ty"}} << "\"\"\"補\"\"\"\ta\"b\t\"x\ty\"\r\n";
}

void CellPasteTest::formatReadsBack()
{
    QFETCH(CellBlock, block);
    QFETCH(QString, text);
    QCOMPARE(FormatTabText(block), text);
    // Parsing the formatted text must give back the same block.
    QCOMPARE(ParseTabText(text), block);
}

void CellPasteTest::cellText_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text"); // "<refused>" when CP932 cannot hold it
    // Both ASCII and ideographic spaces are trimmed from the ends.
    QTest::newRow("blanks around") << QStringLiteral(" 3　") << QStringLiteral("3");
    // A field made only of full-width digits becomes ASCII digits; within other text (next row)
    // they stay full-width.
    QTest::newRow("full-width number") << QStringLiteral("１２") << QStringLiteral("12");
    QTest::newRow("full-width digit in a text stays") << QStringLiteral("補１") << QStringLiteral("補１");
    // A typed ASCII comma is stored as a full-width comma.
    QTest::newRow("comma typed") << QStringLiteral("1,2") << QStringLiteral("1，2");
    // A line break inside a cell becomes a single space.
    QTest::newRow("line break in a cell") << QStringLiteral("出\n張") << QStringLiteral("出 張");
    // A character CP932 cannot encode refuses the whole field, and PastedCellText returns no
    // value.
    QTest::newRow("emoji") << QStringLiteral("😀") << QStringLiteral("<refused>");
    // The CSV's guard, come back from a spreadsheet.
    QTest::newRow("string formula") << QStringLiteral("=\"=1+1\"") << QStringLiteral("=1+1");
    QTest::newRow("string formula with quotes") << QStringLiteral("=\"a\"\"b\"") << QStringLiteral("a\"b");
    // Constants joined with & are joined into one text.
    QTest::newRow("string formula in pieces") << QStringLiteral("=\"@担\"&\"任\"") << QStringLiteral("@担任");
    QTest::newRow("string formula of a leading zero") << QStringLiteral("=\"0001\"") << QStringLiteral("0001");
    // A formula with a reference such as B1 is not unwrapped; the whole field is kept.
    QTest::newRow("a real formula stays") << QStringLiteral("=\"a\"&B1") << QStringLiteral("=\"a\"&B1");
    // A constant with no closing quote is not unwrapped either.
    QTest::newRow("an open constant stays") << QStringLiteral("=\"abc") << QStringLiteral("=\"abc");
}

void CellPasteTest::cellText()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    // value_or turns a refused field into "<refused>" so that it can be compared with the data
    // column.
    QCOMPARE(PastedCellText(field).value_or(QStringLiteral("<refused>")), text);
}

void CellPasteTest::plan_data()
{
    using W = CellPastePlan::Write;
    // The paste target as x = column, y = row; each Write below is likewise {column, row, text}.
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<W>>("writes");
    QTest::addColumn<QStringList>("leftOut"); // reason: values
    // A 2 × 2 block at column 1, row 2 fills four open cells, overwriting the 3 already in (1, 2).
    QTest::newRow("block into open cells")
        << QPoint(1, 2) << "1\t2\n×\t補" << QList<W>{{1, 2, "1"}, {2, 2, "2"}, {1, 3, "×"}, {2, 3, "補"}}
        << QStringList{};
    // "\n\n" parses to two rows of one empty field each, which write empty text into rows 2 and 3.
    QTest::newRow("empty field clears an open cell, skips a closed one")
        << QPoint(1, 2) << "\n\n" << QList<W>{{1, 2, ""}, {1, 3, ""}} << QStringList{};
    // Row 4 has no teacher name, so the "2" meant for it is left out as closed, and "3" goes on to
    // row 5.
    QTest::newRow("row without teacher") << QPoint(3, 3) << "1\n2\n3"
                                         << QList<W>{{3, 3, "1"}, {3, 5, "3"}} << QStringList{"closed: 2"};
    // Column 5 has no subject, so "2" is left out.
    QTest::newRow("column without subject") << QPoint(4, 2) << "1\t2" << QList<W>{{4, 2, "1"}}
                                            << QStringList{"closed: 2"};
    // With four classes, 0 and 5 are refused; "03" is written as "3".
    QTest::newRow("classes the grade lacks") << QPoint(1, 2) << "0\t5\t4\t03"
                                             << QList<W>{{3, 2, "4"}, {4, 2, "3"}}
                                             << QStringList{"classes: 0,5"};
    // Columns 13 and 14 have no subject, so 1 and 2 count as closed; 3 and 4 would fall in columns
    // 15 and 16, past the right edge.
    QTest::newRow("clipped at the right edge") << QPoint(13, 2) << "1\t2\t3\t4" << QList<W>{}
                                               << QStringList{"closed: 1,2", "right: 3,4"};
    // Rows 30 and 31 have no teacher name, and the last two values fall below the bottom edge.
    QTest::newRow("clipped at the bottom") << QPoint(1, 30) << "×\n×\n1\n2" << QList<W>{}
                                           << QStringList{"closed: ×,×", "bottom: 1,2"};
    // Rows 0 and 1 are the period and subject headers. The full-width "１" is reported as "1", and
    // only the "2" reaches row 2.
    QTest::newRow("onto the header rows") << QPoint(1, 0) << "１\n数\n2" << QList<W>{{1, 2, "2"}}
                                          << QStringList{"headers: 1,数"};
    // The unencodable value is left out on its own; the "1" beside it is still written.
    QTest::newRow("not in CP932") << QPoint(1, 2) << "😀\t1" << QList<W>{{2, 2, "1"}}
                                  << QStringList{"unencodable: 😀"};
}

void CellPasteTest::plan()
{
    QFETCH(QPoint, at);
    QFETCH(QString, text);
    QFETCH(QList<CellPastePlan::Write>, writes);
    QFETCH(QStringList, leftOut);
    // 4 is the grade's class count, which limits the accepted class numbers to 1..4.
    const CellPastePlan p = PlanCellPaste(samplePage(), 4, at, ParseTabText(text));
    QCOMPARE(QList<CellPastePlan::Write>(p.writes.begin(), p.writes.end()), writes);
    QStringList got;
    // Each left-out list becomes a "why: values" line, but only when it is non-empty and always in
    // this fixed order, so an empty expected list means nothing was left out.
    const auto note = [&](const char *why, const QStringList &values) {
        if (!values.isEmpty())
            got << QStringLiteral("%1: %2").arg(QLatin1String(why), values.join(QLatin1Char(',')));
    };
    note("headers", p.intoHeaders);
    note("closed", p.intoClosed);
    note("classes", p.notClasses);
    note("unencodable", p.unencodable);
    note("right", p.pastRightEdge);
    note("bottom", p.pastBottomEdge);
    QCOMPARE(got, leftOut);
    // leftOutAnything must be true exactly when at least one of the six lists has a value.
    QCOMPARE(p.leftOutAnything(), !leftOut.isEmpty());
}

void CellPasteTest::fillOverSelection()
{
    using W = CellPastePlan::Write;
    // Rows 3..5 of column 2: row 4 has no teacher; said once, not per cell.
    const CellPastePlan p = PlanCellFill(samplePage(), 4, QRect(QPoint(2, 3), QPoint(3, 5)), QStringLiteral("×"));
    QCOMPARE(QList<W>(p.writes.begin(), p.writes.end()),
             (QList<W>{{2, 3, "×"}, {2, 5, "×"}, {3, 3, "×"}, {3, 5, "×"}}));
    QCOMPARE(p.intoClosed, QStringList{QStringLiteral("×")});
}

void CellPasteTest::noticeSaysEverything()
{
    // A 2 × 4 block at column 12, row 3 covers columns 12..15 and rows 3..4. The "4" and "8" fall
    // past column 14. Column 12 has no subject, neither have 13 and 14, and row 4 has no name, so
    // 1, 2, 3, 5, 6 and 7 are closed. The notice shows the first five of them and counts the sixth
    // as "ほか 1 個".
    CellPastePlan p = PlanCellPaste(samplePage(), 4, QPoint(12, 3),
                                    ParseTabText(QStringLiteral("1\t2\t3\t4\n5\t6\t7\t8")));
    QCOMPARE(CellPasteNotice(p),
             QStringLiteral("次のものは貼り付けていません。\n"
                            "・表の右端（14時限）を越えた分：「4」「8」\n"
                            "・教科のない時間か、名前のない行の欄には入りません：「1」「2」「3」「5」「6」 ほか 1 個\n"
                            "貼り付けなかった欄は元のままです。"));
    // With no classes in the grade, any number is refused, and the notice gives that reason on its
    // own line.
    p = PlanCellPaste(samplePage(), 0, QPoint(1, 2), ParseTabText(QStringLiteral("1")));
    QCOMPARE(CellPasteNotice(p), QStringLiteral("次のものは貼り付けていません。\n"
                                                "・この学年にはクラスがないので、番号は入りません：「1」\n"
                                                "貼り付けなかった欄は元のままです。"));
    // When nothing is left out, the notice is the empty string.
    p = PlanCellPaste(samplePage(), 4, QPoint(1, 2), ParseTabText(QStringLiteral("1\t2")));
    QCOMPARE(CellPasteNotice(p), QString());
}

QTEST_GUILESS_MAIN(CellPasteTest)
#include "CellPasteTest.moc"
