/*
 * Renders what a send would write as text lines, without opening a port or a connection.
 * describeSend picks one of four describers by transport kind, and each builds its bytes with the
 * send layer's encoders and shows them through printable(). DryRunTransport keeps the job given to
 * open() and prints these lines in send(), so open must come first.
 */
#include "cli/DryRun.h"

#include "cli/CliTexts.h"
#include "platform/Cp1252.h"
#include "send/DataCard.h"
#include "send/DialUpSession.h"
#include "send/PhoneMessage.h"
#include "send/RecipientNumber.h"
#include "send/TcpSend.h"
#include "send/Ucp.h"
#include "settings/SettingsStore.h"

namespace {
// The dial-up and gateway paths cut the message to this length; the data card and phone paths take
// the whole message.
constexpr int kMaxMessage = 160;
// The sender is cut to this length before the profile's prefix goes in front of it.
constexpr int kSenderField = 20;
const QByteArray kCr("\r");

QString written(const QByteArray& bytes) { return QStringLiteral("> ") + printable(bytes); }

QString heading(const Recipient& r)
{
    // Only trailing spaces are removed; leading ones stay.
    const auto trimmed = [](QString s) {
        while (s.endsWith(QLatin1Char(' ')))
            s.chop(1);
        return s;
    };
    return trimmed(r.name) + QStringLiteral(", ") + trimmed(r.number);
}

// The lines of a file given to the gateway, as printable text.
QStringList fileLines(const QString& name, const QByteArray& bytes)
{
    QStringList out{name + QLatin1Char(':')};
    for (const QByteArray& line : bytes.split('\n')) {
        // Skips empty pieces, such as the one after a final LF, and drops the CR of a CR LF so it
        // isn't shown as <CR>.
        if (!line.isEmpty())
            out << QStringLiteral("  ") + printable(line.endsWith('\r') ? line.chopped(1) : line);
    }
    return out;
}
} // namespace

QString printable(const QByteArray& bytes)
{
    QString out;
    for (const char c : bytes) {
        // Unsigned, so bytes from 0x80 up reach the Windows-1252 branch as 128-255 rather than as
        // negatives.
        const auto b = static_cast<unsigned char>(c);
        switch (b) {
        case 0x02: out += QStringLiteral("<STX>"); break;
        case 0x03: out += QStringLiteral("<ETX>"); break;
        case 0x0d: out += QStringLiteral("<CR>"); break;
        case 0x0a: out += QStringLiteral("<LF>"); break;
        case 0x1a: out += QStringLiteral("<SUB>"); break;
        default:
            // Other control bytes and DEL appear as two uppercase hex digits; for example, 0x7f
            // gives "<7F>".
            if (b < 0x20 || b == 0x7f)
                out += QStringLiteral("<%1>").arg(b, 2, 16, QLatin1Char('0')).toUpper();
            else
                out += cp1252::decode(QByteArray(1, c));
        }
    }
    return out;
}

QStringList describeDialUp(const SendJob& job, const QList<Recipient>& recipients, const QString& indexFile)
{
    const QString message = ToServiceCentreAlphabet(job.message.left(kMaxMessage));
    const QString sender = job.settings.etu + job.sender.left(kSenderField);
    QString packetAddress;
    if (job.profile == Profile::Dms) {
        const QString stored = ReadSetting(QStringLiteral("asetukset"), QStringLiteral("merivox"), job.profileFile);
        packetAddress = stored.isEmpty() ? QString::fromLatin1(kDefaultPacketNetworkAddress) : EncodeStoredText(stored);
    }
    // The reference is read once and stepped locally for each usable recipient. It is never
    // written back, so the stored sequence is left untouched.
    QString reference = ReadSetting(kMainSection, QStringLiteral("Referenssi"), indexFile);
    QStringList out{written(cp1252::encode(job.settings.alustus) + kCr)};
    for (const Recipient& r : recipients) {
        out << heading(r);
        const std::optional<QString> number = numberForTransport(r.number, job.profile);
        // An unusable number gets a note and uses up no reference.
        if (!number) {
            out << QStringLiteral("  ") + cliTexts().dryRunUnusable;
            continue;
        }
        reference = referenceAfter(reference);
        out << written(cp1252::encode(job.settings.soitto) + kCr);
        // The address stays null unless the profile is DMS, so only DMS sends show the packet
        // address line.
        if (!packetAddress.isNull())
            out << written(cp1252::encode(packetAddress) + kCr);
        out << written(buildFrame({reference, *number, sender, message}));
    }
    return out;
}

