/*
 * Table-driven checks of the free functions in PageRules: how CellValue reads a cell's number,
 * which rows DuplicateFlags marks in a page column, which header columns EndsExamDay treats as the
 * last period of a day, how NextAutoNumber cycles class numbers, and where CutPageName shortens a
 * typed page name. Each _data function lists rows of input and expected output, and the matching
 * test only fetches them and compares.
 */
#include "store/rules/PageRules.h"

#include <QTest>

using namespace vigilo;

class PageRulesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cellValue_data();
    void cellValue();
    void duplicateFlags_data();
    void duplicateFlags();
    void endsExamDay_data();
    void endsExamDay();
    void nextAutoNumber_data();
    void nextAutoNumber();
    void cutPageName_data();
    void cutPageName();
};

void PageRulesTest::cellValue_data()
{
    // Leading blanks and one sign are accepted; any other character, full-width digits included,
    // and any value outside int make the result 0, which is also what "0" itself gives.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << "3" << 3;
    QTest::newRow("two digits") << "20" << 20;
    QTest::newRow("digit and letter") << "2a" << 0;
    QTest::newRow("blank and digit") << " 7" << 7;
    QTest::newRow("leading zero") << "03" << 3;
    QTest::newRow("blanks and sign") << "  +12" << 12;
    QTest::newRow("negative") << "-2" << -2;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("star") << "☆" << 0;
    QTest::newRow("full-width digit") << "１" << 0;
    QTest::newRow("trailing text") << "3組" << 0;
    QTest::newRow("sign only") << "-" << 0;
    QTest::newRow("too large") << "99999999999" << 0;
    // Written as -2147483647 - 1 so the whole expression stays int; 2147483648 alone does not fit
    // an int.
    QTest::newRow("smallest int") << "-2147483648" << int(-2147483647 - 1);
}

void PageRulesTest::cellValue()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(CellValue(text), value);
}

void PageRulesTest::duplicateFlags_data()
{
    // Column texts of rows 2.., and the rows expected to be flagged.
    QTest::addColumn<QStringList>("cells");
    // Cell i of a row goes to row 2 + i, so "pair" puts 2 at rows 2 and 4.
    QTest::addColumn<QList<int>>("flagged");
    QTest::newRow("pair") << QStringList{"2", "", "2"} << QList<int>{2, 4};
    QTest::newRow("three equal") << QStringList{"2", "2", "5", "2"} << QList<int>{2, 3, 5};
    // Comparison is by CellValue, so "3" and "03" match; cells reading as 0 never count as
    // duplicates.
    QTest::newRow("by value") << QStringList{"3", "03"} << QList<int>{2, 3};
    QTest::newRow("zeros never") << QStringList{"0", "0"} << QList<int>{};
    QTest::newRow("marks never") << QStringList{"☆", "☆", "休", "休"} << QList<int>{};
    QTest::newRow("all different") << QStringList{"1", "2", "3"} << QList<int>{};
    // Values beyond the small class numbers take the slower path.
    QTest::newRow("large and small") << QStringList{"500", "4", "500", "4", "63", "64", "64"}
                                     << QList<int>{2, 3, 4, 5, 7, 8};
    // -1 and 1 are different values, so only rows 2 and 4 are flagged.
    QTest::newRow("negative pair") << QStringList{"-1", "1", "-1"} << QList<int>{2, 4};
    QTest::newRow("large, all different") << QStringList{"100", "101", "1"} << QList<int>{};
    // Thirty cells fill rows 2 through 31, so the pair sits at both ends of that range.
    QTest::newRow("first and last teacher") << QStringList{"7", "", "", "", "", "", "", "", "", "", "",
                                                           "", "", "", "", "", "", "", "", "", "", "",
                                                           "", "", "", "", "", "", "", "7"}
                                            << QList<int>{2, 31};
}

void PageRulesTest::duplicateFlags()
{
    QFETCH(QStringList, cells);
    QFETCH(QList<int>, flagged);
    PageColumn column;
    column[0] = u"１"; // header rows are never read
    column[1] = u"１";
    for (int i = 0; i < cells.size(); ++i)
        column[2 + i] = cells[i];
    const auto flags = DuplicateFlags(column);
    // Every row below kRows is compared, so a stray flag on a header row or an empty row fails
    // too.
    for (int r = 0; r < kRows; ++r)
        QCOMPARE(flags[r], flagged.contains(r));
}

