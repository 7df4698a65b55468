#pragma once

#include "store/rules/FirstSteps.h"

#include <QFrame>

#include <array>

class QLabel;
class QToolButton;

namespace vigilo {

// Above the grid on a first start: where the data will live, and the order
// of work as buttons that open each step's window, ticked when done. The
// teacher closes it, or it goes once the first sheets are printed.
class WelcomePanel : public QFrame {
    Q_OBJECT
public:
    explicit WelcomePanel(const QString &dataDir, QWidget *parent = nullptr);

    void setDone(const FirstStepsDone &done);
    bool isDone(FirstStep step) const { return m_done[static_cast<int>(step)]; }
    QToolButton *stepButton(FirstStep step) const { return m_buttons[static_cast<int>(step)]; }
    QToolButton *closeButton() const { return m_close; }
    QLabel *folderLabel() const { return m_folder; }

    // The caption of a step, with its number: "1. 学級数と人数".
    static QString stepCaption(FirstStep step);

Q_SIGNALS:
    void stepRequested(vigilo::FirstStep step);
    void closeRequested();

private:
    void updateButton(int index);

    std::array<QToolButton *, kFirstStepCount> m_buttons{};
    FirstStepsDone m_done{};
    QToolButton *m_close = nullptr;
    QLabel *m_folder = nullptr;
};

} // namespace vigilo
