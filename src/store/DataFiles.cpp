/*
 * Loads and saves the roster, the class table and each grade's page file as Shift-JIS text.
 * Reading takes the whole file through LineReader, which cuts at 0x1A, decodes and splits lines at
 * CR, and through a FieldReader per line; guardRead marks a file unwritable when its reading
 * throws, so the matching Save function later skips it instead of writing back a partial model.
 * Saving builds CR LF text, encodeForFile converts it or throws a message naming the first
 * character Shift-JIS cannot hold, and WriteFileSafely hands the bytes to replaceFile.
 */
#include "store/DataFiles.h"

#include "store/Cp932.h"
#include "store/FileAccess.h"
#include "store/ModelReset.h"
#include "store/PageList.h"
#include "store/SchoolYear.h"
#include "store/SharedTexts.h"
#include "store/TextFields.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cstring>

namespace vigilo {

namespace {

// Every written line ends in CR LF; the reader splits at the CR and swallows the LF.
const QString kLineEnd = QStringLiteral("\r\n");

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
    // A view into the decoded text, valid as long as the reader.
    QStringView readLine()
    {
        if (atEnd())
            return {};
        // Example: "a\r\nb\nc\r" reads as "a" and then "b\nc", after which atEnd is true, so a
        // final CR gives no extra empty line.
        const qsizetype cr = m_text.indexOf(QLatin1Char('\r'), m_pos);
        QStringView line;
        if (cr < 0) {
            line = QStringView(m_text).mid(m_pos);
            m_pos = m_text.size();
        } else {
            line = QStringView(m_text).mid(m_pos, cr - m_pos);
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

int toInt(QStringView field)
{
    const auto value = ParseInteger(field);
    // The thrown message quotes the field; guardRead then marks the file unwritable.
    if (!value)
        throw VigiloError(QStringLiteral("'%1' は整数ではありません").arg(quotedField(field)));
    return *value;
}

std::uint8_t takeChecked(FieldReader &fields, int lo, int hi)
{
    // Parses the next field, checks it against lo..hi with checkRange and narrows it to a byte.
    return static_cast<std::uint8_t>(checkRange(toInt(fields.next()), lo, hi));
}

// A file that could not be read completely must not be overwritten with what
// was read of it.
template <typename Fn>
auto guardRead(Model &m, DataFile file, Fn &&read)
{
    // Returns whatever read returns; on any exception the file is marked and the same exception is
    // rethrown, so the caller still sees the failure.
    try {
        return read();
    } catch (...) {
        m.markUnwritable(file);
        throw;
    }
}

QByteArray encodeForFile(const QString &path, const QString &text)
{
    // The usual path: the whole text converts at once.
    if (auto bytes = cp932().encode(text))
        return *std::move(bytes);
    // Name the first character that has no Shift-JIS form, so the user can find it.
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype len = CharacterLengthAt(text, i);
        const QStringView ch = QStringView(text).mid(i, len);
        if (!cp932().canEncode(ch)) {
            throw VigiloError(saveFailureMessage(
                path, QStringLiteral("「%1」は Shift-JIS で表せない文字です").arg(ch.toString())));
        }
        i += len;
    }
    // Reached when each character converts alone but the whole text still does not.
    throw VigiloError(saveFailureMessage(path, QStringLiteral("Shift-JIS で表せない文字があります")));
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
    // A missing file leaves the roster as it is.
    if (!QFileInfo::exists(path))
        return;
    guardRead(m, DataFile::Roster, [&] {
        LineReader in(readWholeFile(path));
        int k = 0;
        while (!in.atEnd()) {
            FieldReader line(in.readLine());
            // Once k reaches kRosterSize it stops, so every line past the last slot overwrites
            // that slot; slots the file does not reach keep their old names.
            if (k < kRosterSize)
                ++k;
            m.TeacherRoster[k - 1] = line.next().toString();
        }
    });
}

void LoadClasses(Model &m)
{
    const QString path = m.classPath();
    if (!QFileInfo::exists(path))
        return;
    guardRead(m, DataFile::Classes, [&] {
        LineReader in(readWholeFile(path));
        // The first line holds the class count of each grade, not yet range-checked; toInt throws
        // on a non-number.
        FieldReader counts(in.readLine());
        for (int g = 0; g < kGrades; ++g)
            m.ClassCounts[g] = toInt(counts.next());

        for (int g = 1; g <= kGrades; ++g) {
            const int count = m.ClassCounts[g - 1];
            for (int c = 1; c <= count; ++c) {
                FieldReader line(in.readLine());
                // The record's own grade and class numbers are checked for range only and stored
                // as read, not compared with g and c.
                const std::uint8_t gradeNo = takeChecked(line, 0, 3);
                checkRange(c, 1, kMaxClasses);
                ClassRecord &rec = m.classRecord(g, c);
                rec.GradeNo = gradeNo;
                rec.ClassNo = takeChecked(line, 0, kMaxClasses);
                rec.Boys = takeChecked(line, 0, kMaxBoysOrGirls);
                rec.Girls = takeChecked(line, 0, kMaxBoysOrGirls);
                rec.Total = takeChecked(line, 0, kMaxTotal);
                // Stops this grade's records when the file runs out; the count stays as read,
                // which is how SaveClasses can meet a count above kMaxClasses.
                if (in.atEnd())
                    break;
            }
        }
    });
}

PagesLoad LoadPages(Model &m, int grade)
{
    const DataFile file = pageFileOf(grade);
    // Pages are cleared first; a missing file then starts with one new page and reports NotFound.
    ClearPages(m);
    const QString path = m.pagePath(grade);
    if (!QFileInfo::exists(path)) {
        StartWithOneNewPage(m);
        return PagesLoad::NotFound;
    }
    return guardRead(m, file, [&] {
        m.PageNames.clear();
        LineReader in(readWholeFile(path));
        SharedTexts texts;
        // Pages are read until the file ends: a header line with the name and three day captions,
        // then kRows lines of kCols fields each, every text passing through one SharedTexts for
        // the whole file.
        for (int p = 0; !in.atEnd(); ++p) {
            FieldReader header(in.readLine());
            m.PageNames.append(header.next().toString());
            for (int d = 0; d < kDays; ++d)
                m.extra(p, d) = texts.text(header.next()); // the 13th page stops here
            for (int r = 0; r < kRows; ++r) {
                FieldReader line(in.readLine());
                for (int c = 0; c < kCols; ++c)
                    m.cell(p, r, c) = texts.text(line.next());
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
    // A file whose reading failed is never written.
    if (m.isUnwritable(pageFileOf(grade)))
        return;
    // Some six thousand short cells: their characters are copied straight
    // into a text of the exact length, which is counted first.
    const auto headerFields = [&m](int p) {
        return std::array<QStringView, 4>{m.PageNames[p], m.extra(p, 0), m.extra(p, 1), m.extra(p, 2)};
    };
    // The count allows one character per line more than the commas need, and the surplus is
    // removed by the truncate below.
    qsizetype length = 0;
    for (int p = 0; p < m.pageCount(); ++p) {
        for (QStringView field : headerFields(p))
            length += field.size() + 1;
        for (const auto &row : m.PageCells[p])
            for (const QString &cell : row)
                length += cell.size() + 1;
        length += (1 + kRows) * kLineEnd.size();
    }
    // Left uninitialised; every character up to out is written before the text is cut to that
    // length.
    QString text(length, Qt::Uninitialized);
    QChar *out = text.data();
    const auto put = [&out](QStringView s) {
        if (s.isEmpty())
            return; // an empty cell's text may have no characters at all
        // Copies the UTF-16 units directly, without growing the text.
        std::memcpy(static_cast<void *>(out), s.data(), size_t(s.size()) * sizeof(QChar));
        out += s.size();
    };
    for (int p = 0; p < m.pageCount(); ++p) {
        bool first = true;
        for (QStringView field : headerFields(p)) {
            if (!first)
                *out++ = QLatin1Char(',');
            put(field);
            first = false;
        }
        put(kLineEnd);
        for (const auto &row : m.PageCells[p]) {
            put(row[0]);
            for (int c = 1; c < kCols; ++c) {
                *out++ = QLatin1Char(',');
                put(row[c]);
            }
            put(kLineEnd);
        }
    }
    // Drops the spare characters the length count allowed for.
    text.truncate(out - text.constData());
    const QString path = m.pagePath(grade);
    // Encoding runs before writing, so a text that Shift-JIS cannot hold leaves the file on disk
    // untouched.
    WriteFileSafely(path, encodeForFile(path, text));
}

void SaveClasses(const Model &m)
{
    if (m.isUnwritable(DataFile::Classes))
        return;
    QString text;
    // The first line holds the three class counts, the form LoadClasses reads.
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
    // One name per line, empty slots as empty lines, so line order matches slot order on reading.
    for (const QString &name : m.TeacherRoster) {
        text += name;
        text += kLineEnd;
    }
    const QString path = m.rosterPath();
    WriteFileSafely(path, encodeForFile(path, text));
}

void WriteFileSafely(const QString &path, const QByteArray &bytes)
{
    // The write is left entirely to replaceFile.
    replaceFile(path, bytes);
}

} // namespace vigilo
