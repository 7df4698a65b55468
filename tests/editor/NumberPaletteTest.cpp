// The number and mark palette: modes, number buttons, mark buttons, the
// user captions and what the palette keeps in the settings.

#include "EditorFixture.h"
#include "editor/SubjectPalette.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QStatusTipEvent>
#include <QWindow>

using vigilo::NumberPalette;

namespace {

// Shows the number palette, asks for it to be activated, then waits until the application reports
// it as the active window. It returns false if that wait times out, which callers turn into a
// failure through QVERIFY. Tests that type into the caption editor call it first, because keyboard
// focus follows the active window.
bool activatePalette(EditorFixture &f)
{
    f.number->show();
    f.number->activateWindow();
    // Not isActiveWindow(): a tool window counts as active with its parent.
    return QTest::qWaitFor([&] { return QApplication::activeWindow() == f.number; });
}

// Right button on a user mark button, then a command of its pop-up.
bool popupCommand(EditorFixture &f, int button, const QString &command)
{
    // Opens the pop-up with a right-button press and release on the mark button, then presses Down
    // once for each action and Return on the first action whose text equals the command. For the
    // action at index i that takes i + 1 Down presses, so the count is right only if every earlier
    // action can be highlighted. The result is false if the menu never opened or no action
    // matches.
    QToolButton *b = f.number->markButton(button);
    QTest::mousePress(b, Qt::RightButton);
    QTest::mouseRelease(b, Qt::RightButton);
    QMenu *menu = f.number->userMarkMenu();
    if (!menu->isVisible())
        return false;
    // Let the platform settle the pop-up's activation before it closes.
    QCoreApplication::processEvents();
    // Chosen with the keyboard, so that the menu closes as it does for a user.
    const QList<QAction *> actions = menu->actions();
    // Each pass moves the highlight one action down before comparing, so the highlighted action
    // and actions[i] stay in step.
    for (int i = 0; i < actions.size(); ++i) {
        QTest::keyClick(menu, Qt::Key_Down);
        if (actions[i]->text() == command) {
            QTest::keyClick(menu, Qt::Key_Return);
            // Return should close the menu, so a menu still visible here means the choice was not
            // taken.
            return !menu->isVisible();
        }
    }
    return false;
}

} // namespace

// Qt Test class. Each private slot is a test, and a slot ending in _data supplies rows, read
// through QFETCH, to the slot of the same name. Every test builds its own EditorFixture, so no
// palette or settings state passes from one test to the next.
class NumberPaletteTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void automaticModeButtons_data();
    void automaticModeButtons();
    void numberButtonChoosesNextNumber();
    void manualNumberButton_data();
    void manualNumberButton();
    void manualModeOffersOnlyTheClasses_data();
    void manualModeOffersOnlyTheClasses();
    void markButtonsToggle();
    void emptyUserButtonDoesNothing();
    void userCaption_data();
    void userCaption();
    void captionTyping_data();
    void captionTyping();
    void deleteCaption();
    void deleteKey_data();
    void deleteKey();
    void closeStoresAndNextPaletteReads_data();
    void closeStoresAndNextPaletteReads();
    void gradeChange_data();
    void gradeChange();
    void neverShownPaletteKeepsWhatTheModelHolds();
    void modeSetBeforeFirstShowIsShown();
    void captionShownInside_data();
    void captionShownInside();
    void wideCaptionShownWhole_data();
    void wideCaptionShownWhole();
    void palettesLeaveTheKeyboardToTheGrid();
    void captionEditorTakesTheKeyboardWhileTyping();
    void buttonsSayWhatTheyDo();
};

// Rows give the grade's class count, whether automatic mode is accepted, and how many number
// buttons end up enabled. The 10- and 14-class rows expect the same nine as the 9-class row. The
// zero-class row expects the mode to be refused.
void NumberPaletteTest::automaticModeButtons_data()
{
    QTest::addColumn<int>("classes");
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<int>("enabledNumbers");

    QTest::newRow("5 classes") << 5 << true << 5;
    QTest::newRow("1 class") << 1 << true << 1;
    QTest::newRow("9 classes") << 9 << true << 9;
    QTest::newRow("10 classes") << 10 << true << 9;
    QTest::newRow("14 classes") << 14 << true << 9;
    QTest::newRow("no classes: refused") << 0 << false << 0;
}

