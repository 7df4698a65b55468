// The real program as a child process, and the faults a school machine
// brings: a second copy, read-only and full disks, a vanished folder,
// signals, a file-size limit, kills in the middle of a save, huge files.

#include "store/files/DataFiles.h"
#include "store/files/FileAccess.h"
#include "YearData.h"
#include "store/model/SchoolYearDocument.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <csignal>
#include <optional>
#include <memory>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vigilo;

namespace {

const QString kBase = QStringLiteral("監督2026");
// Default wait for a child's output, in milliseconds. It is used for starts, commands and exits.
constexpr int kStartMs = 30000;

#if defined(__SANITIZE_ADDRESS__)
constexpr int kKillRounds = 30; // the same loop, slower per start
#else
constexpr int kKillRounds = 100;
#endif
// A teacher's work cut off by a hard stop: what was edited this long
// before the stop must be in the files.
constexpr qint64 kMayLoseMs = 2000;
#if defined(__SANITIZE_ADDRESS__)
constexpr int kHardStops = 20; // the same check, on the slower build
#else
constexpr int kHardStops = 50;
#endif

// Returns an empty array when the file cannot be opened, so a missing file never equals expected
// bytes.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The QVERIFY macros return only from this helper. The failure is recorded, but the calling test
// keeps running.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(f.write(bytes), bytes.size());
}

// One page as the program writes it, with text in row 2 of column 1.
QByteArray pageFile(const QByteArray &cell)
{
    // Every line has kCols fields. Column 0 is empty, and column 1 holds `cell` only on row 2, so
    // a later "cell 2 2 x" shows up as "cell,x".
    QByteArray bytes = "page,,,\r\n";
    for (int r = 0; r < kRows; ++r)
        bytes += ',' + (r == 2 ? cell : QByteArray()) + QByteArray(kCols - 2, ',') + "\r\n";
    return bytes;
}

// The program started as a child with its folder at dir/vigilo.
class Child {
public:
    QProcess process;
    QByteArray output;

    // The child runs offscreen with its folder pointing at programDir. Extra "KEY=VALUE" pairs
    // split at the first '=', so a value may itself contain '='. Merged channels put log and box
    // lines in one stream for lines().
    void start(const QString &programDir, const QStringList &extraEnv = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("VIGILO_PROGRAM"), programDir + QStringLiteral("/vigilo"));
        env.insert(QStringLiteral("VIGILO_TODAY"), QStringLiteral("2026-05-01"));
        for (const QString &kv : extraEnv)
            env.insert(kv.section(QLatin1Char('='), 0, 0), kv.section(QLatin1Char('='), 1));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral(VIGILO_DRIVEN), QStringList());
    }
    // Waits until the output holds text; false on timeout or end.
    bool waitFor(const QByteArray &text, int ms = kStartMs)
    {
        QElapsedTimer t;
        t.start();
        while (!output.contains(text)) {
            if (t.elapsed() > ms)
                return false;
            if (process.state() == QProcess::NotRunning) {
                output += process.readAll();
                return output.contains(text);
            }
            process.waitForReadyRead(100);
            output += process.readAll();
        }
        return true;
    }
    void send(const QByteArray &command) { process.write(command + '\n'); }
    // Succeeds only when the child echoes "done: " plus the command, meaning the command was
    // handled, not just received.
    bool run(const QByteArray &command)
    {
        send(command);
        return waitFor("done: " + command);
    }
    bool finish(int ms = kStartMs)
    {
        // Drains any output left after the exit, so lines() sees the last messages. The result is
        // false if the child is still running after `ms`.
        const bool ended = process.waitForFinished(ms);
        output += process.readAll();
        return ended;
    }
    void signal(int number) { ::kill(pid_t(process.processId()), number); }
    QString text() const { return QString::fromUtf8(output); }
    // Returns the text after "kind: " on each line. For example, "error: x" under kind "error"
    // yields "x".
    QStringList lines(const QString &kind) const
    {
        QStringList found;
        for (const QString &line : text().split(QLatin1Char('\n'))) {
            if (line.startsWith(kind + QStringLiteral(": ")))
                found << line.mid(kind.size() + 2);
        }
        return found;
    }
};

const char *const kNoReadOnlyMount = "cannot mount a folder read-only here (needs root and mount rights)";

