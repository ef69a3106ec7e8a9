#include "send/TcpSend.h"

#include "directory/RecipientRecord.h"
#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"
#include "platform/Logging.h"
#include "send/GatewayCall.h"
#include "send/RecipientRules.h"
#include "send/Ucp.h"
#include "settings/PasswordPrompt.h"
#include "settings/Profiles.h"
#include "settings/SettingsStore.h"
#include "settings/StoredPassword.h"

#include <QFile>

namespace {

const QChar kGroupSeparator(29);
constexpr int kMaxMessage = 160;

// The exchange files are made afresh for each send: a link or file found at
// the name is replaced, never written through.
void writeOrThrow(const QString& path, const QByteArray& bytes)
{
    QString error;
    if (!writeFreshFile(path, bytes, &error))
        throw TcpSendError(QStringLiteral("cannot write %1: %2").arg(path, error).toStdString());
}

bool addressed(const Recipient& r) { return selectionFor(TransportKind::Gateway, r).addressed; }

} // namespace

std::optional<QString> tcpPassword(const QString& profileFile)
{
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
    const QString value =
        ReadSetting(QStringLiteral("asetukset"), QStringLiteral("SMS"), profileFile, 4096, &copied);
    return copied > 0 ? EncodeStoredText(value) : QStringLiteral("%1");
}

QByteArray tcpMessageFileBytes(const QString& convertedMessage, const QString& etu, const QString& sender)
{
    return cp1252::encode(convertedMessage) + "\r\n" + cp1252::encode(etu + sender.left(20)) + "\r\n";
}

QString tcpAddressLine(const QString& addressTemplate, const QString& number)
{
    // One left-to-right pass: a number that itself contains "%1" is put in once
    // and not expanded again.
    QString line = addressTemplate;
    line.replace(QStringLiteral("%1"), TrimTrailingSpaces(number));
    line.replace(QLatin1Char('\\'), kGroupSeparator);
    return line;
}

QByteArray tcpAddressFileBytes(const QList<Recipient>& recipients, const QString& addressTemplate)
{
    QByteArray out;
    for (const Recipient& r : recipients) {
        if (addressed(r))
            out += cp1252::encode(tcpAddressLine(addressTemplate, r.number)) + "\r\n";
    }
    return out;
}

QList<SendOutcome> gatewayAddressOutcomes(short result, qsizetype addresses)
{
    return QList<SendOutcome>(addresses, result == 0 ? SendOutcome::Accepted : SendOutcome::NoAcknowledgement);
}

bool GatewaySend::prepare(const SendJob& job)
{
    const std::optional<QString> password = tcpPassword(job.profileFile);
    m_password = password.value_or(QString());
    return password.has_value();
}

void GatewaySend::send(const QList<Recipient>& recipients, const OutcomeReport& report)
{
    const QString folder = m_dataFolder.isEmpty() ? appPaths().dataFolder : m_dataFolder;
    GatewayCallArguments call;
    call.server = m_job.tcpip.palvelin;
    call.userName = m_job.tcpip.käyttäjänimi;
    call.password = m_password;
    call.messageFile = folder + QStringLiteral("viesti.dat");
    call.addressFile = folder + QStringLiteral("$$$.dat");

    writeOrThrow(call.messageFile, tcpMessageFileBytes(ToServiceCentreAlphabet(m_job.message.left(kMaxMessage)),
                                                       m_job.tcpip.etu, m_job.sender));
    writeOrThrow(call.addressFile, tcpAddressFileBytes(recipients, tcpAddressTemplate(m_job.profileFile)));

    qsizetype addresses = 0;
    for (const Recipient& r : recipients)
        addresses += addressed(r) ? 1 : 0;

    const short result = callGateway(call);
    if (result != 0)
        qCWarning(lcGateway) << "the gateway at" << m_job.tcpip.palvelin << "did not take the message: result"
                             << result;
    if (QFile::exists(call.addressFile) && !QFile::remove(call.addressFile))
        qCWarning(lcGateway) << "could not delete" << call.addressFile;

    const QList<SendOutcome> outcomes = gatewayAddressOutcomes(result, addresses);
    qsizetype next = 0;
    for (const Recipient& r : recipients)
        report(r, addressed(r) ? outcomes.value(next++, SendOutcome::NoAcknowledgement)
                               : SendOutcome::NoAcknowledgement);
}