// Turns automatic mode on through the fixture, then checks the title, the beep count, the counter
// and its underline, and which buttons are enabled. The counter starts at 1, the automatic and
// delete buttons are disabled while automatic mode is on, and the manual button stays enabled in
// both modes. Pressing button 11 then returns to manual mode with counter 0 and no underline.
void NumberPaletteTest::automaticModeButtons()
{
    QFETCH(int, classes);
    QFETCH(bool, automatic);
    QFETCH(int, enabledNumbers);
    EditorFixture f(classes);
    QVERIFY(f.ready);

    // With zero classes the request is refused with exactly one beep, and the palette stays manual
    // with counter 0.
    f.automatic();
    QCOMPARE(f.number->isAutomatic(), automatic);
    QCOMPARE(f.number->windowTitle(), automatic ? QStringLiteral("自動") : QStringLiteral("手動"));
    QCOMPARE(f.messenger.beeps, automatic ? 0 : 1);
    QCOMPARE(f.number->autoNumber(), automatic ? 1 : 0);
    QCOMPARE(f.underlined(), automatic ? 1 : 0);
    for (int i = 0; i < NumberPalette::kNumberButtons; ++i)
        QVERIFY2(f.number->commandButton(i)->isEnabled() == (i < enabledNumbers), qPrintable(QString::number(i)));
    QCOMPARE(f.number->commandButton(9)->isEnabled(), !automatic);  // 自動
    QCOMPARE(f.number->commandButton(10)->isEnabled(), !automatic); // 削除
    QVERIFY(f.number->commandButton(11)->isEnabled());              // 手動

    // Index 11 is the manual button (see the check above). Clicking it drops the counter and its
    // underline.
    f.number->commandButton(11)->click();
    QVERIFY(!f.number->isAutomatic());
    QCOMPARE(f.number->windowTitle(), QStringLiteral("手動"));
    QCOMPARE(f.number->autoNumber(), 0);
    QCOMPARE(f.underlined(), 0);
    // Manual mode offers the same numbers: none above the class count.
    for (int i = 0; i < NumberPalette::kCommandButtons; ++i)
        QVERIFY2(f.number->commandButton(i)->isEnabled() == (i >= NumberPalette::kNumberButtons || i < classes),
                 qPrintable(QString::number(i)));
}

// In automatic mode a number button does not write to the current cell; it only sets the counter.
// Index 2 (label ３) makes the counter 3 and leaves (2,5) empty. A click on (2,6) then writes "3"
// to both the view and the store, and the counter moves on to 4.
void NumberPaletteTest::numberButtonChoosesNextNumber()
{
    EditorFixture f(5);
    QVERIFY(f.ready);
    f.grid->setCurrentCell(2, 5);
    f.automatic();

    f.number->commandButton(2)->click(); // "３"
    QCOMPARE(f.number->autoNumber(), 3);
    QCOMPARE(f.underlined(), 3);
    QCOMPARE(f.cell(2, 5), QString());

    f.click(2, 6);
    QCOMPARE(f.cell(2, 6), QStringLiteral("3"));
    QCOMPARE(f.stored(2, 6), QStringLiteral("3"));
    QCOMPARE(f.underlined(), 4);
}

// Rows give the cell, whether the row's teacher name in column 0 is blanked first, and the text
// expected. An empty expected text means the write is refused.
void NumberPaletteTest::manualNumberButton_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("withoutTeacher");
    QTest::addColumn<QString>("expected");

    QTest::newRow("open cell") << 2 << 5 << false << QStringLiteral("3");
    QTest::newRow("column without subject") << 8 << 5 << false << QString();
    QTest::newRow("row without teacher") << 2 << 9 << true << QString();
}

// The fixture starts in manual mode, as the final checks confirm. Here a number button writes its
// number into the current cell only, even though the selection covers a 2x2 block. A refused write
// beeps once and leaves both the grid and the store empty. The press never switches the palette to
// automatic.
void NumberPaletteTest::manualNumberButton()
{
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(bool, withoutTeacher);
    QFETCH(QString, expected);
    EditorFixture f(3);
    QVERIFY(f.ready);
    // Clearing column 0 of the row removes its teacher, which makes that row's cells refuse input.
    if (withoutTeacher)
        f.grid->setText(0, row, QString());
    // The selection runs from (col,row) to (col+1,row+1) with (col,row) as the current cell. The
    // opposite corner is checked below to prove the other cells stay untouched.
    f.grid->setSelection(QRect(QPoint(col, row), QPoint(col + 1, row + 1)), col, row);

    f.number->commandButton(2)->click(); // "３"
    QCOMPARE(f.cell(col, row), expected);
    QCOMPARE(f.stored(col, row), expected);
    // The diagonal corner stands for the rest of the selection: manual number entry fills one
    // cell, not the block.
    QCOMPARE(f.cell(col + 1, row + 1), QString()); // only the current cell
    QCOMPARE(f.messenger.beeps, expected.isEmpty() ? 1 : 0);
    QVERIFY(!f.number->isAutomatic());
    QCOMPARE(f.number->autoNumber(), 0);
}

void NumberPaletteTest::manualModeOffersOnlyTheClasses_data()
{
    QTest::addColumn<int>("classes");
    // -1 means the count is left unchanged.
    QTest::addColumn<int>("newCount"); // set through the document; -1: unchanged
    QTest::addColumn<int>("enabledNumbers");

    // Rows give the first class count, a count set later through the document (-1 skips it), and
    // the number buttons expected to be enabled. Twelve classes still enable only nine.
    QTest::newRow("4 classes") << 4 << -1 << 4;
    QTest::newRow("12 classes") << 12 << -1 << 9;
    QTest::newRow("lowered from 4 to 3") << 4 << 3 << 3;
    QTest::newRow("raised from 3 to 7") << 3 << 7 << 7;
    QTest::newRow("lowered to none") << 4 << 0 << 0;
}

