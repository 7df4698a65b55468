#pragma once

#include "store/model/Limits.h"

#include <array>

#include <QString>
#include <QStringList>

namespace vigilo {

// Where the data and the settings live. dataDir ends with a separator.
struct AppPaths {
    QString dataDir;
    QString settingsPath;
    QString helpPath;
    // The system's error number when no file can be created in dataDir (a
    // read-only folder that holds data); 0 when it is writable.
    int readOnlyError = 0;
};
// The program's directory when it holds the data files of the school year
// yearBaseName or is writable (a portable installation); the per-user
// application data directory for a program whose folder is not writable and
// holds no data, and always for an installed program (on Linux one with its
// desktop entry in ../share/applications, on Windows one with the installer's
// Uninstall.exe beside it). File names stay.
AppPaths ResolveAppPaths(const QString &programFilePath, const QString &yearBaseName = {});
// The data files of a school year and the settings file, as names in dataDir.
QStringList DataFileNames(const QString &yearBaseName, const AppPaths &paths);
// The lock that keeps a second copy of the program off the same files.
QString LockFilePath(const AppPaths &paths);
// The message that changes cannot be saved in a read-only data folder.
QString ReadOnlyFolderNotice(const AppPaths &paths);

struct PrintSettings {
    int PreviewLeft = 0;
    int PreviewTop = 0;
    int PreviewWidth = 300;
    int PreviewHeight = 600;
    int FontSize = 9;
    int CellWidth = 30;
    int CellHeight = 18;
    bool TwoSheetsHealthPE = false;
    bool TwoSheetsTechHome = false;
    // Not kept in the file: the printer the teacher chose for the timetable
    // in this run; empty for the default printer as it is at each print.
    QString timetablePrinter{};
    bool operator==(const PrintSettings &) const = default;
};

// What the settings file keeps between runs: window places, the grade shown,
// the captions of the user's mark buttons and the print options. None of it
// belongs to the school year.
struct ProgramSettings {
    QString path;             // the settings file
    int windowLeft = 0;
    int windowTop = 0;
    int windowHeight = 400;
    int numberLeft = 0;
    int numberTop = 0;
    int subjectLeft = 0;
    int subjectTop = 0;
    int grade = 1;            // 1..3
    std::array<QString, 3> userMarkTexts; // captions of user mark buttons 3, 4, 5
    PrintSettings print;
    // The first steps are shown above the grid: from a first start until the
    // first sheets are printed or the teacher closes them. Kept in the file
    // only from the first start on, so that older files stay as they are.
    bool welcome = false;
    // Names under the tool buttons (表示 menu); kept in the file once set.
    bool toolCaptions = false;
    bool operator==(const ProgramSettings &) const = default;
};

// Reads the settings file at path. designedWidth is the main window's outer
// width used for the default palette positions (left edge + width). Never
// throws on content.
inline constexpr int kMainWindowDesignedWidth = 539;
ProgramSettings LoadSettings(const QString &path, int designedWidth = kMainWindowDesignedWidth);

// Writes every key into settings.path, updating an existing file in place.
// Throws VigiloError (file and reason) when the file cannot be written.
void SaveSettings(const ProgramSettings &settings);

} // namespace vigilo
