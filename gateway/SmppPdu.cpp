#include "SmppPdu.h"

#include <algorithm>
#include <cstring>

// The library's headers rely on the ones before them (smpp34_structs.h uses the
// fixed-width types without including <stdint.h>, smpp34_params.h the structs),
// so they keep this order.
// clang-format off
extern "C" {
#include <stdint.h>
#include <smpp34.h>
#include <smpp34_structs.h>
#include <smpp34_params.h>
}
// clang-format on

namespace sendual {

namespace {

uint32_t be32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

bool allDigits(const std::string& s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// libsmpp34 cuts a C-octet string that is too long for its field and still
// reports success, so every length is checked here first. `field` is the size
// of the field including its NUL.
template <size_t N> bool copyField(uint8_t (&field)[N], const std::string& value)
{
    if (value.size() + 1 > N || value.find('\0') != std::string::npos)
        return false;
    std::memcpy(field, value.c_str(), value.size() + 1);
    return true;
}

template <typename T> Bytes pack(uint32_t commandId, T* pdu)
{
    // The largest PDU built here is a submit_sm: 16 + 6 + 3 + 21 + 3 + 21 + 3 + 17 + 17 + 5 + 254.
    Bytes out(512);
    int length = 0;
    if (smpp34_pack(commandId, out.data(), int(out.size()), &length, pdu) != 0 || length < int(kHeaderSize))
        return {};
    out.resize(size_t(length));
    return out;
}

// PDUs without a body are written here: libsmpp34 refuses sequence number 0,
// which a generic_nack needs when the offending PDU's number is unknown.
Bytes headerOnly(uint32_t commandId, uint32_t status, uint32_t sequence)
{
    Bytes out;
    for (uint32_t v : {uint32_t(kHeaderSize), commandId, status, sequence}) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(uint8_t(v >> shift));
    }
    return out;
}

// The C-octet string in a decoded field, read up to its NUL or the field's end.
template <size_t N> std::string fieldText(const uint8_t (&field)[N])
{
    const void* nul = std::memchr(field, 0, N);
    return std::string(reinterpret_cast<const char*>(field),
                       nul ? size_t(static_cast<const uint8_t*>(nul) - field) : N);
}

} // namespace

Frame checkFrame(const uint8_t* data, size_t size, uint32_t* length)
{
    if (size < 4)
        return Frame::NeedMore;
    const uint32_t n = be32(data);
    if (n < kHeaderSize || n > kMaxPduLength)
        return Frame::Malformed;
    if (size < n)
        return Frame::NeedMore;
    *length = n;
    return Frame::Complete;
}

PduHeader readHeader(const uint8_t* data)
{
    return PduHeader{be32(data), be32(data + 4), be32(data + 8), be32(data + 12)};
}

Address classifySource(const std::string& text)
{
    if (text.size() > 1 && text[0] == '+' && allDigits(text.substr(1)))
        return {TON_International, NPI_ISDN_E163_E164, text.substr(1)};
    if (text.empty() || allDigits(text))
        return {TON_Unknown, NPI_ISDN_E163_E164, text};
    return {TON_Alphanumeric, NPI_Unknown, text};
}

Address classifyDestination(const std::string& text)
{
    if (text.size() > 1 && text[0] == '+' && allDigits(text.substr(1)))
        return {TON_International, NPI_ISDN_E163_E164, text.substr(1)};
    return {TON_Unknown, uint8_t(allDigits(text) ? NPI_ISDN_E163_E164 : NPI_Unknown), text};
}

Bytes encodeBindTransmitter(uint32_t sequence, const std::string& systemId, const std::string& password,
                            const std::string& systemType)
{
    bind_transmitter_t pdu;
    std::memset(&pdu, 0, sizeof pdu);
    pdu.command_id = BIND_TRANSMITTER;
    pdu.sequence_number = sequence;
    pdu.interface_version = SMPP_VERSION;
    if (!copyField(pdu.system_id, systemId) || !copyField(pdu.password, password) ||
        !copyField(pdu.system_type, systemType))
        return {};
    return pack(BIND_TRANSMITTER, &pdu);
}

Bytes encodeSubmitSm(uint32_t sequence, const Address& source, const Address& destination, uint8_t dataCoding,
                     const Bytes& shortMessage)
{
    submit_sm_t pdu;
    std::memset(&pdu, 0, sizeof pdu);
    pdu.command_id = SUBMIT_SM;
    pdu.sequence_number = sequence;
    pdu.source_addr_ton = source.ton;
    pdu.source_addr_npi = source.npi;
    pdu.dest_addr_ton = destination.ton;
    pdu.dest_addr_npi = destination.npi;
    pdu.data_coding = dataCoding;
    if (!copyField(pdu.source_addr, source.digits) || destination.digits.empty() ||
        !copyField(pdu.destination_addr, destination.digits) || shortMessage.size() > kMaxShortMessage)
        return {};
    pdu.sm_length = uint8_t(shortMessage.size());
    if (!shortMessage.empty())
        std::memcpy(pdu.short_message, shortMessage.data(), shortMessage.size());
    return pack(SUBMIT_SM, &pdu);
}

Bytes encodeUnbind(uint32_t sequence) { return headerOnly(UNBIND, 0, sequence); }
Bytes encodeUnbindResp(uint32_t sequence) { return headerOnly(UNBIND_RESP, 0, sequence); }
Bytes encodeEnquireLinkResp(uint32_t sequence) { return headerOnly(ENQUIRE_LINK_RESP, 0, sequence); }
Bytes encodeGenericNack(uint32_t sequence, uint32_t status) { return headerOnly(GENERIC_NACK, status, sequence); }

std::optional<Response> decodeBindTransmitterResp(const uint8_t* data, size_t size)
{
    if (size < kHeaderSize || readHeader(data).length != size)
        return std::nullopt;
    Response r{readHeader(data), {}};
    if (r.header.commandId != cmd::bindTransmitterResp)
        return std::nullopt;
    // A refused bind carries no system_id; some servers also leave it out when
    // they accept, which costs nothing to tolerate.
    if (r.header.status != status::ok || size == kHeaderSize)
        return r;
    // The optional parameters after system_id are only checked for their framing
    // and then cut off: libsmpp34 leaks the node of a TLV it fails to unpack, and
    // nothing in them matters to a transmitter.
    const uint8_t* body = data + kHeaderSize;
    const size_t bodySize = size - kHeaderSize;
    const void* nul = std::memchr(body, 0, std::min(bodySize, sizeof(bind_transmitter_resp_t::system_id)));
    if (!nul)
        return std::nullopt;
    const size_t fixedSize = size_t(static_cast<const uint8_t*>(nul) - body) + 1;
    for (size_t at = fixedSize; at < bodySize;) {
        if (bodySize - at < 4)
            return std::nullopt;
        const size_t valueLength = (size_t(body[at + 2]) << 8) | body[at + 3];
        if (bodySize - at - 4 < valueLength)
            return std::nullopt;
        at += 4 + valueLength;
    }
    Bytes fixed(data, data + kHeaderSize + fixedSize);
    fixed[0] = 0, fixed[1] = 0, fixed[2] = uint8_t(fixed.size() >> 8), fixed[3] = uint8_t(fixed.size());
    bind_transmitter_resp_t pdu;
    std::memset(&pdu, 0, sizeof pdu);
    const int rc = smpp34_unpack(BIND_TRANSMITTER_RESP, &pdu, fixed.data(), int(fixed.size()));
    if (pdu.tlv)
        destroy_tlv(pdu.tlv);
    if (rc != 0)
        return std::nullopt;
    r.id = fieldText(pdu.system_id);
    return r;
}

std::optional<Response> decodeSubmitSmResp(const uint8_t* data, size_t size)
{
    if (size < kHeaderSize || readHeader(data).length != size)
        return std::nullopt;
    Response r{readHeader(data), {}};
    if (r.header.commandId != cmd::submitSmResp)
        return std::nullopt;
    // Real servers answer a refused submit_sm with an empty body, and a few leave
    // the message_id out of an acceptance too.
    if (r.header.status != status::ok || size == kHeaderSize)
        return r;
    submit_sm_resp_t pdu;
    std::memset(&pdu, 0, sizeof pdu);
    if (smpp34_unpack(SUBMIT_SM_RESP, &pdu, data, int(size)) != 0)
        return std::nullopt;
    r.id = fieldText(pdu.message_id);
    return r;
}

} // namespace sendual