// A folder mounted read-only over itself, undone at the end.
struct ReadOnlyBind {
    QByteArray where;
    bool active = false;
    explicit ReadOnlyBind(const QString &dir) : where(QFile::encodeName(dir))
    {
        if (::mount(where.constData(), where.constData(), nullptr, MS_BIND, nullptr) != 0)
            return;
        // `active` is set before the remount, so a failed remount still detaches the bind that did
        // succeed.
        active = true;
        if (::mount(nullptr, where.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            release();
    }
    void release()
    {
        // MNT_DETACH unmounts even while the folder is in use, for example when the child still
        // has it open.
        if (active)
            ::umount2(where.constData(), MNT_DETACH);
        active = false;
    }
    ~ReadOnlyBind() { release(); }
};

QStringList strays(const QString &dir)
{
    // Matches a data file name followed by exactly six letters or digits. "….da1.Ab12Cd" matches,
    // but ".Ab12C", ".Ab12Cde" and ".Ab-2Cd" do not.
    static const QRegularExpression pattern(QStringLiteral("\\.(dat|cls|da[123]|ini)\\.[A-Za-z0-9]{6}$"));
    return QDir(dir).entryList(QDir::Files | QDir::Hidden).filter(pattern);
}

// Whether bytes are a page file as a whole save writes it: reading and
// writing them again gives the same bytes, and all teacher cells hold one
// round's number (or all the first content).
QString checkWholePageFile(const QString &path, const QByteArray &original)
{
    const QByteArray bytes = readAll(path);
    if (bytes == original)
        return {};
    QTemporaryDir scratch;
    SchoolYearDocument m;
    YearFiles files(scratch.path() + QLatin1Char('/'), kBase);
    // The file is copied into a scratch folder as grade 1's page file, so loading and re-saving
    // never touch the folder under test.
    QFile::copy(path, files.pagePath(1));
    try {
        const PagesLoadResult read = LoadPages(m, files, 1);
        if (read.outcome != PagesLoad::Loaded)
            return read.error ? read.error->message() : QStringLiteral("gone");
        // Row 2, column 1 is the reference. Every teacher cell from row 2 and column 1 onwards
        // must hold that same text, so two rounds mixed in one file are caught.
        const QString first = m.cell(1, 0, 2, 1);
        for (int r = 2; r < kRows; ++r)
            for (int c = 1; c < kCols; ++c)
                if (m.cell(1, 0, r, c) != first)
                    return QStringLiteral("mixed rounds: %1 and %2").arg(first, m.cell(1, 0, r, c));
        // Re-saving and comparing proves the bytes are exactly what a whole save writes, not a
        // readable but partial file.
        SavePages(m, files, 1);
    } catch (const VigiloError &e) {
        return e.message();
    }
    if (readAll(files.pagePath(1)) != bytes)
        return QStringLiteral("not as a save writes it (%1 bytes)").arg(bytes.size());
    return {};
}

} // namespace

class FaultTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void secondCopyTouchesNoFile();
    void lockOfKilledCopyIsTakenOver();
    void readOnlyFolderWithDataOpensItAndSavesElsewhere();
    void readOnlyFolderLetsEveryGradeBeEdited();
    void savedElsewhereTheLockGoesAlong();
    void closeRequestedBySignalSaves_data();
    void closeRequestedBySignalSaves();
    void closeRequestedOverStartUpBoxes_data();
    void closeRequestedOverStartUpBoxes();
    void fileSizeLimitIsReportedNotFatal();
    void strayTemporariesRemovedAtStart();
    void hugeLinesReadQuicklyAndQuoteShort_data();
    void hugeLinesReadQuicklyAndQuoteShort();
    void systemErrorsInJapanese_data();
    void systemErrorsInJapanese();
    void settingsFolderReportedOnceWithoutRetry();
    void unreadableFileNamedInJapanese();
    void folderSyncedAfterRename();
    void killDuringSavesLeavesOldOrNewBytes();
    void hardStopLosesOnlyTheLastSeconds();

private:
    QString file(const QString &name) const { return m_dir->path() + QLatin1Char('/') + name; }
    // The program on the test's folder, its per-user folder kept apart, the
    // folder dialog answering elsewhere.
    void startSavingElsewhere(Child &child, const QString &elsewhere) const
    {
        child.start(m_dir->path(), {QStringLiteral("XDG_DATA_HOME=") + m_perUser,
                                    QStringLiteral("VIGILO_FOLDER=") + elsewhere});
    }
    // For example, g = 2 gives kBase + ".da2".
    QString pageName(int g) const { return kBase + QStringLiteral(".da%1").arg(g); }
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_perUser;
};

void FaultTest::init()
{
    // Runs before each test function and each data row, so every case starts in a fresh folder.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_perUser = m_dir->path() + QStringLiteral("-xdg");
    // m_perUser sits beside the temporary folder, not inside it, so it is removed here rather than
    // with the folder.
    QDir(m_perUser).removeRecursively();
}

void FaultTest::secondCopyTouchesNoFile()
{
    writeAll(file(pageName(1)), pageFile("old"));
    Child first;
    first.start(m_dir->path());
    QVERIFY2(first.waitFor("ready"), first.output.constData());
    QVERIFY(first.run("cell 1 2 first"));
    QVERIFY(first.run("save"));

    // Names, bytes and modification times are recorded, so the second copy can be shown to have
    // left every file exactly as it was.
    const QStringList before = QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden);
    QMap<QString, QByteArray> bytes;
    QMap<QString, QDateTime> times;
    for (const QString &name : before) {
        bytes[name] = readAll(file(name));
        times[name] = QFileInfo(file(name)).lastModified();
    }

    Child second;
    second.start(m_dir->path());
    QVERIFY(second.finish());
    // The second copy must end with code 1 after one info line, before it ever reports ready.
    QCOMPARE(second.process.exitCode(), 1);
    QCOMPARE(second.lines(QStringLiteral("info")).size(), 1);
    QVERIFY2(second.lines(QStringLiteral("info"))[0].startsWith(
                 QStringLiteral("Vigilo は、このフォルダーのファイルですでに開いています。")),
             second.output.constData());
    QVERIFY(!second.output.contains("ready"));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), before);
    QVERIFY(first.waitFor("this window comes to the front", 5000));
    for (const QString &name : before) {
        QCOMPARE(readAll(file(name)), bytes[name]);
        QCOMPARE(QFileInfo(file(name)).lastModified(), times[name]);
    }

    // The first copy still saves, and its work is what stays.
    QVERIFY(first.run("cell 2 2 later"));
    first.send("close");
    QVERIFY(first.finish());
    QCOMPARE(first.process.exitCode(), 0);
    // The commands take column then row. "first" replaced "old" in column 1 and "later" went into
    // column 2 of row 2.
    QVERIFY(readAll(file(pageName(1))).contains("first,later"));
}

