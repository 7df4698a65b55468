#include "store/Settings.h"

#include "store/Cp932.h"
#include "store/DataFiles.h"
#include "store/ProfileFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <algorithm>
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

bool canCreateFilesIn(const QString &dir)
{
    // A probe file, because permission bits say nothing about read-only
    // mounts or the rights of an administrator.
    QTemporaryFile probe(QDir(dir).filePath(QStringLiteral(".vigilo-probe-XXXXXX")));
    return probe.open();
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

AppPaths ResolveAppPaths(const QString &programFilePath)
{
    const QFileInfo program(programFilePath);
    const QString programDir = withSeparator(program.absolutePath());
    const QString base = program.completeBaseName();

    QString dataDir = programDir;
    if (isInstalled(program) || !canCreateFilesIn(programDir)) {
        const QString perUser = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        if (!perUser.isEmpty() && QDir().mkpath(perUser))
            dataDir = withSeparator(perUser);
    }
    return AppPaths{dataDir, dataDir + base + QStringLiteral(".ini"),
                    programDir + base + QStringLiteral(".hlp")};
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
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            throw VigiloError(QStringLiteral("'%1' を保存できませんでした: %2")
                                  .arg(QDir::toNativeSeparators(path), f.errorString()));
        }
        ini = ProfileFile(cp932().decode(f.readAll()));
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
