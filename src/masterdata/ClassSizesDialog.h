#pragma once

#include "store/ClassSizeRules.h"

#include <QDialog>

#include <array>

class QPushButton;
class QTabBar;

namespace vigilo {

class GridWidget;
class Messenger;

// The class-size list of one grade at a time. Every cell change goes into
// WorkSizes at once; OK and Cancel both just close it.
class ClassSizesDialog : public QDialog {
    Q_OBJECT
public:
    // workClassCounts: how many class columns each grade shows (the counts
    // being edited in the initial settings).
    ClassSizesDialog(const std::array<int, kGrades> &workClassCounts, Messenger &msg, QWidget *parent = nullptr);

    WorkSizeTable WorkSizes{};
    int ShownGrade = 1;

    // As the transaction prepares it: corner caption, grade 1, first tab.
    void prepare();
    void ClearClassGrid();
    void ShowGradeSizes(int grade);

    GridWidget *grid() const { return m_grid; }
    QTabBar *tabBar() const { return m_tabs; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }
    int fullHeight() const; // client height with the four rows and no scroll bar

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void onTabChanged(int index);
    void onCellTextEdited(int col, int row);
    void layoutChildren();

    const std::array<int, kGrades> &m_workCounts;
    QTabBar *m_tabs = nullptr;
    GridWidget *m_grid = nullptr;
    QWidget *m_panel = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    bool m_heightLocked = false;
};

} // namespace vigilo
