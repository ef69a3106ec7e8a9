#pragma once
#include "platform/Comm1.h"
#include "send/SerialLine.h"
#include "settings/SettingsControlTexts.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>

// Sending through the Nokia Cellular Data Card DTP-2 on the serial port: the
// card's own text dialogue, one submission per marked recipient.

// The message bytes the card expects: the Finnish and Swedish letters in IBM code
// page 437 (Ä 142, Ö 153, Å 143, ä 132, ö 148, å 134), a carriage return as one
// space, line feeds dropped (so a typed line break becomes one space), every
// other character as its Windows-1252 byte.
QByteArray ToCardCharacterSet(const QString& text);

// The part of the serial port the dialogue uses. Every operation may throw
// CommError (a port that cannot be opened, or a read or write after the port was
// closed, for example by the user's cancel); the send does not catch it.
class DataCardPort {
public:
    virtual ~DataCardPort() = default;
    virtual void open() = 0;                          // InputLen 0, then PortOpen true
    virtual void close() = 0;                         // PortOpen false
    virtual void output(const QByteArray& bytes) = 0; // queues, returns at once
    virtual QByteArray input() = 0;                   // everything received since the last call
};

// The program's serial component as the card's port.
class Comm1DataCardPort : public DataCardPort {
public:
    explicit Comm1DataCardPort(Comm1& comm) : m_comm(comm) {}
    void open() override
    {
        m_comm.InputLen(0);
        m_comm.PortOpen(true);
    }
    void close() override { m_comm.PortOpen(false); }
    void output(const QByteArray& bytes) override { m_comm.Output(bytes); }
    QByteArray input() override { return m_comm.Input(); }

private:
    Comm1& m_comm;
};

// The send driver's serial line as the card's port, so that the driver's error
// exit and its cancel close the same port the card is talking on.
class SerialLineDataCardPort : public DataCardPort {
public:
    explicit SerialLineDataCardPort(SerialLine& line) : m_line(line) {}
    void open() override { m_line.open(); }
    void close() override { m_line.close(); }
    void output(const QByteArray& bytes) override { m_line.output(bytes); }
    QByteArray input() override { return m_line.input(); }

private:
    SerialLine& m_line;
};

// Everything one data-card send needs besides the port.
struct DataCardJob {
    SettingsControlTexts settings;                     // `Option3D1` choice and `numero1`..`numero4`
    QString directoryFile;                             // path of "vastaan.dat"
    QString message;                                   // text of `viesti`
    std::function<void(const QString&)> addResultLine; // `List1` of the progress panel
    std::function<void(const QString&)> addLogLine;    // the send log (`AppendLogLine`)
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); }; // log time stamps
    QByteArray* receiveBuffer = nullptr; // the caller's receive buffer; a buffer of its own when null
};

// The log line of a result line: "dd.mm.yy hh:nn", a space, the result line.
QString dataCardLogLine(const QDateTime& when, const QString& resultLine);

// Runs one whole data-card send: opens the port, enters the card's message mode
// ("at*c"), sets the service centre ("SCA="), submits the message to every
// marked recipient of the directory file in file order ("send", number, message +
// Ctrl-Z), leaves the mode ("Exit") and closes the port. Each recipient gets one
// result line and one log line. A card that does not answer "at*c", or a missing
// or refused service-centre number, ends the send with a message box and no line.
//
// Throws CommError from the port (including a port closed by a cancel while a
// wait yields) and std::runtime_error when the directory file cannot be read;
// the caller's error exit then closes the port. The directory file is closed
// before the exception leaves.
void SendByDataCard(DataCardPort& port, const DataCardJob& job);

inline void SendByDataCard(Comm1& comm, const DataCardJob& job)
{
    Comm1DataCardPort port(comm);
    SendByDataCard(port, job);
}

class SendDriver;

// The data card's send as the send driver runs it for the DTP profile: over the
// driver's serial line and receive buffer, every result line reported through
// the driver (a line in the progress panel and a stamped line in the send log).
// Exceptions leave as from the other overloads, for the driver's error exit.
void SendByDataCard(SendDriver& driver, const SettingsControlTexts& settings, const QString& directoryFile,
                    const QString& message);
