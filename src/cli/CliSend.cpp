#include "cli/CliSend.h"

#include "cli/CliTexts.h"
#include "cli/DryRun.h"
#include "log/LogTexts.h"
#include "log/SendLog.h"
#include "platform/ClosingSignals.h"
#include "platform/Comm1.h"
#include "platform/DataFile.h"
#include "platform/Logging.h"
#include "platform/MessageBox.h"
#include "platform/SerialDevice.h"
#include "platform/WindowsDirectory.h"
#include "send/PhoneSession.h"
#include "send/PinPrompt.h"
#include "send/SendDriver.h"
#include "send/SendLines.h"
#include "send/SendPanel.h"
#include "send/SendTexts.h"
#include "send/SerialLine.h"
#include "send/TcpSend.h"
#include "settings/PasswordPrompt.h"
#include "settings/ProfileSettings.h"
#include "settings/Profiles.h"
#include "settings/SettingsStore.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr int kNumberField = 20;

// The digits (and a leading "+") of a number, for finding a typed number in the directory.
QString numberKey(const QString& number)
{
    QString key;
    for (const QChar c : number) {
        if (c.isDigit() || (c == QLatin1Char('+') && key.isEmpty()))
            key += c;
    }
    return key;
}

// The progress panel of the window, as lines on the terminal: each result line
// is printed at once; the status is kept for the end.
class PrintingPanel : public SendPanel {
public:
    explicit PrintingPanel(const CliOutput& output) : m_output(output) {}
    void showPanel() override
    {
        m_shown = true;
        if (onShown)
            onShown();
    }
    void hidePanel() override {}
    void setBackgroundEnabled(bool) override {}
    void setStatusText(const QString& text) override { m_status = text; }
    void setProgress(int) override {}
    void clearResults() override { m_results.clear(); }
    void addResult(const QString& line) override
    {
        m_results << line;
        m_output.out(line);
    }
    void setButtonCaption(const QString&) override {}
    void setButtonEnabled(bool) override {}
    void focusButton() override {}
    void setBusyPointer(bool) override {}
    void repaintNow() override {}

    std::function<void()> onShown;
    bool shown() const { return m_shown; }
    const QStringList& results() const { return m_results; }
    QString status() const { return m_status; }

private:
    const CliOutput& m_output;
    bool m_shown = false;
    QStringList m_results;
    QString m_status;
};

class CommandLineForm : public SendForm {
public:
    CommandLineForm(QString message, QString sender, Profile profile, QString profilePath)
        : m_message(std::move(message)), m_sender(std::move(sender)), m_profile(profile),
          m_profilePath(std::move(profilePath)), m_settings(readProfileSettings(m_profilePath))
    {
    }
    QString viesti() const override { return m_message; }
    QString lähettäjä() const override { return m_sender; }
    Profile checkedProfile() const override { return m_profile; }
    QString profilePath() const override { return m_profilePath; }
    SettingsControlTexts controlTexts() const override { return controlTextsOf(m_settings); }
    TcpipControlTexts tcpipTexts() const override { return tcpipControlTextsOf(m_settings); }
    const ProfileSettings& settings() const { return m_settings; }

private:
    QString m_message;
    QString m_sender;
    Profile m_profile;
    QString m_profilePath;
    ProfileSettings m_settings;
};

// The recipients chosen on the command line, all of them marked.
class ChosenRecipients : public RecipientSource {
public:
    explicit ChosenRecipients(QList<Recipient> chosen) : m_chosen(std::move(chosen)) {}
    int flushAndCountMarked() override { return int(m_chosen.size()); }
    QList<Recipient> entries() override { return m_chosen; }

private:
    QList<Recipient> m_chosen;
};

// The send log as lines appended to "loki.txt" under the window's lock.
class AppendingLog : public LogSink {
public:
    explicit AppendingLog(QString path) : m_path(std::move(path)) {}
    void AppendLogLine(const QString& line) override { m_pending << line; }
    QString saveLog() override
    {
        QString error;
        if (!appendLogLines(m_path, m_pending, &error))
            return logTexts().saveFailed.arg(m_path, error);
        m_pending.clear();
        return QString();
    }

private:
    QString m_path;
    QStringList m_pending;
};

