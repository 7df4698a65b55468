#pragma once

#include "editor/EditHistory.h"
#include "store/rules/ExamDays.h"
#include "store/files/DataFiles.h"
#include "store/model/SchoolYearDocument.h"
#include "store/files/Settings.h"
#include "widgets/GridWidget.h"
#include "store/rules/PageRules.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <array>
#include <optional>

class QLabel;
class QPainter;
class QRect;
class QTabBar;

namespace vigilo {

class GridWidget;
class Messenger;

// The main grid, the page tab strip and the day labels as a view of one
// page of the school-year document: the grade shown (the settings' grade)
// and the page of the selected tab. The grid reads its cells from the
// document, and every edit, typed or commanded, is a document operation
// inside a step of the grade's undo history. Owns the page commands (add,
// delete or blank, rename), the grade switch, the duplicate check, the day
// labels and the day separators.
class PageEditor : public QObject, public GridCellSource {
    Q_OBJECT
public:
    static constexpr int kSettleMs = 120;

    PageEditor(SchoolYearDocument &document, EditHistory &history, YearFiles &files, ProgramSettings &settings,
               GridWidget &grid, QTabBar &tabs, const std::array<QLabel *, kDays> &dayLabels, Messenger &messenger,
               QWidget *window);
    ~PageEditor() override;

    SchoolYearDocument &document() const { return m_doc; }
    YearFiles &files() const { return m_files; }
    ProgramSettings &settings() const { return m_settings; }
    int grade() const { return m_settings.grade; }
    int page() const { return m_page; }
    const Page &shownPage() const { return m_doc.page(grade(), m_page); }
    int classCount() const { return m_doc.classCount(grade()); }
    GridWidget &grid() { return m_grid; }
    Messenger &messenger() { return m_messenger; }
    QWidget *window() const { return m_window; }
    const std::array<QLabel *, kDays> &dayLabels() const { return m_dayLabels; }
    // The undo history of the school year; every edit below is a step of it.
    EditHistory &history() const { return m_history; }

    // --- the grid's view of the page shown
    QString cellText(int col, int row) const override;
    // Text typed in place and committed: one step of its own.
    void setCellText(int col, int row, const QString &text) override;

    void endTextEditing();              // commits and closes the cell editor
    void showPage();                    // the page of the selected tab into the grid; check; labels
    void initCellHighlights();          // every highlight off
    void checkDuplicates();             // highlight flags from the page's cells
    // What the checks read of period column col (1..14) of the page shown.
    ColumnCheck columnCheck(int col) const;
    void placeDayLabels();              // captions of the page, centred over their days
    // Writes text into cell (col,row) of the page shown, as one step.
    void writeCell(int col, int row, const QString &text);
    // Column has a subject and row a teacher.
    bool isOpen(int col, int row) const;
    // Empties the selection, as one step.
    void clearSelection();
    // Writes text into every open cell of the selection, column by column.
    void writeIntoOpenSelection(const QString &text);
    // The outcome of reading grade's page file at start, told the first
    // time the grade is shown (and, for a file read only in part, each time).
    void setLoadResult(int grade, const PagesLoadResult &result);
    // The notice that a file read only in part will not be written back.
    static QString notSavedNotice(const QString &fileName);
    // Rebuilds the tab strip from the page names and selects the last page.
    void showLastPage();
    // The exam days as the date dialog set them, as one step: row 0 and the
    // captions into the page; the labels stand where the dialog's period
    // counts put them until placeDayLabels.
    void applyExamDays(const ExamDaysEdit &edit);

    // --- commands
    // Shows grade g (1..3): a change of view, nothing is written or lost.
    void selectGrade(int grade);
    void addPage();
    void deletePage();
    void renamePage(const QString &typedName); // cut to 10 bytes
    // After the roster changed: asks whether its teachers go into the empty
    // name cells of the grade's pages and, on yes, writes them as one step.
    // Pages made before the roster was typed would otherwise stay nameless.
    void offerRosterNames();

    // Tab strip: the user chose another tab.
    void changePage();

    // Shows page (selects its tab) without recording anything.
    void goToPage(int page);
    // Shows a grade and page, as undo and redo do (a page past the last
    // shows the last).
    void showPlace(const EditHistory::Place &place);

Q_SIGNALS:
    // Grade actually changed (the grade buttons follow it).
    void gradeChanged(int grade);
    // The texts the checks read may have changed: after each duplicate
    // check, when a subject is written and when the page is renamed.
    void columnsChanged();
    // Text typed in place was committed to a cell, within its undo step.
    void typedTextCommitted(int col, int row);
    // Anything in the document changed, on any page of any grade, or another
    // grade is shown: for windows that show the whole year. Sent once per
    // turn of the event loop, after the edits of that turn.
    void yearChanged();
    // The same, once the edits pause for kSettleMs: for the windows that
    // rebuild whole lists of the year (the check, the duty counts), so that
    // typing never waits for them.
    void yearSettled();

private:
    void drawDaySeparator(QPainter &painter, int col, int row, const QRect &rect);
    void followCells(int grade, int page);
    void followPage(int grade, int page);
    void followPages(int grade);
    void reportLoad(int grade);
    void syncTabs();
    void selectTabQuietly(int index);

    SchoolYearDocument &m_doc;
    EditHistory &m_history;
    YearFiles &m_files;
    ProgramSettings &m_settings;
    GridWidget &m_grid;
    QPointer<GridWidget> m_gridAlive; // the grid may go first
    QTabBar &m_tabs;
    std::array<QLabel *, kDays> m_dayLabels;
    Messenger &m_messenger;
    QWidget *m_window;
    int m_page = 0;
    bool m_updatingTabs = false;
    QTimer m_yearChangedLater;
    QTimer m_yearSettled;
    std::array<std::optional<PagesLoadResult>, kGrades> m_loadResults;
};

} // namespace vigilo
