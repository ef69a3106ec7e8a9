/*
 * Checks the SMPP PDU functions byte for byte: the bind_transmitter, submit_sm, unbind and
 * response encoders, the field limits that make an encoder return an empty buffer, checkFrame on a
 * partly received stream, the bind and submit response decoders on good, malformed and random
 * input, and how source and destination strings are classified into ton, npi and digits. Most
 * slots are Qt data-driven pairs: the _data slot builds rows and the slot of the same name runs
 * once per row. Expected PDUs are written as spaced hex so that each field of the 16-byte header
 * and the body stands apart.
 */
#include "SmppPdu.h"

#include <QRandomGenerator>
#include <QTest>

using namespace sendual;

namespace {

// Spaces are only for reading: they are removed before fromHex, so "0000 0010" and "00000010" give
// the same bytes.
QByteArray hex(const char* spaced) { return QByteArray::fromHex(QByteArray(spaced).replace(' ', "")); }
// Copies an encoder's Bytes into a QByteArray so that rows can hold it and QCOMPARE can print it;
// raw below goes the other way.
QByteArray bytes(const Bytes& b) { return QByteArray(reinterpret_cast<const char*>(b.data()), int(b.size())); }
Bytes raw(const QByteArray& b) { return Bytes(b.begin(), b.end()); }

} // namespace

class SmppPduTest : public QObject {
    Q_OBJECT
private slots:
    void encoders_data()
    {
        QTest::addColumn<QByteArray>("encoded");
        QTest::addColumn<QByteArray>("expected");
        // The length word 0x23 is 35: the 16-byte header, three NUL-terminated strings of 5, 3 and
        // 7 octets, and four fixed trailing octets.
        QTest::newRow("bind_transmitter")
            << bytes(encodeBindTransmitter(1, "user", "pw", "Lumora"))
            << hex("00000023 00000002 00000000 00000001 7573657200 707700 4c756d6f726100 34 00 00 00");
        // Each string is one short of its field's limit, so that with its NUL it fills the field:
        // 16 + 16 + 9 + 13 + 4 gives the length 0x3a, 58.
        QTest::newRow("bind_transmitter, limits reached")
            << bytes(encodeBindTransmitter(7, std::string(15, 'u'), std::string(8, 'p'), std::string(12, 't')))
            << hex("0000003a 00000002 00000000 00000007") + QByteArray(15, 'u') + '\0' + QByteArray(8, 'p') + '\0' +
                   QByteArray(12, 't') + hex("00 34 00 00 00");
        // The body is copied as given, inner NUL included, and sm_length counts all 3 octets: 16 +
        // 1 + 2 + 13 + 2 + 5 + 10 fixed octets + 3 gives 0x34, 52.
        QTest::newRow("submit_sm, NUL inside the message")
            << bytes(encodeSubmitSm(2, {0, 1, "358401234567"}, {1, 1, "0401"}, 0, raw(QByteArray("a\0b", 3))))
            << hex("00000034 00000004 00000000 00000002 00 0001 33353834303132333435363700 0101 3034303100"
                   " 00 00 00 00 00 00 00 00 00 03 610062");
        // The highest positive sequence number goes out unchanged, and an empty source is allowed:
        // it is written as its ton, its npi and a lone NUL.
        QTest::newRow("submit_sm, Latin-1, empty sender")
            << bytes(encodeSubmitSm(0x7FFFFFFF, {0, 1, ""}, {0, 0, "x"}, 3, raw("\xe4")))
            << hex("00000023 00000004 00000000 7fffffff 00 000100 000078 00 00 00 00 00 00 00 00 03 00 01 e4");
        QTest::newRow("unbind") << bytes(encodeUnbind(9)) << hex("00000010 00000006 00000000 00000009");
        QTest::newRow("unbind_resp") << bytes(encodeUnbindResp(9)) << hex("00000010 80000006 00000000 00000009");
        QTest::newRow("enquire_link_resp")
            << bytes(encodeEnquireLinkResp(0x40000000)) << hex("00000010 80000015 00000000 40000000");
        // Sequence 0 is accepted here, and the status constant is written straight into the status
        // word.
        QTest::newRow("generic_nack, sequence unknown")
            << bytes(encodeGenericNack(0, status::invalidCommandLength)) << hex("00000010 80000000 00000002 00000000");
        QTest::newRow("generic_nack") << bytes(encodeGenericNack(5, status::invalidCommandId))
                                      << hex("00000010 80000000 00000003 00000005");
    }
    void encoders()
    {
        QFETCH(QByteArray, encoded);
        QFETCH(QByteArray, expected);
        // Comparing the spaced hex, not the raw bytes, makes a failure print both PDUs in a form
        // that can be read field by field.
        QCOMPARE(encoded.toHex(' '), expected.toHex(' '));
    }

