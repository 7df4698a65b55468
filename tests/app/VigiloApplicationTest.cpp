#include "FakeMessenger.h"
#include "app/VigiloApplication.h"
#include "store/VigiloError.h"

#include <QPushButton>
#include <QTest>

using namespace vigilo;

// The application object is the one under test, so this test has its own main().
class VigiloApplicationTest : public QObject {
    Q_OBJECT
public:
    explicit VigiloApplicationTest(FakeMessenger &messenger) : msg(messenger) {}

private Q_SLOTS:
    void errorFromHandlerIsShownAndRunGoesOn()
    {
        QPushButton button(QStringLiteral("押す"));
        int presses = 0;
        connect(&button, &QPushButton::clicked, [&] {
            ++presses;
            throw RangeError();
        });
        button.show();
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(msg.errors, QStringList{QStringLiteral("範囲チェックエラー")});
        // The button still works: nothing was left half-way in the event loop.
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(presses, 2);
        QCOMPARE(msg.errors.size(), 2);
    }

private:
    FakeMessenger &msg;
};

int main(int argc, char **argv)
{
    VigiloApplication app(argc, argv);
    FakeMessenger messenger;
    app.setMessenger(&messenger);
    VigiloApplicationTest test(messenger);
    return QTest::qExec(&test, argc, argv);
}

#include "VigiloApplicationTest.moc"
