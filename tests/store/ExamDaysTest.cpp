/*
 * Tests the exam-day rules behind the header row. These cover Japanese date captions, writing
 * full-width period numbers for up to three days into the period columns, and the pixel edges of
 * the day labels. They also cover centring a label in a span, interim label positions, stepping to
 * the next date, and clamping a day to its month. Two local helpers convert between a compact
 * ASCII string and a HeaderRow, so each table row reads as one short line.
 */
#include "store/rules/ExamDays.h"

#include <QLocale>
#include <QTest>

using namespace vigilo;

namespace {

// Header row from a compact form: one character per period column 1..14,
// '.' for an empty cell; column 0 holds the corner title.
HeaderRow header(const QString &periods)
{
    HeaderRow row;
    row[0] = QStringLiteral("教師＼校時");
    for (int c = 1; c < kCols; ++c) {
        // A position past the end of the string counts as '.', so a short string leaves the rest
        // of the columns empty.
        const QChar ch = c - 1 < periods.size() ? periods.at(c - 1) : QChar('.');
        // Adding U+FF10 (FULLWIDTH DIGIT ZERO) to the digit's offset from '0' turns '3' into "３".
        row[c] = ch == QChar('.') ? QString() : QString(QChar(ch.unicode() - '0' + 0xFF10));
    }
    return row;
}

QString compact(const HeaderRow &row)
{
    QString s;
    // Reverses header(), shifting a cell's first character back from the full-width range. This
    // means only single-digit cells compare reliably.
    for (int c = 1; c < kCols; ++c)
        s += row[c].isEmpty() ? QChar('.') : QChar(row[c].at(0).unicode() - 0xFF10 + '0');
    return s;
}

} // namespace

