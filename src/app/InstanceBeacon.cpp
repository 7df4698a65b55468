/*
 * Names a local socket after the data folder so that copies started on the same folder can meet.
 * The copy that listens emits woken for each incoming connection. A later copy only connects, then
 * disconnects.
 */
#include "app/InstanceBeacon.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

namespace vigilo {

namespace {
constexpr int kWakeTimeoutMs = 1000;
}

InstanceBeacon::InstanceBeacon(const QString &dataDir, QObject *parent) : QObject(parent)
{
    // canonicalPath is empty for a folder that does not exist, so the absolute path stands in. The
    // hex hash keeps the name short and free of path separators.
    const QString folder = QDir(dataDir).canonicalPath().isEmpty() ? QDir(dataDir).absolutePath()
                                                                  : QDir(dataDir).canonicalPath();
    m_name = QStringLiteral("vigilo-")
        + QString::fromLatin1(QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex().left(20));
}

bool InstanceBeacon::listen()
{
    m_server = new QLocalServer(this);
    // UserAccessOption limits connections to the same user.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Only the holder of the folder's lock gets here: an old name is a crash's.
    QLocalServer::removeServer(m_name);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *s = m_server->nextPendingConnection()) {
            s->deleteLater();
            Q_EMIT woken();
        }
    });
    return m_server->listen(m_name);
}

bool InstanceBeacon::wakeRunning() const
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(kWakeTimeoutMs))
        return false;
    socket.disconnectFromServer();
    return true;
}

} // namespace vigilo
