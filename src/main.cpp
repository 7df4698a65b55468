#include "app/Program.h"
#include "app/VigiloApplication.h"
#include "widgets/Messenger.h"

int main(int argc, char **argv)
{
    vigilo::VigiloApplication app(argc, argv);
    vigilo::BoxMessenger messenger;
    app.setMessenger(&messenger);
    return vigilo::RunProgram(app, messenger, QApplication::applicationFilePath());
}
