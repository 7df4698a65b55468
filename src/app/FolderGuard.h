#pragma once

#include "store/files/DataFolderLock.h"
#include "store/files/Settings.h"

#include <QObject>

#include <memory>

namespace vigilo {

class InstanceBeacon;

// The data folder the program works in, kept to this copy: the lock that
// keeps a second copy off its files, and the beacon that brings this window
// to the front when a second copy is started on it. Both go with the data
// when the teacher saves them into another folder.
class FolderGuard : public QObject {
    Q_OBJECT
public:
    explicit FolderGuard(const AppPaths &paths, QObject *parent = nullptr);
    ~FolderGuard() override;

    DataFolderLock::State state() const { return m_state; }
    // Who holds the folder when another copy does (for the message).
    QString holder() const { return m_lock->holder(); }
    // A second copy: wakes the copy that holds the folder.
    void wakeRunning() const;
    // The copy that holds the folder: answers second copies from now on.
    void listen();
    // Takes the folder of paths over and lets go of the old one. False, with
    // nothing changed, when another copy of the program holds it.
    bool moveTo(const AppPaths &paths);

Q_SIGNALS:
    void woken();

private:
    void watch(const QString &dataDir);

    std::unique_ptr<DataFolderLock> m_lock;
    DataFolderLock::State m_state = DataFolderLock::State::Unavailable;
    std::unique_ptr<InstanceBeacon> m_beacon;
};

} // namespace vigilo
