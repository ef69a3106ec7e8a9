/*
 * Runs SMPP transmitter work over a non-blocking TCP socket. SmppConnection owns the socket and a
 * receive buffer that checkFrame cuts into whole PDUs, and every wait is bounded by a deadline
 * through poll. Session carries out one job: bind, then a windowed pipeline of submit_sm requests
 * keyed by sequence number, with throttled addresses queued again after a pause, then unbind; each
 * address's outcome is filled in as its answer arrives and handed out by runSession. runProbe
 * times the connect, bind and unbind steps on its own connection and checks a cancel callback
 * while it waits.
 */
#include "SmppClient.h"

#include "sendual.h"

#include <algorithm>
#include <cerrno>
#include <deque>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace sendual {

namespace {

using Clock = SmppConnection::Clock;

// One extra millisecond keeps poll from waking just before the deadline and then spinning with a
// zero timeout. Each poll waits at most 60 s, and a deadline already past gives 0, so poll returns
// at once.
int millisUntil(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0)
        return 0;
    return left > 60000 ? 60000 : int(left) + 1;
}

// Any reported event counts, errors and hang-ups included, so the caller's next send or recv finds
// the failure. A timeout before the deadline, caused by the 60 s cap, simply polls again.
bool waitFor(int fd, short events, Clock::time_point deadline)
{
    for (;;) {
        pollfd p{fd, events, 0};
        const int r = ::poll(&p, 1, millisUntil(deadline));
        if (r < 0 && errno == EINTR)
            continue;
        if (r > 0)
            return true;
        if (r < 0 || Clock::now() >= deadline)
            return false;
    }
}

} // namespace

SmppConnection::~SmppConnection() { close(); }

// Dropping the buffered bytes means a later connect never sees data from the old stream.
void SmppConnection::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_buffer.clear();
}

bool SmppConnection::connect(const ServerAddress& server, std::chrono::milliseconds timeout)
{
    // Calling connect again replaces the old socket.
    close();
    const auto deadline = Clock::now() + timeout;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* list = nullptr;
    const std::string port = std::to_string(server.port);
    if (::getaddrinfo(server.host.c_str(), port.c_str(), &hints, &list) != 0)
        return false;
    // Addresses are tried in turn until one connects; they all share one deadline, so a hanging
    // first address can use up the whole timeout.
    for (addrinfo* ai = list; ai && m_fd < 0 && Clock::now() < deadline; ai = ai->ai_next) {
        const int fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai->ai_protocol);
        if (fd < 0)
            continue;
        bool ok = ::connect(fd, ai->ai_addr, ai->ai_addrlen) == 0;
        // A non-blocking connect usually reports EINPROGRESS; once the socket turns writable,
        // SO_ERROR gives the real result.
        if (!ok && errno == EINPROGRESS && waitFor(fd, POLLOUT, deadline)) {
            int err = 0;
            socklen_t len = sizeof err;
            ok = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
        }
        if (ok) {
            // Small PDUs go out at once: with Nagle's algorithm a request written
            // while an earlier one is unacknowledged waits for the peer's
            // (possibly delayed) ACK.
            const int one = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            m_fd = fd;
        } else {
            ::close(fd);
        }
    }
    ::freeaddrinfo(list);
    return m_fd >= 0;
}

bool SmppConnection::send(const Bytes& pdu, Clock::time_point deadline)
{
    size_t done = 0;
    while (m_fd >= 0 && done < pdu.size()) {
        // MSG_NOSIGNAL makes a closed peer show up as an error here instead of raising SIGPIPE.
        const ssize_t n = ::send(m_fd, pdu.data() + done, pdu.size() - done, MSG_NOSIGNAL);
        if (n > 0) {
            // The observer sees exactly the bytes the kernel accepted, one piece per partial send.
            if (m_onWrite)
                m_onWrite(m_fd, pdu.data() + done, size_t(n));
            done += size_t(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!waitFor(m_fd, POLLOUT, deadline))
                return false;
        } else {
            // Zero bytes written or any other error ends the send as failed.
            return false;
        }
    }
    return m_fd >= 0;
}

// True when receive could return without touching the socket: either a whole PDU or malformed
// bytes are already buffered.
bool SmppConnection::hasPending() const
{
    uint32_t length = 0;
    return checkFrame(m_buffer.data(), m_buffer.size(), &length) != Frame::NeedMore;
}

