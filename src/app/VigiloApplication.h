#pragma once

#include <QApplication>

namespace vigilo {

class Messenger;

// The application object. Errors never reach it: every handler that can
// fail catches at its own edge (runShowingErrors, guarded).
//
// At a fractional display scale (125 %, 150 %) Qt scales by the exact
// factor (Qt::HighDpiScaleFactorRoundingPolicy::PassThrough, set here
// before the application exists so that no platform default decides): the
// windows, the grid's pixel-sized cells and their fonts grow together. A
// rounded factor (Round, Floor) would keep one-pixel lines whole, but at
// 125 % it leaves the widgets at 100 % with the fonts at 120 dpi, too large
// for the cells, and Round makes 150 % a factor of 2 on which a 1366 × 768
// screen holds no window of the program.
//
// Every window it shows is kept on its screen (keepWindowsOnScreen).
class VigiloApplication : public QApplication {
    Q_OBJECT
public:
    VigiloApplication(int &argc, char **argv);
};

} // namespace vigilo
