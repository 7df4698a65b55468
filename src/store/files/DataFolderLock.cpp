#include "store/files/DataFolderLock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSysInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vigilo {

namespace {

// The file's text: a tag, the computer, the user, the time and the process,
// one to a line, in UTF-8.
QByteArray holderText()
{
#ifdef Q_OS_WIN
    const QString user = qEnvironmentVariable("USERNAME");
#else
    const QString user = qEnvironmentVariable("USER");
#endif
    const QStringList lines{QStringLiteral("Vigilo"), QSysInfo::machineHostName(), user,
                            QDateTime::currentDateTime().toString(Qt::ISODate),
                            QString::number(QCoreApplication::applicationPid())};
    return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

QString describeHolder(const QByteArray &text)
{
    const QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    if (lines.size() < 4 || lines.at(0) != QLatin1String("Vigilo"))
        return {};
    const QDateTime since = QDateTime::fromString(lines.at(3), Qt::ISODate);
    QString who = lines.at(2).isEmpty() ? lines.at(1) : QStringLiteral("%1 の %2 さん").arg(lines.at(1), lines.at(2));
    if (!since.isValid())
        return QStringLiteral("%1が使っています").arg(who);
    return QStringLiteral("%1が %2 から使っています").arg(who, since.toString(QStringLiteral("M月d日 H:mm")));
}

#ifdef Q_OS_WIN
// The byte that is locked lies far past the text, so that the second copy
// may still read who holds the file (a Windows lock keeps every other
// handle off the bytes it covers).
constexpr DWORD LockedByteHigh = 0;
constexpr DWORD LockedByteLow = 0x40000000;

QByteArray readAllFrom(HANDLE h)
{
    QByteArray text(512, Qt::Uninitialized);
    OVERLAPPED at{};
    DWORD got = 0;
    if (!ReadFile(h, text.data(), DWORD(text.size()), &got, &at))
        return {};
    text.truncate(int(got));
    return text;
}
#else
QByteArray readAllFrom(int fd)
{
    QByteArray text(512, Qt::Uninitialized);
    const ssize_t got = ::pread(fd, text.data(), size_t(text.size()), 0);
    text.truncate(got > 0 ? int(got) : 0);
    return text;
}
#endif

} // namespace

DataFolderLock::DataFolderLock(const QString &lockPath) : m_path(lockPath) {}

DataFolderLock::~DataFolderLock()
{
    release();
}

#ifdef Q_OS_WIN

DataFolderLock::State DataFolderLock::acquire()
{
    if (m_handle)
        return State::Locked;
    m_holder.clear();
    const std::wstring path = QDir::toNativeSeparators(m_path).toStdWString();
    // No FILE_SHARE_DELETE: while any copy has the file open it cannot be
    // removed under it.
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        // A copy of an older version keeps its lock file open for itself.
        return GetLastError() == ERROR_SHARING_VIOLATION ? State::HeldByOther : State::Unavailable;
    }
    OVERLAPPED at{};
    at.Offset = LockedByteLow;
    at.OffsetHigh = LockedByteHigh;
    if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
        const DWORD error = GetLastError();
        if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) {
            m_holder = describeHolder(readAllFrom(h));
            CloseHandle(h);
            return State::HeldByOther;
        }
        qWarning("cannot lock %s (Windows error %lu)", qUtf8Printable(m_path), error);
        CloseHandle(h);
        return State::Unavailable;
    }
    const QByteArray text = holderText();
    OVERLAPPED start{};
    DWORD written = 0;
    if (!WriteFile(h, text.constData(), DWORD(text.size()), &written, &start)) {
        qWarning("cannot write who holds %s (Windows error %lu)", qUtf8Printable(m_path), GetLastError());
    } else {
        LARGE_INTEGER end;
        end.QuadPart = written;
        SetFilePointerEx(h, end, nullptr, FILE_BEGIN);
        SetEndOfFile(h);
    }
    m_handle = h;
    return State::Locked;
}

void DataFolderLock::release()
{
    if (!m_handle)
        return;
    CloseHandle(static_cast<HANDLE>(m_handle)); // the lock goes with the handle
    m_handle = nullptr;
    // Fails, harmlessly, where another copy has just opened the file.
    DeleteFileW(QDir::toNativeSeparators(m_path).toStdWString().c_str());
}

#else

DataFolderLock::State DataFolderLock::acquire()
{
    if (m_fd >= 0)
        return State::Locked;
    m_holder.clear();
    const QByteArray path = QFile::encodeName(m_path);
    // A holder that lets go removes the file while it still holds the lock:
    // a copy that opened the old file in the meantime finds, once it has the
    // lock, that the name now means another file (or none) and starts over.
    for (int attempt = 0; attempt < 8; ++attempt) {
        int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EACCES)
            fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC); // another user's lock file
        if (fd < 0)
            return State::Unavailable;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            if (error == EWOULDBLOCK) {
                m_holder = describeHolder(readAllFrom(fd));
                ::close(fd);
                return State::HeldByOther;
            }
            qWarning("cannot lock %s: %s", path.constData(), strerror(error));
            ::close(fd);
            return State::Unavailable;
        }
        struct stat held {}, named {};
        if (::fstat(fd, &held) != 0 || ::stat(path.constData(), &named) != 0 || held.st_dev != named.st_dev
            || held.st_ino != named.st_ino) {
            ::close(fd);
            continue;
        }
        const QByteArray text = holderText();
        if (::pwrite(fd, text.constData(), size_t(text.size()), 0) == ssize_t(text.size()))
            (void)::ftruncate(fd, text.size());
        m_fd = fd;
        return State::Locked;
    }
    return State::Unavailable;
}

void DataFolderLock::release()
{
    if (m_fd < 0)
        return;
    ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd); // the lock goes with the last descriptor
    m_fd = -1;
}

#endif

QString AlreadyOpenMessage(const QString &dataDir, const QString &holder)
{
    QString text = QStringLiteral("Vigilo は、このフォルダーのファイルですでに開いています。\n\n%1\n\n")
                       .arg(QDir::toNativeSeparators(dataDir));
    if (!holder.isEmpty())
        text += QStringLiteral("（%1。）\n\n").arg(holder);
    return text + QStringLiteral("開いている Vigilo のウィンドウを使ってください。");
}

} // namespace vigilo
