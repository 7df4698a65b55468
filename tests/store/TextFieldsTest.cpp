/*
 * Checks the small text and number helpers of the store and two SchoolYearDocument behaviours that
 * rest on them: full-width digits, comma fields read in two ways, quoting for messages, strict
 * decimal parsing, walking characters over surrogate pairs, clamped addition, roster indexes, the
 * school year of a date with its file base name, and the first column of a new page. Expected
 * Shift-JIS text is written as literal bytes and compared through sj and hex, so a change in
 * encoding shows byte by byte. The slots share no state.
 */
#include "store/model/SchoolYear.h"
#include "store/model/SchoolYearDocument.h"
#include "store/model/TextFields.h"
#include "StoreTestUtil.h"

#include <QTest>

#include <limits>

using namespace vigilo;
using vigilo::test::hex;
using vigilo::test::sj;

class TextFieldsTest : public QObject {
    Q_OBJECT

private slots:
    void fullWidthDigits_data();
    void fullWidthDigits();
    void takeField_data();
    void takeField();
    void quotedField_data();
    void quotedField();
    void parseInteger_data();
    void parseInteger();
    void characterLengthAt_data();
    void characterLengthAt();
    void saturatingAdd_data();
    void saturatingAdd();
    void rosterIndex();
    void schoolYear_data();
    void schoolYear();
    void newPageHeaderColumn();
    void newPageChecksItsGrade();
};

// Each decimal digit becomes two bytes, with no sign or separator, so 12 gives four bytes and 2025
// gives eight.
void TextFieldsTest::fullWidthDigits_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("0") << 0 << QByteArray("\x82\x4F");
    QTest::newRow("9") << 9 << QByteArray("\x82\x58");
    QTest::newRow("12") << 12 << QByteArray("\x82\x50\x82\x51");
    QTest::newRow("14") << 14 << QByteArray("\x82\x50\x82\x53");
    QTest::newRow("2025") << 2025 << QByteArray("\x82\x51\x82\x4F\x82\x51\x82\x54");
}

void TextFieldsTest::fullWidthDigits()
{
    QFETCH(int, n);
    QFETCH(QByteArray, bytes);
    QCOMPARE(hex(sj(ToFullWidthDigits(n))), hex(bytes));
}

// Past the last field each further call gives an empty string; "a,,b" gives a, empty, b, then
// empty twice.
void TextFieldsTest::takeField_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("fields"); // successive calls

    QTest::newRow("a,,b") << QStringLiteral("a,,b") << QStringList{"a", "", "b", "", ""};
    QTest::newRow("no comma") << QStringLiteral("国語") << QStringList{"国語", ""};
    QTest::newRow("empty line") << QString() << QStringList{"", ""};
    QTest::newRow("leading comma") << QStringLiteral(",x") << QStringList{"", "x", ""};
    QTest::newRow("trailing comma") << QStringLiteral("x,") << QStringList{"x", "", ""};
    // Only the ASCII comma splits; the full-width one stays in the field, and blanks are not
    // trimmed.
    QTest::newRow("full-width comma is text") << QStringLiteral("国，数,英")
                                              << QStringList{"国，数", "英", ""};
    QTest::newRow("blanks kept") << QStringLiteral(" a , b") << QStringList{" a ", " b"};
}

void TextFieldsTest::takeField()
{
    QFETCH(QString, line);
    QFETCH(QStringList, fields);
    // The readers' view-based reader takes the same fields.
    FieldReader reader(line);
    for (const QString &expected : fields) {
        QCOMPARE(reader.next().toString(), expected);
        QCOMPARE(TakeField(line), expected);
    }
}

