// Measures what a teacher waits for against the cheapest way to do the same
// work, program and floor in turns within one run, and prints one table.
// Plain std::chrono with our own median loop rather than QBENCHMARK or
// Google Benchmark: both of those run one case to the end before the next,
// while a machine shared with other builds needs program and floor measured
// alternately, round by round, so that a burst of load hits both.
#include "DataSetWriter.h"
#include "Timing.h"

#include "RecordingPaintDevice.h"

#include "app/MainWindow.h"
#include "app/VigiloApplication.h"
#include "editor/PageEditor.h"
#include "printing/ProctorSheetPainter.h"
#include "printing/SheetPrintRun.h"
#include "store/files/Cp932.h"
#include "store/files/DataFiles.h"
#include "store/output/ProctorSheetList.h"
#include "store/model/SchoolYear.h"
#include "store/files/Settings.h"
#include "widgets/GridWidget.h"
#include "widgets/Messenger.h"

#include <QAbstractButton>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

// Declared here so that posix_spawn can hand the child this process's own environment, including
// the QT_QPA_PLATFORM that main sets with qputenv before anything starts.
extern char **environ;

using namespace vigilo;
using namespace bench;

namespace {

// The print run repeats the sheets of one page until it has this many, so every run draws the same
// number of sheets whatever the page yields.
constexpr int kSheetsInRun = 560;
// The longest a spawned start-up may take; past it the child is killed and the benchmark stops
// rather than report a hung run.
constexpr auto kStartTimeout = std::chrono::seconds(60);

// A file that cannot be opened stops the benchmark, so no case is ever measured against missing
// bytes.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return f.readAll();
}

// QSaveFile writes to a temporary file and renames it on commit. A short write, a failed flush or
// a failed commit is fatal, so the floor always pays for the full save.
void writeSafely(const QString &path, const QByteArray &bytes)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush() || !f.commit())
        qFatal("cannot write %s", qPrintable(path));
}

// Copies only the plain files of the folder, not subfolders. Each target is removed first because
// QFile::copy does not overwrite a file that already exists.
void copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QString &name : QDir(from).entryList(QDir::Files)) {
        QFile::remove(QDir(to).filePath(name));
        QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name));
    }
}

// --- whole processes

struct ProcessRun {
    // Wall time from just before the spawn until the child has been reaped.
    double microseconds = 0;
    // ru_maxrss as filled by wait4; on Linux this is in kilobytes, which is why the table divides
    // it by 1024 for MiB.
    long peakKiB = 0;
    double cpuMicroseconds = 0; // user + system: what a slow neighbour does not stretch
};

// Starts the program with its arguments, polls until it ends and returns its wall time, peak
// memory and CPU time. A timeout, a failed spawn or a nonzero exit is fatal.
ProcessRun runProcess(const QString &program, const QStringList &args)
{
    // The byte arrays must outlive argv, which points into their buffers; argv is built only after
    // store is complete.
    std::vector<QByteArray> store{program.toLocal8Bit()};
    for (const QString &a : args)
        store.push_back(a.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &s : store)
        argv.push_back(s.data());
    argv.push_back(nullptr);

    const auto t0 = Clock::now();
    pid_t pid = 0;
    // argv[0] is used as the path itself, with no PATH search, so the program must be given as a
    // full path.
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        qFatal("cannot start %s", argv[0]);
    int status = 0;
    rusage usage{};
    for (;;) {
        // With WNOHANG, wait4 returns 0 while the child runs, so the loop can check the timeout
        // between polls. The usage it fills covers the child's resources.
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid)
            break;
        if (Clock::now() - t0 > kStartTimeout) {
            kill(pid, SIGKILL);
            // A blocking wait reaps the killed child before the benchmark stops.
            wait4(pid, &status, 0, &usage);
            qFatal("%s did not paint its window in time", argv[0]);
        }
        // Sleeping 100 µs between polls bounds how late the end of a run is seen.
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    // A signal or any nonzero exit is fatal, and the raw wait status is printed.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        qFatal("%s ended with status %d", argv[0], status);
    // Converts a timeval to microseconds: 1 s and 250000 µs give 1,250,000.
    const auto cpu = [](const timeval &t) { return double(t.tv_sec) * 1e6 + double(t.tv_usec); };
    return {std::chrono::duration<double, std::micro>(Clock::now() - t0).count(), usage.ru_maxrss,
            cpu(usage.ru_utime) + cpu(usage.ru_stime)};
}

