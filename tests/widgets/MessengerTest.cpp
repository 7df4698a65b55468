/*
 * Tests BoxMessenger's modal boxes by answering each box from a timer while the call that opened
 * it is still blocked inside the box's own loop. answerNextBox starts a 10 ms repeating timer and
 * then runs the opening call. Each tick looks for the active modal QMessageBox, records what it
 * shows, and clicks the button named by the row or rejects the box. The data-driven rows check
 * that errors get a closing full stop, a title and a Critical icon. They also check what ask and
 * choose return for each button and for a closed box.
 */
#include "widgets/Messenger.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// What a modal box showed; the box is answered with the button whose text is `press`.
struct Seen {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
};

// The timer must start before open() runs, because open() only returns once the box is closed. It
// repeats rather than firing once, since the box may not yet be active on the first tick.
Seen answerNextBox(const QString &press, const std::function<void()> &open)
{
    Seen seen;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // A tick before the box appears does nothing, so the timer keeps polling until a box is
        // up.
        if (!box)
            return;
        timer.stop();
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        QAbstractButton *target = nullptr;
        for (QAbstractButton *b : box->buttons()) {
            seen.buttons << b->text();
            if (b->text() == press)
                target = b;
        }
        // A press text that matches no button, such as the empty one in the "ask closed" row,
        // rejects the box instead, which ask must report as false.
        if (target)
            target->click();
        else
            box->reject();
    });
    timer.start();
    open();
    return seen;
}

} // namespace

class MessengerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void errorEndsWithFullStop_data();
    void errorEndsWithFullStop();
    void askAndChoose_data();
    void askAndChoose();
};

void MessengerTest::errorEndsWithFullStop_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    // A full stop is appended only when the text lacks one, whether Japanese or ASCII; in the
    // multi-line row it goes after the last line.
    QTest::newRow("added") << "ファイルが読めません" << "ファイルが読めません。";
    QTest::newRow("already there") << "保存できません。" << "保存できません。";
    QTest::newRow("ASCII stop") << "Disk full." << "Disk full.";
    QTest::newRow("multi-line") << "a.dat\n読めません" << "a.dat\n読めません。";
}

void MessengerTest::errorEndsWithFullStop()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    vigilo::BoxMessenger messenger;
    const Seen seen = answerNextBox(QStringLiteral("OK"), [&] { messenger.error(nullptr, text); });
    QCOMPARE(seen.text, shown);
    QCOMPARE(seen.title, QStringLiteral("Vigilo"));
    QCOMPARE(seen.icon, QMessageBox::Critical);
}

void MessengerTest::askAndChoose_data()
{
    QTest::addColumn<bool>("ask");
    QTest::addColumn<QString>("press");
    QTest::addColumn<bool>("answer");
    QTest::newRow("ask yes") << true << "はい(&Y)" << true;
    QTest::newRow("ask no") << true << "いいえ(&N)" << false;
    // The empty press matches no button, so this row exercises the rejected-box path.
    QTest::newRow("ask closed") << true << "" << false;
    QTest::newRow("choose first") << false << "もう一度保存" << true;
    QTest::newRow("choose second") << false << "保存せずに終了" << false;
}

void MessengerTest::askAndChoose()
{
    QFETCH(bool, ask);
    QFETCH(QString, press);
    QFETCH(bool, answer);
    vigilo::BoxMessenger messenger;
    const QString text = QStringLiteral("このページを削除してもいいですか？");
    // Starting at the opposite of the expected answer makes a call that never assigns result fail
    // the comparison.
    bool result = !answer;
    const Seen seen = answerNextBox(press, [&] {
        result = ask ? messenger.ask(nullptr, text)
                     : messenger.choose(nullptr, text, QStringLiteral("もう一度保存"),
                                        QStringLiteral("保存せずに終了"));
    });
    QCOMPARE(result, answer);
    QCOMPARE(seen.text, text);
    QCOMPARE(seen.icon, QMessageBox::Question);
    QCOMPARE(seen.title, ask ? QStringLiteral("警告") : QStringLiteral("Vigilo"));
    const QStringList buttons = ask ? QStringList{QStringLiteral("はい(&Y)"), QStringLiteral("いいえ(&N)")}
                                    : QStringList{QStringLiteral("もう一度保存"), QStringLiteral("保存せずに終了")};
    // Only the count and membership are checked, so the button order in the box is not part of the
    // contract.
    QCOMPARE(seen.buttons.size(), 2);
    for (const QString &b : buttons)
        QVERIFY2(seen.buttons.contains(b), qPrintable(seen.buttons.join(QLatin1Char('|'))));
}

QTEST_MAIN(MessengerTest)
#include "MessengerTest.moc"