void TextFieldsTest::quotedField_data()
{
    QTest::addColumn<QString>("field");
    // Fields longer than 40 characters are cut to 40 and given an ellipsis; 40 exactly stays as it
    // is.
    QTest::addColumn<QString>("quoted");
    const QString forty(40, QLatin1Char('x'));
    QTest::newRow("short") << "abc" << "abc";
    QTest::newRow("exactly 40") << forty << forty;
    QTest::newRow("41") << forty + "y" << forty + "…";
    QTest::newRow("a megabyte") << QString(1 << 20, QLatin1Char('x')) << forty + "…";
    // 𠮷 is two UTF-16 units: the cut must not split it.
    QTest::newRow("pair across the cut") << QString(39, QLatin1Char('x')) + "𠮷zz"
                                         << QString(39, QLatin1Char('x')) + "…";
}

void TextFieldsTest::quotedField()
{
    QFETCH(QString, field);
    QFETCH(QString, quoted);
    QCOMPARE(vigilo::quotedField(field), quoted);
}

// One sign and leading blanks are accepted; trailing blanks, letters, full-width digits, hex and
// anything outside int are refused.
void TextFieldsTest::parseInteger_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");

    QTest::newRow("zero") << "0" << true << 0;
    QTest::newRow("leading blanks") << "  12" << true << 12;
    QTest::newRow("minus") << "-5" << true << -5;
    QTest::newRow("plus") << "+7" << true << 7;
    QTest::newRow("leading zeros") << "007" << true << 7;
    QTest::newRow("int max") << "2147483647" << true << 2147483647;
    // Written as a subtraction because 2147483648 does not fit in int, so negating it would not
    // give an int literal.
    QTest::newRow("int min") << "-2147483648" << true << int(-2147483647 - 1);
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("blank") << " " << false << 0;
    QTest::newRow("sign only") << "-" << false << 0;
    QTest::newRow("trailing blank") << "12 " << false << 0;
    QTest::newRow("letters") << "1a" << false << 0;
    QTest::newRow("full-width digit") << "１" << false << 0;
    QTest::newRow("overflow") << "2147483648" << false << 0;
    QTest::newRow("far overflow") << "99999999999999999999" << false << 0;
    QTest::newRow("hex is not decimal") << "0x1E" << false << 0;
}

void TextFieldsTest::parseInteger()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);
    const auto parsed = ParseInteger(text);
    QCOMPARE(parsed.has_value(), valid);
    if (valid)
        QCOMPARE(*parsed, value);
}

// A length of 2 comes only from a high surrogate followed by a low one; a lone or reversed half
// counts as 1.
void TextFieldsTest::characterLengthAt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("lengths"); // of each character in turn
    const QChar high(0xD842), low(0xDFB7);  // 𠮷
    QTest::newRow("plain") << QStringLiteral("a漢") << QList<int>{1, 1};
    QTest::newRow("pair") << (QString("a") + high + low + "b") << QList<int>{1, 2, 1};
    QTest::newRow("high then a letter") << (QString(high) + "A") << QList<int>{1, 1};
    QTest::newRow("high at the end") << (QString("a") + high) << QList<int>{1, 1};
    QTest::newRow("low before high") << (QString(low) + high) << QList<int>{1, 1};
}

void TextFieldsTest::characterLengthAt()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, lengths);
    QList<int> walked;
    // The walk moves by each returned length, so a wrong 2 would skip a unit and change the list.
    for (qsizetype i = 0; i < text.size(); i += walked.back())
        walked << int(CharacterLengthAt(text, i));
    QCOMPARE(walked, lengths);
}

// A sum beyond the int range is held at the nearest limit instead of wrapping.
void TextFieldsTest::saturatingAdd_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("sum");
    constexpr int max = std::numeric_limits<int>::max();
    constexpr int min = std::numeric_limits<int>::min();
    QTest::newRow("plain") << 500 << 539 << 1039;
    QTest::newRow("negative") << -600 << 539 << -61;
    QTest::newRow("held at the top") << max - 10 << 539 << max;
    QTest::newRow("held at the bottom") << min << -1 << min;
    QTest::newRow("exactly the top") << max - 539 << 539 << max;
}

void TextFieldsTest::saturatingAdd()
{
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, sum);
    QCOMPARE(SaturatingAdd(a, b), sum);
}