// A number above the class count gets no sheet: manual mode offers no button
// for it, as automatic mode does not, and follows a changed count at once.
void NumberPaletteTest::manualModeOffersOnlyTheClasses()
{
    QFETCH(int, classes);
    QFETCH(int, newCount);
    QFETCH(int, enabledNumbers);
    EditorFixture f(classes);
    QVERIFY(f.ready);
    // Shown before the count changes, so the test covers a palette whose buttons already exist and
    // must follow the new count.
    f.number->show();
    if (newCount >= 0)
        f.setClassCount(1, newCount);

    QVERIFY(!f.number->isAutomatic());
    for (int i = 0; i < NumberPalette::kNumberButtons; ++i)
        QVERIFY2(f.number->commandButton(i)->isEnabled() == (i < enabledNumbers), qPrintable(QString::number(i)));
    QVERIFY(f.number->commandButton(NumberPalette::AutomaticButton)->isEnabled());
    QVERIFY(f.number->commandButton(NumberPalette::DeleteButton)->isEnabled());
    QVERIFY(f.number->commandButton(NumberPalette::ManualButton)->isEnabled());

    // The first button past the count writes nothing.
    f.grid->setCurrentCell(2, 5);
    // This branch runs only when some number button is disabled; with nine enabled there is no
    // button past the count. A mouse click on a disabled button delivers no click. For example,
    // "lowered from 4 to 3" clicks index 3 (label ４), and (2,5) stays empty.
    if (enabledNumbers < NumberPalette::kNumberButtons) {
        QTest::mouseClick(f.number->commandButton(enabledNumbers), Qt::LeftButton);
        QCOMPARE(f.stored(2, 5), QString());
    }
}

// A mark button is checkable. Pressing it leaves automatic mode and writes its mark into every
// cell of the selection that has a subject. Column 7 has none, so it stays empty, and no beep
// sounds. A second press releases the button and writes nothing. Only one mark button is down at a
// time, and a command button releases it.
void NumberPaletteTest::markButtonsToggle()
{
    EditorFixture f(4);
    QVERIFY(f.ready);
    f.automatic();
    // 3 x 4 cells; column 7 has no subject.
    f.grid->setSelection(QRect(QPoint(5, 10), QPoint(7, 13)), 5, 10);
    QToolButton *star = f.number->markButton(0);
    QToolButton *cross = f.number->markButton(1);

    QTest::mouseClick(star, Qt::LeftButton);
    QVERIFY(star->isChecked());
    QVERIFY(!f.number->isAutomatic());
    QCOMPARE(f.number->downMarkCaption(), QStringLiteral("☆"));
    for (int c = 5; c <= 7; ++c)
        for (int r = 10; r <= 13; ++r) {
            const QString want = c == 7 ? QString() : QStringLiteral("☆");
            QCOMPARE(f.cell(c, r), want);
            QCOMPARE(f.stored(c, r), want);
        }
    QCOMPARE(f.messenger.beeps, 0);

    // Pressed again it is released and writes nothing.
    f.editor->writeCell(5, 10, QString());
    QTest::mouseClick(star, Qt::LeftButton);
    QVERIFY(!star->isChecked());
    QCOMPARE(f.cell(5, 10), QString());
    QCOMPARE(f.number->downMarkCaption(), QString());

    // At most one down.
    QTest::mouseClick(cross, Qt::LeftButton);
    QTest::mouseClick(star, Qt::LeftButton);
    QVERIFY(star->isChecked());
    QVERIFY(!cross->isChecked());

    // A command button releases it.
    f.number->commandButton(11)->click();
    QVERIFY(!star->isChecked());
    QCOMPARE(f.number->downMarkCaption(), QString());
}

// Mark button 4 has no caption in this fixture. Clicking it neither checks it, nor ends automatic
// mode, nor writes to the selection, and no mark becomes the one that is down.
void NumberPaletteTest::emptyUserButtonDoesNothing()
{
    EditorFixture f(4);
    QVERIFY(f.ready);
    f.automatic();
    f.grid->setSelection(QRect(QPoint(2, 5), QPoint(3, 6)), 2, 5);
    QToolButton *user = f.number->markButton(4);

    QTest::mouseClick(user, Qt::LeftButton);
    QVERIFY(!user->isChecked());
    QVERIFY(f.number->isAutomatic());
    QCOMPARE(f.cell(2, 5), QString());
    QCOMPARE(f.number->downMarkCaption(), QString());
}

void NumberPaletteTest::userCaption_data()
{
    // Rows give the caption before editing, the text typed, the way editing is committed (Return,
    // focus moving to a number button, or a middle-button press on mark button 1), and the caption
    // expected. Empty text keeps the earlier caption, and "&" is kept as typed.
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("commit");
    QTest::addColumn<QString>("caption");

    QTest::newRow("Enter") << QString() << QStringLiteral("休") << "enter" << QStringLiteral("休");
    QTest::newRow("focus loss") << QString() << QStringLiteral("休") << "focus" << QStringLiteral("休");
    QTest::newRow("press on a mark button") << QString() << QStringLiteral("休") << "press" << QStringLiteral("休");
    QTest::newRow("replacing a caption") << QStringLiteral("試") << QStringLiteral("補") << "enter" << QStringLiteral("補");
    QTest::newRow("empty text keeps the caption") << QStringLiteral("試") << QString() << "enter" << QStringLiteral("試");
    QTest::newRow("ampersand is no shortcut") << QString() << QStringLiteral("A&B") << "enter" << QStringLiteral("A&B");
}

