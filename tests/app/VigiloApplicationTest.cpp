#include "FakeMessenger.h"
#include "app/Program.h"
#include "app/VigiloApplication.h"
#include "store/model/VigiloError.h"
#include "widgets/Messenger.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <stdexcept>

using namespace vigilo;

// The application object is the one under test, so this test has its own main().
class VigiloApplicationTest : public QObject {
    Q_OBJECT
public:
    explicit VigiloApplicationTest(FakeMessenger &messenger) : msg(messenger) {}

private Q_SLOTS:
    // A handler connected through guarded() reports its error at its own
    // edge: nothing crosses Qt's event delivery, which has no net of ours.
    // What the teacher got wrong is said; a bug is logged and refused with a
    // beep, never a box; a library's English stays in the log.
    void errorFromHandlerIsToldByKindAndRunGoesOn_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("told"); // empty: no box
        QTest::newRow("the teacher's error") << 0 << QStringLiteral("13ページ目は作れません");
        QTest::newRow("a broken contract") << 1 << QString();
        QTest::newRow("a library's exception") << 2
                                               << QStringLiteral("プログラムの内部エラーのため、この操作を最後まで"
                                                                 "行えませんでした。ここまでの作業は残っています");
    }
    void errorFromHandlerIsToldByKindAndRunGoesOn()
    {
        QFETCH(int, kind);
        QFETCH(QString, told);
        msg.clear();
        QPushButton button(QStringLiteral("押す"));
        int presses = 0;
        connect(&button, &QPushButton::clicked, guarded(&msg, &button, [&] {
                    ++presses;
                    if (kind == 0)
                        throw VigiloError(QStringLiteral("13ページ目は作れません"));
                    if (kind == 1)
                        checkRange(13, 1, 12);
                    throw std::runtime_error("U_INVALID_CHAR_FOUND");
                }));
        button.show();
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(msg.errors, told.isEmpty() ? QStringList() : QStringList{told});
        QCOMPARE(msg.beeps, told.isEmpty() ? 1 : 0);
        // The button still works: nothing was left half-way in the event loop.
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(presses, 2);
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
