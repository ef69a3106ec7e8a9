// lumora_smppserver: a strict SMPP 3.4 test server on 127.0.0.1.
// Prints "LISTENING <port>" once it accepts connections; runs until killed.
#include "SmppTestServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription("SMPP 3.4 test server on 127.0.0.1 for the gateway library.");
    p.addHelpOption();
    // Every field below is set from p.value(), so these defaults, not those in SmppServerOptions,
    // are the ones used; --refuse may repeat, and p.values() collects each value.
    p.addOptions({
        {"port", "TCP port; 0 picks a free one.", "port", "2775"},
        {"system-id", "User name that binds.", "name", "lumora"},
        {"password", "Password that binds.", "password", "secret"},
        {"refuse", "Refuse submits to this number (repeatable).", "number"},
        {"close-after", "Close the connection after answering N submits.", "n", "-1"},
        {"delay-ms", "Delay every submit_sm_resp by this many ms.", "ms", "0"},
        {"silent", "Never answer submit_sm."},
        {"no-bind-answer", "Never answer a bind."},
        {"enquire-link", "Send an enquire_link right after a bind."},
        {"throttle-first", "Answer the first N submits with ESME_RTHROTTLED.", "n", "0"},
        {"record", "Append one JSON line per event to this file.", "file"},
    });
    p.process(app);

    SmppServerOptions o;
    o.systemId = p.value("system-id");
    o.password = p.value("password");
    o.refusedNumbers = p.values("refuse");
    o.closeAfter = p.value("close-after").toInt();
    o.delayMs = p.value("delay-ms").toInt();
    o.silent = p.isSet("silent");
    o.noBindAnswer = p.isSet("no-bind-answer");
    o.enquireLink = p.isSet("enquire-link");
    o.throttleFirst = p.value("throttle-first").toInt();

    // With no --record value the record file stays closed and no events are written.
    SmppTestServer server(o, p.value("record"));
    if (!server.listen(quint16(p.value("port").toUInt()))) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%s\n", qPrintable(p.value("port")));
        return 1;
    }
    // serverPort() is the port actually bound, so with --port 0 the line shows the chosen one. The
    // flush lets a process reading through a pipe see it at once.
    std::printf("LISTENING %u\n", unsigned(server.port()));
    std::fflush(stdout);
    return app.exec();
}
