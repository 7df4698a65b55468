#include "editor/PageEditor.h"

#include "store/DataFiles.h"
#include "store/PageRules.h"
#include "widgets/GridWidget.h"
#include "store/ModelReset.h"
#include "store/SchoolYear.h"
#include "store/TextFields.h"
#include "widgets/Messenger.h"

#include <QLabel>
#include <QPainter>
#include <QTabBar>

namespace vigilo {

PageEditor::PageEditor(Model &model, GridWidget &grid, QTabBar &tabBar,
                       const std::array<QLabel *, 3> &dayLabels, Messenger &messenger, QWidget *window)
    : QObject(window), m(model), g(grid), tabs(tabBar), labels(dayLabels), msg(messenger), win(window)
{
    g.setDrawHook([this](QPainter &p, int col, int row, const QRect &rect) {
        drawDaySeparator(p, col, row, rect);
    });
    connect(&tabs, &QTabBar::currentChanged, this, [this](int) {
        if (!updatingTabs)
            tabChanged();
    });
}

void PageEditor::endTextEditing()
{
    // The typed text stays in its cell; the editor must not outlive the page
    // it was opened on.
    if (g.alwaysShowEditor()) {
        g.setAlwaysShowEditor(false);
        CheckDuplicates();
    }
}

void PageEditor::StoreGrid()
{
    endTextEditing();
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            m.cell(m.CurrentPage, r, c) = g.text(c, r);
}

void PageEditor::ShowPage()
{
    endTextEditing();
    m.setCurrentPage(tabs.currentIndex());
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            g.setText(c, r, m.cell(m.CurrentPage, r, c));
    CheckDuplicates();
    if (placeLabels)
        placeLabels();
    else
        for (int d = 0; d < kDays; ++d)
            labels[d]->setText(m.extra(m.CurrentPage, d));
}

void PageEditor::BlankGrid()
{
    endTextEditing();
    for (int r = 0; r < kRows; ++r)
        for (int c = 1; c < kCols; ++c)
            g.setText(c, r, QString());
    for (QLabel *l : labels)
        l->clear();
}

void PageEditor::FillHeaderColumn()
{
    vigilo::FillHeaderColumn(m, m.CurrentPage);
    for (int r = 0; r < kRows; ++r)
        g.setText(0, r, m.cell(m.CurrentPage, r, 0));
}

void PageEditor::InitCellHighlights()
{
    for (int c = 1; c < kCols; ++c)
        for (int r = 2; r < kRows; ++r) {
            CellStyle style;
            style.alignment = Qt::AlignCenter;
            g.setCellStyle(c, r, style);
        }
}

void PageEditor::CheckDuplicates()
{
    for (int c = 1; c < kCols; ++c) {
        std::array<QString, kRows> column;
        for (int r = 2; r < kRows; ++r)
            column[r] = g.text(c, r);
        const auto flags = DuplicateFlags(column);
        for (int r = 2; r < kRows; ++r)
            g.setHighlight(c, r, flags[r]);
    }
    g.viewport()->update();
}

void PageEditor::writeCell(int col, int row, const QString &text)
{
    g.setText(col, row, text);
    m.cell(m.CurrentPage, row, col) = text;
}

bool PageEditor::isOpen(int col, int row) const
{
    if (col < 1 || col >= kCols || row < 2 || row >= kRows)
        return false;
    return IsOpenCell(g.text(col, 1), g.text(0, row));
}

void PageEditor::ClearSelection()
{
    const QRect sel = g.selection();
    for (int c = sel.left(); c <= sel.right(); ++c)
        for (int r = sel.top(); r <= sel.bottom(); ++r)
            writeCell(c, r, QString());
    CheckDuplicates();
}

void PageEditor::writeIntoOpenSelection(const QString &text)
{
    const QRect sel = g.selection();
    for (int c = sel.left(); c <= sel.right(); ++c)
        for (int r = sel.top(); r <= sel.bottom(); ++r)
            if (isOpen(c, r))
                writeCell(c, r, text);
}

void PageEditor::syncTabs()
{
    updatingTabs = true;
    while (tabs.count() > m.pageCount())
        tabs.removeTab(tabs.count() - 1);
    for (int i = 0; i < m.pageCount(); ++i) {
        if (i < tabs.count())
            tabs.setTabText(i, quotedField(m.PageNames[i])); // a name from a broken file can be huge
        else
            tabs.addTab(quotedField(m.PageNames[i]));
    }
    updatingTabs = false;
}

void PageEditor::showLastPage()
{
    syncTabs();
    updatingTabs = true;
    tabs.setCurrentIndex(tabs.count() - 1);
    updatingTabs = false;
    ShowPage();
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
        if (LoadPages(m, grade) == PagesLoad::NotFound)
            msg.info(win, PageFileNotFoundMessage(m, grade));
    } catch (const VigiloError &e) {
        msg.error(win, e.message());
        msg.info(win, notSavedNotice(m.pageFileName(grade)));
        // Keep the window usable with what could be read: a 13th name has no
        // page behind it, and a file without pages leaves nothing to show.
        while (m.PageNames.size() > kMaxPages)
            m.PageNames.removeLast();
        if (m.PageNames.isEmpty()) {
            m.PageNames = QStringList{QStringLiteral("新規")};
            m.CurrentPage = 0;
            vigilo::FillHeaderColumn(m, 0);
        }
    }
}