SmppConnection::Read SmppConnection::receive(Bytes* pdu, Clock::time_point deadline)
{
    if (m_fd < 0)
        return Read::Closed;
    for (;;) {
        uint32_t length = 0;
        // Buffered PDUs come out one per call before the socket is read again, so several PDUs
        // from one recv are each returned in turn.
        switch (checkFrame(m_buffer.data(), m_buffer.size(), &length)) {
        case Frame::Complete:
            pdu->assign(m_buffer.begin(), m_buffer.begin() + length);
            m_buffer.erase(m_buffer.begin(), m_buffer.begin() + length);
            return Read::Pdu;
        // The bad bytes stay in the buffer, so every later call returns Broken until close.
        case Frame::Malformed: return Read::Broken;
        case Frame::NeedMore: break;
        }
        if (!waitFor(m_fd, POLLIN, deadline))
            return Read::Timeout;
        uint8_t chunk[4096];
        const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
        // Readiness without data is retried under the same deadline.
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        // A read of zero bytes means the peer closed the connection.
        if (n <= 0)
            return Read::Closed;
        m_buffer.insert(m_buffer.end(), chunk, chunk + n);
    }
}

namespace {

class Session {
    using Outcome = DestinationOutcome;

public:
    Session(const SessionJob& job, const SessionOptions& options)
        : m_job(job), m_options(options), m_outcomes(job.destinations.size())
    {
        if (options.onWrite)
            m_connection.setWriteObserver(options.onWrite);
    }

    int run()
    {
        // The bind is built before the destination list is checked, so fields too long for SMPP
        // give BAD_INPUT even for an empty job.
        const uint32_t bindSequence = nextSequence();
        const Bytes bind = encodeBindTransmitter(bindSequence, m_job.systemId, m_job.password, m_job.systemType);
        if (bind.empty())
            return SENDUAL_BAD_INPUT;
        if (m_job.destinations.empty())
            return SENDUAL_OK; // nothing to hand over, so nothing can fail
        if (!m_connection.connect(m_job.server, m_options.connectTimeout))
            return SENDUAL_NO_CONNECTION;
        if (!m_connection.send(bind, responseDeadline()))
            return SENDUAL_CONNECTION_LOST;
        const int bound = awaitBind(bindSequence);
        if (bound != SENDUAL_OK)
            return bound;
        const int submitted = submitAll();
        // After a lost connection there is nothing left to unbind; refused submissions still
        // unbind before reporting SUBMIT_REFUSED.
        if (submitted == SENDUAL_CONNECTION_LOST)
            return submitted;
        unbind();
        return submitted;
    }

private:
    struct InFlight {
        size_t index;
        Clock::time_point deadline;
    };
    struct Retry {
        size_t index;
        Clock::time_point notBefore;
    };

    uint32_t nextSequence()
    {
        // Numbers run 1..0x7FFFFFFF and then wrap to 1, never 0; the first call gives 1.
        m_sequence = m_sequence >= 0x7FFFFFFF ? 1 : m_sequence + 1;
        return m_sequence;
    }
    Clock::time_point responseDeadline() const { return Clock::now() + m_options.responseTimeout; }

    // Requests the server may send a transmitter at any time. Returns false when
    // the session cannot go on (the server unbinds).
    bool answerRequest(const PduHeader& h)
    {
        if (h.commandId & cmd::responseBit)
            return true; // a late or stray answer: nothing waits for it
        switch (h.commandId) {
        case cmd::enquireLink: return m_connection.send(encodeEnquireLinkResp(h.sequence), responseDeadline());
        // The server's unbind is answered, and the session then stops.
        case cmd::unbind: m_connection.send(encodeUnbindResp(h.sequence), responseDeadline()); return false;
        default: return m_connection.send(encodeGenericNack(h.sequence, status::invalidCommandId), responseDeadline());
        }
    }

    // Closes after a stream that cannot be read on; the nack tells the server why.
    int broken()
    {
        // The send result is ignored, since the connection closes in any case.
        m_connection.send(encodeGenericNack(0, status::invalidCommandLength), responseDeadline());
        m_connection.close();
        return SENDUAL_CONNECTION_LOST;
    }

