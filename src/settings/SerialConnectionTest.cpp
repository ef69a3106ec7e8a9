/*
 * Tests a serial port with settings from a dialog. run() maps the port name to a device,
 * configures and opens the port, and builds a list of steps, each an AT command with an optional
 * line formatter. It sends each command through ask(), which polls Comm1 and parses the answer
 * until a final result, a cancel or the timeout. The helpers in the anonymous namespace turn
 * information lines into report texts. m_cancelled is set by cancel() and is read on each poll of
 * ask().
 */
#include "settings/SerialConnectionTest.h"

#include "platform/AtAnswer.h"
#include "platform/Clock.h"
#include "platform/Comm1.h"
#include "platform/Logging.h"
#include "settings/ConnectionTestTexts.h"

#include <algorithm>
#include <utility>

namespace {

// The value of the information line "+NAME: value", or nothing when the
// answer holds no such line.
std::optional<QString> valueOf(const QStringList& lines, const QString& name)
{
    // "+CPIN" becomes the prefix "+CPIN:", so "+CPIN: READY" yields "READY"; the first matching
    // line wins.
    const QString prefix = name + QLatin1Char(':');
    for (const QString& line : lines)
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed();
    return std::nullopt;
}

QString simStateText(const QString& state)
{
    const ConnectionTestTexts& t = connectionTestTexts();
    if (state == QLatin1String("READY"))
        return t.simReady;
    if (state == QLatin1String("SIM PIN"))
        return t.simPin;
    if (state == QLatin1String("SIM PUK"))
        return t.simPuk;
    // A state without its own text is shown as the device sent it, for example "SIM PIN2".
    return state;
}

// "+CREG: <n>,<stat>[,...]" and the unsolicited form "+CREG: <stat>".
QString registrationText(const QString& value)
{
    const QStringList fields = value.split(QLatin1Char(','));
    bool ok = false;
    // "0,1" takes the second field, giving 1. The unsolicited "1" takes the only field. A
    // non-number or a number outside the table shows the raw value.
    const int stat = (fields.size() >= 2 ? fields[1] : fields[0]).trimmed().toInt(&ok);
    const auto& states = connectionTestTexts().registrationStates;
    return ok && stat >= 0 && stat < int(states.size()) ? states[size_t(stat)] : value;
}

QString signalText(const QString& value)
{
    const ConnectionTestTexts& t = connectionTestTexts();
    bool ok = false;
    // "17,99" gives rssi 17. An empty value fails toInt and reads as unknown strength.
    const int rssi = value.section(QLatin1Char(','), 0, 0).trimmed().toInt(&ok);
    const std::optional<SignalStrength> s = ok ? signalStrengthOf(rssi) : std::nullopt;
    return s ? t.signal.arg(s->bars).arg(s->dBm) : t.signalUnknown;
}

} // namespace

std::optional<SignalStrength> signalStrengthOf(int rssi)
{
    if (rssi < 0 || rssi > 31)
        return std::nullopt;
    // rssi 17 gives min(5, 22 / 6) = 3 bars and -113 + 34 = -79 dBm. rssi 0 gives 0 bars and -113
    // dBm. rssi 31 gives min(5, 6) = 5 bars and -51 dBm.
    return SignalStrength{std::min(5, (rssi + 5) / 6), -113 + 2 * rssi};
}

SerialConnectionTest::SerialConnectionTest(ProfileSettings settings, bool atProfile, QString indexFile)
    : m_settings(std::move(settings)), m_atProfile(atProfile), m_indexFile(std::move(indexFile))
{
}

SerialConnectionTest::Answer SerialConnectionTest::ask(Comm1& comm, const QByteArray& command, QStringList* text)
{
    comm.Output(command + '\r');
    Clock& clock = currentClock();
    const double start = clock.secondsSinceMidnight();
    QByteArray received;
    for (;;) {
        // Input accumulates, and the whole buffer is parsed again on each pass, so an answer split
        // over several reads still completes.
        received += comm.Input();
        const AtAnswer answer = parseAtAnswer(received);
        // The final result is checked before the cancel flag, so an answer that has already
        // arrived is still used.
        if (answer.final != AtAnswer::Final::None) {
            // The device echoes the command (the test does not turn that off).
            text->clear();
            for (const QByteArray& line : answer.lines)
                if (line != command)
                    *text << QString::fromLatin1(line);
            if (answer.final == AtAnswer::Final::Ok)
                return Answer::Ok;
            *text << QString::fromLatin1(answer.finalLine);
            return Answer::Error;
        }
        if (m_cancelled)
            return Answer::Cancelled;
        const double elapsed = clock.secondsSinceMidnight() - start;
        // secondsSinceMidnight restarts at midnight, so a negative elapsed time is treated as a
        // timeout rather than waiting on.
        if (elapsed < 0 || elapsed >= kAnswerSeconds) // past midnight or out of time
            return Answer::None;
        // Control goes back to the clock layer between polls, and cancel() can run during that
        // time.
        clock.yield();
    }
}

