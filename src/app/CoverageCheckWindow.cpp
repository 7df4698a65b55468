/*
 * Shows, in one list, the coverage problems and duty conflicts of the editor's current grade.
 * refresh rebuilds the list on every show and on every yearSettled while the window is visible. It
 * merges the two lists by page and column, restores the line that was current before, and writes a
 * summary counting problems, clashes and the two kinds of warning. Each line keeps its page,
 * column and row as item data. Activating a line emits periodChosen, and the grid cursor moves to
 * the teacher's row if the editor then shows that period.
 */
#include "app/CoverageCheckWindow.h"

#include "app/AppIcons.h"
#include "editor/PageEditor.h"
#include "store/rules/Coverage.h"
#include "widgets/GridWidget.h"

#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <tuple>

namespace vigilo {

namespace {

// Item data roles on column 0 that carry a line's place, both to activation and to refresh's
// reselection.
constexpr int kPageRole = Qt::UserRole;
constexpr int kColumnRole = Qt::UserRole + 1;
constexpr int kRowRole = Qt::UserRole + 2; // a teacher's class; -1 for a period's coverage
constexpr int kInitialWidth = 640; // a clash line names two grades and pages
constexpr int kInitialHeight = 360;

} // namespace

CoverageCheckWindow::CoverageCheckWindow(PageEditor &editor, QWidget *parent)
    : QWidget(parent, Qt::Window), m_editor(editor)
{
    setWindowTitle(QStringLiteral("配置点検"));
    setWindowIcon(AppIcons::coverageCheck());
    setObjectName(QStringLiteral("coverageCheckWindow"));

    auto *layout = new QVBoxLayout(this);
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("coverageSummary"));
    m_summary->setWordWrap(true);
    layout->addWidget(m_summary);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("coverageList"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setColumnCount(FieldCount);
    m_list->setHeaderLabels({QStringLiteral("ページ"), QStringLiteral("日付"), QStringLiteral("時限"),
                             QStringLiteral("教科"), QStringLiteral("内容")});
    m_list->header()->setStretchLastSection(true);
    layout->addWidget(m_list, 1);

    auto *hint = new QLabel(QStringLiteral("行をダブルクリックするか Enter キーで、その時限を表示します。"), this);
    layout->addWidget(hint);

    connect(m_list, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        if (!item)
            return;
        const int page = item->data(0, kPageRole).toInt();
        const int col = item->data(0, kColumnRole).toInt();
        const int row = item->data(0, kRowRole).toInt();
        // The cursor is moved only if, once the signal's receivers have run, the editor shows that
        // page and column.
        Q_EMIT periodChosen(page, col);
        // A teacher's class: the cursor goes on to its row, once the page
        // is shown.
        if (row >= kFirstTeacherRow && m_editor.page() == page && m_editor.grid().col() == col)
            m_editor.grid().setCurrentCell(col, row);
    });
    // Any change to the document, on any page: the list follows it.
    const auto follow = [this] {
        // A hidden window skips the rebuild; showEvent refreshes it, so the list is current
        // whenever it appears.
        if (isVisible())
            refresh();
    };
    connect(&m_editor, &PageEditor::yearSettled, this, follow);
    resize(kInitialWidth, kInitialHeight);
}

void CoverageCheckWindow::showEvent(QShowEvent *event)
{
    // Refreshing before the base show lets the first paint already have current lines.
    refresh();
    QWidget::showEvent(event);
}