void FaultTest::lockOfKilledCopyIsTakenOver()
{
    Child crashed;
    crashed.start(m_dir->path());
    QVERIFY(crashed.waitFor("ready"));
    // SIGKILL gives the child no chance to clean up, so the lock file stays behind for the next
    // start to take over.
    crashed.signal(SIGKILL);
    QVERIFY(crashed.finish());
    QVERIFY(QFileInfo::exists(file(QStringLiteral("vigilo.lock"))));

    Child next;
    next.start(m_dir->path());
    QVERIFY2(next.waitFor("ready"), next.output.constData());
    QVERIFY(!next.text().contains(QStringLiteral("すでに開いています")));
    next.send("close");
    QVERIFY(next.finish());
    QVERIFY(!QFileInfo::exists(file(QStringLiteral("vigilo.lock"))));
}

void FaultTest::readOnlyFolderWithDataOpensItAndSavesElsewhere()
{
    writeAll(file(pageName(1)), pageFile("kept"));
    writeAll(file(pageName(2)), pageFile("grade2"));
    ReadOnlyBind readOnly(m_dir->path());
    if (!readOnly.active)
        QSKIP(kNoReadOnlyMount);

    QTemporaryDir elsewhere;
    Child child;
    startSavingElsewhere(child, elsewhere.path());
    QVERIFY2(child.waitFor("ready"), child.output.constData());
    const QStringList infos = child.lines(QStringLiteral("info"));
    // One info line tells the user that the folder is read-only and that saving there is not
    // possible.
    QCOMPARE(infos.size(), 1);
    QVERIFY2(infos[0].contains(QStringLiteral("読み取り専用")) && infos[0].contains(QStringLiteral("保存できません")),
             qPrintable(infos[0]));
    QVERIFY(!child.text().contains(QStringLiteral("見つかりません")));

    QVERIFY(child.run("cell 2 2 new"));
    child.send("close");
    QVERIFY(child.finish());
    // The close asks one question and then one folder choice, answered by VIGILO_FOLDER, and no
    // error follows.
    QCOMPARE(child.lines(QStringLiteral("question")).size(), 1);
    QCOMPARE(child.lines(QStringLiteral("folder")).size(), 1);
    QCOMPARE(child.lines(QStringLiteral("error")), QStringList());

    // What was read, with the change, went to the chosen folder; the other
    // grade's file went with it; the read-only folder and the per-user one
    // stay as they were.
    const QByteArray saved = readAll(elsewhere.filePath(pageName(1)));
    QVERIFY2(saved.contains("kept,new"), saved.constData());
    QCOMPARE(readAll(elsewhere.filePath(pageName(2))), pageFile("grade2"));
    QCOMPARE(readAll(file(pageName(1))), pageFile("kept"));
    QVERIFY(!QFileInfo::exists(m_perUser));
}

// The grades of a read-only folder can all be looked at and changed; the
// copy elsewhere at the close holds every change.
void FaultTest::readOnlyFolderLetsEveryGradeBeEdited()
{
    writeAll(file(pageName(1)), pageFile("one"));
    writeAll(file(pageName(2)), pageFile("two"));
    ReadOnlyBind readOnly(m_dir->path());
    if (!readOnly.active)
        QSKIP(kNoReadOnlyMount);

    QTemporaryDir elsewhere;
    Child child;
    startSavingElsewhere(child, elsewhere.path());
    QVERIFY2(child.waitFor("ready"), child.output.constData());
    QVERIFY(child.run("cell 2 2 first"));
    QVERIFY(child.run("grade 2"));
    QVERIFY(child.run("cell 3 2 second"));
    QVERIFY(child.run("grade 1"));
    QVERIFY(child.run("cell 3 2 again"));
    child.send("close");
    QVERIFY(child.finish());
    QCOMPARE(child.lines(QStringLiteral("error")), QStringList());
    QCOMPARE(child.lines(QStringLiteral("folder")).size(), 1);

    // Grade 1's row 2 holds the original text, "first" and then "again" in columns 1 to 3.
    // Returning to grade 1 kept the earlier edit.
    QVERIFY2(readAll(elsewhere.filePath(pageName(1))).contains("one,first,again,"), child.output.constData());
    QVERIFY2(readAll(elsewhere.filePath(pageName(2))).contains("two,,second,"), child.output.constData());
    QCOMPARE(readAll(file(pageName(1))), pageFile("one"));
    QCOMPARE(readAll(file(pageName(2))), pageFile("two"));
}

// After saving into another folder the program works there: a second copy
// started on that folder finds it open and brings this window forward, and
// the lock goes when the program ends.
void FaultTest::savedElsewhereTheLockGoesAlong()
{
    writeAll(file(pageName(1)), pageFile("kept"));
    ReadOnlyBind readOnly(m_dir->path());
    if (!readOnly.active)
        QSKIP(kNoReadOnlyMount);

    QTemporaryDir elsewhere;
    Child first;
    startSavingElsewhere(first, elsewhere.path());
    QVERIFY2(first.waitFor("ready"), first.output.constData());
    QVERIFY(first.run("cell 2 2 moved"));
    QVERIFY(first.run("save"));
    QCOMPARE(first.lines(QStringLiteral("error")), QStringList());
    // After the save into the other folder, the lock is held there, which is what makes the second
    // copy below refuse to start.
    QVERIFY(QFileInfo::exists(elsewhere.filePath(QStringLiteral("vigilo.lock"))));

    Child second;
    second.start(elsewhere.path());
    QVERIFY(second.finish());
    QCOMPARE(second.process.exitCode(), 1);
    QVERIFY2(second.text().contains(QStringLiteral("すでに開いています")), second.output.constData());
    QVERIFY(first.waitFor("this window comes to the front", 5000));

    first.send("close");
    QVERIFY(first.finish());
    QCOMPARE(first.process.exitCode(), 0);
    QVERIFY(!QFileInfo::exists(elsewhere.filePath(QStringLiteral("vigilo.lock"))));
    QVERIFY(readAll(elsewhere.filePath(pageName(1))).contains("kept,moved,"));
}

