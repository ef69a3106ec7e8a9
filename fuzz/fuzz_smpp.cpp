// The gateway library's reading of what a server sends: a random byte stream is
// cut into PDUs the way the client cuts its receive buffer, and each whole PDU
// goes through the header reader and the answer decoders.
#include "SmppPdu.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#define FUZZ_CHECK(cond)                                                                                               \
    do {                                                                                                               \
        if (!(cond)) {                                                                                                 \
            fprintf(stderr, "check failed at %s:%d: %s\n", __FILE__, __LINE__, #cond);                                 \
            abort();                                                                                                   \
        }                                                                                                              \
    } while (0)

using namespace sendual;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    size_t at = 0;
    while (at < size) {
        uint32_t length = 0;
        const Frame frame = checkFrame(data + at, size - at, &length);
        if (frame == Frame::NeedMore) {
            // Only a stream shorter than its header or its length field needs more.
            if (size - at >= kHeaderSize) {
                const uint32_t field = readHeader(data + at).length;
                FUZZ_CHECK(field > size - at);
            }
            break;
        }
        if (frame == Frame::Malformed) {
            FUZZ_CHECK(size - at >= 4);
            uint32_t field = 0;
            for (int i = 0; i < 4; ++i)
                field = field << 8 | data[at + size_t(i)];
            FUZZ_CHECK(field < kHeaderSize || field > kMaxPduLength);
            break;
        }
        FUZZ_CHECK(length >= kHeaderSize && length <= kMaxPduLength && length <= size - at);
        // A copy of exactly the PDU, so reading past it is caught.
        uint8_t* pdu = static_cast<uint8_t*>(malloc(length));
        memcpy(pdu, data + at, length);
        const PduHeader header = readHeader(pdu);
        FUZZ_CHECK(header.length == length);
        if (auto r = decodeBindTransmitterResp(pdu, length))
            FUZZ_CHECK(r->header.commandId == header.commandId && r->id.size() < length);
        if (auto r = decodeSubmitSmResp(pdu, length))
            FUZZ_CHECK(r->header.commandId == header.commandId && r->id.size() < length);
        free(pdu);
        at += length;
    }
    return 0;
}
