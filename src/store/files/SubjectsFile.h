#pragma once

#include "store/files/DataFiles.h"
#include "store/model/TeacherSubjects.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace vigilo {

// The teachers' subjects of a school year, "監督<year>.sub" beside its other
// files: CP932, CR LF, one line per teacher, the name as the roster holds
// it and then the subjects, comma-separated:
//
//     山田　太郎,数
//     佐藤　花子,技,家
//
// A missing file means no teacher has subjects yet.

struct SubjectsRead {
    TeacherSubjects subjects;
    std::optional<ReadError> error; // the first line that could not be read
};
// Reads every line. A line without a name, with an empty subject, or for a
// name listed before is reported (the first of them) and kept as its text,
// so that it is written back unchanged; the other lines are read all the same.
SubjectsRead ReadTeacherSubjects(const QByteArray &bytes, const QString &fileName);

// The file's bytes for the subjects; throws VigiloError naming path when a
// text has no Shift-JIS form.
QByteArray TeacherSubjectsBytes(const TeacherSubjects &subjects, const QString &path);

// The document's subjects from the year's file. A missing file gives none;
// a file that cannot be read at all gives none and is marked unwritable, so
// that it is never replaced by an empty one; damaged lines are reported and
// do not stop the reading nor the later saves.
std::optional<ReadError> LoadTeacherSubjects(SchoolYearDocument &doc, YearFiles &files);

// Writes the document's subjects through a temporary file (no file is made
// for no subjects); the save sequence calls it when they changed. Returns
// whether it wrote. Skipped for a file marked unwritable; throws
// VigiloError naming the file and the reason.
bool SaveTeacherSubjects(const SchoolYearDocument &doc, const YearFiles &files);

} // namespace vigilo
