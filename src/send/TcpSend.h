#pragma once
#include "settings/SettingsControlTexts.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

// The TCP/IP branch of a send: the password step, the two files handed to the
// gateway library, the call and the per-recipient outcomes. Plain functions the
// send driver calls; nothing here touches a window.

// A file of the branch could not be written; the send ends through its error exit.
class TcpSendError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One directory entry as the branch sees it: the fields as stored (number 20
// and name 50 characters, padded with spaces; trimmed values work too).
struct TcpRecipient {
    QString number;
    QString name;
    bool marked = true;
};

enum class TcpOutcome { Accepted, NoAcknowledgement };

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

// Whether an entry goes into the address list: number not starting with NUL and
// not blank, marked, name not blank and not starting with NUL.
bool inTcpAddressList(const TcpRecipient& r);
// Whether an entry gets an outcome line: number not starting with NUL and not
// blank, marked (the name may be blank).
bool reportedByTcpSend(const TcpRecipient& r);

// One address line (without its line end): the template with every "%1" replaced
// by the number (trailing spaces removed), then every "\" turned into character 29.
QString tcpAddressLine(const QString& addressTemplate, const QString& number);

// The bytes of "$$$.dat": one address line and CR LF per entry of the address
// list, in directory order. Windows-1252.
QByteArray tcpAddressFileBytes(const std::vector<TcpRecipient>& recipients, const QString& addressTemplate);

struct TcpSendRequest {
    QString dataFolder;   // ends in "/"
    QString profileFile;  // the active profile file, for "SMS"
    TcpipControlTexts tcpip;
    QString password;          // from tcpPassword()
    QString convertedMessage;  // first 160 characters of `viesti` in the service-centre alphabet
    QString sender;            // text of `lähettäjä`
    std::vector<TcpRecipient> recipients;  // every directory entry, in file order
};

using TcpReport = std::function<void(TcpOutcome outcome, const QString& name, const QString& number)>;

// Writes "viesti.dat" and "$$$.dat" into the data folder, calls the gateway
// (callGateway) once for all addresses, deletes "$$$.dat" and reports one
// outcome per reported entry (name and number with trailing spaces removed):
// Accepted when the gateway returned 0 and the entry was in the address list,
// NoAcknowledgement otherwise; an entry left out of the list for its blank name
// was never sent, so it is never reported accepted. Throws TcpSendError when a
// file cannot be written and GatewayCallError when the library is missing; in
// both cases nothing is reported and a written "$$$.dat" stays on disk.
void runTcpSend(const TcpSendRequest& request, const TcpReport& report);