QStringList describeDataCard(const SendJob& job, const QList<Recipient>& recipients)
{
    QStringList out{written(QByteArray("at*c") + kCr)};
    const QString centre = chosenCentreNumber(job.settings);
    // Without a chosen centre the listing stops here, with no recipients and no closing Exit.
    if (centre.isEmpty())
        return out << cliTexts().dryRunNoCentre;
    out << written("SCA=" + cp1252::encode(centre) + kCr);
    const QByteArray message = cardMessageBytes(job.message);
    for (const Recipient& r : recipients) {
        out << heading(r);
        const std::optional<QString> number = numberForTransport(r.number, Profile::Dtp);
        if (!number) {
            out << QStringLiteral("  ") + cliTexts().dryRunUnusable;
            continue;
        }
        out << written(QByteArray("send") + kCr) << written(cp1252::encode(*number) + kCr) << written(message);
    }
    return out << written(QByteArray("Exit") + kCr);
}

QStringList describeGateway(const SendJob& job, const QList<Recipient>& recipients)
{
    // Only the server and user name are listed; the password is not.
    QStringList out{QStringLiteral("palvelin: ") + job.tcpip.palvelin,
                    QStringLiteral("käyttäjänimi: ") + job.tcpip.käyttäjänimi};
    out << fileLines(
        QStringLiteral("viesti.dat"),
        tcpMessageFileBytes(ToServiceCentreAlphabet(job.message.left(kMaxMessage)), job.tcpip.etu, job.sender));
    out << fileLines(QStringLiteral("$$$.dat"), tcpAddressFileBytes(recipients, tcpAddressTemplate(job.profileFile)));
    const QList<GatewayAddress> addresses = gatewayAddresses(recipients);
    // Recipients and addresses are paired by position, and the loop stops at the shorter list.
    // Only recipients whose address has no number are listed.
    for (qsizetype i = 0; i < recipients.size() && i < addresses.size(); ++i) {
        if (!addresses[i].number)
            out << heading(recipients[i]) << QStringLiteral("  ") + cliTexts().dryRunUnusable;
    }
    return out;
}

QStringList describePhone(const SendJob& job, const QList<Recipient>& recipients)
{
    QStringList out;
    for (const char* command : {"AT", "ATE0", "AT+CMEE=1", "AT+CPIN?", "AT+CREG?", "AT+CMGF=0"})
        out << written(QByteArray(command) + kCr);
    const QString stored = ReadSetting(QStringLiteral("Asetukset"), QStringLiteral("viestikeskus"), job.profileFile);
    QString centre;
    // A blank stored centre passes an empty centre on. A stored centre that can't be converted
    // ends the listing after the set-up commands.
    if (!stored.trimmed().isEmpty()) {
        const std::optional<QString> number = numberForTransport(stored, Profile::At);
        if (!number)
            return out << cliTexts().dryRunUnusable + QStringLiteral(": ") + stored.trimmed();
        centre = *number;
    }
    // The reference steps only for recipients with a usable number, since the post-increment runs
    // only then; being a quint8, it wraps from 255 to 0.
    quint8 reference = 0;
    for (const Recipient& r : recipients) {
        out << heading(r);
        const std::optional<QString> number = numberForTransport(r.number, Profile::At);
        const std::vector<AtSubmit> parts = number ? atSubmitsFor(job.message, *number, centre, reference++)
                                                   : std::vector<AtSubmit>();
        // The list is empty both for an unusable number and when atSubmitsFor yields no parts.
        if (parts.empty()) {
            out << QStringLiteral("  ") + cliTexts().dryRunUnusable;
            continue;
        }
        for (const AtSubmit& part : parts)
            out << written(part.command) << written(part.pdu);
    }
    return out;
}

QStringList describeSend(TransportKind kind, const SendJob& job, const QList<Recipient>& recipients,
                         const QString& indexFile)
{
    switch (kind) {
    case TransportKind::DialUp: return describeDialUp(job, recipients, indexFile);
    case TransportKind::DataCard: return describeDataCard(job, recipients);
    case TransportKind::Gateway: return describeGateway(job, recipients);
    case TransportKind::Phone: return describePhone(job, recipients);
    }
    // Reached only for a value outside the four kinds.
    return {};
}

void DryRunTransport::send(const QList<Recipient>& recipients, const OutcomeReport&)
{
    // The outcome report is ignored, so no outcome is reported; m_job is the job that open()
    // stored.
    for (const QString& line : describeSend(m_kind, m_job, recipients, m_indexFile))
        m_print(line);
}
