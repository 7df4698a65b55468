#pragma once

#include <QApplication>

namespace vigilo {

class Messenger;

// The application object. Errors never reach it: every handler that can
// fail catches at its own edge (runShowingErrors, guarded).
class VigiloApplication : public QApplication {
    Q_OBJECT
public:
    VigiloApplication(int &argc, char **argv);
};

} // namespace vigilo
