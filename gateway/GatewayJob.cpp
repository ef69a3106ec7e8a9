/*
 * Turns a server text into a host and port, and reads the job's message and address files as
 * lines. parseServer splits off a port written after brackets or after a single colon and checks
 * it with portNumber; readWholeFile reads only regular files, up to a size cap, and
 * readMessageFile and readAddressFile cut its bytes with splitLines. Failures come back as
 * std::nullopt.
 */
#include "GatewayJob.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sendual {

namespace {

// At most five digits, so n cannot overflow; "00080" gives 80, while "0" and "70000" fail the
// range check.
std::optional<int> portNumber(const std::string& s)
{
    if (s.empty() || s.size() > 5)
        return std::nullopt;
    int n = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n < 1 || n > 65535)
        return std::nullopt;
    return n;
}

// Only spaces and tabs count as blanks; an all-blank string gives an empty one.
std::string trim(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

} // namespace

std::optional<ServerAddress> parseServer(const std::string& raw, int defaultPort)
{
    const std::string text = trim(raw);
    ServerAddress a;
    // An out-of-range defaultPort such as 0 becomes 2775.
    a.port = (defaultPort >= 1 && defaultPort <= 65535) ? defaultPort : 2775;
    std::string portText;
    bool hasPort = false;
    // "[::1]:2776" gives host "::1" and port 2776, "[::1]" keeps the default port, and "[::1]x"
    // fails.
    if (!text.empty() && text[0] == '[') {
        const auto close = text.find(']');
        if (close == std::string::npos)
            return std::nullopt;
        a.host = text.substr(1, close - 1);
        const std::string rest = text.substr(close + 1);
        if (!rest.empty()) {
            if (rest[0] != ':')
                return std::nullopt;
            portText = rest.substr(1);
            hasPort = true;
        }
    } else {
        const auto colon = text.find(':');
        // Exactly one colon means host:port. Two or more, as in "fe80::1", mean a bare IPv6
        // address with the default port; "host:" gives an empty port text that portNumber rejects.
        if (colon != std::string::npos && text.find(':', colon + 1) == std::string::npos) {
            a.host = text.substr(0, colon);
            portText = text.substr(colon + 1);
            hasPort = true;
        } else {
            a.host = text; // a name, an IPv4 address or a bare IPv6 address
        }
    }
    // "[]" and ":25" both end here.
    if (a.host.empty())
        return std::nullopt;
    if (hasPort) {
        const auto p = portNumber(portText);
        if (!p)
            return std::nullopt;
        a.port = *p;
    }
    return a;
}

std::vector<std::string> splitLines(const std::string& bytes)
{
    std::vector<std::string> lines;
    size_t start = 0;
    // "a\r\nb\n" gives "a" and "b", "\n\n" gives two empty lines, and empty input gives none.
    while (start < bytes.size()) {
        const auto lf = bytes.find('\n', start);
        std::string line = bytes.substr(start, lf == std::string::npos ? std::string::npos : lf - start);
        // A single CR is removed from before each LF, and also from the end of a last line that
        // has no LF.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        if (lf == std::string::npos)
            break;
        start = lf + 1;
    }
    return lines;
}

std::optional<std::string> readWholeFile(const std::string& path)
{
    // Only a regular file is read: a FIFO or a device at the name would block
    // the call for good. A look before opening keeps devices unopened; opening
    // without blocking and looking again covers a swap in between.
    struct stat st {};
    // The file is checked by name and then again through the descriptor, because the name could
    // point elsewhere by the time it is opened.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string out;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        // A read broken by a signal is repeated rather than reported as a failure.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        out.append(buf, size_t(n));
        // Both files are small; anything this large is not one of them.
        if (out.size() > (16u << 20)) {
            ::close(fd);
            return std::nullopt;
        }
    }
    ::close(fd);
    return out;
}

std::optional<MessageFile> readMessageFile(const std::string& path)
{
    const auto bytes = readWholeFile(path);
    if (!bytes)
        return std::nullopt;
    const auto lines = splitLines(*bytes);
    // An empty first line means no message; a missing second line gives an empty sender.
    if (lines.empty() || lines[0].empty())
        return std::nullopt;
    return MessageFile{lines[0], lines.size() > 1 ? lines[1] : std::string()};
}

std::optional<std::vector<std::string>> readAddressFile(const std::string& path)
{
    const auto bytes = readWholeFile(path);
    if (!bytes)
        return std::nullopt;
    return splitLines(*bytes);
}

} // namespace sendual
