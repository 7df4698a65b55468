/*
 * Reads and writes the teachers' subjects file. ReadTeacherSubjects decodes the CP932 bytes and
 * splits them at CR. It turns each line into a name with its subjects or, when the line is faulty,
 * into kept text. LoadTeacherSubjects hands the result to the document and marks the file
 * unwritable when it cannot be read. TeacherSubjectsBytes writes each line back with CR LF, and a
 * line with an empty name goes out as its kept text. SaveTeacherSubjects writes those bytes unless
 * the file is marked unwritable or they would make an empty new file.
 */
#include "store/files/SubjectsFile.h"

#include "store/files/Cp932.h"
#include "store/files/FileAccess.h"
#include "store/model/TextFields.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace vigilo {

namespace {

// Every written line ends in CR LF, the last one too, and splitLines makes no empty line of that
// final break.
const QString kLineEnd = QStringLiteral("\r\n");
const QString kKeptAsItIs = QStringLiteral("この行は読まずにそのまま残します");

// The lines of the decoded text: a line ends at CR, which takes one LF right
// after it along; a lone LF stays in its line, as in the other data files.
QList<QStringView> splitLines(QStringView text)
{
    QList<QStringView> lines;
    qsizetype pos = 0;
    // Example: "a\r\nb\rc\n" gives "a", "b" and "c\n"; empty text gives no lines at all.
    while (pos < text.size()) {
        const qsizetype cr = text.indexOf(QLatin1Char('\r'), pos);
        if (cr < 0) {
            lines << text.mid(pos);
            break;
        }
        lines << text.mid(pos, cr - pos);
        pos = cr + 1;
        if (pos < text.size() && text[pos] == QLatin1Char('\n'))
            ++pos;
    }
    return lines;
}

} // namespace

SubjectsRead ReadTeacherSubjects(const QByteArray &bytes, const QString &fileName)
{
    SubjectsRead read;
    const QString text = cp932().decode(bytes);
    const QList<QStringView> lines = splitLines(text);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringView line = lines[i];
        // split always yields at least one field, so fields[0] exists even for an empty line,
        // which then fails as having no name.
        const QList<QStringView> fields = line.split(QLatin1Char(','));
        const QString name = fields[0].toString();
        QString fault;
        if (name.isEmpty() || name.contains(QLatin1Char('\n'))) {
            fault = QStringLiteral("教師名がありません。");
        } else if (std::any_of(read.subjects.lines().begin(), read.subjects.lines().end(),
                               [&](const TeacherSubjects::Line &l) { return l.name == name; })) {
            fault = QStringLiteral("「%1」は前の行にもあります。").arg(quotedField(name));
        } else {
            for (qsizetype f = 1; f < fields.size() && fault.isEmpty(); ++f)
                if (fields[f].isEmpty() || fields[f].contains(QLatin1Char('\n')))
                    fault = QStringLiteral("空の教科があります。");
        }
        if (!fault.isEmpty()) {
            // Only the first fault becomes the error, numbered from 1; later faulty lines are
            // still kept as text and are not reported.
            if (!read.error)
                read.error = ReadError{fileName, int(i + 1), {}, fault + kKeptAsItIs};
            read.subjects.appendKeptLine(line.toString());
            continue;
        }
        QStringList subjects;
        for (qsizetype f = 1; f < fields.size(); ++f)
            subjects << fields[f].toString();
        read.subjects.appendLine(name, subjects);
    }
    return read;
}

QByteArray TeacherSubjectsBytes(const TeacherSubjects &subjects, const QString &path)
{
    QString text;
    for (const TeacherSubjects::Line &line : subjects.lines()) {
        if (line.name.isEmpty()) {
            text += line.keptText;
        } else {
            text += line.name;
            for (const QString &s : line.subjects) {
                text += QLatin1Char(',');
                text += s;
            }
        }
        text += kLineEnd;
    }
    // encode gives no value when some character has no CP932 form, and then no bytes are returned
    // at all.
    if (auto bytes = cp932().encode(text))
        return *std::move(bytes);
    throw VigiloError(saveFailureMessage(path, QStringLiteral("Shift-JIS で表せない文字があります")));
}

std::optional<ReadError> LoadTeacherSubjects(SchoolYearDocument &doc, YearFiles &files)
{
    const QString path = files.subjectsPath();
    if (!QFileInfo::exists(path)) {
        doc.setTeacherSubjects({});
        return std::nullopt;
    }
    QByteArray bytes;
    try {
        bytes = readWholeFile(path);
    } catch (const VigiloError &e) {
        doc.setTeacherSubjects({});
        files.markUnwritable(DataFile::Subjects);
        return ReadError{QDir::toNativeSeparators(path), 0, {}, e.message(), true};
    }
    SubjectsRead read = ReadTeacherSubjects(bytes, files.fileName(DataFile::Subjects));
    doc.setTeacherSubjects(read.subjects);
    return read.error;
}

bool SaveTeacherSubjects(const SchoolYearDocument &doc, const YearFiles &files)
{
    if (files.isUnwritable(DataFile::Subjects))
        return false;
    const QString path = files.subjectsPath();
    const QByteArray bytes = TeacherSubjectsBytes(doc.teacherSubjects(), path);
    // The file is made only for subjects.
    if (bytes.isEmpty() && !QFileInfo::exists(path))
        return false;
    // An existing file is still rewritten, and it becomes empty when no subjects remain.
    WriteFileSafely(path, bytes);
    return true;
}

} // namespace vigilo
