#include "masterdata/RosterDialog.h"

#include "widgets/UiFont.h"
#include "store/ClassSizeRules.h"
#include "widgets/GradeTabBar.h"
#include "widgets/Messenger.h"
#include "widgets/TypedTextFilter.h"
#include "widgets/WindowFrame.h"
#include "store/TextFields.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTableWidget>

namespace vigilo {

namespace {

constexpr int kClientWidth = 171;
constexpr int kClientHeight = 372;
constexpr int kPanelHeight = 30;
constexpr int kRowHeight = 16;
constexpr int kClassColumnWidth = 40;
constexpr int kNameColumnWidth = 100;
constexpr int kPickerRightOfMain = 100;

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

// Rows 0..29 are roster rows 1..30; the header row is the table's header.
class RosterTable : public QTableWidget {
public:
    // Class numbers on classBackground, names under the typed-text rule.
    RosterTable(Messenger &messenger, const QBrush &classBackground, QWidget *parent)
        : QTableWidget(kTeachersPerGrade, 2, parent)
    {
        setUpHeaders();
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

    // Writes an open editor's text into its cell, as leaving the cell would.
    void commitOpenEditor()
    {
        if (state() != EditingState)
            return;
        if (QWidget *editor = indexWidget(currentIndex())) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }

private:
    void setUpHeaders()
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

protected:
    // Return edits the name (or picks it) rather than closing the dialog as
    // OK before anything was typed.
    void keyPressEvent(QKeyEvent *event) override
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

    // The class-number column is never entered with the keyboard.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override
    {
        QModelIndex i = QTableWidget::moveCursor(action, modifiers);
        if (i.isValid() && i.column() != 1)
            i = model()->index(i.row(), 1);
        return i;
    }
};

RosterDialog::RosterDialog(Model &m, Messenger &msg, QWidget *parent)
    : RosterDialog(false, m, &m, msg, parent)
{
}

RosterDialog::RosterDialog(bool pick, const Model &m, Model *editModel, Messenger &msg, QWidget *parent)
    : QDialog(parent), m_pick(pick), m_model(m), m_editModel(editModel)
{
    setWindowTitle(QStringLiteral("教師名簿"));
    setFont(pGothic(12));
    setFixedSize(kClientWidth, kClientHeight);

    m_tabs = new GradeTabBar(this);
    m_tabs->setObjectName(QStringLiteral("gradeTabs"));
    // Three grade tabs share the narrow dialog; the grade shown must be
    // plain at a glance, as the three lists look alike.
    m_tabs->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 5px 0px; width: 55px; }"
                                         "QTabBar::tab:selected { font-weight: bold; background: white; }"));
    m_tabs->setUsesScrollButtons(false);
    m_tabs->setExpanding(true);
    const int tabHeight = m_tabs->sizeHint().height();
    m_tabs->setGeometry(0, 0, kClientWidth, tabHeight);

    m_grid = new RosterTable(msg, palette().button(), this);
    m_grid->setObjectName(QStringLiteral("rosterTable"));
    m_grid->setGeometry(0, tabHeight, kClientWidth, kClientHeight - kPanelHeight - tabHeight);

    auto *panel = new QWidget(this);
    panel->setGeometry(0, kClientHeight - kPanelHeight, kClientWidth, kPanelHeight);
    m_ok = new QPushButton(QStringLiteral("OK"), panel);
    m_ok->setObjectName(QStringLiteral("okButton"));
    m_ok->setGeometry(7, 3, 75, 25);
    m_cancel = new QPushButton(QStringLiteral("キャンセル"), panel);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setGeometry(87, 3, 75, 25);
    m_close = new QPushButton(QStringLiteral("閉じる"), panel);
    m_close->setObjectName(QStringLiteral("closeButton"));
    m_close->setGeometry(48, 3, 75, 25);

    connect(m_tabs, &QTabBar::currentChanged, this, &RosterDialog::changeGrade);
    connect(m_grid, &QTableWidget::cellClicked, this, &RosterDialog::pickName);
    connect(m_grid, &QTableWidget::cellActivated, this, &RosterDialog::pickName);
    connect(m_ok, &QPushButton::clicked, this, &RosterDialog::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);

