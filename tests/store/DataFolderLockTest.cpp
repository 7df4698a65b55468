#include "store/files/DataFolderLock.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstring>

using namespace vigilo;

// The lock against the processes that really hold it: this test program,
// started again with --hold <path>, is the other copy.
class DataFolderLockTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void staleFileNamingThisProcessIsTakenOver();
    void liveHolderKeepsOutUntilKilled();

private:
    QString lockPath() const { return m_dir->filePath(QStringLiteral("vigilo.lock")); }
    bool startHolder(QProcess &holder);

    std::unique_ptr<QTemporaryDir> m_dir;
};

void DataFolderLockTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void DataFolderLockTest::staleFileNamingThisProcessIsTakenOver()
{
    // After a restart (or under Wine, every time) the first process gets the
    // id of the one that crashed: a left-behind file naming a live process,
    // this one, on this computer, under this program's name.
    QByteArray leftBehind;
    {
        QLockFile writer(lockPath());
        QVERIFY(writer.tryLock(0));
        QFile f(lockPath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        leftBehind = f.readAll();
        writer.unlock();
    }
    QVERIFY(leftBehind.startsWith(QByteArray::number(QCoreApplication::applicationPid())));
    {
        QFile f(lockPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(leftBehind);
    }

    DataFolderLock lock(lockPath());
    QCOMPARE(lock.acquire(), DataFolderLock::State::Locked);
    QVERIFY(lock.holder().isEmpty());
}

bool DataFolderLockTest::startHolder(QProcess &holder)
{
    holder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    holder.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold"), lockPath()});
    if (!holder.waitForStarted(30000))
        return false;
    while (!holder.canReadLine()) {
        if (!holder.waitForReadyRead(30000))
            return false;
    }
    return holder.readLine().trimmed() == "locked";
}

void DataFolderLockTest::liveHolderKeepsOutUntilKilled()
{
    QProcess holder;
    QVERIFY(startHolder(holder));

    {
        DataFolderLock second(lockPath());
        QCOMPARE(second.acquire(), DataFolderLock::State::HeldByOther);
        // The second copy names the first from the file's text.
        QVERIFY2(second.holder().contains(QStringLiteral("から使っています")), qPrintable(second.holder()));
        QVERIFY(AlreadyOpenMessage(m_dir->path(), second.holder()).contains(second.holder()));
    }

    // Killed, as a crash or the end of a session ends it: the file stays,
    // the lock does not.
    holder.kill();
    QVERIFY(holder.waitForFinished(30000));
    QVERIFY(QFileInfo::exists(lockPath()));
    DataFolderLock next(lockPath());
    QCOMPARE(next.acquire(), DataFolderLock::State::Locked);
}

// The holder: locks, says so, and keeps the lock until killed.
static int holdLock(const char *path)
{
    DataFolderLock lock(QString::fromLocal8Bit(path));
    const bool locked = lock.acquire() == DataFolderLock::State::Locked;
    std::printf("%s\n", locked ? "locked" : "refused");
    std::fflush(stdout);
    if (!locked)
        return 1;
    for (;;)
        QTest::qSleep(1000);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--hold") == 0)
        return holdLock(argv[2]);
    DataFolderLockTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "DataFolderLockTest.moc"
