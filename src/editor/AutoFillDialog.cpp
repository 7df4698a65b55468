/*
 * Builds the automatic fill dialog: two groups of three radio buttons (where to place, and whose
 * duty counts to even out) and a daily cap spin box, above read-only lists that preview the plan.
 * Each change of a choice runs replan, which turns the current choice into a request through
 * FillRequestOf, plans it with PlanFairFill and redraws the labels and lists in showPlan. Nothing
 * in the document changes here. The request and plan kept in the members are the ones on screen,
 * so a caller reading them after OK gets what the user saw.
 */
#include "editor/AutoFillDialog.h"

#include "store/planning/FairFill.h"
#include "widgets/BoundedSpinBox.h"
#include "widgets/UiFont.h"
#include "widgets/WindowFrame.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vigilo {

namespace {

constexpr int kDialogWidth = 780;
constexpr int kDialogHeight = 660;
// Count rows whose number changes get this tint; the open caption and the open reasons are drawn
// in the red below.
const QColor kChangedColor(0xff, 0xf0, 0xc0);
const QColor kOpenColor(0xb0, 0x00, 0x00);

// The lists only display: no selection, no focus and no tree indentation, with the last column
// stretched to fill the width.
QTreeWidget *makeList(const QStringList &headers, const QString &name, QWidget *parent)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setRootIsDecorated(false);
    list->setHeaderLabels(headers);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setFocusPolicy(Qt::NoFocus);
    list->header()->setStretchLastSection(true);
    return list;
}

// Captions must hold at least three entries, read in order. Each button's id in the exclusive
// group is its index, which is how index i lines up with enum value i in choice(), reachButton()
// and scopeButton().
QGroupBox *choiceBox(const QString &title, const QStringList &captions, std::array<QRadioButton *, 3> &buttons,
                     QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    auto *layout = new QVBoxLayout(box);
    auto *group = new QButtonGroup(box);
    for (int i = 0; i < int(buttons.size()); ++i) {
        buttons[i] = new QRadioButton(captions[i], box);
        group->addButton(buttons[i], i);
        layout->addWidget(buttons[i]);
    }
    return box;
}

// One period's caption when the selection is a single column, otherwise "first 〜 last".
QString columnsCaption(const PageGrid &page, const FillColumns &columns)
{
    const QString first = PeriodCaption(page, columns.first);
    return columns.first == columns.last ? first : first + QStringLiteral(" 〜 ") + PeriodCaption(page, columns.last);
}

// Whose duties the counts are, as the count list's heading says it.
QString scopeWord(FairCountScope scope)
{
    switch (scope) {
    case FairCountScope::Test: return QStringLiteral("配置するページ");
    case FairCountScope::Grade: return QStringLiteral("学年");
    case FairCountScope::SchoolYear: return QStringLiteral("年間");
    }
    // Reached only for a value outside the three enumerators.
    return {};
}

} // namespace

