#include "app/VigiloApplication.h"

namespace vigilo {

VigiloApplication::VigiloApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Vigilo"));
}

} // namespace vigilo
