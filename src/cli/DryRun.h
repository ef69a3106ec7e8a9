#pragma once
#include "send/Recipient.h"
#include "send/RecipientRules.h"
#include "send/Transport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// What a send would put on the wire, without opening a port or a connection:
// the commands and frames of a serial send, the files handed to the gateway.
// One describe function per transport; describeSend picks by kind. Bytes are
// shown by printable(); "> " starts a line the program would write.

// Control characters as their names in angle brackets (<CR>, <STX>, <ETX>,
// <SUB>, or <1D> by code); every other byte as its Windows-1252 character.
QString printable(const QByteArray& bytes);

// The modem dialogue of the dial-up profiles: the initialisation, and per
// recipient the dial, the DMS packet address and the UCP operation 30 frame,
// numbered with the references that follow the one stored in `indexFile`
// (which is not stepped).
QStringList describeDialUp(const SendJob& job, const QList<Recipient>& recipients, const QString& indexFile);
// The data card dialogue: message mode, service centre, per recipient the
// number and message bytes, then leaving the mode.
QStringList describeDataCard(const SendJob& job, const QList<Recipient>& recipients);
// The gateway call: server and user (never the password) and the two files it
// would be given, "viesti.dat" and "$$$.dat", line by line.
QStringList describeGateway(const SendJob& job, const QList<Recipient>& recipients);

// The phone dialogue of the AT profile: the set-up commands, then per recipient
// each part's AT+CMGS command and its PDU in hex (the service centre of
// "viestikeskus" in it when one is set; message references from 0).
QStringList describePhone(const SendJob& job, const QList<Recipient>& recipients);

QStringList describeSend(TransportKind kind, const SendJob& job, const QList<Recipient>& recipients,
                         const QString& indexFile);

// A transport that prints what describeSend gives through `print` and sends
// nothing: no outcome is reported and nothing is logged.
class DryRunTransport : public Transport {
public:
    DryRunTransport(TransportKind kind, QString indexFile, std::function<void(const QString&)> print)
        : m_kind(kind), m_indexFile(std::move(indexFile)), m_print(std::move(print))
    {
    }
    bool cancellable() const override { return false; }
    void open(const SendJob& job) override { m_job = job; }
    void send(const QList<Recipient>& recipients, const OutcomeReport&) override;
    void cancel() override {}
    void close() override {}

private:
    TransportKind m_kind;
    QString m_indexFile;
    std::function<void(const QString&)> m_print;
    SendJob m_job;
};