ConnectionTestReport SerialConnectionTest::run()
{
    const ConnectionTestTexts& t = connectionTestTexts();
    ConnectionTestReport report;
    Comm1 comm(m_indexFile);
    // A name that maps to no device ends the test with a single line, and ok stays false.
    const std::optional<QString> device = serialDeviceOf(m_settings.portti, comm);
    if (!device) {
        report.lines << t.notAPort.arg(m_settings.portti);
        return report;
    }
    // Configured before opening; values the component refuses are logged and skipped.
    configureSerialPort(comm, m_settings);
    try {
        comm.DevicePath(*device);
        comm.InputLen(0);
        comm.PortOpen(true);
    } catch (const CommError& e) {
        qCWarning(lcSerial) << "connection test:" << e.what();
        report.lines << t.portNotOpened.arg(m_settings.portti, QString::fromLocal8Bit(e.what()));
        return report;
    }
    report.lines << t.portOpened.arg(m_settings.portti, *device);

    // Each command, and the line of the report its answer makes.
    using Line = QString (*)(const QStringList&);
    // Plain "AT" has no formatter, so its answer always goes through the generic answer line.
    std::vector<std::pair<QByteArray, Line>> steps{{"AT", nullptr}};
    if (m_atProfile) {
        steps.emplace_back("AT+CGMI",
                           [](const QStringList& a) { return connectionTestTexts().maker.arg(a.join(' ')); });
        steps.emplace_back("AT+CGMM",
                           [](const QStringList& a) { return connectionTestTexts().model.arg(a.join(' ')); });
        steps.emplace_back("AT+CPIN?", [](const QStringList& a) {
            // Without a "+CPIN" line, the joined answer is used as the state.
            return connectionTestTexts().sim.arg(simStateText(valueOf(a, "+CPIN").value_or(a.join(' '))));
        });
        steps.emplace_back("AT+CREG?", [](const QStringList& a) {
            return connectionTestTexts().registration.arg(registrationText(valueOf(a, "+CREG").value_or(a.join(' '))));
        });
        // Without a "+CSQ" line, the empty value gives the unknown-signal text.
        steps.emplace_back("AT+CSQ", [](const QStringList& a) { return signalText(valueOf(a, "+CSQ").value_or("")); });
    }
    // ok starts true and is cleared by any step that does not end in OK.
    report.ok = true;
    try {
        for (const auto& [command, line] : steps) {
            QStringList answer;
            const Answer a = ask(comm, command, &answer);
            if (a == Answer::Cancelled) {
                report.cancelled = true;
                report.ok = false;
                report.lines << t.cancelled;
                break;
            }
            if (a == Answer::None) {
                report.ok = false;
                // For example, "AT" and 3 seconds.
                report.lines << t.noAnswer.arg(QLatin1String(command)).arg(kAnswerSeconds);
                break;
            }
            // An error result, or a step with no formatter, writes the generic line. ok survives
            // only for Ok. An OK answer with no information lines is shown as "OK".
            if (a == Answer::Error || !line) {
                report.ok = report.ok && a == Answer::Ok;
                report.lines << t.answer.arg(QLatin1String(command),
                                             (answer.isEmpty() ? QStringList{"OK"} : answer).join(' '));
                continue;
            }
            report.lines << line(answer);
        }
    } catch (const CommError& e) {
        // The device went away during the test (unplugged, the other end closed).
        qCWarning(lcSerial) << "connection test:" << e.what();
        // A CommError mid-test ends the remaining steps and reuses the port-not-opened text with
        // the system's reason.
        report.ok = false;
        report.lines << t.portNotOpened.arg(m_settings.portti, QString::fromLocal8Bit(e.what()));
    }
    // Closed on every path after a successful open; the earlier returns happen before the port was
    // open.
    comm.PortOpen(false);
    return report;
}
