#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace vigilo {

// What the command line asks for before any window exists. Only --help and
// --version are ours; every other argument is left to Qt (-platform, -style).
struct CommandLineRequest {
    bool exit = false; // print and end instead of starting the program
    int exitCode = 0;
    QString text;      // what to print on standard output
};

CommandLineRequest readCommandLine(const QStringList &arguments);

// For main(): prints and returns the exit code when the program should end
// without a window, nothing when it should start.
std::optional<int> handleCommandLine(int argc, char **argv);

QString versionText();
QString usageText();

} // namespace vigilo
