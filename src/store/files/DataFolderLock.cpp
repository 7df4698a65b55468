#include "store/files/DataFolderLock.h"

#include <QDir>

namespace vigilo {

DataFolderLock::DataFolderLock(const QString &lockPath) : m_path(lockPath), m_lock(lockPath)
{
    // A running copy holds the lock for hours: only a dead owner makes it stale.
    m_lock.setStaleLockTime(0);
}

DataFolderLock::State DataFolderLock::acquire()
{
    if (m_lock.tryLock(0))
        return State::Locked;
    switch (m_lock.error()) {
    case QLockFile::LockFailedError:
        return State::HeldByOther;
    default:
        return State::Unavailable;
    }
}

QString AlreadyOpenMessage(const QString &dataDir)
{
    return QStringLiteral("Vigilo は、このフォルダーのファイルですでに開いています。\n\n%1\n\n"
                          "開いている Vigilo のウィンドウを使ってください。")
        .arg(QDir::toNativeSeparators(dataDir));
}

} // namespace vigilo
