/*
 * A fixed table of kTeachersPerGrade rows and three columns: a read-only class number, a teacher's
 * name and that teacher's subjects. A subjects cell holds the list under Qt::UserRole and shows
 * its caption as text. setRowSubjects keeps the two paired, and typing, the picker window and
 * pasting all end there. The constructor only sets the headers; setUp creates every item and the
 * delegate, and it must run before anything that dereferences item(row, …). The key, mouse and
 * cursor overrides keep the cursor off the class column and make Tab and Enter step from row to
 * row.
 */
#include "masterdata/RosterTable.h"

#include "masterdata/RosterSubjectPicker.h"

#include "store/rules/CellPaste.h"
#include "store/rules/ClassSizeRules.h"
#include "store/files/Cp932.h"
#include "store/model/Limits.h"
#include "store/files/TabText.h"
#include "store/model/TextFields.h"
#include "widgets/Messenger.h"
#include "widgets/TypedTextFilter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

#include <algorithm>

namespace vigilo {

namespace {

constexpr int kRowHeight = 16;
constexpr int kClassColumnWidth = 40;
constexpr int kNameColumnWidth = 100;
constexpr int kSubjectColumnWidth = 64; // "技・家・保" at a glance

// Name editor: a plain QLineEdit under the typed-text rule (comma to "，",
// text CP932 cannot hold refused).
class NameDelegate : public QStyledItemDelegate {
public:
    // Parented to the table, which therefore deletes it.
    NameDelegate(Messenger &messenger, RosterTable *table)
        : QStyledItemDelegate(table), m_messenger(messenger), m_table(table)
    {
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        QWidget *w = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *edit = qobject_cast<QLineEdit *>(w))
            installTypedTextFilter(edit, &m_messenger);
        return w;
    }
    // Typed subjects are read as subjects, not kept as text.
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        // Subject edits go to takeTypedSubjects, so the list and the caption are set together and
        // unreadable text is refused; other columns store their text as usual.
        auto *edit = qobject_cast<QLineEdit *>(editor);
        if (edit && index.column() == RosterTable::kSubjectColumn) {
            m_table->takeTypedSubjects(index.row(), edit->text());
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

protected:
    // Tab and Enter in a name being typed: the name is taken and the next
    // row is chosen, ready for the next name.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *editor = qobject_cast<QWidget *>(object);
        if (editor && event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // Shift with Tab or Enter counts as going back, like Backtab.
            const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
            switch (key->key()) {
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // The data is committed before the editor closes so the text reaches the item, and
                // the step comes after closing so the move is not made in editing state. Returning
                // true keeps the table from handling the key a second time.
                Q_EMIT commitData(editor);
                Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
                m_table->stepName(!back);
                return true;
            default:
                break;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    Messenger &m_messenger;
    RosterTable *m_table;
};

} // namespace

RosterTable::RosterTable(QWidget *parent) : QTableWidget(kTeachersPerGrade, 3, parent)
{
    setUpHeaders();
}

// Class cells get no item flags, so they can be neither selected nor edited. The Messenger is held
// only from this call on; before it, messages are skipped.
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
        setItem(r, kNameColumn, name);
        auto *subjects = new QTableWidgetItem;
        subjects->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        setItem(r, kSubjectColumn, subjects);
    }
    setItemDelegate(new NameDelegate(messenger, this));
    m_messenger = &messenger;
}

bool RosterTable::stepName(bool forward)
{
    // Returns false at either end, so the caller can let Tab leave the table; for example, going
    // back from row 0 gives row -1.
    const int row = currentRow() + (forward ? 1 : -1);
    if (row < 0 || row >= rowCount())
        return false;
    // Down the names, or down the subjects when they are being entered.
    setCurrentCell(row, currentColumn() == kSubjectColumn ? kSubjectColumn : kNameColumn);
    return true;
}

QStringList RosterTable::rowSubjects(int row) const
{
    const QTableWidgetItem *cell = item(row, kSubjectColumn);
    return cell ? cell->data(Qt::UserRole).toStringList() : QStringList();
}

void RosterTable::setRowSubjects(int row, const QStringList &subjects)
{
    QTableWidgetItem *cell = item(row, kSubjectColumn);
    // Nothing is done when the list and the caption already match, so a call that changes nothing
    // emits no itemChanged.
    if (!cell || (cell->data(Qt::UserRole).toStringList() == subjects && cell->text() == SubjectsCaption(subjects)))
        return;
    // The list quietly first: the change is told once, by the caption.
    {
        const QSignalBlocker block(model());
        cell->setData(Qt::UserRole, subjects);
    }
    cell->setText(SubjectsCaption(subjects));
}

bool RosterTable::refuseNameless(int row)
{
    if (!item(row, kNameColumn)->text().trimmed().isEmpty())
        return false;
    if (m_messenger)
        m_messenger->info(this, QStringLiteral("教科は先生の名前につきます。先に、この行に名前を入れてください。"));
    return true;
}

void RosterTable::openSubjectPicker(int row)
{
    // Rows out of range and rows without a name open nothing.
    if (row < 0 || row >= rowCount() || refuseNameless(row))
        return;
    auto *picker = new RosterSubjectPicker(item(row, kNameColumn)->text().trimmed(), rowSubjects(row), window());
    picker->setAttribute(Qt::WA_DeleteOnClose);
    // The row is captured when the window opens, and its subjects are written only if the window
    // is accepted.
    QObject::connect(picker, &QDialog::accepted, this, [this, picker, row] { setRowSubjects(row, picker->subjects()); });
    // Just below the row, where the eye already is.
    picker->adjustSize();
    const QRect cell = visualRect(model()->index(row, kNameColumn));
    picker->move(viewport()->mapToGlobal(cell.bottomLeft() + QPoint(0, 2)));
    // open() shows the window modal to its parent window and returns at once. The result arrives
    // later through accepted, and WA_DeleteOnClose frees the window.
    picker->open();
}

void RosterTable::takeTypedSubjects(int row, const QString &text)
{
    const TypedSubjects read = ReadTypedSubjects(text);
    // Text that reads as the row's current list changes nothing and raises no message, even on a
    // nameless row. Subjects for a nameless row are refused, while an empty list may still clear
    // one. Unreadable text leaves the row as it was.
    if (read.unknown.isEmpty() && read.subjects == rowSubjects(row))
        return;
    if (!read.subjects.isEmpty() && refuseNameless(row))
        return;
    if (!read.unknown.isEmpty()) {
        // Said once the editor is closed: a box while it is closing would
        // take its focus and close it a second time.
        const QString message =
            QStringLiteral("「%1」は教科として読めません。\n\n%2 の略称（または 数学・保健体育 などの名前）を、"
                           "「・」や空白で区切って入れてください。ダブルクリックすると一覧から選べます。")
                .arg(quotedField(read.unknown), TeacherSubjectChoices().join(QLatin1Char(' ')));
        QMetaObject::invokeMethod(
            this, [this, message] {
                if (m_messenger)
                    m_messenger->info(this, message);
            },
            Qt::QueuedConnection);
        return;
    }
    setRowSubjects(row, read.subjects);
}

// Only the first field of each line is used. Line i lands on row first + i, starting at the
// current row or at row 0, and lines past the last row are dropped without a message. Unreadable
// lines and subjects for nameless rows are skipped and named in one message. The selection then
// spans from the first to the last row written, skipped rows included.
void RosterTable::pasteSubjects(const QString &text)
{
    const CellBlock block = ParseTabText(text);
    const int first = std::max(currentRow(), 0);
    QStringList unknown;
    QStringList nameless;
    int last = -1;
    for (qsizetype i = 0; i < qsizetype(block.size()); ++i) {
        const int row = first + int(i);
        const QString line = block[i].value(0);
        if (row >= rowCount())
            break;
        const TypedSubjects read = ReadTypedSubjects(line);
        if (!read.unknown.isEmpty()) {
            unknown << QStringLiteral("「%1」").arg(quotedField(read.unknown));
            continue;
        }
        if (!read.subjects.isEmpty() && item(row, kNameColumn)->text().trimmed().isEmpty()) {
            nameless << QString::number(row + 1);
            continue;
        }
        setRowSubjects(row, read.subjects);
        last = row;
    }
    if (last >= 0) {
        setCurrentCell(first, kSubjectColumn);
        setRangeSelected(QTableWidgetSelectionRange(first, kSubjectColumn, last, kSubjectColumn), true);
    }
    QStringList lines;
    if (!unknown.isEmpty())
        lines << QStringLiteral("・教科として読めないもの：%1").arg(unknown.join(QString()));
    if (!nameless.isEmpty())
        lines << QStringLiteral("・名前のない行（%1 行目）の教科").arg(nameless.join(QStringLiteral("、")));
    if (!lines.isEmpty() && m_messenger) {
        lines.prepend(QStringLiteral("次のものは貼り付けていません。"));
        lines << QStringLiteral("貼り付けなかった欄は元のままです。");
        m_messenger->info(this, lines.join(QLatin1Char('\n')));
    }
}

bool RosterTable::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // Double-click and the edit key (F2) on a subjects cell open the picker instead of an inline
    // editor, and only when those triggers are enabled, so the table in pick mode, which has no
    // edit triggers, never opens it. Any other key still starts inline typing, which the delegate
    // reads. Returning false tells the view that no editor opened.
    if (index.column() == kSubjectColumn && (trigger == DoubleClicked || trigger == EditKeyPressed)
        && (editTriggers() & trigger)) {
        openSubjectPicker(index.row());
        return false;
    }
    return QTableWidget::edit(index, trigger, event);
}

