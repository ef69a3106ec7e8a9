// Times one call of the gateway library for 100, 1,000 and 10,000 recipients
// against the test SMPP server and, as the yardstick, the same submits through
// the npm "smpp" client (when SMPP_NODE_CLIENT names its script; see
// run-gateway-benchmark.sh). Every run gets a fresh server and must deliver
// every message. Usage: bench_gateway [count...]
#include "SmppServerProcess.h"
#include "sendual.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <dlfcn.h>
#include <string>

namespace {

// Milliseconds of one library call, or -1 when it failed or lost a message.
double libraryRun(sendual_entry_fn entry, int count)
{
    SmppServerProcess server;
    QTemporaryDir dir;
    QFile message(dir.filePath("viesti.dat")), addresses(dir.filePath("$$$.dat"));
    if (!server.started() || !message.open(QIODevice::WriteOnly) || !addresses.open(QIODevice::WriteOnly))
        return -1;
    message.write("Hei kaikki\r\n358401234567\r\n");
    for (int i = 0; i < count; ++i)
        addresses.write(QByteArray("04") + QByteArray::number(10000000 + i) + "\r\n");
    message.close();
    addresses.close();
    std::string host = server.address().toStdString(), user = "lumora", password = "secret", client = "Lumora",
                messagePath = message.fileName().toStdString(), addressPath = addresses.fileName().toStdString();
    QElapsedTimer t;
    t.start();
    const int r = entry(host.data(), user.data(), password.data(), messagePath.data(), addressPath.data(),
                        client.data(), 2775, 1);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    return r == SENDUAL_OK && server.events("message").size() == count ? ms : -1;
}

// The npm client's own figure (connect to unbind answer), or -1.
double nodeRun(const QString& script, int count)
{
    SmppServerProcess server;
    if (!server.started())
        return -1;
    QProcess node;
    node.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    node.start(QStringLiteral("node"), {script, QString::number(server.port()), QString::number(count)});
    if (!node.waitForFinished(120000) || node.exitCode() != 0)
        return -1;
    const QJsonObject o = QJsonDocument::fromJson(node.readAllStandardOutput()).object();
    return server.events("message").size() == count ? o.value("ms").toDouble(-1) : -1;
}

QString figure(double ms) { return ms < 0 ? QStringLiteral("failed") : QString::number(ms, 'f', 1); }

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    void* library = ::dlopen(SENDUAL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    auto entry = library ? reinterpret_cast<sendual_entry_fn>(::dlsym(library, SENDUAL_ENTRY_NAME)) : nullptr;
    if (!entry) {
        std::fprintf(stderr, "cannot load %s\n", SENDUAL_LIBRARY);
        return 1;
    }
    QList<int> counts;
    for (const QString& a : app.arguments().mid(1))
        counts << a.toInt();
    if (counts.isEmpty())
        counts = {100, 1000, 10000};
    const QString script = qEnvironmentVariable("SMPP_NODE_CLIENT");

    std::printf("%-11s %14s %16s %8s\n", "recipients", "library ms", "npm smpp ms", "ratio");
    bool ok = true;
    for (int count : counts) {
        const double mine = libraryRun(entry, count);
        const double theirs = script.isEmpty() ? -2 : nodeRun(script, count);
        ok = ok && mine >= 0 && theirs != -1;
        const QString yardstick = theirs == -2 ? QStringLiteral("not run") : figure(theirs);
        const QString ratio = mine >= 0 && theirs > 0 ? QString::number(mine / theirs, 'f', 2) : QStringLiteral("-");
        std::printf("%-11d %14s %16s %8s\n", count, qPrintable(figure(mine)), qPrintable(yardstick), qPrintable(ratio));
    }
    if (script.isEmpty())
        std::printf("(npm smpp yardstick not run: SMPP_NODE_CLIENT unset; use run-gateway-benchmark.sh)\n");
    return ok ? 0 : 1;
}
