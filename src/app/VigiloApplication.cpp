/*
 * Sets the display scale policy, then builds the application and keeps its windows on screen.
 */
#include "app/VigiloApplication.h"

#include "widgets/WindowFrame.h"

namespace vigilo {

namespace {

// Runs inside the base initialiser, so it takes effect before QApplication exists.
int &beforeTheApplication(int &argc)
{
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    return argc;
}

} // namespace

VigiloApplication::VigiloApplication(int &argc, char **argv) : QApplication(beforeTheApplication(argc), argv)
{
    setApplicationName(QStringLiteral("Vigilo"));
    keepWindowsOnScreen(this);
}

} // namespace vigilo
