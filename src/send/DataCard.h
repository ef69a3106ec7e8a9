#pragma once
#include "send/SerialTransport.h"

#include <QByteArray>
#include <QString>

// The message bytes the card expects: the Finnish and Swedish letters in IBM code
// page 437 (Ä 142, Ö 153, Å 143, ä 132, ö 148, å 134), a carriage return as one
// space, line feeds dropped (so a typed line break becomes one space), every
// other character as its Windows-1252 byte.
QByteArray ToCardCharacterSet(const QString& text);

// The number of the service centre chosen in the settings (Option3D1), empty
// when none is chosen.
QString chosenCentreNumber(const SettingsControlTexts& settings);

// What the card is given as the message: its first characters that fit,
// in the card's character set, and Ctrl-Z.
QByteArray cardMessageBytes(const QString& message);

// The transport of the DTP profile: the Nokia Cellular Data Card DTP-2 on the
// serial line, through the card's own text dialogue. open() opens the port;
// send() enters the card's message mode ("at*c"), sets the service centre
// ("SCA="), submits the message to every recipient in turn ("send", number,
// message + Ctrl-Z; delivered is reported Accepted, a failed exchange
// NoConnection, and the next recipient is still tried; a number it cannot use,
// RecipientNumber.h, is reported Refused and never typed) and leaves the mode
// ("Exit"); close() closes the port. A card that does not answer "at*c", or a
// missing or refused service-centre number, ends send() with a message box and
// no report.
//
// The port's errors (one that cannot be opened, a read or write after a cancel
// closed it under a wait) leave as CommError for the driver's error exit.
class DataCard : public SerialTransport {
public:
    using SerialTransport::SerialTransport;

    void open(const SendJob& job) override;
    void send(const QList<Recipient>& recipients, const OutcomeReport& report) override;
};
