#pragma once
#include "ModemPeer.h"
#include "PeerLine.h"
#include "SendFakes.h"
#include "platform/Clock.h"
#include "settings/Profiles.h"
#include "settings/SettingsStore.h"
#include "support/TempDir.h"

#include <QJsonObject>

#include <memory>

// Everything a send needs, with the modem simulated in the same process.
struct SendRig {
    TempDir dir;
    FakePanel panel;
    FakeForm form;
    FakeRecipients recipients;
    FakeLog log;
    ModemPeer peer;
    PeerLine line{peer};
    SendDriver driver{panel, form, recipients, log, line};
    QList<QJsonObject> accepted;
    // Clock time and bytes of every output, in order.
    QList<std::pair<double, QByteArray>> outputs;
    QList<std::pair<double, std::function<void()>>> tasks;

    explicit SendRig(ModemPeer::Options options = connectAtOnce(), const QString& profileFile = "gsm.ini")
        : peer(std::move(options))
    {
        setAppPaths({dir.file("lumora.ini"), dir.path()});
        WriteSetting("Lumora", "Asetustiedosto", profileFile, dir.file("lumora.ini"));
        peer.onAccepted([this](const QJsonObject& o) { accepted.append(o); });
        line.onOutput = [this](const QByteArray& b) {
            outputs.append(std::make_pair(currentClock().secondsSinceMidnight(), b));
        };
        // The modem's delays run on the test's clock, checked whenever the port is read.
        peer.setScheduler([this](int ms, std::function<void()> f) {
            tasks.append({currentClock().secondsSinceMidnight() + ms / 1000.0, std::move(f)});
        });
        line.beforeInput = [this] {
            const double now = currentClock().secondsSinceMidnight();
            for (qsizetype i = 0; i < tasks.size();) {
                if (tasks[i].first <= now) {
                    auto f = std::move(tasks[i].second);
                    tasks.removeAt(i);
                    f();
                } else {
                    ++i;
                }
            }
        };
        driver.setNow([] { return QDateTime(QDate(2026, 12, 7), QTime(9, 5)); });
    }

    static ModemPeer::Options connectAtOnce()
    {
        ModemPeer::Options o;
        o.connectDelayMs = 0;
        return o;
    }

    // Clock time of the first output that starts with `prefix`, after `from`.
    double timeOf(const QByteArray& prefix, int nth = 0) const
    {
        for (const auto& [t, b] : outputs)
            if (b.startsWith(prefix) && nth-- == 0)
                return t;
        return -1;
    }
};
