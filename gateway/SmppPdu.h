#pragma once
// SMPP 3.4 PDUs as pure functions over bytes: framing, header, the encoders the
// transmitter needs and the decoders of the answers it reads. No I/O here.
// Bodies are packed and unpacked with libsmpp34; the header and the framing are
// read here because the stream must be checked before any body is trusted.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sendual {

using Bytes = std::vector<uint8_t>;

namespace cmd {
constexpr uint32_t genericNack = 0x80000000;
constexpr uint32_t bindTransmitter = 0x00000002;
constexpr uint32_t bindTransmitterResp = 0x80000002;
constexpr uint32_t submitSm = 0x00000004;
constexpr uint32_t submitSmResp = 0x80000004;
constexpr uint32_t deliverSm = 0x00000005;
constexpr uint32_t deliverSmResp = 0x80000005;
constexpr uint32_t unbind = 0x00000006;
constexpr uint32_t unbindResp = 0x80000006;
constexpr uint32_t enquireLink = 0x00000015;
constexpr uint32_t enquireLinkResp = 0x80000015;
constexpr uint32_t responseBit = 0x80000000;
} // namespace cmd

namespace status {
constexpr uint32_t ok = 0x00;
constexpr uint32_t invalidCommandLength = 0x02;
constexpr uint32_t invalidCommandId = 0x03;
constexpr uint32_t invalidDestinationAddress = 0x0B;
constexpr uint32_t messageQueueFull = 0x14;
constexpr uint32_t throttled = 0x58;
} // namespace status

constexpr size_t kHeaderSize = 16;
// No answer a transmitter expects comes near this; a longer length field means
// the stream is out of step and cannot be trusted any more.
constexpr uint32_t kMaxPduLength = 64 * 1024;
// SMPP allows 254 octets of short message; libsmpp34 packs at most 253.
constexpr size_t kMaxShortMessage = 253;

struct PduHeader {
    uint32_t length = 0;
    uint32_t commandId = 0;
    uint32_t status = 0;
    uint32_t sequence = 0;
};

enum class Frame { NeedMore, Complete, Malformed };

// Looks at the start of a received stream: Complete when a whole PDU is there
// (its length in *length), NeedMore when more bytes must come, Malformed when
// the length field is below the header size or above kMaxPduLength.
Frame checkFrame(const uint8_t* data, size_t size, uint32_t* length);

// Reads the four header fields; the caller has checked size >= kHeaderSize.
PduHeader readHeader(const uint8_t* data);

// An address with its type of number and numbering plan.
struct Address {
    uint8_t ton = 0;
    uint8_t npi = 0;
    std::string digits;
};

// "+358..." is international E.164 (the "+" dropped), digits alone are of
// unknown type in the E.164 plan, anything else (letters) is alphanumeric.
Address classifySource(const std::string& text);
// Destinations are taken as the address list gives them: "+" as above, else
// unknown type, E.164 plan when all digits, unknown plan otherwise.
Address classifyDestination(const std::string& text);

// Encoders. They return an empty vector when a field does not fit its SMPP
// limit (system_id 15, password 8, system_type 12, addresses 20 characters,
// short message kMaxShortMessage octets) instead of cutting it.
Bytes encodeBindTransmitter(uint32_t sequence, const std::string& systemId, const std::string& password,
                            const std::string& systemType);
Bytes encodeSubmitSm(uint32_t sequence, const Address& source, const Address& destination, uint8_t dataCoding,
                     const Bytes& shortMessage);
Bytes encodeUnbind(uint32_t sequence);
Bytes encodeUnbindResp(uint32_t sequence);
Bytes encodeEnquireLinkResp(uint32_t sequence);
Bytes encodeGenericNack(uint32_t sequence, uint32_t status);

// Decoders of whole PDUs (as checkFrame delimited them). A response whose status
// is not 0 carries no body that matters (servers often send none), so only the
// header is read then. std::nullopt for a body that does not parse.
struct Response {
    PduHeader header;
    std::string id; // system_id of a bind answer, message_id of a submit answer
};
std::optional<Response> decodeBindTransmitterResp(const uint8_t* data, size_t size);
std::optional<Response> decodeSubmitSmResp(const uint8_t* data, size_t size);

} // namespace sendual
