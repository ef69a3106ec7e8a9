/*
 * Runs the test SMPP server as a child process on a free port and reads back the JSON lines it
 * records into a temporary directory. The constructor blocks until the server reports its port or
 * the wait times out; a port of 0 means it did not start.
 */
#include "SmppServerProcess.h"

#include <QFile>
#include <QJsonDocument>
#include <QTcpServer>

SmppServerProcess::SmppServerProcess(const QStringList& arguments)
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // With port 0 the server picks its own port and prints it; stderr goes straight through, so
    // stdout carries only lines like this one.
    m_process.start(QStringLiteral(SMPP_SERVER),
                    QStringList{"--port", "0", "--record", m_dir.filePath("record.jsonl")} + arguments);
    if (!m_process.waitForStarted(5000))
        return;
    while (m_process.waitForReadyRead(5000)) {
        const QByteArray line = m_process.readLine().trimmed();
        if (line.startsWith("LISTENING ")) {
            // mid(10) skips the ten characters of "LISTENING " and keeps the port number.
            m_port = quint16(line.mid(10).toUInt());
            return;
        }
    }
}

SmppServerProcess::~SmppServerProcess()
{
    m_process.kill();
    m_process.waitForFinished(5000);
}

QVector<QJsonObject> SmppServerProcess::events() const
{
    QVector<QJsonObject> out;
    QFile f(m_dir.filePath("record.jsonl"));
    if (!f.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray& line : f.readAll().split('\n')) {
        // The split after the last newline leaves an empty element, and it is skipped here. A line
        // that does not parse becomes an empty object.
        if (!line.isEmpty())
            out.push_back(QJsonDocument::fromJson(line).object());
    }
    return out;
}

QVector<QJsonObject> SmppServerProcess::events(const QString& kind) const
{
    QVector<QJsonObject> out;
    for (const QJsonObject& e : events()) {
        if (e.value("event").toString() == kind)
            out.push_back(e);
    }
    return out;
}

quint16 closedLoopbackPort()
{
    // Binding to port 0 makes the system pick an unused port, and closing the server leaves
    // nothing listening on it.
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    const quint16 port = s.serverPort();
    s.close();
    return port;
}