void FaultTest::closeRequestedBySignalSaves_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("dialogOpen");
    QTest::newRow("SIGTERM") << int(SIGTERM) << false;
    QTest::newRow("SIGHUP") << int(SIGHUP) << false;
    QTest::newRow("SIGINT") << int(SIGINT) << false;
    // The version box is opened first, so the signal arrives while a dialog is showing.
    QTest::newRow("SIGTERM over the version box") << int(SIGTERM) << true;
}

void FaultTest::closeRequestedBySignalSaves()
{
    QFETCH(int, number);
    QFETCH(bool, dialogOpen);
    Child child;
    child.start(m_dir->path());
    QVERIFY(child.waitFor("ready"));
    QVERIFY(child.run("cell 3 5 signalled"));
    QVERIFY(child.run("grade 2"));
    QVERIFY(child.run("cell 4 6 second"));
    if (dialogOpen) {
        child.send("about");
        // The pause gives the box time to open before the signal is sent.
        QTest::qWait(300);
    }
    child.signal(number);
    QVERIFY2(child.finish(), child.output.constData());
    // A normal exit with code 0 shows that the signal ran the orderly close and did not kill the
    // process.
    QCOMPARE(child.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.process.exitCode(), 0);

    // Grade 2's edit must be on disk too, so the close saves every edited grade, not just the
    // current one.
    const test::DiskPages back = test::ReadPagesBack(m_dir->path() + QLatin1Char('/'), 1, kBase);
    QVERIFY(back.loaded);
    QCOMPARE(back.cell(0, 5, 3), QStringLiteral("signalled"));
    const test::DiskPages second = test::ReadPagesBack(m_dir->path() + QLatin1Char('/'), 2, kBase);
    QVERIFY(second.loaded);
    QCOMPARE(second.cell(0, 6, 4), QStringLiteral("second"));
    QVERIFY(readAll(file(QStringLiteral("vigilo.ini"))).contains("Init=2"));
    QVERIFY(QFileInfo::exists(file(kBase + QStringLiteral(".cls"))));
}

void FaultTest::closeRequestedOverStartUpBoxes_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QByteArray>("classFile");
    QTest::addColumn<QByteArray>("boxShown");
    // A class file that cannot be read: an error and a notice wait in turn
    // inside the window's construction.
    QTest::newRow("SIGTERM over a start-up error") << int(SIGTERM) << QByteArray("x,y,z\r\n") << QByteArray("error: ");
    // With no class file, the wait is for "ready" while the first-start notice is open.
    QTest::newRow("SIGHUP over the first-start notice") << int(SIGHUP) << QByteArray() << QByteArray("ready");
    QTest::newRow("SIGINT over the first-start notice") << int(SIGINT) << QByteArray() << QByteArray("ready");
}

void FaultTest::closeRequestedOverStartUpBoxes()
{
    QFETCH(int, number);
    QFETCH(QByteArray, classFile);
    QFETCH(QByteArray, boxShown);
    const QString classes = file(kBase + QStringLiteral(".cls"));
    if (!classFile.isEmpty())
        writeAll(classes, classFile);
    // Writing the page file first keeps a not-found box from opening before the box under test.
    writeAll(file(pageName(1)), pageFile("kept")); // no "not found" box first
    Child child;
    child.start(m_dir->path(), {QStringLiteral("VIGILO_MODAL=1")});
    QVERIFY(child.waitFor(boxShown));
    QTest::qWait(300); // the box is open and waits
    QVERIFY2(child.process.state() == QProcess::Running, child.output.constData());
    child.signal(number);
    QVERIFY2(child.finish(), child.output.constData());
    QCOMPARE(child.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.process.exitCode(), 0);
    // The closing sequence ran: the settings were written, and a file that
    // could not be read was left as it was.
    QVERIFY2(readAll(file(QStringLiteral("vigilo.ini"))).contains("Init="), child.output.constData());
    if (!classFile.isEmpty())
        QCOMPARE(readAll(classes), classFile);
    QVERIFY(readAll(file(pageName(1))).contains("kept"));
}

