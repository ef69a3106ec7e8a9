#pragma once
#include "send/SendDriver.h"
#include "send/SendPanel.h"
#include "send/SerialLine.h"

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
    QStringList statuses;
    QList<int> progress;
    QStringList results;
    QString caption;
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
};

class FakeRecipients : public RecipientSource {
public:
    QList<DirectoryEntry> records;
    int flushes = 0;

    // Adds a record padded as on file.
    void add(const QString& name, const QString& number, bool marked = true)
    {
        records.append({number.leftJustified(20), name.leftJustified(50), marked});
    }
    int flushAndCountMarked() override
    {
        ++flushes;
        int n = 0;
        for (const DirectoryEntry& e : records)
            n += e.marked ? 1 : 0;
        return n;
    }
    QList<DirectoryEntry> entries() override { return records; }
};

class FakeLog : public LogSink {
public:
    QStringList lines;
    void AppendLogLine(const QString& line) override { lines.append(line); }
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
