#include "app/VigiloApplication.h"

#include "widgets/Messenger.h"

namespace vigilo {

VigiloApplication::VigiloApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Vigilo"));
}

bool VigiloApplication::notify(QObject *receiver, QEvent *event)
{
    bool handled = false;
    runShowingErrors(m_messenger, activeWindow(), [&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

} // namespace vigilo
