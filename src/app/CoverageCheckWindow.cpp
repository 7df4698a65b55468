#include "app/CoverageCheckWindow.h"

#include "app/AppIcons.h"
#include "editor/PageEditor.h"
#include "store/Coverage.h"
#include "widgets/GridWidget.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vigilo {

namespace {

constexpr int kPageRole = Qt::UserRole;
constexpr int kColumnRole = Qt::UserRole + 1;
constexpr int kInitialWidth = 520;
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
        if (item)
            Q_EMIT periodChosen(item->data(0, kPageRole).toInt(), item->data(0, kColumnRole).toInt());
    });
    // Any change to the document, on any page: the list follows it.
    const auto follow = [this] {
        if (isVisible())
            refresh();
    };
    connect(&m_editor, &PageEditor::yearChanged, this, follow);
    resize(kInitialWidth, kInitialHeight);
}

void CoverageCheckWindow::showEvent(QShowEvent *event)
{
    refresh();
    QWidget::showEvent(event);
}

void CoverageCheckWindow::refresh()
{
    const SchoolYearDocument &doc = m_editor.document();
    const int grade = m_editor.grade();
    const auto problems = ListCoverageProblems(doc, grade);

    // Keep the teacher's place in the list while it is rebuilt after an edit.
    int keptPage = -1;
    int keptColumn = -1;
    if (QTreeWidgetItem *current = m_list->currentItem()) {
        keptPage = current->data(0, kPageRole).toInt();
        keptColumn = current->data(0, kColumnRole).toInt();
    }
    m_list->clear();
    QTreeWidgetItem *toSelect = nullptr;
    for (const CoverageProblem &problem : problems) {
        auto *item = new QTreeWidgetItem(m_list);
        item->setText(PageField, doc.page(grade, problem.page).name);
        item->setText(DateField, problem.date);
        item->setText(PeriodField, problem.place.day > 0 ? QStringLiteral("%1日目 %2時限")
                                                                 .arg(problem.place.day)
                                                                 .arg(problem.place.period)
                                                           : QStringLiteral("%1列").arg(problem.column));
        item->setText(SubjectField, problem.subject);
        item->setText(ProblemField, CoverageSummary(problem.coverage));
        item->setData(0, kPageRole, problem.page);
        item->setData(0, kColumnRole, problem.column);
        if (problem.page == keptPage && problem.column == keptColumn)
            toSelect = item;
    }
    for (int c = 0; c < FieldCount - 1; ++c)
        m_list->resizeColumnToContents(c);
    if (toSelect)
        m_list->setCurrentItem(toSelect);

    if (problems.empty())
        m_summary->setText(QStringLiteral("%1年: 未配置・重複のクラスはありません。すべての時限に全クラスの監督がいます。")
                               .arg(grade));
    else
        m_summary->setText(QStringLiteral("%1年: 未配置・重複・学級数を超える番号のある時限が %2 件あります。")
                               .arg(grade)
                               .arg(problems.size()));
}

} // namespace vigilo
