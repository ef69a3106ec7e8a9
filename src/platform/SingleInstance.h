#pragma once
#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;

// One running copy of the program per user. The first copy claims the
// instance; a later copy finds it taken, asks the running copy to bring its
// main window to the front, and ends.
class SingleInstance {
public:
    virtual ~SingleInstance() = default;
    // True when another copy already holds the instance; that copy has then been
    // asked to activate its main window. False when this copy now holds it.
    virtual bool anotherInstanceRunning() = 0;
    // Called in the running copy when a later copy asks for activation.
    virtual void setActivationHandler(std::function<void()> handler) = 0;

    // Why the check could not be made safely, after anotherInstanceRunning()
    // said false: the program then starts without it and says so.
    enum class Problem {
        None,
        FolderNotPrivate, // the folder for the socket is not the user's alone
        ForeignSocket,    // a program of another user answers at the socket
    };
    virtual Problem problem() const { return Problem::None; }
    // The folder or socket the problem is about.
    virtual QString problemPath() const { return QString(); }
};

// The instance service start-up uses. Without one installed no other instance
// is ever seen (tests); the program installs a LocalSingleInstance.
SingleInstance& singleInstance();
// Installs the service (nullptr: none). The caller keeps ownership.
void setSingleInstance(SingleInstance* service);

// The real service: a local socket in a folder only the user can use. Holding
// the listening socket is holding the instance; a socket left behind by a
// crashed copy is detected (nobody answers on it) and taken over. A folder that
// others can use, or a socket whose peer is another user, is never trusted.
class LocalSingleInstance : public QObject, public SingleInstance {
    Q_OBJECT
public:
    // Uses the socket at `name`, or, with an empty name, the default one.
    explicit LocalSingleInstance(const QString& name = QString(), QObject* parent = nullptr);
    ~LocalSingleInstance() override;

    bool anotherInstanceRunning() override;
    void setActivationHandler(std::function<void()> handler) override { m_handler = std::move(handler); }

    Problem problem() const override { return m_problem; }
    QString problemPath() const override { return m_problemPath; }

    // A socket path private to the user: in the runtime folder when it is the
    // user's alone, else in a folder "lumora-<uid>" of the temporary folder,
    // made 0700 when missing. An existing folder must be a real folder of the
    // user's with no rights for others; otherwise the name is empty and
    // *problemFolder tells which folder failed.
    static QString defaultName(QString* problemFolder = nullptr);

private:
    void onNewConnection();

    QString m_name;
    Problem m_problem = Problem::None;
    QString m_problemPath;
    QLocalServer* m_server = nullptr;
    std::function<void()> m_handler;
};
