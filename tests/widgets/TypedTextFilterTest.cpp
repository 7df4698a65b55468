/*
 * Tests the filter installTypedTextFilter puts on a QLineEdit. Typed text is either stored with
 * some characters turned into full-width forms, or refused as a whole, leaving text and cursor
 * unchanged and adding one beep on the messenger. Each row types in one of three ways and then
 * compares the text, the cursor position and the beep count. A further test checks that the
 * returned filter is the edit's validator and that setMessenger sends later beeps to the new
 * messenger only.
 */
#include "FakeMessenger.h"
#include "Typing.h"
#include "widgets/TypedTextFilter.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

class TypedTextFilterTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typing_data();
    void typing();
    void messengerCanBeChangedLater();
};

void TypedTextFilterTest::typing_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("cursor"); // -1: all selected
    QTest::addColumn<QString>("how"); // keys: QTest::keyClicks; key: one key event; im: input method
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("cursorAfter");
    QTest::addColumn<int>("beeps");

    // keyClicks sends "a,b" one character at a time; each comma becomes a full-width comma and the
    // cursor ends after the third character.
    QTest::newRow("keys with a comma") << "" << 0 << "keys" << "a,b" << "a，b" << 3 << 0;
    QTest::newRow("comma in the middle") << "ab" << 1 << "im" << "," << "a，b" << 2 << 0;
    QTest::newRow("wave dash") << "" << 0 << "im" << "〜" << "～" << 1 << 0;
    QTest::newRow("minus sign") << "1" << 0 << "im" << "−" << "－1" << 1 << 0;
    QTest::newRow("kanji") << "教" << 1 << "im" << "師" << "教師" << 2 << 0;
    QTest::newRow("emoji refused") << "教師" << 1 << "im" << "😀" << "教師" << 1 << 1;
    QTest::newRow("accent refused") << "abc" << 3 << "im" << "é" << "abc" << 3 << 1;
    // After selectAll a refused key leaves the selection's text in place with the cursor at 3, the
    // end of "abc".
    QTest::newRow("refused over a selection") << "abc" << -1 << "key" << "😀" << "abc" << 3 << 1;
    // An accepted key over a selection replaces all of it, so only the converted comma remains.
    QTest::newRow("typed over a selection") << "abc" << -1 << "key" << "," << "，" << 1 << 0;
    // One refused character sinks the whole commit, the kanji included, and it costs a single
    // beep, not one per character.
    QTest::newRow("mixed refused as a whole") << "" << 0 << "im" << "補😀" << "" << 0 << 1;
}

void TypedTextFilterTest::typing()
{
    QFETCH(QString, before);
    QFETCH(int, cursor);
    QFETCH(QString, how);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    QFETCH(int, cursorAfter);
    QFETCH(int, beeps);

    FakeMessenger messenger;
    QLineEdit edit;
    vigilo::installTypedTextFilter(&edit, &messenger);
    edit.setText(before);
    if (cursor < 0)
        edit.selectAll();
    else
        edit.setCursorPosition(cursor);
    if (how == QLatin1String("key")) {
        // Key_unknown with text makes the edit insert that text as a plain key press, so the
        // filter sees it without the input method path.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
        QApplication::sendEvent(&edit, &key);
    } else if (how == QLatin1String("im")) {
        typeText(&edit, typed);
    } else {
        QTest::keyClicks(&edit, typed);
    }
    QCOMPARE(edit.text(), after);
    QCOMPARE(edit.cursorPosition(), cursorAfter);
    QCOMPARE(messenger.beeps, beeps);
}

void TypedTextFilterTest::messengerCanBeChangedLater()
{
    FakeMessenger first;
    FakeMessenger second;
    QLineEdit edit;
    vigilo::TypedTextFilter *filter = vigilo::installTypedTextFilter(&edit, &first);
    QCOMPARE(edit.validator(), filter);
    filter->setMessenger(&second);
    // The commit event is sent straight to the edit, so the beep must come from the messenger set
    // after installation.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("😀"));
    QApplication::sendEvent(&edit, &commit);
    QCOMPARE(first.beeps, 0);
    QCOMPARE(second.beeps, 1);
}

QTEST_MAIN(TypedTextFilterTest)
#include "TypedTextFilterTest.moc"