// --- the window

// Counts paints of one window, to tell when a click has been repainted.
class PaintCounter : public QObject {
public:
    // The filter is installed on the whole application, so paints of every child widget are seen,
    // not only those of the top-level window.
    explicit PaintCounter(QWidget &window) : m_window(window) { qApp->installEventFilter(this); }
    int count = 0;

protected:
    // Counts a paint when the painted widget's top-level window is the watched one. Returning
    // false lets every event go on to its widget unchanged.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->window() == &m_window)
            ++count;
        return false;
    }

private:
    QWidget &m_window;
};

// Processes events at most 100 times, stopping at the first new paint. The timed case therefore
// ends at the first repaint after the action, and a change that never repaints is fatal.
void processUntilPainted(PaintCounter &paints)
{
    const int before = paints.count;
    for (int i = 0; i < 100 && paints.count == before; ++i)
        QCoreApplication::processEvents();
    if (paints.count == before)
        qFatal("the window was not repainted");
}

// --- printing

using SheetShapes = std::vector<RecordedShape>;

// The primitives of each sheet as ProctorSheetPainter draws them on a page
// like the printer's.
std::vector<SheetShapes> recordSheets(const QPrinter &printer, const std::vector<ProctorSheet> &sheets)
{
    // The device has the printer's page size in device pixels and its resolution, so the painter
    // lays each sheet out as it would on paper.
    RecordingPaintDevice device(QSize(printer.width(), printer.height()), printer.resolution());
    // The frame is computed once and used for every sheet.
    const PrintFrame frame = ProctorSheetPainter::centredFrame(device);
    std::vector<SheetShapes> out;
    for (const ProctorSheet &s : sheets) {
        // Cleared for each sheet; the painter is ended before the shapes are copied, so each entry
        // holds exactly one sheet.
        device.shapes.clear();
        QPainter painter(&device);
        ProctorSheetPainter::draw(painter, frame, s);
        painter.end();
        out.push_back(device.shapes);
    }
    return out;
}

// Replays the recorded primitives onto a PDF writer with a plain QPainter. A new page is started
// only between sheets, because the writer already has its first page.
void drawRecorded(QPdfWriter &writer, const std::vector<SheetShapes> &sheets)
{
    QPainter painter(&writer);
    bool first = true;
    for (const SheetShapes &shapes : sheets) {
        if (!first)
            writer.newPage();
        first = false;
        for (const RecordedShape &s : shapes) {
            // The pen is set for every shape, but the font only for text, which is the one kind
            // that uses it.
            painter.setPen(s.pen);
            switch (s.kind) {
            case RecordedShape::Rect: painter.drawRect(s.rect); break;
            case RecordedShape::Line: painter.drawLine(s.line); break;
            case RecordedShape::Path: painter.drawPath(s.path); break;
            case RecordedShape::Text:
                painter.setFont(s.font);
                painter.drawText(s.baseline, s.text);
                break;
            }
        }
    }
}

int countOf(const QByteArray &haystack, const char *needle)
{
    return static_cast<int>(haystack.count(needle));
}

