#pragma once
// A second start asks the running companion to show its word window, which
// may be hidden with no key left to bring it back. The first instance
// listens on a local socket beside its instance lock; only "show" is
// understood.
#include <QObject>
#include <QString>
#include <functional>

class QLocalServer;

namespace mikvt {

class ShowRequests : public QObject {
    Q_OBJECT
public:
    explicit ShowRequests(std::function<void()> show, QObject* parent = nullptr);
    ~ShowRequests() override;

    // The socket beside the companion's instance lock.
    static QString socketPath();
    // The lock is held: a socket left by a dead instance is removed first.
    bool listen(const QString& path = socketPath());
    // From the second instance; false when nobody listens.
    static bool send(const QString& path = socketPath());

private:
    std::function<void()> m_show;
    QLocalServer* m_server = nullptr;
};

} // namespace mikvt
