#pragma once
#include "platform/LibraryLoader.h"

#include <QString>

#include <optional>
#include <vector>

// The error that takes a TCP/IP send to its error exit: the gateway library is
// missing or does not export its entry. It derives from LibraryLoadError, so a
// handler of either catches it; its message names the library and the reason.
class GatewayCallError : public LibraryLoadError {
public:
    using LibraryLoadError::LibraryLoadError;
};

// What became of one address of a call, as the library's second entry tells it.
struct GatewayAddressOutcome {
    enum class State { Accepted, Refused, NotAttempted, NoAnswer };
    State state = State::NotAttempted;
    quint32 commandStatus = 0; // the server's refusal code
    QString messageId;         // the server's id of an accepted message
};

// The arguments of one gateway call. The first three are copied back after the
// call (the library may change them in place within their length).
struct GatewayCallArguments {
    QString server;      // text of `palvelin`: "host" or "host:port"
    QString userName;    // text of `käyttäjänimi`
    QString password;    // text of `salasana` of `sala`
    QString messageFile; // data folder + "viesti.dat"
    QString addressFile; // data folder + "$$$.dat"
    QString clientName = QStringLiteral("Lumora");
    short port = 1167;
    short flag = 0;
    // After the call: one outcome per line of the address file, when the library
    // exports its second entry; nothing with an older library.
    std::optional<std::vector<GatewayAddressOutcome>> outcomes;
};

// Calls the gateway library's entry (gateway/sendual.h) once and returns its
// result: 0 when every address was handed over, anything else a failure. The
// library is loaded on the first call, by the name gatewayLibraryName(), and
// stays loaded. Texts go as Windows-1252, the two paths in the file system's
// encoding. Blocks until the library returns; the library keeps its own
// time-outs. Throws GatewayCallError when the library or its entry is missing
// (a later call tries the load again).
short callGateway(GatewayCallArguments& arguments);

// "libsendual.so" unless set; found by the system's library search (the
// executable's run path includes the program's lib/lumora folder).
QString gatewayLibraryName();
// Points later calls at another library name or path and forgets a loaded one.
void setGatewayLibraryName(const QString& name);
