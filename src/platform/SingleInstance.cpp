#include "platform/SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace {
class NoOtherInstance : public SingleInstance {
public:
    bool anotherInstanceRunning() override { return false; }
    void setActivationHandler(std::function<void()>) override {}
};
NoOtherInstance g_none;
SingleInstance* g_instance = &g_none;

const QByteArray kActivate = "activate\n";
} // namespace

SingleInstance& singleInstance() { return *g_instance; }
void setSingleInstance(SingleInstance* service) { g_instance = service ? service : &g_none; }

LocalSingleInstance::LocalSingleInstance(const QString& name, QObject* parent) : QObject(parent), m_name(name) {}

LocalSingleInstance::~LocalSingleInstance()
{
    if (m_server)
        m_server->close();
}

QString LocalSingleInstance::defaultName()
{
    // The runtime folder is asked for directly: without one Qt would invent a
    // folder and warn about it.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists())
        return runtime + QStringLiteral("/lumora.instance");
    return QDir::tempPath() + QStringLiteral("/lumora-%1.instance").arg(uint(getuid()));
}

bool LocalSingleInstance::anotherInstanceRunning()
{
    if (m_server && m_server->isListening())
        return false;
    {
        QLocalSocket probe;
        probe.connectToServer(m_name);
        if (probe.waitForConnected(1000)) {
            probe.write(kActivate);
            probe.waitForBytesWritten(1000);
            probe.disconnectFromServer();
            return true;
        }
    }
    if (!m_server) {
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, &LocalSingleInstance::onNewConnection);
    }
    if (!m_server->listen(m_name)) {
        // Nobody answered, so the socket file is a leftover of a copy that ended
        // without removing it.
        QLocalServer::removeServer(m_name);
        m_server->listen(m_name);
    }
    return false;
}

void LocalSingleInstance::onNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->readAll().contains(kActivate) && m_handler)
                m_handler();
        });
    }
}
