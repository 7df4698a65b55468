#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace vigilo {

// Lets a second copy started on the same data folder bring the running
// window to the front (where the window system allows it) before it ends.
class InstanceBeacon : public QObject {
    Q_OBJECT
public:
    explicit InstanceBeacon(const QString &dataDir, QObject *parent = nullptr);
    // The running copy: listen for the second one.
    bool listen();
    // The second copy: wake the running one. False when nobody answered.
    bool wakeRunning() const;

Q_SIGNALS:
    void woken();

private:
    QString m_name;
    QLocalServer *m_server = nullptr;
};

} // namespace vigilo
