/*
 * The grid's in-place editor: one QLineEdit, made on first use as a child of the viewport, is laid
 * over the current cell, fed the keys and input-method text the grid receives, and closed by
 * commit or cancel into the grid's own texts or the cell source. The editable and always-shown
 * switches decide when it opens; with the editor always shown, commitEditor and cancelEditor
 * reopen it on the same cell at once. The grid filters the editor's events to take Enter, Escape
 * and the vertical moves, and both focus handlers decide whether a loss of focus ends the edit.
 * closingEditor keeps focusInEvent from reopening the editor while closeEditor hands the focus
 * back.
 */
#include "widgets/GridWidgetPrivate.h"

#include "widgets/Messenger.h"
#include "widgets/TypedTextFilter.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>

namespace vigilo {

void GridWidget::Private::ensureEditor()
{
    // Made once and kept: later edits reuse this line edit, which is only hidden between them.
    if (editor)
        return;
    editor = new QLineEdit(grid->viewport());
    editor->setObjectName(QStringLiteral("gridEditor"));
    editor->setFrame(false);
    editor->hide();
    // The filter is kept in textFilter so that setMessenger can pass a later messenger on to it.
    textFilter = installTypedTextFilter(editor, messenger);
    // The grid watches the editor's events so that eventFilter sees Enter, Escape, the vertical
    // keys and focus loss before the line edit does.
    editor->installEventFilter(grid);
    QObject::connect(editor, &QLineEdit::textEdited, grid, [this](const QString &text) {
        // textEdited comes only from the user's typing, not from setText. Without a source each
        // keystroke goes straight into texts, so painting and cellTextEdited follow the live text.
        if (!editing || source)
            return; // a source takes the text when the editor commits
        QString &cell = texts[index(editCell.x(), editCell.y())];
        if (cell == text)
            return; // a refused edit reports the old text again
        cell = text;
        Q_EMIT grid->cellTextEdited(editCell.x(), editCell.y(), text);
    });
}

// Quiet mode covers only this setText call and is switched off again right after, so that text
// typed afterwards goes through the filter as usual.
void GridWidget::Private::setEditorTextQuietly(const QString &text)
{
    textFilter->setQuiet(true);
    editor->setText(text);
    textFilter->setQuiet(false);
}

void GridWidget::Private::placeEditor()
{
    if (!editing)
        return;
    // Only a cell scrolled out above or left has an invalid rectangle; one past the right or
    // bottom edge keeps its real rectangle, and the viewport clips the editor there.
    const QRect r = grid->cellRect(editCell.x(), editCell.y());
    // Scrolled out: keep it open (and focused) but out of sight.
    editor->setGeometry(r.isValid() ? r : QRect(QPoint(-10000, -10000), editor->size()));
}

void GridWidget::Private::openEditor(EditStart how, QEvent *forward)
{
    // A second open during an edit does nothing, and a cursor in the fixed area or outside the
    // grid opens no editor.
    if (editing || !selectable(cur.x(), cur.y()))
        return;
    ensureEditor();
    editing = true;
    editCell = cur;
    // Kept for a cancel; read through the source when there is one.
    editOriginal = cellText(cur.x(), cur.y());
    editor->setFont(cellFont(cur.x(), cur.y()));
    // Only the cell's horizontal alignment is used: the editor covers the whole cell, so its text
    // is always centred vertically.
    editor->setAlignment((cellAlignment(cur.x(), cur.y()) & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
    setEditorTextQuietly(editOriginal);
    // Replacing selects the whole text so that the first typed key replaces it; AtEnd puts the
    // text cursor after it with nothing selected.
    if (how == EditStart::Replacing)
        editor->selectAll();
    else
        editor->end(false);
    placeEditor();
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
    // The forwarded key goes in after show and focus, so it is the editor's first input: typing
    // "a" on a cell holding "xyz" selects "xyz" and then replaces it with "a".
    if (forward)
        QCoreApplication::sendEvent(editor, forward);
}

void GridWidget::Private::closeEditor(bool commit, bool refocus)
{
    if (!editing)
        return;
    // A composition still open belongs to the text being committed.
    if (commit && editor->hasFocus())
        QGuiApplication::inputMethod()->commit();
    // Cleared before any focus change or signal below, so that the focus handlers and slots that
    // run during the close find no edit open and do not close it a second time.
    editing = false;
    const QPoint c = editCell;
    bool reverted = false;
    // A source is written only on commit; a cancel needs no undo, as typing never reached it.
    if (source) {
        if (commit)
            source->setCellText(c.x(), c.y(), editor->text());
    } else {
        QString &cell = texts[index(c.x(), c.y())];
        if (commit) {
            cell = editor->text();
        } else if (cell != editOriginal) {
            cell = editOriginal;
            reverted = true;
        }
    }
    // The guard keeps focusInEvent from reopening the always-shown editor while the focus comes
    // back to the grid. The focus handlers pass false, as the focus is already going elsewhere.
    if (refocus && editor->hasFocus()) {
        const QScopedValueRollback<bool> guard(closingEditor, true);
        grid->setFocus(Qt::OtherFocusReason);
    }
    // Hidden only after the grid has the focus back, so that hiding the focused editor does not
    // send the focus to some other widget.
    editor->hide();
    grid->viewport()->update();
    // The signals come last, when the state is consistent, so that their handlers may move the
    // cursor or open the editor again.
    if (reverted)
        Q_EMIT grid->cellTextEdited(c.x(), c.y(), editOriginal);
    if (commit)
        Q_EMIT grid->editCommitted(c.x(), c.y());
}

// --- editing

void GridWidget::setEditable(bool on)
{
    m_d->editable = on;
    // Turning editing off commits and closes an open editor, unless it is the always-shown one,
    // which stays.
    if (!on && m_d->editing && !m_d->alwaysShow)
        m_d->closeEditor(true, true);
    // Input methods are on whenever either mode can take typed text; the platform is told to query
    // again only while the grid has the focus.
    setAttribute(Qt::WA_InputMethodEnabled, m_d->editable || m_d->alwaysShow);
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImEnabled);
}

bool GridWidget::isEditable() const
{
    return m_d->editable;
}

void GridWidget::setAlwaysShowEditor(bool on)
{
    m_d->alwaysShow = on;
    // Opening does nothing when an edit is already open or the cursor is in the fixed area;
    // switching off commits.
    if (on)
        m_d->openEditor(EditStart::Replacing);
    else
        m_d->closeEditor(true, true);
    setAttribute(Qt::WA_InputMethodEnabled, m_d->editable || m_d->alwaysShow);
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImEnabled);
}

bool GridWidget::alwaysShowEditor() const
{
    return m_d->alwaysShow;
}

bool GridWidget::isEditing() const
{
    return m_d->editing;
}

QLineEdit *GridWidget::editor() const
{
    // The line edit lives on between edits, but callers get it only while an edit is open.
    return m_d->editing ? m_d->editor : nullptr;
}

void GridWidget::commitEditor()
{
    m_d->closeEditor(true, true);
    // Reopened at once, so the always-shown editor is never left closed; the committed text comes
    // back selected.
    if (m_d->alwaysShow)
        m_d->openEditor(EditStart::Replacing);
}

void GridWidget::cancelEditor()
{
    m_d->closeEditor(false, true);
    if (m_d->alwaysShow)
        m_d->openEditor(EditStart::Replacing);
}

void GridWidget::setMessenger(Messenger *messenger)
{
    m_d->messenger = messenger;
    // The filter exists only once the editor was made; until then ensureEditor picks up the stored
    // messenger.
    if (m_d->textFilter)
        m_d->textFilter->setMessenger(messenger);
}

QVariant GridWidget::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled:
        // Matches the WA_InputMethodEnabled attribute set by the two switches.
        return m_d->editable || m_d->alwaysShow;
    case Qt::ImCursorRectangle:
    case Qt::ImAnchorRectangle: {
        QRect r = cellRect(m_d->cur.x(), m_d->cur.y());
        // The cell rectangle is in viewport coordinates; shifting it by the viewport's position
        // puts it in the grid's own, so the candidate window sits by the current cell. Empty when
        // the cell is scrolled out above or left.
        return r.isValid() ? r.translated(viewport()->pos()) : QRect();
    }
    case Qt::ImHints:
        return int(Qt::ImhNone);
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

void GridWidget::inputMethodEvent(QInputMethodEvent *event)
{
    const bool typing = !event->commitString().isEmpty() || !event->preeditString().isEmpty();
    // Events carrying neither committed nor composed text, such as attribute-only updates, are
    // left to others.
    if (!typing || !(m_d->editable || m_d->alwaysShow)) {
        event->ignore();
        return;
    }
    // The first composed text opens the editor in replacing mode, then the same event is passed on
    // to it; when the open is refused the event is still accepted and dropped.
    if (!m_d->editing)
        m_d->openEditor(EditStart::Replacing);
    if (m_d->editing)
        QCoreApplication::sendEvent(m_d->editor, event);
    event->accept();
}

void GridWidget::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    // An open editor takes the focus that reaches the grid, except by Backtab, when the grid keeps
    // it; otherwise the always-shown editor reopens, but not while closeEditor is giving the focus
    // back.
    if (m_d->editing && event->reason() != Qt::BacktabFocusReason)
        m_d->editor->setFocus(event->reason());
    else if (m_d->alwaysShow && !m_d->editing && !m_d->closingEditor)
        m_d->openEditor(EditStart::Replacing);
    viewport()->update();
}

