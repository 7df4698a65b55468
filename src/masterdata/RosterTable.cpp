#include "masterdata/RosterTable.h"

#include "store/Limits.h"
#include "widgets/TypedTextFilter.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>

namespace vigilo {

namespace {

constexpr int kRowHeight = 16;
constexpr int kClassColumnWidth = 40;
constexpr int kNameColumnWidth = 100;

// Name editor: a plain QLineEdit under the typed-text rule (comma to "，",
// text CP932 cannot hold refused).
class NameDelegate : public QStyledItemDelegate {
public:
    NameDelegate(Messenger &messenger, QObject *parent) : QStyledItemDelegate(parent), m_messenger(messenger) {}
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        QWidget *w = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *edit = qobject_cast<QLineEdit *>(w))
            installTypedTextFilter(edit, &m_messenger);
        return w;
    }

private:
    Messenger &m_messenger;
};

} // namespace

RosterTable::RosterTable(QWidget *parent) : QTableWidget(kTeachersPerGrade, 2, parent)
{
    setUpHeaders();
}

void RosterTable::setUp(Messenger &messenger, const QBrush &classBackground)
{
    for (int r = 0; r < kTeachersPerGrade; ++r) {
        auto *cls = new QTableWidgetItem;
        cls->setFlags(Qt::NoItemFlags);
        cls->setTextAlignment(Qt::AlignCenter);
        cls->setBackground(classBackground);
        setItem(r, 0, cls);
        auto *name = new QTableWidgetItem;
        name->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        setItem(r, 1, name);
    }
    setItemDelegate(new NameDelegate(messenger, this));
}

void RosterTable::commitOpenEditor()
{
    if (state() != EditingState)
        return;
    if (QWidget *editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void RosterTable::setUpHeaders()
{
    setHorizontalHeaderLabels({QStringLiteral("組"), QStringLiteral("氏　　名")});
    QHeaderView *columns = horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Fixed);
    columns->setDefaultAlignment(Qt::AlignCenter);
    columns->setHighlightSections(false);
    columns->setFixedHeight(kRowHeight + 1);
    columns->resizeSection(0, kClassColumnWidth);
    columns->resizeSection(1, kNameColumnWidth);
    QHeaderView *rows = verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(kRowHeight);
    rows->setDefaultSectionSize(kRowHeight);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setWordWrap(false);
    setTabKeyNavigation(false);
    // Class numbers are shown like fixed cells, not greyed out.
    QPalette pal = palette();
    pal.setColor(QPalette::Disabled, QPalette::Text, pal.color(QPalette::Active, QPalette::WindowText));
    setPalette(pal);
}

void RosterTable::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || state() == EditingState || !currentIndex().isValid()) {
        QTableWidget::keyPressEvent(event);
        return;
    }
    if (editTriggers() == NoEditTriggers)
        Q_EMIT cellActivated(currentRow(), currentColumn());
    else
        edit(currentIndex());
    event->accept();
}

QModelIndex RosterTable::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    QModelIndex i = QTableWidget::moveCursor(action, modifiers);
    if (i.isValid() && i.column() != 1)
        i = model()->index(i.row(), 1);
    return i;
}

} // namespace vigilo
