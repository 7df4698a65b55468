#include "app/FolderGuard.h"

#include "app/InstanceBeacon.h"

namespace vigilo {

FolderGuard::FolderGuard(const AppPaths &paths, QObject *parent)
    : QObject(parent), m_lock(std::make_unique<DataFolderLock>(LockFilePath(paths)))
{
    m_state = m_lock->acquire();
    watch(paths.dataDir);
}

FolderGuard::~FolderGuard() = default;

void FolderGuard::watch(const QString &dataDir)
{
    m_beacon = std::make_unique<InstanceBeacon>(dataDir);
    connect(m_beacon.get(), &InstanceBeacon::woken, this, &FolderGuard::woken);
}

void FolderGuard::wakeRunning() const
{
    m_beacon->wakeRunning();
}

void FolderGuard::listen()
{
    // Only the copy that holds the lock answers: in a folder where no lock
    // can be made, a second copy starts on its own.
    if (m_state == DataFolderLock::State::Locked)
        m_beacon->listen();
}

bool FolderGuard::moveTo(const AppPaths &paths)
{
    auto lock = std::make_unique<DataFolderLock>(LockFilePath(paths));
    const DataFolderLock::State state = lock->acquire();
    if (state == DataFolderLock::State::HeldByOther)
        return false;
    m_lock = std::move(lock); // the old lock file goes with the old lock
    m_state = state;
    watch(paths.dataDir);
    listen();
    return true;
}

} // namespace vigilo