// Grades and teachers are counted from 1 and the index from 0, with each grade taking
// kTeachersPerGrade slots; grade 2 teacher 1 is slot kTeachersPerGrade.
void TextFieldsTest::rosterIndex()
{
    QCOMPARE(RosterIndex(1, 1), 0);
    QCOMPARE(RosterIndex(1, kTeachersPerGrade), kTeachersPerGrade - 1);
    QCOMPARE(RosterIndex(2, 1), kTeachersPerGrade);
    QCOMPARE(RosterIndex(kGrades, kTeachersPerGrade), kRosterSize - 1);
    QVERIFY_THROWS_EXCEPTION(RangeError, RosterIndex(0, 1));
    // Teacher 31 and grade 4 fall outside and throw RangeError.
    QVERIFY_THROWS_EXCEPTION(RangeError, RosterIndex(1, 31));
    QVERIFY_THROWS_EXCEPTION(RangeError, RosterIndex(4, 1));
}

// A year starts on 1 April, so January to March belong to the year before: 15 March 2025 gives
// 2024, 1 January 2026 gives 2025; the base name ends in the year's ASCII digits.
void TextFieldsTest::schoolYear_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("year");
    QTest::addColumn<QByteArray>("baseName");

    QTest::newRow("15 March") << QDate(2025, 3, 15) << 2024 << QByteArray("\x8A\xC4\x93\xC2" "2024");
    QTest::newRow("31 March") << QDate(2025, 3, 31) << 2024 << QByteArray("\x8A\xC4\x93\xC2" "2024");
    QTest::newRow("1 April") << QDate(2025, 4, 1) << 2025 << QByteArray("\x8A\xC4\x93\xC2" "2025");
    QTest::newRow("1 January") << QDate(2026, 1, 1) << 2025 << QByteArray("\x8A\xC4\x93\xC2" "2025");
    QTest::newRow("31 December") << QDate(2025, 12, 31) << 2025 << QByteArray("\x8A\xC4\x93\xC2" "2025");
}

void TextFieldsTest::schoolYear()
{
    QFETCH(QDate, today);
    QFETCH(int, year);
    QFETCH(QByteArray, baseName);
    QCOMPARE(SchoolYearFor(today), year);
    QCOMPARE(hex(sj(YearBaseNameFor(year))), hex(baseName));
    QCOMPARE(hex(sj(SchoolYearDocument(SchoolYearFor(today)).baseName())), hex(baseName));
}

void TextFieldsTest::newPageHeaderColumn()
{
    // Every roster slot holds T plus its index, except slot 59, emptied below.
    SchoolYearDocument doc(2025);
    Roster roster;
    for (int i = 0; i < kRosterSize; ++i)
        roster[i] = QStringLiteral("T%1").arg(i);
    roster[59] = QString(); // a free slot stays free
    doc.setRoster(roster);

    // Rows 0 and 1 of the first column are fixed heading texts; rows 2 to 31 take grade 2's slots
    // 30 to 59, so row 30 is slot 58 and row 31 the empty slot 59.
    const Page page = doc.newPage(2);

    QCOMPARE(hex(sj(page.cells[0][0])), hex("\x8B\xB3\x8E\x74\x81\x5F\x8D\x5A\x8E\x9E"));
    QCOMPARE(hex(sj(page.cells[1][0])), hex("\x8B\xB3\x81\x40\x89\xC8"));
    QCOMPARE(page.cells[2][0], QStringLiteral("T30"));  // teacher 1 of grade 2
    QCOMPARE(page.cells[30][0], QStringLiteral("T58"));
    QCOMPARE(page.cells[31][0], QString());            // teacher 30 of grade 2
}

// Grades outside 1 to kGrades are refused with RangeError.
void TextFieldsTest::newPageChecksItsGrade()
{
    SchoolYearDocument doc(2025);
    QVERIFY_THROWS_EXCEPTION(RangeError, doc.newPage(0));
    QVERIFY_THROWS_EXCEPTION(RangeError, doc.newPage(kGrades + 1));
}

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TextFieldsTest)
#include "TextFieldsTest.moc"
