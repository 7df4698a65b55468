#include "Fonts.h"
#include "Messenger.h"
#include "Model.h"
#include "Settings.h"
#include "TfMain.h"
#include "VigiloApplication.h"

int main(int argc, char **argv)
{
    vigilo::VigiloApplication app(argc, argv);
    vigilo::InstallFontSubstitutions();

    vigilo::BoxMessenger messenger;
    app.setMessenger(&messenger);
    vigilo::Model model;
    const vigilo::AppPaths paths = vigilo::ResolveAppPaths(QApplication::applicationFilePath());
    vigilo::TfMain window(model, paths, messenger);
    window.show();
    return app.exec();
}
