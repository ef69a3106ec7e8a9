#pragma once
#include "settings/ProfileSettings.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// What a connection test found, line by line, in the words of the edition.
struct ConnectionTestReport {
    bool ok = false;        // every step answered as it should
    bool cancelled = false; // cancel() ended it
    QStringList lines;
};

// The strength of a +CSQ answer: rssi 0..31 is -113 + 2 * rssi dBm, shown as
// 0..5 bars ((rssi + 5) / 6 up to 5: 0 none, 1..6 one, 25 and up all five); 99 (and anything
// outside 0..31) is unknown.
struct SignalStrength {
    int bars = 0;
    int dBm = 0;
};
std::optional<SignalStrength> signalStrengthOf(int rssi);

// Tries a serial port with the values of a settings dialog, not the saved file:
// opens the port they name with their line settings and flow control, sends
// "AT" and reports the answer; for the AT profile it also asks the maker and
// model (AT+CGMI, AT+CGMM), the SIM state (AT+CPIN?), the registration
// (AT+CREG?) and the signal (AT+CSQ). It only asks: it changes no setting of
// the device (echo stays as it is; the echoed command is left out of the
// answers) and writes no file.
//
// run() waits through the clock layer, so windows stay live and a cancel button
// can call cancel(); each answer is waited for at most kAnswerSeconds, and the
// first unanswered command ends the test.
class SerialConnectionTest {
public:
    static constexpr double kAnswerSeconds = 3;

    // `indexFile` maps COM1..COM4 (empty: the program's index file).
    SerialConnectionTest(ProfileSettings settings, bool atProfile, QString indexFile = QString());

    ConnectionTestReport run();
    void cancel() { m_cancelled = true; }

private:
    enum class Answer { Ok, Error, None, Cancelled };
    // Sends the command and waits for its final result; *text receives the
    // information lines of the answer (echo and result left out).
    Answer ask(class Comm1& comm, const QByteArray& command, QStringList* text);

    ProfileSettings m_settings;
    bool m_atProfile;
    QString m_indexFile;
    bool m_cancelled = false;
};
