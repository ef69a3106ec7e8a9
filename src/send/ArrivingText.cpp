#include "send/ArrivingText.h"

#include "GsmText.h"
#include "platform/Cp1252.h"
#include "send/ArrivingTextTexts.h"
#include "send/DataCard.h"
#include "send/Ucp.h"

namespace {

enum class Channel { DialUpFrame, DataCard, Gateway, Phone };

Channel channelOf(Profile profile)
{
    switch (profile) {
    case Profile::Tcp: return Channel::Gateway;
    case Profile::Dtp: return Channel::DataCard;
    case Profile::At: return Channel::Phone;
    default: return Channel::DialUpFrame;
    }
}

// The message split into characters: one entry per code point, a surrogate
// pair together.
QStringList characters(const QString& message)
{
    QStringList out;
    for (qsizetype i = 0; i < message.size(); ++i) {
        const bool pair = message.at(i).isHighSurrogate() && i + 1 < message.size() &&
                          message.at(i + 1).isLowSurrogate();
        out << message.mid(i, pair ? 2 : 1);
        if (pair)
            ++i;
    }
    return out;
}

bool isLineBreak(const QString& c) { return c == QLatin1String("\r") || c == QLatin1String("\n"); }

// The bytes of one character in the service centre's alphabet as the dial-up
// frame and the gateway's message file carry them.
QByteArray serviceCentreBytes(const QString& c) { return cp1252::encode(ToServiceCentreAlphabet(c)); }

std::u32string gatewayCharacters(const QString& c)
{
    return sendual::decodeMessageLine(serviceCentreBytes(c).toStdString());
}

// The card is not known to use the GSM extension table, so only the default
// alphabet is counted on.
bool inGsmDefaultAlphabet(char32_t c)
{
    for (uint8_t septet = 0; septet < 128; ++septet)
        if (septet != 0x1B && sendual::gsmDefaultCharacter(septet) == c)
            return true;
    return false;
}

QString fromUcs4(const std::u32string& s) { return QString::fromUcs4(s.data(), qsizetype(s.size())); }

// One character as it arrives (the gateway's choice of alphabet is made for the
// whole message and given in `gatewayCoding`).
QString arriving(const QString& c, Channel channel, uint8_t gatewayCoding)
{
    switch (channel) {
    case Channel::DialUpFrame: {
        QString out;
        for (const char b : serviceCentreBytes(c))
            out += fromUcs4(std::u32string(1, sendual::gsmDefaultCharacter(uint8_t(b))));
        return out;
    }
    case Channel::DataCard: {
        if (c.size() == 1 && QStringLiteral("ÄÖÅäöå").contains(c))
            return c; // the card's own codes for the six letters
        QString out;
        for (const QChar ch : cp1252::decode(ToCardCharacterSet(c)))
            out += inGsmDefaultAlphabet(ch.unicode()) ? QString(ch) : QStringLiteral("?");
        return out;
    }
    case Channel::Phone: return c; // the GSM alphabet with its extension, or UCS-2: all of it
    case Channel::Gateway: {
        sendual::ShortMessage one;
        one.dataCoding = gatewayCoding;
        const std::u32string text = gatewayCharacters(c);
        if (gatewayCoding == 0) {
            one.octets = sendual::toGsm(text);
        } else {
            for (const char32_t u : text)
                one.octets.push_back(u < 0x100 ? uint8_t(u) : uint8_t('?'));
        }
        return fromUcs4(sendual::shownText(one));
    }
    }
    return c;
}

uint8_t gatewayCodingOf(const QString& message)
{
    std::u32string text;
    for (const QString& c : characters(message))
        if (!isLineBreak(c))
            text += gatewayCharacters(c);
    return sendual::encodeShortMessage(text).dataCoding;
}

} // namespace

QString arrivingText(const QString& message, Profile profile)
{
    const Channel channel = channelOf(profile);
    const uint8_t coding = channel == Channel::Gateway ? gatewayCodingOf(message) : 0;
    if (channel == Channel::Phone) {
        // A line break reaches the phone as one.
        QString out = message;
        return out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    }
    QString out;
    for (const QString& c : characters(message)) {
        if (c == QLatin1String("\r"))
            out += QLatin1Char(' ');
        else if (c != QLatin1String("\n"))
            out += arriving(c, channel, coding);
    }
    return out;
}

QStringList charactersNotArriving(const QString& message, Profile profile)
{
    const Channel channel = channelOf(profile);
    const uint8_t coding = channel == Channel::Gateway ? gatewayCodingOf(message) : 0;
    QStringList out;
    for (const QString& c : characters(message)) {
        if (!isLineBreak(c) && !out.contains(c) && arriving(c, channel, coding) != c)
            out << c;
    }
    return out;
}

QString notArrivingNote(const QStringList& characters)
{
    if (characters.isEmpty())
        return QString();
    QStringList shown;
    for (const QString& c : characters) {
        const char32_t code = c.toUcs4().value(0);
        shown << (QChar::isPrint(code) ? c : QStringLiteral("U+%1").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper());
    }
    const ArrivingTextTexts& texts = arrivingTextTexts();
    if (shown.size() == 1)
        return texts.oneCharacter.arg(shown.first());
    const QString last = shown.takeLast();
    return texts.manyCharacters.arg(shown.join(QStringLiteral(", ")) + texts.lastSeparator + last);
}

QString sendAnywayQuestion(const QString& arriving) { return arrivingTextTexts().sendAnyway.arg(arriving); }
