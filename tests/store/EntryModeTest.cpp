/*
 * Checks the entry mode that switches between typing by hand and an automatic class counter. A
 * fresh mode is manual with number 0. setAutomatic(n) starts counting at 1, and advance(n) wraps
 * the counter past n. pickAutoNumber moves the counter only to a class within the count.
 * fitToClassCount re-fits the counter when the class count changes and drops back to manual at
 * zero.
 */
#include "store/model/EntryMode.h"

#include <QTest>

using namespace vigilo;

class EntryModeTest : public QObject {
    Q_OBJECT
private slots:
    void startsManual()
    {
        EntryMode mode;
        QVERIFY(!mode.isAutomatic());
        QCOMPARE(mode.autoNumber(), 0);
        QCOMPARE(mode.caption(), QStringLiteral("手動"));
    }

    // With three classes, five entries trace 1, 2, 3; advance(3) then wraps back to 1, 2.
    // setManual brings the number back to 0.
    void automaticCountsAndWraps()
    {
        EntryMode mode;
        QVERIFY(mode.setAutomatic(3));
        QCOMPARE(mode.caption(), QStringLiteral("自動"));
        QList<int> entered;
        for (int i = 0; i < 5; ++i) {
            entered << mode.autoNumber();
            mode.advance(3);
        }
        QCOMPARE(entered, (QList<int>{1, 2, 3, 1, 2}));
        mode.setManual();
        QVERIFY(!mode.isAutomatic());
        QCOMPARE(mode.autoNumber(), 0);
    }

    void noAutomaticWithoutClasses()
    {
        EntryMode mode;
        QVERIFY(!mode.setAutomatic(0));
        QVERIFY(!mode.isAutomatic());
        QCOMPARE(mode.autoNumber(), 0);
    }

    void pickAutoNumber_data()
    {
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<int>("picked");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<int>("number");
        QTest::newRow("a class of the grade") << true << 4 << true << 4;
        // Picking class 6 of 5 is refused, and the counter keeps its starting value of 1.
        QTest::newRow("beyond the class count") << true << 6 << false << 1;
        QTest::newRow("manual mode") << false << 2 << false << 0;
    }
    void pickAutoNumber()
    {
        QFETCH(bool, automatic);
        QFETCH(int, picked);
        QFETCH(bool, taken);
        QFETCH(int, number);
        EntryMode mode;
        if (automatic)
            mode.setAutomatic(5);
        QCOMPARE(mode.pickAutoNumber(picked, 5), taken);
        QCOMPARE(mode.autoNumber(), number);
    }

    void fitToClassCount_data()
    {
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<int>("counter"); // reached with a count of 8
        QTest::addColumn<int>("newCount");
        QTest::addColumn<bool>("goesOn");
        QTest::addColumn<int>("number");
        QTest::newRow("still fits") << true << 3 << 4 << true << 3;
        // Counter 6 is valid with 8 classes but not with 4. The test expects it to restart at 1
        // while the mode stays automatic.
        QTest::newRow("above the new count") << true << 6 << 4 << true << 1;
        QTest::newRow("no classes left") << true << 2 << 0 << false << 0;
        QTest::newRow("manual stays manual") << false << 0 << 4 << false << 0;
    }
    void fitToClassCount()
    {
        QFETCH(bool, automatic);
        QFETCH(int, counter);
        QFETCH(int, newCount);
        QFETCH(bool, goesOn);
        QFETCH(int, number);
        EntryMode mode;
        if (automatic) {
            mode.setAutomatic(8);
            mode.pickAutoNumber(counter, 8);
        }
        QCOMPARE(mode.fitToClassCount(newCount), goesOn);
        QCOMPARE(mode.autoNumber(), number);
        // Automatic mode survives only if it was on and the new count leaves at least one class.
        QCOMPARE(mode.isAutomatic(), automatic && newCount > 0);
    }
};

QTEST_GUILESS_MAIN(EntryModeTest)
#include "EntryModeTest.moc"