void CoverageCheckWindow::refresh()
{
    const SchoolYearDocument &doc = m_editor.document();
    const int grade = m_editor.grade();
    const auto problems = ListCoverageProblems(doc, grade);
    // The merge below steps through both lists in step, so each must already be ordered by page,
    // then column.
    const auto conflicts = ListDutyConflicts(doc, grade);

    // Keep the teacher's place in the list while it is rebuilt after an edit.
    int keptPage = -1;
    int keptColumn = -1;
    int keptRow = -1;
    // The current item's place is read before clear() deletes every item.
    if (QTreeWidgetItem *current = m_list->currentItem()) {
        keptPage = current->data(0, kPageRole).toInt();
        keptColumn = current->data(0, kColumnRole).toInt();
        keptRow = current->data(0, kRowRole).toInt();
    }
    m_list->clear();
    QTreeWidgetItem *toSelect = nullptr;
    const auto addLine = [&](int page, int column, int row, const PeriodPlace &place, const QString &date,
                             const QString &subject, const QString &text) {
        auto *item = new QTreeWidgetItem(m_list);
        item->setText(PageField, doc.page(grade, page).name);
        item->setText(DateField, date);
        // Day 2, period 3 reads 2日目 3時限; a place with day 0 falls back to the column, such as 5列.
        item->setText(PeriodField, place.day > 0 ? QStringLiteral("%1日目 %2時限").arg(place.day).arg(place.period)
                                                 : QStringLiteral("%1列").arg(column));
        item->setText(SubjectField, subject);
        item->setText(ProblemField, text);
        item->setToolTip(ProblemField, text); // in full where the column cuts it
        item->setData(0, kPageRole, page);
        item->setData(0, kColumnRole, column);
        item->setData(0, kRowRole, row);
        // The rebuilt line with the old current line's page, column and row becomes current again;
        // if no such line comes back, nothing is selected.
        if (page == keptPage && column == keptColumn && row == keptRow)
            toSelect = item;
        return item;
    };
    // Page and column order, a period's coverage before its teachers' classes.
    int clashes = 0;
    int patrols = 0;
    int unpatrolled = 0;
    auto conflict = conflicts.begin();
    // Two-pointer merge: each pass emits the smaller head of the two lists, until both are used
    // up.
    for (auto problem = problems.begin(); problem != problems.end() || conflict != conflicts.end();) {
        // On equal page and column the problem goes first, so a period's coverage line comes
        // before its teachers' lines. For example, a conflict at (1,3) comes before both a problem
        // at (1,4) and a conflict at (1,4).
        if (conflict == conflicts.end()
            || (problem != problems.end()
                && std::tie(problem->page, problem->column) <= std::tie(conflict->page, conflict->column))) {
            addLine(problem->page, problem->column, -1, problem->place, problem->date, problem->subject,
                    CoverageSummary(problem->coverage));
            ++problem;
            continue;
        }
        QTreeWidgetItem *item = addLine(conflict->page, conflict->column, conflict->row, conflict->place,
                                        conflict->date, conflict->subject, DutyConflictText(doc, *conflict));
        if (conflict->kind == DutyConflict::Patrol) {
            // Only a warning: the school may let the subject's teacher proctor.
            item->setIcon(ProblemField, style()->standardIcon(QStyle::SP_MessageBoxWarning));
            ++patrols;
        } else if (conflict->kind == DutyConflict::NoPatrol) {
            // A warning too: questions on the test wait for the teacher's return.
            item->setIcon(ProblemField, style()->standardIcon(QStyle::SP_MessageBoxWarning));
            ++unpatrolled;
        } else {
            ++clashes;
        }
        ++conflict;
    }
    // The last column stretches with the header, so only the columns before it are fitted to their
    // contents.
    for (int c = 0; c < FieldCount - 1; ++c)
        m_list->resizeColumnToContents(c);
    if (toSelect)
        m_list->setCurrentItem(toSelect);

    QString text = QStringLiteral("%1年: ").arg(grade);
    // The all-staffed sentence needs no problems, no clashes and neither warning. Warning counts
    // are still added after either branch.
    if (problems.empty() && clashes == 0) {
        text += QStringLiteral("未配置・重複のクラスはありません。");
        if (patrols == 0 && unpatrolled == 0)
            text += QStringLiteral("すべての時限に全クラスの監督がいます。");
    } else {
        QStringList counts;
        if (!problems.empty())
            counts << QStringLiteral("未配置・重複・学級数を超える番号のある時限が %1 件").arg(problems.size());
        if (clashes > 0)
            counts << QStringLiteral("ほかの学年と同じ時限に監督が重なっているところが %1 件").arg(clashes);
        text += counts.join(QStringLiteral("、")) + QStringLiteral("あります。");
    }
    if (patrols > 0)
        text += QStringLiteral("担当教科の巡回の時限に監督をしている先生が %1 件あります（注意）。").arg(patrols);
    if (unpatrolled > 0)
        text += QStringLiteral("巡回できる先生がいない時限が %1 件あります（注意）。").arg(unpatrolled);
    m_summary->setText(text);
}

} // namespace vigilo
