/*
 * Converts text to the data card's byte set, picks the chosen service-centre number, and drives
 * the card's text dialogue over the serial line. send() goes through three stages: it enters
 * message mode, sets the centre, then submits the message to each recipient, waiting for the
 * card's prompts between commands. A failure before the recipient loop shows a message box and
 * reports nothing. A failure inside the loop is reported per recipient, and the loop moves on to
 * the next one.
 */
#include "send/DataCard.h"

#include "compose/MessageLength.h"
#include "directory/RecipientRecord.h"
#include "platform/Clock.h"
#include "platform/Cp1252.h"
#include "platform/Logging.h"
#include "platform/MessageBox.h"
#include "send/DataCardTexts.h"
#include "send/RecipientNumber.h"
#include "send/SerialLine.h"

namespace {

constexpr char CR = '\r';
// Written after the message bytes; it closes the message in the card's dialogue.
constexpr char CtrlZ = '\x1a';

} // namespace

// Returns the entry at index selectedCentre among the four numbers. An index outside 0..3 matches
// no entry, so the result is empty.
QString chosenCentreNumber(const SettingsControlTexts& settings)
{
    QString number;
    for (int k = 0; k < 4; ++k) {
        if (settings.selectedCentre == k)
            number = settings.numero[k];
    }
    return number;
}

QByteArray cardMessageBytes(const QString& message)
{
    // The text is cut to kMessageCapacity characters before conversion. Each character gives at
    // most one byte, so the message part never exceeds that count. Example: "Åb\r\nc" becomes 143,
    // 'b', ' ', 'c', then Ctrl-Z.
    return ToCardCharacterSet(leftCharacters(message, kMessageCapacity)) + CtrlZ;
}

QByteArray ToCardCharacterSet(const QString& text)
{
    QByteArray out;
    // One byte per UTF-16 unit is the most this can produce: a line feed gives none and a
    // surrogate pair gives one.
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case u'Ä': out += char(142); break;
        case u'Ö': out += char(153); break;
        case u'Å': out += char(143); break;
        case u'ä': out += char(132); break;
        case u'ö': out += char(148); break;
        case u'å': out += char(134); break;
        case u'\r': out += ' '; break;
        case u'\n': break;
        default:
            // A character beyond the basic plane is one character of the
            // message; like any character without a Windows-1252 code it goes
            // out as one "?", so the card never gets more bytes than characters.
            if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                out += '?';
                ++i;
            } else {
                out += cp1252::encode(QString(c));
            }
            break;
        }
    }
    return out;
}

void DataCard::open(const SendJob& job)
{
    begin(job);
    m_line.open();
}

void DataCard::send(const QList<Recipient>& recipients, const OutcomeReport& report)
{
    const DataCardTexts& texts = dataCardTexts();

    // A one-second pause before the first command to the card.
    WaitSeconds(1);
    m_line.output(QByteArray("at*c") + CR);
    if (!WaitForText("SMS>", 5, true)) {
        qCWarning(lcSerial) << "data card: no \"SMS>\" after \"at*c\"; nothing sent";
        // Returning here ends send() with no report for any recipient.
        showMessage(texts.cardDidNotAnswer, MsgIcon::Exclamation);
        return;
    }

    const QString centre = chosenCentreNumber(m_job.settings);
    if (centre.isEmpty()) {
        qCWarning(lcSerial) << "data card: no service-centre number chosen; nothing sent";
        showMessage(texts.centreNumberInvalid, MsgIcon::Exclamation);
        return;
    }
    // The card is expected to show its prompt again after this command.
    m_line.output("SCA=" + cp1252::encode(centre) + CR);
    // A refusal comes as "ERROR" at once; acceptance as the prompt.
    if (WaitForText("ERROR", 1, true) || !WaitForText("SMS>", 5, false)) {
        qCWarning(lcSerial) << "data card refused the service-centre number" << centre << "; nothing sent";
        showMessage(texts.centreNumberInvalid, MsgIcon::Exclamation);
        return;
    }

    // The message is converted once and the same bytes are sent to every recipient.
    const QByteArray message = cardMessageBytes(m_job.message);
    for (const Recipient& r : recipients) {
        // A cancel is checked before each recipient and throws out of the loop.
        throwIfCancelled();
        // A number the card's dialogue cannot take is never typed into it.
        const std::optional<QString> number = recipientNumberFor(r, Profile::Dtp);
        if (!number) {
            report(r, SendOutcome::Refused);
            continue;
        }
        bool delivered = false;
        m_line.output(QByteArray("send") + CR);
        if (WaitForText("TO (TEL.NO):", 2, true)) {
            m_line.output(cp1252::encode(*number) + CR);
            if (WaitForText("QUIT):", 2, true)) {
                m_line.output(message);
                // Delivered unless "ERROR" arrives within a second. Even then, a card that does
                // not show "SMS>" again within 10 s makes the result NoConnection.
                delivered = !WaitForText("ERROR", 1, true);
                if (!WaitForText("SMS>", 10, false))
                    delivered = false;
            }
        }
        // Any missing prompt along the way counts as NoConnection, and the next recipient is still
        // tried.
        report(r, delivered ? SendOutcome::Accepted : SendOutcome::NoConnection);
    }

    // The card's prompt is awaited before "Exit" so the mode is left from the prompt; the replies
    // to these last steps are not checked.
    WaitForText("SMS>", 10, false);
    m_line.output(QByteArray("Exit") + CR);
    WaitForText("OK", 1, true);
}
