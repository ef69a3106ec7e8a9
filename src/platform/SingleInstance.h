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
};

// The instance service start-up uses. Without one installed no other instance
// is ever seen (tests); the program installs a LocalSingleInstance.
SingleInstance& singleInstance();
// Installs the service (nullptr: none). The caller keeps ownership.
void setSingleInstance(SingleInstance* service);

// The real service: a local socket named after the user. Holding the listening
// socket is holding the instance; a socket left behind by a crashed copy is
// detected (nobody answers on it) and taken over.
class LocalSingleInstance : public QObject, public SingleInstance {
    Q_OBJECT
public:
    explicit LocalSingleInstance(const QString& name = defaultName(), QObject* parent = nullptr);
    ~LocalSingleInstance() override;

    bool anotherInstanceRunning() override;
    void setActivationHandler(std::function<void()> handler) override { m_handler = std::move(handler); }

    // A socket path private to the user: in the runtime folder when there is one,
    // else in the temporary folder with the user id in its name.
    static QString defaultName();

private:
    void onNewConnection();

    QString m_name;
    QLocalServer* m_server = nullptr;
    std::function<void()> m_handler;
};
