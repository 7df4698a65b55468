/*
 * Types text into a PageNameDialog that starts with a given name and checks how it keeps its limit
 * of 10: full-width characters count two and half-width ones, kana included, count one. A refused
 * entry must leave the text unchanged, beep once through the FakeMessenger and turn the limit
 * label red. The next change that fits must take the red away.
 */
#include "editor/PageNameDialog.h"

#include "FakeMessenger.h"
#include "Typing.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace vigilo;

class PageNameDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showsAndKeepsTheLimit_data();
    void showsAndKeepsTheLimit();
};

void PageNameDialogTest::showsAndKeepsTheLimit_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("count");
    QTest::addColumn<bool>("refused");

    // 期末 and テスト are 2 + 3 full-width characters, so 4 + 6 = 10: exactly the limit, so the entry
    // is taken.
    QTest::newRow("full-width characters count two") << "期末" << "テスト" << "期末テスト" << "10/10" << false;
    QTest::newRow("half-width ones one") << "" << "2gakki-A1" << "2gakki-A1" << "9/10" << false;
    QTest::newRow("half-width kana one") << "ｷﾏﾂ" << "ｼｹﾝ" << "ｷﾏﾂｼｹﾝ" << "6/10" << false;
    QTest::newRow("one half-width past the limit") << "期末テスト" << "1" << "期末テスト" << "10/10" << true;
    QTest::newRow("a full-width character where one byte is left") << "ABCDEFGHI" << "期" << "ABCDEFGHI"
                                                                     << "9/10" << true;
    // The comma becomes "，", two bytes, before the length is judged.
    QTest::newRow("a comma turned full-width") << "ABCDEFGHI" << "," << "ABCDEFGHI" << "9/10" << true;
    // 前期 uses 4 of the 10 and 中間テスト would add 10 more, making 14. None of it goes in, so the count
    // stays at 4/10.
    QTest::newRow("a commit that would run past it is refused whole") << "前期" << "中間テスト" << "前期"
                                                                       << "4/10" << true;
}

void PageNameDialogTest::showsAndKeepsTheLimit()
{
    QFETCH(QString, start);
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    FakeMessenger msg;
    PageNameDialog dialog(start, msg);
    dialog.show();
    QLineEdit *edit = dialog.edit();
    edit->setFocus();
    // Moves the cursor to the end without selecting, so the typed text follows the starting name
    // instead of replacing it.
    edit->end(false);
    QCOMPARE(dialog.limitLabel()->text(), QStringLiteral("全角 5 文字、半角 10 文字まで"));
    // The style is read before typing, so any red found afterwards can only come from the refusal.
    const QString before = dialog.limitLabel()->styleSheet();

    typeText(edit, typed);
    QTEST(edit->text(), "shown");
    QTEST(dialog.name(), "shown");
    QTEST(dialog.countLabel()->text(), "count");
    QCOMPARE(msg.beeps, refused ? 1 : 0);
    QCOMPARE(dialog.limitLabel()->styleSheet().contains(QStringLiteral("red")), refused);
    QVERIFY(!before.contains(QStringLiteral("red")));

    // The next change that fits takes the warning back.
    if (refused) {
        edit->backspace();
        QVERIFY(!dialog.limitLabel()->styleSheet().contains(QStringLiteral("red")));
    }
}

QTEST_MAIN(PageNameDialogTest)
#include "PageNameDialogTest.moc"
