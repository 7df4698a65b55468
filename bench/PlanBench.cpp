// Times the planning rules on the full school year (DataSetWriter): the
// clashes across grades, which a window may recompute on every edit, and the
// fair fill of a whole grade, against floors measured in the same run, in
// turns round by round (as VigiloBench does), and prints one table.
#include "DataSetWriter.h"
#include "Timing.h"

#include "GreedyFill.h"
#include "store/rules/Clashes.h"
#include "store/rules/Coverage.h"
#include "store/files/DataFiles.h"
#include "store/planning/FairFill.h"
#include "store/rules/PageRules.h"
#include "store/model/SchoolYear.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

using namespace vigilo;
using namespace bench;

namespace {

constexpr double kFillGoalMicroseconds = 100000;

QString us(double v)
{
    if (v >= 1000)
        return QString::number(v / 1000, 'f', 2) + QStringLiteral(" ms");
    return QString::number(v, 'f', v >= 100 ? 0 : 1) + QStringLiteral(" µs");
}

void printRow(const QString &what, const QString &floor, const Pair &r, const QString &goal, bool met)
{
    std::printf("| %s | %s %s | %s | %.2f× | %s | %s |\n", qPrintable(what), qPrintable(us(r.floor)), qPrintable(floor),
                qPrintable(us(r.program)), r.program / r.floor, qPrintable(goal), met ? "yes" : "**no**");
}

QString firstLineOf(const QString &path, const QByteArray &key)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    for (QByteArray line = f.readLine(); !line.isEmpty(); line = f.readLine())
        if (line.startsWith(key))
            return QString::fromUtf8(line.mid(line.indexOf(':') + 1).trimmed());
    return QStringLiteral("?");
}

QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 2);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser args;
    args.addHelpOption();
    const QCommandLineOption roundsOption(QStringLiteral("rounds"), QStringLiteral("rounds of each case"),
                                          QStringLiteral("n"), QStringLiteral("101"));
    args.addOption(roundsOption);
    args.process(app);
    const int rounds = std::max(1, args.value(roundsOption).toInt());

    QTemporaryDir dir;
    if (!dir.isValid())
        qFatal("no work folder");
    bench::writeFullDataSet(dir.path());
    SchoolYearDocument doc(SchoolYearFor(bench::kBenchToday));
    YearFiles files(dir.path() + QLatin1Char('/'), doc.baseName());
    if (LoadRoster(doc, files) || LoadClasses(doc, files))
        qFatal("the data set did not read back");
    for (int g = 1; g <= kGrades; ++g)
        if (LoadPages(doc, files, g).outcome != PagesLoad::Loaded)
            qFatal("grade %d did not read back", g);

    std::printf("- cpu: %s, %u cores available\n",
                qPrintable(firstLineOf(QStringLiteral("/proc/cpuinfo"), "model name")),
                std::thread::hardware_concurrency());
    std::printf("- load average before: %s\n", qPrintable(loadAverage()));
    std::printf("- rounds: %d, medians, program and floor alternating\n\n", rounds);
    std::printf("| what | floor | program | ratio | goal | met |\n|---|---|---|---|---|---|\n");

    // The floor of both clash cases: one look at every cell of the year.
    const auto readEveryCell = [&] {
        int sink = 0;
        for (int g = 1; g <= kGrades; ++g)
            for (const Page &page : doc.pages(g))
                for (const auto &row : page.cells)
                    for (const QString &cell : row)
                        sink += CellValue(cell);
        if (sink == 42)
            std::puts("");
    };
    size_t clashes = 0;
    const Pair all = interleaved(rounds, [&] { clashes = ListClashes(doc).size(); }, readEveryCell);
    printRow(QStringLiteral("clashes across grades, whole school year (%1 found)").arg(clashes),
             QStringLiteral("CellValue of every cell"), all, QStringLiteral("< 16 ms (a frame)"),
             all.program < kFrameMicroseconds);
    const Pair flags = interleaved(rounds, [&] { ClashFlagsOf(doc, 1, 0); }, readEveryCell);
    printRow(QStringLiteral("clash flags of one page"), QStringLiteral("CellValue of every cell"), flags,
             QStringLiteral("< 16 ms (a frame)"), flags.program < kFrameMicroseconds);

    // What the main grid redraws after each key beside the clash flags, and
    // what the check window lists: every teacher of grade 1 has a subject,
    // so that many of the planned classes are patrol warnings.
    {
        TeacherSubjects everyone;
        for (int i = 1; i <= kTeachersPerGrade; ++i)
            everyone.setSubjects(doc.teacher(1, i), {TeacherSubjectChoices()[i % 10]});
        doc.setTeacherSubjects(everyone);
    }
    const Pair patrolFlags = interleaved(rounds, [&] { PatrolFlagsOf(doc, 1, 0); }, readEveryCell);
    printRow(QStringLiteral("patrol flags of one page"), QStringLiteral("CellValue of every cell"), patrolFlags,
             QStringLiteral("< 16 ms (a frame)"), patrolFlags.program < kFrameMicroseconds);
    size_t conflicts = 0;
    const Pair listed = interleaved(rounds, [&] { conflicts = ListDutyConflicts(doc, 1).size(); }, readEveryCell);
    printRow(QStringLiteral("clashes and patrols of grade 1 for the check window (%1 listed)").arg(conflicts),
             QStringLiteral("CellValue of every cell"), listed, QStringLiteral("< 100 ms"),
             listed.program < 100'000);

    // Grade 1 without its class numbers (the marks stay), a few teachers
    // with subjects, grades 2 and 3 as planned on the same dates.
    std::vector<Page> emptied = doc.pages(1);
    for (Page &page : emptied)
        for (int r = kFirstTeacherRow; r < kRows; ++r)
            for (int c = kFirstPeriodCol; c < kCols; ++c)
                if (CellValue(page.cells[r][c]) >= 1)
                    page.cells[r][c].clear();
    doc.setPages(1, emptied);
    TeacherSubjects subjects;
    for (int i = 1; i <= kTeachersPerGrade; i += 5)
        subjects.setSubjects(doc.teacher(1, i), {TeacherSubjectChoices()[i % 7]});
    doc.setTeacherSubjects(subjects);

    FairFillRequest request = FairFillRequest::forGrade(doc, 1);
    request.scope = FairCountScope::SchoolYear;
    const auto greedy = [&] {
        std::vector<Page> pages = doc.pages(1);
        for (int p = 0; p < int(pages.size()); ++p)
            ApplyFill(pages[p].cells, PlanFill(pages, p, doc.classCount(1)));
    };
    const auto timeFill = [&](const QString &what) {
        FairFillPlan plan;
        const Pair r = interleaved(rounds, [&] { plan = PlanFairFill(doc, request); }, greedy);
        printRow(what.arg(plan.placements.size()).arg(plan.openBefore), QStringLiteral("greedy fill, page by page"), r,
                 QStringLiteral("< 100 ms"), r.program < kFillGoalMicroseconds);
    };
    timeFill(QStringLiteral("fair fill of a whole grade, 12 pages, on the dates of grades 2 and 3 (%1 of %2 placed)"));
    request.dayCap = 3;
    timeFill(QStringLiteral("the same with a cap of 3 a day (%1 of %2 placed)"));
    // The grade's tests on dates of their own: no teacher is taken by the
    // other grades, every class is placed, the largest flow.
    for (Page &page : emptied)
        for (QString &caption : page.captions)
            caption.prepend(QLatin1Char('1'));
    doc.setPages(1, emptied);
    request.dayCap = 0;
    timeFill(QStringLiteral("fair fill of a whole grade, 12 pages, on dates of its own (%1 of %2 placed)"));
    std::printf("\n- load average after: %s\n", qPrintable(loadAverage()));
    return 0;
}