void GridWidget::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    const Qt::FocusReason why = event->reason();
    // A window switch or a popup keeps the edit open, as does a move of the focus into the editor
    // itself, such as openEditor's setFocus.
    if (m_d->editing && why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason
        && QApplication::focusWidget() != m_d->editor)
        m_d->closeEditor(true, false);
    viewport()->update();
}

bool GridWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_d->editor || !m_d->editing)
        return QAbstractScrollArea::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Form mode: commit, then step down, or up with Shift. At the last cell stepCursor
            // fails and the cursor stays where it is, with the editor closed.
            if (m_d->entryKeysMove) {
                m_d->closeEditor(true, true);
                m_d->stepCursor(true, !(key->modifiers() & Qt::ShiftModifier));
                return true;
            }
            commitEditor();
            return true;
        case Qt::Key_Escape:
            cancelEditor();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // The grid's key handler moves the cursor, and leaving the cell commits the edit; Left
            // and Right stay with the line edit for its text cursor.
            keyPressEvent(key);
            return true;
        default:
            break;
        }
        break;
    }
    case QEvent::MouseButtonPress:
        // With the editor always shown, a click on the cell being edited is a
        // click on the grid like any other (it ends the main grid's text
        // editing). Queued: the handler may close this very editor.
        if (m_d->alwaysShow && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            QMetaObject::invokeMethod(this, [this] { Q_EMIT clicked(); }, Qt::QueuedConnection);
            return true;
        }
        break;
    case QEvent::FocusOut: {
        // Into the grid (a click on it) or a menu or another window: the
        // edit goes on. Anywhere else ends it, keeping the text.
        const Qt::FocusReason why = static_cast<QFocusEvent *>(event)->reason();
        if (why == Qt::ActiveWindowFocusReason || why == Qt::PopupFocusReason)
            break;
        if (QApplication::focusWidget() == this)
            break;
        // refocus false: the focus is already leaving for another widget.
        m_d->closeEditor(true, false);
        break;
    }
    default:
        break;
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

} // namespace vigilo
