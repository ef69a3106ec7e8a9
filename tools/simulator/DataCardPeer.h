#pragma once
#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>

// The card's side of the Nokia Cellular Data Card DTP-2 text dialogue, as the
// program drives it:
//
//   "at*c" CR              -> "SMS>"                    (enters the message mode)
//   "SCA=" number CR       -> "SMS>", or "ERROR" "SMS>" for a refused or malformed number
//   "send" CR              -> "TO (TEL.NO):"
//   number CR              -> "... QUIT):"              (the message prompt)
//   message bytes Ctrl-Z   -> "MESSAGE SENT" "SMS>", or "ERROR" "SMS>"
//   "Exit" CR              -> "OK"                      (back to the command mode)
//
// It checks what it receives strictly: a message may hold only printable ASCII
// and the letters of IBM code page 437, no carriage return or line feed, at most
// 160 bytes; anything else is answered with "ERROR" and recorded as refused.
struct DataCardPeerOptions {
    QSet<QByteArray> refuseCentre;         // "SCA=" numbers answered with "ERROR"
    QSet<QByteArray> noPromptFor;          // recipient numbers that get no message prompt
    QSet<QByteArray> errorAfterMessageFor; // recipient numbers whose message gets "ERROR"
    bool errorAfterEveryMessage = false;   // every message gets "ERROR"
    bool silent = false;                   // never answers anything
};

// One message the card was given, delivered or refused.
struct CardMessage {
    QByteArray centre; // the service centre set with "SCA=" (empty if none was set)
    QByteArray to;     // recipient number as received
    QByteArray bytes;  // message bytes, without the Ctrl-Z
    bool delivered = false;
    QString problem;         // why it was refused
    QString text() const;    // the bytes read as code page 437
    QByteArray json() const; // one line of JSON, no line end
};

class DataCardPeer {
public:
    explicit DataCardPeer(DataCardPeerOptions options = {});

    // Takes the bytes the program sent; returns the card's answer to them.
    QByteArray receive(const QByteArray& bytes);

    const QByteArray& received() const { return m_received; }
    const QList<QByteArray>& commands() const { return m_commands; } // every line received, without CR
    const QList<CardMessage>& messages() const { return m_messages; }
    QList<CardMessage> delivered() const;

    // Called for every message once the card has decided on it.
    std::function<void(const CardMessage&)> onMessage;

    static constexpr int maxMessageBytes = 160;
    static const QByteArray messagePrompt;

private:
    enum class State { Command, Sms, Number, Message };
    QByteArray handleLine(const QByteArray& line);
    QByteArray finishMessage();

    DataCardPeerOptions m_options;
    State m_state = State::Command;
    QByteArray m_line;
    QByteArray m_centre;
    QByteArray m_to;
    QByteArray m_message;
    QByteArray m_received;
    QList<QByteArray> m_commands;
    QList<CardMessage> m_messages;
};

// A pseudo-terminal whose master side plays the card. The slave side is the
// device the program opens; the pty keeps one slave descriptor of its own open,
// so the program may close and reopen the port without the master seeing a
// hang-up, and uses it to learn when an answer has reached the slave side.
class CardPty {
public:
    CardPty(); // throws std::runtime_error when no pseudo-terminal can be made
    ~CardPty();
    CardPty(const CardPty&) = delete;
    CardPty& operator=(const CardPty&) = delete;

    QString slavePath() const { return m_slavePath; }

    // Waits up to timeoutMs for bytes from the program, hands everything that
    // has arrived to the peer and writes its answer, then waits (briefly) until
    // that answer is readable on the slave side. False once the pty is closed.
    bool pump(DataCardPeer& peer, int timeoutMs);

    // The device vanishes: both ends are closed, the program's next access fails.
    void close();
    bool isOpen() const { return m_master >= 0; }

private:
    int m_master = -1;
    int m_slaveKeep = -1;
    QString m_slavePath;
};