bool PageEditor::selectGrade(int grade)
{
    checkRange(grade, 1, kGrades);
    const int old = m.CurrentGrade;
    if (grade == old)
        return true;
    StoreGrid();
    try {
        SavePages(m, old);
    } catch (const VigiloError &e) {
        msg.error(win, e.message() + QStringLiteral("\n\n%1年のページはそのまま残しています。").arg(old));
        Q_EMIT gradeChanged(old);
        return false;
    }
    m.CurrentGrade = grade;
    loadPages(grade);
    InitCellHighlights();
    showLastPage();
    Q_EMIT gradeChanged(grade);
    return true;
}

void PageEditor::addPage()
{
    if (m.pageCount() >= kMaxPages) {
        msg.info(win, QStringLiteral("ページ数は、最大12ページです。\nこれ以上、ページをふやすことはできません。"));
        return;
    }
    StoreGrid();
    m.PageNames.append(QStringLiteral("新規"));
    syncTabs();
    updatingTabs = true;
    tabs.setCurrentIndex(tabs.count() - 1);
    updatingTabs = false;
    m.setCurrentPage(tabs.currentIndex());
    BlankGrid();
    FillHeaderColumn();
    CheckDuplicates();
}

void PageEditor::deletePage()
{
    const int n = m.pageCount();
    if (n == 1) {
        if (msg.ask(win, QStringLiteral("このページは、削除できません。\n\nこのページを白紙にしますか？"))) {
            m.PageNames[0] = QStringLiteral("新規");
            syncTabs();
            BlankGrid();
            // The dates go with the periods, so the labels never show dates
            // for a page without them.
            for (int d = 0; d < kDays; ++d)
                m.extra(0, d).clear();
            FillHeaderColumn();
            CheckDuplicates();
        }
        m.setCurrentPage(tabs.currentIndex());
        return;
    }
    if (!msg.ask(win, QStringLiteral("このページを削除してもいいですか？"))) {
        m.setCurrentPage(tabs.currentIndex());
        return;
    }
    const int c = tabs.currentIndex();
    const int t = c > 0 ? c - 1 : 0;
    for (int k = c; k <= n - 2; ++k) {
        m.PageCells[k] = m.PageCells[k + 1];
        m.PageExtras[k] = m.PageExtras[k + 1];
    }
    m.PageCells[n - 1] = PageGrid{};
    m.PageExtras[n - 1] = DayCaptions{};
    m.PageNames.removeAt(c);
    updatingTabs = true;
    tabs.removeTab(c);
    tabs.setCurrentIndex(t);
    updatingTabs = false;
    ShowPage();
}

void PageEditor::renamePage(const QString &typedName)
{
    const QString name = CutPageName(typedName);
    m.PageNames[m.CurrentPage] = name;
    tabs.setTabText(m.CurrentPage, name);
}

void PageEditor::tabChanged()
{
    // QTabBar reports the change afterwards; CurrentPage still names the page
    // being left, so it is stored first.
    StoreGrid();
    ShowPage();
}

void PageEditor::drawDaySeparator(QPainter &p, int col, int row, const QRect &rect)
{
    if (col < g.fixedCols() || row < g.fixedRows())
        return;
    GridRow row0;
    for (int c = 0; c < kCols; ++c)
        row0[c] = g.text(c, 0);
    if (!EndsExamDay(row0, col))
        return;
    p.save();
    p.setPen(QPen(Qt::black, 0));
    const int x = rect.right() + 1;
    p.drawLine(x, rect.top(), x, rect.bottom());
    p.restore();
}

} // namespace vigilo
