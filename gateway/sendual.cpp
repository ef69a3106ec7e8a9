/*
 * Implements the three exported C entries. sendual_ordinal1 reads the server text, the message
 * file and the address file, builds a SessionJob and runs one SMPP session. sendual_outcomes
 * copies the per-address results that session left in a thread-local vector. sendual_probe runs a
 * connect, bind and unbind check and fills a three-element step array. The only shared state is
 * lastOutcomes, kept per thread, so sendual_outcomes reports only calls made on its own thread.
 * The two entries that open a connection turn any exception into SENDUAL_CONNECTION_LOST.
 */
#include "sendual.h"

#include "GatewayJob.h"
#include "GsmText.h"
#include "SmppClient.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <vector>

namespace {

// The outcomes of the calling thread's last call, for sendual_outcomes().
thread_local std::vector<sendual::DestinationOutcome> lastOutcomes;

// A null pointer becomes an empty string, so a null argument is handled like an empty text.
std::string text(const char* s) { return s ? std::string(s) : std::string(); }

int16_t send(char* server, char* userName, char* password, char* messageFile, char* addressFile, char* clientName,
             int16_t port, int16_t flag)
{
    using namespace sendual;
    // The port travels as a signed 16-bit value; read back as unsigned it covers
    // every TCP port.
    const auto address = parseServer(text(server), uint16_t(port));
    const auto message = readMessageFile(text(messageFile));
    const auto destinations = readAddressFile(text(addressFile));
    // The vector is sized before the other checks, so a bad server text or message file still
    // reports every address of a readable address file.
    if (destinations)
        lastOutcomes.assign(destinations->size(), {}); // each one not attempted until the session says more
    if (!address || !message || !destinations)
        return SENDUAL_BAD_INPUT;
    // SMPP 3.4 allows 20 characters of source address; a longer sender is refused
    // here rather than sent cut, which would route replies to a wrong number.
    if (message->sender.size() > 20)
        return SENDUAL_BAD_INPUT;

    SessionJob job;
    job.server = *address;
    job.systemId = text(userName);
    job.password = text(password);
    // The cut counts bytes of the caller's text, so "ABCDEFGHIJKLMNOP" goes out as "ABCDEFGHIJKL".
    job.systemType = text(clientName).substr(0, 12);
    job.source = classifySource(message->sender);
    job.message = encodeShortMessage(decodeMessageLine(message->message));
    job.destinations = *destinations;

    SessionOptions options;
    // Zero or a negative flag keeps the SessionOptions defaults. For example, 30 gives 30 s for
    // the connect and for each response.
    if (flag > 0) {
        options.connectTimeout = std::chrono::seconds(flag);
        options.responseTimeout = std::chrono::seconds(flag);
    }
    // runSession records each destination's result through the pointer, and its return value
    // becomes the 16-bit result code.
    return int16_t(runSession(job, options, &lastOutcomes));
}

} // namespace

extern "C" int16_t sendual_ordinal1(char* server, char* userName, char* password, char* messageFile, char* addressFile,
                                    char* clientName, int16_t port, int16_t flag)
{
    // No exception may cross the C boundary (an allocation failure, say).
    try {
        // Cleared first, so an unreadable address file or a thrown exception leaves a count of 0
        // rather than the previous call's results.
        lastOutcomes.clear();
        return send(server, userName, password, messageFile, addressFile, clientName, port, flag);
    } catch (...) {
        return SENDUAL_CONNECTION_LOST;
    }
}

extern "C" int32_t sendual_outcomes(sendual_outcome* outcomes, int32_t capacity)
{
    using State = sendual::DestinationOutcome::State;
    // A negative capacity counts as 0, and a null array fills nothing but still gets the count.
    // For example, 5 outcomes with capacity 3 fill 3 elements and return 5.
    const size_t filled = outcomes ? std::min(lastOutcomes.size(), size_t(std::max(capacity, 0))) : 0;
    for (size_t i = 0; i < filled; ++i) {
        const auto& o = lastOutcomes[i];
        sendual_outcome& out = outcomes[i];
        // Zeroing first leaves messageId NUL-terminated whatever length is copied below.
        std::memset(&out, 0, sizeof out);
        switch (o.state) {
        case State::Accepted: out.state = SENDUAL_ACCEPTED; break;
        case State::Refused: out.state = SENDUAL_REFUSED; break;
        case State::NoAnswer: out.state = SENDUAL_NO_ANSWER; break;
        case State::NotAttempted: out.state = SENDUAL_NOT_ATTEMPTED; break;
        }
        out.commandStatus = o.commandStatus;
        // At most 64 octets are copied, so a 70-octet id keeps its first 64 and the last byte
        // stays the zero from memset.
        std::memcpy(out.messageId, o.messageId.data(), std::min(o.messageId.size(), sizeof out.messageId - 1));
    }
    return int32_t(std::min<size_t>(lastOutcomes.size(), INT32_MAX));
}

extern "C" int16_t sendual_probe(const char* server, const char* userName, const char* password, const char* clientName,
                                 int16_t port, int16_t seconds, const int32_t* cancel, sendual_probe_step* steps)
{
    using namespace sendual;
    // Copies connect, bind and unbind in that order into steps[0..2], or does nothing when steps
    // is null.
    const auto fill = [&](const ProbeOutcome& o) {
        if (!steps)
            return;
        const ProbeStep* from[SENDUAL_PROBE_STEPS] = {&o.connect, &o.bind, &o.unbind};
        for (int i = 0; i < SENDUAL_PROBE_STEPS; ++i)
            steps[i] = sendual_probe_step{from[i]->result, from[i]->commandStatus, int32_t(from[i]->took.count())};
    };
    try {
        const auto address = parseServer(text(server), uint16_t(port));
        if (!address) {
            // Only the connect step is marked. The bind and unbind steps keep whatever a default
            // ProbeOutcome holds.
            ProbeOutcome bad;
            bad.connect.result = SENDUAL_BAD_INPUT;
            fill(bad);
            return SENDUAL_BAD_INPUT;
        }
        SessionOptions options;
        if (seconds > 0) {
            options.connectTimeout = std::chrono::seconds(seconds);
            options.responseTimeout = std::chrono::seconds(seconds);
        }
        // With a null cancel pointer the probe is never cancelled. Otherwise another thread's
        // store is seen through an acquire load.
        const auto cancelled = [cancel] { return cancel && __atomic_load_n(cancel, __ATOMIC_ACQUIRE) != 0; };
        const ProbeOutcome o = runProbe(*address, text(userName), text(password), text(clientName).substr(0, 12),
                                        options, cancelled);
        fill(o);
        return int16_t(o.result);
    } catch (...) {
        // On an exception the steps array is left unfilled.
        return SENDUAL_CONNECTION_LOST;
    }
}
