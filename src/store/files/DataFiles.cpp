/*
 * Reads and writes one school year's data files (roster, classes, and a page file per grade) as
 * CP932 text with CR LF line ends. LineReader decodes the bytes and hands out lines. FieldParser
 * throws ContentError at the first bad number, and ReadClasses and ReadPages catch it to return
 * what was read together with that error. The Load functions run the readers on files that exist
 * and mark any file that gave an error as unwritable. The Save functions then skip those files;
 * the others encode their text through encodeForFile and write it with WriteFileSafely.
 */
#include "store/files/DataFiles.h"

#include "store/files/Cp932.h"
#include "store/files/FileAccess.h"
#include "store/model/TextFields.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace vigilo {

namespace {

// Every line written ends with CR LF. LineReader splits at the CR and swallows the LF, so each
// written line reads back as one line.
const QString kLineEnd = QStringLiteral("\r\n");

// Lines of a data file: a line ends at CR and swallows one LF right after it;
// a lone LF stays in the line; 0x1A ends the data; past the end every line
// reads empty.
class LineReader {
public:
    // Everything from the first 0x1A byte on is dropped before decoding, so it never reaches a
    // reader.
    explicit LineReader(QByteArray bytes)
    {
        const qsizetype eof = bytes.indexOf('\x1a');
        if (eof >= 0)
            bytes.truncate(eof);
        m_text = cp932().decode(bytes);
    }
    bool atEnd() const { return m_pos >= m_text.size(); }
    // The number (1-based) of the line readLine returned last.
    int lineNumber() const { return m_line; }
    // A view into the decoded text, valid as long as the reader.
    QStringView readLine()
    {
        ++m_line;
        if (atEnd())
            return {};
        // Example: with text "x\r\ny" and m_pos 0, cr is 1, the line is "x", and m_pos becomes 2
        // and then 3 after skipping the LF.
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
    int m_line = 0;
};

// Stops a reader at the first fault of a file's content.
struct ContentError {
    ReadError error;
};

class FieldParser {
public:
    FieldParser(const QString &fileName, const LineReader &in) : m_fileName(fileName), m_in(in) {}

