#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QSet>
#include <QString>

// The service centre behind the simulated modem: reads UCP (EMI) frames, checks
// them as strictly as an operator's centre does, and answers with result frames.
// Only operation 30 (short message transfer) is offered.
namespace ucpsim {

// Error codes of negative results.
inline constexpr const char* kChecksumError = "01";
inline constexpr const char* kSyntaxError = "02";
inline constexpr const char* kOperationNotSupported = "03";
inline constexpr const char* kCallBarringActive = "05";
inline constexpr const char* kAdcInvalid = "06";
inline constexpr const char* kMessageTooLong = "24";

// A frame body (the bytes between STX and ETX) taken apart. `error` is empty
// for a good operation 30 request, else the error code of the negative result.
struct SubmitRequest {
    QByteArray trn = "00";
    QByteArray adc;
    QByteArray oadc;
    QByteArray amsg;
    QString text; // the message decoded back from the centre's alphabet
    QByteArray error;
    QString errorText;
};

// The checksum of a frame body up to and including its last "/": the byte sum
// modulo 256 as two upper-case hexadecimal digits.
QByteArray checksum(const QByteArray& upToLastSlash);

// Takes a request body apart and checks it: two-digit TRN, five-digit LEN equal
// to the body's length, checksum, "O", operation 30 with its fifteen fields,
// numeric addresses of at most 16 digits, AMsg as pairs of hex digits holding
// at most 160 characters.
SubmitRequest parseSubmit(const QByteArray& body);

// Decodes AMsg: hex pairs to codes, the GSM positions of Ä ä Ö ö Å å _ $ back
// to those letters, every other code as Windows-1252.
QString decodeMessage(const QByteArray& amsg);

// Result frames, STX through ETX, with the request's TRN, LEN and checksum.
QByteArray positiveResult(const QByteArray& trn, const QByteArray& adc, const QDateTime& when);
QByteArray negativeResult(const QByteArray& trn, const QByteArray& error, const QString& text);

} // namespace ucpsim
