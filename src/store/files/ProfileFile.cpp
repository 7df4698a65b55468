/*
 * Keeps a profile file as a vector of lines, each with its content, its own line ending and, for
 * section and key lines, the name found in it, so text() gives back the input unchanged until a
 * value is set. The constructor splits the text and makeLine classifies each line. Lookups run
 * findSection, then findKey, which scans only up to the next section line. setValue edits or
 * inserts single lines and takes the ending for new lines from the file itself; the typed read and
 * write calls all go through value and setValue.
 */
#include "store/files/ProfileFile.h"

#include "store/model/SchoolYear.h"
#include "store/model/TextFields.h"

#include <cstdint>

namespace vigilo {

namespace {

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

// Only ASCII blanks: a full-width space is text the user typed.
QStringView trimBlanks(QStringView s)
{
    // b moves forward and e moves back over blanks; on an all-blank line they meet and the result
    // is empty.
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

// ASCII letters only; Japanese names compare exactly.
bool sameName(QStringView a, QStringView b)
{
    // Names of different lengths never match; otherwise characters compare one by one with only
    // A-Z folded to a-z, so "Window" matches "WINDOW" but a full-width letter matches only itself.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x >= u'A' && x <= u'Z')
            x += u'a' - u'A';
        if (y >= u'A' && y <= u'Z')
            y += u'a' - u'A';
        if (x != y)
            return false;
    }
    return true;
}

// The name of a section line, or nullopt for any other line.
std::optional<QStringView> sectionName(QStringView line)
{
    const QStringView t = trimBlanks(line);
    if (!t.startsWith(QLatin1Char('[')))
        return std::nullopt;
    // A missing ']' takes the rest of the line as the name, so "[Print" names the section "Print".
    qsizetype close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        close = t.size();
    return trimBlanks(t.mid(1, close - 1));
}

} // namespace

ProfileFile::Line ProfileFile::makeLine(QString content, QString ending)
{
    Line line{std::move(content), std::move(ending), Line::Other, {}};
    // A section line wins over '=', so "[a=b]" is a section. Any other line with '=' is a key
    // named by the blank-trimmed text before its first '='. All remaining lines, such as comments
    // and blank lines, stay Other.
    if (const auto section = sectionName(line.content)) {
        line.kind = Line::Section;
        line.name = section->toString();
    } else if (const qsizetype eq = line.content.indexOf(QLatin1Char('=')); eq >= 0) {
        line.kind = Line::Key;
        line.name = trimBlanks(QStringView(line.content).left(eq)).toString();
    }
    return line;
}

ProfileFile::ProfileFile(const QString &text)
{
    qsizetype pos = 0;
    // Empty text gives no lines, and text ending in a break gives no trailing empty line, so
    // text() reproduces the input exactly.
    while (pos < text.size()) {
        qsizetype end = pos;
        // A line ends at the first CR or LF. A CR followed by LF is one ending, so "a\r\nb\n"
        // gives "a" with "\r\n" and "b" with "\n". A last line without a break gets an empty
        // ending.
        while (end < text.size() && text[end] != QLatin1Char('\r') && text[end] != QLatin1Char('\n'))
            ++end;
        qsizetype after = end;
        if (end < text.size()) {
            after = end + 1;
            if (text[end] == QLatin1Char('\r') && after < text.size() && text[after] == QLatin1Char('\n'))
                ++after;
        }
        m_lines.push_back(makeLine(text.mid(pos, end - pos), text.mid(end, after - end)));
        pos = after;
    }
}

QString ProfileFile::text() const
{
    QString out;
    for (const Line &l : m_lines) {
        out += l.content;
        out += l.ending;
    }
    return out;
}

qsizetype ProfileFile::findSection(QStringView section) const
{
    for (qsizetype i = 0; i < qsizetype(m_lines.size()); ++i) {
        if (m_lines[i].kind == Line::Section && sameName(m_lines[i].name, section))
            return i;
    }
    return -1;
}

qsizetype ProfileFile::findKey(qsizetype sectionLine, QStringView key) const
{
    // The scan stops at the next section line, so a key under a later header of the same section
    // is never found.
    for (qsizetype i = sectionLine + 1; i < qsizetype(m_lines.size()); ++i) {
        const Line &line = m_lines[i];
        if (line.kind == Line::Section)
            break;
        if (line.kind == Line::Key && sameName(line.name, key))
            return i;
    }
    return -1;
}

QString ProfileFile::newLineEnding() const
{
    // The first line that has an ending decides, so a file written with "\n" gets "\n" on added
    // lines; a file without any line break gets CRLF.
    for (const Line &l : m_lines) {
        if (!l.ending.isEmpty())
            return l.ending;
    }
    return QStringLiteral("\r\n");
}

std::optional<QString> ProfileFile::value(QStringView section, QStringView key) const
{
    const qsizetype s = findSection(section);
    if (s < 0)
        return std::nullopt;
    const qsizetype k = findKey(s, key);
    if (k < 0)
        return std::nullopt;
    const QString &content = m_lines[k].content;
    // A key line always contains '=', so indexOf is not -1 here. The value is everything after the
    // first '=', blanks trimmed, so "a = b=c " gives "b=c".
    return trimBlanks(QStringView(content).mid(content.indexOf(QLatin1Char('=')) + 1)).toString();
}

void ProfileFile::setValue(QStringView section, QStringView key, const QString &value)
{
    const QString ending = newLineEnding();
    const QString newKeyLine = key.toString() + QLatin1Char('=') + value;

    const qsizetype s = findSection(section);
    if (s < 0) {
        // Without this, the new header would be glued to the end of an unterminated last line.
        if (!m_lines.empty() && m_lines.back().ending.isEmpty())
            m_lines.back().ending = ending;
        m_lines.push_back(makeLine(QLatin1Char('[') + section.toString() + QLatin1Char(']'), ending));
        m_lines.push_back(makeLine(newKeyLine, ending));
        return;
    }

    const qsizetype k = findKey(s, key);
    if (k >= 0) {
        // Keep the key as written and the blanks after "=", replace the rest.
        QString &content = m_lines[k].content;
        // Keeps the key and any blanks after '=', so setting "Left =  12" to 5 gives "Left =  5".
        qsizetype start = content.indexOf(QLatin1Char('=')) + 1;
        while (start < content.size() && isBlank(content[start]))
            ++start;
        content.truncate(start);
        content += value;
        return;
    }

    // After the section's last non-blank line, so that a blank line before
    // the next section stays where it is.
    qsizetype last = s;
    // For lines "[A]", "x=1", "", "[B]", last ends as 1 and the key goes in before the blank line.
    // A section holding only blank lines gets the key right after its header.
    for (qsizetype i = s + 1; i < qsizetype(m_lines.size()); ++i) {
        if (m_lines[i].kind == Line::Section)
            break;
        if (!trimBlanks(m_lines[i].content).isEmpty())
            last = i;
    }
    // last may be the file's final line without a break; it needs one before a line can follow it.
    if (m_lines[last].ending.isEmpty())
        m_lines[last].ending = ending;
    m_lines.insert(m_lines.begin() + last + 1, makeLine(newKeyLine, ending));
}

QString ProfileFile::readString(QStringView section, QStringView key, const QString &def) const
{
    return value(section, key).value_or(def);
}

int ProfileFile::readInteger(QStringView section, QStringView key, int def) const
{
    const auto text = value(section, key);
    if (!text)
        return def;
    return ParseProfileInteger(*text).value_or(def);
}

bool ProfileFile::readBool(QStringView section, QStringView key, bool def) const
{
    // The default goes in as 1 or 0 and any nonzero result is true, so "2" reads true and a
    // non-number gives def.
    return readInteger(section, key, def ? 1 : 0) != 0;
}

void ProfileFile::writeString(QStringView section, QStringView key, const QString &value)
{
    setValue(section, key, value);
}

void ProfileFile::writeInteger(QStringView section, QStringView key, int value)
{
    setValue(section, key, QString::number(value));
}

void ProfileFile::writeBool(QStringView section, QStringView key, bool value)
{
    setValue(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

std::optional<int> ParseProfileInteger(QStringView text)
{
    // Only text longer than "0x" takes the hexadecimal path; "0x" alone and everything else goes
    // to ParseInteger.
    if (text.size() > 2 && text[0] == QLatin1Char('0')
        && (text[1] == QLatin1Char('x') || text[1] == QLatin1Char('X'))) {
        std::uint32_t v = 0;
        for (QChar c : text.mid(2)) {
            const char16_t u = c.unicode();
            std::uint32_t d;
            if (u >= u'0' && u <= u'9')
                d = u - u'0';
            else if (u >= u'a' && u <= u'f')
                d = u - u'a' + 10;
            else if (u >= u'A' && u <= u'F')
                d = u - u'A' + 10;
            else
                return std::nullopt;
            // Refusing another digit once the top four bits are in use keeps v within 32 bits.
            // "0x7FFFFFFF" gives 2147483647, "0xFFFFFFFF" gives -1 through the cast, and
            // "0x100000000" gives nullopt.
            if (v > 0x0FFFFFFFu)
                return std::nullopt; // more than 32 bits
            v = (v << 4) | d;
        }
        return static_cast<int>(v);
    }
    return ParseInteger(text);
}

} // namespace vigilo
