// lumora-sim: a modem with a UCP service centre behind it, on a pseudo-terminal.
// Prints the slave device path on the first line of standard output; point the
// program's serial port at it (see the README) and send.

#include "ModemPeer.h"
#include "PhonePeer.h"
#include "PtyEndpoint.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>

#include <csignal>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {
// Installed below for SIGINT and SIGTERM; it stops the event loop so that app.exec() returns and
// the symbolic link is removed before main ends.
void quitOnSignal(int) { QCoreApplication::quit(); }
} // namespace

int main(int argc, char** argv)
{
    // The application object must exist before the parser processes the arguments and before the
    // endpoint's closed signal is connected to quit.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lumora-sim"));

    QCommandLineParser p;
    p.setApplicationDescription(
        QStringLiteral("Hayes modem and UCP service centre, or a GSM phone, on a pseudo-terminal."));
    p.addHelpOption();
    // An option given a fourth argument has that default, so p.value() returns it when the option
    // is absent; options built without a value name, such as --unsolicited, --dms and --trace, are
    // flags read with isSet().
    const QCommandLineOption device(QStringLiteral("device"), "The device on the line: modem, phone.", "kind", "modem");
    const QCommandLineOption sim(QStringLiteral("sim"), "Phone: the SIM's state: ready, pin, puk.", "state", "ready");
    const QCommandLineOption pin(QStringLiteral("pin"), "Phone: the SIM's PIN.", "pin", "1234");
    const QCommandLineOption pinAttempts(QStringLiteral("pin-attempts"), "Phone: PIN attempts left.", "n", "3");
    const QCommandLineOption registration(QStringLiteral("registration"),
                                          "Phone: +CREG state (1 home, 5 roaming, 0/2/3 not registered).", "n", "1");
    const QCommandLineOption rssi(QStringLiteral("rssi"), "Phone: +CSQ signal (0-31, 99 unknown).", "n", "20");
    const QCommandLineOption silentFor(QStringLiteral("silent-for"), "Phone: never answer a message to this number.",
                                       "number");
    const QCommandLineOption unsolicited(QStringLiteral("unsolicited"),
                                         "Phone: unsolicited lines (RING, +CMTI, ^RSSI, +CREG) before every reply.");
    const QCommandLineOption dial(QStringLiteral("dial"), "What a dial brings: connect, silent, no-carrier, busy.",
                                  "mode", "connect");
    const QCommandLineOption delay(QStringLiteral("connect-delay"), "Milliseconds from the dial to CONNECT.", "ms",
                                   "300");
    const QCommandLineOption connectText(QStringLiteral("connect-text"), "The modem's connect message.", "text",
                                         "CONNECT 9600");
    const QCommandLineOption dms(QStringLiteral("dms"),
                                 "Packet network first: prompt MERIVOX, confirm the address with Com.");
    const QCommandLineOption promptDelay(QStringLiteral("prompt-delay"), "Milliseconds from CONNECT to MERIVOX.", "ms",
                                         "1200");
    // Read with p.values(), so the option may be given several times; with no default, leaving it
    // out gives an empty list.
    const QCommandLineOption refuse(QStringLiteral("refuse"),
                                    "Refuse messages to this number (repeatable); a phone answers +CMS ERROR with "
                                    "the code after \"=\" (default 21).",
                                    "number[=code]");
    const QCommandLineOption answer(QStringLiteral("answer"), "Answer to frames: normal, none, garbled.", "mode",
                                    "normal");
    const QCommandLineOption answerDelay(QStringLiteral("answer-delay"), "Milliseconds before the answer.", "ms", "0");
    const QCommandLineOption log(QStringLiteral("log"), "Append one JSON line per accepted message to this file.",
                                 "file");
    const QCommandLineOption link(QStringLiteral("link"), "Also make this symbolic link to the device.", "path");
    const QCommandLineOption trace(QStringLiteral("trace"), "Show the traffic on standard error.");
    const QCommandLineOption hostile(QStringLiteral("hostile"),
                                     "Play a broken device: random, random-dial, flood, flood-frame, "
                                     "close-in-command-mode, close-after-connect, close-mid-frame, close-after-answer.",
                                     "mode", "none");
    const QCommandLineOption seed(QStringLiteral("seed"), "Seed of the hostile modes' noise.", "n", "1");
    const QCommandLineOption closeDelay(QStringLiteral("close-delay"),
                                        "Milliseconds from the last bytes to the device vanishing.", "ms", "50");
    // process() accepts only the options added here; it handles --help and unknown options itself
    // and ends the program, so the code below sees only known options.
    p.addOptions({device,      dial,        delay,        connectText, dms,       promptDelay, refuse,     answer,
                  answerDelay, log,         link,         trace,       hostile,   seed,        closeDelay, sim,
                  pin,         pinAttempts, registration, rssi,        silentFor, unsolicited});
    p.process(app);

    // The log stays closed unless --log is given. Failing to open it exits with status 1, as does
    // failing to open the pseudo-terminal, while a bad option value below exits with 2.
    QFile logFile;
    if (p.isSet(log)) {
        logFile.setFileName(p.value(log));
        if (!logFile.open(QIODevice::Append | QIODevice::WriteOnly)) {
            std::fprintf(stderr, "lumora-sim: cannot open %s\n", qPrintable(p.value(log)));
            return 1;
        }
    }
    // Handed to the peer: each record becomes one compact JSON line, flushed at once so a reader
    // of the file sees it right away. Without --log the file is not open and the record is
    // dropped. logFile is captured by reference and lives until main returns.
    const auto writeRecord = [&logFile](const QJsonObject& record) {
        if (!logFile.isOpen())
            return;
        logFile.write(QJsonDocument(record).toJson(QJsonDocument::Compact) + '\n');
        logFile.flush();
    };

    // One peer class per kind of device.
    std::unique_ptr<DevicePeer> peer;
    // "phone" builds a PhonePeer here; "modem" leaves peer empty so the block below builds a
    // ModemPeer; any other value exits with status 2.
    if (p.value(device) == QLatin1String("phone")) {
        PhonePeer::Options o;
        const QString s = p.value(sim);
        // The name is mapped before it is checked, and an unknown name maps to Ready, but the
        // check that follows rejects it before it reaches the peer.
        o.sim = s == "pin" ? PhonePeer::Sim::Pin : s == "puk" ? PhonePeer::Sim::Puk : PhonePeer::Sim::Ready;
        if (s != "ready" && s != "pin" && s != "puk") {
            std::fprintf(stderr, "lumora-sim: unknown --sim state\n");
            return 2;
        }
        if (!PhonePeer::hostileFromName(p.value(hostile), &o.hostile)) {
            std::fprintf(stderr, "lumora-sim: unknown --hostile mode for a phone\n");
            return 2;
        }
        o.pin = p.value(pin).toLatin1();
        // QString::toInt gives 0 for text that is not a number, so for example "--rssi x" reaches
        // the peer as 0.
        o.pinAttempts = p.value(pinAttempts).toInt();
        o.registration = p.value(registration).toInt();
        o.rssi = p.value(rssi).toInt();
        o.seed = p.value(seed).toUInt();
        o.unsolicited = p.isSet(unsolicited);
        // Each value is split at '=': the part before it is the number and the part after it is
        // the code, so "555=38" refuses 555 with code 38 and a bare "555" gets 21.
        for (const QString& r : p.values(refuse)) {
            const QStringList parts = r.split(QLatin1Char('='));
            o.refuse.insert(parts.first().toLatin1(), parts.size() > 1 ? parts.at(1).toInt() : 21);
        }
        for (const QString& n : p.values(silentFor))
            o.silentFor.insert(n.toLatin1());
        auto phone = std::make_unique<PhonePeer>(o);
        phone->onRecord(writeRecord);
        peer = std::move(phone);
    } else if (p.value(device) != QLatin1String("modem")) {
        std::fprintf(stderr, "lumora-sim: unknown --device\n");
        return 2;
    }
    // Reached only for the modem, the one device kind left once the checks above have passed.
    if (!peer) {
        ModemPeer::Options o;
        // --dial, --answer and --hostile each accept only the names they list; any other value
        // exits with status 2 before a pseudo-terminal is opened.
        const QString d = p.value(dial);
        if (d == "connect")
            o.dial = ModemPeer::Dial::Connect;
        else if (d == "silent")
            o.dial = ModemPeer::Dial::Silent;
        else if (d == "no-carrier")
            o.dial = ModemPeer::Dial::NoCarrier;
        else if (d == "busy")
            o.dial = ModemPeer::Dial::Busy;
        else {
            std::fprintf(stderr, "lumora-sim: unknown --dial mode\n");
            return 2;
        }
        const QString a = p.value(answer);
        if (a == "normal")
            o.answer = ModemPeer::Answer::Normal;
        else if (a == "none")
            o.answer = ModemPeer::Answer::None;
        else if (a == "garbled")
            o.answer = ModemPeer::Answer::Garbled;
        else {
            std::fprintf(stderr, "lumora-sim: unknown --answer mode\n");
            return 2;
        }
        if (!ModemPeer::hostileFromName(p.value(hostile), &o.hostile)) {
            std::fprintf(stderr, "lumora-sim: unknown --hostile mode\n");
            return 2;
        }
        o.seed = p.value(seed).toUInt();
        o.closeDelayMs = p.value(closeDelay).toInt();
        o.connectDelayMs = p.value(delay).toInt();
        o.connectText = p.value(connectText);
        o.dms = p.isSet(dms);
        o.promptDelayMs = p.value(promptDelay).toInt();
        o.answerDelayMs = p.value(answerDelay).toInt();
        for (const QString& n : p.values(refuse))
            o.refused.insert(n.toLatin1());
        // The same writeRecord callback is registered, so with --log the file gets a line for each
        // message the modem accepts.
        auto modem = std::make_unique<ModemPeer>(o);
        modem->onAccepted(writeRecord);
        peer = std::move(modem);
    }

    // The endpoint is built on the chosen peer; peer is declared earlier in main, so it is
    // destroyed after the endpoint.
    PtyEndpoint endpoint(*peer);
    endpoint.setTrace(p.isSet(trace));
    // The pseudo-terminal exists only after this succeeds, so slavePath() is used only from here
    // on.
    if (!endpoint.open()) {
        std::fprintf(stderr, "lumora-sim: no pseudo-terminal: %s\n", qPrintable(endpoint.errorString()));
        return 1;
    }
    QString linkPath;
    // Anything already at the path is removed first, because symlink() fails when the link path
    // exists. If making the link still fails, linkPath is cleared so the cleanup after the event
    // loop does not remove a path this program never created.
    if (p.isSet(link)) {
        linkPath = p.value(link);
        ::unlink(qPrintable(linkPath));
        if (::symlink(qPrintable(endpoint.slavePath()), qPrintable(linkPath)) != 0) {
            std::fprintf(stderr, "lumora-sim: cannot make the link %s\n", qPrintable(linkPath));
            linkPath.clear();
        }
    }
    // A device that has vanished leaves nothing to simulate.
    QObject::connect(&endpoint, &PtyEndpoint::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    // The device path must be the first line of standard output. fflush sends it at once, because
    // output to a pipe is buffered and a parent process waiting for the path would otherwise not
    // see it.
    std::printf("%s\n", qPrintable(endpoint.slavePath()));
    std::fflush(stdout);

    std::signal(SIGINT, quitOnSignal);
    std::signal(SIGTERM, quitOnSignal);
    // Both the signal handler and the endpoint's closed signal call quit(), which ends the loop
    // with status 0.
    const int rc = app.exec();
    // Only a link this program made is removed.
    if (!linkPath.isEmpty())
        ::unlink(qPrintable(linkPath));
    return rc;
}
