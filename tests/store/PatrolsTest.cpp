#include "store/rules/Patrols.h"

#include "DrawnPages.h"

#include <QTest>

#include <memory>

using namespace vigilo;
using namespace vigilo::test;

namespace {

std::unique_ptr<SchoolYearDocument> documentOf(const Page &page)
{
    auto owned = std::make_unique<SchoolYearDocument>(2026);
    SchoolYearDocument &doc = *owned;
    doc.setClasses({3, 3, 3}, ClassTable{});
    doc.setPages(1, {page});
    TeacherSubjects subjects;
    subjects.setSubjects(QStringLiteral("山田"), {QStringLiteral("数")});
    subjects.setSubjects(QStringLiteral("佐藤"), {QStringLiteral("保"), QStringLiteral("国")});
    subjects.setSubjects(QStringLiteral("鈴木"), {QStringLiteral("家")});
    doc.setTeacherSubjects(subjects);
    return owned;
}

// Two days: 国 数 | 保体 技/家, and a column before the first day.
Page testPage(const QStringList &lines)
{
    Page page = drawnPage(QStringLiteral("6/10(水) 6/11(木)"), QStringLiteral(".１２１２"), QStringLiteral("英国数.."), lines);
    page.cells[kSubjectRow][4] = QStringLiteral("保体");
    page.cells[kSubjectRow][5] = QStringLiteral("技/家");
    return page;
}

} // namespace

class PatrolsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void flagsHandEntries_data();
    void flagsHandEntries();
    void listsWhoPatrolsEachPeriod();
};

void PatrolsTest::flagsHandEntries_data()
{
    QTest::addColumn<QString>("line"); // 山田's row
    QTest::addColumn<int>("col");
    QTest::addColumn<bool>("conflict");
    QTest::newRow("class in own subject") << QStringLiteral("山田|..1..") << 3 << true;
    QTest::newRow("class in another subject") << QStringLiteral("山田|.1...") << 2 << false;
    QTest::newRow("mark in own subject") << QStringLiteral("山田|..×..") << 3 << false;
    QTest::newRow("empty cell in own subject") << QStringLiteral("山田|.....") << 3 << false;
    QTest::newRow("number beyond the classes") << QStringLiteral("山田|..9..") << 3 << false;
}

void PatrolsTest::flagsHandEntries()
{
    QFETCH(QString, line);
    QFETCH(int, col);
    QFETCH(bool, conflict);
    const auto docOwned = documentOf(testPage({line, QStringLiteral("佐藤|...1.")}));
    const SchoolYearDocument &doc = *docOwned;
    QCOMPARE(IsPatrolConflict(doc, 1, 0, kFirstTeacherRow, col), conflict);
    // 佐藤 teaches 保: a class in the 保体 period is one to warn about.
    QVERIFY(IsPatrolConflict(doc, 1, 0, kFirstTeacherRow + 1, 4));
}

void PatrolsTest::listsWhoPatrolsEachPeriod()
{
    const auto docOwned = documentOf(testPage({QStringLiteral("山田|....."), QStringLiteral("佐藤|....."),
                                                        QStringLiteral("鈴木|....."), QStringLiteral("佐藤|.....")}));
    const SchoolYearDocument &doc = *docOwned;
    const std::vector<PatrolPeriod> list = ListPatrols(doc, 1, 0);
    QStringList lines;
    for (const PatrolPeriod &p : list)
        lines << QStringLiteral("%1 %2/%3 %4 %5: %6")
                     .arg(p.col)
                     .arg(p.place.day)
                     .arg(p.place.period)
                     .arg(p.date.isEmpty() ? QStringLiteral("-") : p.date, p.subject, p.teachers.join(QLatin1Char(' ')));
    QCOMPARE(lines, (QStringList{
                        QStringLiteral("1 0/0 - 英: "),
                        QStringLiteral("2 1/1 6/10(水) 国: 佐藤"),
                        QStringLiteral("3 1/2 6/10(水) 数: 山田"),
                        QStringLiteral("4 2/1 6/11(木) 保体: 佐藤"),
                        QStringLiteral("5 2/2 6/11(木) 技/家: 鈴木"),
                    }));
}

QTEST_GUILESS_MAIN(PatrolsTest)
#include "PatrolsTest.moc"