    int awaitBind(uint32_t bindSequence)
    {
        // One deadline covers the whole wait, so server requests answered in between do not extend
        // it.
        const auto deadline = responseDeadline();
        Bytes pdu;
        for (;;) {
            switch (m_connection.receive(&pdu, deadline)) {
            case SmppConnection::Read::Timeout:
            case SmppConnection::Read::Closed: return SENDUAL_CONNECTION_LOST;
            case SmppConnection::Read::Broken: return broken();
            case SmppConnection::Read::Pdu: break;
            }
            const PduHeader h = readHeader(pdu.data());
            // Only an answer carrying the bind's sequence counts; a bind_transmitter_resp whose
            // body does not decode, or whose status is nonzero, is a refusal.
            if (h.sequence == bindSequence && h.commandId == cmd::genericNack)
                return SENDUAL_BIND_REFUSED;
            if (h.sequence == bindSequence && h.commandId == cmd::bindTransmitterResp) {
                const auto r = decodeBindTransmitterResp(pdu.data(), pdu.size());
                if (r && r->header.status == status::ok)
                    return SENDUAL_OK;
                return SENDUAL_BIND_REFUSED;
            }
            if (!answerRequest(h))
                return SENDUAL_CONNECTION_LOST;
        }
    }

    bool mayRetry(size_t index, uint32_t code)
    {
        // Only throttled and queue-full answers are retried, up to throttleRetries times per
        // address; with 2 allowed, the third such answer makes the address Refused.
        if (code != status::throttled && code != status::messageQueueFull)
            return false;
        if (m_retries[index] >= m_options.throttleRetries)
            return false;
        ++m_retries[index];
        m_retryQueue.push_back({index, Clock::now() + m_options.throttlePause});
        return true;
    }

    // The next address to send now, if any: a throttled one whose pause is over
    // comes before the rest of the list.
    bool takeReady(size_t* index)
    {
        // Every entry gets the same pause when it is queued, so the notBefore times rise from
        // front to back and checking the front is enough.
        if (!m_retryQueue.empty() && m_retryQueue.front().notBefore <= Clock::now()) {
            *index = m_retryQueue.front().index;
            m_retryQueue.pop_front();
            return true;
        }
        if (m_next < m_job.destinations.size()) {
            *index = m_next++;
            return true;
        }
        return false;
    }