class ExamDaysTest : public QObject {
    Q_OBJECT
private slots:
    void dateCaption_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("caption");
        QTest::newRow("Thursday") << QDate(2024, 6, 13) << QStringLiteral("6/13(木)");
        QTest::newRow("Friday") << QDate(2024, 6, 14) << QStringLiteral("6/14(金)");
        QTest::newRow("Saturday") << QDate(2024, 6, 15) << QStringLiteral("6/15(土)");
        QTest::newRow("Sunday, two-digit month") << QDate(2024, 12, 1) << QStringLiteral("12/1(日)");
        QTest::newRow("Monday") << QDate(2025, 1, 6) << QStringLiteral("1/6(月)");
        QTest::newRow("Tuesday") << QDate(2024, 2, 27) << QStringLiteral("2/27(火)");
        QTest::newRow("Wednesday, leap day") << QDate(2040, 2, 29) << QStringLiteral("2/29(水)");
    }
    void dateCaption()
    {
        QFETCH(QDate, date);
        QFETCH(QString, caption);
        QCOMPARE(DateCaption(date), caption);
        // The weekday stays Japanese under another locale.
        const QLocale saved;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(DateCaption(date), caption);
        QLocale::setDefault(saved);
    }

    void writePeriodNumbers_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("p1");
        QTest::addColumn<int>("p2");
        QTest::addColumn<int>("p3");
        QTest::addColumn<QString>("datedDays"); // e.g. "110": days 1 and 2 dated
        QTest::addColumn<QString>("after");
        // With three periods, each dated day writes "１２３" into the next free columns, and
        // everything after the last day is cleared.
        QTest::newRow("day 1 only") << "" << 3 << 3 << 3 << "100" << "123...........";
        QTest::newRow("three days of 3") << "" << 3 << 3 << 3 << "111" << "123123123.....";
        QTest::newRow("stale tail emptied") << "12345612345612" << 3 << 3 << 3 << "111"
                                            << "123123123.....";
        // 6+6+6 would need 18 columns but only 14 exist, so day 3 gets just its first two periods.
        QTest::newRow("6+6+6 cuts day 3") << "" << 6 << 6 << 6 << "111" << "12345612345612";
        QTest::newRow("3+3+3 then 2+2+2") << "123123123" << 2 << 2 << 2 << "111" << "121212........";
        QTest::newRow("day 2 with no periods") << "" << 3 << 0 << 3 << "101" << "123123........";
        // Day 1 has no date, so it is not rewritten and keeps its three old cells "456". Day 2
        // writes "12" after them, and the stale "7" is cleared.
        QTest::newRow("undated day 1 keeps its columns")
            << "4567" << 3 << 2 << 0 << "010" << "45612.........";
        QTest::newRow("undated middle day") << "123123123" << 3 << 3 << 3 << "101" << "123123123.....";
        // With no day dated, each day keeps as many old cells as its count: 1+1+1 keeps "123", and
        // the rest is cleared.
        QTest::newRow("nothing dated empties past the counts")
            << "12345612345612" << 1 << 1 << 1 << "000" << "123...........";
    }
    void writePeriodNumbers()
    {
        QFETCH(QString, before);
        QFETCH(int, p1);
        QFETCH(int, p2);
        QFETCH(int, p3);
        QFETCH(QString, datedDays);
        QFETCH(QString, after);
        HeaderRow row = header(before);
        // One flag per day, read from the string; '1' means that day has a date.
        const std::array<bool, kDays> dated{datedDays[0] == '1', datedDays[1] == '1', datedDays[2] == '1'};
        WritePeriodNumbers(row, {p1, p2, p3}, dated);
        QCOMPARE(compact(row), after);
        // Column 0, the corner title, must survive the rewrite untouched.
        QCOMPARE(row[0], QStringLiteral("教師＼校時"));
    }

    void writePeriodNumbersRefusesBadCounts()
    {
        HeaderRow row = header("123");
        // A day of 7 periods is rejected while 6 passes above; a negative count also throws
        // RangeError.
        QVERIFY_THROWS_EXCEPTION(RangeError, WritePeriodNumbers(row, {7, 0, 0}, {true, false, false}));
        QVERIFY_THROWS_EXCEPTION(RangeError, WritePeriodNumbers(row, {3, -1, 0}, {true, true, false}));
    }

    void dayLabelSpans_data()
    {
        QTest::addColumn<QString>("periods");
        QTest::addColumn<int>("m");
        QTest::addColumn<QList<int>>("pos"); // pos[0..m]
        // The expected edges advance 30 per period column from 65. For 3+3+3 that gives 65,
        // 65+90=155, 245 and 335; with 14 columns the last day's two periods end at 425+60=485.
        QTest::newRow("3+3+3") << "123123123" << 3 << QList<int>{65, 155, 245, 335};
        QTest::newRow("one day of 4") << "1234" << 1 << QList<int>{65, 185};
        QTest::newRow("full 14 columns") << "12345612345612" << 3 << QList<int>{65, 245, 425, 485};
        // An empty row counts no day and leaves a single edge at 65.
        QTest::newRow("no periods") << "" << 0 << QList<int>{65};
        // After the first empty cell m stays, but a later "１" still moves pos[m].
        QTest::newRow("gap before a later day") << "123..12" << 1 << QList<int>{65, 215};
    }
    void dayLabelSpans()
    {
        QFETCH(QString, periods);
        QFETCH(int, m);
        QFETCH(QList<int>, pos);
        const DayLabelSpans s = DayLabelSpansOf(header(periods));
        QCOMPARE(s.count, m);
        for (int i = 0; i <= m; ++i)
            QCOMPARE(s.edges[i], pos[i]);
    }

    void dayLabelSpansWithEmptyCorner()
    {
        HeaderRow row = header("123");
        row[0].clear();
        const DayLabelSpans s = DayLabelSpansOf(row);
        // A cleared corner counts no day, even though the periods still read "123".
        QCOMPARE(s.count, 0);
        QCOMPARE(s.edges[0], 65); // the "１" of column 1 replaced the corner's 35
    }

    void centredLabelLeft_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("result");
        // All four results fit left + (right − left − width) / 2 with integer division: 65 + (90 −
        // 40) / 2 = 90, and 65 + 49 / 2 = 89.
        QTest::newRow("even room") << 65 << 155 << 40 << 90;
        QTest::newRow("odd room truncates") << 65 << 155 << 41 << 89;
        // The room is negative here: 425 + (60 − 71) / 2 = 425 − 5 = 420, since the division
        // rounds toward zero.
        QTest::newRow("label wider than span, toward zero") << 425 << 485 << 71 << 420;
        QTest::newRow("last day up to the right edge") << 425 << 485 << 50 << 430;
    }
    void centredLabelLeft()
    {
        QFETCH(int, left);
        QFETCH(int, right);
        QFETCH(int, width);
        QFETCH(int, result);
        QCOMPARE(CentredLabelLeft(left, right, width), result);
    }

    void interimLabelLefts()
    {
        // Each left advances 31 per period of the earlier days from 78: 78 + 3·31 = 171. The
        // expected values for days of 2, 1 or 0 periods (68, 316, 161) sit 10 lower than that step
        // gives.
        QCOMPARE(InterimLabelLefts(78, 31, {3, 3, 3}), (std::array<int, 3>{78, 171, 264}));
        QCOMPARE(InterimLabelLefts(78, 31, {2, 6, 1}), (std::array<int, 3>{68, 140, 316}));
        QCOMPARE(InterimLabelLefts(78, 31, {3, 0, 4}), (std::array<int, 3>{78, 161, 171}));
    }

    void nextExamDay_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QDate>("next");
        QTest::newRow("within the month") << QDate(2024, 6, 13) << QDate(2024, 6, 14);
        QTest::newRow("30 June") << QDate(2024, 6, 30) << QDate(2024, 7, 1);
        QTest::newRow("leap February") << QDate(2024, 2, 28) << QDate(2024, 2, 29);
        QTest::newRow("end of leap February") << QDate(2024, 2, 29) << QDate(2024, 3, 1);
        QTest::newRow("new year") << QDate(2024, 12, 31) << QDate(2025, 1, 1);
        // At year 9999 the date cannot move into a new year. The expected result keeps the year
        // and wraps the month and day to 1 January.
        QTest::newRow("last year cannot rise") << QDate(9999, 12, 31) << QDate(9999, 1, 1);
    }
    void nextExamDay()
    {
        QFETCH(QDate, date);
        QFETCH(QDate, next);
        QCOMPARE(NextExamDay(date), next);
    }

    void clampDayForMonth_data()
    {
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("result");
        // Only month and day are passed, so February caps at 28 even for a 29.
        QTest::newRow("February cuts 29") << 2 << 29 << 28;
        QTest::newRow("February cuts 31") << 2 << 31 << 28;
        QTest::newRow("February keeps 28") << 2 << 28 << 28;
        QTest::newRow("April cuts 31") << 4 << 31 << 30;
        QTest::newRow("November cuts 31") << 11 << 31 << 30;
        QTest::newRow("September keeps 30") << 9 << 30 << 30;
        QTest::newRow("July keeps 31") << 7 << 31 << 31;
        QTest::newRow("December keeps 31") << 12 << 31 << 31;
    }
    void clampDayForMonth()
    {
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(int, result);
        QCOMPARE(ClampDayForMonth(month, day), result);
    }
};

QTEST_GUILESS_MAIN(ExamDaysTest)
#include "ExamDaysTest.moc"
