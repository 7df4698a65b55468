/*
 * Builds a one-page school-year document from a drawn page whose name and first teacher row vary
 * from row to row, and checks which first steps FirstStepsDoneIn reports as done.
 */
#include "store/rules/FirstSteps.h"

#include "store/model/SchoolYearDocument.h"

#include "DrawnPages.h"

#include <QTest>

using namespace vigilo;
using namespace vigilo::test;

class FirstStepsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheShownPage_data();
    void readsTheShownPage();
};

void FirstStepsTest::readsTheShownPage_data()
{
    QTest::addColumn<QString>("name");   // the page's name
    QTest::addColumn<QString>("line");   // 佐藤's row under 国 数
    QTest::addColumn<bool>("examDays");
    QTest::addColumn<bool>("absences");
    QTest::addColumn<bool>("duties");
    // A page still named 新規 counts as having no exam days, even with its dates drawn.
    QTest::newRow("dates, still 新規") << "新規" << "佐藤|.." << false << false << false;
    QTest::newRow("dates and a name") << "1学期中間" << "佐藤|.." << true << false << false;
    // The 出張 mark alone counts as absences done but not duties.
    QTest::newRow("an absence entered") << "1学期中間" << "佐藤|出張" << true << true << false;
    // A duty mark 1 counts as both absences and duties done.
    QTest::newRow("no absence, duties entered") << "1学期中間" << "佐藤|1." << true << true << true;
}

void FirstStepsTest::readsTheShownPage()
{
    QFETCH(QString, name);
    QFETCH(QString, line);
    QFETCH(bool, examDays);
    QFETCH(bool, absences);
    QFETCH(bool, duties);
    SchoolYearDocument doc(2026);
    doc.setClasses({3, 3, 3}, ClassTable{});
    // parts[0] is the teacher name and parts[1] the marks, where each '.' stands for an empty
    // period cell.
    QStringList parts = line.split(QLatin1Char('|'));
    Page page = drawnPage(QStringLiteral("6/10(水)"), QStringLiteral("１２"), QStringLiteral("国数"),
                          {parts[0] + QStringLiteral("|..")});
    // A mark of more than one character does not fit the drawing.
    if (parts[1] == QStringLiteral("出張"))
        page.cells[kFirstTeacherRow][kFirstPeriodCol] = parts[1];
    else
        for (int i = 0; i < parts[1].size(); ++i)
            page.cells[kFirstTeacherRow][kFirstPeriodCol + i] = parts[1][i] == QLatin1Char('.') ? QString() : QString(parts[1][i]);
    page.name = name;
    doc.setPages(1, {page});
    const FirstStepsDone done = FirstStepsDoneIn(doc, 1, 0);
    QCOMPARE(done[int(FirstStep::ExamDays)], examDays);
    QCOMPARE(done[int(FirstStep::Absences)], absences);
    QCOMPARE(done[int(FirstStep::Duties)], duties);
    // The drawn page already has subjects 国数, so that step is done in every row.
    QVERIFY(done[int(FirstStep::Subjects)]);
}

QTEST_GUILESS_MAIN(FirstStepsTest)
#include "FirstStepsTest.moc"