// Message boxes as lines on standard error. A script cannot answer: a question
// (characters that will not arrive as typed) is answered Yes, with its text shown.
class PrintedMessageBoxes : public MessageBoxes {
public:
    explicit PrintedMessageBoxes(const CliOutput& output) : m_output(output) {}
    MsgAnswer show(const MessageRequest& request) override
    {
        m_output.err(request.text);
        switch (request.buttons) {
        case MsgButtons::YesNo: return MsgAnswer::Yes;
        case MsgButtons::OkCancel:
        case MsgButtons::Ok: return MsgAnswer::Ok;
        }
        return MsgAnswer::Ok;
    }

private:
    const CliOutput& m_output;
};

// A secret the send needs (the gateway password, the SIM's PIN): the first
// line of its file when one was given, or asked on the terminal without echo
// when standard input is one; otherwise none, and the send does not go on.
class TerminalSecret {
public:
    struct Words {
        QString prompt;     // asked on the terminal
        QString needed;     // no terminal to ask on and no file
        QString unreadable; // %1 the file, %2 the reason
    };
    TerminalSecret(QString file, Words words, const CliOutput& output)
        : m_file(std::move(file)), m_words(std::move(words)), m_output(output)
    {
    }
    QString read()
    {
        if (!m_file.isEmpty())
            return fromFile();
        if (!::isatty(STDIN_FILENO)) {
            m_output.err(m_words.needed);
            return QString();
        }
        return fromTerminal();
    }

private:
    QString fromFile()
    {
        QFile file(m_file);
        if (!file.open(QIODevice::ReadOnly)) {
            m_output.err(m_words.unreadable.arg(m_file, file.errorString()));
            return QString();
        }
        QByteArray line = file.readLine();
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        return QString::fromUtf8(line);
    }
    QString fromTerminal()
    {
        std::fputs(m_words.prompt.toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
        termios saved{};
        const bool restore = ::tcgetattr(STDIN_FILENO, &saved) == 0;
        if (restore) {
            termios quiet = saved;
            quiet.c_lflag &= ~tcflag_t(ECHO);
            quiet.c_lflag |= ECHONL;
            ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
        }
        QByteArray line;
        for (int c = std::getchar(); c != EOF && c != '\n'; c = std::getchar())
            line.append(char(c));
        if (restore)
            ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        if (line.endsWith('\r'))
            line.chop(1);
        return QString::fromLocal8Bit(line);
    }

    QString m_file;
    Words m_words;
    const CliOutput& m_output;
};

// The gateway password (--password-file).
class TerminalPasswordPrompt : public PasswordPrompt {
public:
    TerminalPasswordPrompt(const QString& passwordFile, const CliOutput& output)
        : m_secret(passwordFile, {cliTexts().passwordPrompt, cliTexts().passwordNeeded, cliTexts().passwordUnreadable},
                   output)
    {
    }
    QString ask() override
    {
        m_asked = true;
        return m_secret.read();
    }
    bool asked() const { return m_asked; }

private:
    TerminalSecret m_secret;
    bool m_asked = false;
};

// The SIM's PIN for the AT profile (--pin-file); kept by the phone session for
// this run only, like the window's.
class TerminalPinPrompt : public PinPrompt {
public:
    TerminalPinPrompt(const QString& pinFile, const CliOutput& output)
        : m_secret(pinFile, {cliTexts().pinPrompt, cliTexts().pinNeeded, cliTexts().pinUnreadable}, output)
    {
    }
    QString askPin() override { return m_secret.read(); }

private:
    TerminalSecret m_secret;
};

// The message: --message, --message-file, or standard input. One line end at
// the end (what echo and editors add) is not part of it.
std::optional<QString> readMessage(const CliOptions& o, const CliOutput& output)
{
    if (o.message)
        return *o.message;
    QFile file;
    bool opened;
    if (o.messageFile.isEmpty() || o.messageFile == QLatin1String("-"))
        opened = file.open(stdin, QIODevice::ReadOnly);
    else
        opened = (file.setFileName(o.messageFile), file.open(QIODevice::ReadOnly));
    const QByteArray bytes = opened ? file.readAll() : QByteArray();
    if (!opened || file.error() != QFileDevice::NoError) {
        const QString name = o.messageFile.isEmpty() ? QStringLiteral("-") : o.messageFile;
        qCWarning(lcSend) << "the message cannot be read from" << name << ":" << file.errorString();
        output.err(cliTexts().messageUnreadable.arg(name, file.errorString()));
        return std::nullopt;
    }
    QString text = QString::fromUtf8(bytes);
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    return text;
}

// The recipients the options choose, in the order given (typed numbers) or in
// directory order (groups, marks). Nothing after a mistake, said on `output`.
std::optional<QList<Recipient>> chooseRecipients(const CliOptions& o, const QString& dataFolder,
                                                 const CliOutput& output)
{
    const CliTexts& t = cliTexts();
    QList<Recipient> directory;
    try {
        directory = readRecipients(dataFolder + QStringLiteral("vastaan.dat"));
    } catch (const std::exception& e) {
        qCWarning(lcSend) << "the directory cannot be read:" << e.what();
        output.err(t.directoryUnreadable.arg(QString::fromLocal8Bit(e.what())));
        return std::nullopt;
    }
    QList<Recipient> chosen;
    switch (o.selection) {
    case CliOptions::Selection::To:
        for (const QString& typed : o.to) {
            const QString number = typed.trimmed();
            if (number.isEmpty() || number.size() > kNumberField || numberKey(number).isEmpty()) {
                output.err(t.badNumber.arg(typed));
                return std::nullopt;
            }
            // A number of the directory goes with its entry's name; another one
            // is its own name, so that every transport addresses it.
            Recipient r;
            r.number = number;
            r.name = number;
            for (const Recipient& entry : directory) {
                if (numberKey(entry.number) == numberKey(number)) {
                    r = entry;
                    break;
                }
            }
            r.marked = true;
            chosen << r;
        }
        break;
    case CliOptions::Selection::Group: {
        // A group name matches any of an entry's three group columns, without
        // regard to letter case or the padding around it.
        const auto inGroup = [](const Recipient& entry, const QString& group) {
            return std::any_of(entry.groups.begin(), entry.groups.end(), [&](const QString& g) {
                return g.trimmed().compare(group.trimmed(), Qt::CaseInsensitive) == 0;
            });
        };
        for (const QString& group : o.groups) {
            if (std::none_of(directory.begin(), directory.end(),
                             [&](const Recipient& e) { return inGroup(e, group); })) {
                output.err(t.noSuchGroup.arg(group));
                return std::nullopt;
            }
        }
        for (Recipient entry : directory) {
            if (std::any_of(o.groups.begin(), o.groups.end(), [&](const QString& g) { return inGroup(entry, g); })) {
                entry.marked = true;
                chosen << entry;
            }
        }
        break;
    }
    case CliOptions::Selection::Marked:
        for (const Recipient& entry : directory) {
            if (entry.marked)
                chosen << entry;
        }
        break;
    case CliOptions::Selection::None: break;
    }
    return chosen;
}

} // namespace