void RosterTable::pasteNames(const QString &text)
{
    const CellBlock block = ParseTabText(text);
    QStringList names;
    QStringList subjects; // the second column, when the block has one
    bool withSubjects = false;
    bool moreColumns = false;
    // One line of two fields whose second reads as subjects is one row
    // copied from here; any other single line is names side by side, as a
    // spreadsheet row holds them.
    const bool oneCopiedRow = block.size() == 1 && block.front().size() == 2
                              && ReadTypedSubjects(block.front()[1]).unknown.isEmpty()
                              && !ReadTypedSubjects(block.front()[1]).subjects.isEmpty();
    // For example, a single line "X<tab>数・理" is one row with subjects, while "X<tab>Y", where Y
    // reads as no subject, puts X and Y in two rows down the name column.
    if (block.size() == 1 && !oneCopiedRow) {
        names = block.front();
    } else {
        // Subjects are read only when BlockWidth reports two or more fields. Fields from the third
        // one on are never pasted, and any of them that is not blank is reported.
        withSubjects = BlockWidth(block) >= 2;
        for (const QStringList &line : block) {
            names << line.value(0);
            subjects << line.value(1);
            for (qsizetype i = 2; i < line.size(); ++i)
                moreColumns = moreColumns || !line[i].trimmed().isEmpty();
        }
    }
    const int first = std::max(currentRow(), 0);
    QStringList pastEnd;
    QStringList unencodable;
    QStringList unknown;
    int last = -1;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const int row = first + int(i);
        const std::optional<QString> name = PastedCellText(names[i]);
        // Blank names past the end are dropped silently and the others are listed. A name the
        // program cannot take, given as an empty optional, is also listed, and its row stays
        // unchanged.
        if (row >= rowCount()) {
            if (!names[i].trimmed().isEmpty())
                pastEnd << QStringLiteral("「%1」").arg(quotedField(name.value_or(names[i])));
            continue;
        }
        if (!name) {
            unencodable << QStringLiteral("「%1」").arg(quotedField(names[i]));
            continue;
        }
        item(row, kNameColumn)->setText(TrimRosterName(*name));
        last = row;
        if (!withSubjects)
            continue;
        // Subjects go through UnwrapStringFormula first. An empty list always clears the row; a
        // non-empty one is written only when the name just pasted is not blank, and an unreadable
        // one leaves the row's subjects as they were.
        const TypedSubjects read = ReadTypedSubjects(UnwrapStringFormula(subjects[i]));
        if (!read.unknown.isEmpty())
            unknown << QStringLiteral("「%1」").arg(quotedField(read.unknown));
        else if (read.subjects.isEmpty() || !item(row, kNameColumn)->text().trimmed().isEmpty())
            setRowSubjects(row, read.subjects);
    }
    if (last >= 0) {
        // The pasted rows stay selected, the cursor on the first.
        const int lastColumn = withSubjects ? kSubjectColumn : kNameColumn;
        setCurrentCell(first, kNameColumn);
        setRangeSelected(QTableWidgetSelectionRange(first, kNameColumn, last, lastColumn), true);
    }
    QStringList lines;
    if (!pastEnd.isEmpty())
        lines << QStringLiteral("・%1 人目より下にはみ出した名前：%2").arg(rowCount()).arg(pastEnd.join(QString()));
    if (!unencodable.isEmpty())
        lines << QStringLiteral("・このプログラムで使えない文字が入っている名前：%1").arg(unencodable.join(QString()));
    if (!unknown.isEmpty())
        lines << QStringLiteral("・教科として読めないもの：%1").arg(unknown.join(QString()));
    if (moreColumns)
        lines << QStringLiteral("・3 列目から右（1 列目は名前、2 列目は教科として使います）");
    if (!lines.isEmpty() && m_messenger) {
        lines.prepend(QStringLiteral("次のものは貼り付けていません。"));
        // The note that skipped cells kept their contents is added only for rows inside the table
        // that were skipped, not for names past the end or for extra columns.
        if (!unencodable.isEmpty() || !unknown.isEmpty())
            lines << QStringLiteral("貼り付けなかった欄は元のままです。");
        m_messenger->info(this, lines.join(QLatin1Char('\n')));
    }
}

