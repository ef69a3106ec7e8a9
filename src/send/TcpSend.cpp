/*
 * Sends one message to all recipients through the gateway library in a single call. The text and
 * the addresses are passed in two files in the data folder, and each recipient's outcome is worked
 * out afterwards. GatewaySend::prepare must run first because it obtains the password. send then
 * writes both files under a folder lock, calls callGateway, deletes the address file, and maps the
 * library's per-address answers back onto the recipients. gatewayAddresses alone decides which
 * recipients get an address line. Both the file and the mapping follow it, so line k of the file
 * belongs to the k-th recipient with a number.
 */
#include "send/TcpSend.h"

#include "directory/RecipientRecord.h"
#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"
#include "platform/FileLock.h"
#include "platform/Logging.h"
#include "send/GatewayCall.h"
#include "send/RecipientNumber.h"
#include "send/RecipientRules.h"
#include "send/Ucp.h"
#include "settings/PasswordPrompt.h"
#include "settings/Profiles.h"
#include "settings/SettingsStore.h"
#include "settings/StoredPassword.h"

#include <QFile>

namespace {

// Replaces each backslash of an address line, as tcpAddressLine shows.
const QChar kGroupSeparator(29);
constexpr int kMaxMessage = 160;

// The exchange files are made afresh for each send: a link or file found at
// the name is replaced, never written through.
void writeOrThrow(const QString& path, const QByteArray& bytes)
{
    QString error;
    // A failed write throws TcpSendError, which ends send before the gateway is called.
    if (!writeFreshFile(path, bytes, &error))
        throw TcpSendError(QStringLiteral("cannot write %1: %2").arg(path, error).toStdString());
}

bool addressed(const Recipient& r) { return selectionFor(TransportKind::Gateway, r).addressed; }

} // namespace

std::optional<QString> tcpPassword(const QString& profileFile)
{
    // The stored password comes first. The prompt is used only when that is empty and a prompt
    // exists. An empty result, whether from a cancelled prompt or an empty entry, makes prepare
    // return false.
    QString password =
        storedPassword(ReadSetting(QStringLiteral("Asetukset"), QStringLiteral("VersioId"), profileFile));
    if (password.isEmpty()) {
        if (PasswordPrompt* prompt = passwordPrompt())
            password = prompt->ask();
    }
    if (password.isEmpty())
        return std::nullopt;
    return password;
}

QString tcpAddressTemplate(const QString& profileFile)
{
    int copied = 0;
    const QString value = ReadSetting(QStringLiteral("asetukset"), QStringLiteral("SMS"), profileFile, 4096, &copied);
    // When the setting yields no characters, the template "%1" makes each address line just the
    // number.
    return copied > 0 ? EncodeStoredText(value) : QStringLiteral("%1");
}

QByteArray tcpMessageFileBytes(const QString& convertedMessage, const QString& etu, const QString& sender)
{
    // Two CRLF-terminated lines in cp1252: the message, then etu followed by at most 20 characters
    // of the sender.
    return cp1252::encode(convertedMessage) + "\r\n" + cp1252::encode(etu + sender.left(20)) + "\r\n";
}

QString tcpAddressLine(const QString& addressTemplate, const QString& number)
{
    // One left-to-right pass: a number that itself contains "%1" is put in once
    // and not expanded again.
    QString line = addressTemplate;
    // Template "%1@gw" with number "123  " gives "123@gw", because trailing spaces are removed
    // first.
    line.replace(QStringLiteral("%1"), TrimTrailingSpaces(number));
    // Runs after the number is in place, so a backslash inside the number is converted as well.
    line.replace(QLatin1Char('\\'), kGroupSeparator);
    return line;
}

QList<GatewayAddress> gatewayAddresses(const QList<Recipient>& recipients)
{
    QList<GatewayAddress> out;
    out.reserve(recipients.size());
    for (const Recipient& r : recipients) {
        GatewayAddress a;
        // A number is looked up only for an addressed recipient. Such a recipient without a usable
        // number is marked unusable and later reported as Refused.
        if (addressed(r))
            a.number = recipientNumberFor(r, Profile::Tcp);
        a.unusable = addressed(r) && !a.number;
        out.append(a);
    }
    return out;
}

QByteArray tcpAddressFileBytes(const QList<Recipient>& recipients, const QString& addressTemplate)
{
    QByteArray out;
    for (const GatewayAddress& a : gatewayAddresses(recipients)) {
        if (a.number)
            out += cp1252::encode(tcpAddressLine(addressTemplate, *a.number)) + "\r\n";
    }
    return out;
}