    // libsmpp34 would cut a long field and call it success; the encoders refuse.
    void fieldsOverTheirLimitAreRefused_data()
    {
        QTest::addColumn<bool>("empty");
        // Each row goes one octet past a limit that the rows above reach exactly, and expects the
        // empty buffer that marks a refusal.
        QTest::newRow("system_id 16") << encodeBindTransmitter(1, std::string(16, 'u'), "p", "t").empty();
        QTest::newRow("password 9") << encodeBindTransmitter(1, "u", std::string(9, 'p'), "t").empty();
        QTest::newRow("system_type 13") << encodeBindTransmitter(1, "u", "p", std::string(13, 't')).empty();
        // A NUL inside a C-string field would end it early on the wire, so it is refused like an
        // over-long field.
        QTest::newRow("NUL in password") << encodeBindTransmitter(1, "u", std::string("p\0q", 3), "t").empty();
        QTest::newRow("source 21") << encodeSubmitSm(1, {0, 1, std::string(21, '1')}, {0, 1, "1"}, 0, {}).empty();
        QTest::newRow("destination 21") << encodeSubmitSm(1, {0, 1, "1"}, {0, 1, std::string(21, '1')}, 0, {}).empty();
        // Unlike an empty source, which is encoded, an empty destination is refused.
        QTest::newRow("destination empty") << encodeSubmitSm(1, {0, 1, "1"}, {0, 1, ""}, 0, {}).empty();
        QTest::newRow("message 254") << encodeSubmitSm(1, {0, 1, "1"}, {0, 1, "2"}, 0, Bytes(254, 'a')).empty();
    }
    void fieldsOverTheirLimitAreRefused()
    {
        QFETCH(bool, empty);
        QVERIFY(empty);
    }

    void fieldsAtTheirLimitAreKept()
    {
        const Bytes pdu = encodeSubmitSm(1, {0, 1, std::string(20, '1')}, {0, 1, std::string(20, '2')}, 0,
                                         Bytes(kMaxShortMessage, 'a'));
        // Header, service_type, source ton/npi plus 20 digits and NUL, the same for the
        // destination, three flag octets, empty schedule and validity times, then five octets up
        // to and including sm_length, then the message itself.
        QCOMPARE(pdu.size(), size_t(16 + 1 + 2 + 21 + 2 + 21 + 3 + 1 + 1 + 5 + kMaxShortMessage));
        QCOMPARE(pdu.back(), uint8_t('a'));
    }

