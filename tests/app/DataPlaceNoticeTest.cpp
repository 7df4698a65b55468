/*
 * Tests the notice that tells where data is kept. tellDataPlace is called directly with folders
 * built in temporary directories. dataPlaceTeller is applied to a real MainWindow, with or without
 * data in its folder. Messages are counted on a FakeMessenger.
 */
#include "FakeMessenger.h"
#include "app/DataPlaceNotice.h"
#include "app/MainWindow.h"
#include "app/WelcomePanel.h"
#include "YearData.h"
#include "store/model/SchoolYearDocument.h"

#include <QDir>
#include <QLabel>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vigilo;

class DataPlaceNoticeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void notice_data()
    {
        QTest::addColumn<bool>("dataBesideProgram");
        QTest::addColumn<bool>("settingsExist");
        QTest::addColumn<bool>("told");
        // A notice comes only when the data sits beside the program and no settings file exists
        // yet.
        QTest::newRow("first start beside the program") << true << false << true;
        QTest::newRow("later starts beside the program") << true << true << false;
        // Data in the per-user folder never brings a notice, even on a first start.
        QTest::newRow("installed: per-user folder") << false << false << false;
    }

    void notice()
    {
        QFETCH(bool, dataBesideProgram);
        QFETCH(bool, settingsExist);
        QFETCH(bool, told);
        QTemporaryDir programDir;
        QTemporaryDir userDir;
        const QString program = programDir.filePath(QStringLiteral("vigilo"));
        // The data folder as the program builds it: with a trailing separator.
        const QString dataDir = (dataBesideProgram ? programDir.path() : userDir.path()) + QLatin1Char('/');
        const AppPaths paths{dataDir, dataDir + QStringLiteral("vigilo.ini"),
                             programDir.filePath(QStringLiteral("vigilo.hlp"))};
        // An empty settings file is enough to make this a later start.
        if (settingsExist) {
            QFile f(paths.settingsPath);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }

        FakeMessenger msg;
        tellDataPlace(paths, program, msg, nullptr);
        QCOMPARE(msg.infos.size(), told ? 1 : 0);
        if (told)
            QVERIFY(msg.infos[0].contains(QDir::toNativeSeparators(QDir(programDir.path()).canonicalPath())));
    }

    // At start the notice names the folder the main window has loaded from;
    // on a first start the welcome in the window names it instead.
    void tellerUsesTheWindowsFolder_data()
    {
        QTest::addColumn<bool>("firstStart");
        QTest::newRow("roster there") << false;
        QTest::newRow("first start") << true;
    }
    void tellerUsesTheWindowsFolder()
    {
        QFETCH(bool, firstStart);
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        if (!firstStart) {
            // An empty roster file makes the folder one that already holds a year's data.
            QFile roster(folder + QStringLiteral("監督2026.dat"));
            QVERIFY(roster.open(QIODevice::WriteOnly));
        }
        FakeMessenger msg;
        MainWindow window(AppPaths{folder, folder + QStringLiteral("vigilo.ini"), {}}, msg,
                          QDate(2026, 6, 1));
        window.show();
        // Messages from the window's own start are dropped, so only the teller's are counted.
        msg.clear();
        dataPlaceTeller(msg, folder + QStringLiteral("vigilo"))(window);
        QCOMPARE(msg.infos.size(), firstStart ? 0 : 1);
        // The welcome panel exists exactly on a first start.
        QCOMPARE(window.welcomePanel() != nullptr, firstStart);
        const QString shown = firstStart ? window.welcomePanel()->folderLabel()->text() : msg.infos[0];
        // Either the canonical or the plain folder path counts as naming it.
        QVERIFY2(shown.contains(QDir::toNativeSeparators(QDir(dir.path()).canonicalPath()))
                     || shown.contains(QDir::toNativeSeparators(dir.path())),
                 qPrintable(shown));
    }
};

QTEST_MAIN(DataPlaceNoticeTest)
#include "DataPlaceNoticeTest.moc"
