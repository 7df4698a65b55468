#pragma once

#include "store/Model.h"

#include <QString>

namespace vigilo {

// Where the data and the settings live. dataDir ends with a separator.
struct AppPaths {
    QString dataDir;
    QString settingsPath;
    QString helpPath;
};
// The program's directory when it is writable (a portable installation),
// otherwise, and always for an installed program (one with its desktop
// entry in ../share/applications), the per-user application data
// directory; the file names stay.
AppPaths ResolveAppPaths(const QString &programFilePath);

// Reads the settings file into the model: DataDir and SettingsPath from paths,
// WindowLeft/Top/Height, palette positions, CurrentGrade, UserMarkTexts,
// printSettings. designedWidth is the main window's outer width used for the
// default palette positions (left edge + width). Never throws on content.
void LoadSettings(Model &m, const AppPaths &paths, int designedWidth = 539);

// Writes every key into m.SettingsPath, updating an existing file in place.
// Throws VigiloError (file and reason) when the file cannot be written.
void SaveSettings(const Model &m);

} // namespace vigilo