    int submitAll()
    {
        m_retries.assign(m_job.destinations.size(), 0);
        Bytes pdu, batch;
        while (m_next < m_job.destinations.size() || !m_inFlight.empty() || !m_retryQueue.empty()) {
            // Every request that fits the window goes out in one write; while
            // requests are out, answers already read are taken first, so the
            // places they free join the same write.
            size_t index = 0;
            batch.clear();
            // Every request in this batch shares one answer deadline.
            const auto sent = responseDeadline();
            // When answers are already buffered, nothing new is sent this round; the receive below
            // takes them first.
            const bool answersWaiting = !m_inFlight.empty() && m_connection.hasPending();
            while (!answersWaiting && m_inFlight.size() < m_options.window && takeReady(&index)) {
                const uint32_t sequence = nextSequence();
                const Bytes submit = encodeSubmitSm(sequence, m_job.source,
                                                    classifyDestination(m_job.destinations[index]),
                                                    m_job.message.dataCoding, m_job.message.octets);
                // The sequence number is used up, but nothing is sent for this address.
                if (submit.empty()) {
                    m_refused = true; // an address SMPP cannot carry; the others still go
                    m_outcomes[index] = {Outcome::State::Refused, status::invalidDestinationAddress, {}};
                    continue;
                }
                m_outcomes[index].state = Outcome::State::NoAnswer;
                batch.insert(batch.end(), submit.begin(), submit.end());
                m_inFlight[sequence] = {index, sent};
            }
            if (!batch.empty() && !m_connection.send(batch, sent))
                return SENDUAL_CONNECTION_LOST;
            // With nothing in flight and no retry waiting, the loop condition decides whether any
            // addresses are left.
            if (m_inFlight.empty() && m_retryQueue.empty())
                continue;

            // Waits until the earliest in-flight answer is due or the first retry may go,
            // whichever comes sooner.
            auto deadline = Clock::time_point::max();
            for (const auto& [sequence, f] : m_inFlight)
                deadline = std::min(deadline, f.deadline);
            if (!m_retryQueue.empty())
                deadline = std::min(deadline, m_retryQueue.front().notBefore);

            switch (m_connection.receive(&pdu, deadline)) {
            case SmppConnection::Read::Timeout:
                // A timeout is fatal only if some request is past its deadline; otherwise it was
                // the retry pause that ended.
                for (const auto& [sequence, f] : m_inFlight) {
                    if (f.deadline <= Clock::now())
                        return SENDUAL_CONNECTION_LOST; // the server stopped answering
                }
                continue; // a retry pause is over
            case SmppConnection::Read::Closed: return SENDUAL_CONNECTION_LOST;
            case SmppConnection::Read::Broken: return broken();
            case SmppConnection::Read::Pdu: break;
            }
            const PduHeader h = readHeader(pdu.data());
            const auto it = m_inFlight.find(h.sequence);
            // Answers are matched by sequence number; anything else, stray responses included,
            // goes to answerRequest.
            if (it != m_inFlight.end() && (h.commandId == cmd::submitSmResp || h.commandId == cmd::genericNack)) {
                const size_t answered = it->second.index;
                m_inFlight.erase(it);
                uint32_t code = h.status;
                std::string messageId;
                if (h.commandId == cmd::genericNack) {
                    // A generic_nack with status 0 still refuses the message and is recorded as
                    // invalidCommandId.
                    code = code == status::ok ? status::invalidCommandId : code;
                } else {
                    const auto r = decodeSubmitSmResp(pdu.data(), pdu.size());
                    // A submit_sm_resp that does not decode is recorded as invalidCommandLength.
                    code = r ? r->header.status : status::invalidCommandLength;
                    if (r)
                        messageId = r->id;
                }
                if (code == status::ok) {
                    m_outcomes[answered] = {Outcome::State::Accepted, 0, std::move(messageId)};
                } else if (mayRetry(answered, code)) {
                    // While an address waits for its retry it shows NotAttempted, and it keeps
                    // that state if the session ends before the retry.
                    m_outcomes[answered].state = Outcome::State::NotAttempted;
                } else {
                    m_refused = true;
                    m_outcomes[answered] = {Outcome::State::Refused, code, {}};
                }
                continue;
            }
            if (!answerRequest(h))
                return SENDUAL_CONNECTION_LOST;
        }
        return m_refused ? SENDUAL_SUBMIT_REFUSED : SENDUAL_OK;
    }

    // Every message has its answer by now, so the result no longer depends on
    // how the server takes the unbind.
    void unbind()
    {
        const uint32_t sequence = nextSequence();
        if (!m_connection.send(encodeUnbind(sequence), responseDeadline()))
            return;
        const auto deadline = responseDeadline();
        Bytes pdu;
        // Server requests that arrive before the unbind answer are still answered, up to the same
        // deadline.
        while (m_connection.receive(&pdu, deadline) == SmppConnection::Read::Pdu) {
            const PduHeader h = readHeader(pdu.data());
            if (h.sequence == sequence && (h.commandId == cmd::unbindResp || h.commandId == cmd::genericNack))
                break;
            if (!answerRequest(h))
                break;
        }
        m_connection.close();
    }

public:
    std::vector<Outcome>& outcomes() { return m_outcomes; }

private:
    // Kept by reference, so the job and options must outlive the Session, as they do inside
    // runSession.
    const SessionJob& m_job;
    const SessionOptions& m_options;
    std::vector<Outcome> m_outcomes;
    SmppConnection m_connection;
    uint32_t m_sequence = 0;
    size_t m_next = 0;
    bool m_refused = false;
    // Keyed by sequence number, so an answer finds its address directly.
    std::map<uint32_t, InFlight> m_inFlight;
    std::deque<Retry> m_retryQueue;
    std::vector<int> m_retries;
};

} // namespace

int runSession(const SessionJob& job, const SessionOptions& options, std::vector<DestinationOutcome>* outcomes)
{
    Session session(job, options);
    const int result = session.run();
    // Outcomes are handed out even when run fails early; addresses never reached keep the state
    // they were built with.
    if (outcomes)
        *outcomes = std::move(session.outcomes());
    return result;
}

