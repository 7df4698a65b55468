/*
 * Checks how the program settings are read from and written to an ini file, and where the program
 * keeps its data. A temporary folder, made afresh in init and deleted in cleanup, holds the
 * settings path. LoadSettings fills ProgramSettings, and SaveSettings writes them back, either as
 * a new file in a fixed key order or by updating an existing file around the lines it does not
 * know. Expected files are compared as hex so that any byte difference shows. ResolveAppPaths is
 * checked for writable, read-only and installed folders, with QStandardPaths in test mode.
 */
#include "store/files/DataFiles.h"
#include "store/files/Settings.h"
#include "StoreTestUtil.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_LINUX
#include <sys/mount.h>
#include <cerrno>
#include <unistd.h>
#endif

using namespace vigilo;
using vigilo::test::hex;
using vigilo::test::readFile;
using vigilo::test::writeFile;

namespace {

// Looks a field up by the name a data row gives, with booleans read as 0 or 1. An unknown name
// ends the run with qFatal instead of comparing against some default.
int field(const ProgramSettings &m, const QString &name)
{
    const PrintSettings &p = m.print;
    const QHash<QString, int> all{
        {"WindowLeft", m.windowLeft},   {"WindowTop", m.windowTop},
        {"WindowHeight", m.windowHeight}, {"NumberLeft", m.numberLeft},
        {"NumberTop", m.numberTop},     {"SubjectLeft", m.subjectLeft},
        {"SubjectTop", m.subjectTop},   {"CurrentGrade", m.grade},
        {"PreviewLeft", p.PreviewLeft}, {"PreviewTop", p.PreviewTop},
        {"PreviewWidth", p.PreviewWidth}, {"PreviewHeight", p.PreviewHeight},
        {"FontSize", p.FontSize},       {"CellWidth", p.CellWidth},
        {"CellHeight", p.CellHeight},   {"TwoSheetsHealthPE", p.TwoSheetsHealthPE},
        {"TwoSheetsTechHome", p.TwoSheetsTechHome}};
    if (!all.contains(name))
        qFatal("no such field");
    return all.value(name);
}

// Bytes of the keys with Japanese names.
const QByteArray kYokohaba = "\x89\xA1\x95\x9D";                 // 横幅
const QByteArray kTakasa = "\x8D\x82\x82\xB3";                   // 高さ
const QByteArray kHokenTaiiku = "\x95\xDB\x8C\x92\x91\xCC\x88\xE7"; // 保健体育
const QByteArray kGijutsuKatei = "\x8B\x5A\x8F\x70\x89\xC6\x92\xEB"; // 技術家庭

} // namespace

class SettingsTest : public QObject {
    Q_OBJECT

private:
    // Made in init and deleted in cleanup, so each test function and data row starts with an empty
    // folder.
    QTemporaryDir *m_dir = nullptr;
    AppPaths m_paths;
    ProgramSettings m;

private slots:
    // Test mode points QStandardPaths at test locations, so the per-user folder the resolve tests
    // create is not the user's real one.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        m_dir = new QTemporaryDir;
        QVERIFY(m_dir->isValid());
        // The fields are, in order, the data folder with a trailing slash, the settings file and
        // the help file.
        m_paths = AppPaths{m_dir->path() + "/", m_dir->filePath("vigilo.ini"), m_dir->filePath("vigilo.hlp")};
        m = ProgramSettings();
    }
    void cleanup()
    {
        delete m_dir;
        m_dir = nullptr;
    }

    void noFileGivesDefaultsAndANewFileWithEveryKey();
    void readsValues_data();
    void readsValues();
    void existingFileIsUpdatedInPlace();
    void userTextsRoundTrip();
    void unencodableTextKeepsOldFile();
    void unreadableFileIsNotReplaced();
    void resolveAppPathsInWritableFolder_data();
    void resolveAppPathsInWritableFolder();
    void resolveAppPathsInReadOnlyFolder();
    void resolveAppPathsInstalled_data();
    void resolveAppPathsInstalled();
    void resolveAppPathsKeepsDataInReadOnlyFolder();
    void dataFileNamesAreTheYearsFiles();
};