// The pop-up command 文字列 on user mark button 3 shows the caption editor over that button, offset
// (2,1) and sized 25x20, holding the current caption. The test empties it, types, and commits. The
// editor hides, the button shows the caption, and nothing is written to the grid. After that, the
// button toggles like ☆ and fills the whole 2x2 selection.
void NumberPaletteTest::userCaption()
{
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(QString, commit);
    QFETCH(QString, caption);
    // The three captions feed the user mark buttons in order, so `before` is the caption of button
    // 3.
    EditorFixture f(4, {before, QString(), QString()});
    QVERIFY(f.ready);
    f.grid->setSelection(QRect(QPoint(2, 5), QPoint(3, 6)), 2, 5);
    QVERIFY(activatePalette(f));
    QToolButton *user = f.number->markButton(3);
    QLineEdit *edit = f.number->captionEditor();

    QVERIFY(popupCommand(f, 3, QStringLiteral("文字列")));
    QVERIFY(edit->isVisible());
    QCOMPARE(edit->geometry(), QRect(user->pos() + QPoint(2, 1), QSize(25, 20)));
    QCOMPARE(edit->text(), before);
    QTRY_VERIFY(edit->hasFocus());
    // selectAll followed by Backspace empties the editor even when it starts with a caption, so
    // the typed text replaces the caption rather than adding to it.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    if (!typed.isEmpty())
        typeText(edit, typed);

    if (commit == QLatin1String("enter"))
        QTest::keyClick(edit, Qt::Key_Return);
    else if (commit == QLatin1String("focus"))
        f.number->commandButton(0)->setFocus();
    else {
        // Only a press and release with the middle button reaches mark button 1, so this row
        // depends on the press alone ending the edit.
        QTest::mousePress(f.number->markButton(1), Qt::MiddleButton);
        QTest::mouseRelease(f.number->markButton(1), Qt::MiddleButton);
    }
    QVERIFY(!edit->isVisible());
    // Shown literally: a single "&" on a button would mark a shortcut.
    QCOMPARE(user->text(), QString(caption).replace(QLatin1Char('&'), QStringLiteral("&&")));
    QCOMPARE(f.cell(2, 5), QString()); // committing writes nothing

    // From now on it behaves like "☆".
    QTest::mouseClick(user, Qt::LeftButton);
    QVERIFY(user->isChecked());
    QCOMPARE(f.number->downMarkCaption(), caption);
    QCOMPARE(f.cell(2, 5), caption);
    QCOMPARE(f.stored(3, 6), caption);
    QTest::mouseClick(user, Qt::LeftButton);
    QVERIFY(!user->isChecked());
}

void NumberPaletteTest::captionTyping_data()
{
    // Rows give one character typed after the caption 休, the editor text expected, and the beeps.
    // An ASCII comma and the wave dash U+301C become their full-width forms. An emoji and é are
    // refused with one beep and leave the text as it was.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("beeps");

    QTest::newRow("comma becomes full width") << QStringLiteral(",") << QStringLiteral("休，") << 0;
    QTest::newRow("wave dash of Linux input methods") << QStringLiteral("〜") << QStringLiteral("休～") << 0;
    QTest::newRow("emoji refused") << QStringLiteral("😀") << QStringLiteral("休") << 1;
    QTest::newRow("not in CP932 refused") << QStringLiteral("é") << QStringLiteral("休") << 1;
}

void NumberPaletteTest::captionTyping()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QFETCH(int, beeps);
    EditorFixture f(4, {QStringLiteral("休"), QString(), QString()});
    QVERIFY(f.ready);
    QVERIFY(activatePalette(f));
    QLineEdit *edit = f.number->captionEditor();
    QVERIFY(popupCommand(f, 3, QStringLiteral("文字列")));
    // end(false) puts the cursor after 休 without selecting, so the typed character is added. For
    // example, "," gives "休，". Return then commits, and the button must show that same text.
    edit->end(false);

    typeText(edit, typed);
    QCOMPARE(edit->text(), expected);
    QCOMPARE(f.messenger.beeps, beeps);
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(f.number->markButton(3)->text(), expected);
}

// Button 3 starts with the caption 休, so it is checkable and a click checks it. The cell is then
// cleared. The pop-up command 削除 empties the caption and releases the button. After that, a click
// neither checks it nor writes to the cell, and no mark is down.
void NumberPaletteTest::deleteCaption()
{
    EditorFixture f(4, {QStringLiteral("休"), QString(), QString()});
    QVERIFY(f.ready);
    f.grid->setSelection(QRect(QPoint(2, 5), QPoint(2, 5)), 2, 5);
    QToolButton *user = f.number->markButton(3);
    QTest::mouseClick(user, Qt::LeftButton);
    QVERIFY(user->isChecked());
    f.editor->writeCell(2, 5, QString());

    QVERIFY(popupCommand(f, 3, QStringLiteral("削除")));
    QCOMPARE(user->text(), QString());
    QVERIFY(!user->isChecked());

    QTest::mouseClick(user, Qt::LeftButton);
    QVERIFY(!user->isChecked());
    QCOMPARE(f.cell(2, 5), QString());
    QCOMPARE(f.number->downMarkCaption(), QString());
}

