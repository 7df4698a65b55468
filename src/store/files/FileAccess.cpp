/*
 * Reads whole files and replaces them through a randomly named sibling temporary file, turning
 * every system failure into a Japanese message that names the file and gives a reason and advice,
 * thrown as VigiloError. Error numbers come from errno on POSIX, or from Windows error codes
 * mapped by errnoFromWindows. Either way they feed systemErrorReason and systemErrorAdvice, which
 * the read and save message builders join. Q_OS_WIN selects one of two sets of readWholeFile,
 * replaceFile, renameOver and probeWritable; the Windows set briefly waits out files held by other
 * programs. removeStrayTemporaries later deletes the "<name>.XXXXXX" files an interrupted
 * replaceFile leaves behind.
 */
#include "store/files/FileAccess.h"

#include "store/model/VigiloError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>

#ifdef Q_OS_WIN
#include <QThread>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vigilo {

namespace {

// Native separators, so paths in messages show backslashes on Windows.
QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The temporary suffix alphabet; removeStrayTemporaries accepts exactly these ASCII digits and
// letters, so the two must stay in step or leftovers would no longer be recognised.
const QString kTempChars = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
// With 62 characters, six places give 62^6 = 56,800,235,584 possible suffixes, so a collision with
// an existing sibling is rare.
constexpr int kTempSuffixLength = 6;

#ifndef Q_OS_WIN
// Closes a descriptor on every way out; close() is retried by nobody, as
// POSIX leaves the descriptor undefined after EINTR.
struct Descriptor {
    // -1 means no descriptor is owned, so the destructor does nothing.
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // Gives up ownership so the destructor will not close again; callers use it before an explicit
    // close whose result they check.
    int release()
    {
        const int f = fd;
        fd = -1;
        return f;
    }
};

// Retries only on EINTR and returns -1 with errno set otherwise. O_CLOEXEC keeps the descriptor
// out of started child processes. mode only matters together with O_CREAT.
int openRetrying(const QByteArray &path, int flags, mode_t mode = 0)
{
    int fd;
    do {
        fd = ::open(path.constData(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Makes a rename in dir survive a power cut; a file system that cannot sync
// a folder has nothing to lose here.
void syncFolder(const QString &dir)
{
    // O_DIRECTORY makes the open fail unless dir is a folder; a failed open and the fsync result
    // are both ignored, so syncing is best effort.
    Descriptor d{openRetrying(QFile::encodeName(dir), O_RDONLY | O_DIRECTORY)};
    if (d.fd >= 0)
        ::fsync(d.fd);
}
#endif

} // namespace

// Several numbers share one text: EDQUOT (where defined) reads as a full disk, and ENAMETOOLONG,
// EINVAL and ELOOP all read as a bad file name. Any unlisted number, EEXIST or EIO for instance,
// falls to the generic text with the number itself.
QString systemErrorReason(int err, bool forWriting)
{
    switch (err) {
    case ENOENT:
        return forWriting ? QStringLiteral("保存先のフォルダーが見つかりません")
                          : QStringLiteral("ファイルが見つかりません");
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return QStringLiteral("ディスクがいっぱいです");
    case EROFS:
        return QStringLiteral("読み取り専用のドライブです");
    case EACCES:
    case EPERM:
        return QStringLiteral("ファイルへのアクセスが拒否されました");
    case ENOTDIR:
        return QStringLiteral("フォルダーのあるべき所がフォルダーではありません");
    case EISDIR:
        return QStringLiteral("ファイルのあるべき所がフォルダーになっています");
    case EBUSY:
        return QStringLiteral("ほかのプログラムがこのファイルを使用中です");
    case EFBIG:
        return QStringLiteral("ファイルが大きすぎます（ファイルサイズの上限を超えました）");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("オープンしたファイルが多すぎます");
    case ENAMETOOLONG:
    case EINVAL:
#ifdef ELOOP
    case ELOOP:
#endif
        return QStringLiteral("不正なファイル名です");
    default:
        return QStringLiteral("I/O エラー (%1)").arg(err);
    }
}

// The groups differ from systemErrorReason: here ENOTDIR and EISDIR share the rename-or-move
// advice with the bad-name errors, and forWriting changes the text for ENOENT and for
// EACCES/EPERM.
QString systemErrorAdvice(int err, bool forWriting)
{
    switch (err) {
    case ENOENT:
        return forWriting ? QStringLiteral("フォルダーが削除されたり移されたりしていないか確かめてください")
                          : QStringLiteral("ファイルの名前と場所を確かめてください");
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return QStringLiteral("不要なファイルを削除して空きを作ってから、もう一度保存してください");
    case EROFS:
        return QStringLiteral("書き込みのできるフォルダーにプログラムとファイルを移してください");
    case EACCES:
    case EPERM:
        return forWriting ? QStringLiteral("このファイルとフォルダーに書き込む権限があるか確かめてください")
                          : QStringLiteral("このファイルを読む権限があるか確かめてください");
    case ENOTDIR:
    case EISDIR:
    case ENAMETOOLONG:
    case EINVAL:
#ifdef ELOOP
    case ELOOP:
#endif
        return QStringLiteral("その名前のフォルダーやファイルを別の名前にするか、別の場所へ移してください");
    case EFBIG:
        return QStringLiteral("ファイルサイズの制限をシステムの管理者に確かめてもらってください");
    case EBUSY:
        return QStringLiteral("このファイルを開いているプログラム（表計算ソフトなど）を閉じてから、もう一度試してください");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("ほかのプログラムを閉じてから、もう一度試してください");
    default:
        return QStringLiteral("ディスクや接続の状態を確かめてください");
    }
}

// Always the reading form (forWriting false) of reason and advice.
QString readFailureMessage(const QString &path, int err)
{
    return QStringLiteral("'%1' を読み込めませんでした: %2。%3")
        .arg(shown(path), systemErrorReason(err, false), systemErrorAdvice(err, false));
}

QString saveFailureMessage(const QString &path, const QString &reason)
{
    return QStringLiteral("'%1' を保存できませんでした: %2").arg(shown(path), reason);
}

// Joins reason and advice with a Japanese full stop and delegates, so both save overloads share
// one message frame.
QString saveFailureMessage(const QString &path, int err)
{
    return saveFailureMessage(path, systemErrorReason(err, true) + QStringLiteral("。")
                                        + systemErrorAdvice(err, true));
}

#ifdef Q_OS_WIN

namespace {

// On Windows wchar_t is 16-bit like QString's UTF-16, and utf16() is null-terminated, so the
// buffer passes as is; the pointer is valid only while path lives unchanged.
const wchar_t *native(const QString &path)
{
    return reinterpret_cast<const wchar_t *>(path.utf16());
}

// The C runtime folds most Windows errors into EACCES; these keep a file
// in use by another program, a full disk and a read-only medium apart.
int errnoFromWindows(DWORD error)
{
    // Every code not listed becomes EIO, which the messages show as a numbered I/O error.
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
        return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
        return EBUSY;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_FILE_TOO_LARGE:
        return EFBIG;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_TOO_MANY_OPEN_FILES:
        return EMFILE;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
        return EINVAL;
    default:
        return EIO;
    }
}

// Unreadable attributes (for instance a missing path) count as not a folder.
bool isFolder(const QString &path)
{
    const DWORD attributes = GetFileAttributesW(native(path));
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// An indexer or a virus scanner opens a file just written for a moment,
// without letting others replace it: such a refusal is waited out briefly
// before it is reported.
constexpr int kBusyRetries = 20;
// Round 0 plus up to 20 retries: at most 21 attempts and 20 sleeps of 100 ms, about two seconds of
// waiting.
constexpr int kBusyRetryMs = 100;

// deniedMeansBusy: a file open without delete sharing refuses a replace
// as access denied.
template <typename Attempt>
bool retryWhileBusy(Attempt attempt, DWORD &error, bool deniedMeansBusy)
{
    // attempt must leave its failure in GetLastError, which is copied into error each round. A
    // non-busy failure returns false at once; a busy one ends after the last round with that
    // round's code still in error.
    for (int round = 0;; ++round) {
        if (attempt())
            return true;
        error = GetLastError();
        const bool busy = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION
            || (deniedMeansBusy && error == ERROR_ACCESS_DENIED);
        if (!busy || round == kBusyRetries)
            return false;
        QThread::msleep(kBusyRetryMs);
    }
}

// Closes on scope exit. close() reports CloseHandle's result and marks the handle invalid, so the
// destructor does not close it a second time.
struct Handle {
    HANDLE h = INVALID_HANDLE_VALUE;
    ~Handle()
    {
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
    }
    bool close()
    {
        const bool ok = CloseHandle(h);
        h = INVALID_HANDLE_VALUE;
        return ok;
    }
};

// Access denied on a file that exists and is not read-only is another
// program holding it; a read-only file or a protected folder is a real denial.
int replaceError(const QString &path, DWORD error)
{
    // Only access denied needs sorting out; every other code maps directly.
    if (error != ERROR_ACCESS_DENIED)
        return errnoFromWindows(error);
    // A missing target or one marked read-only is a genuine denial.
    const DWORD attributes = GetFileAttributesW(native(path));
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY))
        return EACCES;
    // Opening for DELETE while sharing everything fails with a sharing violation only when someone
    // holds the file without delete sharing, which is reported as busy; the probe handle closes on
    // return.
    Handle probe{CreateFileW(native(path), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)};
    if (probe.h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_SHARING_VIOLATION)
        return EBUSY;
    return EACCES;
}

} // namespace

// Opens with retries while the file is busy, then reads to the end in 64 KiB pieces; a folder in
// place of the file is reported as EISDIR.
QByteArray readWholeFile(const QString &path)
{
    // Every sharing allowed: the reader must not stand in another's way.
    Handle file;
    DWORD error = 0;
    const bool opened = retryWhileBusy(
        [&] {
            file.h = CreateFileW(native(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (file.h != INVALID_HANDLE_VALUE)
                return true;
            // A folder opens only with backup semantics and is otherwise
            // denied, as a file the user may not read is.
            const DWORD failure = GetLastError();
            // Swapping the code to ERROR_DIRECTORY stops retryWhileBusy at once (it is not a busy
            // code) and marks the folder case for the caller.
            SetLastError(failure == ERROR_ACCESS_DENIED && isFolder(path) ? ERROR_DIRECTORY : failure);
            return false;
        },
        error, false);
    if (!opened)
        throw VigiloError(readFailureMessage(path, error == ERROR_DIRECTORY ? EISDIR : errnoFromWindows(error)));
    QByteArray data;
    LARGE_INTEGER size{};
    // The size only reserves capacity and only when it lies between 1 and 2^31-1; the loop below
    // reads until end of file whatever the size turns out to be.
    if (GetFileSizeEx(file.h, &size) && size.QuadPart > 0 && size.QuadPart < (qint64(1) << 31))
        data.reserve(qsizetype(size.QuadPart));
    char buf[65536];
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(file.h, buf, sizeof buf, &n, nullptr))
            throw VigiloError(readFailureMessage(path, errnoFromWindows(GetLastError())));
        // Zero bytes from a synchronous ReadFile is end of file.
        if (n == 0)
            break;
        data.append(buf, qsizetype(n));
    }
    return data;
}

// The folder and read-only checks come before any temporary file exists, so these refusals leave
// nothing behind.
void replaceFile(const QString &path, const QByteArray &bytes)
{
    const DWORD old = GetFileAttributesW(native(path));
    if (old != INVALID_FILE_ATTRIBUTES && (old & FILE_ATTRIBUTE_DIRECTORY))
        throw VigiloError(saveFailureMessage(path, EISDIR));
    // A file the teacher made read-only stays as it is.
    if (old != INVALID_FILE_ATTRIBUTES && (old & FILE_ATTRIBUTE_READONLY))
        throw VigiloError(saveFailureMessage(path, EACCES));

    QString temp;
    Handle file;
    DWORD error = 0;
    // CREATE_NEW never overwrites an existing sibling, and share mode 0 keeps other programs out
    // of the temporary file. At most 100 names are tried.
    for (int attempt = 0; attempt < 100 && file.h == INVALID_HANDLE_VALUE; ++attempt) {
        temp = path + QLatin1Char('.');
        for (int i = 0; i < kTempSuffixLength; ++i)
            temp += kTempChars[QRandomGenerator::global()->bounded(int(kTempChars.size()))];
        // Hidden and system attributes of the old file carry over to the new one.
        const DWORD keep = old == INVALID_FILE_ATTRIBUTES ? 0 : old & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
        file.h = CreateFileW(native(temp), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL | keep,
                             nullptr);
        error = GetLastError();
        // A name collision tries another name; any other error stops the loop. After 100
        // collisions the last error is ERROR_FILE_EXISTS, which maps to EIO.
        if (file.h == INVALID_HANDLE_VALUE && error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            break;
    }
    if (file.h == INVALID_HANDLE_VALUE)
        throw VigiloError(saveFailureMessage(path, errnoFromWindows(error)));
    // Closes before deleting because the handle was opened without sharing; it always throws, so
    // code after a call runs only on success.
    const auto fail = [&](int err) {
        file.close();
        DeleteFileW(native(temp));
        throw VigiloError(saveFailureMessage(path, err));
    };

    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        DWORD n = 0;
        // WriteFile takes a DWORD length, so the data go in pieces of at most 1 MiB (1 << 20); a
        // call that writes nothing counts as failure, so the loop cannot spin.
        const DWORD chunk = DWORD(std::min<qsizetype>(left, 1 << 20));
        if (!WriteFile(file.h, p, chunk, &n, nullptr) || n == 0)
            fail(errnoFromWindows(GetLastError()));
        p += n;
        left -= n;
    }
    // A full disk or a lost network share shows here at the latest.
    if (!FlushFileBuffers(file.h))
        fail(errnoFromWindows(GetLastError()));
    // A failing close also abandons the temporary file.
    if (!file.close())
        fail(errnoFromWindows(GetLastError()));

    // Write-through: the new name is on the disk when this returns.
    if (const int err = renameOver(temp, path)) {
        // On a failed rename the temporary file goes and the old file stays as it was.
        DeleteFileW(native(temp));
        throw VigiloError(saveFailureMessage(path, err));
    }
}

// Access denied counts as busy while retrying, since a file held without delete sharing refuses a
// replace that way; once retries end, replaceError decides between EBUSY and EACCES for to.
int renameOver(const QString &from, const QString &to)
{
    DWORD error = 0;
    if (retryWhileBusy(
            [&] { return MoveFileExW(native(from), native(to), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH); },
            error, true))
        return 0;
    return replaceError(to, error);
}

// The random name avoids clashing with another probe. Delete-on-close makes CloseHandle remove the
// file, so a successful probe leaves nothing behind.
int probeWritable(const QString &dir)
{
    const QString probe = QDir(dir).filePath(QStringLiteral(".vigilo-probe-%1")
                                                 .arg(QRandomGenerator::global()->generate()));
    const HANDLE h = CreateFileW(native(probe), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return errnoFromWindows(GetLastError());
    CloseHandle(h);
    return 0;
}

#else

// open succeeds on a folder here, so fstat catches that case before any read.
QByteArray readWholeFile(const QString &path)
{
    Descriptor d{openRetrying(QFile::encodeName(path), O_RDONLY)};
    if (d.fd < 0)
        throw VigiloError(readFailureMessage(path, errno));
    struct stat st {};
    if (::fstat(d.fd, &st) != 0)
        throw VigiloError(readFailureMessage(path, errno));
    if (S_ISDIR(st.st_mode))
        throw VigiloError(readFailureMessage(path, EISDIR));

    QByteArray data;
    // Only a regular file's st_size is a dependable size hint; for anything else the loop alone
    // decides the length.
    if (S_ISREG(st.st_mode) && st.st_size > 0)
        data.reserve(qsizetype(st.st_size));
    char buf[65536];
    for (;;) {
        // Reads interrupted by a signal are retried; any other failure throws with its errno.
        const ssize_t n = ::read(d.fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw VigiloError(readFailureMessage(path, errno));
        }
        if (n == 0)
            break;
        data.append(buf, n);
    }
    return data;
}

// Checks come first, then a temporary file in the target's folder is written, synced and closed,
// renamed over the target, and the folder is synced.
void replaceFile(const QString &givenPath, const QByteArray &bytes)
{
    // A link stays a link: its target gets the new bytes.
    const QFileInfo given(givenPath);
    // Working on the link target keeps the link; messages still name givenPath.
    const QString path = given.isSymLink() ? given.symLinkTarget() : givenPath;

    struct stat old {};
    // stat follows links, so old describes the target's mode.
    const bool exists = ::stat(QFile::encodeName(path).constData(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        throw VigiloError(saveFailureMessage(givenPath, EISDIR));
    // A file the teacher made read-only stays as it is, as on Windows,
    // although the folder would let the rename replace it.
    if (exists && ::access(QFile::encodeName(path).constData(), W_OK) != 0 && errno == EACCES)
        throw VigiloError(saveFailureMessage(givenPath, EACCES));

    QString temp;
    Descriptor d;
    for (int attempt = 0; attempt < 100 && d.fd < 0; ++attempt) {
        temp = path + QLatin1Char('.');
        for (int i = 0; i < kTempSuffixLength; ++i)
            temp += kTempChars[QRandomGenerator::global()->bounded(int(kTempChars.size()))];
        // O_EXCL refuses an existing name, so no sibling is ever overwritten.
        d.fd = openRetrying(QFile::encodeName(temp), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (d.fd < 0 && errno != EEXIST)
            break;
    }
    if (d.fd < 0)
        throw VigiloError(saveFailureMessage(givenPath, errno));
    const QByteArray nativeTemp = QFile::encodeName(temp);
    // The descriptor is released before closing, so the destructor does not close it again; the
    // lambda always throws.
    const auto fail = [&](int err) {
        ::close(d.release());
        ::unlink(nativeTemp.constData());
        throw VigiloError(saveFailureMessage(givenPath, err));
    };

    // Copies the old permission bits, including set-id and sticky bits (07777), so the replacement
    // keeps the old file's mode instead of 0666 minus the umask.
    if (exists)
        ::fchmod(d.fd, old.st_mode & 07777);
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    // Short writes advance p and loop; a write interrupted by a signal is retried.
    while (left > 0) {
        const ssize_t n = ::write(d.fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
        }
        p += n;
        left -= n;
    }
    // Delayed allocation can report a full disk only here. A file system
    // without sync (EINVAL) has nothing more to tell.
    if (::fsync(d.fd) != 0 && errno != EINVAL && errno != EROFS)
        fail(errno);
    // EINTR from close is not a failure, since the data were already synced above.
    if (::close(d.release()) != 0 && errno != EINTR) {
        const int err = errno;
        ::unlink(nativeTemp.constData());
        throw VigiloError(saveFailureMessage(givenPath, err));
    }
    // The temporary file sits in the target's own folder, so rename stays on one file system and
    // replaces the target in one step.
    if (::rename(nativeTemp.constData(), QFile::encodeName(path).constData()) != 0) {
        const int err = errno;
        ::unlink(nativeTemp.constData());
        throw VigiloError(saveFailureMessage(givenPath, err));
    }
    syncFolder(QFileInfo(path).absolutePath());
}

// No busy retry on POSIX: a single rename, 0 or its errno.
int renameOver(const QString &from, const QString &to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0 ? 0 : errno;
}

int probeWritable(const QString &dir)
{
    const QString probe = QDir(dir).filePath(QStringLiteral(".vigilo-probe-%1")
                                                 .arg(QRandomGenerator::global()->generate()));
    const QByteArray native = QFile::encodeName(probe);
    // 0600 keeps the probe private; it is unlinked at once, and the Descriptor closes it on
    // return.
    Descriptor d{openRetrying(native, O_WRONLY | O_CREAT | O_EXCL, 0600)};
    if (d.fd < 0)
        return errno;
    ::unlink(native.constData());
    return 0;
}

#endif

// A single folder listing serves every name. A name's candidates are removed only when the file
// itself is a non-empty regular file ending in "\n"; otherwise they stay.
QStringList removeStrayTemporaries(const QString &dir, const QStringList &fileNames)
{
    // One listing of the folder for all the names: this runs at every start.
    const QDir folder(dir);
    const QStringList entries = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    const auto isTemporaryOf = [](const QString &candidate, const QString &name) {
        // Example: for "a.csv" only names of length 5 + 1 + 6 = 12 are considered, such as
        // "a.csv.Xy3k9Q"; "a.csv.tmp" or "a.csv.Xy3k9-" do not match.
        if (candidate.size() != name.size() + 1 + kTempSuffixLength || !candidate.startsWith(name)
            || candidate.at(name.size()) != QLatin1Char('.'))
            return false;
        for (qsizetype i = name.size() + 1; i < candidate.size(); ++i) {
            const char16_t u = candidate.at(i).unicode();
            if (!((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z')))
                return false;
        }
        return true;
    };
    QStringList removed;
    for (const QString &name : fileNames) {
        QStringList candidates;
        for (const QString &entry : entries)
            if (isTemporaryOf(entry, name))
                candidates << entry;
        if (candidates.isEmpty())
            continue;
        QFile original(folder.filePath(name));
        const QFileInfo info(original);
        // A missing, empty, non-regular or unopenable original leaves its candidates in place.
        if (!info.isFile() || info.size() == 0 || !original.open(QIODevice::ReadOnly))
            continue;
        original.seek(info.size() - 1);
        // A last byte other than "\n" means the file may be incomplete, so its candidates are
        // kept.
        if (original.read(1) != "\n")
            continue;
        original.close();
        // Only names actually deleted are returned; a failed removal is skipped silently.
        for (const QString &candidate : candidates)
            if (QFile::remove(folder.filePath(candidate)))
                removed << candidate;
    }
    return removed;
}

} // namespace vigilo