    if (m_pick) {
        m_ok->hide();
        m_cancel->hide();
        m_close->show();
        m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
        m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Above the main window while the teacher works there, but never
        // above the other windows and dialogs.
        setWindowFlags(Qt::Tool);
    } else {
        m_ok->setDefault(true);
    }
    useDialogButtons(this);
}

RosterDialog::~RosterDialog() = default;

QTableWidget *RosterDialog::grid() const
{
    return m_grid;
}

RosterDialog *RosterDialog::openPicker(const Model &m, QWidget *mainWindow, Messenger &msg)
{
    auto *picker = new RosterDialog(true, m, nullptr, msg, mainWindow);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    picker->setModal(false);
    picker->m_workClassCounts = ShownClassCounts(m);
    picker->m_workRoster = m.TeacherRoster;
    if (mainWindow)
        placeFrame(picker, mainWindow->frameGeometry().topLeft() + QPoint(kPickerRightOfMain, 0), mainWindow);
    picker->show();
    return picker;
}

void RosterDialog::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
        if (!m_pick) {
            if (QWidget *init = parentWidget())
                placeFrame(this, frame::rightOf(init->frameGeometry()), init);
            m_ok->show();
            m_cancel->show();
            m_close->hide();
            m_grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
            m_grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
                                    | QAbstractItemView::DoubleClicked);
        }
        {
            const QSignalBlocker block(m_tabs);
            m_tabs->setCurrentIndex(0);
        }
        showGradeNames(1);
        m_grid->setFocus(Qt::OtherFocusReason);
    }
    QDialog::showEvent(event);
}

void RosterDialog::clearNames()
{
    for (int r = 0; r < kTeachersPerGrade; ++r) {
        m_grid->item(r, 0)->setText(QString());
        m_grid->item(r, 1)->setText(QString());
    }
}

void RosterDialog::showGradeNames(int grade)
{
    checkRange(grade, 1, kGrades);
    clearNames();
    // Edit mode numbers the rows by the saved count, not the one being edited.
    const int n = m_pick ? m_workClassCounts[grade - 1] : ShownClassCounts(m_model)[grade - 1];
    for (int r = 1; r <= kTeachersPerGrade; ++r)
        m_grid->item(r - 1, 1)->setText(m_workRoster[RosterIndex(grade, r)]);
    for (int r = 1; r <= n; ++r)
        m_grid->item(r - 1, 0)->setText(QString::number(r));
    m_shownGrade = grade;
    m_grid->horizontalHeaderItem(1)->setText(QStringLiteral("%1年　氏　　名").arg(ToFullWidthDigits(grade)));
    // Each grade opens at its first row. The picker opens with no name
    // chosen; in edit mode the keys go to the first name.
    m_grid->scrollToTop();
    m_grid->clearSelection();
    if (m_pick)
        m_grid->setCurrentIndex(QModelIndex());
    else
        m_grid->setCurrentCell(0, 1);
}

void RosterDialog::storeGradeNames(int grade)
{
    checkRange(grade, 1, kGrades);
    m_grid->commitOpenEditor();
    for (int r = 1; r <= kTeachersPerGrade; ++r)
        m_workRoster[RosterIndex(grade, r)] = TrimRosterName(m_grid->item(r - 1, 1)->text());
}

void RosterDialog::changeGrade(int index)
{
    storeGradeNames(m_shownGrade);
    showGradeNames(index + 1);
}

void RosterDialog::pickName(int row, int col)
{
    if (!m_pick || col != 1 || row < 0)
        return;
    const QString name = m_grid->item(row, 1)->text();
    Q_EMIT namePicked(name);
    close();
}

void RosterDialog::confirm()
{
    storeGradeNames(m_shownGrade);
    if (m_editModel)
        m_editModel->RosterChanged = true;
    accept();
}

} // namespace vigilo
