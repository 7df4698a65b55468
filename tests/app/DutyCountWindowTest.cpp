// The duty count window's school-year totals (every page of every grade,
// teachers matched by name) and the difference between the largest and the
// smallest count of each column.

#include "MainWindowFixture.h"
#include "app/DutyCountWindow.h"
#include "app/MainWindow.h"
#include "editor/PageEditor.h"
#include "store/planning/FairFill.h"
#include "YearData.h"

#include <QAction>
#include <QLabel>
#include <QTableWidget>
#include <QTest>

#include <map>

using namespace vigilo;

namespace {

constexpr int kTanakaRow = kFirstTeacherRow + 2;

// Grade 1, two classes: 佐藤, 鈴木 and 田中 on 中間 (国, 数) and 期末 (英).
// Grade 2: 田中 again with four duties, and 山本, whom grade 1 does not have.
struct Fixture : test::MainWindowFixture {
    Fixture()
    {
        test::YearData m = folderModel();
        m.ClassCounts = {2, 2, 0};
        const QStringList teachers{"佐藤", "鈴木", "田中"};
        for (int i = 0; i < teachers.size(); ++i)
            m.teacher(1, i + 1) = teachers[i];
        m.PageNames = QStringList{"中間", "期末"};
        const QList<QStringList> subjects{{"国", "数"}, {"英"}};
        const QList<QList<QStringList>> cells{{{"1", "2"}, {"2", "1"}, {}}, {{"1"}, {"×"}, {"2"}}};
        for (int p = 0; p < 2; ++p) {
            for (int i = 0; i < teachers.size(); ++i)
                m.cell(p, kFirstTeacherRow + i, kNameCol) = teachers[i];
            for (int c = 0; c < subjects[p].size(); ++c) {
                m.cell(p, kPeriodRow, kFirstPeriodCol + c) = QString(QChar(0xFF11 + c));
                m.cell(p, kSubjectRow, kFirstPeriodCol + c) = subjects[p][c];
                for (int i = 0; i < teachers.size(); ++i)
                    m.cell(p, kFirstTeacherRow + i, kFirstPeriodCol + c) = cells[p][i].value(c);
            }
        }
        SaveRoster(m);
        SaveClasses(m);
        SavePages(m, 1);

        test::YearData second = folderModel();
        second.PageNames = QStringList{"中間"};
        second.cell(0, kFirstTeacherRow, kNameCol) = QStringLiteral("山本");
        second.cell(0, kTanakaRow, kNameCol) = QStringLiteral("田中");
        for (int c = 0; c < 4; ++c) {
            second.cell(0, kPeriodRow, kFirstPeriodCol + c) = QString(QChar(0xFF11 + c));
            second.cell(0, kSubjectRow, kFirstPeriodCol + c) = QStringLiteral("国");
            second.cell(0, kFirstTeacherRow, kFirstPeriodCol + c) = QString::number(2 - c % 2);
            second.cell(0, kTanakaRow, kFirstPeriodCol + c) = QString::number(1 + c % 2);
        }
        SavePages(second, 2);
    }

    DutyCountWindow &open()
    {
        MainWindow &w = start();
        w.actions().dutyCounts->trigger();
        return *w.dutyCountWindow();
    }
};

// The copied table's lines by their first field (the sort may vary).
std::map<QString, QString> linesByName(const QString &text)
{
    std::map<QString, QString> out;
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        out[line.section(QLatin1Char('\t'), 0, 0)] = line;
    return out;
}

} // namespace

class DutyCountWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void yearTotalsAndDifferences();
    void followsAnEditInAnotherGrade();
};

void DutyCountWindowTest::yearTotalsAndDifferences()
{
    Fixture fx;
    DutyCountWindow &counts = fx.open();
    QVERIFY(counts.isVisible());
    const auto lines = linesByName(counts.tableText());
    QCOMPARE(lines.at(QStringLiteral("教師名")), QStringLiteral("教師名\t中間\t期末\t学年計\t全学年計\t×"));
    QCOMPARE(lines.at(QStringLiteral("佐藤")), QStringLiteral("佐藤\t2\t1\t3\t3\t0"));
    QCOMPARE(lines.at(QStringLiteral("鈴木")), QStringLiteral("鈴木\t2\t0\t2\t2\t1"));
    QCOMPARE(lines.at(QStringLiteral("田中")), QStringLiteral("田中\t0\t1\t1\t5\t0"));
    QVERIFY(!lines.count(QStringLiteral("山本"))); // not a teacher of grade 1
    QCOMPARE(lines.at(QStringLiteral("最小")), QStringLiteral("最小\t0\t0\t1\t2\t0"));
    QCOMPARE(lines.at(QStringLiteral("最大")), QStringLiteral("最大\t2\t1\t3\t5\t1"));
    QCOMPARE(lines.at(QStringLiteral("差")), QStringLiteral("差\t2\t1\t2\t3\t1"));
    QCOMPARE(counts.spreadTable()->rowCount(), int(DutyCountWindow::SpreadRowCount));
    QCOMPARE(counts.spreadTable()->item(DutyCountWindow::DifferenceRow, 0)->text(), QStringLiteral("差"));
    QVERIFY(counts.note()->text().contains(QStringLiteral("年間")));

    // The year's difference is the one the fill starts from when it weighs
    // the whole school year.
    FairFillRequest year = FairFillRequest::forGrade(fx.doc(), 1);
    year.scope = FairCountScope::SchoolYear;
    QCOMPARE(PlanFairFill(fx.doc(), year).spreadBefore, 3);
}

void DutyCountWindowTest::followsAnEditInAnotherGrade()
{
    Fixture fx;
    DutyCountWindow &counts = fx.open();
    // 田中 gives up one duty in grade 2: 4 in the year, and the year's
    // difference shrinks; the grade's columns stay.
    fx.doc().setCell(2, 0, kTanakaRow, kFirstPeriodCol, QString());
    QTest::qWait(2 * PageEditor::kSettleMs); // the year's windows follow when the edits pause
    const auto lines = linesByName(counts.tableText());
    QCOMPARE(lines.at(QStringLiteral("田中")), QStringLiteral("田中\t0\t1\t1\t4\t0"));
    QCOMPARE(lines.at(QStringLiteral("差")), QStringLiteral("差\t2\t1\t2\t2\t1"));
}

QTEST_MAIN(DutyCountWindowTest)
#include "DutyCountWindowTest.moc"
