#pragma once

#include <QDate>
#include <QString>

#include <functional>

namespace vigilo {

class MainWindow;
class Messenger;
class VigiloApplication;

// The whole program between the application object and the end: Qt's
// Japanese texts, the data folder and its lock, the clean-up of an
// interrupted save, the main window, and the close requested by the system.
// programFilePath decides where the files are; started (if given) sees the
// shown window. Returns the exit code.
int RunProgram(VigiloApplication &app, Messenger &messenger, const QString &programFilePath,
               const std::function<void(MainWindow &)> &started = {},
               const QDate &today = QDate::currentDate());

// Loads Qt's own Japanese texts (buttons, file and print dialogs). False
// when they are not installed; the program then works with Qt's English.
bool LoadQtJapanese(VigiloApplication &app);

} // namespace vigilo
