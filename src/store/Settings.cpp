#include "store/Settings.h"

#include "store/Cp932.h"
#include "store/DataFiles.h"
#include "store/FileAccess.h"
#include "store/ProfileFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <limits>

namespace vigilo {

namespace {

const QString kWindow = QStringLiteral("Window");
const QString kPrint = QStringLiteral("Print");

// A hand-edited edge far out must not overflow the palette defaults.
int besides(int edge, int width)
{
    return static_cast<int>(std::clamp<qint64>(qint64(edge) + width, std::numeric_limits<int>::min(),
                                               std::numeric_limits<int>::max()));
}

// An installed program (cmake --install, the Debian package) stands in
// <prefix>/bin with its desktop entry in <prefix>/share/applications. It
// keeps the data per user even where it could write beside itself (run by
// root, a prefix the user owns), so that no school year lands among the
// programs and every user has a year of their own.
bool isInstalled(const QFileInfo &program)
{
    return QFileInfo::exists(program.absolutePath() + QStringLiteral("/../share/applications/")
                             + program.completeBaseName() + QStringLiteral(".desktop"));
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

    m.WindowLeft = ini.readInteger(kWindow, u"Left", 0);
    m.WindowTop = ini.readInteger(kWindow, u"Top", 0);
    m.WindowHeight = ini.readInteger(kWindow, u"Height", 400);
    m.NumberLeft = ini.readInteger(kWindow, u"NumberLeft", besides(m.WindowLeft, designedWidth));
    m.NumberTop = ini.readInteger(kWindow, u"NumberTop", m.WindowTop);
    m.SubjectLeft = ini.readInteger(kWindow, u"SubjectLeft", besides(m.WindowLeft, designedWidth));
    m.SubjectTop = ini.readInteger(kWindow, u"SubjectTop", m.WindowTop);
    const int grade = ini.readInteger(kWindow, u"Init", 1);
    m.CurrentGrade = (grade >= 1 && grade <= kGrades) ? grade : 1;
    m.UserMarkTexts[0] = ini.readString(kWindow, u"Button3");
    m.UserMarkTexts[1] = ini.readString(kWindow, u"Button4");
    m.UserMarkTexts[2] = ini.readString(kWindow, u"Button5");

    PrintSettings &p = m.printSettings;
    p.PreviewLeft = ini.readInteger(kPrint, u"Left", 0);
    p.PreviewTop = ini.readInteger(kPrint, u"Top", 0);
    p.PreviewWidth = ini.readInteger(kPrint, u"Width", 300);
    p.PreviewHeight = ini.readInteger(kPrint, u"Height", 600);
    p.FontSize = ini.readInteger(kPrint, u"FontSize", 9);
    p.CellWidth = ini.readInteger(kPrint, u"横幅", 30);
    p.CellHeight = ini.readInteger(kPrint, u"高さ", 18);
    p.TwoSheetsHealthPE = ini.readBool(kPrint, u"保健体育", false);
    p.TwoSheetsTechHome = ini.readBool(kPrint, u"技術家庭", false);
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

    ini.writeInteger(kWindow, u"Left", m.WindowLeft);
    ini.writeInteger(kWindow, u"Top", m.WindowTop);
    ini.writeInteger(kWindow, u"Height", m.WindowHeight);
    ini.writeInteger(kWindow, u"NumberLeft", m.NumberLeft);
    ini.writeInteger(kWindow, u"NumberTop", m.NumberTop);
    ini.writeInteger(kWindow, u"SubjectLeft", m.SubjectLeft);
    ini.writeInteger(kWindow, u"SubjectTop", m.SubjectTop);
    ini.writeInteger(kWindow, u"Init", m.CurrentGrade);
    ini.writeString(kWindow, u"Button3", m.UserMarkTexts[0]);
    ini.writeString(kWindow, u"Button4", m.UserMarkTexts[1]);
    ini.writeString(kWindow, u"Button5", m.UserMarkTexts[2]);

    const PrintSettings &p = m.printSettings;
    ini.writeInteger(kPrint, u"Left", p.PreviewLeft);
    ini.writeInteger(kPrint, u"Top", p.PreviewTop);
    ini.writeInteger(kPrint, u"Width", p.PreviewWidth);
    ini.writeInteger(kPrint, u"Height", p.PreviewHeight);
    ini.writeInteger(kPrint, u"FontSize", p.FontSize);
    ini.writeInteger(kPrint, u"横幅", p.CellWidth);
    ini.writeInteger(kPrint, u"高さ", p.CellHeight);
    ini.writeBool(kPrint, u"保健体育", p.TwoSheetsHealthPE);
    ini.writeBool(kPrint, u"技術家庭", p.TwoSheetsTechHome);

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
