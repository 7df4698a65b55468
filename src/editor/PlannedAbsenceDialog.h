#pragma once

#include "store/planning/PlannedAbsence.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace vigilo {

class PageEditor;

// "不在・出張": a teacher away for whole exam days or a range of periods of
// the page, known before the fill. The mark goes into the teacher's empty
// periods of that range; the classes the teacher already holds there are
// listed and kept (当日欠勤 hands them on). Nothing changes until OK.
class PlannedAbsenceDialog : public QDialog {
    Q_OBJECT
public:
    // row (a teacher row) preselects the teacher, column the exam day;
    // userMarks are the palette's marks of the school's own.
    PlannedAbsenceDialog(const SchoolYearDocument &doc, int grade, int page, int row, int column,
                         const QStringList &userMarks, QWidget *parent = nullptr);

    QComboBox *teacherBox() const { return m_teacher; }
    QRadioButton *daysButton() const { return m_byDays; }
    QRadioButton *periodsButton() const { return m_byPeriods; }
    QCheckBox *dayBox(int day) const { return m_days[size_t(day - 1)]; } // day 1..3
    QComboBox *fromBox() const { return m_from; }
    QComboBox *toBox() const { return m_to; }
    QComboBox *markBox() const { return m_mark; }
    QLabel *summaryLabel() const { return m_summary; }
    QLabel *heldLabel() const { return m_held; }

    PlannedAbsence absence() const;
    const PlannedAbsenceWrites &writes() const { return m_writes; }

private:
    void createControls(const QStringList &userMarks);
    void fillRange(int column);
    void replan();

    const SchoolYearDocument &m_doc;
    int m_grade;
    int m_page;
    PlannedAbsenceWrites m_writes;
    QComboBox *m_teacher = nullptr;
    QRadioButton *m_byDays = nullptr;
    QRadioButton *m_byPeriods = nullptr;
    std::array<QCheckBox *, kDays> m_days{};
    QComboBox *m_from = nullptr;
    QComboBox *m_to = nullptr;
    QComboBox *m_mark = nullptr;
    QLabel *m_summary = nullptr;
    QLabel *m_held = nullptr;
    QPushButton *m_ok = nullptr;
};

// Writes the dialog's marks into the page shown as one undo step
// "不在・出張". False when there was nothing to write.
bool ApplyPlannedAbsence(PageEditor &editor, const PlannedAbsenceWrites &writes);

// The command: the dialog around the cursor (or teacher row `row`), then
// the marks. Returns whether anything was written.
bool RunPlannedAbsence(PageEditor &editor, const QStringList &userMarks, QWidget *parent, int row = -1);

} // namespace vigilo
