/*
 * Keeps each teacher's subjects as lines in the order read or added, and answers whether a teacher
 * covers a period's subject. Every lookup goes through lineOf, which matches only lines with a
 * name, so kept unreadable lines are carried along but never found. setSubjects checks every field
 * before touching the list, then replaces, appends or erases the teacher's line; appendLine and
 * appendKeptLine check nothing and serve the file reader.
 */
#include "store/model/TeacherSubjects.h"

#include "store/model/VigiloError.h"

#include <algorithm>

namespace vigilo {

namespace {

// A field must be non-empty and free of commas and line breaks, since a comma splits fields and a
// line break splits lines when the file is read back.
bool isFieldText(QStringView text)
{
    return !text.isEmpty() && !text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('\r'))
        && !text.contains(QLatin1Char('\n'));
}

bool isPartSeparator(QChar ch)
{
    return ch == QLatin1Char('/') || ch == QChar(0xFF0F) /* ／ */ || ch == QChar(0x30FB) /* ・ */;
}

} // namespace

QStringList TeacherSubjectChoices()
{
    return {QStringLiteral("国"), QStringLiteral("社"), QStringLiteral("数"), QStringLiteral("理"),
            QStringLiteral("英"), QStringLiteral("音"), QStringLiteral("美"), QStringLiteral("保"),
            QStringLiteral("技"), QStringLiteral("家")};
}

bool SubjectCovers(QStringView subject, QStringView periodSubject)
{
    if (subject.isEmpty())
        return false;
    qsizetype start = 0;
    // The loop runs up to i == size so that the last part, or the whole text when there is no
    // separator, is tested too. Example: subject 技 against "技/家" matches the first part "技", while
    // 数 against "技/家" tests "技" and "家" and fails.
    for (qsizetype i = 0; i <= periodSubject.size(); ++i) {
        if (i < periodSubject.size() && !isPartSeparator(periodSubject[i]))
            continue;
        // Trimming lets blanks around a separator, as in "技 / 家", still match.
        if (periodSubject.mid(start, i - start).trimmed().startsWith(subject))
            return true;
        start = i + 1;
    }
    return false;
}

const TeacherSubjects::Line *TeacherSubjects::lineOf(const QString &name) const
{
    // The empty-name test keeps kept lines, whose name is empty, from ever being found.
    for (const Line &line : m_lines)
        if (!line.name.isEmpty() && line.name == name)
            return &line;
    return nullptr;
}

QStringList TeacherSubjects::subjectsOf(const QString &name) const
{
    const Line *line = lineOf(name);
    return line ? line->subjects : QStringList();
}

bool TeacherSubjects::teaches(const QString &name, QStringView periodSubject) const
{
    const Line *line = lineOf(name);
    if (!line)
        return false;
    return std::any_of(line->subjects.begin(), line->subjects.end(),
                       [&](const QString &s) { return SubjectCovers(s, periodSubject); });
}

void TeacherSubjects::setSubjects(const QString &name, const QStringList &subjects)
{
    if (!isFieldText(name))
        throw RangeError();
    // Every subject is checked before m_lines is touched, so a RangeError leaves the list as it
    // was. Duplicates collapse in first-seen order: {"国","英","国"} gives {"国","英"}.
    QStringList unique;
    for (const QString &s : subjects) {
        if (!isFieldText(s))
            throw RangeError();
        if (!unique.contains(s))
            unique << s;
    }
    const auto it = std::find_if(m_lines.begin(), m_lines.end(), [&](const Line &l) { return l.name == name; });
    // An empty list after deduplication removes the teacher's line, or changes nothing if there
    // was none.
    if (unique.isEmpty()) {
        if (it != m_lines.end())
            m_lines.erase(it);
    } else if (it != m_lines.end()) {
        it->subjects = unique;
    } else {
        // A new teacher goes at the end, so existing lines keep their order.
        m_lines.push_back(Line{name, unique, {}});
    }
}

void TeacherSubjects::appendLine(const QString &name, const QStringList &subjects)
{
    m_lines.push_back(Line{name, subjects, {}});
}

void TeacherSubjects::appendKeptLine(const QString &text)
{
    m_lines.push_back(Line{{}, {}, text});
}

} // namespace vigilo