void SettingsTest::noFileGivesDefaultsAndANewFileWithEveryKey()
{
    // 539 is added to the window's left edge to give the default NumberLeft and SubjectLeft. With
    // Left at 0, both come out as 539.
    m = LoadSettings(m_paths.settingsPath, 539);

    QCOMPARE(m.path, m_paths.settingsPath);
    QCOMPARE(m.windowLeft, 0);
    QCOMPARE(m.windowTop, 0);
    QCOMPARE(m.windowHeight, 400);
    QCOMPARE(m.numberLeft, 539);
    QCOMPARE(m.numberTop, 0);
    QCOMPARE(m.subjectLeft, 539);
    QCOMPARE(m.subjectTop, 0);
    QCOMPARE(m.grade, 1);
    QCOMPARE(m.userMarkTexts, (std::array<QString, 3>{}));
    // The print settings equal a default-built PrintSettings, and the lines that follow pin what
    // those defaults are.
    QCOMPARE(m.print, PrintSettings{});
    QCOMPARE(m.print.PreviewWidth, 300);
    QCOMPARE(m.print.PreviewHeight, 600);
    QCOMPARE(m.print.FontSize, 9);
    QCOMPARE(m.print.CellWidth, 30);
    QCOMPARE(m.print.CellHeight, 18);
    QVERIFY(!QFile::exists(m_paths.settingsPath)); // reading creates nothing

    SaveSettings(m);
    // A new file uses CRLF line ends and a fixed order, [Window] then [Print]. The grade goes
    // under Init, the empty user texts under Button3 to Button5, and both booleans are written as
    // 0.
    const QByteArray expected = "[Window]\r\nLeft=0\r\nTop=0\r\nHeight=400\r\nNumberLeft=539\r\n"
                                "NumberTop=0\r\nSubjectLeft=539\r\nSubjectTop=0\r\nInit=1\r\n"
                                "Button3=\r\nButton4=\r\nButton5=\r\n"
                                "[Print]\r\nLeft=0\r\nTop=0\r\nWidth=300\r\nHeight=600\r\nFontSize=9\r\n"
                                + kYokohaba + "=30\r\n" + kTakasa + "=18\r\n" + kHokenTaiiku + "=0\r\n"
                                + kGijutsuKatei + "=0\r\n";
    // The file exists now although loading made none, so only SaveSettings creates it.
    QCOMPARE(hex(readFile(m_paths.settingsPath)), hex(expected));
}

