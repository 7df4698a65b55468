#include "editor/AutoFillDialog.h"

#include "store/Coverage.h"
#include "widgets/UiFont.h"
#include "widgets/WindowFrame.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vigilo {

namespace {

constexpr int kDialogWidth = 560;
constexpr int kDialogHeight = 440;

QTreeWidget *makeList(const QStringList &headers, QWidget *parent)
{
    auto *list = new QTreeWidget(parent);
    list->setRootIsDecorated(false);
    list->setHeaderLabels(headers);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setFocusPolicy(Qt::NoFocus);
    list->header()->setStretchLastSection(true);
    return list;
}

} // namespace

QString AutoFillDialog::gapsText(const PageGrid &page, const std::vector<FillGap> &gaps)
{
    QStringList lines;
    for (const FillGap &gap : gaps)
        lines << PeriodCaption(page, gap.col) + QStringLiteral(": ") + ClassListText(gap.classes);
    return lines.join(QLatin1Char('\n'));
}

AutoFillDialog::AutoFillDialog(const PageGrid &page, const FillPlan &plan, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("自動配置"));
    useDialogButtons(this);
    resize(kDialogWidth, kDialogHeight);
    auto *layout = new QVBoxLayout(this);
    auto *question = new QLabel(
        QStringLiteral("次の%1か所に監督の先生を配置します。よろしいですか？").arg(plan.placements.size()), this);
    question->setFont(pGothic(13, true));
    layout->addWidget(question);

    auto *lists = new QHBoxLayout;
    m_placements = makeList({QStringLiteral("時限"), QStringLiteral("クラス"), QStringLiteral("先生")}, this);
    m_placements->setObjectName(QStringLiteral("placements"));
    for (const FillPlacement &p : plan.placements) {
        new QTreeWidgetItem(m_placements, {PeriodCaption(page, p.col), QStringLiteral("%1組").arg(p.cls),
                                           page[p.row][kNameCol]});
    }
    m_placements->resizeColumnToContents(0);
    lists->addWidget(m_placements, 3);

    m_counts = makeList({QStringLiteral("先生"), QStringLiteral("監督回数（学年）")}, this);
    m_counts->setObjectName(QStringLiteral("counts"));
    for (const FillCount &count : plan.counts) {
        const bool changed = count.after != count.before;
        auto *item = new QTreeWidgetItem(
            m_counts, {count.name, changed ? QStringLiteral("%1 → %2").arg(count.before).arg(count.after)
                                           : QString::number(count.after)});
        if (changed) {
            QFont bold = item->font(1);
            bold.setBold(true);
            item->setFont(1, bold);
        }
    }
    m_counts->resizeColumnToContents(0);
    lists->addWidget(m_counts, 2);
    layout->addLayout(lists, 1);

    m_gaps = new QLabel(this);
    m_gaps->setObjectName(QStringLiteral("gaps"));
    m_gaps->setStyleSheet(QStringLiteral("color: #b00000;"));
    m_gaps->setWordWrap(true);
    if (!plan.gaps.empty())
        m_gaps->setText(QStringLiteral("空いている先生がいないため、次のクラスは配置できません。\n")
                        + gapsText(page, plan.gaps));
    m_gaps->setVisible(!plan.gaps.empty());
    layout->addWidget(m_gaps);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

} // namespace vigilo