QList<SendOutcome> gatewayAddressOutcomes(short result, qsizetype addresses,
                                          const std::optional<std::vector<GatewayAddressOutcome>>& perAddress)
{
    // Without per-address detail, one overall result applies to every line: 0 makes all Accepted,
    // anything else makes all NoAcknowledgement.
    if (!perAddress)
        return QList<SendOutcome>(addresses, result == 0 ? SendOutcome::Accepted : SendOutcome::NoAcknowledgement);
    // An address the library did not account for was never confirmed.
    QList<SendOutcome> out(addresses, SendOutcome::NoAcknowledgement);
    // Stops at the shorter of the two counts; any per-address entries beyond the line count are
    // ignored.
    for (qsizetype i = 0; i < addresses && size_t(i) < perAddress->size(); ++i) {
        switch ((*perAddress)[size_t(i)].state) {
        case GatewayAddressOutcome::State::Accepted: out[i] = SendOutcome::Accepted; break;
        case GatewayAddressOutcome::State::Refused: out[i] = SendOutcome::Refused; break;
        case GatewayAddressOutcome::State::NotAttempted:
        case GatewayAddressOutcome::State::NoAnswer: break;
        }
    }
    return out;
}

bool GatewaySend::prepare(const SendJob& job)
{
    const std::optional<QString> password = tcpPassword(job.profileFile);
    // Kept even when empty; the false return tells the caller that no password was obtained.
    m_password = password.value_or(QString());
    return password.has_value();
}

void GatewaySend::send(const QList<Recipient>& recipients, const OutcomeReport& report)
{
    // The folder is joined to the file names without a separator, so it must end in one.
    const QString folder = m_dataFolder.isEmpty() ? appPaths().dataFolder : m_dataFolder;
    GatewayCallArguments call;
    call.server = m_job.tcpip.palvelin;
    call.userName = m_job.tcpip.käyttäjänimi;
    call.password = m_password;
    call.messageFile = folder + QStringLiteral("viesti.dat");
    call.addressFile = folder + QStringLiteral("$$$.dat");

    // The two files have fixed names in the data folder: the window and the
    // command-line sender each hold this lock from writing them until the
    // library has read them, so neither hands the other's message or
    // addresses to the gateway.
    const FileLock filesInUse(folder + QStringLiteral(".gateway.lock"));
    // The message is cut to 160 characters before it is converted to the service-centre alphabet.
    writeOrThrow(call.messageFile, tcpMessageFileBytes(ToServiceCentreAlphabet(m_job.message.left(kMaxMessage)),
                                                       m_job.tcpip.etu, m_job.sender));
    const QList<GatewayAddress> addresses = gatewayAddresses(recipients);
    writeOrThrow(call.addressFile, tcpAddressFileBytes(recipients, tcpAddressTemplate(m_job.profileFile)));

    // The number of address lines actually written, which gatewayAddressOutcomes needs in order to
    // size its list.
    qsizetype lines = 0;
    for (const GatewayAddress& a : addresses)
        lines += a.number ? 1 : 0;

    const short result = callGateway(call);
    if (result != 0)
        qCWarning(lcGateway) << "the gateway at" << m_job.tcpip.palvelin << "did not take the message: result"
                             << result;
    // Only the address file is removed, and a failed removal is only logged; the message file
    // stays.
    if (QFile::exists(call.addressFile) && !QFile::remove(call.addressFile))
        qCWarning(lcGateway) << "could not delete" << call.addressFile;
    if (call.outcomes) {
        for (size_t i = 0; i < call.outcomes->size(); ++i) {
            const GatewayAddressOutcome& o = (*call.outcomes)[i];
            if (o.state == GatewayAddressOutcome::State::Refused)
                qCWarning(lcGateway) << "the server refused address line" << i + 1 << "with status" << Qt::hex
                                     << Qt::showbase << o.commandStatus;
        }
    }

    // Address lines are the recipients with a usable number and a name, in
    // order; every other recipient was never sent.
    const QList<SendOutcome> outcomes = gatewayAddressOutcomes(result, lines, call.outcomes);
    // Recipients with a number use up the outcomes in order, and value() gives NoAcknowledgement
    // once they run out. With A (number), B (unaddressed) and C (number), A gets outcome 0, B gets
    // NoAcknowledgement, and C gets outcome 1.
    qsizetype next = 0;
    for (qsizetype i = 0; i < recipients.size(); ++i) {
        const GatewayAddress& a = addresses[i];
        report(recipients[i], a.number     ? outcomes.value(next++, SendOutcome::NoAcknowledgement)
                              : a.unusable ? SendOutcome::Refused
                                           : SendOutcome::NoAcknowledgement);
    }
}