// Distinct embedded faces, without the subset tag ("ABCDEF+") that each
// embedding gets.
int distinctFaces(const QByteArray &pdf)
{
    // Compiled once. For "/FontName /ABCDEF+DejaVuSans" it captures "DejaVuSans", so two subsets
    // of the same face count as one.
    static const QRegularExpression name(QStringLiteral("/FontName\\s*/(?:[A-Z]{6}\\+)?([^\\s/>]+)"));
    QSet<QString> faces;
    // fromLatin1 maps each byte to one character, so the binary parts of the PDF pass through
    // without a decoding failure.
    for (const QRegularExpressionMatch &m : name.globalMatch(QString::fromLatin1(pdf)))
        faces.insert(m.captured(1));
    return static_cast<int>(faces.size());
}

// --- the table

struct Row {
    QString what;
    QString floor;
    QString program;
    QString ratio;
    QString goal;
    QString met;
};

// Picks the unit and precision by size: 12345 gives "12 ms", 1234.5 gives "1.23 ms", 123.4 gives
// "123 µs" and 12.34 gives "12.3 µs".
QString us(double v)
{
    if (v >= 10000)
        return QString::number(v / 1000, 'f', 0) + QStringLiteral(" ms");
    if (v >= 1000)
        return QString::number(v / 1000, 'f', 2) + QStringLiteral(" ms");
    return QString::number(v, 'f', v >= 100 ? 0 : 1) + QStringLiteral(" µs");
}
QString ratioText(double r) { return QString::number(r, 'f', 2) + QStringLiteral("×"); }
QString yesNo(bool b) { return b ? QStringLiteral("yes") : QStringLiteral("**no**"); }

