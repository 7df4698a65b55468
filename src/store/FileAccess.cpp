/*
 * Reads whole data files and replaces them through a temporary file. Each system error becomes a
 * Japanese message made of the path, a reason and an advice, thrown as VigiloError. On POSIX,
 * replaceFile writes a randomly named sibling of the target, syncs it, renames it over the target
 * and then syncs the folder. On Windows, QSaveFile does the same work through commit. The POSIX
 * temporaries are the target's name, a dot and six ASCII letters or digits, which is what
 * removeStrayTemporaries looks for beside the given files.
 */
#include "store/FileAccess.h"

#include "store/VigiloError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>

#ifdef Q_OS_WIN
#include <QSaveFile>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <sys/types.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vigilo {

namespace {

// Paths in messages use the platform's separators, so on Windows a path with forward slashes is
// shown with backslashes.
QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The 62 characters and the length of 6 must stay in step with isTemporaryOf below, which only
// recognises a dot followed by exactly six ASCII letters or digits.
const QString kTempChars = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
constexpr int kTempSuffixLength = 6;

#ifndef Q_OS_WIN
// Closes a descriptor on every way out; close() is retried by nobody, as
// POSIX leaves the descriptor undefined after EINTR.
struct Descriptor {
    // -1 means no descriptor is held; release() hands the descriptor to the caller so that the
    // destructor does not close it a second time.
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    int release()
    {
        const int f = fd;
        fd = -1;
        return f;
    }
};

// Every descriptor is opened with O_CLOEXEC so it is not inherited by child processes, and an open
// interrupted by a signal is retried; on failure -1 comes back with errno from the last attempt.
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
    // When the folder cannot be opened, nothing is synced and no error is raised; the fsync result
    // is ignored too.
    Descriptor d{openRetrying(QFile::encodeName(dir), O_RDONLY | O_DIRECTORY)};
    if (d.fd >= 0)
        ::fsync(d.fd);
}
#endif

} // namespace

// Maps an errno value to the reason shown to the user. ENOENT speaks of the folder when writing
// and of the file when reading, and any unlisted value appears as its number inside the I/O error
// text.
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

// The advice that follows the reason in each message; it groups the same errno values as
// systemErrorReason, and ENOENT and EACCES/EPERM are worded differently for reading and writing.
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
    case EMFILE:
    case ENFILE:
        return QStringLiteral("ほかのプログラムを閉じてから、もう一度試してください");
    default:
        return QStringLiteral("ディスクや接続の状態を確かめてください");
    }
}

// The message is the quoted path, then the reason, then the advice after a full-width period.
QString readFailureMessage(const QString &path, int err)
{
    return QStringLiteral("'%1' を読み込めませんでした: %2。%3")
        .arg(shown(path), systemErrorReason(err, false), systemErrorAdvice(err, false));
}

QString saveFailureMessage(const QString &path, const QString &reason)
{
    return QStringLiteral("'%1' を保存できませんでした: %2").arg(shown(path), reason);
}

// The integer form joins reason and advice; the string form takes a ready reason as it stands.
QString saveFailureMessage(const QString &path, int err)
{
    return saveFailureMessage(path, systemErrorReason(err, true) + QStringLiteral("。")
                                        + systemErrorAdvice(err, true));
}

#ifdef Q_OS_WIN

