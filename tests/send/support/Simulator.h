#pragma once
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

// Runs lumora-sim as a child process for the length of a test.
class Simulator {
public:
    // Starts it with the given options plus a log file; waits for the device path.
    explicit Simulator(const QStringList& options);
    ~Simulator();

    bool started() const { return !m_device.isEmpty(); }
    QString device() const { return m_device; }
    // The accepted messages so far, one record each.
    QList<QJsonObject> accepted() const;
    // Ends the simulator at once (the device vanishes).
    void kill();
    qint64 processId() const { return m_process.processId(); }
    QProcess& process() { return m_process; }
    QString errors() { return QString::fromLocal8Bit(m_process.readAllStandardError()); }

private:
    QProcess m_process;
    QString m_device;
    QString m_log;
};
