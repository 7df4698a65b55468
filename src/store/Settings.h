#pragma once

#include "store/Model.h"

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
// holds no data, and always for an installed program (one with its desktop
// entry in ../share/applications). File names stay.
AppPaths ResolveAppPaths(const QString &programFilePath, const QString &yearBaseName = {});
// The data files of a school year and the settings file, as names in dataDir.
QStringList DataFileNames(const QString &yearBaseName, const AppPaths &paths);
// The lock that keeps a second copy of the program off the same files.
QString LockFilePath(const AppPaths &paths);
// The message that changes cannot be saved in a read-only data folder.
QString ReadOnlyFolderNotice(const AppPaths &paths);

// Reads the settings file into the model: DataDir and SettingsPath from paths,
// WindowLeft/Top/Height, palette positions, CurrentGrade, UserMarkTexts,
// printSettings. designedWidth is the main window's outer width used for the
// default palette positions (left edge + width). Never throws on content.
inline constexpr int kMainWindowDesignedWidth = 539;
void LoadSettings(Model &m, const AppPaths &paths, int designedWidth = kMainWindowDesignedWidth);

// Writes every key into m.SettingsPath, updating an existing file in place.
// Throws VigiloError (file and reason) when the file cannot be written.
void SaveSettings(const Model &m);

} // namespace vigilo
