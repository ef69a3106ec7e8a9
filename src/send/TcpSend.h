#pragma once
#include "send/GatewayCall.h"
#include "send/Recipient.h"
#include "send/Transport.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>
#include <vector>

// The TCP/IP transport: the password step, the two files handed to the gateway
// library, the call and the per-recipient outcomes. Nothing here touches a window.

// A file of the branch could not be written; the send ends through its error exit.
class TcpSendError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The password for the gateway. Reads "VersioId" (section "Asetukset") of the
// profile file: a value that is not empty and does not begin with "LUMORA1.0"
// (compared upper-cased) is the stored password, decoded with EncodeStoredText.
// Otherwise the prompt passwordPrompt() is asked. std::nullopt when the password
// is still empty (prompt cancelled or confirmed empty, or no prompt installed):
// the send is then abandoned without a message.
std::optional<QString> tcpPassword(const QString& profileFile);

// The address template: EncodeStoredText of "SMS" (section "asetukset") when the
// key has a value, otherwise "%1".
QString tcpAddressTemplate(const QString& profileFile);

// The bytes of "viesti.dat": the message (already in the service-centre
// alphabet), CR LF, the prefix `etu` followed by the first 20 characters of the
// sender field, CR LF. Windows-1252.
QByteArray tcpMessageFileBytes(const QString& convertedMessage, const QString& etu, const QString& sender);

// One address line (without its line end): the template with every "%1" replaced
// by the number (trailing spaces removed), then every "\" turned into character 29.
QString tcpAddressLine(const QString& addressTemplate, const QString& number);

// How the gateway takes one recipient: the number put into its address line
// (RecipientNumber.h), or none for a recipient left out of the address file,
// either for its blank name or, `unusable`, for a number no address may hold.
struct GatewayAddress {
    std::optional<QString> number;
    bool unusable = false;
};
QList<GatewayAddress> gatewayAddresses(const QList<Recipient>& recipients);

// The bytes of "$$$.dat": one address line and CR LF per recipient with a
// number in gatewayAddresses(), in directory order. Windows-1252.
QByteArray tcpAddressFileBytes(const QList<Recipient>& recipients, const QString& addressTemplate);

// The outcome of each of the `addresses` lines of the address file, in file
// order. With the library's per-address outcomes each line gets its own:
// accepted, refused, or (not attempted, no answer, not accounted for) no
// acknowledgement. Without them (an older library) the call's one result
// answers for all: 0 every line accepted, anything else none acknowledged.
QList<SendOutcome> gatewayAddressOutcomes(short result, qsizetype addresses,
                                          const std::optional<std::vector<GatewayAddressOutcome>>& perAddress);

// The gateway call as a transport. prepare() settles the password (stored, or
// asked at the prompt). send() writes "viesti.dat" and "$$$.dat" into the data
// folder, calls the library once for all addresses, deletes "$$$.dat" and
// reports every recipient: the outcome of its address line, Refused for an
// unusable number, or NoAcknowledgement for one left out of the list for its
// blank name (never sent, so never reported accepted). The call cannot be cancelled.
// From writing the files until the call returns it holds the lock
// ".gateway.lock" in the data folder, so two senders (the window and
// lumora-send) never hand the gateway each other's files. send() throws TcpSendError when a
// file cannot be written and GatewayCallError when the library is missing; in
// both cases nothing is reported and a written "$$$.dat" stays on disk.
class GatewaySend : public Transport {
public:
    // `dataFolder` ends in "/"; empty means the program's data folder.
    explicit GatewaySend(QString dataFolder = QString()) : m_dataFolder(std::move(dataFolder)) {}

    bool prepare(const SendJob& job) override;
    bool cancellable() const override { return false; }
    void open(const SendJob& job) override { m_job = job; }
    void send(const QList<Recipient>& recipients, const OutcomeReport& report) override;
    void cancel() override {}
    void close() override {}

private:
    QString m_dataFolder;
    QString m_password;
    SendJob m_job;
};
