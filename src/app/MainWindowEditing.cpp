#include "app/MainWindow.h"

// The main window's edit commands: undo, redo, cut, copy and paste (also
// in the cells' pop-up menu) and the automatic fill.

#include "app/AppIcons.h"
#include "editor/EditHistory.h"
#include "editor/GridClipboard.h"
#include "editor/PageEditor.h"
#include "editor/PageFill.h"
#include "store/Limits.h"
#include "widgets/GridWidget.h"
#include "widgets/Messenger.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QUndoStack>

namespace vigilo {

namespace {

// "元に戻す: ☆の入力(&U)", or the bare caption when there is no step.
QString stepCaption(const QString &verb, const QString &mnemonic, const QString &step)
{
    if (step.isEmpty())
        return verb + mnemonic;
    return verb + QStringLiteral(": ") + step + mnemonic;
}


// What the undo and redo buttons say they would do, in a sentence.
QString undoHint(const QString &step)
{
    return step.isEmpty() ? QStringLiteral("元に戻す：取り消せる操作はありません。")
                          : QStringLiteral("元に戻す：直前の操作（%1）を取り消します。").arg(step);
}
QString redoHint(const QString &step)
{
    return step.isEmpty() ? QStringLiteral("やり直し：やり直せる操作はありません。")
                          : QStringLiteral("やり直し：取り消した操作（%1）を、もう一度行います。").arg(step);
}

const QString kUndoVerb = QStringLiteral("元に戻す");
const QString kRedoVerb = QStringLiteral("やり直し");
const QString kUndoKey = QStringLiteral("(&U)");
const QString kRedoKey = QStringLiteral("(&R)");

} // namespace

void MainWindow::createEditActions()
{
    // A step still being typed in place is finished first, so that it is
    // the one taken back.
    m_actions.undo = makeAction(AppIcons::undo(), kUndoVerb + kUndoKey, kUndoVerb, [this] {
        m_pages->endTextEditing();
        m_pages->history().stack().undo();
    });
    m_actions.undo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
    m_actions.redo = makeAction(AppIcons::redo(), kRedoVerb + kRedoKey, kRedoVerb, [this] {
        m_pages->endTextEditing();
        m_pages->history().stack().redo();
    });
    m_actions.redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    m_actions.undo->setIconText(kUndoVerb); // under the icon, whatever the step
    m_actions.redo->setIconText(kRedoVerb);
    for (QAction *action : {m_actions.undo, m_actions.redo}) {
        action->setShortcutContext(Qt::ApplicationShortcut); // also from the palettes
        action->setEnabled(false);
    }

    // While a cell's text is being typed, the commands work on that text.
    const auto onCells = [this](void (*cells)(PageEditor &), auto text) {
        return [this, cells, text] {
            if (QLineEdit *editor = m_grid->editor())
                (editor->*text)();
            else
                cells(*m_pages);
        };
    };
    m_actions.cut = makeAction(QIcon(), QStringLiteral("切り取り(&T)"),
                               QStringLiteral("切り取り：選んだ欄をコピーして消します（Excel に貼り付けられます）。"),
                               onCells(&GridClipboard::cutSelection, &QLineEdit::cut));
    m_actions.cut->setShortcuts(QKeySequence::Cut);
    m_actions.copy = makeAction(QIcon(), QStringLiteral("コピー(&C)"),
                                QStringLiteral("コピー：選んだ欄をコピーします（Excel に貼り付けられます）。"),
                                onCells(&GridClipboard::copySelection, &QLineEdit::copy));
    m_actions.copy->setShortcuts(QKeySequence::Copy);
    m_actions.paste = makeAction(QIcon(), QStringLiteral("貼り付け(&P)"),
                                 QStringLiteral("貼り付け：Excel などでコピーした欄を、選んだ欄から右下へ貼り付けます。"),
                                 onCells(&GridClipboard::pasteFromClipboard, &QLineEdit::paste));
    m_actions.paste->setShortcuts(QKeySequence::Paste);

    m_actions.autoFill = makeAction(AppIcons::autoFill(), QStringLiteral("自動配置(&F)"),
                                    QStringLiteral("自動配置：監督のいないクラスに、その時間の空いている先生を、"
                                                   "監督の少ない先生から割り当てます。"),
                                    [this] { RunAutoFill(*m_pages, this); });
    m_actions.autoFill->setIconText(QStringLiteral("自動配置"));
}

void MainWindow::followEditHistory()
{
    // Runs once the grid exists: the cells get their pop-up.
    auto *cellMenu = new QMenu(this);
    cellMenu->setObjectName(QStringLiteral("cellMenu"));
    cellMenu->addActions({m_actions.cut, m_actions.copy, m_actions.paste});
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, cellMenu, [this, cellMenu](const QPoint &pos) {
        // A scroll area reports the place in its viewport.
        const QPoint cell = m_grid->cellAt(pos);
        // The name column has a pop-up of its own.
        if (cell.x() == kNameCol)
            return;
        // As in a spreadsheet: a right click outside the selection chooses
        // that cell first.
        if (cell.x() >= m_grid->fixedCols() && cell.y() >= m_grid->fixedRows()
            && !m_grid->selection().contains(cell))
            m_grid->setCurrentCell(cell.x(), cell.y());
        cellMenu->popup(m_grid->viewport()->mapToGlobal(pos));
    });

    const QUndoStack &stack = m_pages->history().stack();
    const auto follow = [this, &stack] {
        m_actions.undo->setEnabled(stack.canUndo());
        m_actions.undo->setText(stepCaption(kUndoVerb, kUndoKey, stack.undoText()));
        m_actions.undo->setToolTip(undoHint(stack.undoText()));
        m_actions.undo->setStatusTip(undoHint(stack.undoText()));
        m_actions.redo->setEnabled(stack.canRedo());
        m_actions.redo->setText(stepCaption(kRedoVerb, kRedoKey, stack.redoText()));
        m_actions.redo->setToolTip(redoHint(stack.redoText()));
        m_actions.redo->setStatusTip(redoHint(stack.redoText()));
    };
    // The window's children go before the stack does, and the stack's
    // last signal comes as it is cleared: the first action created is the
    // first one gone, and takes the connections with it.
    connect(&stack, &QUndoStack::indexChanged, m_actions.undo, follow);
    connect(&stack, &QUndoStack::cleanChanged, m_actions.undo, follow);
    follow();
}

} // namespace vigilo
