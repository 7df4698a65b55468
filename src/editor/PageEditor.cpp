#include "editor/PageEditor.h"

#include "editor/DayLabels.h"
#include "editor/EditHistory.h"
#include "store/DataFiles.h"
#include "store/ModelReset.h"
#include "store/PageList.h"
#include "store/PageRules.h"
#include "store/TextFields.h"
#include "widgets/GridWidget.h"
#include "widgets/Messenger.h"

#include <QLabel>
#include <QPainter>
#include <QScopedValueRollback>
#include <QTabBar>

namespace vigilo {

PageEditor::PageEditor(Model &model, GridWidget &grid, QTabBar &tabs,
                       const std::array<QLabel *, kDays> &dayLabels, Messenger &messenger, QWidget *window)
    : QObject(window), m_model(model), m_grid(grid), m_tabs(tabs), m_dayLabels(dayLabels),
      m_messenger(messenger), m_window(window)
{
    m_grid.setDrawHook([this](QPainter &painter, int col, int row, const QRect &rect) {
        drawDaySeparator(painter, col, row, rect);
    });
    connect(&m_tabs, &QTabBar::currentChanged, this, [this](int) {
        if (!m_updatingTabs)
            changePage();
    });
    m_history = new EditHistory(*this);
    connect(&m_grid, &GridWidget::editCommitted, this, &PageEditor::recordTypedText);
}

void PageEditor::recordTypedText(int col, int row)
{
    // The text is in the grid already; the step compares it with the page
    // as it stood before.
    const QString text = m_grid.text(col, row);
    const EditHistory::Step step(*m_history, text.isEmpty() ? QStringLiteral("削除")
                                                            : QStringLiteral("%1の入力").arg(text));
    Q_EMIT typedTextCommitted(col, row);
}

void PageEditor::endTextEditing()
{
    // The typed text stays in its cell; the editor must not outlive the page
    // it was opened on.
    if (m_grid.alwaysShowEditor()) {
        m_grid.setAlwaysShowEditor(false);
        checkDuplicates();
    }
}

void PageEditor::storeGrid()
{
    endTextEditing();
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            m_model.cell(m_model.CurrentPage, r, c) = m_grid.text(c, r);
}

void PageEditor::storeHeaderRow()
{
    for (int c = 0; c < kCols; ++c)
        m_model.cell(m_model.CurrentPage, kPeriodRow, c) = m_grid.text(c, kPeriodRow);
}

void PageEditor::showPage()
{
    endTextEditing();
    m_model.setCurrentPage(m_tabs.currentIndex());
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            m_grid.setText(c, r, m_model.cell(m_model.CurrentPage, r, c));
    checkDuplicates();
    placeDayLabels();
    m_history->rebase();
}

void PageEditor::placeDayLabels()
{
    PlaceDayLabels(m_model, m_grid, m_dayLabels);
}

void PageEditor::blankGrid()
{
    endTextEditing();
    for (int r = 0; r < kRows; ++r)
        for (int c = kFirstPeriodCol; c < kCols; ++c)
            m_grid.setText(c, r, QString());
    for (QLabel *label : m_dayLabels)
        label->clear();
}

void PageEditor::fillHeaderColumn()
{
    FillHeaderColumn(m_model, m_model.CurrentPage);
    for (int r = 0; r < kRows; ++r)
        m_grid.setText(kNameCol, r, m_model.cell(m_model.CurrentPage, r, kNameCol));
}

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
    for (int c = kFirstPeriodCol; c < kCols; ++c)
        m_grid.setColumnHighlights(c, kFirstTeacherRow, std::span(columnCheck(c).duplicates).subspan(kFirstTeacherRow));
    m_grid.viewport()->update();
    Q_EMIT columnsChanged();
}

const ColumnCheck &PageEditor::columnCheck(int col) const
{
    checkRange(col, kFirstPeriodCol, kCols - 1);
    if (m_checksRevision != m_grid.textRevision()) {
        for (int c = kFirstPeriodCol; c < kCols; ++c) {
            PageColumn column;
            m_grid.columnTextViews(c, 0, column);
            m_checks[c] = CheckColumn(column);
        }
        m_checksRevision = m_grid.textRevision();
    }
    return m_checks[col];
}

