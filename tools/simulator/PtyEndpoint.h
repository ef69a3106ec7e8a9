#pragma once
#include <QObject>
#include <QString>

class DevicePeer;
class QSocketNotifier;

// The simulator's end of a pseudo-terminal pair. The program under test opens
// the slave device as its serial port; the peer talks through the master.
//
// The endpoint keeps a descriptor of the slave open itself: without it the
// master reads EIO whenever the program closes its port (between recipients,
// after a hang-up), and the notifier would fire without end. The slave starts in
// raw mode so nothing is echoed or translated before the program sets it up.
class PtyEndpoint : public QObject {
    Q_OBJECT
public:
    explicit PtyEndpoint(DevicePeer& peer, QObject* parent = nullptr);
    ~PtyEndpoint() override;

    // Opens the pair; false (with errorString()) when the system refuses.
    bool open();
    QString slavePath() const { return m_slavePath; }
    QString errorString() const { return m_error; }

    // Trace of the traffic on stderr.
    void setTrace(bool on) { m_trace = on; }

private:
    void readMaster();
    void writeMaster(const QByteArray& bytes);

    DevicePeer& m_peer;
    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
    QString m_error;
    bool m_trace = false;
    QSocketNotifier* m_notifier = nullptr;
};
