#include "app/MainWindow.h"

// The main window's edit commands: undo, redo and the automatic fill.

#include "app/AppIcons.h"
#include "editor/EditHistory.h"
#include "editor/PageEditor.h"
#include "editor/PageFill.h"
#include "widgets/Messenger.h"

#include <QAction>
#include <QKeySequence>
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

    m_actions.autoFill = makeAction(AppIcons::autoFill(), QStringLiteral("自動配置(&F)"),
                                    QStringLiteral("自動配置：監督のいないクラスに、その時間の空いている先生を、"
                                                   "監督の少ない先生から割り当てます。"),
                                    [this] { RunAutoFill(*m_pages, this); });
    m_actions.autoFill->setIconText(QStringLiteral("自動配置"));
}

void MainWindow::followEditHistory()
{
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
