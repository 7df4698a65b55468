#pragma once

#include <functional>

class QDialog;
class QHBoxLayout;
class QPushButton;

namespace vigilo {

class Messenger;

// The row at the foot of a print window: 印刷 (the default button),
// "PDF に保存…" and 閉じる, to the right. What the two commands throw is
// told through the messenger; 閉じる rejects the window.
struct PrintButtons {
    QPushButton *print = nullptr;
    QPushButton *pdf = nullptr;
    QPushButton *close = nullptr;
    QHBoxLayout *row = nullptr;
};

PrintButtons MakePrintButtons(QDialog *window, Messenger &messenger, std::function<void()> print,
                              std::function<void()> savePdf);

} // namespace vigilo