void NumberPaletteTest::deleteKey_data()
{
    QTest::addColumn<bool>("inCaptionEditor");
    QTest::newRow("palette") << false;
    QTest::newRow("caption editor") << true;
}

// Delete on a focused number button clears every cell of the selection (2,5)-(3,5) in both the
// view and the store. Delete in the caption editor acts only on the text there, and the cells keep
// "1" and "2".
void NumberPaletteTest::deleteKey()
{
    QFETCH(bool, inCaptionEditor);
    EditorFixture f(4, {QStringLiteral("休"), QString(), QString()});
    QVERIFY(f.ready);
    f.editor->writeCell(2, 5, QStringLiteral("1"));
    f.editor->writeCell(3, 5, QStringLiteral("2"));
    f.grid->setSelection(QRect(QPoint(2, 5), QPoint(3, 5)), 2, 5);
    QVERIFY(activatePalette(f));

    QWidget *target = f.number->commandButton(0);
    if (inCaptionEditor) {
        QVERIFY(popupCommand(f, 3, QStringLiteral("文字列")));
        target = f.number->captionEditor();
        // home(false) puts the cursor before 休, so Delete removes that single character and leaves
        // the editor empty.
        f.number->captionEditor()->home(false);
    }
    target->setFocus();
    QTRY_VERIFY(target->hasFocus());
    QTest::keyClick(target, Qt::Key_Delete);

    if (inCaptionEditor) {
        QCOMPARE(f.number->captionEditor()->text(), QString());
        QCOMPARE(f.cell(2, 5), QStringLiteral("1"));
        QCOMPARE(f.stored(3, 5), QStringLiteral("2"));
    } else {
        QCOMPARE(f.cell(2, 5), QString());
        QCOMPARE(f.stored(2, 5), QString());
        QCOMPARE(f.stored(3, 5), QString());
    }
}

void NumberPaletteTest::closeStoresAndNextPaletteReads_data()
{
    // True closes through QWidget::close(); false calls closePalette(), the path used when the
    // main window closes.
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("close box") << true;
    QTest::newRow("main window closing") << false;
}

// The test moves the palette, gives button 4 the caption 補, deletes button 5's caption, and turns
// on automatic mode before closing. After the close the palette is only hidden, has fallen back to
// manual, and has written its position and the three captions to the settings. A second palette
// built on the same editor must read all of this back.
void NumberPaletteTest::closeStoresAndNextPaletteReads()
{
    QFETCH(bool, closeBox);
    EditorFixture f(4, {QStringLiteral("休"), QString(), QStringLiteral("済")});
    QVERIFY(f.ready);
    QVERIFY(activatePalette(f));
    f.number->move(333, 222);
    QVERIFY(popupCommand(f, 4, QStringLiteral("文字列")));
    typeText(f.number->captionEditor(), QStringLiteral("補"));
    QTest::keyClick(f.number->captionEditor(), Qt::Key_Return);
    QVERIFY(popupCommand(f, 5, QStringLiteral("削除")));
    f.automatic();
    QVERIFY(f.number->isAutomatic());

    QPointer<NumberPalette> palette = f.number;
    if (closeBox)
        f.number->close();
    else
        f.number->closePalette();
    // Flushing deferred deletions proves the close did not schedule the palette for deletion;
    // otherwise the QPointer would now be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(palette);
    QVERIFY(palette->isHidden());
    QVERIFY(!palette->isAutomatic());
    QCOMPARE(f.settings.numberLeft, 333);
    QCOMPARE(f.settings.numberTop, 222);
    const std::array<QString, 3> captions{QStringLiteral("休"), QStringLiteral("補"), QString()};
    QCOMPARE(f.settings.userMarkTexts, captions);

    // Built on the stack with the same editor and parent window, so it can only get its position
    // and captions from the settings the first palette wrote.
    NumberPalette next(*f.editor, f.window.get());
    QCOMPARE(next.pos(), QPoint(333, 222));
    QVERIFY(!next.isAutomatic());
    QCOMPARE(next.windowTitle(), QStringLiteral("手動"));
    for (int i = 0; i < 3; ++i) {
        QToolButton *b = next.markButton(NumberPalette::kFirstUserMark + i);
        QCOMPARE(b->text(), captions[i]);
        // Only a button that has a caption is checkable, and none starts checked even though
        // automatic mode was on before the close.
        QCOMPARE(b->isCheckable(), !captions[i].isEmpty());
        QVERIFY(!b->isChecked());
    }
}

void NumberPaletteTest::gradeChange_data()
{
    // Each row follows a counter through a change of grade. For example, counter 5 with a new
    // grade of 3 classes restarts at 1, while counter 2 is kept. A grade with no classes drops to
    // manual with counter 0.
    QTest::addColumn<int>("chosen");     // number button pressed in grade 1 (5 classes)
    QTest::addColumn<int>("newCount");   // classes of grade 2
    QTest::addColumn<bool>("automatic"); // afterwards
    QTest::addColumn<int>("autoNumber");
    QTest::addColumn<int>("enabledNumbers");

    QTest::newRow("counter above the new count restarts") << 5 << 3 << true << 1 << 3;
    QTest::newRow("counter within the new count stays") << 2 << 3 << true << 2 << 3;
    QTest::newRow("more classes enable more buttons") << 4 << 7 << true << 4 << 7;
    QTest::newRow("grade without classes: manual") << 2 << 0 << false << 0 << 0;
}

