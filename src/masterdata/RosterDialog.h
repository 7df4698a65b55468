#pragma once

#include "store/model/SchoolYearDocument.h"
#include "widgets/GradeTabBar.h"

#include <QDialog>

#include <array>
#include <memory>

class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class QWidget;

namespace Ui {
class RosterDialog;
}

class QLabel;

namespace vigilo {

class Messenger;
class RosterTable;

// The teacher roster, one grade at a time. Edit mode: inside a settings
// transaction, editing WorkRoster. Pick mode: a floating picker whose click
// on a name hands the name to the main window. The mode belongs to each
// dialog, so a picker and a transaction's roster never affect each other.
// Its form is RosterDialog.ui.
class RosterDialog : public QDialog {
    Q_OBJECT
public:
    // Edit mode. Class numbers follow the document's class counts.
    RosterDialog(const SchoolYearDocument &doc, Messenger &msg, QWidget *parent = nullptr);
    ~RosterDialog() override;

    // Pick mode: modeless, on top, deletes itself when closed.
    static RosterDialog *openPicker(const SchoolYearDocument &doc, QWidget *mainWindow, Messenger &msg);

    bool isPickMode() const { return m_pick; }
    // Edit mode: left with OK (the roster is to be written at the close).
    bool wasConfirmed() const { return m_confirmed; }

    // Working copies (filled and read back by the settings transaction).
    std::array<int, kGrades> &workClassCounts() { return m_workClassCounts; }
    std::array<QString, kRosterSize> &workRoster() { return m_workRoster; }
    // The teachers' subjects, after the work roster: each row takes its
    // name's subjects, and the subjects go with the row (a retyped name keeps
    // them). A teacher in two grades has the same subjects in both.
    void setWorkSubjects(const TeacherSubjects &subjects);
    // The subjects as the rows now give them: a name that left every grade
    // takes its subjects along, names the roster never held keep theirs.
    TeacherSubjects workSubjects() const;
    const std::array<QStringList, kRosterSize> &workRowSubjects() const { return m_workRowSubjects; }

    void showGradeNames(int grade);
    void storeGradeNames(int grade);
    int shownGrade() const { return m_shownGrade; }

    GradeTabBar *tabBar() const { return m_tabs; }
    QTableWidget *grid() const;
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *closeButton() const { return m_close; }

Q_SIGNALS:
    void namePicked(const QString &name);

public Q_SLOTS:
    // Cancel: the subjects are as they were when the roster was opened.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    RosterDialog(bool pick, const SchoolYearDocument &doc, Messenger &msg, QWidget *parent);
    void clearNames();
    void changeGrade(int index);
    void pickName(int row, int col);
    void confirm();
    void followRow(QTableWidgetItem *item);
    void spreadSubjects(int row);

    std::unique_ptr<Ui::RosterDialog> m_ui;
    const bool m_pick;
    const SchoolYearDocument &m_doc;
    bool m_confirmed = false; // edit mode: left with OK at least once
    std::array<int, kGrades> m_workClassCounts{};
    std::array<QString, kRosterSize> m_workRoster;
    std::array<QStringList, kRosterSize> m_workRowSubjects;
    std::array<QStringList, kRosterSize> m_subjectsAtShow; // what Cancel goes back to
    TeacherSubjects m_baseSubjects; // as given, with the names of the roster then
    QStringList m_baseNames;
    bool m_filling = false; // the grid is being filled, not edited
    int m_shownGrade = 1;
    GradeTabBar *m_tabs = nullptr;
    RosterTable *m_grid = nullptr;
    QLabel *m_homeroomNote = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_close = nullptr;
};

} // namespace vigilo
