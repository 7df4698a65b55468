// The main window's edit menu and the automatic fill command, on a real
// data folder.

#include "FakeMessenger.h"
#include "MainWindowFixture.h"
#include "app/MainWindow.h"
#include "editor/AbsenceDialog.h"
#include "editor/AutoFillDialog.h"
#include "editor/NumberPalette.h"
#include "editor/PageEditor.h"
#include "store/files/DataFiles.h"
#include "YearData.h"
#include "store/model/SchoolYearDocument.h"
#include "widgets/GridWidget.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

using namespace vigilo;

namespace {

using test::kBase;
using test::kToday;

// Grade 1 with three classes and one page: six teachers, four periods on
// one day, the second teacher unavailable in period 2.
struct Fixture : test::MainWindowFixture {
    // Builds the grade-1 page in memory, then writes it and the class counts to the fixture's
    // folder. Cells are addressed as (page, row, column): row 0 holds the period headers, row 1
    // the subjects, and the teachers start at kFirstTeacherRow.
    Fixture()
    {
        test::YearData m = folderModel();
        m.cell(0, 0, 0) = QStringLiteral("教師＼校時");
        m.cell(0, 1, 0) = QStringLiteral("教　科");
        const QStringList subjects{QStringLiteral("国"), QStringLiteral("数"), QStringLiteral("英"),
                                   QStringLiteral("理")};
        for (int c = 1; c <= subjects.size(); ++c) {
            // Each period column gets its own header character, taken from consecutive code
            // points, one for each of the four subjects.
            m.cell(0, 0, c) = QString(QChar(0xFF10 + c));
            m.cell(0, 1, c) = subjects[c - 1];
        }
        for (int i = 0; i < 6; ++i)
            m.cell(0, kFirstTeacherRow + i, 0) = QStringLiteral("先生%1").arg(i + 1);
        m.cell(0, 3, 2) = QStringLiteral("×");
        SavePages(m, 1);
        // Only grade 1 gets classes (three of them). The other two grades stay empty, so every
        // placement the fill makes lands in grade 1.
        m.ClassCounts = {3, 0, 0};
        SaveClasses(m);
    }
    // Path of the grade-1 page file in the fixture's folder. This is the file the close writes.
    QString pageFile() const { return file(kBase + QStringLiteral(".da1")); }
    // Column comes first here, the reverse of the (page, row, column) order used by YearData::cell
    // above.
    QString cell(int c, int r) { return grid().text(c, r); }
};

// A file that cannot be opened reads as an empty array, so a missing file fails the non-empty
// checks rather than throwing.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Answers the fill's dialog as soon as it is shown, with its first choices;
// what it showed is kept: placements "period class teacher", counts
// "teacher count", the periods left open with why.
struct FillAnswer {
    // When false, the dialog is rejected even if OK is enabled. This is how the cancel case is
    // driven.
    bool accept = true;
    bool shown = false;
    bool offered = false; // OK could be pressed
    // Each entry joins tree columns 1 to 3 with spaces. The period column itself holds spaces, so
    // an entry reads like "1日目 2時限 数 1組 先生3".
    QStringList placements;
    QStringList counts;
    QStringList open;
    QString summary;

    // Must be called before the fill is triggered. The zero-delay timer only runs once the
    // dialog's own modal loop spins, and that loop blocks the trigger call until the dialog
    // closes.
    void arm()
    {
        QTimer::singleShot(0, [this] {
            auto *dialog = qobject_cast<AutoFillDialog *>(QApplication::activeModalWidget());
            // A failing QVERIFY here only returns from the lambda. The failure is still recorded,
            // but the dialog is then left open.
            QVERIFY(dialog);
            shown = true;
            for (int i = 0; i < dialog->placementList()->topLevelItemCount(); ++i) {
                const QTreeWidgetItem *item = dialog->placementList()->topLevelItem(i);
                placements << item->text(1) + QLatin1Char(' ') + item->text(2) + QLatin1Char(' ') + item->text(3);
            }
            for (int i = 0; i < dialog->countList()->topLevelItemCount(); ++i) {
                const QTreeWidgetItem *item = dialog->countList()->topLevelItem(i);
                counts << item->text(0) + QLatin1Char(' ') + item->text(1);
            }
            // A hidden open list is not read, so `open` stays empty when the fill had nothing it
            // could not place.
            if (!dialog->openList()->isHidden())
                for (int i = 0; i < dialog->openList()->topLevelItemCount(); ++i)
                    open << dialog->openList()->topLevelItem(i)->text(AutoFillDialog::OpenReasonField);
            summary = dialog->summaryLabel()->text();
            offered = dialog->okButton()->isEnabled();
            // The dialog is closed on every path, either by clicking OK or by rejecting it, so the
            // triggering call returns.
            accept && offered ? dialog->okButton()->click() : dialog->reject();
        });
    }
    // The classes placed in one period, in the order of the list.
    QStringList classesIn(const QString &period) const
    {
        // Matches the period plus a trailing space and takes the fourth space-separated field. For
        // "1日目 2時限 数 1組 先生3" that field is "1組".
        QStringList out;
        for (const QString &p : placements)
            if (p.startsWith(period + QLatin1Char(' ')))
                out << p.section(QLatin1Char(' '), 3, 3);
        return out;
    }
};

// Removes the Undo and Redo mnemonic markers wherever they appear, so a caption compares by its
// words alone.
QString plain(const QString &caption)
{
    return QString(caption).remove(QStringLiteral("(&U)")).remove(QStringLiteral("(&R)"));
}

} // namespace

class EditCommandsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void editMenuNamesTheStep();
    void keysUndoAndRedo();
    void fillAsksFirst_data();
    void fillAsksFirst();
    void fillNamesWhatItCannotPlace();
    void fileAtCloseEqualsFileBeforeUndoneEdits();
    void clipboardKeys();
    void cellMenu_data();
    void cellMenu();
    void absenceFromThePopUps_data();
    void absenceFromThePopUps();
    void clipboardCommandsWorkOnTextBeingTyped();
};

// Checks the edit menu's order, the toolbar and shortcut bindings, and that the undo and redo
// captions name the step they would undo or redo.
void EditCommandsTest::editMenuNamesTheStep()
{
    Fixture fx;
    MainWindow &w = fx.start();
    const MainWindowActions &a = w.actions();
    // The second menu-bar entry is expected to be the edit menu.
    QMenu *edit = w.menuBar()->actions().value(1)->menu();
    QVERIFY(edit);
    QCOMPARE(edit->title(), QStringLiteral("編集(&E)"));
    // Undo and redo, the clipboard commands, then 不在・出張 and 当日欠勤
    // (the same commands as the pop-ups', for the current cell's teacher).
    const QList<QAction *> items = edit->actions();
    // Nine entries in total: two history commands, a separator, three clipboard commands, a
    // separator and two absence commands.
    QCOMPARE(items.size(), 9);
    QCOMPARE(items.mid(0, 2), (QList<QAction *>{a.undo, a.redo}));
    QVERIFY(items[2]->isSeparator());
    QCOMPARE(items.mid(3, 3), (QList<QAction *>{a.cut, a.copy, a.paste}));
    QVERIFY(items[6]->isSeparator());
    QCOMPARE(items[7], a.plannedAbsence);
    QCOMPARE(items[7]->text(), QStringLiteral("不在・出張..."));
    QCOMPARE(items[8], w.findChild<QAction *>(QStringLiteral("absenceAction")));
    QCOMPARE(items[8]->text(), QStringLiteral("当日欠勤..."));
    QVERIFY(items[8]->isEnabled());
    for (QAction *action : {a.undo, a.redo, a.autoFill}) {
        QVERIFY(w.toolBar()->actions().contains(action));
        QVERIFY(!action->icon().isNull());
    }
    // The fourth menu-bar entry must also carry the fill, besides the toolbar.
    QMenu *data = w.menuBar()->actions().value(3)->menu();
    QVERIFY(data->actions().contains(a.autoFill));
    QCOMPARE(a.undo->shortcuts(), QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Z"))});
    QCOMPARE(a.redo->shortcuts(),
             (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Y")), QKeySequence(QStringLiteral("Ctrl+Shift+Z"))}));

    QVERIFY(!a.undo->isEnabled());
    QVERIFY(!a.redo->isEnabled());
    QCOMPARE(a.undo->text(), QStringLiteral("元に戻す(&U)"));

    w.numberPalette().markButton(0)->click(); // "☆" into the current cell (1, 2)
    QVERIFY(a.undo->isEnabled());
    QCOMPARE(plain(a.undo->text()), QStringLiteral("元に戻す: ☆の入力"));
    a.undo->trigger();
    QCOMPARE(fx.cell(1, 2), QString());
    // The mark was the only step, so once it is undone there is nothing left to undo.
    QVERIFY(!a.undo->isEnabled());
    QCOMPARE(plain(a.redo->text()), QStringLiteral("やり直し: ☆の入力"));
    a.redo->trigger();
    QCOMPARE(fx.cell(1, 2), QStringLiteral("☆"));
}

void EditCommandsTest::keysUndoAndRedo()
{
    Fixture fx;
    MainWindow &w = fx.start();
    // The shortcuts only fire in an active window, so the test waits for activation before sending
    // keys.
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.pages().writeCell(2, 4, QStringLiteral("3"));
    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(fx.cell(2, 4), QString());
    QTest::keyClick(&w, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(fx.cell(2, 4), QStringLiteral("3"));
    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    // Ctrl+Shift+Z is the second redo binding. It must restore the value just undone by Ctrl+Z.
    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(fx.cell(2, 4), QStringLiteral("3"));
}

void EditCommandsTest::fillAsksFirst_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("OK") << true;
    QTest::newRow("キャンセル") << false;
}

void EditCommandsTest::fillAsksFirst()
{
    QFETCH(bool, accept);
    Fixture fx;
    MainWindow &w = fx.start();
    // Select columns 2 and 3 only.
    fx.grid().setSelection(QRect(QPoint(2, 2), QPoint(3, 3)), 2, 2);
    FillAnswer answer;
    answer.accept = accept;
    answer.arm();
    w.actions().autoFill->trigger();

    // Six classes for six teachers with no duties yet: one each, 先生2
    // (marked in period 2) in period 3.
    QCOMPARE(answer.placements.size(), 6);
    QCOMPARE(answer.classesIn(QStringLiteral("1日目 2時限 数")), (QStringList{"1組", "2組", "3組"}));
    QCOMPARE(answer.classesIn(QStringLiteral("1日目 3時限 英")), (QStringList{"1組", "2組", "3組"}));
    for (int t = 1; t <= 6; ++t)
        QCOMPARE(answer.placements.filter(QStringLiteral(" 先生%1").arg(t)).size(), 1);
    // 先生2's mark blocks period 2, so the only duty left for 先生2 is in period 3.
    QVERIFY(answer.placements.filter(QStringLiteral(" 先生2")).first().startsWith(QStringLiteral("1日目 3時限 英")));
    QCOMPARE(answer.counts, (QStringList{"先生1 0 → 1", "先生2 0 → 1", "先生3 0 → 1", "先生4 0 → 1",
                                         "先生5 0 → 1", "先生6 0 → 1"}));
    QCOMPARE(answer.open, QStringList());
    QCOMPARE(answer.summary, QStringLiteral("6クラスに監督の先生を配置します。よろしいですか？"));
    // Each chosen column holds the three classes (and 先生2's mark) in some rows.
    for (int c : {2, 3}) {
        QStringList column;
        for (int r = kFirstTeacherRow; r < kFirstTeacherRow + 6; ++r)
            if (!fx.cell(c, r).isEmpty())
                column << fx.cell(c, r);
        column.sort();
        QStringList expected = accept ? QStringList{"1", "2", "3"} : QStringList{};
        if (c == 2)
            expected << QStringLiteral("×");
        QCOMPARE(column, expected);
    }
    QCOMPARE(fx.cell(1, 2), QString()); // column 1 was not chosen
    // A cancelled fill leaves nothing on the undo stack.
    QCOMPARE(w.actions().undo->isEnabled(), accept);
    if (accept) {
        QCOMPARE(plain(w.actions().undo->text()), QStringLiteral("元に戻す: 自動配置"));
        QVERIFY(!w.coverageStatus()->text().contains(QStringLiteral("未配置")));
        w.actions().undo->trigger();
        for (int r = kFirstTeacherRow; r < kFirstTeacherRow + 6; ++r) {
            QCOMPARE(fx.cell(2, r), r == 3 ? QStringLiteral("×") : QString());
            QCOMPARE(fx.cell(3, r), QString());
        }
        // The gap of the chosen period shows again.
        QCOMPARE(w.coverageStatus()->text(), QStringLiteral("1日目 2時限 数: 未配置 1組・2組・3組"));
    }
}

void EditCommandsTest::fillNamesWhatItCannotPlace()
{
    Fixture fx;
    MainWindow &w = fx.start();
    // Marks every teacher row in period 4 except row 3, which belongs to 先生2.
    for (int r = 2; r <= 7; ++r)
        if (r != 3)
            w.pages().writeCell(4, r, QStringLiteral("×")); // period 4: only 先生2 is free
    FillAnswer answer;
    answer.arm();
    w.actions().autoFill->trigger();
    // The first three periods get three classes each. Period 4 gets only one, because 先生2 is the
    // single teacher free there.
    QCOMPARE(answer.placements.size(), 3 + 3 + 3 + 1);
    // There are twelve open classes in all (four periods times three classes), and the two left
    // over in period 4 are named as not placeable.
    QCOMPARE(answer.summary, QStringLiteral("10クラスに監督の先生を配置します。よろしいですか？\n"
                                            "（監督の先生が決まっていない12クラスのうち、2クラスは配置できません。）"));
    QCOMPARE(answer.open, QStringList{"1日目 4時限 理: 2組・3組 — 監督中 1人、印あり 5人"});
    // 先生2 took class 1 in period 4. The open list counts that duty as "監督中 1人".
    QCOMPARE(fx.cell(4, 3), QStringLiteral("1"));

    // Nothing left that could be placed: the dialog says why and offers no OK.
    FillAnswer again;
    again.arm();
    w.actions().autoFill->trigger();
    QVERIFY(again.shown);
    QVERIFY(!again.offered);
    QCOMPARE(again.summary,
             QStringLiteral("空いている先生がいないため、配置できるクラスはありません。理由は下のとおりです。"));
    QCOMPARE(again.open, QStringList{"1日目 4時限 理: 2組・3組 — 監督中 1人、印あり 5人"});
    QVERIFY(again.placements.isEmpty());
    // The second dialog was rejected, so it added no step, and the caption still names the first
    // fill.
    QCOMPARE(plain(w.actions().undo->text()), QStringLiteral("元に戻す: 自動配置")); // the first fill's

    // Every class covered by hand: told so, nothing asked.
    w.pages().writeCell(4, 2, QStringLiteral("2"));
    w.pages().writeCell(4, 4, QStringLiteral("3"));
    fx.msg.clear();
    // No FillAnswer is armed here, so the check relies on the fill showing only the messenger's
    // info rather than a modal dialog.
    w.actions().autoFill->trigger();
    QCOMPARE(fx.msg.infos, QStringList{QStringLiteral("この学年には、監督の先生が決まっていないクラスはありません。")});
}

// Edits of every kind, all undone: the close writes the page file as it was.
void EditCommandsTest::fileAtCloseEqualsFileBeforeUndoneEdits()
{
    Fixture fx;
    // A start followed by an immediate close produces the baseline bytes, written the same way the
    // final close will write them.
    fx.start().close();
    const QByteArray before = readAll(fx.pageFile());
    QVERIFY(!before.isEmpty());

    MainWindow &w = fx.start();
    // The range covers columns 1 to 2 and rows 2 to 6. That marks every teacher except 先生6 in row
    // 7, so the fill can place only one class per column.
    fx.grid().setSelection(QRect(QPoint(1, 2), QPoint(2, 6)), 1, 2);
    w.numberPalette().markButton(1)->click(); // "×" over the range
    FillAnswer answer;
    answer.arm();
    w.actions().autoFill->trigger(); // columns 1 and 2, still selected
    QCOMPARE(answer.placements.size(), 2); // 先生6, the one teacher left free
    w.pages().addPage();
    w.pages().renamePage(QStringLiteral("追試"));
    w.pages().writeCell(1, 1, QStringLiteral("社"));
    w.tabs().setCurrentIndex(0);
    fx.grid().setSelection(QRect(QPoint(1, 4), QPoint(2, 7)), 1, 4);
    // Clears columns 1 to 2 in rows 4 to 7 of the first page. This is recorded as the 削除 step.
    w.pages().clearSelection();
    QVERIFY(readAll(fx.pageFile()) == before); // nothing written yet

    QStringList steps;
    // The cap of 20 ends the loop even if undo never becomes disabled.
    while (w.actions().undo->isEnabled() && steps.size() < 20) {
        steps << plain(w.actions().undo->text());
        w.actions().undo->trigger();
    }
    // The steps are listed newest first, exactly as the undo caption names each one before it is
    // triggered.
    QCOMPARE(steps, (QStringList{"元に戻す: 削除", "元に戻す: 教科の入力", "元に戻す: ページ名の変更",
                                 "元に戻す: ページの追加", "元に戻す: 自動配置", "元に戻す: ×の入力"}));
    w.close();
    QCOMPARE(readAll(fx.pageFile()), before);
}

// Ctrl+C, Ctrl+X and Ctrl+V on the grid, with Excel's text on the clipboard.
void EditCommandsTest::clipboardKeys()
{
    Fixture fx;
    MainWindow &w = fx.start();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    fx.grid().setFocus();
    QCOMPARE(w.actions().copy->shortcut(), QKeySequence(QKeySequence::Copy));
    QCOMPARE(w.actions().paste->shortcut(), QKeySequence(QKeySequence::Paste));

    // Two tab-separated rows ending in CRLF. Pasted at (1, 4), they fill columns 1 to 2 of rows 4
    // and 5.
    QGuiApplication::clipboard()->setText(QStringLiteral("1\t2\r\n3\t×\r\n"));
    fx.grid().setCurrentCell(1, 4);
    QTest::keyClick(&fx.grid(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(fx.cell(1, 4), QStringLiteral("1"));
    QCOMPARE(fx.cell(2, 4), QStringLiteral("2"));
    QCOMPARE(fx.cell(1, 5), QStringLiteral("3"));
    QCOMPARE(fx.cell(2, 5), QStringLiteral("×"));
    QCOMPARE(plain(w.actions().undo->text()), QStringLiteral("元に戻す: 貼り付け"));

    fx.grid().setSelection(QRect(QPoint(1, 4), QPoint(2, 5)), 1, 4);
    // The cut must put the range on the clipboard in the same tab and CRLF form that was pasted
    // in.
    QTest::keyClick(&fx.grid(), Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("1\t2\r\n3\t×\r\n"));
    QCOMPARE(fx.cell(1, 4), QString());
    QCOMPARE(fx.cell(2, 5), QString());
    fx.grid().setCurrentCell(3, 6);
    // Pasting at (3, 6) puts the 2×2 block into columns 3 to 4 and rows 6 to 7.
    QTest::keyClick(&fx.grid(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(fx.cell(3, 6), QStringLiteral("1"));
    QCOMPARE(fx.cell(4, 7), QStringLiteral("×"));
    // The clipboard is cleared so the copy's text is checked fresh. The copy takes only the
    // current cell, which ends with a row terminator.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(&fx.grid(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("1\r\n"));
    QCOMPARE(fx.msg.infos, QStringList());
}

// A right click on a cell offers cut, copy and paste (and 当日欠勤); on a
// name the teacher's own pop-up comes instead.
void EditCommandsTest::cellMenu_data()
{
    QTest::addColumn<QPoint>("cell");
    QTest::addColumn<bool>("offered");
    // Clicking inside the selection keeps the current cell at (1, 2). Clicking on a name changes
    // nothing either.
    QTest::addColumn<QPoint>("current"); // the cell chosen after the click
    QTest::newRow("a cell outside the selection") << QPoint(3, 6) << true << QPoint(3, 6);
    QTest::newRow("inside the selection") << QPoint(2, 3) << true << QPoint(1, 2);
    QTest::newRow("a name") << QPoint(0, 4) << false << QPoint(1, 2);
}

void EditCommandsTest::cellMenu()
{
    QFETCH(QPoint, cell);
    QFETCH(bool, offered);
    QFETCH(QPoint, current);
    Fixture fx;
    MainWindow &w = fx.start();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The selection covers columns 1 to 2 and rows 2 to 3, with (1, 2) current. This is what the
    // inside and outside rows are judged against.
    fx.grid().setSelection(QRect(QPoint(1, 2), QPoint(2, 3)), 1, 2);
    auto *menu = w.findChild<QMenu *>(QStringLiteral("cellMenu"));
    QVERIFY(menu);
    const QList<QAction *> actions = menu->actions();
    QCOMPARE(actions.size(), 6);
    QCOMPARE(actions.mid(0, 3), (QList<QAction *>{w.actions().cut, w.actions().copy, w.actions().paste}));
    QVERIFY(actions[3]->isSeparator());
    QCOMPARE(actions[4]->text(), QStringLiteral("不在・出張..."));
    QCOMPARE(actions[5]->text(), QStringLiteral("当日欠勤..."));
    // The point is the cell's centre in viewport coordinates. The event goes straight to the
    // viewport, the way a real right click would arrive.
    const QPoint pos = fx.grid().cellRect(cell.x(), cell.y()).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, fx.grid().viewport()->mapToGlobal(pos));
    QCoreApplication::sendEvent(fx.grid().viewport(), &event);
    // QTRY_COMPARE polls the value, because the menu may only show once the event loop has run.
    QTRY_COMPARE(menu->isVisible(), offered);
    QCOMPARE(QPoint(fx.grid().col(), fx.grid().row()), current);
    menu->hide();
}

// 当日欠勤 from either pop-up opens for the teacher of the row clicked,
// whatever cell is current; once the duties are given away the notice is
// offered.
void EditCommandsTest::absenceFromThePopUps_data()
{
    QTest::addColumn<QPoint>("cell");
    QTest::newRow("a name") << QPoint(kNameCol, 5);
    QTest::newRow("a period of the row") << QPoint(3, 5);
}

void EditCommandsTest::absenceFromThePopUps()
{
    QFETCH(QPoint, cell);
    Fixture fx;
    MainWindow &w = fx.start();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(!w.actions().printLastNotice->isEnabled()); // no absence yet
    // Row 5 is 先生4. A "2" in column 1 gives 先生4 exactly one duty, which the absence dialog should
    // list.
    w.pages().writeCell(1, 5, QStringLiteral("2")); // 先生4 proctors class 2 in 国
    GridWidget &g = fx.grid();
    // The current cell is put on another teacher's row, so the dialog's teacher can only come from
    // the clicked row.
    g.setCurrentCell(2, 2);
    const QPoint pos = g.cellRect(cell.x(), cell.y()).center();
    // The name column answers a real right press and release with the teacher's pop-up. A period
    // cell gets a context-menu event instead.
    if (cell.x() == kNameCol) {
        QTest::mousePress(g.viewport(), Qt::RightButton, {}, pos);
        QTest::mouseRelease(g.viewport(), Qt::RightButton, {}, pos);
    } else {
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, g.viewport()->mapToGlobal(pos));
        QCoreApplication::sendEvent(g.viewport(), &event);
    }
    QMenu *menu = nullptr;
    QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
    QAction *absence = menu->actions().last();
    QCOMPARE(absence->text(), QStringLiteral("当日欠勤..."));

    QString teacher;
    int duties = -1;
    // Queued before the trigger, so it runs inside the dialog's modal loop. It records the teacher
    // and duty count, then accepts.
    QTimer::singleShot(0, [&] {
        if (auto *dialog = qobject_cast<AbsenceDialog *>(QApplication::activeModalWidget())) {
            teacher = dialog->teacherBox()->currentText();
            duties = dialog->dutyTable()->rowCount();
            dialog->accept();
        }
    });
    fx.msg.answers = {false}; // the notice is not printed
    // The pop-up is hidden before the action is triggered directly, so its own loop does not stay
    // open around the modal dialog.
    menu->hide();
    absence->trigger();
    QCOMPARE(teacher, QStringLiteral("先生4"));
    QCOMPARE(duties, 1);
    QCOMPARE(fx.cell(1, 2), QStringLiteral("2")); // 先生1: the first of those without a duty
    // An accepted absence marks every period of 先生4's row with 欠.
    for (int c = 1; c <= 4; ++c)
        QCOMPARE(fx.cell(c, 5), QStringLiteral("欠"));
    QCOMPARE(fx.msg.questions, QStringList{QStringLiteral("監督を替えました。変更のお知らせを印刷しますか？")});
    // Not printed now, the notice waits under 印刷 → 変更のお知らせ.
    QVERIFY(w.actions().printLastNotice->isEnabled());
}

// While a cell's text is being typed, the commands work on that text.
void EditCommandsTest::clipboardCommandsWorkOnTextBeingTyped()
{
    Fixture fx;
    MainWindow &w = fx.start();
    w.pages().writeCell(2, 4, QStringLiteral("補"));
    fx.grid().setCurrentCell(2, 4);
    // Forces the grid's line editor open on the current cell, so the copy and paste commands see
    // text being typed.
    fx.grid().setAlwaysShowEditor(true);
    QLineEdit *editor = fx.grid().editor();
    QVERIFY(editor);
    editor->selectAll();
    w.actions().copy->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("補"));
    // Moves the cursor to the end without selecting, so the paste appends instead of replacing:
    // "補" becomes "補補".
    editor->end(false);
    w.actions().paste->trigger();
    QCOMPARE(editor->text(), QStringLiteral("補補"));
    QCOMPARE(fx.cell(2, 5), QString()); // nothing went into the cells
}

QTEST_MAIN(EditCommandsTest)
#include "EditCommandsTest.moc"
