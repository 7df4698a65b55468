#pragma once

#include "store/Model.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>

class QLabel;
class QPainter;
class QRect;
class QTabBar;

namespace vigilo {

class GridWidget;
class Messenger;

// Keeps the main grid, the page tab strip and the pages of the current grade
// in step: the grid is the working copy of page CurrentPage. Owns the page
// commands (add, delete or blank, rename), the grade switch, the duplicate
// check and the day separators.
class PageEditor : public QObject {
    Q_OBJECT
public:
    PageEditor(Model &model, GridWidget &grid, QTabBar &tabs, const std::array<QLabel *, 3> &dayLabels,
               Messenger &messenger, QWidget *window);

    Model &model() { return m; }
    GridWidget &grid() { return g; }
    Messenger &messenger() { return msg; }
    QWidget *window() const { return win; }
    const std::array<QLabel *, 3> &dayLabels() const { return labels; }

    // Run by ShowPage after the grid is loaded (centres the day labels).
    void setPlaceDayLabels(std::function<void()> place) { placeLabels = std::move(place); }

    // --- grid and page store
    void StoreGrid();                   // grid -> PageCells[CurrentPage]
    void endTextEditing();              // commits and closes the cell editor
    void ShowPage();                    // CurrentPage := tab; PageCells -> grid; check; labels
    void BlankGrid();                   // columns 1..14 of the grid, day labels
    void FillHeaderColumn();            // column 0 of grid and PageCells
    void InitCellHighlights();          // every highlight off
    void CheckDuplicates();             // highlight flags from the grid's texts
    // Writes text into grid cell (col,row) and the same PageCells entry.
    void writeCell(int col, int row, const QString &text);
    // Column has a subject and row a teacher (grid texts).
    bool isOpen(int col, int row) const;
    // Empties the selection in grid and PageCells, then CheckDuplicates.
    void ClearSelection();
    // Writes text into every open cell of the selection, column by column.
    void writeIntoOpenSelection(const QString &text);
    // LoadPages for a grade, telling the user of a missing or unreadable file;
    // afterwards there is always at least one page.
    void loadPages(int grade);
    // The notice that a file read only in part will not be written back.
    static QString notSavedNotice(const QString &fileName);
    // Rebuilds the tab strip from PageNames and selects the last page.
    void showLastPage();

    // --- commands
    // Switches to grade g (1..3). False when the old grade's pages could not
    // be saved: the program then stays on the old grade (the error is shown).
    bool selectGrade(int grade);
    void addPage();
    void deletePage();
    void renamePage(const QString &typedName); // cut to 10 bytes

    // Tab strip: the user chose another tab (store the old page, show the new).
    void tabChanged();

Q_SIGNALS:
    // Grade actually changed (the grade buttons follow it).
    void gradeChanged(int grade);

private:
    void drawDaySeparator(QPainter &p, int col, int row, const QRect &rect);
    void syncTabs();

    Model &m;
    GridWidget &g;
    QTabBar &tabs;
    std::array<QLabel *, 3> labels;
    Messenger &msg;
    QWidget *win;
    std::function<void()> placeLabels;
    bool updatingTabs = false;
};

} // namespace vigilo
