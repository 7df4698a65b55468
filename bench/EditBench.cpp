// The edits a teacher makes on the full school year with 配置点検 and
// 監督回数 open, each timed from the command to the repainted grid with the
// event loop run dry; the two windows themselves, which follow once the
// edits pause, timed on their own; and the files written for a burst of
// edits.
//
// Apart from the windows' own catching up it uses only what the main
// window has long offered (actions, the page editor, the grid).
#include "DataSetWriter.h"
#include "Timing.h"

#include "app/MainWindow.h"
#include "app/VigiloApplication.h"
#include "editor/GridClipboard.h"
#include "editor/PageEditor.h"
#include "editor/PageFill.h"
#include "widgets/GridWidget.h"
#include "widgets/Messenger.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <functional>
#include <map>

using namespace vigilo;
using namespace bench;

namespace {

class QuietMessenger : public Messenger {
public:
    void info(QWidget *, const QString &) override {}
    void error(QWidget *, const QString &) override {}
    bool ask(QWidget *, const QString &) override { return true; }
    bool choose(QWidget *, const QString &, const QString &, const QString &) override { return true; }
    void beep() override {}
    QString chooseFolder(QWidget *, const QString &) override { return {}; }
};

// The edit, then everything it set going: deferred refreshes, the repaint.
double timed(MainWindow &w, const std::function<void()> &edit)
{
    QElapsedTimer t;
    t.start();
    edit();
    QCoreApplication::processEvents();
    w.grid().viewport()->repaint();
    return double(t.nsecsElapsed()) / 1000.0;
}

std::map<QString, QDateTime> stamps(const QString &dir)
{
    std::map<QString, QDateTime> out;
    for (const QFileInfo &info : QDir(dir).entryInfoList(QDir::Files))
        out[info.fileName()] = info.lastModified();
    return out;
}

void row(const char *what, double us, double goalUs)
{
    std::printf("| %s | %.2f ms | ≤ %.0f ms | %s |\n", what, us / 1000.0, goalUs / 1000.0, us <= goalUs ? "yes" : "**no**");
}

} // namespace

int main(int argc, char **argv)
{
    VigiloApplication app(argc, argv);
    QCommandLineParser parser;
    QCommandLineOption roundsOption(QStringLiteral("rounds"), QStringLiteral("rounds"), QStringLiteral("N"),
                                    QStringLiteral("21"));
    QCommandLineOption closedOption(QStringLiteral("windows-closed"),
                                    QStringLiteral("the same edits with 配置点検 and 監督回数 closed"));
    parser.addOption(roundsOption);
    parser.addOption(closedOption);
    parser.process(app);
    const int rounds = std::max(1, parser.value(roundsOption).toInt());
    const bool windowsOpen = !parser.isSet(closedOption);

    QTemporaryDir dir;
    writeFullDataSet(dir.path());
    QuietMessenger messenger;
    const AppPaths paths{dir.path() + QLatin1Char('/'), dir.path() + QStringLiteral("/vigilo.ini"),
                         dir.path() + QStringLiteral("/vigilo.hlp")};
    MainWindow w(paths, messenger, kBenchToday);
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        qFatal("the window did not show");
    if (windowsOpen) {
        w.actions().checkCoverage->trigger();
        w.actions().dutyCounts->trigger();
    }
    QCoreApplication::processEvents();
    PageEditor &pages = w.pages();
    GridWidget &grid = w.grid();
    const QRect block(QPoint(kFirstPeriodCol, kFirstTeacherRow), QPoint(kCols - 1, kRows - 1)); // 14 × 30

    std::vector<double> digit, mark, markUndo, paste, pasteUndo, del, delUndo, fill, fillUndo;
    QString clip;
    for (int r = 0; r < 30; ++r) {
        QStringList line;
        for (int c = 0; c < 14; ++c)
            line << QString::number((r + c) % 20 + 1);
        clip += line.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
    }
    for (int i = 0; i < rounds; ++i) {
        grid.setFocus();
        grid.setCurrentCell(3 + i % 10, 5 + i % 20);
        digit.push_back(timed(w, [&] { QTest::keyClick(&grid, Qt::Key_3); }));
        w.actions().undo->trigger();

        grid.setSelection(block, block.left(), block.top());
        mark.push_back(timed(w, [&] { pages.writeIntoOpenSelection(QStringLiteral("×")); }));
        markUndo.push_back(timed(w, [&] { w.actions().undo->trigger(); }));

        QApplication::clipboard()->setText(clip);
        grid.setCurrentCell(block.left(), block.top());
        paste.push_back(timed(w, [&] { GridClipboard::pasteFromClipboard(pages); }));
        pasteUndo.push_back(timed(w, [&] { w.actions().undo->trigger(); }));

        grid.setSelection(block, block.left(), block.top());
        del.push_back(timed(w, [&] { pages.clearSelection(); }));
        delUndo.push_back(timed(w, [&] { w.actions().undo->trigger(); }));

        // The whole grade emptied of classes (outside the timing), then filled.
        for (int p = 0; p < w.document().pageCount(1); ++p)
            w.document().fillCells(1, p, block, QString());
        QCoreApplication::processEvents();
        fill.push_back(timed(w, [&] {
            const FairFillPlan plan = PlanFairFill(
                w.document(),
                FillRequestOf(w.document(), 1, pages.page(), std::nullopt, FillChoice{FillReach::Grade}));
            ApplyFairFillPlan(pages, plan);
        }));
        fillUndo.push_back(timed(w, [&] { w.actions().undo->trigger(); }));
    }

    // What the year's windows do when the edits pause: each rebuilds its list.
    std::vector<double> settle;
    for (int i = 0; i < rounds; ++i)
        settle.push_back(timed(w, [&] { Q_EMIT pages.yearSettled(); }));

    // A burst: a paste, a mark and a digit within a second, then the
    // autosave's wait; the files written are counted by their times.
    w.actions().save->trigger();
    QTest::qWait(1100); // file times have a granularity
    const auto before = stamps(dir.path());
    GridClipboard::pasteFromClipboard(pages);
    grid.setSelection(QRect(3, 4, 2, 3), 3, 4);
    pages.writeIntoOpenSelection(QStringLiteral("×"));
    grid.setCurrentCell(6, 7);
    QTest::keyClick(&grid, Qt::Key_2);
    QTest::qWait(3000);
    int written = 0;
    for (const auto &[name, time] : stamps(dir.path()))
        written += before.count(name) == 0 || before.at(name) != time ? 1 : 0;

    std::printf("| what (full school year, 配置点検 and 監督回数 %s) | median | goal | met |\n|---|---|---|---|\n",
                windowsOpen ? "open" : "closed");
    row("a digit typed into a cell, to the repaint", median(digit), kFrameMicroseconds);
    row("a mark into a 14 × 30 selection", median(mark), 50000);
    row("its undo", median(markUndo), 50000);
    row("a paste of a 14 × 30 block", median(paste), 50000);
    row("its undo", median(pasteUndo), 50000);
    row("Delete over 14 × 30", median(del), 50000);
    row("its undo", median(delUndo), 50000);
    row("the fair fill of a whole grade (12 pages)", median(fill), 100000);
    row("its undo", median(fillUndo), 100000);
    row("the check and count windows catching up once the edits pause", median(settle), 100000);
    std::printf("| files written for a burst of edits on one page (paste, mark, digit) | %d | 1 | %s |\n", written,
                written <= 1 ? "yes" : "**no**");
    w.close();
    return 0;
}