AutoFillDialog::AutoFillDialog(const SchoolYearDocument &doc, int grade, int page,
                               const std::optional<FillColumns> &selection, const FillChoice &initial,
                               QWidget *parent)
    : QDialog(parent), m_doc(doc), m_grade(grade), m_page(page), m_selection(selection)
{
    setWindowTitle(QStringLiteral("自動配置"));
    useDialogButtons(this);
    setFont(pGothic(12));
    resize(kDialogWidth, kDialogHeight);
    auto *layout = new QVBoxLayout(this);

    const Page &shown = doc.page(grade, page);
    auto *choices = new QHBoxLayout;
    choices->addWidget(choiceBox(
        QStringLiteral("配置する範囲"),
        {selection ? QStringLiteral("選択した列（%1）").arg(columnsCaption(shown.cells, *selection))
                   : QStringLiteral("選択した列（選択されていません）"),
         QStringLiteral("このページ（%1）").arg(shown.name),
         QStringLiteral("この学年の全ページ（%1ページ）").arg(doc.pageCount(grade))},
        m_reach, this));
    choices->addWidget(choiceBox(QStringLiteral("回数をそろえる範囲"),
                                 {QStringLiteral("配置するページの監督回数"),
                                  QStringLiteral("この学年の全ページの監督回数"),
                                  QStringLiteral("年間の監督回数（全学年、同じ名前の先生を合わせて）")},
                                 m_scope, this));
    layout->addLayout(choices);
    // With no selection the first reach button is disabled; an initial Selection reach then falls
    // back to Page below.
    m_reach[int(FillReach::Selection)]->setEnabled(selection.has_value());

    auto *capRow = new QHBoxLayout;
    auto *capLabel = new QLabel(QStringLiteral("1人の先生の1日の監督の上限:"), this);
    m_cap = new BoundedSpinBox(this);
    m_cap->setObjectName(QStringLiteral("dayCap"));
    // From 0 up to the number of period columns; the minimum 0 is shown as "なし" instead of a
    // number.
    m_cap->setRange(0, kCols - kFirstPeriodCol);
    m_cap->setSpecialValueText(QStringLiteral("なし"));
    m_cap->setSuffix(QStringLiteral(" 回"));
    capLabel->setBuddy(m_cap);
    capRow->addWidget(capLabel);
    capRow->addWidget(m_cap);
    capRow->addStretch(1);
    layout->addLayout(capRow);

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("summary"));
    m_summary->setFont(pGothic(13, true));
    m_summary->setWordWrap(true);
    layout->addWidget(m_summary);
    m_spread = new QLabel(this);
    m_spread->setObjectName(QStringLiteral("spread"));
    layout->addWidget(m_spread);

    auto *lists = new QHBoxLayout;
    // The second heading is left blank here; showPlan sets it on each plan, naming the count
    // scope.
    m_counts = makeList({QStringLiteral("先生"), QString()}, QStringLiteral("counts"), this);
    lists->addWidget(m_counts, 2);
    m_placements = makeList({QStringLiteral("ページ"), QStringLiteral("時限"), QStringLiteral("クラス"),
                             QStringLiteral("先生")},
                            QStringLiteral("placements"), this);
    lists->addWidget(m_placements, 3);
    layout->addLayout(lists, 3);

    m_openCaption = new QLabel(QStringLiteral("次のクラスは、空いている先生がいないため配置できません。"), this);
    QPalette red = m_openCaption->palette();
    red.setColor(QPalette::WindowText, kOpenColor);
    m_openCaption->setPalette(red);
    layout->addWidget(m_openCaption);
    m_open = makeList({QStringLiteral("ページ"), QStringLiteral("時限・クラスと、先生が空いていない理由")},
                      QStringLiteral("open"), this);
    m_open->setToolTip(QStringLiteral("監督中: この時限に監督しています\n"
                                      "印あり: ×などの印があります\n"
                                      "巡回: この教科を教えています\n"
                                      "他学年: 同じ時刻に他の学年で監督・印・巡回があります\n"
                                      "1日の上限: この日の監督が上限に達しています"));
    layout->addWidget(m_open, 2);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // A remembered Selection reach can't be used when this selection spans no columns, so the page
    // is checked instead.
    FillReach reach = initial.reach;
    if (reach == FillReach::Selection && !selection)
        reach = FillReach::Page;
    m_reach[int(reach)]->setChecked(true);
    m_scope[int(initial.scope)]->setChecked(true);
    m_cap->setValue(initial.dayCap);
    // The single first plan is made here; the signals are connected only afterwards, so the
    // setChecked and setValue calls above don't each plan again.
    replan();
    for (QRadioButton *button : m_reach)
        connect(button, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                replan();
        });
    for (QRadioButton *button : m_scope)
        connect(button, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                replan();
        });
    connect(m_cap, &QSpinBox::valueChanged, this, &AutoFillDialog::replan);
}

// The checked button's index is read back as the enum value; if none were checked, FillChoice's
// own defaults would stay.
FillChoice AutoFillDialog::choice() const
{
    FillChoice choice;
    for (int i = 0; i < int(m_reach.size()); ++i)
        if (m_reach[i]->isChecked())
            choice.reach = FillReach(i);
    for (int i = 0; i < int(m_scope.size()); ++i)
        if (m_scope[i]->isChecked())
            choice.scope = FairCountScope(i);
    choice.dayCap = m_cap->value();
    return choice;
}

