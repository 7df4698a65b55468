/*
 * Checks that outputFileStem joins a grade, a test name and a document kind into a file-name stem,
 * and that it swaps characters Windows refuses. stem_data lists one input and its expected stem
 * per row. stem fetches each row, compares the stem, and then scans it for forbidden characters as
 * a separate check. The rows show the pattern: grade 1 gives a "1年_" prefix, grade 0 gives none,
 * and an empty test name drops its part along with its separator.
 */
#include "printing/OutputFileName.h"

#include <QRegularExpression>
#include <QTest>

using namespace vigilo;

class OutputFileNameTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void stem_data();
    void stem();
};

void OutputFileNameTest::stem_data()
{
    QTest::addColumn<int>("grade");
    QTest::addColumn<QString>("test");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("expected");

    QTest::newRow("grade and test") << 1 << "2学期期末" << "監督票" << "1年_2学期期末_監督票";
    QTest::newRow("another grade") << 3 << "2学期期末" << "監督票" << "3年_2学期期末_監督票";
    QTest::newRow("all grades") << 0 << "全学年" << "個人別監督表" << "全学年_個人別監督表";
    QTest::newRow("no test name") << 2 << "" << "時間割" << "2年_時間割";
    // Every character Windows refuses in a file name, each replaced.
    QTest::newRow("slash and backslash") << 2 << "前期/中間\\再" << "監督表" << "2年_前期／中間＼再_監督表";
    QTest::newRow("colon, star, question mark") << 1 << "A:B*C?" << "監督票" << "1年_A：B＊C？_監督票";
    QTest::newRow("quote, angle brackets, bar") << 1 << "\"<期末>|" << "監督票" << "1年_＂＜期末＞｜_監督票";
    // The tab and the DEL each become "_", and the underscore separator follows them, so the
    // expected stem ends in "末__監督票". That trailing replacement is kept, not trimmed.
    QTest::newRow("control characters") << 1 << QString("期\t末\x7F") << "監督票" << "1年_期_末__監督票";
    QTest::newRow("blanks and dots at the ends") << 1 << " 期末. " << "監督票" << "1年_期末_監督票";
    // "..." trims to nothing, so it is treated like an empty test name: no part and no extra
    // underscore.
    QTest::newRow("nothing but dots") << 1 << "..." << "監督票" << "1年_監督票";
    // Full-width forms and half-width kana are fine as they are.
    QTest::newRow("allowed as typed") << 1 << "期末（再）ｼｹﾝ" << "監督票" << "1年_期末（再）ｼｹﾝ_監督票";
}

void OutputFileNameTest::stem()
{
    QFETCH(int, grade);
    QFETCH(QString, test);
    QFETCH(QString, what);
    QFETCH(QString, expected);
    const QString stem = outputFileStem(grade, test, what);
    QCOMPARE(stem, expected);
    // This is a second check that does not depend on the expected string. It runs on every row and
    // finds backslash, slash, colon, star, question mark, double quote, angle brackets, bar, and
    // the control characters 0x00 to 0x1F.
    static const QRegularExpression forbidden(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    QVERIFY(!stem.contains(forbidden));
}

QTEST_GUILESS_MAIN(OutputFileNameTest)
#include "OutputFileNameTest.moc"
