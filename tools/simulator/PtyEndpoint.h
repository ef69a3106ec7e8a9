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
//
// Output to the program is queued and written as the pty takes it, so a peer
// that talks faster than the program reads never blocks the simulator: it keeps
// hearing the program. A peer that talks without end is asked for more
// whenever the queue runs dry.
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

    // The device vanishes: both descriptors are closed, so the program's next
    // read or write on its port fails, and the device path is gone.
    void close();
    bool isOpen() const { return m_master >= 0; }

signals:
    void closed();

private:
    void readMaster();
    void writeMaster(const QByteArray& bytes);
    void flush();

    DevicePeer& m_peer;
    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
    QString m_error;
    bool m_trace = false;
    QSocketNotifier* m_notifier = nullptr;
    QSocketNotifier* m_writeNotifier = nullptr;
    QByteArray m_pending;   // written by the peer, not yet taken by the pty
    qint64 m_moreBytes = 0; // written on the peer's own account (more()), for the trace
};
