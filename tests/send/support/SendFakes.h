/*
 * Holds test doubles for the send path. The panel, form, recipient source and log are plain
 * records of what the send driver set on them or read from them, and tests inspect their public
 * fields afterwards. The line can never be opened, so every send through it fails at the port.
 * ReportedLines composes outcome lines with the same resultLine the driver uses, so a transport's
 * reports can be compared with driver output.
 */
#pragma once
#include "send/SendDriver.h"
#include "send/SendLines.h"
#include "send/SendPanel.h"
#include "send/SerialLine.h"
#include "send/Transport.h"

#include <QStringList>

#include <functional>

// Records what the send does to the progress panel.
class FakePanel : public SendPanel {
public:
    bool visible = false;
    bool backgroundEnabled = true;
    bool buttonEnabled = true;
    bool focused = false;
    bool busy = false;
    int shows = 0;
    QString status;
    // Keeps every status text in order, while status holds only the latest.
    QStringList statuses;
    QList<int> progress;
    QStringList results;
    QString caption;
    // Called on each status change, so that a test can act at a chosen point, for example to
    // cancel.
    std::function<void(const QString&)> onStatus;

    void showPanel() override
    {
        visible = true;
        ++shows;
    }
    void hidePanel() override { visible = false; }
    void setBackgroundEnabled(bool e) override { backgroundEnabled = e; }
    void setStatusText(const QString& t) override
    {
        status = t;
        statuses.append(t);
        if (onStatus)
            onStatus(t);
    }
    void setProgress(int p) override { progress.append(p); }
    void clearResults() override { results.clear(); }
    void addResult(const QString& line) override { results.append(line); }
    void setButtonCaption(const QString& c) override { caption = c; }
    void setButtonEnabled(bool e) override { buttonEnabled = e; }
    void focusButton() override { focused = true; }
    void setBusyPointer(bool b) override { busy = b; }
    void repaintNow() override {}
};

class FakeForm : public SendForm {
public:
    QString message = QStringLiteral("Hello");
    QString sender = QStringLiteral("0501234567");
    Profile profile = Profile::Gsm;
    SettingsControlTexts texts;
    TcpipControlTexts tcpip;

    // Presets the control texts with fixed strings, so every test starts from the same settings
    // unless it overwrites them.
    FakeForm()
    {
        texts.soitto = QStringLiteral("ATDT0200");
        texts.alustus = QStringLiteral("ATZ");
        texts.katko1 = QStringLiteral("+++");
        texts.katko2 = QStringLiteral("ATH0");
        texts.odota = QStringLiteral("10");
        texts.viive = QStringLiteral("0");
        texts.Aikakatkaisu = QStringLiteral("30");
    }
    QString viesti() const override { return message; }
    QString lähettäjä() const override { return sender; }
    Profile checkedProfile() const override { return profile; }
    SettingsControlTexts controlTexts() const override { return texts; }
    TcpipControlTexts tcpipTexts() const override { return tcpip; }
};

class FakeRecipients : public RecipientSource {
public:
    QList<Recipient> records;
    int flushes = 0;

    // Adds a record padded as on file.
    void add(const QString& name, const QString& number, bool marked = true)
    {
        // Pads the number to 20 and the name to 50 characters, as records are stored, so the code
        // under test must trim them. The index is the record's position in the list.
        Recipient r;
        r.number = number.leftJustified(20);
        r.name = name.leftJustified(50);
        r.marked = marked;
        r.index = int(records.size());
        records.append(r);
    }
    // Counts the records whose marked flag is set, and records that a flush was asked for.
    int flushAndCountMarked() override
    {
        ++flushes;
        int n = 0;
        for (const Recipient& r : records)
            n += r.marked ? 1 : 0;
        return n;
    }
    QList<Recipient> entries() override { return records; }
};

// Keeps the lines; saveLog() keeps a copy of them as the saved file, or fails
// with `saveProblem` when that is set.
class FakeLog : public LogSink {
public:
    QStringList lines;
    QStringList saved;
    int saves = 0;
    QString saveProblem;
    void AppendLogLine(const QString& line) override { lines.append(line); }
    // Returns an empty string on success after copying the lines into saved. On failure it returns
    // saveProblem and leaves saved as it was. saves counts every attempt.
    QString saveLog() override
    {
        ++saves;
        if (saveProblem.isEmpty())
            saved = lines;
        return saveProblem;
    }
};

// A serial line that can never be opened (a port that does not exist).
class DeadLine : public SerialLine {
public:
    void open() override { throw CommError("no such port"); }
    void close() override {}
    bool isOpen() const override { return false; }
    void output(const QByteArray&) override { throw CommError("closed"); }
    QByteArray input() override { throw CommError("closed"); }
};

// The result lines a transport reports, composed as the driver composes them.
struct ReportedLines {
    QStringList lines;
    OutcomeReport report()
    {
        // The callback captures this, so the ReportedLines object must outlive every use of the
        // returned report.
        return [this](const Recipient& r, SendOutcome o) { lines.append(resultLine(o, r.name, r.number)); };
    }
};
