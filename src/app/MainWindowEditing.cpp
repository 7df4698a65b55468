#include "app/MainWindow.h"

// The main window's edit commands: undo, redo, cut, copy and paste (also
// in the cells' pop-up menu), the automatic fill and 当日欠勤 (in the pop-up
// menus of a teacher's row).

#include "app/AppIcons.h"
#include "editor/AbsenceDialog.h"
#include "editor/PlannedAbsenceDialog.h"
#include "editor/EditHistory.h"
#include "editor/GridClipboard.h"
#include "editor/PageEditor.h"
#include "editor/PageFill.h"
#include "printing/ChangeNoticeWindow.h"
#include "store/model/Limits.h"
#include "widgets/GridWidget.h"
#include "widgets/Messenger.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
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

    // 当日欠勤 for the teacher of the row the pop-up was opened on (the
    // action's data; -1: the row of the current cell).
    auto *absence = new QAction(QStringLiteral("当日欠勤..."), this);
    absence->setObjectName(QStringLiteral("absenceAction"));
    absence->setData(-1);
    absence->setStatusTip(QStringLiteral("当日欠勤：休む先生の監督を、その時限に空いている先生に替え、"
                                         "変更のお知らせを印刷します。"));
    connect(absence, &QAction::triggered, this, guarded(&m_messenger, this, [this, absence] {
        const int row = absence->data().toInt();
        absence->setData(-1);
        const std::optional<AbsenceNotice> notice = RunAbsence(*m_pages, this, row);
        if (!notice)
            return;
        // Kept for 印刷 → 変更のお知らせ until the next absence replaces it.
        m_lastNotice = notice;
        m_actions.printLastNotice->setEnabled(true);
        if (m_messenger.ask(this, QStringLiteral("監督を替えました。変更のお知らせを印刷しますか？")))
            printLastNotice();
    }));
    // 不在・出張: a teacher away for days or periods, known ahead. It reads
    // the pop-up's row from the 当日欠勤 action beside it.
    auto *plannedAbsence = new QAction(QStringLiteral("不在・出張..."), this);
    plannedAbsence->setObjectName(QStringLiteral("plannedAbsenceAction"));
    plannedAbsence->setStatusTip(QStringLiteral("不在・出張：出張や休みで考査日にいない先生の、その日（または時限）の欄に印を入れます。"));
    connect(plannedAbsence, &QAction::triggered, this, guarded(&m_messenger, this, [this, absence] {
        const QStringList marks(m_settings.userMarkTexts.begin(), m_settings.userMarkTexts.end());
        RunPlannedAbsence(*m_pages, marks, this, absence->data().toInt());
    }));
    m_editMenu->addSeparator();
    m_editMenu->addAction(plannedAbsence);
    m_editMenu->addAction(absence);
    cellMenu->addSeparator();
    cellMenu->addAction(plannedAbsence);
    cellMenu->addAction(absence);
    m_gridMenu->addSeparator();
    m_gridMenu->addAction(plannedAbsence);
    m_gridMenu->addAction(absence);
    m_actions.plannedAbsence = plannedAbsence;
    // The row is the pop-up's until the chosen command has read it.
    for (QMenu *menu : {cellMenu, m_gridMenu})
        connect(menu, &QMenu::aboutToHide, absence, [absence] {
            QTimer::singleShot(0, absence, [absence] {
                absence->setData(-1);
                absence->setEnabled(true);
            });
        });
    connect(m_grid, &GridWidget::mousePressed, absence, [this, absence](Qt::MouseButton button, int col, int row) {
        if (button == Qt::RightButton && col == kNameCol && row >= kFirstTeacherRow && row < kRows) {
            absence->setData(row);
            absence->setEnabled(!m_pages->shownPage().cells[row][kNameCol].isEmpty());
        }
    });
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, cellMenu, [this, cellMenu, absence](const QPoint &pos) {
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
        const bool teacherRow = cell.y() >= kFirstTeacherRow && cell.y() < kRows
                                && !m_pages->shownPage().cells[cell.y()][kNameCol].isEmpty();
        absence->setData(teacherRow ? cell.y() : -1);
        absence->setEnabled(teacherRow);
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

void MainWindow::printLastNotice()
{
    if (!m_lastNotice) {
        m_messenger.info(this, QStringLiteral("この起動のあいだに当日欠勤で替えた監督はありません。"));
        return;
    }
    ChangeNoticeWindow window(*m_lastNotice, m_messenger, this);
    window.exec();
}

} // namespace vigilo
