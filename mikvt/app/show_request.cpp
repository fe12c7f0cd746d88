/*
 * Carries the one-line show request between two starts of the companion over a local socket.
 * listen runs in the running instance and calls the show callback when a peer sends exactly kShow.
 * send connects, writes that line and waits at most a second for each step.
 */
#include "show_request.h"

#include <rt/process.h>

#include <QLocalServer>
#include <QLocalSocket>

namespace mikvt {

namespace {
constexpr QByteArrayView kShow = "show\n";
}

ShowRequests::ShowRequests(std::function<void()> show, QObject* parent)
    : QObject(parent), m_show(std::move(show)) {}

ShowRequests::~ShowRequests() = default;

QString ShowRequests::socketPath() {
    return rt::singleInstanceLockPath(QStringLiteral("tarnokwelv")) + QStringLiteral(".show");
}

bool ShowRequests::listen(const QString& path) {
    // A socket file left by an instance that died would make listen fail, so it is removed first.
    QLocalServer::removeServer(path);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = m_server->nextPendingConnection()) {
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                if (!peer->canReadLine())
                    return;
                const QByteArray line = peer->readLine(16);
                // Each connection carries one request: the peer is dropped after its first line
                // and deletes itself on disconnect; a longer or different line does nothing.
                peer->disconnectFromServer();
                if (line == kShow && m_show)
                    m_show();
            });
        }
    });
    return m_server->listen(path);
}

bool ShowRequests::send(const QString& path) {
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(1000))
        return false;
    socket.write(kShow.data(), kShow.size());
    const bool written = socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    return written;
}

} // namespace mikvt