    // Returns only a value inside lo..hi inclusive; anything else leaves through fail(). For
    // example, "25" with lo 0 and hi 20 fails with "25 は 0〜20 の範囲外です".
    int integer(QStringView text, const QString &field, int lo, int hi) const
    {
        const auto value = ParseInteger(text);
        if (!value)
            fail(field, QStringLiteral("'%1' は整数ではありません").arg(quotedField(text)));
        if (*value < lo || *value > hi)
            fail(field, QStringLiteral("%1 は %2〜%3 の範囲外です").arg(*value).arg(lo).arg(hi));
        return *value;
    }
    // The line number is taken from the reader when fail is called, which is the line readLine
    // returned last.
    [[noreturn]] void fail(const QString &field, const QString &reason) const
    {
        throw ContentError{ReadError{m_fileName, m_in.lineNumber(), field, reason}};
    }

private:
    // Both members are references, so the parser must not outlive the file name or the reader it
    // was built on.
    const QString &m_fileName;
    const LineReader &m_in;
};

QByteArray encodeForFile(const QString &path, const QString &text)
{
    // The whole text is encoded at once; the character-by-character search below runs only when
    // that fails.
    if (auto bytes = cp932().encode(text))
        return *std::move(bytes);
    // Name the first character that has no Shift-JIS form, so the user can find it.
    for (qsizetype i = 0; i < text.size();) {
        // The text is walked in steps of CharacterLengthAt, so each tested piece is the unit the
        // error message will show.
        const qsizetype len = CharacterLengthAt(text, i);
        const QStringView ch = QStringView(text).mid(i, len);
        if (!cp932().canEncode(ch)) {
            throw VigiloError(saveFailureMessage(
                path, QStringLiteral("「%1」は Shift-JIS で表せない文字です").arg(ch.toString())));
        }
        i += len;
    }
    // Reached when every piece encodes on its own but the whole text does not.
    throw VigiloError(saveFailureMessage(path, QStringLiteral("Shift-JIS で表せない文字があります")));
}

// Fields are joined by bare commas with no quoting, and the line is closed with CR LF.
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

// The bytes of a file that exists, or the input/output error naming it.
std::optional<QByteArray> readFile(const QString &path, std::optional<ReadError> &error)
{
    try {
        return readWholeFile(path);
    } catch (const VigiloError &e) {
        error = ReadError{QDir::toNativeSeparators(path), 0, {}, e.message(), true};
        return std::nullopt;
    }
}

} // namespace

DataFile pageFileOf(int grade)
{
    checkRange(grade, 1, kGrades);
    // Grades 1..kGrades map onto the consecutive enumerators from Pages1, so grade 2 gives Pages2.
    return static_cast<DataFile>(static_cast<int>(DataFile::Pages1) + grade - 1);
}

QString YearFiles::fileName(DataFile file) const
{
    // Indexed by DataFile's order: Roster .dat, Classes .cls, Pages1 to Pages3 .da1 to .da3,
    // Subjects .sub. This array must follow any change to the enum.
    static const char *const kExtensions[] = {".dat", ".cls", ".da1", ".da2", ".da3", ".sub"};
    return m_baseName + QLatin1String(kExtensions[static_cast<int>(file)]);
}

QString ReadError::message() const
{
    if (inputOutput)
        return reason;
    if (line == 0)
        return field.isEmpty() ? QStringLiteral("%1: %2").arg(file, reason)
                               : QStringLiteral("%1: %2 %3").arg(file, field, reason);
    return QStringLiteral("%1 の %2 行目: %3%4")
        .arg(file)
        .arg(line)
        .arg(field.isEmpty() ? QString() : field + QLatin1Char(' '), reason);
}

// Each line's first field becomes the next roster entry in order. Entries never reached keep what
// a default Roster holds.
RosterRead ReadRoster(const QByteArray &bytes, const QString &fileName)
{
    RosterRead read;
    LineReader in(bytes);
    int k = 0;
    while (!in.atEnd()) {
        // The line is read before the size check, so lineNumber names the first line left unread.
        FieldReader line(in.readLine());
        if (k == kRosterSize) {
            read.error = ReadError{fileName, in.lineNumber(), {},
                                   QStringLiteral("教師名は %1 人までです。%2 行目から後は読み込んでいません")
                                       .arg(kRosterSize)
                                       .arg(in.lineNumber())};
            break;
        }
        read.roster[k++] = line.next().toString();
    }
    return read;
}

ClassesRead ReadClasses(const QByteArray &bytes, const QString &fileName)
{
    ClassesRead read;
    LineReader in(bytes);
    const FieldParser parse(fileName, in);
    try {
        FieldReader counts(in.readLine());
        for (int g = 0; g < kGrades; ++g)
            read.counts[g] = parse.integer(counts.next(), QStringLiteral("%1年の学級数").arg(g + 1), 0, kMaxClasses);

        for (int g = 1; g <= kGrades; ++g) {
            const int count = read.counts[g - 1];
            for (int c = 1; c <= count; ++c) {
                FieldReader line(in.readLine());
                // Records are placed by loop position, not by the grade and class numbers the line
                // itself holds.
                ClassRecord &rec = read.table[g - 1][c - 1];
                rec.GradeNo = std::uint8_t(parse.integer(line.next(), QStringLiteral("学年"), 0, kGrades));
                rec.ClassNo = std::uint8_t(parse.integer(line.next(), QStringLiteral("組"), 0, kMaxClasses));
                rec.Boys = std::uint8_t(parse.integer(line.next(), QStringLiteral("男子"), 0, kMaxBoysOrGirls));
                rec.Girls = std::uint8_t(parse.integer(line.next(), QStringLiteral("女子"), 0, kMaxBoysOrGirls));
                rec.Total = std::uint8_t(parse.integer(line.next(), QStringLiteral("合計"), 0, kMaxTotal));
                // This leaves only the current grade's loop. A later grade with classes still asks
                // for lines, which read empty past the end.
                if (in.atEnd())
                    break;
            }
        }
    } catch (const ContentError &e) {
        // Records filled before the error stay in the table, and counts that failed were never
        // assigned.
        read.error = e.error;
        // Counts past a bad one were not read: those grades have no classes.
        if (e.error.line == 1) {
            for (int g = 0; g < kGrades; ++g)
                if (read.counts[g] < 0 || read.counts[g] > kMaxClasses)
                    read.counts[g] = 0;
        }
    }
    return read;
}

PagesRead ReadPages(const QByteArray &bytes, const QString &fileName)
{
    PagesRead read;
    LineReader in(bytes);
    const FieldParser parse(fileName, in);
    try {
        while (!in.atEnd()) {
            FieldReader header(in.readLine());
            // The header is read before the limit check, so the error points at the header of the
            // first page too many.
            if (int(read.pages.size()) == kMaxPages)
                parse.fail({}, QStringLiteral("ページは %1 ページまでです。ここから後は読み込んでいません")
                                   .arg(kMaxPages));
            Page &page = read.pages.emplace_back();
            page.name = header.next().toString();
            for (QString &caption : page.captions)
                caption = header.next().toString();
            // After its header line, each page takes one line per row of cells, and every cell
            // takes the next field of that line.
            for (auto &row : page.cells) {
                FieldReader line(in.readLine());
                for (QString &cell : row)
                    cell = line.next().toString();
            }
        }
        if (read.pages.empty())
            throw ContentError{ReadError{fileName, 0, {}, QStringLiteral("ページがひとつもありません")}};
    } catch (const ContentError &e) {
        read.error = e.error;
    }
    return read;
}

std::optional<ReadError> LoadRoster(SchoolYearDocument &doc, YearFiles &files)
{
    const QString path = files.rosterPath();
    // A missing file returns without touching the document or the file's flags.
    if (!QFileInfo::exists(path))
        return std::nullopt;
    std::optional<ReadError> error;
    if (const auto bytes = readFile(path, error)) {
        RosterRead read = ReadRoster(*bytes, files.fileName(DataFile::Roster));
        doc.setRoster(read.roster);
        error = read.error;
    }
    // Marking the file unwritable makes SaveRoster skip it, so a partly read roster is never
    // written over the whole file.
    if (error)
        files.markUnwritable(DataFile::Roster);
    return error;
}

std::optional<ReadError> LoadClasses(SchoolYearDocument &doc, YearFiles &files)
{
    const QString path = files.classPath();
    if (!QFileInfo::exists(path))
        return std::nullopt;
    std::optional<ReadError> error;
    if (const auto bytes = readFile(path, error)) {
        const ClassesRead read = ReadClasses(*bytes, files.fileName(DataFile::Classes));
        doc.setClasses(read.counts, read.table);
        error = read.error;
    }
    if (error)
        files.markUnwritable(DataFile::Classes);
    return error;
}

PagesLoadResult LoadPages(SchoolYearDocument &doc, YearFiles &files, int grade)
{
    const QString path = files.pagePath(grade);
    if (!QFileInfo::exists(path)) {
        doc.setPages(grade, {doc.newPage(grade)});
        return {PagesLoad::NotFound, std::nullopt};
    }
    // Set before reading, so a grade whose file exists counts as planned even if reading it fails.
    files.setHasPageFile(grade);
    std::optional<ReadError> error;
    std::vector<Page> pages;
    if (const auto bytes = readFile(path, error)) {
        PagesRead read = ReadPages(*bytes, files.pageFileName(grade));
        pages = std::move(read.pages);
        error = read.error;
    }
    // The grade always gets at least one page, whether reading failed early or the file read
    // empty.
    if (pages.empty())
        pages.push_back(doc.newPage(grade));
    doc.setPages(grade, std::move(pages));
    if (!error)
        return {PagesLoad::Loaded, std::nullopt};
    files.markUnwritable(pageFileOf(grade));
    return {PagesLoad::Failed, error};
}

QString PageFileNotFoundMessage(const YearFiles &files, int grade)
{
    return files.pageFileName(grade) + QStringLiteral(" が見つかりません。\n\n       新規作成します。");
}

QByteArray PagesFileBytes(const SchoolYearDocument &doc, int grade, const QString &path)
{
    QString text;
    for (const Page &page : doc.pages(grade)) {
        // The header line is the page name and its three captions; each row of cells then follows
        // on a line of its own.
        appendFields(text, {page.name, page.captions[0], page.captions[1], page.captions[2]});
        for (const auto &row : page.cells) {
            for (int c = 0; c < kCols; ++c) {
                if (c > 0)
                    text += QLatin1Char(',');
                text += row[c];
            }
            text += kLineEnd;
        }
    }
    return encodeForFile(path, text);
}

void SavePages(const SchoolYearDocument &doc, YearFiles &files, int grade)
{
    // The file is skipped when reading it gave an error this run.
    if (files.isUnwritable(pageFileOf(grade)))
        return;
    const QString path = files.pagePath(grade);
    WriteFileSafely(path, PagesFileBytes(doc, grade, path));
    // A grade counts as having its own file only after the write has returned.
    files.setHasPageFile(grade);
}

void SaveClasses(const SchoolYearDocument &doc, const YearFiles &files)
{
    if (files.isUnwritable(DataFile::Classes))
        return;
    QString text;
    appendFields(text, {QString::number(doc.classCount(1)), QString::number(doc.classCount(2)),
                        QString::number(doc.classCount(3))});
    for (int g = 1; g <= kGrades; ++g) {
        for (int c = 1; c <= doc.classCount(g); ++c) {
            const ClassRecord &rec = doc.classRecord(g, c);
            appendFields(text, {QString::number(rec.GradeNo), QString::number(rec.ClassNo),
                                QString::number(rec.Boys), QString::number(rec.Girls),
                                QString::number(rec.Total)});
        }
    }
    const QString path = files.classPath();
    WriteFileSafely(path, encodeForFile(path, text));
}

void SaveRoster(const SchoolYearDocument &doc, const YearFiles &files)
{
    if (files.isUnwritable(DataFile::Roster))
        return;
    QString text;
    for (const QString &name : doc.roster()) {
        text += name;
        text += kLineEnd;
    }
    const QString path = files.rosterPath();
    WriteFileSafely(path, encodeForFile(path, text));
}

void WriteFileSafely(const QString &path, const QByteArray &bytes)
{
    // All three writers and outside callers reach replaceFile through this one function.
    replaceFile(path, bytes);
}

} // namespace vigilo