void PageEditor::writeCell(int col, int row, const QString &text)
{
    const EditHistory::Step step(*m_history, row == kSubjectRow ? QStringLiteral("教科の入力")
                                             : text.isEmpty()   ? QStringLiteral("削除")
                                                                : QStringLiteral("%1の入力").arg(text));
    m_grid.setText(col, row, text);
    m_model.cell(m_model.CurrentPage, row, col) = text;
    // The subject palette runs no duplicate check, yet a subject decides
    // whether a column is checked for gaps.
    if (row == kSubjectRow)
        Q_EMIT columnsChanged();
}

bool PageEditor::isOpen(int col, int row) const
{
    if (col < kFirstPeriodCol || col >= kCols || row < kFirstTeacherRow || row >= kRows)
        return false;
    return IsOpenCell(m_grid.text(col, kSubjectRow), m_grid.text(kNameCol, row));
}

void PageEditor::clearSelection()
{
    const EditHistory::Step step(*m_history, QStringLiteral("削除"));
    const QRect selection = m_grid.selection();
    for (int c = selection.left(); c <= selection.right(); ++c)
        for (int r = selection.top(); r <= selection.bottom(); ++r)
            writeCell(c, r, QString());
    checkDuplicates();
}

void PageEditor::writeIntoOpenSelection(const QString &text)
{
    const EditHistory::Step step(*m_history, QStringLiteral("%1の入力").arg(text));
    const QRect selection = m_grid.selection();
    for (int c = selection.left(); c <= selection.right(); ++c)
        for (int r = selection.top(); r <= selection.bottom(); ++r)
            if (isOpen(c, r))
                writeCell(c, r, text);
}

void PageEditor::applyExamDays(const ExamDaysEdit &edit)
{
    const EditHistory::Step step(*m_history, QStringLiteral("考査日時の入力"));
    for (int c = kFirstPeriodCol; c < kCols; ++c)
        m_grid.setText(c, kPeriodRow, edit.headerRow[c]);
    for (int d = 0; d < kDays; ++d) {
        m_model.extra(m_model.CurrentPage, d) = edit.captions[d];
        if (m_dayLabels[d]->text() != edit.captions[d]) {
            m_dayLabels[d]->setText(edit.captions[d]);
            m_dayLabels[d]->adjustSize();
        }
    }
    PlaceDayLabelsWhileDating(m_grid, m_dayLabels, edit.periods);
}

