#include "app/VigiloApplication.h"

#include "widgets/Messenger.h"
#include "store/VigiloError.h"

namespace vigilo {

VigiloApplication::VigiloApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Vigilo"));
}

bool VigiloApplication::notify(QObject *receiver, QEvent *event)
{
    QString message;
    try {
        return QApplication::notify(receiver, event);
    } catch (const VigiloError &e) {
        message = e.message();
    } catch (const std::exception &e) {
        message = QString::fromLocal8Bit(e.what());
    }
    if (m_messenger)
        m_messenger->error(activeWindow(), message);
    return false;
}

} // namespace vigilo
