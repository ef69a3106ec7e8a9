#include "send/TcpSend.h"

#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"
#include "send/GatewayCall.h"
#include "settings/PasswordPrompt.h"
#include "settings/SettingsStore.h"
#include "settings/StoredPassword.h"

#include <QFile>

namespace {

const QChar kGroupSeparator(29);

QString trimTrailingSpaces(QString s)
{
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

bool blankOrNul(const QString& field)
{
    return field.startsWith(QChar(0)) || trimTrailingSpaces(field).isEmpty();
}

// The exchange files are made afresh for each send: a link or file found at
// the name is replaced, never written through.
void writeOrThrow(const QString& path, const QByteArray& bytes)
{
    QString error;
    if (!writeFreshFile(path, bytes, &error))
        throw TcpSendError(QStringLiteral("cannot write %1: %2").arg(path, error).toStdString());
}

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

bool reportedByTcpSend(const TcpRecipient& r)
{
    return r.marked && !blankOrNul(r.number);
}

bool inTcpAddressList(const TcpRecipient& r)
{
    return reportedByTcpSend(r) && !blankOrNul(r.name);
}

QString tcpAddressLine(const QString& addressTemplate, const QString& number)
{
    // One left-to-right pass: a number that itself contains "%1" is put in once
    // and not expanded again.
    QString line = addressTemplate;
    line.replace(QStringLiteral("%1"), trimTrailingSpaces(number));
    line.replace(QLatin1Char('\\'), kGroupSeparator);
    return line;
}

QByteArray tcpAddressFileBytes(const std::vector<TcpRecipient>& recipients, const QString& addressTemplate)
{
    QByteArray out;
    for (const TcpRecipient& r : recipients) {
        if (inTcpAddressList(r))
            out += cp1252::encode(tcpAddressLine(addressTemplate, r.number)) + "\r\n";
    }
    return out;
}

void runTcpSend(const TcpSendRequest& request, const TcpReport& report)
{
    GatewayCallArguments call;
    call.server = request.tcpip.palvelin;
    call.userName = request.tcpip.käyttäjänimi;
    call.password = request.password;
    call.messageFile = request.dataFolder + QStringLiteral("viesti.dat");
    call.addressFile = request.dataFolder + QStringLiteral("$$$.dat");

    writeOrThrow(call.messageFile,
                 tcpMessageFileBytes(request.convertedMessage, request.tcpip.etu, request.sender));
    writeOrThrow(call.addressFile,
                 tcpAddressFileBytes(request.recipients, tcpAddressTemplate(request.profileFile)));

    const bool gatewayAccepted = callGateway(call) == 0;
    QFile::remove(request.dataFolder + QStringLiteral("$$$.dat"));

    for (const TcpRecipient& r : request.recipients) {
        if (!reportedByTcpSend(r))
            continue;
        const bool accepted = gatewayAccepted && inTcpAddressList(r);
        report(accepted ? TcpOutcome::Accepted : TcpOutcome::NoAcknowledgement, trimTrailingSpaces(r.name),
               trimTrailingSpaces(r.number));
    }
}