void AutoFillDialog::replan()
{
    // The request is kept before planning because showPlan reads its scope for the count heading.
    m_request = FillRequestOf(m_doc, m_grade, m_page, m_selection, choice());
    m_plan = PlanFairFill(m_doc, m_request);
    showPlan();
}

void AutoFillDialog::showPlan()
{
    const int placed = int(m_plan.placements.size());
    // The classes still open after the plan. For example, 10 open before with 7 placed leaves 3,
    // and the summary names 7, 10 and 3; the other cases are all placed, none open, or none
    // placeable.
    const int left = m_plan.openBefore - placed;
    if (placed > 0 && left == 0)
        m_summary->setText(QStringLiteral("%1クラスに監督の先生を配置します。よろしいですか？").arg(placed));
    else if (placed > 0)
        m_summary->setText(QStringLiteral("%1クラスに監督の先生を配置します。よろしいですか？\n"
                                          "（監督の先生が決まっていない%2クラスのうち、%3クラスは配置できません。）")
                               .arg(placed)
                               .arg(m_plan.openBefore)
                               .arg(left));
    else if (m_plan.openBefore == 0)
        m_summary->setText(QStringLiteral("選んだ範囲には、監督の先生が決まっていないクラスはありません。"));
    else
        m_summary->setText(QStringLiteral("空いている先生がいないため、配置できるクラスはありません。"
                                          "理由は下のとおりです。"));
    // OK stays disabled while the plan places nothing, so accepting always applies at least one
    // placement.
    m_ok->setEnabled(placed > 0);

    // The spread line is blank when the plan counts no teachers.
    m_spread->setText(m_plan.counts.empty()
                          ? QString()
                          : QStringLiteral("監督回数の差（最大 − 最小）: %1 → %2")
                                .arg(m_plan.spreadBefore)
                                .arg(m_plan.spreadAfter));

    m_counts->clear();
    m_counts->setHeaderLabels(
        {QStringLiteral("先生"), QStringLiteral("監督回数（%1）").arg(scopeWord(m_request.scope))});
    for (const FairCount &count : m_plan.counts) {
        // A changed count shows "before → after", for example "2 → 3", bold on the tint; an
        // unchanged one shows just its number.
        const bool changed = count.after != count.before;
        auto *item = new QTreeWidgetItem(
            m_counts, {count.name, changed ? QStringLiteral("%1 → %2").arg(count.before).arg(count.after)
                                           : QString::number(count.after)});
        if (changed) {
            QFont bold = item->font(1);
            bold.setBold(true);
            item->setFont(1, bold);
            for (int c = 0; c < 2; ++c)
                item->setBackground(c, kChangedColor);
        }
    }
    m_counts->resizeColumnToContents(0);

    m_placements->clear();
    for (const FairPlacement &p : m_plan.placements) {
        const Page &page = m_doc.page(m_grade, p.page);
        // Each placement is looked up on its own page of the grade, and the teacher is the name in
        // the placement's row.
        new QTreeWidgetItem(m_placements, {page.name, PeriodCaption(page.cells, p.col), QStringLiteral("%1組").arg(p.cls),
                                           page.cells[p.row][kNameCol]});
    }
    // Only the first three columns are fitted; the teacher column stretches.
    for (int c = 0; c < 3; ++c)
        m_placements->resizeColumnToContents(c);

    m_open->clear();
    for (const OpenPeriod &open : m_plan.open) {
        const Page &page = m_doc.page(m_grade, open.page);
        auto *item = new QTreeWidgetItem(m_open, {page.name, OpenPeriodText(page, open)});
        // Only the reason column is red; the page name keeps the normal colour.
        item->setForeground(OpenReasonField, kOpenColor);
    }
    m_open->resizeColumnToContents(OpenPageField);
    // The caption and the open list are hidden together when every class could be placed or none
    // was open.
    m_openCaption->setVisible(!m_plan.open.empty());
    m_open->setVisible(!m_plan.open.empty());
}

} // namespace vigilo
