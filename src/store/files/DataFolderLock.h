#pragma once

#include <QString>

namespace vigilo {

// Keeps a second copy of the program off the same data files: whichever
// closed last would silently overwrite what the other saved.
//
// The lock is the operating system's, held on an open handle of the lock
// file for as long as this object lives (LockFileEx on Windows, flock
// elsewhere): when the process ends in any way (a crash, a kill, the end of
// the session) the system lets go of it, so a lock file left behind never
// keeps the teacher out. Process ids say nothing here: Windows and Wine give
// the first process after a restart the id of the one that wrote the file.
// The file's text (computer, user, time) only tells the second copy whom to
// name in its message.
class DataFolderLock {
public:
    enum class State { Locked, HeldByOther, Unavailable };

    explicit DataFolderLock(const QString &lockPath);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock &) = delete;
    DataFolderLock &operator=(const DataFolderLock &) = delete;

    // Unavailable when the lock file cannot be made at all (a read-only
    // folder, where nothing will be saved anyway) or the file system keeps
    // no locks.
    State acquire();
    QString path() const { return m_path; }
    // Who holds the lock, as its holder wrote it ("PC-01 の tanaka さんが
    // 12月18日 8:05 から使っています"); empty when unknown. Read by acquire() when it
    // finds the lock held.
    QString holder() const { return m_holder; }

private:
    void release();

    QString m_path;
    QString m_holder;
#ifdef Q_OS_WIN
    void *m_handle = nullptr;
#else
    int m_fd = -1;
#endif
};

// What the second copy says before it ends; holder as DataFolderLock::holder().
QString AlreadyOpenMessage(const QString &dataDir, const QString &holder = {});

} // namespace vigilo