QByteArray readWholeFile(const QString &path)
{
    // Opening through the UTF-16 path keeps non-ASCII folder names intact, and binary mode returns
    // the bytes as stored, line endings included.
    const int fd = ::_wopen(reinterpret_cast<const wchar_t *>(path.utf16()), _O_RDONLY | _O_BINARY);
    if (fd < 0)
        throw VigiloError(readFailureMessage(path, errno));
    // Closes the descriptor on every way out of the function, including the throws below.
    struct Closer {
        int fd;
        ~Closer() { ::_close(fd); }
    } closer{fd};
    struct _stat64 st {};
    if (::_fstat64(fd, &st) != 0)
        throw VigiloError(readFailureMessage(path, errno));
    // A folder opened for reading is reported as EISDIR instead of being read.
    if (st.st_mode & _S_IFDIR)
        throw VigiloError(readFailureMessage(path, EISDIR));
    QByteArray data;
    char buf[65536];
    for (;;) {
        const int n = ::_read(fd, buf, sizeof buf);
        if (n < 0)
            throw VigiloError(readFailureMessage(path, errno));
        if (n == 0)
            break;
        data.append(buf, n);
    }
    return data;
}

namespace {
// QFileDevice keeps no errno, so its error kind is turned back into one for the messages. An
// OpenError counts as EACCES when the parent folder exists and as ENOENT when it does not, so
// saving into a removed folder gives the missing-folder reason. Unknown kinds become EIO.
int errnoOf(const QFileDevice &f, const QString &path)
{
    switch (f.error()) {
    case QFileDevice::ResourceError: return ENOSPC;
    case QFileDevice::PermissionsError: return EACCES;
    case QFileDevice::OpenError:
        return QFileInfo(QFileInfo(path).absolutePath()).isDir() ? EACCES : ENOENT;
    default: return EIO;
    }
}
} // namespace

void replaceFile(const QString &path, const QByteArray &bytes)
{
    // A folder at the target is refused before QSaveFile is tried, so the message names that case.
    if (QFileInfo(path).isDir())
        throw VigiloError(saveFailureMessage(path, EISDIR));
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw VigiloError(saveFailureMessage(path, errnoOf(f, path)));
    // A small write only fills Qt's buffer; a full disk shows at the flush
    // or when the system flushes its own cache (_commit).
    if (f.write(bytes) != bytes.size() || !f.flush() || ::_commit(f.handle()) != 0) {
        // A failure with no Qt error recorded, such as _commit failing, is reported as ENOSPC;
        // cancelWriting drops the temporary and leaves the old file as it was.
        const int err = f.error() != QFileDevice::NoError ? errnoOf(f, path) : ENOSPC;
        f.cancelWriting();
        throw VigiloError(saveFailureMessage(path, err));
    }
    // Commit puts the finished temporary in place of the target; until then the old file is
    // untouched.
    if (!f.commit())
        throw VigiloError(saveFailureMessage(path, errnoOf(f, path)));
}

int probeWritable(const QString &dir)
{
    // _O_EXCL refuses a name that already exists. The result is 0 when the folder took the file,
    // otherwise the errno of the failed create.
    const QString probe = QDir(dir).filePath(QStringLiteral(".vigilo-probe-%1")
                                                 .arg(QRandomGenerator::global()->generate()));
    const int fd = ::_wopen(reinterpret_cast<const wchar_t *>(probe.utf16()),
                            _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0)
        return errno;
    ::_close(fd);
    QFile::remove(probe);
    return 0;
}

