#pragma once
// One transmitter session: connect, bind, submit every address with a window of
// requests in flight, collect the answers, unbind. Blocking, with its own
// time-outs: nothing waits longer than the connect or response time-out without
// either a byte arriving or the call ending.
#include "GatewayJob.h"
#include "GsmText.h"
#include "SmppPdu.h"

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace sendual {

struct SessionOptions {
    std::chrono::milliseconds connectTimeout{10000};
    std::chrono::milliseconds responseTimeout{10000};
    size_t window = 10;      // submit_sm requests in flight at once
    int throttleRetries = 3; // resubmits of one address the server throttled or queued out
    std::chrono::milliseconds throttlePause{1000};
    // Called after every write on the socket with the socket and the octets
    // written by that one call; lets tests see how the session uses the wire.
    std::function<void(int fd, const uint8_t* data, size_t size)> onWrite;
};

struct SessionJob {
    ServerAddress server;
    std::string systemId;
    std::string password;
    std::string systemType;
    Address source;
    ShortMessage message;
    std::vector<std::string> destinations;
};

// What became of one destination of a session, in the order of the job's list.
struct DestinationOutcome {
    enum class State { NotAttempted, NoAnswer, Accepted, Refused };
    State state = State::NotAttempted;
    uint32_t commandStatus = 0; // the refusing answer's status
    std::string messageId;      // the accepting answer's message_id
};

// The result codes of sendual.h. When `outcomes` is given it ends up with one
// entry per destination of the job.
int runSession(const SessionJob& job, const SessionOptions& options,
               std::vector<DestinationOutcome>* outcomes = nullptr);

// A connection test: connect, bind as a transmitter (as a send does) and unbind,
// each step with its result (a sendual.h code, or kNotReached) and its time.
// `cancelled` is asked at least every 100 ms while an answer is awaited; a
// cancel ends the test at once with SENDUAL_CANCELLED for the step under way.
constexpr int kNotReached = -1;
struct ProbeStep {
    int result = kNotReached;
    uint32_t commandStatus = 0; // the answer's command_status (bind, unbind)
    std::chrono::milliseconds took{0};
};
struct ProbeOutcome {
    ProbeStep connect, bind, unbind;
    int result = 0; // the first failing step's result (sendual.h), 0 when every step went well
};
ProbeOutcome runProbe(const ServerAddress& server, const std::string& systemId, const std::string& password,
                      const std::string& systemType, const SessionOptions& options,
                      const std::function<bool()>& cancelled);

class SmppConnection {
public:
    using Clock = std::chrono::steady_clock;

    SmppConnection() = default;
    ~SmppConnection();
    SmppConnection(const SmppConnection&) = delete;
    SmppConnection& operator=(const SmppConnection&) = delete;

    bool connect(const ServerAddress& server, std::chrono::milliseconds timeout);
    // Writes the whole PDU or fails (peer gone, or no room before the deadline).
    bool send(const Bytes& pdu, Clock::time_point deadline);
    enum class Read { Pdu, Timeout, Closed, Broken };
    // Waits until one whole PDU is in *pdu or the deadline passes.
    Read receive(Bytes* pdu, Clock::time_point deadline);
    // True when a whole PDU is already read and waits in the buffer.
    bool hasPending() const;
    void close();
    void setWriteObserver(std::function<void(int, const uint8_t*, size_t)> observer)
    {
        m_onWrite = std::move(observer);
    }

private:
    int m_fd = -1;
    std::function<void(int, const uint8_t*, size_t)> m_onWrite;
    Bytes m_buffer;
};

} // namespace sendual