    void framing_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<int>("frame");
        QTest::addColumn<int>("length");
        // The enum is stored as int because that is how the frame column is declared.
        const int need = int(Frame::NeedMore), ok = int(Frame::Complete), bad = int(Frame::Malformed);
        QTest::newRow("nothing") << QByteArray() << need << 0;
        QTest::newRow("three bytes") << hex("000000") << need << 0;
        // A length word below 16 cannot hold even the header, so it is malformed as soon as four
        // bytes have arrived.
        QTest::newRow("length zero") << hex("00000000") << bad << 0;
        QTest::newRow("length 15") << hex("0000000f") << bad << 0;
        // 0x10001 is one byte more than 64 KiB and is refused. The last row shows that exactly 64
        // KiB is accepted and simply waits for more data.
        QTest::newRow("length 64 KiB + 1") << hex("00010001") << bad << 0;
        // The length word alone decides: the frame is refused before the rest of it has arrived.
        QTest::newRow("length 0xffffffff") << hex("ffffffff 80000004") << bad << 0;
        QTest::newRow("header part") << hex("00000010 80000004 00") << need << 0;
        QTest::newRow("header whole") << hex("00000010 80000015 00000000 00000001") << ok << 16;
        // Only the first PDU is framed. Its length of 17 is reported and the bytes after it are
        // left alone.
        QTest::newRow("two PDUs") << hex("00000011 80000004 00000000 00000001 00 00000010") << ok << 17;
        QTest::newRow("64 KiB, incomplete") << hex("00010000 80000004") << need << 0;
    }
    void framing()
    {
        QFETCH(QByteArray, stream);
        QFETCH(int, frame);
        QFETCH(int, length);
        // n is checked only for Complete rows; for the others its value is not part of the
        // contract.
        uint32_t n = 0;
        QCOMPARE(int(checkFrame(reinterpret_cast<const uint8_t*>(stream.constData()), size_t(stream.size()), &n)),
                 frame);
        if (frame == int(Frame::Complete))
            QCOMPARE(int(n), length);
    }

    void submitResponses_data()
    {
        QTest::addColumn<QByteArray>("pdu");
        QTest::addColumn<bool>("decoded");
        QTest::addColumn<uint>("status");
        QTest::addColumn<uint>("sequence");
        QTest::addColumn<QString>("id");
        QTest::newRow("accepted with id")
            << hex("00000014 80000004 00000000 00000007 61626300") << true << 0u << 7u << "abc";
        QTest::newRow("accepted, empty id") << hex("00000011 80000004 00000000 00000007 00") << true << 0u << 7u << "";
        // A response without a body decodes, and its id is empty.
        QTest::newRow("accepted, no body") << hex("00000010 80000004 00000000 00000007") << true << 0u << 7u << "";
        QTest::newRow("refused, no body") << hex("00000010 80000004 0000000b 00000008") << true << 11u << 8u << "";
        // When the status is not zero, the body is not read as an id: "x" followed by NUL still
        // gives an empty id.
        QTest::newRow("refused, with body")
            << hex("00000012 80000004 00000045 00000008 7800") << true << 0x45u << 8u << "";
        QTest::newRow("id without NUL") << hex("00000014 80000004 00000000 00000007 61626364") << false << 0u << 0u
                                        << "";
        // 0x53 is 83: 16 header octets, 66 id octets and the NUL. That is one octet more than the
        // 65 that the random test below allows.
        QTest::newRow("id over 65") << hex("00000053 80000004 00000000 00000007") + QByteArray(66, 'a') + '\0' << false
                                    << 0u << 0u << "";
        // The length word claims 32 octets but the buffer holds 17, so decoding fails rather than
        // reading past the buffer.
        QTest::newRow("length field disagrees")
            << hex("00000020 80000004 00000000 00000007 00") << false << 0u << 0u << "";
        QTest::newRow("not a submit answer") << hex("00000010 80000006 00000000 00000007") << false << 0u << 0u << "";
        QTest::newRow("short") << hex("00000010 8000") << false << 0u << 0u << "";
    }
    void submitResponses()
    {
        QFETCH(QByteArray, pdu);
        QFETCH(bool, decoded);
        const auto r = decodeSubmitSmResp(reinterpret_cast<const uint8_t*>(pdu.constData()), size_t(pdu.size()));
        // The decoder's result converts to false when decoding fails, and only then are the row's
        // expected values ignored.
        QCOMPARE(bool(r), decoded);
        if (!r)
            return;
        QTEST(uint(r->header.status), "status");
        QTEST(uint(r->header.sequence), "sequence");
        QTEST(QString::fromStdString(r->id), "id");
    }

    void bindResponses_data()
    {
        QTest::addColumn<QByteArray>("pdu");
        QTest::addColumn<bool>("decoded");
        QTest::addColumn<uint>("status");
        QTest::addColumn<QString>("id");
        QTest::newRow("accepted") << hex("00000015 80000002 00000000 00000001 534d534300") << true << 0u << "SMSC";
        QTest::newRow("accepted with sc_interface_version")
            << hex("0000001a 80000002 00000000 00000001 534d534300 0210 0001 34") << true << 0u << "SMSC";
        QTest::newRow("accepted, no body") << hex("00000010 80000002 00000000 00000001") << true << 0u << "";
        QTest::newRow("refused, no body") << hex("00000010 80000002 0000000e 00000001") << true << 14u << "";
        QTest::newRow("system_id without NUL")
            << hex("00000014 80000002 00000000 00000001 534d5343") << false << 0u << "";
        // Optional TLVs with unknown tags are skipped by their length fields, including one of
        // length zero at the very end.
        QTest::newRow("unknown TLVs") << hex("0000001f 80000002 00000000 00000001 534d534300 1234 0002 abcd 1400 0000")
                                      << true << 0u << "SMSC";
        // The TLV claims 5 value octets but only 3 remain within the 0x1c-octet PDU.
        QTest::newRow("TLV longer than the PDU")
            << hex("0000001c 80000002 00000000 00000001 534d534300 0210 0005 34 0000") << false << 0u << "";
        // A 16-character system_id plus its NUL is one octet more than the field holds.
        QTest::newRow("system_id over 16")
            << hex("00000021 80000002 00000000 00000001") + QByteArray(16, 'S') + '\0' << false << 0u << "";
        // Only 3 of the 4 TLV header octets are present.
        QTest::newRow("broken TLV") << hex("00000018 80000002 00000000 00000001 534d534300 0210 00") << false << 0u
                                    << "";
    }
    void bindResponses()
    {
        QFETCH(QByteArray, pdu);
        QFETCH(bool, decoded);
        const auto r = decodeBindTransmitterResp(reinterpret_cast<const uint8_t*>(pdu.constData()), size_t(pdu.size()));
        QCOMPARE(bool(r), decoded);
        if (!r)
            return;
        QTEST(uint(r->header.status), "status");
        QTEST(QString::fromStdString(r->id), "id");
    }

    // Random bodies behind a consistent header must never crash or read out of bounds.
    void randomBodiesAreSurvived()
    {
        // A fixed seed makes every run feed the decoders the same 20000 PDUs, so any failure can
        // be repeated.
        QRandomGenerator rng(1234);
        for (int i = 0; i < 20000; ++i) {
            Bytes pdu(16 + rng.bounded(80));
            for (auto& b : pdu)
                b = uint8_t(rng.bounded(256));
            const uint32_t n = uint32_t(pdu.size());
            // Sizes run from 16 to 95, so the length always fits in the low two octets of the
            // length word.
            pdu[0] = 0, pdu[1] = 0, pdu[2] = uint8_t(n >> 8), pdu[3] = uint8_t(n);
            pdu[4] = 0x80, pdu[5] = 0, pdu[6] = 0, pdu[7] = (i & 1) ? 0x02 : 0x04;
            // A nonzero status makes the decoders skip the body, so every third PDU is given
            // status zero to make the body parsers actually run. Because 3 and 2 share no factor,
            // both decoders get such PDUs.
            if (i % 3 == 0)
                pdu[8] = pdu[9] = pdu[10] = pdu[11] = 0;
            // Odd i gets a bind_transmitter_resp command id and even i a submit_sm_resp, matching
            // the decoder that is called.
            const auto r = (i & 1) ? decodeBindTransmitterResp(pdu.data(), pdu.size())
                                   : decodeSubmitSmResp(pdu.data(), pdu.size());
            if (r)
                QVERIFY(r->id.size() <= 65);
        }
    }

    void addresses_data()
    {
        QTest::addColumn<bool>("source");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("ton");
        QTest::addColumn<int>("npi");
        QTest::addColumn<QString>("digits");
        QTest::newRow("source digits") << true << "358401234567" << 0 << 1 << "358401234567";
        // A leading plus makes the ton 1 with npi 1, and the plus is removed from the digits.
        QTest::newRow("source +digits") << true << "+358401234567" << 1 << 1 << "358401234567";
        QTest::newRow("source empty") << true << "" << 0 << 1 << "";
        // Anything that is not a digit string gives ton 5 and npi 0, and the text is kept as it
        // is. A lone plus is treated the same way (next row).
        QTest::newRow("source name") << true << "Lumora" << 5 << 0 << "Lumora";
        QTest::newRow("source + alone") << true << "+" << 5 << 0 << "+";
        QTest::newRow("destination digits") << false << "0401234567" << 0 << 1 << "0401234567";
        QTest::newRow("destination +digits") << false << "+46701234567" << 1 << 1 << "46701234567";
        // The literal is split because in one piece the hex escape would take the 9s that follow
        // it as more hex digits.
        QTest::newRow("destination other") << false
                                           << "040\x1d"
                                              "99"
                                           << 0 << 0
                                           << "040\x1d"
                                              "99";
    }
    void addresses()
    {
        QFETCH(bool, source);
        QFETCH(QString, text);
        // Only the two functions are under test: the same string can classify differently as a
        // source and as a destination.
        const Address a = source ? classifySource(text.toStdString()) : classifyDestination(text.toStdString());
        QTEST(int(a.ton), "ton");
        QTEST(int(a.npi), "npi");
        QTEST(QString::fromStdString(a.digits), "digits");
    }
};

QTEST_GUILESS_MAIN(SmppPduTest)
#include "SmppPduTest.moc"