void FaultTest::fileSizeLimitIsReportedNotFatal()
{
    const QByteArray old = pageFile("old");
    writeAll(file(pageName(1)), old);
    Child child;
    child.process.setChildProcessModifier([] {
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // 200 bytes is room for the class file but not for a page file, so the page save exceeds
        // the limit.
        limit.rlim_cur = 200; // the class file fits, a page file does not
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    child.start(m_dir->path(), {QStringLiteral("VIGILO_ANSWERS=0")});
    QVERIFY(child.waitFor("ready"));
    QVERIFY(child.run("cell 1 2 new"));
    child.send("close");
    QVERIFY2(child.finish(), child.output.constData());
    QCOMPARE(child.process.exitStatus(), QProcess::NormalExit);
    const QStringList questions = child.lines(QStringLiteral("question"));
    QCOMPARE(questions.size(), 1);
    QVERIFY2(questions[0].contains(pageName(1)) && questions[0].contains(QStringLiteral("ファイルが大きすぎます")),
             qPrintable(questions[0]));
    // The failed save must leave the old bytes in place and no temporary file behind.
    QCOMPARE(readAll(file(pageName(1))), old);
    QCOMPARE(strays(m_dir->path()), QStringList());
}

void FaultTest::strayTemporariesRemovedAtStart()
{
    writeAll(file(pageName(1)), pageFile("whole"));
    // With no line end, the class file may be cut short. The temporary beside it is therefore
    // kept.
    writeAll(file(kBase + QStringLiteral(".cls")), "0,0,0"); // no line end: maybe cut short
    // This temporary matches the save pattern and sits beside a whole page file, so it alone is
    // removed.
    const QStringList removed{pageName(1) + QStringLiteral(".Ab12Cd")};
    const QStringList kept{
        pageName(2) + QStringLiteral(".Xy34Zw"),      // its file is missing: the only copy
        kBase + QStringLiteral(".cls.Qq11Rr"),          // beside a file that may be cut short
        pageName(1) + QStringLiteral(".bak"),           // not the save's pattern
        pageName(1) + QStringLiteral(".Ab12C"),
        pageName(1) + QStringLiteral(".Ab12Cde"),
        pageName(1) + QStringLiteral(".Ab-2Cd"),
    };
    for (const QString &name : removed + kept)
        writeAll(file(name), pageFile("stray"));

    Child child;
    child.start(m_dir->path());
    QVERIFY(child.waitFor("ready"));
    for (const QString &name : removed) {
        QVERIFY2(!QFileInfo::exists(file(name)), qPrintable(name));
        // Each removal must be written to the log as "removed " plus the full path.
        QVERIFY2(child.text().contains(QStringLiteral("removed ") + file(name)), child.output.constData());
    }
    for (const QString &name : kept)
        QVERIFY2(QFileInfo::exists(file(name)), qPrintable(name));
    QCOMPARE(child.lines(QStringLiteral("error")), QStringList());
    // Said in the log, not in a box.
    QVERIFY(!child.lines(QStringLiteral("info")).join(QString()).contains(QStringLiteral("Ab12Cd")));
    child.send("close");
    QVERIFY(child.finish());
}

void FaultTest::hugeLinesReadQuicklyAndQuoteShort_data()
{
    QTest::addColumn<QString>("ext");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");
    // 4 << 20 is 4194304 bytes of 'x'. The loop below writes 2 << 20 copies of "7,", which is the
    // same 4 MiB split into fields.
    const QByteArray mb4(4 << 20, 'x');
    QByteArray commas;
    for (int i = 0; i < (2 << 20); ++i)
        commas += "7,";
    QTest::newRow("class file, 4 MB field") << ".cls" << mb4
                                            << QStringLiteral("監督2026.cls の 1 行目: 1年の学級数 '%1…' は整数ではありません").arg(QString(40, QLatin1Char('x')));
    QTest::newRow("class file, 4 MB of fields") << ".cls" << commas << QStringLiteral("監督2026.cls の 2 行目: 学年 '' は整数ではありません");
    QTest::newRow("roster, 4 MB of fields") << ".dat" << commas << QString();
    QTest::newRow("page file, 4 MB of fields") << ".da1" << commas << QString();
    QTest::newRow("page file, 4 MB name") << ".da1" << mb4 << QString();
    QTest::newRow("page file, 4 MB cell") << ".da1" << "p,,,\r\n" + mb4 << QString();
    QByteArray shortLines;
    // 1 << 18 lines of four bytes each make 1 MiB of settings lines.
    for (int i = 0; i < (1 << 18); ++i)
        shortLines += "a=\r\n";
    QTest::newRow("settings, 4 MB value") << "/vigilo.ini" << "[Window]\r\nLeft=" + mb4 << QString();
    QTest::newRow("settings, 1 MB of lines") << "/vigilo.ini" << "[Window]\r\n" + shortLines << QString();
}

void FaultTest::hugeLinesReadQuicklyAndQuoteShort()
{
    QFETCH(QString, ext);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    // A leading '/' marks a fixed file name. "/vigilo.ini" becomes "vigilo.ini", and ".cls"
    // becomes kBase + ".cls".
    const QString name = ext.startsWith(QLatin1Char('/')) ? ext.mid(1) : kBase + ext;
    writeAll(file(name), bytes);
    QElapsedTimer timer;
    timer.start();
    Child child;
    child.start(m_dir->path());
    QVERIFY2(child.waitFor("ready"), child.output.right(300).constData());
    QVERIFY(child.run("grade 1")); // the window has been drawn by the time this is answered
    const qint64 ms = timer.elapsed();
    const QStringList errors = child.lines(QStringLiteral("error"));
    if (error.isEmpty()) {
        QCOMPARE(errors, QStringList());
    } else {
        QCOMPARE(errors, QStringList{error});
    }
    // Every output line must stay under 400 characters, which proves that huge fields are quoted
    // in shortened form.
    for (const QString &line : child.text().split(QLatin1Char('\n')))
        QVERIFY2(line.size() < 400, qPrintable(line.left(100)));
    // A quadratic reader takes many seconds here; the whole start is well
    // under two seconds on the CI machine, more under the sanitizers.
    QVERIFY2(ms < 10000, qPrintable(QString::number(ms)));
    qInfo("start with %s: %lld ms", qPrintable(QString::fromLatin1(QTest::currentDataTag())), ms);
    child.send("close");
    QVERIFY(child.finish());
    // A file that was not read whole is not written back.
    if (!error.isEmpty())
        QCOMPARE(readAll(file(name)), bytes);
}

void FaultTest::systemErrorsInJapanese_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason");
    QTest::newRow("folder replaced by a file") << "not a folder" << QStringLiteral("フォルダーではありません");
    QTest::newRow("folder removed") << "gone" << QStringLiteral("保存先のフォルダーが見つかりません");
    QTest::newRow("page file replaced by a folder") << "is a folder" << QStringLiteral("フォルダーになっています");
    QTest::newRow("disk full") << "full" << QStringLiteral("ディスクがいっぱいです");
    QTest::newRow("read-only file system") << "read-only" << QStringLiteral("読み取り専用");
}

// The fault comes while the program runs; the explicit save then reports it
// in Japanese, naming the file, and the old bytes stay.
void FaultTest::systemErrorsInJapanese()
{
    QFETCH(QString, fault);
    QFETCH(QString, reason);
    QString dataDir = m_dir->path() + QStringLiteral("/data");
    QVERIFY(QDir().mkdir(dataDir));
    // The guard detaches the small tmpfs when the function leaves, including through QSKIP or a
    // failed check.
    struct Unmount {
        QByteArray where;
        ~Unmount()
        {
            if (!where.isEmpty())
                ::umount2(where.constData(), MNT_DETACH);
        }
    } unmount;
    if (fault == QLatin1String("full")) {
        // A 64 KiB tmpfs lets the filler below fill the disk in a few dozen writes.
        if (::mount("tmpfs", QFile::encodeName(dataDir).constData(), "tmpfs", 0, "size=64k") != 0)
            QSKIP("cannot mount a small tmpfs here (needs root and mount rights)");
        unmount.where = QFile::encodeName(dataDir);
    }
    const QByteArray old = pageFile("old");
    writeAll(dataDir + QLatin1Char('/') + pageName(1), old);

    Child child;
    child.start(dataDir, {QStringLiteral("XDG_DATA_HOME=") + m_perUser});
    QVERIFY(child.waitFor("ready"));
    QVERIFY(child.run("cell 1 2 new"));

    // Held in a pointer, so the read-only mount is made only after the edit and lasts until the
    // reset below.
    std::unique_ptr<ReadOnlyBind> readOnly;
    if (fault == QLatin1String("not a folder") || fault == QLatin1String("gone")) {
        // The folder is moved away while the child still runs. For "not a folder", a plain file
        // then takes its name.
        QVERIFY(QDir().rename(dataDir, dataDir + QStringLiteral("-moved")));
        if (fault == QLatin1String("not a folder"))
            writeAll(dataDir, "a file now");
    } else if (fault == QLatin1String("is a folder")) {
        QVERIFY(QFile::remove(dataDir + QLatin1Char('/') + pageName(1)));
        QVERIFY(QDir().mkdir(dataDir + QLatin1Char('/') + pageName(1)));
    } else if (fault == QLatin1String("full")) {
        QFile filler(dataDir + QStringLiteral("/filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(1024, 'x');
        // Writes 1 KiB blocks until one comes back short, which leaves the file system full. The
        // file is unbuffered, so each write reaches the disk at once.
        while (filler.write(block) == block.size()) {
        }
    } else if (fault == QLatin1String("read-only")) {
        readOnly = std::make_unique<ReadOnlyBind>(dataDir);
        if (!readOnly->active)
            QSKIP(kNoReadOnlyMount);
    }

    QVERIFY(child.run("save"));
    const QStringList errors = child.lines(QStringLiteral("error"));
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].contains(reason), qPrintable(errors[0]));
    QVERIFY2(errors[0].contains(pageName(1)), qPrintable(errors[0]));
    // No system text in English.
    static const QRegularExpression english(QStringLiteral("[A-Za-z]{4,} [A-Za-z]{2,}"));
    QVERIFY2(!english.match(errors[0]).hasMatch(), qPrintable(errors[0]));
    // Only in these two faults is the old file still at its path. In the others it was moved,
    // replaced or deleted by the test.
    if (fault == QLatin1String("full") || fault == QLatin1String("read-only"))
        QCOMPARE(readAll(dataDir + QLatin1Char('/') + pageName(1)), old);
    // The read-only mount is removed before the kill. The child is killed, so no closing save runs
    // on the faulted folder.
    readOnly.reset();

    child.signal(SIGKILL);
    child.finish();
}

void FaultTest::settingsFolderReportedOnceWithoutRetry()
{
    // A folder in place of the settings file makes its write fail on every attempt.
    QVERIFY(QDir().mkdir(file(QStringLiteral("vigilo.ini"))));
    Child child;
    child.start(m_dir->path());
    QVERIFY(child.waitFor("ready"));
    QVERIFY(child.run("cell 1 2 kept"));
    child.send("close");
    QVERIFY(child.finish());
    // No question means no retry was offered. The page file must still be saved despite the
    // settings error.
    QCOMPARE(child.lines(QStringLiteral("question")), QStringList());
    const QStringList errors = child.lines(QStringLiteral("error"));
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].contains(QStringLiteral("vigilo.ini")) && errors[0].contains(QStringLiteral("フォルダーになっています")),
             qPrintable(errors[0]));
    QVERIFY(readAll(file(pageName(1))).contains("kept"));
}