void SettingsTest::readsValues_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("value");

    // Numbers may be written in hex with 0x, so 0x1E reads as 30. Text that is not a number, or no
    // text at all, leaves the default of 9.
    QTest::newRow("FontSize 0x1E") << QByteArray("[Print]\r\nFontSize=0x1E\r\n") << "FontSize" << 30;
    QTest::newRow("FontSize abc") << QByteArray("[Print]\r\nFontSize=abc\r\n") << "FontSize" << 9;
    QTest::newRow("FontSize empty") << QByteArray("[Print]\r\nFontSize=\r\n") << "FontSize" << 9;
    QTest::newRow("Height decimal") << QByteArray("[Window]\r\nHeight=523\r\n") << "WindowHeight" << 523;
    // With no NumberLeft in the file, Left 100 plus 539 gives 639.
    QTest::newRow("palette left follows Left")
        << QByteArray("[Window]\r\nLeft=100\r\nTop=50\r\n") << "NumberLeft" << 639;
    QTest::newRow("palette top follows Top")
        << QByteArray("[Window]\r\nLeft=100\r\nTop=50\r\n") << "SubjectTop" << 50;
    // Left -20 plus 539 gives 519.
    QTest::newRow("subject left follows Left")
        << QByteArray("[Window]\r\nLeft=-20\r\n") << "SubjectLeft" << 519;
    // 2147483647 plus 539 would pass the int range, and the result is held at the largest int
    // instead.
    QTest::newRow("window at the far right edge of int")
        << QByteArray("[Window]\r\nLeft=2147483647\r\n") << "NumberLeft" << 2147483647;
    // A NumberLeft given in the file wins over the one derived from Left.
    QTest::newRow("palette position given")
        << QByteArray("[Window]\r\nLeft=100\r\nNumberLeft=5\r\n") << "NumberLeft" << 5;
    QTest::newRow("Init 2") << QByteArray("[Window]\r\nInit=2\r\n") << "CurrentGrade" << 2;
    QTest::newRow("Init 0x3") << QByteArray("[Window]\r\nInit=0x3\r\n") << "CurrentGrade" << 3;
    // A grade outside 1 to 3 reads as 1.
    QTest::newRow("Init 0 reads as 1") << QByteArray("[Window]\r\nInit=0\r\n") << "CurrentGrade" << 1;
    QTest::newRow("Init 4 reads as 1") << QByteArray("[Window]\r\nInit=4\r\n") << "CurrentGrade" << 1;
    // Section and key names match in any letter case.
    QTest::newRow("Window keys in another case")
        << QByteArray("[WINDOW]\r\nheight=500\r\n") << "WindowHeight" << 500;
    QTest::newRow("Print keys in another case")
        << QByteArray("[print]\r\nFONTSIZE=11\r\n") << "FontSize" << 11;
    // Left under [Print] fills PreviewLeft only, so the window's left keeps its default of 0.
    QTest::newRow("Print Left is not Window Left")
        << QByteArray("[Print]\r\nLeft=5\r\n") << "WindowLeft" << 0;
    QTest::newRow("Print Left") << QByteArray("[Print]\r\nLeft=5\r\n") << "PreviewLeft" << 5;
    // The same key in two sections goes to each section's own field.
    QTest::newRow("Print Height") << QByteArray("[Window]\r\nHeight=1\r\n[Print]\r\nHeight=700\r\n")
                                  << "PreviewHeight" << 700;
    QTest::newRow("cell width") << "[Print]\r\n" + kYokohaba + "=40\r\n" << "CellWidth" << 40;
    QTest::newRow("cell height") << "[Print]\r\n" + kTakasa + "=0x10\r\n" << "CellHeight" << 16;
    // Any nonzero number reads as true, and text that is not a number reads as false.
    QTest::newRow("health/PE 7 is true") << "[Print]\r\n" + kHokenTaiiku + "=7\r\n" << "TwoSheetsHealthPE" << 1;
    QTest::newRow("health/PE abc is false")
        << "[Print]\r\n" + kHokenTaiiku + "=abc\r\n" << "TwoSheetsHealthPE" << 0;
    QTest::newRow("tech/home 1") << "[Print]\r\n" + kGijutsuKatei + "=1\r\n" << "TwoSheetsTechHome" << 1;
    // 吸 (0x8B 0x7A) is 技 (0x8B 0x5A) with its second byte case-folded.
    QTest::newRow("folded bytes are another key")
        << QByteArray("[Print]\r\n\x8B\x7A\x8F\x70\x89\xC6\x92\xEB=1\r\n") << "TwoSheetsTechHome" << 0;
}

void SettingsTest::readsValues()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, field);
    QFETCH(int, value);
    writeFile(m_paths.settingsPath, file);
    m = LoadSettings(m_paths.settingsPath, 539);
    // The global helper is named with :: because the local QString field hides it.
    QCOMPARE(::field(m, field), value);
}

void SettingsTest::existingFileIsUpdatedInPlace()
{
    // An existing file with a leading comment, another section that has its own Left, a lowercase
    // section name, an unknown key, spaces around an equals sign, undecodable bytes inside a
    // comment and a hex value.
    const QByteArray before = "; Vigilo\r\n"
                              "[Other]\r\n"
                              "Left=99\r\n"
                              "\r\n"
                              "[window]\r\n"
                              "left=5\r\n"
                              "Mine=keep\r\n"
                              "HEIGHT = 420\r\n"
                              "; \xFF\x80 raw bytes\r\n"
                              "\r\n"
                              "[Print]\r\n"
                              "FontSize=0x1E\r\n";
    writeFile(m_paths.settingsPath, before);
    m = LoadSettings(m_paths.settingsPath, 539);
    // Left comes from [window], not from [Other].
    QCOMPARE(m.windowLeft, 5);
    QCOMPARE(m.windowHeight, 420);
    QCOMPARE(m.print.FontSize, 30);

    // Only these four values change before the save.
    m.windowLeft = 7;
    m.grade = 2;
    m.userMarkTexts[0] = QStringLiteral("☆＼");
    m.print.TwoSheetsTechHome = true;
    SaveSettings(m);

    // Changed keys are rewritten where they stand with their own spelling, as left=7 shows, while
    // the other section, the unknown key, the comments and the raw bytes stay. Keys that [window]
    // lacks are added at its end, before its blank line, and [Print] gets its missing keys after
    // FontSize. NumberLeft=544 is 5 plus 539 from the load and does not follow the later move to
    // 7. FontSize=0x1E comes back as 30 though the number is the same, while HEIGHT = 420 keeps
    // its case and spaces.
    const QByteArray after = "; Vigilo\r\n"
                             "[Other]\r\n"
                             "Left=99\r\n"
                             "\r\n"
                             "[window]\r\n"
                             "left=7\r\n"
                             "Mine=keep\r\n"
                             "HEIGHT = 420\r\n"
                             "; \xFF\x80 raw bytes\r\n"
                             "Top=0\r\n"
                             "NumberLeft=544\r\n"
                             "NumberTop=0\r\n"
                             "SubjectLeft=544\r\n"
                             "SubjectTop=0\r\n"
                             "Init=2\r\n"
                             "Button3=\x81\x99\x81\x5F\r\n"
                             "Button4=\r\n"
                             "Button5=\r\n"
                             "\r\n"
                             "[Print]\r\n"
                             "FontSize=30\r\n"
                             "Left=0\r\n"
                             "Top=0\r\n"
                             "Width=300\r\n"
                             "Height=600\r\n"
                             + kYokohaba + "=30\r\n" + kTakasa + "=18\r\n" + kHokenTaiiku + "=0\r\n"
                             + kGijutsuKatei + "=1\r\n";
    QCOMPARE(hex(readFile(m_paths.settingsPath)), hex(after));

    // A second save with nothing changed leaves every byte as it is.
    SaveSettings(m);
    QCOMPARE(hex(readFile(m_paths.settingsPath)), hex(after));
}

