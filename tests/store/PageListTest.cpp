#include "store/PageList.h"

#include <QTest>

using namespace vigilo;

namespace {

// Pages named "p0".."p<n-1>", each marked in a data cell and a day caption
// with its own index, so that a shift shows where each page went.
Model modelWithPages(int n)
{
    Model m;
    m.PageNames.clear();
    for (int p = 0; p < n; ++p) {
        m.PageNames << QStringLiteral("p%1").arg(p);
        m.cell(p, 5, 3) = QString::number(p);
        m.extra(p, 1) = QStringLiteral("day%1").arg(p);
    }
    return m;
}

QStringList marks(const Model &m)
{
    QStringList out;
    for (int p = 0; p < kMaxPages; ++p)
        out << m.cell(p, 5, 3) + QLatin1Char('/') + m.extra(p, 1);
    return out;
}

} // namespace

class PageListTest : public QObject {
    Q_OBJECT
private slots:
    void removePage_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("shownNext");
        QTest::newRow("first of three") << 3 << 0 << 0;
        QTest::newRow("middle of three") << 3 << 1 << 0;
        QTest::newRow("last of three") << 3 << 2 << 1;
        QTest::newRow("last of twelve") << kMaxPages << kMaxPages - 1 << kMaxPages - 2;
        QTest::newRow("first of twelve") << kMaxPages << 0 << 0;
    }
    void removePage()
    {
        QFETCH(int, count);
        QFETCH(int, removed);
        QFETCH(int, shownNext);
        Model m = modelWithPages(count);
        QCOMPARE(RemovePage(m, removed), shownNext);

        QStringList names;
        QStringList expected;
        for (int p = 0; p < count; ++p) {
            if (p == removed)
                continue;
            names << QStringLiteral("p%1").arg(p);
            expected << QStringLiteral("%1/day%1").arg(p);
        }
        while (expected.size() < kMaxPages)
            expected << QStringLiteral("/"); // the freed slot is empty
        QCOMPARE(m.PageNames, names);
        QCOMPARE(marks(m), expected);
    }

    // What undoing a page deletion does: the page goes back where it was,
    // and the later pages with it.
    void removedPageComesBack_data() { removePage_data(); }
    void removedPageComesBack()
    {
        QFETCH(int, count);
        QFETCH(int, removed);
        Model m = modelWithPages(count);
        const QStringList names = m.PageNames;
        const QStringList before = marks(m);
        const PageState state = PageStateOf(m, removed);
        RemovePage(m, removed);
        InsertPage(m, removed, state);
        QCOMPARE(m.PageNames, names);
        QCOMPARE(marks(m), before);
        QCOMPARE(PageStateOf(m, removed), state);

        // A full list takes no more.
        if (count == kMaxPages)
            QVERIFY_THROWS_EXCEPTION(RangeError, InsertPage(m, 0, state));
    }
    void removePageRefusesTheOnlyPageAndBadIndices()
    {
        Model one = modelWithPages(1);
        QVERIFY_THROWS_EXCEPTION(RangeError, RemovePage(one, 0));
        Model three = modelWithPages(3);
        QVERIFY_THROWS_EXCEPTION(RangeError, RemovePage(three, 3));
        QVERIFY_THROWS_EXCEPTION(RangeError, RemovePage(three, -1));
        QCOMPARE(three.PageNames.size(), 3);
    }

    void appendNewPageUpToTheLimit()
    {
        Model m = modelWithPages(kMaxPages - 1);
        QCOMPARE(AppendNewPage(m), kMaxPages - 1);
        QCOMPARE(m.PageNames.back(), kNewPageName);
        QVERIFY_THROWS_EXCEPTION(RangeError, AppendNewPage(m));
        QCOMPARE(m.pageCount(), kMaxPages);
    }

    void startWithOneNewPage()
    {
        Model m = modelWithPages(4);
        m.CurrentGrade = 2;
        m.teacher(2, 1) = QStringLiteral("山田");
        m.setCurrentPage(3);
        StartWithOneNewPage(m);
        QCOMPARE(m.PageNames, QStringList{kNewPageName});
        QCOMPARE(m.CurrentPage, 0);
        QCOMPARE(m.cell(0, kFirstTeacherRow, kNameCol), QStringLiteral("山田"));
        QCOMPARE(m.cell(0, kSubjectRow, kNameCol), QStringLiteral("教　科"));
    }

    void keepPagesUsable_data()
    {
        QTest::addColumn<int>("namesRead");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("none") << 0 << QStringList{kNewPageName};
        QTest::newRow("two") << 2 << QStringList{"p0", "p1"};
        QStringList twelve;
        for (int p = 0; p < kMaxPages; ++p)
            twelve << QStringLiteral("p%1").arg(p);
        QTest::newRow("a thirteenth name") << kMaxPages + 1 << twelve;
    }
    void keepPagesUsable()
    {
        QFETCH(int, namesRead);
        QFETCH(QStringList, names);
        Model m;
        m.PageNames.clear();
        for (int p = 0; p < namesRead; ++p)
            m.PageNames << QStringLiteral("p%1").arg(p);
        KeepPagesUsable(m);
        QCOMPARE(m.PageNames, names);
    }

    void blankOnlyPage()
    {
        Model m = modelWithPages(1);
        m.PageNames[0] = QStringLiteral("期末");
        m.cell(0, kPeriodRow, 1) = QStringLiteral("１");
        m.cell(0, kSubjectRow, 1) = QStringLiteral("国");
        m.CurrentGrade = 1;
        m.teacher(1, 2) = QStringLiteral("佐藤");
        BlankOnlyPage(m);
        QCOMPARE(m.PageNames, QStringList{kNewPageName});
        QCOMPARE(marks(m).front(), QStringLiteral("/"));
        QCOMPARE(m.cell(0, kPeriodRow, 1), QString());
        QCOMPARE(m.cell(0, kSubjectRow, 1), QString());
        QCOMPARE(m.cell(0, kFirstTeacherRow + 1, kNameCol), QStringLiteral("佐藤"));

        Model two = modelWithPages(2);
        QVERIFY_THROWS_EXCEPTION(RangeError, BlankOnlyPage(two));
    }
};

QTEST_GUILESS_MAIN(PageListTest)
#include "PageListTest.moc"
