// lumora-cardsim: a Nokia Cellular Data Card DTP-2 on a pseudo-terminal.
// Prints the device path to open on its first line, then answers the card's
// text dialogue until it is stopped (SIGINT, SIGTERM) or told to vanish.
#include "simulator/DataCardPeer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <csignal>
#include <cstdio>

namespace {
// Set only by the signal handler and read by the pump loop; a volatile sig_atomic_t is the type a
// handler may write.
volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) { g_stop = 1; }

// The peer's options hold byte sets, so each number given on the command line is turned into
// Latin-1 bytes.
QSet<QByteArray> bytesOf(const QStringList& values)
{
    QSet<QByteArray> out;
    for (const QString& v : values)
        out.insert(v.toLatin1());
    return out;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("lumora-cardsim");
    QCommandLineParser parser;
    parser.setApplicationDescription("Plays a Nokia Cellular Data Card DTP-2 on a pseudo-terminal.");
    parser.addHelpOption();
    const QCommandLineOption refuseSca("refuse-sca", "Answer \"SCA=\"NUMBER with ERROR.", "NUMBER");
    const QCommandLineOption noPrompt("no-prompt-for", "Give no message prompt for recipient NUMBER.", "NUMBER");
    const QCommandLineOption errorAfter("error-after-message", "Answer every message with ERROR.");
    const QCommandLineOption errorAfterFor("error-after-message-for", "Answer messages to NUMBER with ERROR.",
                                           "NUMBER");
    const QCommandLineOption silent("silent", "Never answer anything.");
    const QCommandLineOption log("log", "Append one JSON line per message to FILE.", "FILE");
    const QCommandLineOption vanish("vanish-after", "Close the device after N messages.", "N");
    parser.addOptions({refuseSca, noPrompt, errorAfter, errorAfterFor, silent, log, vanish});
    parser.process(app);

    DataCardPeerOptions options;
    options.refuseCentre = bytesOf(parser.values(refuseSca));
    options.noPromptFor = bytesOf(parser.values(noPrompt));
    options.errorAfterMessageFor = bytesOf(parser.values(errorAfterFor));
    options.errorAfterEveryMessage = parser.isSet(errorAfter);
    options.silent = parser.isSet(silent);
    // -1 means the device is never closed. A value that is not a number becomes 0 through toInt,
    // so the device is closed after the first pump.
    const int vanishAfter = parser.isSet(vanish) ? parser.value(vanish).toInt() : -1;

    // The QFile exists even without --log, under an empty name, but it is opened only when the
    // option is set, and onMessage writes only if it is open. Exit code 2 keeps a bad log path
    // apart from the 1 of a failure while running.
    QFile logFile(parser.value(log));
    if (parser.isSet(log) && !logFile.open(QIODevice::WriteOnly | QIODevice::Append)) {
        std::fprintf(stderr, "lumora-cardsim: cannot write %s\n", qPrintable(logFile.fileName()));
        return 2;
    }

    // The handlers are in place before the device is made, so a stop that comes at any point after
    // the path is printed is seen by the loop.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    try {
        CardPty pty;
        DataCardPeer peer(options);
        int count = 0;
        // The count drives --vanish-after, and each message becomes one flushed JSON line, so a
        // reader sees it at once.
        peer.onMessage = [&](const CardMessage& m) {
            ++count;
            if (logFile.isOpen()) {
                logFile.write(m.json() + '\n');
                logFile.flush();
            }
        };
        // Flushing at once lets a parent that reads the first line through a pipe get the path
        // without waiting for buffered output.
        std::printf("%s\n", qPrintable(pty.slavePath()));
        std::fflush(stdout);
        // The loop runs while no signal has come and pump returns true; g_stop is checked between
        // pumps.
        while (!g_stop && pty.pump(peer, 100)) {
            // Once N messages have been counted the device is closed; with --vanish-after 0 this
            // happens after the first pump.
            if (vanishAfter >= 0 && count >= vanishAfter)
                pty.close();
        }
    } catch (const std::exception& e) {
        // A failure to make the pseudo-terminal or the peer, or one thrown while pumping, is
        // reported with exit code 1.
        std::fprintf(stderr, "lumora-cardsim: %s\n", e.what());
        return 1;
    }
    return 0;
}