// Root reads everything: the program runs as another user for this one.
namespace {

// True when others may read and run the file and every folder from its parent up to the root is
// searchable by others. The loop ends at the root or when cdUp fails.
bool reachableByOthers(const QString &path)
{
    QFileInfo info(path);
    if (!(info.permissions() & QFileDevice::ReadOther) || !(info.permissions() & QFileDevice::ExeOther))
        return false;
    for (QDir dir = info.absoluteDir();; ) {
        if (!(QFileInfo(dir.absolutePath()).permissions() & QFileDevice::ExeOther))
            return false;
        if (dir.isRoot() || !dir.cdUp())
            return true;
    }
}

} // namespace

void FaultTest::unreadableFileNamedInJapanese()
{
    constexpr uid_t kNobody = 65534;
    if (::geteuid() != 0)
        QSKIP("needs root to start the program as another user");
    const QString dataDir = m_dir->path() + QStringLiteral("/data");
    QVERIFY(QDir().mkdir(dataDir));
    // The test folder is opened for searching, so the other user can reach dataDir.
    QVERIFY(::chmod(QFile::encodeName(m_dir->path()).constData(), 0755) == 0);
    // dataDir belongs to the other user and is writable by it. The page file stays owned by root
    // with mode 0600, so it cannot be read.
    QVERIFY(::chown(QFile::encodeName(dataDir).constData(), kNobody, kNobody) == 0);
    const QString page = dataDir + QLatin1Char('/') + pageName(1);
    writeAll(page, pageFile("secret"));
    QVERIFY(::chmod(QFile::encodeName(page).constData(), 0600) == 0);
    // A file the teacher made read-only in a writable folder.
    const QString classes = dataDir + QLatin1Char('/') + kBase + QStringLiteral(".cls");
    writeAll(classes, "0,0,0\r\n");
    QVERIFY(::chown(QFile::encodeName(classes).constData(), kNobody, kNobody) == 0);
    QVERIFY(::chmod(QFile::encodeName(classes).constData(), 0444) == 0);
    // access() answers for root; the child runs as another user, who needs
    // every folder on the way searchable and the program readable.
    if (!reachableByOthers(QStringLiteral(VIGILO_DRIVEN)))
        QSKIP("the test program is not reachable for other users");

    Child child;
    child.process.setChildProcessModifier([] {
        // The group is dropped before the user, because once the user is no longer root, setgid is
        // refused. Any failure ends the child with code 99.
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(99);
    });
    // HOME and the runtime folder point at dataDir, the only folder the other user can write to.
    child.start(dataDir, {QStringLiteral("HOME=") + dataDir, QStringLiteral("XDG_RUNTIME_DIR=") + dataDir,
                          QStringLiteral("VIGILO_ANSWERS=0")});
    QVERIFY2(child.waitFor("ready"), child.output.constData());
    const QStringList errors = child.lines(QStringLiteral("error"));
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].startsWith(QStringLiteral("'%1' を読み込めませんでした: ファイルへのアクセスが拒否されました。").arg(page)),
             qPrintable(errors[0]));
    // Changing a class count gives the save a class file to write, which meets the read-only file.
    QVERIFY(child.run("classes 1 4"));
    QVERIFY(child.run("save"));
    // The first error is the start-up read error, so only the later ones belong to the save.
    const QStringList saveErrors = child.lines(QStringLiteral("error")).mid(1);
    QCOMPARE(saveErrors.size(), 1);
    QVERIFY2(saveErrors[0].contains(QStringLiteral("'%1' を保存できませんでした: ファイルへのアクセスが拒否されました。").arg(classes)),
             qPrintable(saveErrors[0]));
    child.send("close");
    QVERIFY(child.finish());
    // Not read, so not overwritten; read-only, so not replaced.
    QCOMPARE(readAll(page), pageFile("secret"));
    QCOMPARE(readAll(classes), QByteArray("0,0,0\r\n"));
}

