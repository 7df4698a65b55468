// Day labels over short days: centred over their columns, and never run
// into each other.

#include "store/output/DayLabelFit.h"

#include <QTest>

using namespace vigilo;

namespace {

// Builds a header row with the period digits in columns 1 onward, each ASCII digit shifted by its
// distance from '0' onto U+FF10, so '3' becomes U+FF13; columns past the end of `periods` stay
// empty.
HeaderRow header(const QString &periods)
{
    HeaderRow row;
    row[0] = QStringLiteral("教師＼校時");
    for (int c = 1; c < kCols; ++c)
        row[c] = c - 1 < periods.size() ? QString(QChar(periods.at(c - 1).unicode() - '0' + 0xFF10)) : QString();
    return row;
}

// The main grid's columns as drawn: 65 wide name column, period columns of
// 30 plus the 1-pixel grid line, the first one starting at 67.
ColumnEdges gridColumns()
{
    ColumnEdges edges{};
    // Edge c is the left of column c and edge kCols closes the last one, so column 1 starts at 67
    // and column 4 at 67 + 3 * 31 = 160.
    for (int c = 0; c <= kCols; ++c)
        edges[c] = 67 + 31 * (c - 1);
    return edges;
}

} // namespace

class DayLabelFitTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void shortCaption_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shortened");
        QTest::newRow("one-digit month") << QStringLiteral("6/14(金)") << QStringLiteral("14(金)");
        QTest::newRow("two-digit month") << QStringLiteral("12/17(木)") << QStringLiteral("17(木)");
        // A caption without a month and slash comes back unchanged.
        QTest::newRow("no month") << QStringLiteral("追試") << QStringLiteral("追試");
    }
    void shortCaption()
    {
        QFETCH(QString, caption);
        QFETCH(QString, shortened);
        QCOMPARE(ShortDayCaption(caption), shortened);
    }

    void spansOverTheRealColumns_data()
    {
        QTest::addColumn<QString>("periods");
        QTest::addColumn<QList<int>>("edges");
        QTest::newRow("3+3+3") << "123123123" << QList<int>{67, 160, 253, 346};
        // Fourteen periods end the third day after two of its six; its right edge is that of
        // column 15, 67 + 14 * 31 = 501.
        QTest::newRow("6+6+6 cut at column 14") << "12345612345612" << QList<int>{67, 253, 439, 501};
        // A two-period day spans 67 to 129, and the one-period day after it only the 31 pixels to
        // 160.
        QTest::newRow("2+1") << "121" << QList<int>{67, 129, 160};
    }
    void spansOverTheRealColumns()
    {
        QFETCH(QString, periods);
        QFETCH(QList<int>, edges);
        const DayLabelSpans s = DayLabelSpansOf(header(periods), gridColumns());
        // There are one more edge than labels, since each label ends where the next begins.
        QCOMPARE(s.count, edges.size() - 1);
        for (int i = 0; i < edges.size(); ++i)
            QCOMPARE(s.edges[i], edges[i]);
    }

    // Widths as a caption measures them: the whole caption, the short one,
    // and 3 pixels less for each pixel of font given up.
    void fit_data()
    {
        QTest::addColumn<QString>("periods");
        QTest::addColumn<QList<int>>("full");
        QTest::addColumn<QList<int>>("brief");
        QTest::addColumn<QList<int>>("levels"); // empty: only that the labels keep apart

        QTest::newRow("room for every caption")
            << "123123123" << QList<int>{44, 44, 44} << QList<int>{32, 32, 32} << QList<int>{0, 0, 0};
        QTest::newRow("2+1+3: the one-period day drops its month")
            << "121123" << QList<int>{44, 44, 44} << QList<int>{32, 32, 32} << QList<int>{0, 1, 0};
        // The two-period day is 62 wide, so its full 56 fits; the one-period day has 31 and drops
        // to level 2, where 32 - 3 = 29.
        QTest::newRow("the label within its columns keeps its caption, its neighbour gives up")
            << "121" << QList<int>{56, 44, 44} << QList<int>{44, 32, 32} << QList<int>{0, 2};
        QTest::newRow("three one-period days") << "111" << QList<int>{44, 44, 44} << QList<int>{32, 32, 32}
                                               << QList<int>{};
        QTest::newRow("an empty label takes no room")
            << "1211" << QList<int>{44, 0, 44} << QList<int>{32, 0, 32} << QList<int>{0, 0, 0};
        // Widths near 190 exceed every span at every level, so each label must stop at the deepest
        // level rather than go on shrinking.
        QTest::newRow("captions that can never fit stop at the smallest")
            << "111" << QList<int>{200, 200, 200} << QList<int>{190, 190, 190}
            << QList<int>{kDayLabelMaxLevel, kDayLabelMaxLevel, kDayLabelMaxLevel};
    }
    void fit()
    {
        QFETCH(QString, periods);
        QFETCH(QList<int>, full);
        QFETCH(QList<int>, brief);
        QFETCH(QList<int>, levels);
        const DayLabelSpans spans = DayLabelSpansOf(header(periods), gridColumns());
        const auto widthAt = [&](int i, int level) {
            // Level 1 is the short caption at full size, each further level 3 pixels narrower; an
            // empty label stays 0 at every level.
            return level == 0 ? full[i] : brief[i] - (brief[i] ? 3 * (level - 1) : 0);
        };
        const DayLabelFit fit = FitDayLabels(spans, widthAt);

        int previousEnd = -1;
        bool previousAtMost = false;
        // Every label must sit centred at the width of its chosen level; the gap check is skipped
        // for empty labels and for two neighbours both at the deepest level, which may still
        // touch.
        for (int i = 0; i < spans.count; ++i) {
            const int w = widthAt(i, fit.level[i]);
            QCOMPARE(fit.left[i], CentredLabelLeft(spans.edges[i], spans.edges[i + 1], w));
            if (!levels.isEmpty())
                QCOMPARE(fit.level[i], levels[i]);
            if (w == 0)
                continue;
            const bool atMost = fit.level[i] == kDayLabelMaxLevel;
            if (previousEnd >= 0 && !(atMost && previousAtMost))
                QVERIFY2(previousEnd + kDayLabelGap <= fit.left[i], qPrintable(QStringLiteral("label %1").arg(i + 1)));
            // Only non-empty labels move the end, so the gap is measured across an empty one; -1
            // marks no label yet.
            previousEnd = fit.left[i] + w;
            previousAtMost = atMost;
        }
    }
};

QTEST_GUILESS_MAIN(DayLabelFitTest)
#include "DayLabelFitTest.moc"