// Grade 1 has five classes. The test chooses a counter in automatic mode, gives grade 2 its own
// count, switches the settings to grade 2, and notifies the palette. The counter is kept if it is
// within the new count and reset to 1 otherwise, the enabled buttons follow the new count, and no
// beep sounds even when automatic mode is dropped.
void NumberPaletteTest::gradeChange()
{
    QFETCH(int, chosen);
    QFETCH(int, newCount);
    QFETCH(bool, automatic);
    QFETCH(int, autoNumber);
    QFETCH(int, enabledNumbers);
    EditorFixture f(5);
    QVERIFY(f.ready);
    f.automatic();
    // A button's index is one less than its number: index 4 chooses 5.
    f.number->commandButton(chosen - 1)->click();
    QCOMPARE(f.number->autoNumber(), chosen);

    f.setClassCount(2, newCount);
    // The grade must be set before gradeChanged(), which reads the class count of whatever grade
    // the settings name.
    f.settings.grade = 2;
    f.number->gradeChanged();

    QCOMPARE(f.number->isAutomatic(), automatic);
    QCOMPARE(f.number->autoNumber(), autoNumber);
    QCOMPARE(f.underlined(), autoNumber);
    for (int i = 0; i < NumberPalette::kNumberButtons; ++i)
        QVERIFY2(f.number->commandButton(i)->isEnabled() == (i < enabledNumbers), qPrintable(QString::number(i)));
    QCOMPARE(f.messenger.beeps, 0);
}

void NumberPaletteTest::neverShownPaletteKeepsWhatTheModelHolds()
{
    // The buttons are built on first use; a run that never shows the palette
    // must still write back the captions and the place the settings gave.
    const std::array<QString, 3> captions{QStringLiteral("休"), QString(), QStringLiteral("済")};
    // The expected position (700, 40) is the place the fixture's settings give this palette.
    EditorFixture f(4, captions);
    QVERIFY(f.ready);
    QVERIFY(!f.number->isBuilt());

    // Neither recording nor closing may build the buttons, as the next check confirms. The
    // captions and position must still reach the settings.
    f.number->recordIntoSettings();
    f.number->closePalette();
    QVERIFY(!f.number->isBuilt());
    QCOMPARE(f.settings.userMarkTexts, captions);
    QCOMPARE(f.settings.numberLeft, 700);
    QCOMPARE(f.settings.numberTop, 40);
    // The first click on a teacher's cell shows it, built then.
    f.click(2, 5);
    // In manual mode with no number chosen, a click on a teacher's cell writes nothing.
    QCOMPARE(f.cell(2, 5), QString());
    QVERIFY(f.number->isVisible());
}

// An EntryMode made automatic for five classes and advanced twice holds counter 3 (1, then 2, then
// 3). Restored into a palette with no buttons yet, it updates the title at once. When the palette
// is shown, the new buttons reflect it: label, underline on 3, five enabled numbers, and automatic
// and delete disabled.
void NumberPaletteTest::modeSetBeforeFirstShowIsShown()
{
    // Undo can put an automatic counter back before the palette was ever shown.
    EditorFixture f(5);
    QVERIFY(f.ready);
    vigilo::EntryMode mode;
    // setAutomatic returns false when refused; with five classes it must succeed.
    QVERIFY(mode.setAutomatic(5));
    mode.advance(5);
    mode.advance(5);
    f.number->restoreEntryMode(mode);
    QVERIFY(!f.number->isBuilt());
    QCOMPARE(f.number->windowTitle(), QStringLiteral("自動"));

    f.number->show();
    QCOMPARE(f.number->windowTitle(), QStringLiteral("自動"));
    QCOMPARE(f.number->modeLabel()->text(), QStringLiteral("自動"));
    QCOMPARE(f.underlined(), 3);
    for (int i = 0; i < NumberPalette::kNumberButtons; ++i)
        QVERIFY2(f.number->commandButton(i)->isEnabled() == (i < 5), qPrintable(QString::number(i)));
    QVERIFY(!f.number->commandButton(NumberPalette::AutomaticButton)->isEnabled());
    QVERIFY(!f.number->commandButton(NumberPalette::DeleteButton)->isEnabled());
    QCOMPARE(f.number->pos(), QPoint(700, 40));
}

void NumberPaletteTest::captionShownInside_data()
{
    QTest::addColumn<QString>("palette");
    QTest::addColumn<QString>("caption");
    // Rows name the palette and the caption it must show.
    QTest::newRow("manual") << QStringLiteral("number") << QStringLiteral("手動");
    QTest::newRow("automatic") << QStringLiteral("number") << QStringLiteral("自動");
    QTest::newRow("subjects") << QStringLiteral("subject") << QStringLiteral("教科");
}

