#pragma once

#include <QLockFile>
#include <QString>

namespace vigilo {

// Keeps a second copy of the program off the same data files: whichever
// closed last would silently overwrite what the other saved. A lock left by
// a copy that crashed (its process is gone) is taken over.
class DataFolderLock {
public:
    enum class State { Locked, HeldByOther, Unavailable };

    explicit DataFolderLock(const QString &lockPath);
    // Unavailable when the lock file cannot be made at all (a read-only
    // folder, where nothing will be saved anyway).
    State acquire();
    QString path() const { return m_path; }

private:
    QString m_path;
    QLockFile m_lock;
};

// What the second copy says before it ends.
QString AlreadyOpenMessage(const QString &dataDir);

} // namespace vigilo