// A rename reaches the disk only once its folder is synced.
void FaultTest::folderSyncedAfterRename()
{
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty())
        QSKIP("strace is not installed");
    const QString log = m_dir->path() + QStringLiteral("-strace.log");
    QProcess probe;
    // A trial run under strace tells whether tracing is allowed before the real child is started.
    probe.start(strace, {QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("true")});
    if (!probe.waitForFinished() || probe.exitCode() != 0)
        QSKIP("strace cannot trace here (ptrace not allowed)");

    // The child is started by hand because the program to run is strace itself. -f follows the
    // program's own threads and processes into the log.
    Child child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VIGILO_PROGRAM"), m_dir->path() + QStringLiteral("/vigilo"));
    env.insert(QStringLiteral("VIGILO_TODAY"), QStringLiteral("2026-05-01"));
    child.process.setProcessEnvironment(env);
    child.process.setProcessChannelMode(QProcess::MergedChannels);
    child.process.start(strace, {QStringLiteral("-f"), QStringLiteral("-o"), log, QStringLiteral("-e"),
                                 QStringLiteral("trace=openat,rename,renameat,renameat2,fsync,fdatasync"),
                                 QStringLiteral(VIGILO_DRIVEN)});
    QVERIFY(child.waitFor("ready"));
    QVERIFY(child.run("cell 1 2 synced"));
    QVERIFY(child.run("save"));
    QVERIFY(child.run("cell 2 2 again"));
    child.send("close");
    QVERIFY(child.finish());

    // After each rename of a data file: the folder opened, then synced.
    const QStringList calls = QString::fromUtf8(readAll(log)).split(QLatin1Char('\n'));
    int renames = 0;
    for (int i = 0; i < calls.size(); ++i) {
        // Only renames that mention a grade-1 page file count. Other renames and lines are
        // skipped.
        if (!calls[i].contains(QStringLiteral("rename(")) || !calls[i].contains(QStringLiteral(".da1")))
            continue;
        ++renames;
        static const QRegularExpression openDir(QStringLiteral("O_DIRECTORY.*= (\\d+)$"));
        bool synced = false;
        // Within the five lines after the rename, an openat with O_DIRECTORY must return a
        // descriptor N. Within the three lines after that, "fsync(N)" must appear.
        for (int j = i + 1; j < std::min<qsizetype>(calls.size(), i + 6) && !synced; ++j) {
            const auto m = openDir.match(calls[j]);
            if (!m.hasMatch())
                continue;
            for (int k = j + 1; k < std::min<qsizetype>(calls.size(), j + 4); ++k)
                synced = synced || calls[k].contains(QStringLiteral("fsync(%1)").arg(m.captured(1)));
        }
        QVERIFY2(synced, qPrintable(calls.mid(i, 6).join(QLatin1Char('\n'))));
    }
    QCOMPARE(renames, 2); // one for each edit: the autosave, the explicit save or the close
    QFile::remove(log);
}

