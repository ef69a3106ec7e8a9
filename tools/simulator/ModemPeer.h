#pragma once
#include "DevicePeer.h"

#include <QJsonObject>
#include <QSet>
#include <QString>

#include <functional>
#include <random>

// A Hayes modem with a UCP service centre behind it.
//
// Command mode: every line ending in CR that starts with "AT" gets "OK" (nothing
// is echoed); "ATD..." dials. What the dial brings is configurable: "CONNECT"
// after a delay, nothing at all, "NO CARRIER" or "BUSY". Online, on the DMS
// network the packet network asks "MERIVOX" and confirms the address line with
// "Com"; then STX..ETX frames go to the service centre, which answers each one
// (or stays silent, or answers garbage, when told). "+++" returns to command
// mode, where "ATH" hangs up.
//
// Hostile modes stand for a broken or malicious device instead (see Hostile).
// Their noise is drawn from a generator seeded with `seed`, so a trial can be
// repeated byte for byte.
class ModemPeer : public DevicePeer {
    Q_OBJECT
public:
    enum class Dial { Connect, Silent, NoCarrier, Busy };
    enum class Answer { Normal, None, Garbled };
    enum class Hostile {
        None,
        Random,             // every reply, the packet network's prompt and every answer are noise;
                            // a dial still brings its connect message, wrapped in noise
        RandomDial,         // the same, and a dial brings only noise
        Flood,              // a dial brings the connect message, then noise without end; deaf after it
        FloodFrame,         // normal until a frame comes, then noise without end instead of the answer
        CloseInCommandMode, // the device vanishes when the first command line comes
        CloseAfterConnect,  // the device vanishes right after the connect message
        CloseMidFrame,      // the device vanishes half-way through the centre's answer frame
        CloseAfterAnswer,   // the device vanishes right after the centre's whole answer
    };

    struct Options {
        Dial dial = Dial::Connect;
        int connectDelayMs = 300;
        QString connectText = QStringLiteral("CONNECT 9600");
        bool dms = false;
        int promptDelayMs = 1200; // from CONNECT to the packet network's prompt
        Answer answer = Answer::Normal;
        int answerDelayMs = 0;
        QSet<QByteArray> refused;
        Hostile hostile = Hostile::None;
        quint32 seed = 1;
        int closeDelayMs = 50; // from the last bytes written to the device vanishing
    };

    // Names of the hostile modes on the command line ("random", "flood", ...).
    static bool hostileFromName(const QString& name, Hostile* out);

    explicit ModemPeer(Options options);

    void received(const QByteArray& bytes) override;
    QByteArray more() override;

    // Runs `f` after `ms` milliseconds; a QTimer unless replaced (tests put the
    // modem's delays on their own clock).
    using Scheduler = std::function<void(int ms, std::function<void()> f)>;
    void setScheduler(Scheduler s) { m_schedule = std::move(s); }

    // Called with one record per accepted message: trn, recipient, sender, text,
    // amsg, packet network address (DMS) and the time received (ms since epoch).
    void onAccepted(std::function<void(const QJsonObject&)> f) { m_onAccepted = std::move(f); }

    enum class State { Command, Dialling, NetworkPrompt, Online };
    State state() const { return m_state; }
    int dials() const { return m_dials; }
    int hangUps() const { return m_hangUps; }

private:
    void commandLine(const QByteArray& line);
    void connected();
    void onlineByte(char c);
    void frame(const QByteArray& body);
    void reply(const QByteArray& text);
    bool noisy() const;
    // 1 to 64 random bytes, one in three from the framing and line-end bytes.
    QByteArray noise();
    void startFlood();

    Options m_options;
    State m_state = State::Command;
    QByteArray m_line;
    QByteArray m_frame;
    bool m_inFrame = false;
    QByteArray m_escape;
    QString m_packetAddress;
    bool m_offHook = false; // a call is up (online, or in command mode after "+++")
    int m_dials = 0;
    int m_hangUps = 0;
    int m_call = 0; // numbers each call so a stale timer of an old call does nothing
    std::function<void(const QJsonObject&)> m_onAccepted;
    Scheduler m_schedule;
    std::mt19937 m_random;
    QByteArray m_flood;  // non-empty while flooding: what more() hands out
    bool m_deaf = false; // hears nothing any more (a flooding modem)
};