int runCommandLineSend(const CliOptions& o, const CliOutput& output)
{
    const CliTexts& t = cliTexts();
    const AppPaths paths = locateAppPaths(windowsDirectory());
    if (dataFolderState(paths.dataFolder) != DataFolderState::Usable) {
        output.err(t.noDataFolder.arg(paths.dataFolder));
        return NotSent;
    }
    setAppPaths(paths);

    // The profile: the one the window has check-marked, or the one named.
    QString profilePath = activeProfilePath();
    Profile profile =
        profileForStoredName(ReadSetting(kMainSection, QStringLiteral("Asetustiedosto"), paths.indexFile));
    if (!o.profile.isEmpty()) {
        profilePath = o.profile.contains(QLatin1Char('/')) ? o.profile : paths.dataFolder + o.profile;
        profile = profileForStoredName(QFileInfo(profilePath).fileName());
        if (!QFileInfo(profilePath).isFile()) {
            output.err(t.profileMissing.arg(profilePath));
            return NotSent;
        }
    }
    const TransportKind kind = transportKindOf(profile);

    const std::optional<QList<Recipient>> chosen = chooseRecipients(o, paths.dataFolder, output);
    if (!chosen)
        return NotSent;
    const std::optional<QString> message = readMessage(o, output);
    if (!message)
        return NotSent;
    const QString sender = o.sender ? *o.sender
                                    : ReadSetting(kMainSection, QStringLiteral("lähettäjä"), paths.indexFile);

    CommandLineForm form(*message, sender, profile, profilePath);
    PrintingPanel panel(output);
    ChosenRecipients recipients(*chosen);
    AppendingLog log(sendLogPath());
    PrintedMessageBoxes boxes(output);
    setMessageBoxes(&boxes);
    TerminalPasswordPrompt prompt(o.passwordFile, output);
    setPasswordPrompt(&prompt);

    Comm1 comm(paths.indexFile);
    if (kind != TransportKind::Gateway)
        configureSerialPort(comm, form.settings());
    Comm1Line line(comm);
    // One serial sender per port: the window sending on it refuses this one
    // with its name, before anything is written.
    if (!o.dryRun && kind != TransportKind::Gateway && SerialDevice::inUse(comm.devicePath())) {
        output.err(t.portInUse.arg(comm.devicePath()));
        setPasswordPrompt(nullptr);
        setMessageBoxes(nullptr);
        return NotSent;
    }

    SendDriver driver(panel, form, recipients, log, line);
    GatewaySend gateway(paths.dataFolder);
    TerminalPinPrompt pinPrompt(o.pinFile, output);
    PhoneSession phone(line, panel, &pinPrompt);
    DryRunTransport dryRun(kind, paths.indexFile, output.out);
    driver.setTransport(TransportKind::Gateway, &gateway);
    driver.setTransport(TransportKind::Phone, &phone);
    if (o.dryRun)
        driver.setTransport(kind, &dryRun);
    // Once the send is under way (after the password prompt, which Ctrl-C must
    // still end), Ctrl-C, a closed terminal or a kill ends it as the panel's
    // cancel button does: the call is hung up, and the lines so far are logged.
    std::unique_ptr<ClosingSignals> closing;
    panel.onShown = [&] {
        closing = std::make_unique<ClosingSignals>();
        QObject::connect(closing.get(), &ClosingSignals::closeRequested, [&driver] {
            if (driver.state() == SendDriver::State::Sending)
                driver.nappi_Click();
        });
    };
    driver.lähetä_Click();
    closing.reset();
    setPasswordPrompt(nullptr);
    setMessageBoxes(nullptr);

    const SendTexts& st = sendTexts();
    if (!panel.shown()) // refused before the send began; the reason is already out
        return NotSent;
    if (o.dryRun)
        return panel.status() == st.sendFinished ? AllAccepted : NotSent;

    // The recipients an error (or a cancel, which lists them itself) kept the
    // send from, each with its "not sent" line.
    const QList<Recipient> selected = recipientsFor(kind, *chosen);
    for (qsizetype i = panel.results().size(); i < selected.size(); ++i)
        output.out(notSentLine(selected[i].name, selected[i].number));
    qsizetype reported = 0;
    qsizetype accepted = 0;
    for (const QString& result : panel.results()) {
        reported += result.startsWith(st.notSent) ? 0 : 1;
        accepted += result.startsWith(outcomeText(SendOutcome::Accepted)) ? 1 : 0;
    }
    if (panel.status() != st.sendFinished)
        output.err(panel.status());
    if (reported == 0)
        return NotSent;
    return accepted == selected.size() && reported == selected.size() ? AllAccepted : SomeFailed;
}
