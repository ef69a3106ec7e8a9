/*
 * Starts the external simulator with the given options and a log file with a unique name in the
 * temp directory. The first line of its standard output is read as the device path. Destruction
 * kills the process and removes the log. accepted() reads the log as one JSON object per non-blank
 * line.
 */
#include "Simulator.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QUuid>

Simulator::Simulator(const QStringList& options)
{
    m_log = QDir::temp().filePath("lumora-sim-" + QUuid::createUuid().toString(QUuid::Id128) + ".json");
    m_process.start(QStringLiteral(LUMORA_SIM_PATH), options + QStringList{"--log", m_log});
    // If the process does not start, the device stays empty, so started() reports false.
    if (!m_process.waitForStarted(5000))
        return;
    while (!m_process.canReadLine() && m_process.waitForReadyRead(5000)) {
    }
    m_device = QString::fromLocal8Bit(m_process.readLine()).trimmed();
}

Simulator::~Simulator()
{
    kill();
    QFile::remove(m_log);
}

void Simulator::kill()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QList<QJsonObject> Simulator::accepted() const
{
    QList<QJsonObject> out;
    QFile f(m_log);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (!line.trimmed().isEmpty())
            out.append(QJsonDocument::fromJson(line).object());
    return out;
}