void SettingsTest::userTextsRoundTrip()
{
    // No file exists yet, so this loads the defaults.
    m = LoadSettings(m_paths.settingsPath);
    // The texts mix characters whose byte forms the check below fixes exactly, among them the
    // private-use code point U+E000.
    m.userMarkTexts = {QStringLiteral("＼～髙"), QStringLiteral("﨑") + QChar(0xE000), QStringLiteral("ｱﾝ")};
    SaveSettings(m);
    const QByteArray bytes = readFile(m_paths.settingsPath);
    QVERIFY(bytes.contains("\r\nButton3=\x81\x5F\x81\x60\xFB\xFC\r\n"
                           "Button4=\xFA\xB1\xF0\x40\r\n"
                           "Button5=\xB1\xDD\r\n"));

    const ProgramSettings again = LoadSettings(m_paths.settingsPath);
    // Reading the file back gives the same three strings, so writing and reading agree for these
    // characters.
    QCOMPARE(again.userMarkTexts, m.userMarkTexts);
}

void SettingsTest::unencodableTextKeepsOldFile()
{
    const QByteArray old = "[Window]\r\nButton3=x\r\n";
    writeFile(m_paths.settingsPath, old);
    m = LoadSettings(m_paths.settingsPath);
    // The emoji has no byte form in the file's encoding, so the save throws and the old bytes stay
    // as they were.
    m.userMarkTexts[0] = QStringLiteral("😀");
    QVERIFY_THROWS_EXCEPTION(VigiloError, SaveSettings(m));
    QCOMPARE(hex(readFile(m_paths.settingsPath)), hex(old));
}

void SettingsTest::unreadableFileIsNotReplaced()
{
    // A folder at the settings path can be neither read nor written as a file.
    QVERIFY(QDir().mkdir(m_paths.settingsPath));
    m = LoadSettings(m_paths.settingsPath); // reading never fails
    QCOMPARE(m.windowHeight, 400);
    try {
        SaveSettings(m);
        QFAIL("the save reported no failure");
    } catch (const VigiloError &e) {
        // The message opens with the quoted path in native separators, followed by the fixed text.
        // QVERIFY2 shows the whole message on failure.
        QVERIFY2(e.message().startsWith(
                     QStringLiteral("'%1' を保存できませんでした: ").arg(QDir::toNativeSeparators(m_paths.settingsPath))),
                 qPrintable(e.message()));
    }
    // The failed save leaves the folder in place.
    QVERIFY(QFileInfo(m_paths.settingsPath).isDir());
}

void SettingsTest::resolveAppPathsInWritableFolder_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("help");

    // The settings and help names are the program's file name with its last extension replaced, or
    // with one added when it has none, so vigilo.v1.exe gives vigilo.v1.ini.
    QTest::newRow("no extension") << "vigilo" << "vigilo.ini" << "vigilo.hlp";
    QTest::newRow("exe") << "Vigilo.exe" << "Vigilo.ini" << "Vigilo.hlp";
    QTest::newRow("dots in the name") << "vigilo.v1.exe" << "vigilo.v1.ini" << "vigilo.v1.hlp";
}

