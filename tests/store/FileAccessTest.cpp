#include "store/DataFolderLock.h"
#include "store/FileAccess.h"
#include "store/VigiloError.h"
#include "StoreTestUtil.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <memory>
#include <sys/mount.h>
#include <sys/stat.h>

using namespace vigilo;
using vigilo::test::readFile;
using vigilo::test::writeFile;

class FileAccessTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void replaceKeepsModeAndLink();
    void lockKeepsSecondHolderOut();
    void lockOfDeadProcessIsTakenOver();
    void lockInReadOnlyFolderIsUnavailable();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString &name) const { return m_dir->filePath(name); }
};

void FileAccessTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
}

// A replaced file is a new file: it must not lose what the old one had.
void FileAccessTest::replaceKeepsModeAndLink()
{
    writeFile(path("a.dat"), "old\r\n");
    QVERIFY(QFile::setPermissions(path("a.dat"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    replaceFile(path("a.dat"), "new\r\n");
    QCOMPARE(readFile(path("a.dat")), QByteArray("new\r\n"));
    const auto ownerGroupOther = QFile::permissions(path("a.dat")) & 0x7077;
    QCOMPARE(ownerGroupOther, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);

    QVERIFY(QFile::link(path("a.dat"), path("link.dat")));
    replaceFile(path("link.dat"), "through\r\n");
    QVERIFY(QFileInfo(path("link.dat")).isSymLink());
    QCOMPARE(readFile(path("a.dat")), QByteArray("through\r\n"));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);
}

void FileAccessTest::lockKeepsSecondHolderOut()
{
    auto first = std::make_unique<DataFolderLock>(path("vigilo.lock"));
    QCOMPARE(first->acquire(), DataFolderLock::State::Locked);
    {
        DataFolderLock second(path("vigilo.lock"));
        QCOMPARE(second.acquire(), DataFolderLock::State::HeldByOther);
    }
    first.reset();
    QVERIFY(!QFileInfo::exists(path("vigilo.lock")));
    DataFolderLock third(path("vigilo.lock"));
    QCOMPARE(third.acquire(), DataFolderLock::State::Locked);
}

void FileAccessTest::lockOfDeadProcessIsTakenOver()
{
    // The lock of a process that has ended, as a crash leaves it.
    QProcess dead;
    dead.start(QStringLiteral("true"), {});
    QVERIFY(dead.waitForFinished());
    const qint64 pid = dead.processId() ? dead.processId() : 999999;
    writeFile(path("vigilo.lock"),
              QByteArray::number(pid) + "\nFileAccessTest\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    DataFolderLock lock(path("vigilo.lock"));
    QCOMPARE(lock.acquire(), DataFolderLock::State::Locked);
}

void FileAccessTest::lockInReadOnlyFolderIsUnavailable()
{
    const QByteArray where = QFile::encodeName(m_dir->path());
    if (::mount("tmpfs", where.constData(), "tmpfs", MS_RDONLY, "size=4k") != 0)
        QSKIP("cannot mount a read-only folder here (needs root and mount rights)");
    DataFolderLock lock(path("vigilo.lock"));
    const DataFolderLock::State state = lock.acquire();
    const int probe = probeWritable(m_dir->path());
    ::umount2(where.constData(), MNT_DETACH);
    QCOMPARE(state, DataFolderLock::State::Unavailable);
    QCOMPARE(probe, EROFS);
}

QTEST_GUILESS_MAIN(FileAccessTest)
#include "FileAccessTest.moc"
