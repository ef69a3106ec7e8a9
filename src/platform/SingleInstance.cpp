#include "platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

#include <sys/socket.h>
#include <sys/stat.h>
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

// A folder of the user's own that no one else may enter or change.
bool privateFolder(const QString& folder)
{
    struct stat st;
    return ::lstat(QFile::encodeName(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 077) == 0;
}

// The user id of the program at the other end of a connected local socket.
bool peerUid(qintptr socket, uid_t* uid)
{
    struct ucred cred;
    socklen_t len = sizeof cred;
    if (::getsockopt(int(socket), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return false;
    *uid = cred.uid;
    return true;
}
} // namespace

SingleInstance& singleInstance() { return *g_instance; }
void setSingleInstance(SingleInstance* service) { g_instance = service ? service : &g_none; }

LocalSingleInstance::LocalSingleInstance(const QString& name, QObject* parent) : QObject(parent), m_name(name)
{
    if (m_name.isEmpty()) {
        QString folder;
        m_name = defaultName(&folder);
        if (m_name.isEmpty()) {
            m_problem = Problem::FolderNotPrivate;
            m_problemPath = folder;
        }
    }
}

LocalSingleInstance::~LocalSingleInstance()
{
    if (m_server)
        m_server->close();
}

QString LocalSingleInstance::defaultName(QString* problemFolder)
{
    // The runtime folder is asked for directly: without one Qt would invent a
    // folder and warn about it.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && privateFolder(runtime))
        return QDir::cleanPath(runtime) + QStringLiteral("/lumora.instance");
    // In the shared temporary folder anyone could have made the name first: a
    // folder that is not the user's alone is never used.
    const QString folder = QDir::tempPath() + QStringLiteral("/lumora-%1").arg(uint(::getuid()));
    ::mkdir(QFile::encodeName(folder).constData(), 0700);
    if (!privateFolder(folder)) {
        if (problemFolder)
            *problemFolder = folder;
        return QString();
    }
    return folder + QStringLiteral("/lumora.instance");
}

bool LocalSingleInstance::anotherInstanceRunning()
{
    if (m_name.isEmpty() || (m_server && m_server->isListening()))
        return false;
    {
        QLocalSocket probe;
        probe.connectToServer(m_name);
        if (probe.waitForConnected(1000)) {
            uid_t uid = 0;
            if (!peerUid(probe.socketDescriptor(), &uid) || uid != ::getuid()) {
                // Someone else's program holds the name: it is not a copy of
                // ours, and it must not keep this one from starting.
                probe.abort();
                m_problem = Problem::ForeignSocket;
                m_problemPath = m_name;
                return false;
            }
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
