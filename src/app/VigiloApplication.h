#pragma once

#include <QApplication>

namespace vigilo {

class Messenger;

// The application object. An error that escapes any event handler is shown
// in the error box and the event loop goes on, instead of ending the program.
class VigiloApplication : public QApplication {
    Q_OBJECT
public:
    VigiloApplication(int &argc, char **argv);
    void setMessenger(Messenger *messenger) { m_messenger = messenger; }
    bool notify(QObject *receiver, QEvent *event) override;

private:
    Messenger *m_messenger = nullptr;
};

} // namespace vigilo
