/*
 * Exercises the data-file calls (replaceFile, readWholeFile, renameOver, probeWritable) and
 * DataFolderLock against real folders. QtTest runs init() before every test function, so each one
 * gets an empty temporary folder, and path() places names inside it. Failures come back as
 * VigiloError, and the tests check its Japanese message for the reason and the native-separator
 * path. Several tests list the folder with hidden and system entries included, to show that a
 * replace, successful or not, leaves only the expected files behind. Tests that need one
 * platform's behaviour skip themselves elsewhere.
 */
#include "store/files/DataFolderLock.h"
#include "store/files/FileAccess.h"
#include "store/model/VigiloError.h"
#include "StoreTestUtil.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <memory>
#include <thread>

#ifdef Q_OS_LINUX
#include <sys/mount.h>
#endif
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace vigilo;
using vigilo::test::readFile;
using vigilo::test::writeFile;

class FileAccessTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void replaceAndReadInFolderWithJapaneseAndSpaces();
    void readFailuresNamedInJapanese_data();
    void readFailuresNamedInJapanese();
    void readOnlyFileIsNotReplaced();
    void fileHeldByAnotherProgram_data();
    void fileHeldByAnotherProgram();
    void replaceKeepsModeAndLink();
    void lockKeepsSecondHolderOut();
    void lockOfDeadProcessIsTakenOver();
    void lockInReadOnlyFolderIsUnavailable();

private:
    // Replaced in init(); the previous QTemporaryDir is destroyed then and, by Qt's default,
    // removes its folder with everything left in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Only valid after init() has run, since it dereferences m_dir.
    QString path(const QString &name) const { return m_dir->filePath(name); }
};

void FileAccessTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
}

// Where Windows keeps a teacher's documents: Japanese user names and
// folders with spaces, through every call that takes a path.
void FileAccessTest::replaceAndReadInFolderWithJapaneseAndSpaces()
{
    const QString folder = path(QStringLiteral("Users/先生/Documents/監督 2026"));
    QVERIFY(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/監督2026.da1");
    // 0 means the folder can be written; lockInReadOnlyFolderIsUnavailable shows the failing case
    // returns an errno value such as EROFS.
    QCOMPARE(probeWritable(folder), 0);
    // The first call creates the file and the second replaces an existing one, so both cases go
    // through the Japanese path with spaces.
    replaceFile(file, "1\r\n");
    replaceFile(file, "\x8A\xC4\x93\xC2\r\n"); // 監督
    QCOMPARE(readWholeFile(file), QByteArray("\x8A\xC4\x93\xC2\r\n"));
    // Hidden and system entries are listed as well, so any temporary file left by the replace
    // would show up here.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"監督2026.da1"});

    const QString copy = folder + QStringLiteral("/写し 1.da1");
    writeFile(copy, "copy\r\n");
    // renameOver returns 0 on success and moves the copy over the existing file, so afterwards
    // only the target name holds the bytes.
    QCOMPARE(renameOver(copy, file), 0);
    QCOMPARE(readFile(file), QByteArray("copy\r\n"));
    QVERIFY(!QFileInfo::exists(copy));
}

void FileAccessTest::readFailuresNamedInJapanese_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    // folder.da1 is made by the test itself, so this row reads a directory where a file is
    // expected.
    QTest::newRow("a folder in the file's place") << "folder.da1" << "ファイルのあるべき所がフォルダーになっています";
    QTest::newRow("missing") << "missing.da1" << "ファイルが見つかりません";
    // A missing parent folder gives the same reason as a missing file.
    QTest::newRow("folder missing") << "gone/監督2026.da1" << "ファイルが見つかりません";
}

void FileAccessTest::readFailuresNamedInJapanese()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    // Made in every row; only the first row reads it, and the others leave it alone.
    QVERIFY(QDir().mkdir(path("folder.da1")));
    try {
        readWholeFile(path(name));
        QFAIL("read without an error");
    } catch (const VigiloError &e) {
        // startsWith lets the message go on after the reason; the path is compared in native form,
        // with backslashes on Windows.
        QVERIFY2(e.message().startsWith(QStringLiteral("'%1' を読み込めませんでした: %2。")
                                            .arg(QDir::toNativeSeparators(path(name)), reason)),
                 qPrintable(e.message()));
    }
}

