/*
 * PageEditor ties the grid widget and the page tabs to the pages of one grade in the
 * SchoolYearDocument. It serves cell text to the grid, wraps each write to the document in an
 * EditHistory step, and follows the document's signals to refresh the grid, the tabs, the
 * duplicate highlights and the day labels. The shown page is m_page within the grade that
 * selectGrade stores in the settings. syncTabs and selectTabQuietly keep the tab bar in step
 * without going back through changePage. Any number of year-wide change signals in one event-loop
 * turn become a single yearChanged, and yearSettled follows once kSettleMs pass with no further
 * yearChanged.
 */
#include "editor/PageEditor.h"

#include "editor/DayLabels.h"
#include "editor/EditHistory.h"
#include "store/rules/Coverage.h"
#include "store/rules/PageRules.h"
#include "store/model/RosterNames.h"
#include "store/model/TextFields.h"
#include "widgets/GridWidget.h"
#include "widgets/Messenger.h"

#include <QLabel>
#include <QPainter>
#include <QScopedValueRollback>
#include <QTabBar>
#include <QTimer>

#include <algorithm>

namespace vigilo {

// Registers itself as the grid's cell source and paint hook. The destructor detaches it from the
// grid again, but only while m_gridAlive is set.
PageEditor::PageEditor(SchoolYearDocument &document, EditHistory &history, YearFiles &files,
                       ProgramSettings &settings, GridWidget &grid, QTabBar &tabs,
                       const std::array<QLabel *, kDays> &dayLabels, Messenger &messenger, QWidget *window)
    : QObject(window), m_doc(document), m_history(history), m_files(files), m_settings(settings), m_grid(grid),
      m_gridAlive(&grid), m_tabs(tabs), m_dayLabels(dayLabels), m_messenger(messenger), m_window(window)
{
    m_grid.setDrawHook([this](QPainter &painter, int col, int row, const QRect &rect) {
        drawDaySeparator(painter, col, row, rect);
    });
    m_grid.setCellSource(this);
    // syncTabs and selectTabQuietly set m_updatingTabs while they move the tabs, so only a tab
    // switch made by the user reaches changePage.
    connect(&m_tabs, &QTabBar::currentChanged, this, guarded(&m_messenger, m_window, [this](int) {
                if (!m_updatingTabs)
                    changePage();
            }));
    // The changed rectangle is not used; any change on the shown page refreshes the whole grid.
    connect(&m_doc, &SchoolYearDocument::cellsChanged, this,
            [this](int grade, int page, const QRect &) { followCells(grade, page); });
    connect(&m_doc, &SchoolYearDocument::pageChanged, this, &PageEditor::followPage);
    connect(&m_doc, &SchoolYearDocument::pagesChanged, this, &PageEditor::followPages);
    // Windows that show the whole year rebuild once per turn of the event
    // loop, however many signals an edit or a grade switch sends.
    m_yearChangedLater.setSingleShot(true);
    // A single-shot timer with interval 0 that is restarted while still pending fires only once,
    // so a burst of changed or gradeChanged signals gives one yearChanged.
    m_yearChangedLater.setInterval(0);
    connect(&m_yearChangedLater, &QTimer::timeout, this, &PageEditor::yearChanged);
    connect(&m_doc, &SchoolYearDocument::changed, &m_yearChangedLater, qOverload<>(&QTimer::start));
    connect(this, &PageEditor::gradeChanged, &m_yearChangedLater, qOverload<>(&QTimer::start));
    m_yearSettled.setSingleShot(true);
    // Each yearChanged restarts this timer, so yearSettled fires only after kSettleMs without
    // another yearChanged.
    m_yearSettled.setInterval(kSettleMs);
    connect(&m_yearSettled, &QTimer::timeout, this, &PageEditor::yearSettled);
    connect(this, &PageEditor::yearChanged, &m_yearSettled, qOverload<>(&QTimer::start));
    // The history reads the current grade and page through the first function and shows a stored
    // place through the second, which goes through showPlace.
    m_history.setPlaceAccess([this] { return EditHistory::Place{grade(), m_page}; },
                             [this](const EditHistory::Place &place) { showPlace(place); });
}

PageEditor::~PageEditor()
{
    if (m_gridAlive)
        m_gridAlive->setCellSource(nullptr);
}

// Out-of-range cells and an m_page past the grade's page count give an empty string rather than a
// document read.
QString PageEditor::cellText(int col, int row) const
{
    if (col < 0 || col >= kCols || row < 0 || row >= kRows || m_page >= m_doc.pageCount(grade()))
        return QString();
    return m_doc.cell(grade(), m_page, row, col);
}

// The step is named "削除" when the text is empty and "<text>の入力" otherwise. It stays open until the
// lambda returns, so the cell write and the signal belong to the same step.
void PageEditor::setCellText(int col, int row, const QString &text)
{
    // Called from inside the grid's own key and focus handling.
    runShowingErrors(&m_messenger, m_window, [&] {
        const EditHistory::Step step(m_history, text.isEmpty() ? QStringLiteral("削除")
                                                                : QStringLiteral("%1の入力").arg(text));
        m_doc.setCell(grade(), m_page, row, col, text);
        Q_EMIT typedTextCommitted(col, row);
    });
}

void PageEditor::followCells(int grade, int page)
{
    if (grade != this->grade() || page != m_page)
        return;
    m_grid.cellsChanged();
    checkDuplicates();
}

void PageEditor::followPage(int grade, int page)
{
    if (grade != this->grade())
        return;
    // This runs for any page of the shown grade, because only the tab names may need the update.
    syncTabs(); // the name may have changed
    if (page != m_page)
        return;
    m_grid.cellsChanged();
    checkDuplicates();
    placeDayLabels();
}

void PageEditor::followPages(int grade)
{
    if (grade != this->grade())
        return;
    syncTabs();
    // Pages were removed from the end. For example, when 5 pages shrink to 3 and m_page was 4, it
    // becomes 2 and that tab is selected without a page change.
    if (m_page >= m_doc.pageCount(grade)) {
        m_page = m_doc.pageCount(grade) - 1;
        selectTabQuietly(m_page);
    }
    m_grid.cellsChanged();
    checkDuplicates();
    placeDayLabels();
}

// Turning off the always-shown editor is what commits its text, so the duplicate check runs again
// afterwards.
void PageEditor::endTextEditing()
{
    // The typed text goes into its cell; the editor must not outlive the page
    // it was opened on.
    if (m_grid.alwaysShowEditor()) {
        m_grid.setAlwaysShowEditor(false);
        checkDuplicates();
    }
}

void PageEditor::showPage()
{
    endTextEditing();
    // An index outside the grade's pages is clamped. For example, an index of -1 from an empty tab
    // bar shows page 0.
    m_page = std::clamp(m_tabs.currentIndex(), 0, m_doc.pageCount(grade()) - 1);
    m_grid.cellsChanged();
    checkDuplicates();
    placeDayLabels();
}

void PageEditor::placeDayLabels()
{
    PlaceDayLabels(shownPage(), m_grid, m_dayLabels);
}

// Every teacher-row cell in the period columns is reset to a plain centred style.
void PageEditor::initCellHighlights()
{
    for (int c = kFirstPeriodCol; c < kCols; ++c)
        for (int r = kFirstTeacherRow; r < kRows; ++r) {
            CellStyle style;
            style.alignment = Qt::AlignCenter;
            m_grid.setCellStyle(c, r, style);
        }
}

void PageEditor::checkDuplicates()
{
    for (int c = kFirstPeriodCol; c < kCols; ++c) {
        const ColumnCheck check = columnCheck(c);
        // Rows above kFirstTeacherRow are cut from the span, so only teacher rows get a duplicate
        // highlight.
        m_grid.setColumnHighlights(c, kFirstTeacherRow, std::span(check.duplicates).subspan(kFirstTeacherRow));
    }
    m_grid.viewport()->update();
    Q_EMIT columnsChanged();
}

ColumnCheck PageEditor::columnCheck(int col) const
{
    return CheckColumn(ColumnOf(shownPage().cells, checkRange(col, kFirstPeriodCol, kCols - 1)));
}

// A subject-row write is always named "教科の入力", even when the text is empty.
void PageEditor::writeCell(int col, int row, const QString &text)
{
    const EditHistory::Step step(m_history, row == kSubjectRow ? QStringLiteral("教科の入力")
                                             : text.isEmpty()   ? QStringLiteral("削除")
                                                                : QStringLiteral("%1の入力").arg(text));
    m_doc.setCell(grade(), m_page, row, col, text);
}

// A cell is open only inside the period columns and teacher rows, and only when IsOpenCell accepts
// that column's subject and that row's name.
bool PageEditor::isOpen(int col, int row) const
{
    if (col < kFirstPeriodCol || col >= kCols || row < kFirstTeacherRow || row >= kRows)
        return false;
    const PageGrid &cells = shownPage().cells;
    return IsOpenCell(cells[kSubjectRow][col], cells[row][kNameCol]);
}

void PageEditor::clearSelection()
{
    const EditHistory::Step step(m_history, QStringLiteral("削除"));
    m_doc.fillCells(grade(), m_page, m_grid.selection(), QString());
}

// All open cells in the selection are written in one step. Cells that are not open keep their
// text.
void PageEditor::writeIntoOpenSelection(const QString &text)
{
    const EditHistory::Step step(m_history, QStringLiteral("%1の入力").arg(text));
    const QRect selection = m_grid.selection();
    for (int c = selection.left(); c <= selection.right(); ++c)
        for (int r = selection.top(); r <= selection.bottom(); ++r)
            if (isOpen(c, r))
                m_doc.setCell(grade(), m_page, r, c, text);
}

// The inner block closes the history step before the labels are changed, so the labels only
// reflect what was recorded.
void PageEditor::applyExamDays(const ExamDaysEdit &edit)
{
    {
        const EditHistory::Step step(m_history, QStringLiteral("考査日時の入力"));
        m_doc.setExamDays(grade(), m_page, edit.headerRow, edit.captions);
    }
    // A label is resized only when its text changes.
    for (int d = 0; d < kDays; ++d) {
        if (m_dayLabels[d]->text() != edit.captions[d]) {
            m_dayLabels[d]->setText(edit.captions[d]);
            m_dayLabels[d]->adjustSize();
        }
    }
    PlaceDayLabelsWhileDating(m_grid, m_dayLabels, edit.periods);
}

void PageEditor::syncTabs()
{
    // The rollback gives m_updatingTabs back its earlier value on every exit, so a nested call
    // does not clear it too early.
    const QScopedValueRollback<bool> quiet(m_updatingTabs, true);
    const int count = m_doc.pageCount(grade());
    // Extra tabs are removed from the end, and the rest are then renamed or appended by index.
    while (m_tabs.count() > count)
        m_tabs.removeTab(m_tabs.count() - 1);
    for (int i = 0; i < count; ++i) {
        // A name from a broken file can be huge.
        const QString text = quotedField(m_doc.page(grade(), i).name);
        if (i < m_tabs.count()) {
            // Each setTabText lays out the whole strip; most names stay the same.
            if (m_tabs.tabText(i) != text)
                m_tabs.setTabText(i, text);
        } else
            m_tabs.addTab(text);
    }
}

void PageEditor::selectTabQuietly(int index)
{
    const QScopedValueRollback<bool> quiet(m_updatingTabs, true);
    m_tabs.setCurrentIndex(index);
}

void PageEditor::showLastPage()
{
    syncTabs();
    selectTabQuietly(m_tabs.count() - 1);
    showPage();
}

QString PageEditor::notSavedNotice(const QString &fileName)
{
    return QStringLiteral("%1 は最後まで読み込めなかったため、このファイルには保存しません。\n"
                          "ファイルを直してから、もう一度起動してください。")
        .arg(fileName);
}

void PageEditor::setLoadResult(int grade, const PagesLoadResult &result)
{
    // The grade must lie in 1..kGrades, and it selects one of the kGrades slots.
    m_loadResults[checkRange(grade, 1, kGrades) - 1] = result;
}

void PageEditor::reportLoad(int grade)
{
    // An empty slot means there is nothing left to report.
    auto &result = m_loadResults[grade - 1];
    if (!result)
        return;
    if (result->outcome == PagesLoad::NotFound) {
        m_messenger.info(m_window, PageFileNotFoundMessage(m_files, grade));
        result.reset(); // it is written when the grade is left
    } else if (result->outcome == PagesLoad::Failed) {
        m_messenger.error(m_window, result->error->message());
        m_messenger.info(m_window, notSavedNotice(m_files.pageFileName(grade)));
    } else {
        result.reset();
    }
}

void PageEditor::selectGrade(int grade)
{
    checkRange(grade, 1, kGrades);
    const int old = this->grade();
    // Reselecting the shown grade happens only at startup, and then only the load is reported.
    if (grade == old) {
        reportLoad(grade); // the start
        return;
    }
    // A change of view: the grade left keeps its pages in the document, and
    // their file follows with the next save like every other edit.
    endTextEditing();
    // The settings grade is set first because reportLoad, initCellHighlights and showLastPage all
    // work on grade().
    m_settings.grade = grade;
    m_page = 0;
    reportLoad(grade);
    initCellHighlights();
    showLastPage();
    Q_EMIT gradeChanged(grade);
}

void PageEditor::showPlace(const EditHistory::Place &place)
{
    if (place.grade != grade())
        selectGrade(place.grade);
    // A page that no longer exists is clamped to the grade's current range.
    goToPage(std::clamp(place.page, 0, m_doc.pageCount(grade()) - 1));
}

void PageEditor::addPage()
{
    // The limit is checked before the step opens, so a refused addition leaves no step in the
    // history.
    if (m_doc.pageCount(grade()) >= kMaxPages) {
        m_messenger.info(m_window, QStringLiteral("ページ数は、最大%1ページです。\n"
                                                  "これ以上、ページをふやすことはできません。")
                                       .arg(kMaxPages));
        return;
    }
    endTextEditing();
    const EditHistory::Step step(m_history, QStringLiteral("ページの追加"));
    const int page = m_doc.appendPage(grade());
    goToPage(page);
}

void PageEditor::deletePage()
{
    // The only page of a grade cannot be removed; it can only be blanked after the user agrees.
    if (m_doc.pageCount(grade()) == 1) {
        if (m_messenger.ask(m_window, QStringLiteral("このページは、削除できません。\n\nこのページを白紙にしますか？"))) {
            endTextEditing();
            const EditHistory::Step step(m_history, QStringLiteral("ページを白紙に"));
            m_doc.blankOnlyPage(grade());
        }
        return;
    }
    if (!m_messenger.ask(m_window, QStringLiteral("このページを削除してもいいですか？")))
        return;
    endTextEditing();
    const EditHistory::Step step(m_history, QStringLiteral("ページの削除"));
    const int page = m_page;
    // m_page is set before removePage, because the pagesChanged signal from removePage reaches
    // followPages, which reads it. For example, deleting page 2 shows page 1, and deleting page 0
    // shows the new page 0.
    m_page = page > 0 ? page - 1 : 0; // kept inside the list while it shrinks
    m_doc.removePage(grade(), page);
    goToPage(m_page);
}

void PageEditor::renamePage(const QString &typedName)
{
    const EditHistory::Step step(m_history, QStringLiteral("ページ名の変更"));
    m_doc.renamePage(grade(), m_page, CutPageName(typedName));
    Q_EMIT columnsChanged(); // lists that name the page follow the new name
}

void PageEditor::changePage()
{
    showPage();
}

void PageEditor::offerRosterNames()
{
    // The question is asked only when the roster has names to put into empty name cells.
    if (!RosterFillsEmptyNames(m_doc, grade()))
        return;
    if (!m_messenger.ask(m_window, QStringLiteral("名簿の先生を監督表に入れますか？")))
        return;
    endTextEditing();
    const EditHistory::Step step(m_history, QStringLiteral("名簿の先生の記入"));
    m_doc.fillEmptyNames(grade());
}

void PageEditor::goToPage(int page)
{
    syncTabs();
    selectTabQuietly(page);
    showPage();
}

// A vertical line is drawn at the right edge of a scrolling cell when EndsExamDay says its period
// header ends an exam day. The last column is compared with an empty view.
void PageEditor::drawDaySeparator(QPainter &painter, int col, int row, const QRect &rect)
{
    // Called for every cell of every paint: it reads the two header cells
    // it needs, as views.
    if (col < m_grid.fixedCols() || row < m_grid.fixedRows() || col >= kCols)
        return;
    const PageRow &periods = shownPage().cells[kPeriodRow];
    const QStringView next = col + 1 < kCols ? QStringView(periods[col + 1]) : QStringView();
    if (!EndsExamDay(periods[col], next))
        return;
    painter.save();
    // A zero-width pen is a one-pixel cosmetic line at any scale.
    painter.setPen(QPen(Qt::black, 0));
    // rect.right() is the last pixel inside the cell, so the line lies on the boundary with the
    // next column.
    const int x = rect.right() + 1;
    painter.drawLine(x, rect.top(), x, rect.bottom());
    painter.restore();
}

} // namespace vigilo
