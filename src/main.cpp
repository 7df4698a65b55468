#include "app/CommandLine.h"
#include "app/DataPlaceNotice.h"
#include "app/Fonts.h"
#include "widgets/Messenger.h"
#include "store/Model.h"
#include "store/Settings.h"
#include "app/MainWindow.h"
#include "app/VigiloApplication.h"

int main(int argc, char **argv)
{
    if (const auto exitCode = vigilo::handleCommandLine(argc, argv))
        return *exitCode;
    vigilo::VigiloApplication app(argc, argv);
    vigilo::InstallFontSubstitutions();

    vigilo::BoxMessenger messenger;
    app.setMessenger(&messenger);
    vigilo::Model model;
    const vigilo::AppPaths paths = vigilo::ResolveAppPaths(QApplication::applicationFilePath());
    vigilo::MainWindow window(model, paths, messenger);
    window.show();
    vigilo::tellDataPlace(paths, QApplication::applicationFilePath(), messenger, &window);
    return app.exec();
}
