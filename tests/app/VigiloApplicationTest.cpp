#include "FakeMessenger.h"
#include "app/Program.h"
#include "app/VigiloApplication.h"
#include "store/model/VigiloError.h"
#include "widgets/Messenger.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace vigilo;

// The application object is the one under test, so this test has its own main().
class VigiloApplicationTest : public QObject {
    Q_OBJECT
public:
    explicit VigiloApplicationTest(FakeMessenger &messenger) : msg(messenger) {}

private Q_SLOTS:
    // A handler connected through guarded() reports its error at its own
    // edge: nothing crosses Qt's event delivery, which has no net of ours.
    void errorFromHandlerIsShownAndRunGoesOn()
    {
        QPushButton button(QStringLiteral("押す"));
        int presses = 0;
        connect(&button, &QPushButton::clicked, guarded(&msg, &button, [&] {
                    ++presses;
                    throw RangeError();
                }));
        button.show();
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(msg.errors, QStringList{QStringLiteral("範囲チェックエラー")});
        // The button still works: nothing was left half-way in the event loop.
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(presses, 2);
        QCOMPARE(msg.errors.size(), 2);
    }

    // Qt's own buttons and dialogs speak Japanese like the rest.
    void qtTextsInJapanese()
    {
        QVERIFY2(LoadQtJapanese(*qobject_cast<VigiloApplication *>(qApp)),
                 "qtbase_ja.qm not found (Debian: qt6-translations-l10n)");
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("キャンセル"));
        QMessageBox box(QMessageBox::Question, QStringLiteral("Vigilo"), QStringLiteral("?"),
                        QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("はい(&Y)"));
    }

private:
    FakeMessenger &msg;
};

int main(int argc, char **argv)
{
    VigiloApplication app(argc, argv);
    FakeMessenger messenger;
    VigiloApplicationTest test(messenger);
    return QTest::qExec(&test, argc, argv);
}

#include "VigiloApplicationTest.moc"
