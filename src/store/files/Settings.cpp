#include "store/files/Settings.h"

#include "store/files/Cp932.h"
#include "store/files/DataFiles.h"
#include "store/files/FileAccess.h"
#include "store/files/PrintRecord.h"
#include "store/files/ProfileFile.h"
#include "store/model/TextFields.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <variant>

namespace vigilo {

namespace {

// Every key of the settings file: where it lives, the settings field it feeds and
// its default when missing or not a number. Loading and saving both walk this
// table, in this order (a default may use a field read before it).
struct SettingsKey {
    const char16_t *section;
    const char16_t *key;
    std::variant<int &(*)(ProgramSettings &), bool &(*)(ProgramSettings &), QString &(*)(ProgramSettings &)> field;
    int (*fallback)(const ProgramSettings &m, int designedWidth) = nullptr; // numbers and switches
};

// A hand-edited edge far out must not overflow the palette defaults.
int besideMainWindow(const ProgramSettings &m, int designedWidth)
{
    return SaturatingAdd(m.windowLeft, designedWidth);
}
int mainWindowTop(const ProgramSettings &m, int) { return m.windowTop; }
template <int value>
int fixed(const ProgramSettings &, int) { return value; }

const QStringView kWelcomeSection = u"Window";
const QStringView kWelcomeKey = u"Welcome";
const QStringView kToolCaptionsKey = u"ToolCaptions";

const SettingsKey kSettingsKeys[] = {
    {u"Window", u"Left", +[](ProgramSettings &m) -> int & { return m.windowLeft; }, fixed<0>},
    {u"Window", u"Top", +[](ProgramSettings &m) -> int & { return m.windowTop; }, fixed<0>},
    {u"Window", u"Height", +[](ProgramSettings &m) -> int & { return m.windowHeight; }, fixed<400>},
    {u"Window", u"NumberLeft", +[](ProgramSettings &m) -> int & { return m.numberLeft; }, besideMainWindow},
    {u"Window", u"NumberTop", +[](ProgramSettings &m) -> int & { return m.numberTop; }, mainWindowTop},
    {u"Window", u"SubjectLeft", +[](ProgramSettings &m) -> int & { return m.subjectLeft; }, besideMainWindow},
    {u"Window", u"SubjectTop", +[](ProgramSettings &m) -> int & { return m.subjectTop; }, mainWindowTop},
    {u"Window", u"Init", +[](ProgramSettings &m) -> int & { return m.grade; }, fixed<1>},
    {u"Window", u"Button3", +[](ProgramSettings &m) -> QString & { return m.userMarkTexts[0]; }},
    {u"Window", u"Button4", +[](ProgramSettings &m) -> QString & { return m.userMarkTexts[1]; }},
    {u"Window", u"Button5", +[](ProgramSettings &m) -> QString & { return m.userMarkTexts[2]; }},
    {u"Print", u"Left", +[](ProgramSettings &m) -> int & { return m.print.PreviewLeft; }, fixed<0>},
    {u"Print", u"Top", +[](ProgramSettings &m) -> int & { return m.print.PreviewTop; }, fixed<0>},
    {u"Print", u"Width", +[](ProgramSettings &m) -> int & { return m.print.PreviewWidth; }, fixed<300>},
    {u"Print", u"Height", +[](ProgramSettings &m) -> int & { return m.print.PreviewHeight; }, fixed<600>},
    {u"Print", u"FontSize", +[](ProgramSettings &m) -> int & { return m.print.FontSize; }, fixed<9>},
    {u"Print", u"横幅", +[](ProgramSettings &m) -> int & { return m.print.CellWidth; }, fixed<30>},
    {u"Print", u"高さ", +[](ProgramSettings &m) -> int & { return m.print.CellHeight; }, fixed<18>},
    {u"Print", u"保健体育", +[](ProgramSettings &m) -> bool & { return m.print.TwoSheetsHealthPE; }, fixed<0>},
    {u"Print", u"技術家庭", +[](ProgramSettings &m) -> bool & { return m.print.TwoSheetsTechHome; }, fixed<0>},
};

// An installed program (cmake --install, the Debian package) stands in
// <prefix>/bin with its desktop entry in <prefix>/share/applications. It
// keeps the data per user even where it could write beside itself (run by
// root, a prefix the user owns), so that no school year lands among the
// programs and every user has a year of their own.
// On Windows both installers (the setup program and the MSI package for
// school IT) put the marker file installed.txt beside the program, which a
// copied folder (the zip) never has; the setup program of earlier versions
// is known by its uninstaller. An installation in a folder the user may
// write to (a per-user install, an administrator) keeps its data per user
// all the same.
bool isInstalled(const QFileInfo &program)
{
#ifdef Q_OS_WIN
    const QString dir = program.absolutePath();
    return QFileInfo::exists(dir + QStringLiteral("/installed.txt"))
           || QFileInfo::exists(dir + QStringLiteral("/Uninstall.exe"));
#else
    return QFileInfo::exists(program.absolutePath() + QStringLiteral("/../share/applications/")
                             + program.completeBaseName() + QStringLiteral(".desktop"));
#endif
}

QString withSeparator(QString dir)
{
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

} // namespace

AppPaths ResolveAppPaths(const QString &programFilePath, const QString &yearBaseName)
{
    const QFileInfo program(programFilePath);
    const QString programDir = withSeparator(program.absolutePath());
    const QString base = program.completeBaseName();
    const auto pathsIn = [&](const QString &dir, int readOnlyError) {
        return AppPaths{dir, dir + base + QStringLiteral(".ini"), programDir + base + QStringLiteral(".hlp"),
                        readOnlyError};
    };

    // A probe file, because permission bits say nothing about read-only
    // mounts or the rights of an administrator.
    const int programDirError = probeWritable(programDir);
    const bool installed = isInstalled(program);
    if (programDirError == 0 && !installed)
        return pathsIn(programDir, 0);

    // Data beside the program are the teacher's, even where they cannot be
    // saved: showing another folder's (empty) files would hide them.
    bool holdsData = false;
    if (!installed && !yearBaseName.isEmpty()) {
        for (const QString &name : DataFileNames(yearBaseName, pathsIn(programDir, 0)))
            holdsData = holdsData || (name.startsWith(yearBaseName) && QFileInfo::exists(programDir + name));
    }
    if (!holdsData) {
        const QString perUser = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        if (!perUser.isEmpty() && QDir().mkpath(perUser))
            return pathsIn(withSeparator(perUser), 0);
    }
    return pathsIn(programDir, programDirError);
}

QStringList DataFileNames(const QString &yearBaseName, const AppPaths &paths)
{
    // Every file of the year, as the year's files name them.
    const YearFiles files(QString(), yearBaseName);
    QStringList names;
    for (DataFile file : {DataFile::Roster, DataFile::Classes, DataFile::Pages1, DataFile::Pages2, DataFile::Pages3,
                          DataFile::Subjects})
        names << files.fileName(file);
    names << PrintRecord::fileName(yearBaseName);
    names << QFileInfo(paths.settingsPath).fileName();
    return names;
}

QString LockFilePath(const AppPaths &paths)
{
    return paths.dataDir + QFileInfo(paths.settingsPath).completeBaseName() + QStringLiteral(".lock");
}

QString ReadOnlyFolderNotice(const AppPaths &paths)
{
    return QStringLiteral("フォルダー '%1' には書き込めません（%2）。\n\n"
                          "ファイルは読み込みましたが、このフォルダーには変更を保存できません。"
                          "終了するときに、別のフォルダーへ保存できます。")
        .arg(QDir::toNativeSeparators(paths.dataDir), systemErrorReason(paths.readOnlyError, true));
}

ProgramSettings LoadSettings(const QString &path, int designedWidth)
{
    ProgramSettings m;
    m.path = path;

    ProfileFile ini;
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) // a missing or unreadable file reads as empty
        ini = ProfileFile(cp932().decode(f.readAll()));

