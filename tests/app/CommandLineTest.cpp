/*
 * Tests the command-line handling: a data table feeds argument lists to readCommandLine and checks
 * whether it asks to exit, its exit code and the first line of its text. A second table runs the
 * built program as a child process with no display, to see that it prints the version or usage and
 * exits cleanly. A last check ties the About dialog's label and versionText to the same project
 * version.
 */
#include "app/AboutDialog.h"
#include "app/CommandLine.h"

#include <QLabel>
#include <QProcess>
#include <QTest>

using namespace vigilo;

// The version everyone shows comes from the CMake project.
static const QString kVersion = QStringLiteral(VIGILO_PROJECT_VERSION);

class CommandLineTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void requests_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("exits");
        QTest::addColumn<QString>("firstLine");

        const QString usage = QStringLiteral("使い方: vigilo [オプション]");
        const QString version = QStringLiteral("Vigilo ") + kVersion;
        QTest::newRow("no arguments start the program") << QStringList{} << false << QString();
        QTest::newRow("--version") << QStringList{"--version"} << true << version;
        QTest::newRow("-v") << QStringList{"-v"} << true << version;
        QTest::newRow("--help") << QStringList{"--help"} << true << usage;
        QTest::newRow("-h") << QStringList{"-h"} << true << usage;
        QTest::newRow("after Qt's own options") << QStringList{"-platform", "offscreen", "--version"} << true
                                                << version;
        // With "--help" before "--version" the usage comes back, so the earliest request in the
        // list decides.
        QTest::newRow("the first of two wins") << QStringList{"--help", "--version"} << true << usage;
        QTest::newRow("Qt's options alone start the program") << QStringList{"-style", "fusion"} << false
                                                              << QString();
        // "--" ends option reading, so the "--version" after it is not seen as a request.
        QTest::newRow("nothing after --") << QStringList{"--", "--version"} << false << QString();
        QTest::newRow("no prefix match") << QStringList{"--versions", "--helpme"} << false << QString();
    }

    void requests()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, exits);
        QFETCH(QString, firstLine);
        // readCommandLine expects the program name first, as in argv. So {"-v"} becomes {"vigilo",
        // "-v"}.
        arguments.prepend(QStringLiteral("vigilo"));
        const CommandLineRequest r = readCommandLine(arguments);
        QCOMPARE(r.exit, exits);
        QCOMPARE(r.exitCode, 0);
        // Only the first line is compared. The text of an empty request splits to an empty string,
        // matching the rows that start the program.
        QCOMPARE(r.text.section(QLatin1Char('\n'), 0, 0), firstLine);
    }

    // The real program prints and ends without a display: it must not get
    // as far as the window system.
    void programPrintsWithoutDisplay_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("expected");
        QTest::newRow("version") << "--version" << versionText();
        QTest::newRow("help") << "--help" << usageText();
    }

    void programPrintsWithoutDisplay()
    {
        QFETCH(QString, argument);
        QFETCH(QString, expected);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // All display variables are dropped and xcb is then forced, so reaching the window system
        // could not connect. Exit code 0 with empty stderr therefore shows the text was printed
        // before that point.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(VIGILO_PROGRAM), {argument});
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), expected);
        QCOMPARE(p.readAllStandardError(), QByteArray());
    }

    void aboutBoxShowsTheSameVersion()
    {
        AboutDialog box;
        QCOMPARE(box.versionLabel()->text(), QStringLiteral("Ver. ") + kVersion);
        // versionText ends in a newline, unlike the label, which has the "Ver. " prefix instead of
        // "Vigilo ".
        QCOMPARE(versionText(), QStringLiteral("Vigilo %1\n").arg(kVersion));
    }
};

QTEST_MAIN(CommandLineTest)
#include "CommandLineTest.moc"
