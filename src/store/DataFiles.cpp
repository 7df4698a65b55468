#include "store/DataFiles.h"

#include "store/Cp932.h"
#include "store/ModelReset.h"
#include "store/PageList.h"
#include "store/SchoolYear.h"
#include "store/TextFields.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vigilo {

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

#ifdef Q_OS_UNIX
QString ioMessage(int err)
{
    switch (err) {
    case ENOENT:
        return QStringLiteral("ファイルが見つかりません");
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
    case ELOOP:
        return QStringLiteral("不正なファイル名です");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("オープンしたファイルが多すぎます");
    case EACCES:
    case EPERM:
    case EISDIR: // Windows answers "access denied" for a folder
        return QStringLiteral("ファイルへのアクセスが拒否されました");
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return QStringLiteral("ディスクがいっぱいです");
    default:
        return QStringLiteral("I/O エラー (%1)").arg(err);
    }
}

// POSIX calls, because the messages need the system's error number.
QByteArray readDataFile(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    int fd;
    do {
        fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        throw VigiloError(ioMessage(errno));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};

    struct stat st {};
    if (::fstat(fd, &st) != 0)
        throw VigiloError(ioMessage(errno));
    if (S_ISDIR(st.st_mode))
        throw VigiloError(ioMessage(EISDIR));

    QByteArray data;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw VigiloError(ioMessage(errno));
        }
        if (n == 0)
            break;
        data.append(buf, n);
    }
    return data;
}
#else
QByteArray readDataFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        throw VigiloError(f.error() == QFileDevice::PermissionsError
                              ? QStringLiteral("ファイルへのアクセスが拒否されました")
                              : QStringLiteral("I/O エラー (%1)").arg(int(f.error())));
    }
    QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw VigiloError(QStringLiteral("I/O エラー (%1)").arg(int(f.error())));
    return data;
}
#endif

// Lines of a data file: a line ends at CR and swallows one LF right after it;
// a lone LF stays in the line; 0x1A ends the data; past the end every line
// reads empty.
class LineReader {
public:
    explicit LineReader(QByteArray bytes)
    {
        const qsizetype eof = bytes.indexOf('\x1a');
        if (eof >= 0)
            bytes.truncate(eof);
        m_text = cp932().decode(bytes);
    }
    bool atEnd() const { return m_pos >= m_text.size(); }
    QString readLine()
    {
        if (atEnd())
            return {};
        const qsizetype cr = m_text.indexOf(QLatin1Char('\r'), m_pos);
        QString line;
        if (cr < 0) {
            line = m_text.mid(m_pos);
            m_pos = m_text.size();
        } else {
            line = m_text.mid(m_pos, cr - m_pos);
            m_pos = cr + 1;
            if (m_pos < m_text.size() && m_text[m_pos] == QLatin1Char('\n'))
                ++m_pos;
        }
        return line;
    }

private:
    QString m_text;
    qsizetype m_pos = 0;
};

int toInt(const QString &field)
{
    const auto value = ParseInteger(field);
    if (!value)
        throw VigiloError(QStringLiteral("'%1' は整数ではありません").arg(field));
    return *value;
}

std::uint8_t takeChecked(QString &line, int lo, int hi)
{
    return static_cast<std::uint8_t>(checkRange(toInt(TakeField(line)), lo, hi));
}

// A file that could not be read completely must not be overwritten with what
// was read of it.
template <typename Fn>
auto guardRead(Model &m, DataFile file, Fn &&read)
{
    try {
        return read();
    } catch (...) {
        m.markUnwritable(file);
        throw;
    }
}

QString saveFailure(const QString &path, const QString &reason)
{
    return QStringLiteral("'%1' を保存できませんでした: %2").arg(QDir::toNativeSeparators(path), reason);
}

QString reasonOf(const QFileDevice &f)
{
    QString what;
    switch (f.error()) {
    case QFileDevice::ResourceError: what = QStringLiteral("ディスクがいっぱいです"); break;
    case QFileDevice::OpenError: what = QStringLiteral("ファイルを作成できません"); break;
    case QFileDevice::RenameError: what = QStringLiteral("ファイルを置き換えられません"); break;
    case QFileDevice::PermissionsError: what = QStringLiteral("ファイルへのアクセスが拒否されました"); break;
    default: what = QStringLiteral("書き込みに失敗しました"); break;
    }
    const QString detail = f.errorString();
    return detail.isEmpty() ? what : what + QStringLiteral(" (") + detail + QLatin1Char(')');
}

QByteArray encodeForFile(const QString &path, const QString &text)
{
    if (auto bytes = cp932().encode(text))
        return *std::move(bytes);
    // Name the first character that has no Shift-JIS form, so the user can find it.
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype len = CharacterLengthAt(text, i);
        const QStringView ch = QStringView(text).mid(i, len);
        if (!cp932().canEncode(ch)) {
            throw VigiloError(saveFailure(
                path, QStringLiteral("「%1」は Shift-JIS で表せない文字です").arg(ch.toString())));
        }
        i += len;
    }
    throw VigiloError(saveFailure(path, QStringLiteral("Shift-JIS で表せない文字があります")));
}

void appendFields(QString &out, std::initializer_list<QStringView> fields)
{
    bool first = true;
    for (QStringView f : fields) {
        if (!first)
            out += QLatin1Char(',');
        out += f;
        first = false;
    }
    out += kLineEnd;
}

} // namespace

void LoadRoster(Model &m)
{
    const QString path = m.rosterPath();
    if (!QFileInfo::exists(path))
        return;
    guardRead(m, DataFile::Roster, [&] {
        LineReader in(readDataFile(path));
        int k = 0;
        while (!in.atEnd()) {
            QString line = in.readLine();
            if (k < kRosterSize)
                ++k;
            m.TeacherRoster[k - 1] = TakeField(line);
        }
    });
}

