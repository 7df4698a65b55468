#pragma once

#include "store/ExamDays.h"
#include "store/Model.h"
#include "store/PageList.h"
#include "store/PageRules.h"

#include <QObject>
#include <QString>

#include <array>
#include <optional>

class QLabel;
class QPainter;
class QRect;
class QTabBar;

namespace vigilo {

class EditHistory;
class GridWidget;
class Messenger;

// Keeps the main grid, the page tab strip and the pages of the current grade
// in step: the grid is the working copy of page CurrentPage. Owns the page
// commands (add, delete or blank, rename), the grade switch, the duplicate
// check, the day labels and the day separators.
class PageEditor : public QObject {
    Q_OBJECT
public:
    PageEditor(Model &model, GridWidget &grid, QTabBar &tabs, const std::array<QLabel *, kDays> &dayLabels,
               Messenger &messenger, QWidget *window);

    Model &model() { return m_model; }
    GridWidget &grid() { return m_grid; }
    Messenger &messenger() { return m_messenger; }
    QWidget *window() const { return m_window; }
    const std::array<QLabel *, kDays> &dayLabels() const { return m_dayLabels; }
    // The undo history of the grade shown; every edit below is a step of it.
    EditHistory &history() const { return *m_history; }

    // --- grid and page store
    void storeGrid();                   // grid -> PageCells[CurrentPage]
    void storeHeaderRow();              // row 0 of the grid -> the page
    void endTextEditing();              // commits and closes the cell editor
    void showPage();                    // CurrentPage := tab; PageCells -> grid; check; labels
    void blankGrid();                   // columns 1..14 of the grid, day labels
    void fillHeaderColumn();            // column 0 of grid and PageCells
    void initCellHighlights();          // every highlight off
    void checkDuplicates();             // highlight flags from the grid's texts
    // What the checks read of period column col (1..14) of the grid; read
    // anew only after the grid's texts changed, so that the duplicate and
    // the gap check read each column once between them.
    const ColumnCheck &columnCheck(int col) const;
    void placeDayLabels();              // captions of the page, centred over their days
    // Writes text into grid cell (col,row) and the same PageCells entry.
    void writeCell(int col, int row, const QString &text);
    // Column has a subject and row a teacher (grid texts).
    bool isOpen(int col, int row) const;
    // Empties the selection in grid and PageCells, then checkDuplicates.
    void clearSelection();
    // Writes text into every open cell of the selection, column by column.
    void writeIntoOpenSelection(const QString &text);
    // LoadPages for a grade, telling the user of a missing or unreadable file;
    // afterwards there is always at least one page.
    void loadPages(int grade);
    // The notice that a file read only in part will not be written back.
    static QString notSavedNotice(const QString &fileName);
    // Rebuilds the tab strip from PageNames and selects the last page.
    void showLastPage();
    // The exam days as the date dialog set them: row 0 into the grid, the
    // captions into the page and the labels, which stand where the dialog's
    // period counts put them until placeDayLabels.
    void applyExamDays(const ExamDaysEdit &edit);

    // --- commands
    // Switches to grade g (1..3). False when the old grade's pages could not
    // be saved: the program then stays on the old grade (the error is shown).
    bool selectGrade(int grade);
    void addPage();
    void deletePage();
    void renamePage(const QString &typedName); // cut to 10 bytes

    // Tab strip: the user chose another tab (store the old page, show the new).
    void changePage();

    // --- what undo and redo do: the page is shown and takes the state
    void restorePage(int page, const PageState &state);
    void insertPage(int page, const PageState &state);
    void removePage(int page, int shownAfter);

Q_SIGNALS:
    // Grade actually changed (the grade buttons follow it).
    void gradeChanged(int grade);
    // The texts the checks read may have changed: after each duplicate
    // check, when a subject is written and when the page is renamed.
    void columnsChanged();
    // Text typed in place was committed to a cell, within its undo step.
    void typedTextCommitted(int col, int row);

private:
    void drawDaySeparator(QPainter &painter, int col, int row, const QRect &rect);
    void syncTabs();
    void selectTabQuietly(int index);
    void goToPage(int page);
    void recordTypedText(int col, int row);

    Model &m_model;
    GridWidget &m_grid;
    QTabBar &m_tabs;
    std::array<QLabel *, kDays> m_dayLabels;
    Messenger &m_messenger;
    QWidget *m_window;
    bool m_updatingTabs = false;
    EditHistory *m_history = nullptr;
    mutable std::array<ColumnCheck, kCols> m_checks;
    mutable std::optional<quint64> m_checksRevision; // the grid's, when m_checks were read
};

} // namespace vigilo
