// UCP frames: random answers through the program's answer classifier, and random
// request bodies through the simulator's frame parser. An answer once read as
// accepted stays accepted whatever comes after it; a body the parser takes as
// good has well-formed addresses and message.
#include "FuzzSupport.h"
#include "UcpServiceCentre.h"
#include "send/Ucp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto whole = ClassifyAnswer(bytes);
    for (qsizetype cut = 0; cut < bytes.size(); cut += 1 + bytes.size() / 8) {
        if (ClassifyAnswer(bytes.left(cut)) == SendOutcome::Accepted)
            FUZZ_CHECK(whole == SendOutcome::Accepted);
    }
    const ucpsim::SubmitRequest request = ucpsim::parseSubmit(bytes);
    if (request.error.isEmpty()) {
        FUZZ_CHECK(request.adc.size() <= 16 && request.oadc.size() <= 16);
        FUZZ_CHECK(request.amsg.size() % 2 == 0 && request.amsg.size() <= 320);
        FUZZ_CHECK(request.text.size() <= 160);
    }
    ucpsim::decodeMessage(bytes);
    return 0;
}