void PageRulesTest::endsExamDay_data()
{
    QTest::addColumn<QStringList>("header"); // row 0, columns 1..
    QTest::addColumn<QList<int>>("ends");
    // Here columns 1..5 hold １２１２３: a column ends a day when the next column starts again at １ or
    // the numbering stops, giving columns 2 and 5.
    QTest::newRow("2 then 3 periods") << QStringList{"１", "２", "１", "２", "３"} << QList<int>{2, 5};
    QTest::newRow("3, 2, 4 periods")
        << QStringList{"１", "２", "３", "１", "２", "１", "２", "３", "４"} << QList<int>{3, 5, 9};
    QTest::newRow("no periods") << QStringList{} << QList<int>{};
    QTest::newRow("full header")
        << QStringList{"１", "２", "３", "４", "５", "６", "１", "２", "３", "４", "５", "６", "１", "２"}
        << QList<int>{6, 12, 14};
}

void PageRulesTest::endsExamDay()
{
    QFETCH(QStringList, header);
    QFETCH(QList<int>, ends);
    GridRow row0;
    row0[0] = "教師＼校時";
    for (int i = 0; i < header.size(); ++i)
        row0[1 + i] = header[i];
    // Every column from 1 to kCols - 1 is tried, and the failure message names the column.
    for (int c = 1; c < kCols; ++c)
        QVERIFY2(EndsExamDay(row0, c) == ends.contains(c), qPrintable(QString::number(c)));
}

void PageRulesTest::nextAutoNumber_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("next");
    // The number after n cycles through 1..count, and any n at or beyond count goes back to 1, so
    // 6 with four classes gives 1.
    QTest::newRow("advance") << 1 << 4 << 2;
    QTest::newRow("wrap after last class") << 4 << 4 << 1;
    QTest::newRow("beyond a smaller count") << 6 << 4 << 1;
    QTest::newRow("more than nine classes") << 9 << 12 << 10;
}

void PageRulesTest::nextAutoNumber()
{
    QFETCH(int, n);
    QFETCH(int, count);
    QFETCH(int, next);
    QCOMPARE(NextAutoNumber(n, count), next);
}

void PageRulesTest::cutPageName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    // Names are cut by width: a half-width character, half-width kana included, counts one and a
    // full-width one two, ten in all; in "a一学期中間" the a and four wide characters make 9, so 間
    // would overrun and is dropped.
    QTest::newRow("ten half-width") << "abcdefghijkl" << "abcdefghij";
    QTest::newRow("five full-width") << "一学期中間考査" << "一学期中間";
    QTest::newRow("never half a character") << "a一学期中間" << "a一学期中";
    QTest::newRow("half-width kana count one") << "ｱｲｳｴｵｶｷｸｹｺｻ" << "ｱｲｳｴｵｶｷｸｹｺ";
    QTest::newRow("short") << "期末" << "期末";
    QTest::newRow("empty") << "" << "";
    // A pair is one character; a lone high surrogate is one of its own and
    // never takes the character after it along.
    QTest::newRow("pair kept whole") << QStringLiteral("123456789𠮷") << QStringLiteral("123456789𠮷");
    // Nine digits and the lone surrogate make ten, so the A after it is cut.
    QTest::newRow("lone high surrogate")
        << (QStringLiteral("123456789") + QChar(0xD842) + QStringLiteral("A"))
        << (QStringLiteral("123456789") + QChar(0xD842));
    // Seven digits, the lone surrogate as one and 漢 as two make exactly ten, so nothing is cut.
    QTest::newRow("lone high surrogate before a wide character")
        << (QStringLiteral("1234567") + QChar(0xD842) + QStringLiteral("漢"))
        << (QStringLiteral("1234567") + QChar(0xD842) + QStringLiteral("漢"));
}

void PageRulesTest::cutPageName()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QCOMPARE(CutPageName(typed), stored);
}

QTEST_GUILESS_MAIN(PageRulesTest)
#include "PageRulesTest.moc"
