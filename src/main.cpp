#include "Fonts.h"
#include "Messenger.h"
#include "Model.h"
#include "Settings.h"
#include "TfMain.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vigilo"));
    vigilo::InstallFontSubstitutions();

    vigilo::Model model;
    vigilo::BoxMessenger messenger;
    const vigilo::AppPaths paths = vigilo::ResolveAppPaths(QApplication::applicationFilePath());
    vigilo::TfMain window(model, paths, messenger);
    window.show();
    return app.exec();
}