// A palette this narrow shows no caption in its title bar: what the caption
// says must show inside it, and the title bar offers only the close box.
void NumberPaletteTest::captionShownInside()
{
    QFETCH(QString, palette);
    QFETCH(QString, caption);
    EditorFixture f(4);
    QVERIFY(f.ready);
    // Defaults to the number palette; the subject row swaps in the subject palette.
    QWidget *window = f.number;
    if (palette == QLatin1String("subject")) {
        f.input->openSubjectPalette();
        window = f.input->subjectPalette();
    } else {
        if (caption == QStringLiteral("自動"))
            f.automatic();
        f.number->show();
    }
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->windowTitle(), caption);

    QLabel *shown = nullptr;
    // Looks for a visible label whose text is the caption; if several match, the last one found is
    // kept.
    for (QLabel *label : window->findChildren<QLabel *>())
        if (label->isVisible() && label->text() == caption)
            shown = label;
    QVERIFY(shown);
    // The label must lie inside the window and must not be covered by any button.
    QVERIFY(window->rect().contains(shown->geometry()));
    for (QWidget *b : window->findChildren<QAbstractButton *>())
        QVERIFY2(!b->geometry().intersects(shown->geometry()), qPrintable(b->objectName()));

    const Qt::WindowFlags flags = window->windowFlags();
    // A Tool window with customized hints: the close button is required, and the minimize and
    // maximize buttons must be absent.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
    QVERIFY(flags & Qt::CustomizeWindowHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
}

void NumberPaletteTest::wideCaptionShownWhole_data()
{
    // Rows give the caption typed and whether it fits on the button: one kanji fits, while four
    // letters or three kanji do not.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("fits");
    QTest::newRow("one kanji") << QStringLiteral("休") << true;
    QTest::newRow("four letters") << QStringLiteral("WXYZ") << false;
    QTest::newRow("three kanji") << QStringLiteral("補充監") << false;
}

// While the text is being typed, a caption too wide for the button shows captionTooWideNotice as
// the editor's tool tip and a changed text colour; a fitting caption keeps both plain. After
// Return the button holds the full text, its tool tip starts with the caption followed by
// ：自分で決めた印, and the editor's notice is cleared.
void NumberPaletteTest::wideCaptionShownWhole()
{
    QFETCH(QString, typed);
    QFETCH(bool, fits);
    EditorFixture f(4);
    QVERIFY(f.ready);
    QVERIFY(activatePalette(f));
    QLineEdit *edit = f.number->captionEditor();
    // The editor's normal text colour, taken before editing, is the baseline for the colour check.
    const QColor plainText = edit->palette().color(QPalette::Text);

    QVERIFY(popupCommand(f, 4, QStringLiteral("文字列")));
    QTRY_VERIFY(edit->hasFocus());
    typeText(edit, typed);
    // Said while typing, before the caption is taken.
    QCOMPARE(edit->toolTip(), fits ? QString() : NumberPalette::captionTooWideNotice());
    QCOMPARE(edit->palette().color(QPalette::Text) == plainText, fits);

    QTest::keyClick(edit, Qt::Key_Return);
    QToolButton *user = f.number->markButton(4);
    QCOMPARE(user->text(), typed);
    // The hint names the whole caption first, then says what the button does.
    QVERIFY2(user->toolTip().startsWith(typed + QStringLiteral("：自分で決めた印")), qPrintable(user->toolTip()));
    QCOMPARE(edit->toolTip(), QString());
}

// Shown by a click, clicked, or opened for subjects: the main window stays
// active and the grid keeps the keyboard, so digits and arrows go on
// working there.
void NumberPaletteTest::palettesLeaveTheKeyboardToTheGrid()
{
    EditorFixture f(4);
    QVERIFY(f.ready);
    QApplication::setActiveWindow(f.window.get());
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    f.grid->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), f.grid);

    f.click(2, 5); // shows the palette
    QVERIFY(f.number->isVisible());
    // The flag is checked on the platform window, since that is where the window system learns
    // that the palette does not take focus.
    QVERIFY(f.number->windowHandle()->flags() & Qt::WindowDoesNotAcceptFocus);
    f.number->activateWindow(); // what a window system may try on a click
    QTest::mouseClick(f.number->commandButton(2), Qt::LeftButton);
    QTest::mouseClick(f.number->markButton(0), Qt::LeftButton);
    QTest::mouseClick(f.number->markButton(0), Qt::LeftButton);
    QTRY_COMPARE(QApplication::activeWindow(), f.window.get());
    QCOMPARE(QApplication::focusWidget(), f.grid);
    // Every palette button must have NoFocus, so a click never moves focus away from the grid.
    for (QAbstractButton *b : f.number->findChildren<QAbstractButton *>())
        QVERIFY2(b->focusPolicy() == Qt::NoFocus, qPrintable(b->objectName()));
    // The number button wrote into (2,5) and the ☆ button was pressed twice, leaving no mark down.
    // Down moves to (2,6), and typing 2 stores "2" there, which proves the keys reach the grid.
    QTest::keyClick(f.grid, Qt::Key_Down);
    QTest::keyClick(f.grid, Qt::Key_2);
    QCOMPARE(f.stored(2, 6), QStringLiteral("2"));

    f.input->openSubjectPalette();
    vigilo::SubjectPalette *subjects = f.input->subjectPalette();
    QVERIFY(subjects->windowHandle()->flags() & Qt::WindowDoesNotAcceptFocus);
    subjects->activateWindow();
    QTest::mouseClick(subjects->button(0), Qt::LeftButton);
    QTRY_COMPARE(QApplication::activeWindow(), f.window.get());
    QCOMPARE(QApplication::focusWidget(), f.grid);
    QCOMPARE(subjects->button(0)->focusPolicy(), Qt::NoFocus);
}