void FaultTest::killDuringSavesLeavesOldOrNewBytes()
{
    int rounds = kKillRounds;
    if (qEnvironmentVariableIsSet("VIGILO_KILL_ROUNDS"))
        rounds = qEnvironmentVariableIntValue("VIGILO_KILL_ROUNDS");
    const QByteArray original = pageFile("0");
    // Every grade starts with the same bytes, which checkWholePageFile accepts as unchanged.
    for (int g = 1; g <= kGrades; ++g)
        writeAll(file(pageName(g)), original);

    int straysSeen = 0;
    int savesSeen = 0;
    for (int round = 0; round < rounds; ++round) {
        Child child;
        child.start(m_dir->path());
        QVERIFY2(child.waitFor("ready"), child.output.constData());
        // The previous kill's temporary files are gone once the program runs.
        QCOMPARE(strays(m_dir->path()), QStringList());
        // The wait for "saved 1" makes sure at least one save happened before the kill. The random
        // 1 to 119 ms delay spreads the kills over the program's saves.
        child.send("churn");
        QVERIFY(child.waitFor("saved 1"));
        QTest::qSleep(QRandomGenerator::global()->bounded(1, 120));
        child.signal(SIGKILL);
        QVERIFY(child.finish());
        // The totals below are only reported, not checked.
        savesSeen += int(child.output.count("saved "));
        straysSeen += int(strays(m_dir->path()).size());
        for (int g = 1; g <= kGrades; ++g) {
            // After each kill, every grade's file must be either untouched or one whole save.
            const QString problem = checkWholePageFile(file(pageName(g)), original);
            QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("round %1, grade %2: %3").arg(round).arg(g).arg(problem)));
        }
    }
    Child last;
    last.start(m_dir->path());
    QVERIFY(last.waitFor("ready"));
    QCOMPARE(strays(m_dir->path()), QStringList());
    last.send("close");
    QVERIFY(last.finish());
    qInfo("%d kills during %d saves; %d temporary files left by a kill, all removed at the next start",
          rounds, savesSeen, straysSeen);
}

// A frozen PC, a power cut, a forced restart: the program is killed while
// the teacher works. Everything edited more than two seconds before is in
// the files, no file is torn, and no temporary file outlives the next start.
void FaultTest::hardStopLosesOnlyTheLastSeconds()
{
    int rounds = kHardStops;
    if (qEnvironmentVariableIsSet("VIGILO_HARD_STOPS"))
        rounds = qEnvironmentVariableIntValue("VIGILO_HARD_STOPS");
    int editsChecked = 0;
    int editsTooLate = 0;
    qint64 worked = 0;
    for (int round = 0; round < rounds; ++round) {
        Child child;
        child.start(m_dir->path());
        QVERIFY2(child.waitFor("ready"), child.output.constData());
        QCOMPARE(strays(m_dir->path()), QStringList());
        child.send("script");
        // Work lasts between 500 and 4999 ms before the kill.
        const int workMs = QRandomGenerator::global()->bounded(500, 5000);
        // Waiting for text the child never prints simply collects output for workMs. The wait
        // returns false when the time is up.
        QVERIFY(!child.waitFor("no such line", workMs));
        const qint64 killedAt = QDateTime::currentMSecsSinceEpoch();
        child.signal(SIGKILL);
        QVERIFY(child.finish());
        worked += workMs;

        // The edits of this round, each into a cell of its own.
        std::array<std::optional<SchoolYearDocument>, kGrades> files;
        for (const QString &line : child.text().split(QLatin1Char('\n'))) {
            const QStringList w = line.split(QLatin1Char(' '));
            // Only lines of the form "edit grade row column text time" are checked. The last field
            // is the edit's time in milliseconds since the epoch.
            if (w.size() != 6 || w[0] != QLatin1String("edit"))
                continue;
            // Edits made within kMayLoseMs of the kill are counted but not checked.
            if (killedAt - w[5].toLongLong() <= kMayLoseMs) {
                ++editsTooLate;
                continue;
            }
            const int grade = w[1].toInt();
            // Each grade's file is read at most once per round, on the first edit that needs it.
            auto &read = files[size_t(grade - 1)];
            if (!read) {
                read.emplace(2026);
                YearFiles yearFiles(m_dir->path() + QLatin1Char('/'), kBase);
                const PagesLoadResult loaded = LoadPages(*read, yearFiles, grade);
                QVERIFY2(loaded.outcome == PagesLoad::Loaded,
                         qPrintable(QStringLiteral("round %1, grade %2: %3")
                                        .arg(round)
                                        .arg(grade)
                                        .arg(loaded.error ? loaded.error->message() : QStringLiteral("no file"))));
            }
            // The edited cell is looked up on the grade's last page.
            const int lastPage = read->pageCount(grade) - 1;
            QVERIFY2(read->cell(grade, lastPage, w[2].toInt(), w[3].toInt()) == w[4],
                     qPrintable(QStringLiteral("round %1: the edit \"%2\", %3 ms before the stop, is not in the file")
                                    .arg(round)
                                    .arg(line)
                                    .arg(killedAt - w[5].toLongLong())));
            ++editsChecked;
        }
    }
    Child last;
    last.start(m_dir->path());
    QVERIFY(last.waitFor("ready"));
    QCOMPARE(strays(m_dir->path()), QStringList());
    last.send("close");
    QVERIFY(last.finish());
    // More checked edits than rounds shows that the rounds produced edits old enough to check.
    QVERIFY(editsChecked > rounds); // the check saw work to check
    qInfo("%d hard stops after %lld s of editing: %d edits made more than %lld ms before a stop were all in "
          "the files; %d later edits not checked",
          rounds, worked / 1000, editsChecked, kMayLoseMs, editsTooLate);
}

QTEST_GUILESS_MAIN(FaultTest)
#include "FaultTest.moc"
