#include "app/InstanceBeacon.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace vigilo;

// The running copy hears a second one started on the same folder (a local
// socket on Linux, a named pipe on Windows), and only on that folder.
class InstanceBeaconTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void secondCopyWakesTheRunningOne_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("plain") << "data";
        QTest::newRow("Japanese and spaces") << "Users/先生/Documents/監督 2026";
    }

    void secondCopyWakesTheRunningOne()
    {
        QFETCH(QString, folder);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString data = dir.filePath(folder);
        const QString other = dir.filePath(QStringLiteral("other"));
        QVERIFY(QDir().mkpath(data));
        QVERIFY(QDir().mkpath(other));

        auto running = std::make_unique<InstanceBeacon>(data + QStringLiteral("/"));
        QVERIFY(running->listen());
        QSignalSpy woken(running.get(), &InstanceBeacon::woken);
        QVERIFY(!InstanceBeacon(other).wakeRunning());
        QVERIFY(InstanceBeacon(data).wakeRunning());
        QTRY_COMPARE(woken.size(), 1);

        // A copy that ended leaves nothing that answers, and the next copy
        // can listen under the same name.
        running.reset();
        QVERIFY(!InstanceBeacon(data).wakeRunning());
        InstanceBeacon next(data);
        QVERIFY(next.listen());
        QVERIFY(InstanceBeacon(data).wakeRunning());
    }
};

QTEST_GUILESS_MAIN(InstanceBeaconTest)
#include "InstanceBeaconTest.moc"