    for (const SettingsKey &k : kSettingsKeys) {
        const QStringView section(k.section), key(k.key);
        if (auto *integer = std::get_if<int &(*)(ProgramSettings &)>(&k.field))
            (*integer)(m) = ini.readInteger(section, key, k.fallback(m, designedWidth));
        else if (auto *boolean = std::get_if<bool &(*)(ProgramSettings &)>(&k.field))
            (*boolean)(m) = ini.readBool(section, key, k.fallback(m, designedWidth) != 0);
        else
            std::get<QString &(*)(ProgramSettings &)>(k.field)(m) = ini.readString(section, key);
    }
    if (m.grade < 1 || m.grade > kGrades)
        m.grade = 1;
    m.welcome = ini.readBool(kWelcomeSection, kWelcomeKey, false);
    m.toolCaptions = ini.readBool(kWelcomeSection, kToolCaptionsKey, false);
    return m;
}

void SaveSettings(const ProgramSettings &m)
{
    const QString &path = m.path;
    ProfileFile ini;
    if (QFileInfo::exists(path)) {
        // Rewriting a file we could not read would drop the user's own lines.
        if (QFileInfo(path).isDir())
            throw VigiloError(saveFailureMessage(path, EISDIR));
        ini = ProfileFile(cp932().decode(readWholeFile(path)));
    }

    // The accessors hand out references for loading; here they are only read.
    ProgramSettings &fields = const_cast<ProgramSettings &>(m);
    for (const SettingsKey &k : kSettingsKeys) {
        const QStringView section(k.section), key(k.key);
        if (auto *integer = std::get_if<int &(*)(ProgramSettings &)>(&k.field))
            ini.writeInteger(section, key, (*integer)(fields));
        else if (auto *boolean = std::get_if<bool &(*)(ProgramSettings &)>(&k.field))
            ini.writeBool(section, key, (*boolean)(fields));
        else
            ini.writeString(section, key, std::get<QString &(*)(ProgramSettings &)>(k.field)(fields));
    }

    // Keys of later versions go into a file only once they differ from the
    // default, so that a file of an earlier version stays as it is.
    if (m.welcome || ini.value(kWelcomeSection, kWelcomeKey))
        ini.writeBool(kWelcomeSection, kWelcomeKey, m.welcome);
    if (m.toolCaptions || ini.value(kWelcomeSection, kToolCaptionsKey))
        ini.writeBool(kWelcomeSection, kToolCaptionsKey, m.toolCaptions);

    const QString text = ini.text();
    const auto bytes = cp932().encode(text);
    if (!bytes) {
        throw VigiloError(QStringLiteral("'%1' を保存できませんでした: %2")
                              .arg(QDir::toNativeSeparators(path),
                                   QStringLiteral("Shift-JIS で表せない文字があります")));
    }
    WriteFileSafely(path, *bytes);
}

} // namespace vigilo