namespace {

// One step of a probe: runs `step` and records its result and time.
template <typename F> int timed(ProbeStep& into, F&& step)
{
    const auto start = Clock::now();
    into.result = step();
    into.took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    return into.result;
}

// Waits for the answer to `sequence` (the response command `responseId` or a
// generic_nack), answering the server's requests meanwhile.
int awaitAnswer(SmppConnection& c, uint32_t sequence, uint32_t responseId, std::chrono::milliseconds timeout,
                const std::function<bool()>& cancelled, uint32_t* status)
{
    const auto deadline = Clock::now() + timeout;
    Bytes pdu;
    for (;;) {
        if (cancelled())
            return SENDUAL_CANCELLED;
        // Waiting in slices of at most 100 ms lets cancelled() be checked about ten times a
        // second.
        const auto slice = std::min(deadline, Clock::now() + std::chrono::milliseconds(100));
        switch (c.receive(&pdu, slice)) {
        case SmppConnection::Read::Timeout:
            if (Clock::now() >= deadline)
                return SENDUAL_CONNECTION_LOST;
            continue;
        case SmppConnection::Read::Closed:
        case SmppConnection::Read::Broken: return SENDUAL_CONNECTION_LOST;
        case SmppConnection::Read::Pdu: break;
        }
        const PduHeader h = readHeader(pdu.data());
        if (h.sequence == sequence && (h.commandId == responseId || h.commandId == cmd::genericNack)) {
            *status = h.status;
            // The status is stored in every case; a generic_nack or a nonzero status gives
            // BIND_REFUSED.
            return h.commandId == responseId && h.status == status::ok ? SENDUAL_OK : SENDUAL_BIND_REFUSED;
        }
        if (h.commandId & cmd::responseBit)
            continue; // a stray answer
        // Unlike Session, the probe does not answer a server unbind and ends at once.
        if (h.commandId == cmd::enquireLink)
            c.send(encodeEnquireLinkResp(h.sequence), Clock::now() + timeout);
        else if (h.commandId == cmd::unbind)
            return SENDUAL_CONNECTION_LOST;
        else
            c.send(encodeGenericNack(h.sequence, status::invalidCommandId), Clock::now() + timeout);
    }
}

} // namespace

ProbeOutcome runProbe(const ServerAddress& server, const std::string& systemId, const std::string& password,
                      const std::string& systemType, const SessionOptions& options,
                      const std::function<bool()>& cancelled)
{
    ProbeOutcome out;
    const auto finish = [&](int result) {
        out.result = result;
        return out;
    };
    // The probe uses sequence 1 for bind and 2 for unbind, so awaitAnswer can match on those
    // numbers.
    const Bytes bind = encodeBindTransmitter(1, systemId, password, systemType);
    if (bind.empty()) {
        out.bind.result = SENDUAL_BAD_INPUT; // a field longer than SMPP allows
        return finish(SENDUAL_BAD_INPUT);
    }
    SmppConnection c;
    if (timed(out.connect, [&] {
            if (!c.connect(server, options.connectTimeout))
                return int(SENDUAL_NO_CONNECTION);
            // Cancelling is checked once the connection is up, before any bind is sent.
            return cancelled() ? int(SENDUAL_CANCELLED) : int(SENDUAL_OK);
        }) != SENDUAL_OK)
        return finish(out.connect.result);
    if (timed(out.bind, [&] {
            if (!c.send(bind, Clock::now() + options.responseTimeout))
                return int(SENDUAL_CONNECTION_LOST);
            return awaitAnswer(c, 1, cmd::bindTransmitterResp, options.responseTimeout, cancelled,
                               &out.bind.commandStatus);
        }) != SENDUAL_OK)
        return finish(out.bind.result);
    timed(out.unbind, [&] {
        if (!c.send(encodeUnbind(2), Clock::now() + options.responseTimeout))
            return int(SENDUAL_CONNECTION_LOST);
        const int r = awaitAnswer(c, 2, cmd::unbindResp, options.responseTimeout, cancelled, &out.unbind.commandStatus);
        // A refused unbind is reported as a lost connection, so only the bind step ever reports
        // BIND_REFUSED.
        return r == SENDUAL_BIND_REFUSED ? int(SENDUAL_CONNECTION_LOST) : r;
    });
    c.close();
    // When connect and bind succeed, the overall result is the unbind step's result.
    return finish(out.unbind.result);
}

} // namespace sendual
