#pragma once
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>

// Runs the test SMPP server (tools/smppserver) on a free loopback port for one
// test and reads back what it recorded.
class SmppServerProcess {
public:
    explicit SmppServerProcess(const QStringList& arguments = {});
    ~SmppServerProcess();

    bool started() const { return m_port != 0; }
    quint16 port() const { return m_port; }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }

    // Every recorded event; those of one kind ("message", "refused", "bind", "error", ...).
    QVector<QJsonObject> events() const;
    QVector<QJsonObject> events(const QString& kind) const;

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
};

// A loopback port on which nothing listens (bound once, then closed).
quint16 closedLoopbackPort();