void PageEditor::syncTabs()
{
    const QScopedValueRollback<bool> quiet(m_updatingTabs, true);
    while (m_tabs.count() > m_model.pageCount())
        m_tabs.removeTab(m_tabs.count() - 1);
    for (int i = 0; i < m_model.pageCount(); ++i) {
        if (i < m_tabs.count()) {
            // Each setTabText lays out the whole strip; most names stay the same.
            const QString text = quotedField(m_model.PageNames[i]); // a name from a broken file can be huge
            if (m_tabs.tabText(i) != text)
                m_tabs.setTabText(i, text);
        } else
            m_tabs.addTab(quotedField(m_model.PageNames[i]));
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

void PageEditor::loadPages(int grade)
{
    try {
        m_history->clear(); // its steps belong to the pages being replaced
        if (LoadPages(m_model, grade) == PagesLoad::NotFound)
            m_messenger.info(m_window, PageFileNotFoundMessage(m_model, grade));
    } catch (const VigiloError &e) {
        m_messenger.error(m_window, e.message());
        m_messenger.info(m_window, notSavedNotice(m_model.pageFileName(grade)));
        KeepPagesUsable(m_model);
    }
}

bool PageEditor::selectGrade(int grade)
{
    checkRange(grade, 1, kGrades);
    const int old = m_model.CurrentGrade;
    if (grade == old)
        return true;
    storeGrid();
    try {
        SavePages(m_model, old);
    } catch (const VigiloError &e) {
        m_messenger.error(m_window,
                          e.message() + QStringLiteral("\n\n%1年のページはそのまま残しています。").arg(old));
        Q_EMIT gradeChanged(old);
        return false;
    }
    m_model.CurrentGrade = grade;
    loadPages(grade);
    initCellHighlights();
    showLastPage();
    Q_EMIT gradeChanged(grade);
    return true;
}

void PageEditor::addPage()
{
    if (m_model.pageCount() >= kMaxPages) {
        m_messenger.info(m_window, QStringLiteral("ページ数は、最大%1ページです。\n"
                                                  "これ以上、ページをふやすことはできません。")
                                       .arg(kMaxPages));
        return;
    }
    storeGrid();
    const int shownBefore = m_model.CurrentPage;
    const int page = AppendNewPage(m_model);
    syncTabs();
    selectTabQuietly(page);
    m_model.setCurrentPage(page);
    blankGrid();
    fillHeaderColumn();
    checkDuplicates();
    m_history->recordAddedPage(page, shownBefore);
}

void PageEditor::deletePage()
{
    if (m_model.pageCount() == 1) {
        if (m_messenger.ask(m_window, QStringLiteral("このページは、削除できません。\n\nこのページを白紙にしますか？"))) {
            const EditHistory::Step step(*m_history, QStringLiteral("ページを白紙に"));
            BlankOnlyPage(m_model);
            syncTabs();
            blankGrid();
            fillHeaderColumn();
            checkDuplicates();
        }
        m_model.setCurrentPage(m_tabs.currentIndex());
        return;
    }
    if (!m_messenger.ask(m_window, QStringLiteral("このページを削除してもいいですか？"))) {
        m_model.setCurrentPage(m_tabs.currentIndex());
        return;
    }
    const int page = m_tabs.currentIndex();
    storeGrid();
    const PageState deleted = PageStateOf(m_model, page);
    const int next = RemovePage(m_model, page);
    {
        const QScopedValueRollback<bool> quiet(m_updatingTabs, true);
        m_tabs.removeTab(page);
        m_tabs.setCurrentIndex(next);
    }
    showPage();
    m_history->recordDeletedPage(page, deleted, next);
}

void PageEditor::renamePage(const QString &typedName)
{
    const EditHistory::Step step(*m_history, QStringLiteral("ページ名の変更"));
    const QString name = CutPageName(typedName);
    m_model.PageNames[m_model.CurrentPage] = name;
    m_tabs.setTabText(m_model.CurrentPage, name);
    Q_EMIT columnsChanged(); // lists that name the page follow the new name
}

void PageEditor::changePage()
{
    // QTabBar reports the change afterwards; CurrentPage still names the page
    // being left, so it is stored first.
    storeGrid();
    showPage();
}

void PageEditor::goToPage(int page)
{
    storeGrid();
    syncTabs();
    selectTabQuietly(page);
    m_model.setCurrentPage(page);
}

void PageEditor::restorePage(int page, const PageState &state)
{
    goToPage(page);
    RestorePageState(m_model, page, state);
    syncTabs();
    showPage();
    Q_EMIT columnsChanged(); // the name may have changed too
}

void PageEditor::insertPage(int page, const PageState &state)
{
    storeGrid();
    InsertPage(m_model, page, state);
    syncTabs();
    selectTabQuietly(page);
    showPage();
}

void PageEditor::removePage(int page, int shownAfter)
{
    storeGrid();
    RemovePage(m_model, page);
    syncTabs();
    selectTabQuietly(shownAfter);
    showPage();
}

void PageEditor::drawDaySeparator(QPainter &painter, int col, int row, const QRect &rect)
{
    // Called for every cell of every paint: it reads the two header cells
    // it needs, as views.
    if (col < m_grid.fixedCols() || row < m_grid.fixedRows() || col >= kCols)
        return;
    const QStringView next = col + 1 < kCols ? m_grid.textView(col + 1, kPeriodRow) : QStringView();
    if (!EndsExamDay(m_grid.textView(col, kPeriodRow), next))
        return;
    painter.save();
    painter.setPen(QPen(Qt::black, 0));
    const int x = rect.right() + 1;
    painter.drawLine(x, rect.top(), x, rect.bottom());
    painter.restore();
}

} // namespace vigilo
