#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace vigilo {

// The subjects a teacher teaches, as the short names of the subject palette.
// 保 stands for 保体 and 技 and 家 for the two halves of 技/家, so that a
// teacher of technology and one of home economics are told apart.
QStringList TeacherSubjectChoices(); // 国 社 数 理 英 音 美 保 技 家

// Whether a teacher of `subject` teaches the exam written in a period column
// whose row 1 reads `periodSubject`: the period's subject, split at "/", "／"
// and "・", has a part that starts with it (保 → 保体, 技 and 家 → 技/家,
// 数 → 数学). An empty subject matches nothing.
bool SubjectCovers(QStringView subject, QStringView periodSubject);

// Each teacher's subjects, by name (as the duty counts and the clashes
// match teachers): a teacher listed in two grades' rosters teaches the same
// subjects in both, and reordering the roster keeps them. Lines stay in the
// order they were read or added, and a line that could not be read is kept
// as its text, so that a file read and written again keeps its bytes.
class TeacherSubjects {
public:
    struct Line {
        QString name;        // empty for a kept line
        QStringList subjects;
        QString keptText;    // a line that could not be read, as it stood
        bool operator==(const Line &) const = default;
    };

    const std::vector<Line> &lines() const { return m_lines; }
    bool isEmpty() const { return m_lines.empty(); }

    QStringList subjectsOf(const QString &name) const;
    // Whether the teacher teaches the subject of a period (SubjectCovers).
    bool teaches(const QString &name, QStringView periodSubject) const;

    // A teacher's subjects, replacing those listed before; no subjects
    // removes the teacher's line. Repeated subjects count once. A name or
    // subject that is empty or holds a comma or a line break throws
    // RangeError: it would not read back.
    void setSubjects(const QString &name, const QStringList &subjects);

    // For the reader: a teacher's line, and a line it could not read.
    void appendLine(const QString &name, const QStringList &subjects);
    void appendKeptLine(const QString &text);

    bool operator==(const TeacherSubjects &) const = default;

private:
    const Line *lineOf(const QString &name) const;
    std::vector<Line> m_lines;
};

} // namespace vigilo
