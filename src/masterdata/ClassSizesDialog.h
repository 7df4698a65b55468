#pragma once

#include "store/rules/ClassSizeRules.h"
#include "widgets/GradeTabBar.h"

#include <QDialog>
#include <QPoint>

#include <array>
#include <memory>
#include <optional>

class QPushButton;

namespace Ui {
class ClassSizesDialog;
}

namespace vigilo {

class GridWidget;
class Messenger;

// The class-size list of one grade at a time. Every cell change goes into
// WorkSizes at once; OK and Cancel both just close it. Tab and Enter move
// along the class list (1組 男子, 女子, 2組 男子, ...), never past the
// grade's classes and past the totals, Shift back; a total typed on its own
// (clicked or reached with the arrows) makes boys and girls 0, and a block
// of numbers can be pasted from a spreadsheet. Its form is
// ClassSizesDialog.ui.
class ClassSizesDialog : public QDialog {
    Q_OBJECT
public:
    // workClassCounts: how many class columns each grade shows (the counts
    // being edited in the initial settings).
    ClassSizesDialog(const std::array<int, kGrades> &workClassCounts, Messenger &msg, QWidget *parent = nullptr);
    ~ClassSizesDialog() override;

    // The working sizes of the settings transaction.
    WorkSizeTable &workSizes() { return m_workSizes; }
    int shownGrade() const { return m_shownGrade; }

    // As the transaction prepares it: corner caption, grade 1, first tab.
    void prepare();
    void clearClassGrid();
    void showGradeSizes(int grade);
    // A block of numbers from a spreadsheet, at the current cell; what
    // cannot go in is said in one message.
    void pasteSizes(const QString &text);

    GridWidget *grid() const { return m_grid; }
    GradeTabBar *tabBar() const { return m_tabs; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }
    int fullHeight() const; // client height with the four rows and no scroll bar

    // The cell Tab or Enter goes to from (col, row) in a grade of classCount
    // classes: boys then girls of each class in turn; nullopt past the first
    // or the last class.
    static std::optional<QPoint> entryStep(int col, int row, int classCount, bool forward);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override; // the entry keys of the grid and its editor
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void changeGrade(int index);
    void recomputeClass(int col, int row);
    void followEditedText(int col, int row);
    void keepTypedTexts(int col);
    QString shownText(int grade, int cls, int row, int value) const;

    std::unique_ptr<Ui::ClassSizesDialog> m_ui;
    const std::array<int, kGrades> &m_workCounts;
    WorkSizeTable m_workSizes{};
    // Text typed into a cell that is no number, by grade, class and row
    // (boys, girls, total); empty where the cell holds a number. The list
    // shows it again after a grade switch, so what OK refuses stays in view.
    std::array<std::array<std::array<QString, 3>, kMaxClasses>, kGrades> m_typedTexts;
    // Boys and girls of the class whose total is being typed, as they were:
    // a total typed and then given up with Esc puts them back.
    struct SplitBeforeTotal {
        int col = 0;
        QString boys;
        QString girls;
        ClassSize size;
    };
    std::optional<SplitBeforeTotal> m_splitBeforeTotal;
    Messenger &m_messenger;
    int m_shownGrade = 1;
    GradeTabBar *m_tabs = nullptr;
    GridWidget *m_grid = nullptr;
    QWidget *m_panel = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    bool m_heightLocked = false;
};

} // namespace vigilo
