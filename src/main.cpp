/*
 * Builds the application and a message-box messenger and hands them, with the executable's path,
 * to RunProgram.
 */
#include "app/CommandLine.h"
#include "app/DataPlaceNotice.h"
#include "app/Program.h"
#include "app/VigiloApplication.h"
#include "widgets/Messenger.h"

int main(int argc, char **argv)
{
    // A returned exit code ends the program before any application object exists.
    if (const auto exitCode = vigilo::handleCommandLine(argc, argv))
        return *exitCode;
    vigilo::VigiloApplication app(argc, argv);
    vigilo::BoxMessenger messenger;
    const QString program = QApplication::applicationFilePath();
    return vigilo::RunProgram(app, messenger, program, vigilo::dataPlaceTeller(messenger, program));
}
