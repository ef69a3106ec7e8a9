#pragma once
// What one call of the library has to do, read from its arguments and files.
#include <optional>
#include <string>
#include <vector>

namespace sendual {

struct ServerAddress {
    std::string host;
    int port = 0;
};

// "host", "host:port", "[v6]:port" or a bare IPv6 address. A port written in the
// text wins over `defaultPort`; a defaultPort outside 1..65535 means 2775.
// std::nullopt for an empty host or a port that is not a number in 1..65535.
std::optional<ServerAddress> parseServer(const std::string& text, int defaultPort);

struct MessageFile {
    std::string message; // line 1, bytes as stored
    std::string sender;  // line 2
};

// Splits file bytes into lines at CR LF (a lone LF also ends a line); a last
// line without its line end counts, an empty piece after the last line end does not.
std::vector<std::string> splitLines(const std::string& bytes);

std::optional<std::string> readWholeFile(const std::string& path);
std::optional<MessageFile> readMessageFile(const std::string& path);
std::optional<std::vector<std::string>> readAddressFile(const std::string& path);

} // namespace sendual