void RosterTable::copyRows()
{
    // Rows are collected once each from the selection and then sorted, so the copied block follows
    // table order however the rows were selected; with no selection, the current row is copied.
    // Each line holds the name and the subjects' caption, which ReadTypedSubjects reads back when
    // pasted.
    QList<int> rows;
    for (const QModelIndex &index : selectedIndexes())
        if (!rows.contains(index.row()))
            rows << index.row();
    if (rows.isEmpty() && currentIndex().isValid())
        rows << currentRow();
    if (rows.isEmpty())
        return;
    std::sort(rows.begin(), rows.end());
    CellBlock block;
    for (const int row : rows)
        block << QStringList{item(row, kNameColumn)->text(), item(row, kSubjectColumn)->text()};
    auto *data = new QMimeData;
    data->setText(FormatTabText(block));
    data->setHtml(FormatHtmlTable(block));
    // The clipboard takes ownership of the QMimeData.
    QGuiApplication::clipboard()->setMimeData(data);
}

void RosterTable::commitOpenEditor()
{
    // Lets a caller that reads the items next see text still held in an open editor, as
    // RosterDialog::storeGradeNames does.
    if (state() != EditingState)
        return;
    if (QWidget *editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void RosterTable::setUpHeaders()
{
    setHorizontalHeaderLabels({QStringLiteral("担任"), QStringLiteral("氏　　名"), QStringLiteral("教　科")});
    horizontalHeaderItem(0)->setToolTip(
        QStringLiteral("担任の組：各学年の初めの行は 1 組、2 組…の担任の先生の行です。"
                       "番号は学級数から付き、ここでは入力しません。"));
    horizontalHeaderItem(kSubjectColumn)
        ->setToolTip(QStringLiteral("教える教科：ダブルクリック、Enter または F2 で選びます。"
                                    "「数・理」のように打ち込むこともできます。"));
    QHeaderView *columns = horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Fixed);
    columns->setDefaultAlignment(Qt::AlignCenter);
    columns->setHighlightSections(false);
    columns->setFixedHeight(kRowHeight + 1);
    columns->resizeSection(0, kClassColumnWidth);
    columns->resizeSection(1, kNameColumnWidth);
    columns->resizeSection(kSubjectColumn, kSubjectColumnWidth);
    columns->setStretchLastSection(true); // the subjects take the rest of the width
    QHeaderView *rows = verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(kRowHeight);
    rows->setDefaultSectionSize(kRowHeight);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setWordWrap(false);
    // Tab goes to the next name (see keyPressEvent), not out of the list.
    setTabKeyNavigation(true);
    // Class numbers are shown like fixed cells, not greyed out.
    QPalette pal = palette();
    pal.setColor(QPalette::Disabled, QPalette::Text, pal.color(QPalette::Active, QPalette::WindowText));
    setPalette(pal);
}

void RosterTable::keyPressEvent(QKeyEvent *event)
{
    // Pick mode is recognised by the table having no edit triggers. Copy works in both modes while
    // no editor is open; paste works only outside pick mode.
    const bool picking = editTriggers() == NoEditTriggers;
    if (state() != EditingState && event->matches(QKeySequence::Copy)) {
        copyRows();
        event->accept();
        return;
    }
    if (!picking && state() != EditingState && event->matches(QKeySequence::Paste)) {
        // Into the column the cursor is in: names never land on subjects.
        if (currentColumn() == kSubjectColumn)
            pasteSubjects(QGuiApplication::clipboard()->text());
        else
            pasteNames(QGuiApplication::clipboard()->text());
        event->accept();
        return;
    }
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool tab = key == Qt::Key_Tab || key == Qt::Key_Backtab;
    if ((!enter && !tab) || state() == EditingState || !currentIndex().isValid()) {
        QTableWidget::keyPressEvent(event);
        return;
    }
    if (enter && picking) {
        // In pick mode, Enter acts as activating the cell, which is the signal the roster dialog
        // listens to.
        Q_EMIT cellActivated(currentRow(), currentColumn());
        event->accept();
        return;
    }
    // Enter on the subjects opens their window (Shift+Enter still goes up).
    if (enter && currentColumn() == kSubjectColumn && !(event->modifiers() & Qt::ShiftModifier)) {
        openSubjectPicker(currentRow());
        event->accept();
        return;
    }
    // Tab and Enter go forward; Backtab, or either key with Shift, goes back.
    const bool forward = key == Qt::Key_Tab ? !(event->modifiers() & Qt::ShiftModifier)
                         : key == Qt::Key_Backtab ? false
                                                  : !(event->modifiers() & Qt::ShiftModifier);
    // Enter never closes the roster as OK; Tab past the last name leaves
    // the list for the buttons.
    if (stepName(forward) || enter)
        event->accept();
    else
        event->ignore();
}

QModelIndex RosterTable::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    QModelIndex i = QTableWidget::moveCursor(action, modifiers);
    // A keyboard move that would land on the class column goes to the name cell of that row
    // instead.
    if (i.isValid() && i.column() < kNameColumn)
        i = model()->index(i.row(), kNameColumn);
    return i;
}

void RosterTable::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex at = indexAt(event->position().toPoint());
    // Clicks on the class column are handled here, so no cellClicked is emitted for that column.
    if (at.isValid() && at.column() < kNameColumn) {
        // Nothing to type there: the row's name takes the keys.
        setCurrentCell(at.row(), kNameColumn);
        event->accept();
        return;
    }
    QTableWidget::mousePressEvent(event);
}

} // namespace vigilo