// Prints the rows as a Markdown table. The flush makes the table appear before exit even when
// stdout is a pipe.
void printTable(const std::vector<Row> &rows)
{
    std::printf("| what | floor | program | ratio | goal | met |\n|---|---|---|---|---|---|\n");
    for (const Row &r : rows)
        std::printf("| %s | %s | %s | %s | %s | %s |\n", qPrintable(r.what), qPrintable(r.floor),
                    qPrintable(r.program), qPrintable(r.ratio), qPrintable(r.goal), qPrintable(r.met));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    // Runs headless unless a platform was chosen. The spawned start-ups inherit the same setting
    // through environ.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    VigiloApplication app(argc, argv);

    QCommandLineParser args;
    args.addHelpOption();
    const QCommandLineOption dirOption(QStringLiteral("dir"), QStringLiteral("work folder (emptied)"),
                                       QStringLiteral("dir"), QDir::current().filePath(QStringLiteral("bench-work")));
    const QCommandLineOption roundsOption(QStringLiteral("rounds"), QStringLiteral("rounds of the short cases"),
                                          QStringLiteral("n"), QStringLiteral("301"));
    const QCommandLineOption startsOption(QStringLiteral("starts"), QStringLiteral("process starts of each"),
                                          QStringLiteral("n"), QStringLiteral("21"));
    const QCommandLineOption printsOption(QStringLiteral("prints"), QStringLiteral("print runs of each (0: none)"),
                                          QStringLiteral("n"), QStringLiteral("5"));
    args.addOptions({dirOption, roundsOption, startsOption, printsOption});
    args.process(app);
    // Counts are clamped: at least one round and one start; prints may be 0, which skips the print
    // cases.
    const int rounds = std::max(1, args.value(roundsOption).toInt());
    const int starts = std::max(1, args.value(startsOption).toInt());
    const int prints = std::max(0, args.value(printsOption).toInt());

    const QString work = QDir(args.value(dirOption)).absolutePath();
    // The work folder is removed entirely, so every run starts from a freshly written data set.
    QDir(work).removeRecursively();
    const QString data = work + QStringLiteral("/data");
    QDir().mkpath(data);
    bench::writeFullDataSet(data);
    std::vector<Row> rows;

    // Paths of the year's files in the data folder, used for the size report and by the cases that
    // read the files in place.
    YearFiles probe(data + QLatin1Char('/'), YearBaseNameFor(SchoolYearFor(bench::kBenchToday)));
    std::fprintf(stderr, "data: %s (%lld bytes per grade file)\n", qPrintable(data),
                 static_cast<long long>(QFileInfo(probe.pagePath(1)).size()));

    // --- start-up and memory, whole processes
    {
        const QString here = QCoreApplication::applicationDirPath();
        const QString vigilo = here + QStringLiteral("/vigilo-first-paint");
        const QString minimal = here + QStringLiteral("/minimal-table");
        const QString startData = work + QStringLiteral("/start");
        // The start-ups get their own copy, so whatever they write there cannot change the data
        // the later cases read.
        copyFolder(data, startData);
        const QString lock = startData + QStringLiteral("/vigilo.lock");
        // The program ends without its close, so its lock stays behind.
        const auto startVigilo = [&] {
            // The lock is removed before every start, so each run opens the data as a first start
            // would.
            QFile::remove(lock);
            return runProcess(vigilo, {startData});
        };
        const auto startMinimal = [&] { return runProcess(minimal, {}); };
        // These two warm-up runs are not recorded.
        startVigilo(); // page cache and font cache warm for both
        startMinimal();
        std::vector<double> pt, ft, pm, fm, pc, fc;
        // Alternates which program goes first by round parity, as interleaved does, so a burst of
        // load falls on both.
        for (int i = 0; i < starts; ++i) {
            ProcessRun p, f;
            if (i % 2) {
                p = startVigilo();
                f = startMinimal();
            } else {
                f = startMinimal();
                p = startVigilo();
            }
            pt.push_back(p.microseconds);
            ft.push_back(f.microseconds);
            pm.push_back(p.peakKiB);
            fm.push_back(f.peakKiB);
            pc.push_back(p.cpuMicroseconds);
            fc.push_back(f.cpuMicroseconds);
        }
        // Each metric gets its own median, so time, memory and CPU may come from different runs.
        const double t = median(pt), tf = median(ft), m = median(pm), mf = median(fm), c = median(pc),
                     cf = median(fc);
        // The goal is a ratio to the minimal table: 300 ms against 260 ms is 1.15×, which meets ≤
        // 1.2×.
        rows.push_back({QStringLiteral("start-up to the painted window (whole process)"),
                        us(tf) + QStringLiteral(" minimal table"), us(t), ratioText(t / tf),
                        QStringLiteral("≤ 1.2×"), yesNo(t / tf <= 1.2)});
        rows.push_back({QStringLiteral("start-up, CPU time of the process (user + system)"),
                        us(cf) + QStringLiteral(" minimal table"), us(c), ratioText(c / cf), QStringLiteral("—"),
                        QStringLiteral("—")});
        rows.push_back({QStringLiteral("peak memory at the painted window"),
                        QString::number(mf / 1024, 'f', 1) + QStringLiteral(" MiB minimal table"),
                        QString::number(m / 1024, 'f', 1) + QStringLiteral(" MiB"), ratioText(m / mf),
                        QStringLiteral("≤ 1.3×"), yesNo(m / mf <= 1.3)});
    }

    // --- reading one grade
    {
        SchoolYearDocument m(SchoolYearFor(bench::kBenchToday));
        YearFiles files = probe;
        const QString path = probe.pagePath(1);
        // The decoded lengths are summed into sink, so the floor's decode has a visible result,
        // and zero means nothing was read.
        qsizetype sink = 0;
        const Pair r = interleaved(
            rounds, [&] { LoadPages(m, files, 1); },
            [&] {
                QFile f(path);
                f.open(QIODevice::ReadOnly);
                sink += cp932().decode(f.readAll()).size();
            });
        // Checked after timing: the last load must have produced the full count of pages.
        if (m.pageCount(1) != kMaxPages || sink == 0)
            qFatal("the grade file did not read back as %d pages", kMaxPages);
        rows.push_back({QStringLiteral("LoadPages, one grade of 12 pages"),
                        us(r.floor) + QStringLiteral(" readAll + decode"), us(r.program),
                        ratioText(r.program / r.floor), QStringLiteral("< 16 ms (a frame)"), yesNo(r.program < kFrameMicroseconds)});
    }

    // --- the window: duplicate check, grade and page switch
    {
        const QString winData = work + QStringLiteral("/window");
        // A copy of its own for the window, so its saves cannot disturb the other cases.
        copyFolder(data, winData);
        BoxMessenger messenger;
        const AppPaths paths{winData + QLatin1Char('/'), winData + QStringLiteral("/vigilo.ini"),
                             winData + QStringLiteral("/vigilo.hlp")};
        auto window = std::make_unique<MainWindow>(paths, messenger, bench::kBenchToday);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qFatal("the main window was not shown");
        PaintCounter paints(*window);
        // Flushes the paints that follow showing the window, so the first timed round does not
        // count them.
        QCoreApplication::processEvents();

        // As after a key: one cell is written first, so that the check reads
        // every column anew.
        GridWidget &grid = window->pages().grid();
        // The cell's own text is written back, so the page is unchanged while the check still
        // rereads every column.
        const QString written = grid.text(kFirstPeriodCol, kFirstTeacherRow);
        const Pair dup = interleaved(
            rounds,
            [&] {
                grid.setText(kFirstPeriodCol, kFirstTeacherRow, written);
                window->pages().checkDuplicates();
            },
            [] {});
        rows.push_back({QStringLiteral("duplicate check of a full page after a key (with highlights)"),
                        QStringLiteral("—"), us(dup.program), QStringLiteral("—"), QStringLiteral("< 16 ms (a frame)"),
                        yesNo(dup.program < kFrameMicroseconds)});

        // Floor: read the next grade's bytes, write the old grade's through a
        // safe save (flushed to the disk, renamed).
        const QString scratch = winData + QStringLiteral("/floor.da");
        // The floor's old bytes are read outside its timing.
        QByteArray oldBytes;
        // The floor cycles through the grades as the program does: with three grades, next goes
        // 1→2→3→1. Each step reads the next grade's file and safely writes the previous grade's
        // bytes.
        int floorGrade = 1;
        const auto floorStep = [&] {
            const int next = floorGrade % kGrades + 1;
            const QByteArray in = readBytes(probe.pagePath(next));
            writeSafely(scratch, oldBytes);
            oldBytes = in;
            floorGrade = next;
        };
        // Seeds the floor's first write with grade 1's bytes, read outside any timing.
        oldBytes = readBytes(probe.pagePath(1));

        const Pair grade = interleaved(
            rounds,
            [&] {
                // The same wrap-around as the floor, so every round switches to a different grade.
                const int next = window->pages().grade() % kGrades + 1;
                window->gradeButton(next)->click();
                processUntilPainted(paints);
                // A click that did not change the grade would time nothing, so it is fatal.
                if (window->pages().grade() != next)
                    qFatal("the grade switch did not happen");
            },
            floorStep);
        // Met only if both hold: under 5 ms, and at most three times the read-and-save floor.
        rows.push_back({QStringLiteral("grade switch, click to repainted (offscreen)"),
                        us(grade.floor) + QStringLiteral(" read + safe write"), us(grade.program),
                        ratioText(grade.program / grade.floor), QStringLiteral("< 5 ms, ≤ 3×"),
                        yesNo(grade.program < 5000 && grade.program <= 3 * grade.floor)});

        QTabBar &tabs = window->tabs();
        const Pair page = interleaved(
            rounds,
            [&] {
                // Moves to the next tab, wrapping from the last tab back to the first.
                tabs.setCurrentIndex((tabs.currentIndex() + 1) % tabs.count());
                processUntilPainted(paints);
            },
            floorStep);
        rows.push_back({QStringLiteral("page switch, tab to repainted (offscreen)"),
                        us(page.floor) + QStringLiteral(" read + safe write"), us(page.program),
                        ratioText(page.program / page.floor), QStringLiteral("—"), QStringLiteral("—")});
        window->hide();
    }

    // --- 560 proctor sheets into a PDF
    if (prints > 0) {
        SchoolYearDocument m(SchoolYearFor(bench::kBenchToday));
        YearFiles files = probe;
        // Only the roster, the classes and grade 1 are loaded; these are all the sheets of its
        // first page need.
        LoadRoster(m, files);
        LoadClasses(m, files);
        LoadPages(m, files, 1);
        PrintSettings print;
        // Both two-sheet settings are turned on before the sheets of grade 1's first page are
        // listed.
        print.TwoSheetsHealthPE = true;
        print.TwoSheetsTechHome = true;
        const std::vector<ProctorSheet> one = listProctorSheets(m, 1, 0, print, listSheetPeriods(m.page(1, 0)));
        if (one.empty())
            qFatal("the full page gives no sheets");
        std::vector<ProctorSheet> sheets;
        for (int i = 0; i < kSheetsInRun; ++i)
            sheets.push_back(one[i % one.size()]);

        const QString programPdf = work + QStringLiteral("/sheets.pdf");
        const QString floorPdf = work + QStringLiteral("/floor.pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(programPdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
        // Recorded once, outside timing, so the floor round times only the drawing into the PDF.
        const std::vector<SheetShapes> recorded = recordSheets(printer, sheets);

        const Pair run = interleaved(
            prints,
            [&] {
                // Each round writes the program's PDF again to the same file; any result but
                // Printed is fatal.
                if (SheetPrintRun::print(printer, sheets) != SheetPrintRun::Result::Printed)
                    qFatal("the sheet print run failed");
            },
            [&] {
                QPdfWriter writer(floorPdf);
                writer.setResolution(printer.resolution());
                writer.setPageLayout(printer.pageLayout());
                drawRecorded(writer, recorded);
            });
        const QByteArray pdf = readBytes(programPdf);
        const QByteArray floorBytes = readBytes(floorPdf);
        // Sheets per second from the median run: 560 sheets in 2,000,000 µs give 280.
        const double perSecond = kSheetsInRun / (run.program / 1e6);
        const double floorPerSecond = kSheetsInRun / (run.floor / 1e6);
        rows.push_back({QStringLiteral("560 proctor sheets into a PDF"),
                        us(run.floor) + QStringLiteral(" same primitives, plain QPainter"), us(run.program),
                        ratioText(run.program / run.floor), QStringLiteral("≤ 1.2×"),
                        yesNo(run.program <= 1.2 * run.floor)});
        rows.push_back({QStringLiteral("sheets per second"), QString::number(floorPerSecond, 'f', 0),
                        QString::number(perSecond, 'f', 0), QStringLiteral("—"), QStringLiteral("—"),
                        QStringLiteral("—")});
        // Integer division, so bytes per sheet are rounded down.
        rows.push_back({QStringLiteral("PDF bytes per sheet"), QString::number(floorBytes.size() / kSheetsInRun),
                        QString::number(pdf.size() / kSheetsInRun), ratioText(double(pdf.size()) / floorBytes.size()),
                        QStringLiteral("—"), QStringLiteral("—")});
        // Each /FontFile2 marks one embedded TrueType font program. The goal is met when their
        // count equals the distinct faces, so no face is embedded twice.
        const int fonts = countOf(pdf, "/FontFile2");
        const int faces = distinctFaces(pdf);
        rows.push_back({QStringLiteral("fonts embedded in the sheets' PDF"),
                        QString::number(countOf(floorBytes, "/FontFile2")) + QStringLiteral(" font files"),
                        QString::number(fonts) + QStringLiteral(" font files, ") + QString::number(faces)
                            + QStringLiteral(" faces"),
                        QStringLiteral("—"), QStringLiteral("each once"), yesNo(fonts == faces)});
    }

    // The run's counts are printed above the table, so each table says how it was measured.
    std::printf("rounds: %d short, %d process starts, %d print runs; medians, program and floor alternating\n\n",
                rounds, starts, prints);
    printTable(rows);
    return 0;
}
