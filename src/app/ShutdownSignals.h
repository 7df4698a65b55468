#pragma once

#include <QObject>

class QSocketNotifier;
class QWidget;

namespace vigilo {

// Turns SIGTERM, SIGHUP and SIGINT (log-out, shut-down, a closed terminal)
// into a signal on the event loop, so that the program closes as through
// its close box instead of ending on the spot. The handler only writes one
// byte into a pipe; everything else happens in the loop. Nothing on
// platforms without these signals (Windows ends a session through the
// session manager instead).
class ShutdownSignals : public QObject {
    Q_OBJECT
public:
    explicit ShutdownSignals(QObject *parent = nullptr);
    ~ShutdownSignals() override;

    // Whether the signals are caught (false if the pipe could not be made).
    bool isActive() const { return m_notifier != nullptr; }

Q_SIGNALS:
    void closeRequested(int signalNumber);

private:
    void readPipe();
    QSocketNotifier *m_notifier = nullptr;
};

// Gives up whatever the teacher has open (menus, message boxes, dialogs) as
// their Cancel would, except keep and its ancestors' own close: what a close
// asked for by the system does before the closing sequence.
void DismissOpenWindows(const QWidget *keep);

// A write to a file above the size limit fails with an error instead of
// killing the program, so that the save reports it.
void IgnoreFileSizeSignal();

} // namespace vigilo