void SettingsTest::resolveAppPathsInWritableFolder()
{
    QFETCH(QString, program);
    QFETCH(QString, settings);
    QFETCH(QString, help);
    const QString dir = m_dir->path() + "/";
    const AppPaths paths = ResolveAppPaths(dir + program);
    QCOMPARE(paths.dataDir, dir);
    QCOMPARE(paths.settingsPath, dir + settings);
    QCOMPARE(paths.helpPath, dir + help);
    // Resolving leaves nothing behind in a folder it can write to, not even a hidden file.
    QCOMPARE(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
}

void SettingsTest::resolveAppPathsInReadOnlyFolder()
{
#ifndef Q_OS_LINUX
    QSKIP("makes the folder read-only with Linux calls");
#else
    const QString programDir = m_dir->filePath("bin");
    QVERIFY(QDir().mkdir(programDir));
    bool mounted = false;
    QFile::setPermissions(programDir, QFile::ReadOwner | QFile::ExeOwner);
    // Root can still write despite the bits, so a read-only tmpfs is mounted over the folder. If
    // that is refused as well, the bits are restored and the test is skipped.
    if (::access(QFile::encodeName(programDir).constData(), W_OK) == 0) { // root ignores the bits
        mounted = ::mount("tmpfs", QFile::encodeName(programDir).constData(), "tmpfs", MS_RDONLY, "size=4k") == 0;
        if (!mounted) {
            QFile::setPermissions(programDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QSKIP("cannot make a read-only folder here");
        }
    }
    // The mount and the permissions are undone before any check, so a failing comparison cannot
    // leave the folder locked when the temporary folder is removed.
    const AppPaths paths = ResolveAppPaths(programDir + "/vigilo");
    if (mounted)
        ::umount2(QFile::encodeName(programDir).constData(), MNT_DETACH);
    QFile::setPermissions(programDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // Data and settings move to the per-user folder, which resolving creates, while the help file
    // stays beside the program.
    const QString perUser = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QVERIFY(!perUser.isEmpty());
    QCOMPARE(paths.dataDir, perUser + "/");
    QVERIFY(QFileInfo(perUser).isDir());
    QCOMPARE(paths.settingsPath, perUser + "/vigilo.ini");
    QCOMPARE(paths.helpPath, programDir + "/vigilo.hlp");
#endif
}

void SettingsTest::resolveAppPathsInstalled_data()
{
    // What an installation leaves beside the program: the desktop entry on
    // Linux, the marker file or the setup program's uninstaller on Windows.
    QTest::addColumn<QString>("desktopEntry");
    // dataBeside puts a year's data file next to the program, and perUser is the choice expected.
    QTest::addColumn<bool>("dataBeside");
    QTest::addColumn<bool>("perUser");
#ifdef Q_OS_WIN
    const QString entry = QStringLiteral("bin/Uninstall.exe");
    const QString otherEntry = QStringLiteral("bin/Uninstall other.exe");
#else
    const QString entry = QStringLiteral("share/applications/vigilo.desktop");
    const QString otherEntry = QStringLiteral("share/applications/other.desktop");
#endif
    // An installed program keeps its data per user even with that year's file beside it. A build
    // folder, or another program's entry, keeps the data beside the program.
    QTest::newRow("installed") << entry << false << true;
    QTest::newRow("installed, files among the programs") << entry << true << true;
    QTest::newRow("a build folder") << QString() << false << false;
    QTest::newRow("another program's entry") << otherEntry << false << false;
#ifdef Q_OS_WIN
    // The MSI package has no uninstaller of its own: both installers put
    // the marker beside the program.
    QTest::newRow("installed by the MSI package") << QStringLiteral("bin/installed.txt") << false << true;
    QTest::newRow("MSI, files among the programs") << QStringLiteral("bin/installed.txt") << true << true;
#endif
}

// Even where the program could write beside itself (root, a prefix the user
// owns) an installed program keeps the data per user.
void SettingsTest::resolveAppPathsInstalled()
{
    QFETCH(QString, desktopEntry);
    QFETCH(bool, dataBeside);
    QFETCH(bool, perUser);
    // The temporary folder stands for an installation prefix, with the program in bin.
    const QString prefix = m_dir->path();
    QVERIFY(QDir().mkpath(prefix + "/bin"));
    // Returns true only when the file opens and all three bytes are written.
    const auto touch = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write("x\r\n") == 3;
    };
    if (!desktopEntry.isEmpty()) {
        QVERIFY(QDir().mkpath(QFileInfo(prefix + "/" + desktopEntry).path()));
        QVERIFY(touch(prefix + "/" + desktopEntry));
    }
    if (dataBeside)
        QVERIFY(touch(prefix + QStringLiteral("/bin/監督2026.da1")));
    // The second argument is the year's base name, used to look for that year's files beside the
    // program.
    const AppPaths paths = ResolveAppPaths(prefix + "/bin/vigilo", QStringLiteral("監督2026"));
    const QString dataDir =
        perUser ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/" : prefix + "/bin/";
    QCOMPARE(paths.dataDir, dataDir);
    QCOMPARE(paths.settingsPath, dataDir + "vigilo.ini");
    // In every row the help file is beside the program.
    QCOMPARE(paths.helpPath, prefix + "/bin/vigilo.hlp");
}

// Data beside a program in a read-only folder are opened there (and said to
// be read-only), not hidden behind an empty per-user folder.
void SettingsTest::resolveAppPathsKeepsDataInReadOnlyFolder()
{
#ifndef Q_OS_LINUX
    QSKIP("makes the folder read-only with a Linux bind mount");
#else
    const QString programDir = m_dir->filePath("bin");
    QVERIFY(QDir().mkdir(programDir));
    writeFile(programDir + QStringLiteral("/監督2026.da1"), "x\r\n");
    const QByteArray where = QFile::encodeName(programDir);
    // The folder is bind-mounted onto itself so that it can then be remounted read-only. Without
    // the rights to do this, the test is skipped.
    if (::mount(where.constData(), where.constData(), nullptr, MS_BIND, nullptr) != 0)
        QSKIP("cannot mount a read-only folder here (needs root and mount rights)");
    const bool readOnly = ::mount(nullptr, where.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    // Resolved twice while read-only: once for a year whose file is there and once for a year
    // whose file is not.
    const AppPaths withData = ResolveAppPaths(programDir + "/vigilo", QStringLiteral("監督2026"));
    const AppPaths otherYear = ResolveAppPaths(programDir + "/vigilo", QStringLiteral("監督2027"));
    ::umount2(where.constData(), MNT_DETACH);
    // The remount result is checked only after the bind mount is undone, so a skip leaves no mount
    // behind.
    if (!readOnly)
        QSKIP("cannot remount a folder read-only here");

    // The year with data stays beside the program, and EROFS records why the folder cannot be
    // written.
    QCOMPARE(withData.dataDir, programDir + "/");
    QCOMPARE(withData.settingsPath, programDir + "/vigilo.ini");
    QCOMPARE(withData.readOnlyError, EROFS);
    QVERIFY(ReadOnlyFolderNotice(withData).contains(QStringLiteral("読み取り専用")));
    // The year without data moves to the per-user folder, with no error recorded.
    QCOMPARE(otherYear.dataDir, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/");
    QCOMPARE(otherYear.readOnlyError, 0);
#endif
}

// Every file the year's files name, then the settings file: what a copy
// into another folder takes and the start cleans up after.
void SettingsTest::dataFileNamesAreTheYearsFiles()
{
    const AppPaths paths{"/data/", "/data/vigilo.ini", "/bin/vigilo.hlp"};
    const QStringList names = DataFileNames(QStringLiteral("監督2026"), paths);
    const YearFiles files(paths.dataDir, QStringLiteral("監督2026"));
    // Six year files: the roster, the classes, the three pages files and the subjects.
    for (DataFile f : {DataFile::Roster, DataFile::Classes, DataFile::Pages1, DataFile::Pages2, DataFile::Pages3,
                       DataFile::Subjects})
        QVERIFY2(names.contains(files.fileName(f)), qPrintable(files.fileName(f)));
    QVERIFY(names.contains(QStringLiteral("監督2026.sub")));
    QVERIFY(names.contains(QStringLiteral("監督2026.prn")));
    // Eight names in all: the six year files, the .prn file and the settings file, which comes
    // last. The .sub name checked above is the subjects file already counted.
    QCOMPARE(names.size(), 8);
    QCOMPARE(names.last(), QStringLiteral("vigilo.ini"));
}

QTEST_GUILESS_MAIN(SettingsTest)
#include "SettingsTest.moc"