void FileAccessTest::readOnlyFileIsNotReplaced()
{
#ifdef Q_OS_UNIX
    // geteuid() of 0 ignores permission bits, so the refusal could not be seen.
    if (::geteuid() == 0)
        QSKIP("root may write to any file");
#endif
    writeFile(path("a.dat"), "old\r\n");
    // Without any write bit, replaceFile must fail rather than write the file or swap a new one
    // into its place.
    QVERIFY(QFile::setPermissions(path("a.dat"), QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup));
    try {
        replaceFile(path("a.dat"), "new\r\n");
        QFAIL("a read-only file was replaced");
    } catch (const VigiloError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("ファイルへのアクセスが拒否されました")), qPrintable(e.message()));
    }
    // Write permission is given back before the contents and the folder listing are checked.
    QFile::setPermissions(path("a.dat"), QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(readFile(path("a.dat")), QByteArray("old\r\n"));
    // The failed replace must leave neither a temporary file nor a changed original.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"a.dat"});
}

// A spreadsheet, an indexer or a virus scanner holding a data file open
// without sharing: a short hold is waited out, a long one is reported as
// such, and the file keeps its bytes.
void FileAccessTest::fileHeldByAnotherProgram_data()
{
    QTest::addColumn<bool>("save");   // else read
    QTest::addColumn<int>("holdMs");  // how long the other program holds the file
    QTest::addColumn<bool>("succeeds");
    // 300 ms is meant to fall within the waiting done by replaceFile and readWholeFile, and 4000
    // ms to outlast it; the succeeds column records which outcome each hold must give.
    QTest::newRow("save, held briefly") << true << 300 << true;
    QTest::newRow("save, held throughout") << true << 4000 << false;
    QTest::newRow("read, held briefly") << false << 300 << true;
    QTest::newRow("read, held throughout") << false << 4000 << false;
}

void FileAccessTest::fileHeldByAnotherProgram()
{
#ifndef Q_OS_WIN
    QSKIP("Windows sharing modes: other systems do not lock a file against replacing or reading");
#else
    QFETCH(bool, save);
    QFETCH(int, holdMs);
    QFETCH(bool, succeeds);
    const QString file = path(QStringLiteral("監督 2026.da1"));
    writeFile(file, "old\r\n");
    // Sharing is checked per handle, so a handle of this process stands
    // for the other program.
    HANDLE held = CreateFileW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(file).utf16()),
                              GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Share mode 0 means no other handle may read or write the file while this one is open.
    QVERIFY(held != INVALID_HANDLE_VALUE);
    // The handle is closed on another thread while the main thread is already inside replaceFile
    // or readWholeFile, so the call finds the file free part way through its waiting.
    std::thread holder([&] {
        ::Sleep(DWORD(holdMs));
        CloseHandle(held);
    });
    QString error;
    QByteArray read;
    try {
        if (save)
            replaceFile(file, "new\r\n");
        else
            read = readWholeFile(file);
    } catch (const VigiloError &e) {
        error = e.message();
    }
    // Joined before any check, so the handle is closed before readFile and before the folder is
    // removed.
    holder.join();

    if (succeeds) {
        QCOMPARE(error, QString());
        // A save is checked on disk; a read is checked by the bytes it returned.
        QCOMPARE(save ? readFile(file) : read, save ? QByteArray("new\r\n") : QByteArray("old\r\n"));
    } else {
        QVERIFY2(error.contains(QStringLiteral("ほかのプログラムがこのファイルを使用中です")), qPrintable(error));
        // The message has to name the file in native form as well as the reason.
        QVERIFY2(error.contains(QDir::toNativeSeparators(file)), qPrintable(error));
        QCOMPARE(readFile(file), QByteArray("old\r\n"));
    }
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList{QStringLiteral("監督 2026.da1")});
#endif
}

