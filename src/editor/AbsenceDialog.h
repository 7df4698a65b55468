#pragma once

#include "store/planning/Absence.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLabel;
class QRadioButton;
class QTableWidget;

namespace vigilo {

class PageEditor;

// "当日欠勤": the absent teacher, the exam day of the page (or a range of
// periods) and the mark for the teacher's cells; a table of the teacher's
// duties in that range, each with the proposed replacement in a choice of
// the teachers free then (with their duties in the grade), or "（空けておく）".
// Nothing changes until OK.
class AbsenceDialog : public QDialog {
    Q_OBJECT
public:
    // Around page `page` of grade `grade`; row (a teacher row) preselects
    // the absent teacher, column the exam day (a period column of the page).
    AbsenceDialog(const SchoolYearDocument &doc, int grade, int page, int row = -1, int column = -1,
                  QWidget *parent = nullptr);

    static const QString kLeaveOpen; // "（空けておく）"
    static const QString kDefaultMark; // "欠"

    QComboBox *teacherBox() const { return m_teacher; }
    QRadioButton *dayButton() const { return m_byDay; }
    QRadioButton *periodsButton() const { return m_byPeriods; }
    QComboBox *dayBox() const { return m_day; }
    QComboBox *fromBox() const { return m_from; }
    QComboBox *toBox() const { return m_to; }
    QComboBox *markBox() const { return m_mark; }
    QTableWidget *dutyTable() const { return m_table; }
    // The replacement choice of duty i (a row of the table).
    QComboBox *choiceBox(int duty) const;
    QLabel *noteLabel() const { return m_note; }

    const AbsencePlan &plan() const { return m_plan; }
    // One name per duty; empty for a duty left open.
    QStringList chosen() const;
    QString mark() const;
    AbsenceColumns columns() const;

    // "佐藤 花子（3回）"
    static QString choiceText(const QString &name, int count);

private:
    void createControls();
    void fillRangeBoxes(int column);
    void replan();
    void updateCounts();

    const SchoolYearDocument &m_doc;
    int m_grade;
    int m_page;
    AbsencePlan m_plan;
    QComboBox *m_teacher = nullptr;
    QRadioButton *m_byDay = nullptr;
    QRadioButton *m_byPeriods = nullptr;
    QComboBox *m_day = nullptr;
    QComboBox *m_from = nullptr;
    QComboBox *m_to = nullptr;
    QComboBox *m_mark = nullptr;
    QLabel *m_summary = nullptr;
    QTableWidget *m_table = nullptr;
    QLabel *m_note = nullptr;
    bool m_updating = false;
};

// Writes the replacements and the mark into the page shown as one undo step
// "当日欠勤"; the plan must be of that page. False when there was nothing to write.
bool ApplyAbsence(PageEditor &editor, const AbsencePlan &plan, const QStringList &chosen, const QString &mark);

// The 当日欠勤 window for the page shown; row preselects the absent teacher
// (a teacher row), else the row of the current cell. On OK the changes are
// written as one step and what the staff are to be told is returned;
// nothing when the teacher cancels or nothing was written.
std::optional<AbsenceNotice> RunAbsence(PageEditor &editor, QWidget *parent, int row = -1);

} // namespace vigilo