void LoadClasses(Model &m)
{
    const QString path = m.classPath();
    if (!QFileInfo::exists(path))
        return;
    guardRead(m, DataFile::Classes, [&] {
        LineReader in(readDataFile(path));
        QString line = in.readLine();
        for (int g = 0; g < kGrades; ++g)
            m.ClassCounts[g] = toInt(TakeField(line));

        for (int g = 1; g <= kGrades; ++g) {
            const int count = m.ClassCounts[g - 1];
            for (int c = 1; c <= count; ++c) {
                line = in.readLine();
                const std::uint8_t gradeNo = takeChecked(line, 0, 3);
                checkRange(c, 1, kMaxClasses);
                ClassRecord &rec = m.classRecord(g, c);
                rec.GradeNo = gradeNo;
                rec.ClassNo = takeChecked(line, 0, kMaxClasses);
                rec.Boys = takeChecked(line, 0, kMaxBoysOrGirls);
                rec.Girls = takeChecked(line, 0, kMaxBoysOrGirls);
                rec.Total = takeChecked(line, 0, kMaxTotal);
                if (in.atEnd())
                    break;
            }
        }
    });
}

PagesLoad LoadPages(Model &m, int grade)
{
    const DataFile file = pageFileOf(grade);
    ClearPages(m);
    const QString path = m.pagePath(grade);
    if (!QFileInfo::exists(path)) {
        StartWithOneNewPage(m);
        return PagesLoad::NotFound;
    }
    return guardRead(m, file, [&] {
        m.PageNames.clear();
        LineReader in(readDataFile(path));
        for (int p = 0; !in.atEnd(); ++p) {
            QString line = in.readLine();
            m.PageNames.append(TakeField(line));
            for (int d = 0; d < kDays; ++d)
                m.extra(p, d) = TakeField(line); // the 13th page stops here
            for (int r = 0; r < kRows; ++r) {
                line = in.readLine();
                for (int c = 0; c < kCols; ++c)
                    m.cell(p, r, c) = TakeField(line);
            }
        }
        // An empty file leaves no page to select.
        m.setCurrentPage(m.PageNames.isEmpty() ? -1 : 0);
        return PagesLoad::Loaded;
    });
}

QString PageFileNotFoundMessage(const Model &m, int grade)
{
    return m.pageFileName(grade) + QStringLiteral(" が見つかりません。\n\n       新規作成します。");
}

void SavePages(const Model &m, int grade)
{
    if (m.isUnwritable(pageFileOf(grade)))
        return;
    QString text;
    for (int p = 0; p < m.pageCount(); ++p) {
        appendFields(text, {m.PageNames[p], m.extra(p, 0), m.extra(p, 1), m.extra(p, 2)});
        for (int r = 0; r < kRows; ++r) {
            const auto &row = m.PageCells[p][r];
            text += row[0];
            for (int c = 1; c < kCols; ++c) {
                text += QLatin1Char(',');
                text += row[c];
            }
            text += kLineEnd;
        }
    }
    const QString path = m.pagePath(grade);
    WriteFileSafely(path, encodeForFile(path, text));
}

void SaveClasses(const Model &m)
{
    if (m.isUnwritable(DataFile::Classes))
        return;
    QString text;
    appendFields(text, {QString::number(m.ClassCounts[0]), QString::number(m.ClassCounts[1]),
                        QString::number(m.ClassCounts[2])});
    for (int g = 1; g <= kGrades; ++g) {
        // More than 20 only comes from a hand-edited file that ended early.
        const int count = std::min(m.classCount(g), kMaxClasses);
        for (int c = 1; c <= count; ++c) {
            const ClassRecord &rec = m.classRecord(g, c);
            appendFields(text, {QString::number(rec.GradeNo), QString::number(rec.ClassNo),
                                QString::number(rec.Boys), QString::number(rec.Girls),
                                QString::number(rec.Total)});
        }
    }
    const QString path = m.classPath();
    WriteFileSafely(path, encodeForFile(path, text));
}

void SaveRoster(const Model &m)
{
    if (m.isUnwritable(DataFile::Roster))
        return;
    QString text;
    for (const QString &name : m.TeacherRoster) {
        text += name;
        text += kLineEnd;
    }
    const QString path = m.rosterPath();
    WriteFileSafely(path, encodeForFile(path, text));
}

void WriteFileSafely(const QString &path, const QByteArray &bytes)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw VigiloError(saveFailure(path, reasonOf(f)));

    // Qt 6.4 buffers a small write, and commit() can then succeed on a full
    // disk and replace the old file by an empty one: check every step first.
    if (f.write(bytes) != bytes.size() || !f.flush()) {
        const QString reason = reasonOf(f);
        f.cancelWriting();
        throw VigiloError(saveFailure(path, reason));
    }
#ifdef Q_OS_UNIX
    // Delayed allocation can report a full disk only here, and commit()
    // ignores it. Other errors (no sync on this file system) are harmless.
    if (::fsync(f.handle()) != 0 && (errno == ENOSPC || errno == EIO
#ifdef EDQUOT
                                     || errno == EDQUOT
#endif
                                     )) {
        const QString reason = errno == EIO ? ioMessage(EIO) : ioMessage(ENOSPC);
        f.cancelWriting();
        throw VigiloError(saveFailure(path, reason));
    }
#endif
    if (!f.commit())
        throw VigiloError(saveFailure(path, reasonOf(f)));
}

} // namespace vigilo