// A replaced file is a new file: it must not lose what the old one had.
void FileAccessTest::replaceKeepsModeAndLink()
{
#ifdef Q_OS_WIN
    QSKIP("Unix permission bits and symbolic links");
#endif
    writeFile(path("a.dat"), "old\r\n");
    QVERIFY(QFile::setPermissions(path("a.dat"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    replaceFile(path("a.dat"), "new\r\n");
    QCOMPARE(readFile(path("a.dat")), QByteArray("new\r\n"));
    // 0x7077 keeps Qt's owner, group and other bits and drops the User bits, which only repeat
    // whichever class applies to the current user.
    const auto ownerGroupOther = QFile::permissions(path("a.dat")) & 0x7077;
    QCOMPARE(ownerGroupOther, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);

    // On Unix, QFile::link makes a symbolic link.
    QVERIFY(QFile::link(path("a.dat"), path("link.dat")));
    // Replacing through the link must write the target and keep link.dat a link rather than
    // turning it into a plain file.
    replaceFile(path("link.dat"), "through\r\n");
    QVERIFY(QFileInfo(path("link.dat")).isSymLink());
    QCOMPARE(readFile(path("a.dat")), QByteArray("through\r\n"));
    // Two entries: a.dat and the link itself, with no temporary file.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);
}

void FileAccessTest::lockKeepsSecondHolderOut()
{
    // Held in a unique_ptr so it can be destroyed part way through the test.
    auto first = std::make_unique<DataFolderLock>(path("vigilo.lock"));
    QCOMPARE(first->acquire(), DataFolderLock::State::Locked);
    {
        // The second lock lives in its own scope and is destroyed there without ever having held
        // the lock.
        DataFolderLock second(path("vigilo.lock"));
        QCOMPARE(second.acquire(), DataFolderLock::State::HeldByOther);
    }
    // Destroying the holder must remove the lock file, as the next check shows.
    first.reset();
    QVERIFY(!QFileInfo::exists(path("vigilo.lock")));
    DataFolderLock third(path("vigilo.lock"));
    QCOMPARE(third.acquire(), DataFolderLock::State::Locked);
}

void FileAccessTest::lockOfDeadProcessIsTakenOver()
{
    // The lock of a process that has ended, as a crash leaves it.
    QProcess dead;
#ifdef Q_OS_WIN
    dead.start(QStringLiteral("cmd.exe"), {QStringLiteral("/c"), QStringLiteral("exit")});
#else
    dead.start(QStringLiteral("true"), {});
#endif
    QVERIFY(dead.waitForFinished());
    const qint64 pid = dead.processId() ? dead.processId() : 999999;
#ifdef Q_OS_WIN
    const QString host = qEnvironmentVariable("COMPUTERNAME"); // what QLockFile names there
#else
    const QString host = QSysInfo::machineHostName();
#endif
    // Written in QLockFile's layout of pid, application name and host name on separate lines, with
    // this machine's host name so the entry names a local process that has ended.
    writeFile(path("vigilo.lock"), QByteArray::number(pid) + "\nFileAccessTest\n" + host.toUtf8() + "\n");
    DataFolderLock lock(path("vigilo.lock"));
    QCOMPARE(lock.acquire(), DataFolderLock::State::Locked);
}

void FileAccessTest::lockInReadOnlyFolderIsUnavailable()
{
#ifndef Q_OS_LINUX
    QSKIP("makes the read-only folder with a Linux tmpfs mount");
#else
    const QByteArray where = QFile::encodeName(m_dir->path());
    // A read-only tmpfs is mounted over the temporary folder and hides it; any failure to mount
    // skips the test.
    if (::mount("tmpfs", where.constData(), "tmpfs", MS_RDONLY, "size=4k") != 0)
        QSKIP("cannot mount a read-only folder here (needs root and mount rights)");
    DataFolderLock lock(path("vigilo.lock"));
    const DataFolderLock::State state = lock.acquire();
    // Probed while the mount is still in place; it is detached before the comparisons, because a
    // failed QCOMPARE returns from the function.
    const int probe = probeWritable(m_dir->path());
    ::umount2(where.constData(), MNT_DETACH);
    QCOMPARE(state, DataFolderLock::State::Unavailable);
    QCOMPARE(probe, EROFS);
#endif
}

QTEST_GUILESS_MAIN(FileAccessTest)
#include "FileAccessTest.moc"