#else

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
    // The size only presizes the buffer; reading still runs until read returns 0, so a file that
    // changes size or is not a regular file is read in full.
    if (S_ISREG(st.st_mode) && st.st_size > 0)
        data.reserve(qsizetype(st.st_size));
    char buf[65536];
    for (;;) {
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

void replaceFile(const QString &givenPath, const QByteArray &bytes)
{
    // A link stays a link: its target gets the new bytes.
    const QFileInfo given(givenPath);
    // Writing beside the link's target keeps the link in place; renaming over the link itself
    // would replace it with a plain file.
    const QString path = given.isSymLink() ? given.symLinkTarget() : givenPath;

    struct stat old {};
    // old holds the target's mode before writing; it is copied to the temporary below so the new
    // file keeps the old permissions.
    const bool exists = ::stat(QFile::encodeName(path).constData(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        throw VigiloError(saveFailureMessage(givenPath, EISDIR));
    // A file the teacher made read-only stays as it is, as on Windows,
    // although the folder would let the rename replace it.
    if (exists && ::access(QFile::encodeName(path).constData(), W_OK) != 0 && errno == EACCES)
        throw VigiloError(saveFailureMessage(givenPath, EACCES));

    QString temp;
    Descriptor d;
    // Up to 100 random names are tried. Only EEXIST moves on to the next name; any other open
    // error ends the loop at once, and its errno is the one reported.
    for (int attempt = 0; attempt < 100 && d.fd < 0; ++attempt) {
        temp = path + QLatin1Char('.');
        for (int i = 0; i < kTempSuffixLength; ++i)
            temp += kTempChars[QRandomGenerator::global()->bounded(int(kTempChars.size()))];
        d.fd = openRetrying(QFile::encodeName(temp), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (d.fd < 0 && errno != EEXIST)
            break;
    }
    if (d.fd < 0)
        throw VigiloError(saveFailureMessage(givenPath, errno));
    const QByteArray nativeTemp = QFile::encodeName(temp);
    // From here on, every failure closes and deletes the temporary before throwing, so no partial
    // file is left beside the target.
    const auto fail = [&](int err) {
        ::close(d.release());
        ::unlink(nativeTemp.constData());
        throw VigiloError(saveFailureMessage(givenPath, err));
    };

    if (exists)
        ::fchmod(d.fd, old.st_mode & 07777);
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    // write may take fewer bytes than asked: if it takes 60 of 100 bytes, p moves on by 60 and the
    // remaining 40 are written on the next turn.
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
    // An EINTR from close counts as closed, since the descriptor cannot be closed again; any other
    // close error deletes the temporary and is reported.
    if (::close(d.release()) != 0 && errno != EINTR) {
        const int err = errno;
        ::unlink(nativeTemp.constData());
        throw VigiloError(saveFailureMessage(givenPath, err));
    }
    // rename replaces the target in one step, so readers see either the whole old file or the
    // whole new one; on failure the temporary is removed.
    if (::rename(nativeTemp.constData(), QFile::encodeName(path).constData()) != 0) {
        const int err = errno;
        ::unlink(nativeTemp.constData());
        throw VigiloError(saveFailureMessage(givenPath, err));
    }
    // Runs after the rename so that the new directory entry itself reaches the disk.
    syncFolder(QFileInfo(path).absolutePath());
}

int probeWritable(const QString &dir)
{
    const QString probe = QDir(dir).filePath(QStringLiteral(".vigilo-probe-%1")
                                                 .arg(QRandomGenerator::global()->generate()));
    const QByteArray native = QFile::encodeName(probe);
    // The probe is unlinked while still open; the Descriptor closes it when the function returns.
    // The result is 0 or the create's errno.
    Descriptor d{openRetrying(native, O_WRONLY | O_CREAT | O_EXCL, 0600)};
    if (d.fd < 0)
        return errno;
    ::unlink(native.constData());
    return 0;
}

#endif

QStringList removeStrayTemporaries(const QString &dir, const QStringList &fileNames)
{
    // One listing of the folder for all the names: this runs at every start.
    const QDir folder(dir);
    const QStringList entries = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    const auto isTemporaryOf = [](const QString &candidate, const QString &name) {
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
        // Candidates are deleted only beside an original that is a non-empty file, opens for
        // reading and ends in a newline; otherwise every candidate of that name is kept.
        if (!info.isFile() || info.size() == 0 || !original.open(QIODevice::ReadOnly))
            continue;
        original.seek(info.size() - 1);
        // Only the original's last byte is read; any byte other than a newline keeps the
        // candidates.
        if (original.read(1) != "\n")
            continue;
        original.close();
        // A candidate that cannot be removed is left out of the returned list.
        for (const QString &candidate : candidates)
            if (QFile::remove(folder.filePath(candidate)))
                removed << candidate;
    }
    return removed;
}

} // namespace vigilo
