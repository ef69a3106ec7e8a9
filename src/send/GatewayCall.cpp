/*
 * Loads the gateway library on first use under a name that can be replaced, calls its send entry
 * once with writable Windows-1252 copies of the arguments, then reads back the changed texts and
 * the outcome of each address. The library name and the loader live in function-local statics that
 * callGateway and setGatewayLibraryName share. Changing the name drops the loader, so the next
 * call loads the library again. A failed load or resolve also resets the loader before throwing
 * GatewayCallError. After the entry returns, the optional outcomes entry is resolved on the same
 * loader.
 */
#include "send/GatewayCall.h"

#include "platform/Cp1252.h"
#include "platform/Logging.h"
#include "sendual.h"

#include <QFile>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

const QString kDefaultLibrary = QStringLiteral("libsendual.so");

QString& libraryName()
{
    static QString name = kDefaultLibrary;
    return name;
}

// It stays empty until the first callGateway, and is reset by a failed load or by a new name.
std::unique_ptr<LibraryLoader>& loader()
{
    static std::unique_ptr<LibraryLoader> instance;
    return instance;
}

// A writable NUL-terminated copy. A library from elsewhere might write back a
// little more than it was given; the spare zero bytes keep that inside the buffer.
std::vector<char> buffer(const QByteArray& bytes)
{
    // The size is the text plus its NUL plus 256 spare zero bytes; a 10-byte text gets a 267-byte
    // buffer.
    std::vector<char> out(size_t(bytes.size()) + 1 + 256, '\0');
    std::copy(bytes.begin(), bytes.end(), out.begin());
    return out;
}

QString copyBack(const std::vector<char>& b)
{
    // The length is bounded by the buffer, so a library that left no NUL still cannot make the
    // read run past the end.
    return cp1252::decode(QByteArray(b.data(), int(qstrnlen(b.data(), uint(b.size())))));
}

// The outcome of every address of the call just made, from the library's second
// entry; nothing when the library predates it.
std::optional<std::vector<GatewayAddressOutcome>> addressOutcomes()
{
    sendual_outcomes_fn outcomesOf = nullptr;
    try {
        // This resolves on the loader that callGateway has just used; a library without this entry
        // gives nullopt rather than an error.
        outcomesOf = reinterpret_cast<sendual_outcomes_fn>(loader()->resolve(SENDUAL_OUTCOMES_NAME));
    } catch (const LibraryLoadError& e) {
        qCInfo(lcGateway, "no per-address outcomes: %s", e.what());
        return std::nullopt;
    }
    // Called with no buffer, the entry's result is taken as the count; a negative count gives an
    // empty buffer.
    const int32_t count = outcomesOf(nullptr, 0);
    std::vector<sendual_outcome> raw(size_t(std::max(count, 0)));
    // The second call fills the buffer, and its result is capped at the buffer size so the loop
    // never reads past it.
    const int32_t filled = std::min(outcomesOf(raw.data(), int32_t(raw.size())), int32_t(raw.size()));
    std::vector<GatewayAddressOutcome> out;
    for (int32_t i = 0; i < filled; ++i) {
        const sendual_outcome& r = raw[size_t(i)];
        GatewayAddressOutcome o;
        switch (r.state) {
        case SENDUAL_ACCEPTED: o.state = GatewayAddressOutcome::State::Accepted; break;
        case SENDUAL_REFUSED: o.state = GatewayAddressOutcome::State::Refused; break;
        case SENDUAL_NO_ANSWER: o.state = GatewayAddressOutcome::State::NoAnswer; break;
        // Any state value the mapping does not know is reported as NotAttempted.
        default: o.state = GatewayAddressOutcome::State::NotAttempted; break;
        }
        o.commandStatus = r.commandStatus;
        // The id is read only up to the array's size, in case the library wrote it with no NUL.
        o.messageId = QString::fromLatin1(r.messageId, int(qstrnlen(r.messageId, sizeof r.messageId)));
        out.push_back(o);
    }
    return out;
}

} // namespace

QString gatewayLibraryName() { return libraryName(); }

void setGatewayLibraryName(const QString& name)
{
    // An empty name restores the default, and resetting the loader makes the next call load the
    // library by the new name.
    libraryName() = name.isEmpty() ? kDefaultLibrary : name;
    loader().reset();
}

short callGateway(GatewayCallArguments& a)
{
    sendual_entry_fn entry = nullptr;
    try {
        if (!loader())
            loader() = std::make_unique<LibraryLoader>(libraryName());
        entry = reinterpret_cast<sendual_entry_fn>(loader()->resolve(SENDUAL_ENTRY_NAME));
    } catch (const LibraryLoadError& e) {
        qCWarning(lcGateway) << "gateway library unusable:" << e.what();
        // Dropping the failed loader lets a later call try the load again instead of reusing a
        // broken one.
        loader().reset();
        throw GatewayCallError(e.what());
    }

    std::vector<char> server = buffer(cp1252::encode(a.server));
    std::vector<char> user = buffer(cp1252::encode(a.userName));
    std::vector<char> password = buffer(cp1252::encode(a.password));
    std::vector<char> messageFile = buffer(QFile::encodeName(a.messageFile));
    std::vector<char> addressFile = buffer(QFile::encodeName(a.addressFile));
    std::vector<char> client = buffer(cp1252::encode(a.clientName));

    const short result = entry(server.data(), user.data(), password.data(), messageFile.data(), addressFile.data(),
                               client.data(), a.port, a.flag);

    // Only server, user name and password are copied back; the paths and client name go one way.
    a.server = copyBack(server);
    a.userName = copyBack(user);
    a.password = copyBack(password);
    a.outcomes = addressOutcomes();
    return result;
}