// Typing a caption of one's own is the one time the palette has the keys;
// they go back to the grid when the caption is taken.
void NumberPaletteTest::captionEditorTakesTheKeyboardWhileTyping()
{
    EditorFixture f(4);
    QVERIFY(f.ready);
    QApplication::setActiveWindow(f.window.get());
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    f.number->show();
    QVERIFY(popupCommand(f, 3, QStringLiteral("文字列")));
    QLineEdit *edit = f.number->captionEditor();
    QTRY_VERIFY(edit->hasFocus());
    typeText(edit, QStringLiteral("休"));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(f.number->markButton(3)->text(), QStringLiteral("休"));
    // Taking the caption leaves the palette's no-focus flag set, and the main window becomes
    // active again.
    QVERIFY(f.number->windowHandle()->flags() & Qt::WindowDoesNotAcceptFocus);
    QTRY_COMPARE(QApplication::activeWindow(), f.window.get());
}

void NumberPaletteTest::buttonsSayWhatTheyDo()
{
    EditorFixture f(4, {QStringLiteral("休"), QString(), QString()});
    QVERIFY(f.ready);
    // Returns the tool tip only when it matches the status tip and is longer than ten characters;
    // otherwise it returns an empty string. For example, a bare caption ☆ has length 1 and gives
    // "". A failed rule therefore shows up as a mismatch against an empty string.
    const auto hintOf = [](QAbstractButton *b) {
        // Tool tip and status tip say the same full sentence, never the bare caption.
        return b->toolTip() == b->statusTip() && b->toolTip().size() > 10 ? b->toolTip() : QString();
    };
    QCOMPARE(hintOf(f.number->markButton(1)),
             QStringLiteral("×：この時間は監督に入れない（出張・授業など）。押して下げておくと、表で選んだ欄に × が入ります。"));
    QVERIFY(hintOf(f.number->markButton(0)).startsWith(QStringLiteral("☆：")));
    QVERIFY(hintOf(f.number->markButton(2)).startsWith(QStringLiteral("仲：")));
    QVERIFY(hintOf(f.number->markButton(3)).startsWith(QStringLiteral("休：自分で決めた印")));
    QVERIFY(hintOf(f.number->markButton(4)).contains(QStringLiteral("右クリック")));
    QVERIFY(hintOf(f.number->commandButton(NumberPalette::DeleteButton)).startsWith(QStringLiteral("削除：")));
    // The number buttons say what they do in the mode shown.
    QCOMPARE(hintOf(f.number->commandButton(2)),
             QStringLiteral("３：表で選んでいる欄に 3 組の番号を入れます。キーボードの 3 でも入ります。"));
    // In automatic mode the same button's hint changes to say that it sets the next number.
    f.automatic();
    QCOMPARE(hintOf(f.number->commandButton(2)), QStringLiteral("３：次に自動で入る番号を 3 にします（下線が移ります）。"));
    // Switching back to manual restores the hint that mentions the keyboard.
    f.number->setManualMode();
    QVERIFY(hintOf(f.number->commandButton(2)).contains(QStringLiteral("キーボード")));

    f.input->openSubjectPalette();
    vigilo::SubjectPalette *subjects = f.input->subjectPalette();
    // Each subject button's hint must begin with its own caption followed by a full-width colon.
    for (int i = 0; i < vigilo::SubjectPalette::kButtons; ++i) {
        const QString hint = hintOf(subjects->button(i));
        QVERIFY2(hint.startsWith(subjects->button(i)->text() + QStringLiteral("：")), qPrintable(hint));
    }
    QVERIFY(hintOf(subjects->button(7)).contains(QStringLiteral("保健体育")));

    // Status tips reach the main window, whose status bar shows them.
    struct StatusSink : QObject {
        // The text of the last status tip event seen. The filter returns false, so every event
        // still reaches its target.
        QString last;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::StatusTip)
                last = static_cast<QStatusTipEvent *>(e)->tip();
            return false;
        }
    } sink;
    // The filter is on the main window only, so the sink records the tip only if the event reaches
    // that window.
    f.window->installEventFilter(&sink);
    QStatusTipEvent tip(f.number->markButton(1)->statusTip());
    // The event is sent to the palette's button, not to the window; a match below shows that it
    // was passed on to the main window.
    QCoreApplication::sendEvent(f.number->markButton(1), &tip);
    QCOMPARE(sink.last, f.number->markButton(1)->statusTip());
}

// QTEST_MAIN creates the QApplication and runs each slot in order. The moc include is needed
// because this Q_OBJECT class is declared in the .cpp file.
QTEST_MAIN(NumberPaletteTest)
#include "NumberPaletteTest.moc"
