#include "send/DataCard.h"

#include "compose/MessageLength.h"
#include "directory/RecipientRecord.h"
#include "platform/Clock.h"
#include "platform/Cp1252.h"
#include "platform/DataFile.h"
#include "platform/MessageBox.h"
#include "send/DataCardTexts.h"
#include "send/ReceiveWait.h"
#include "send/SendDriver.h"

#include <QFile>
#include <optional>
#include <stdexcept>

namespace {

constexpr char CR = '\r';
constexpr char CtrlZ = '\x1a';

// Waiting for the card's answers: the dial-up session's wait on the same
// receive buffer.
bool WaitForText(DataCardPort& port, QByteArray& receiveBuffer, const QByteArray& text, double seconds,
                 bool emptyFirst)
{
    return WaitForReceivedText(receiveBuffer, [&port] { return port.input(); }, text, seconds, emptyFirst);
}

// One entry of the recipient directory as the card needs it.
struct Recipient {
    QString number;  // trailing spaces removed
    QString name;    // trailing spaces removed
};

// Reads the directory file record by record from the start. A missing file is
// an empty directory.
class DirectoryReader {
public:
    explicit DirectoryReader(const QString& path) : m_file(path)
    {
        // Anything but a regular file (a FIFO would block the send) is refused.
        if (dataFileRefusal(path) == NotRegularFileError)
            throw std::runtime_error("cannot read " + path.toStdString() + ": " +
                                     fileErrorText(NotRegularFileError).toStdString());
        if (m_file.exists() && !m_file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read " + path.toStdString() + ": " +
                                     m_file.errorString().toStdString());
    }

    // The next record that is a recipient: marked, its number not beginning with
    // NUL and not 20 spaces. Other records are passed over.
    std::optional<Recipient> nextRecipient()
    {
        if (!m_file.isOpen())
            return std::nullopt;
        for (;;) {
            const QByteArray bytes = m_file.read(RecipientRecord::Size);
            if (bytes.isEmpty())
                return std::nullopt;
            const RecipientRecord r = RecipientRecord::fromBytes(bytes);
            if (!r.isMarked() || r.number.startsWith(QChar(0)) ||
                r.number == QString(RecipientRecord::NumberWidth, QLatin1Char(' ')))
                continue;
            return Recipient{TrimTrailingSpaces(r.number), TrimTrailingSpaces(r.name)};
        }
    }

private:
    QFile m_file;
};

QString chosenCentreNumber(const SettingsControlTexts& settings)
{
    QString number;
    for (int k = 0; k < 4; ++k) {
        if (settings.selectedCentre == k)
            number = settings.numero[k];
    }
    return number;
}

} // namespace

QByteArray ToCardCharacterSet(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case u'Ä': out += char(142); break;
        case u'Ö': out += char(153); break;
        case u'Å': out += char(143); break;
        case u'ä': out += char(132); break;
        case u'ö': out += char(148); break;
        case u'å': out += char(134); break;
        case u'\r': out += ' '; break;
        case u'\n': break;
        default:
            // A character beyond the basic plane is one character of the
            // message; like any character without a Windows-1252 code it goes
            // out as one "?", so the card never gets more bytes than characters.
            if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                out += '?';
                ++i;
            } else {
                out += cp1252::encode(QString(c));
            }
            break;
        }
    }
    return out;
}

QString dataCardLogLine(const QDateTime& when, const QString& resultLine)
{
    return when.toString(QStringLiteral("dd.MM.yy hh:mm")) + QLatin1Char(' ') + resultLine;
}

void SendByDataCard(DataCardPort& port, const DataCardJob& job)
{
    const DataCardTexts& texts = dataCardTexts();
    QByteArray ownBuffer;
    QByteArray& receiveBuffer = job.receiveBuffer ? *job.receiveBuffer : ownBuffer;

    port.open();
    WaitSeconds(1);
    port.output(QByteArray("at*c") + CR);
    if (!WaitForText(port, receiveBuffer, "SMS>", 5, true)) {
        showMessage(texts.cardDidNotAnswer, MsgIcon::Exclamation);
        port.close();
        return;
    }

    const QString centre = chosenCentreNumber(job.settings);
    if (centre.isEmpty()) {
        showMessage(texts.centreNumberInvalid, MsgIcon::Exclamation);
        port.close();
        return;
    }
    port.output("SCA=" + cp1252::encode(centre) + CR);
    // A refusal comes as "ERROR" at once; acceptance as the prompt.
    if (WaitForText(port, receiveBuffer, "ERROR", 1, true) ||
        !WaitForText(port, receiveBuffer, "SMS>", 5, false)) {
        showMessage(texts.centreNumberInvalid, MsgIcon::Exclamation);
        port.close();
        return;
    }

    const QByteArray message = ToCardCharacterSet(leftCharacters(job.message, kMessageCapacity)) + CtrlZ;
    {
        DirectoryReader directory(job.directoryFile);
        while (const std::optional<Recipient> r = directory.nextRecipient()) {
            bool delivered = false;
            port.output(QByteArray("send") + CR);
            if (WaitForText(port, receiveBuffer, "TO (TEL.NO):", 2, true)) {
                port.output(cp1252::encode(r->number) + CR);
                if (WaitForText(port, receiveBuffer, "QUIT):", 2, true)) {
                    port.output(message);
                    delivered = !WaitForText(port, receiveBuffer, "ERROR", 1, true);
                    if (!WaitForText(port, receiveBuffer, "SMS>", 10, false))
                        delivered = false;
                }
            }
            const QString line = (delivered ? texts.delivered : texts.failed) + r->name +
                                 QStringLiteral(", ") + r->number;
            if (job.addResultLine)
                job.addResultLine(line);
            // Every outcome also goes into the send log, as with the other transports.
            if (job.addLogLine)
                job.addLogLine(dataCardLogLine(job.now ? job.now() : QDateTime::currentDateTime(), line));
        }
    }

    WaitForText(port, receiveBuffer, "SMS>", 10, false);
    port.output(QByteArray("Exit") + CR);
    WaitForText(port, receiveBuffer, "OK", 1, true);
    port.close();
}

void SendByDataCard(SendDriver& driver, const SettingsControlTexts& settings, const QString& directoryFile,
                    const QString& message)
{
    DataCardJob job;
    job.settings = settings;
    job.directoryFile = directoryFile;
    job.message = message;
    job.receiveBuffer = &driver.receiveBuffer();
    // The driver writes the log line of every line it reports.
    job.addResultLine = [&driver](const QString& line) { driver.reportLine(line); };
    job.addLogLine = nullptr;
    SerialLineDataCardPort port(driver.line());
    SendByDataCard(port, job);
}
