#include "store/Settings.h"

#include "store/Cp932.h"
#include "store/DataFiles.h"
#include "store/FileAccess.h"
#include "store/ProfileFile.h"
#include "store/TextFields.h"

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

// Every key of the settings file: where it lives, the model field it feeds and
// its default when missing or not a number. Loading and saving both walk this
// table, in this order (a default may use a field read before it).
struct SettingsKey {
    const char16_t *section;
    const char16_t *key;
    std::variant<int &(*)(Model &), bool &(*)(Model &), QString &(*)(Model &)> field;
    int (*fallback)(const Model &m, int designedWidth) = nullptr; // numbers and switches
};

// A hand-edited edge far out must not overflow the palette defaults.
int besideMainWindow(const Model &m, int designedWidth)
{
    return SaturatingAdd(m.WindowLeft, designedWidth);
}
int mainWindowTop(const Model &m, int) { return m.WindowTop; }
template <int value>
int fixed(const Model &, int) { return value; }

const SettingsKey kSettingsKeys[] = {
    {u"Window", u"Left", +[](Model &m) -> int & { return m.WindowLeft; }, fixed<0>},
    {u"Window", u"Top", +[](Model &m) -> int & { return m.WindowTop; }, fixed<0>},
    {u"Window", u"Height", +[](Model &m) -> int & { return m.WindowHeight; }, fixed<400>},
    {u"Window", u"NumberLeft", +[](Model &m) -> int & { return m.NumberLeft; }, besideMainWindow},
    {u"Window", u"NumberTop", +[](Model &m) -> int & { return m.NumberTop; }, mainWindowTop},
    {u"Window", u"SubjectLeft", +[](Model &m) -> int & { return m.SubjectLeft; }, besideMainWindow},
    {u"Window", u"SubjectTop", +[](Model &m) -> int & { return m.SubjectTop; }, mainWindowTop},
    {u"Window", u"Init", +[](Model &m) -> int & { return m.CurrentGrade; }, fixed<1>},
    {u"Window", u"Button3", +[](Model &m) -> QString & { return m.UserMarkTexts[0]; }},
    {u"Window", u"Button4", +[](Model &m) -> QString & { return m.UserMarkTexts[1]; }},
    {u"Window", u"Button5", +[](Model &m) -> QString & { return m.UserMarkTexts[2]; }},
    {u"Print", u"Left", +[](Model &m) -> int & { return m.printSettings.PreviewLeft; }, fixed<0>},
    {u"Print", u"Top", +[](Model &m) -> int & { return m.printSettings.PreviewTop; }, fixed<0>},
    {u"Print", u"Width", +[](Model &m) -> int & { return m.printSettings.PreviewWidth; }, fixed<300>},
    {u"Print", u"Height", +[](Model &m) -> int & { return m.printSettings.PreviewHeight; }, fixed<600>},
    {u"Print", u"FontSize", +[](Model &m) -> int & { return m.printSettings.FontSize; }, fixed<9>},
    {u"Print", u"横幅", +[](Model &m) -> int & { return m.printSettings.CellWidth; }, fixed<30>},
    {u"Print", u"高さ", +[](Model &m) -> int & { return m.printSettings.CellHeight; }, fixed<18>},
    {u"Print", u"保健体育", +[](Model &m) -> bool & { return m.printSettings.TwoSheetsHealthPE; }, fixed<0>},
    {u"Print", u"技術家庭", +[](Model &m) -> bool & { return m.printSettings.TwoSheetsTechHome; }, fixed<0>},
};

// An installed program (cmake --install, the Debian package) stands in
// <prefix>/bin with its desktop entry in <prefix>/share/applications. It
// keeps the data per user even where it could write beside itself (run by
// root, a prefix the user owns), so that no school year lands among the
// programs and every user has a year of their own.
// On Windows the installer leaves its uninstaller beside the program (a
// copied folder has none), and an installation in a folder the user may
// write to (a per-user install, an administrator) keeps its data per user
// all the same.
bool isInstalled(const QFileInfo &program)
{
#ifdef Q_OS_WIN
    return QFileInfo::exists(program.absolutePath() + QStringLiteral("/Uninstall.exe"));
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
    QStringList names;
    for (const char *ext : {".dat", ".cls", ".da1", ".da2", ".da3"})
        names << yearBaseName + QLatin1String(ext);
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

void LoadSettings(Model &m, const AppPaths &paths, int designedWidth)
{
    m.DataDir = paths.dataDir;
    m.SettingsPath = paths.settingsPath;

    ProfileFile ini;
    QFile f(paths.settingsPath);
    if (f.open(QIODevice::ReadOnly)) // a missing or unreadable file reads as empty
        ini = ProfileFile(cp932().decode(f.readAll()));

    for (const SettingsKey &k : kSettingsKeys) {
        const QStringView section(k.section), key(k.key);
        if (auto *integer = std::get_if<int &(*)(Model &)>(&k.field))
            (*integer)(m) = ini.readInteger(section, key, k.fallback(m, designedWidth));
        else if (auto *boolean = std::get_if<bool &(*)(Model &)>(&k.field))
            (*boolean)(m) = ini.readBool(section, key, k.fallback(m, designedWidth) != 0);
        else
            std::get<QString &(*)(Model &)>(k.field)(m) = ini.readString(section, key);
    }
    if (m.CurrentGrade < 1 || m.CurrentGrade > kGrades)
        m.CurrentGrade = 1;
}

void SaveSettings(const Model &m)
{
    const QString &path = m.SettingsPath;
    ProfileFile ini;
    if (QFileInfo::exists(path)) {
        // Rewriting a file we could not read would drop the user's own lines.
        if (QFileInfo(path).isDir())
            throw VigiloError(saveFailureMessage(path, EISDIR));
        ini = ProfileFile(cp932().decode(readWholeFile(path)));
    }

    // The accessors hand out references for loading; here they are only read.
    Model &fields = const_cast<Model &>(m);
    for (const SettingsKey &k : kSettingsKeys) {
        const QStringView section(k.section), key(k.key);
        if (auto *integer = std::get_if<int &(*)(Model &)>(&k.field))
            ini.writeInteger(section, key, (*integer)(fields));
        else if (auto *boolean = std::get_if<bool &(*)(Model &)>(&k.field))
            ini.writeBool(section, key, (*boolean)(fields));
        else
            ini.writeString(section, key, std::get<QString &(*)(Model &)>(k.field)(fields));
    }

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
