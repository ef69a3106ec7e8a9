#pragma once
#include <QString>

// The texts of a send through a phone or USB modem, one table per edition.
struct PhoneTexts {
    // Status texts that end a send before any message went out.
    QString noAnswer;      // the device answered nothing (or not "OK") to "AT"
    QString refusedSetup;  // "%1": the command the device refused
    QString simNotReady;   // "%1": the SIM state or error the device gave
    QString pinNotGiven;   // the PIN prompt was cancelled or left empty
    QString pinNotValid;   // what was typed is not 4 to 8 digits: not tried
    QString wrongPin;      // the device does not tell the attempts left
    QString wrongPinLeft;  // "%1": attempts left
    QString simLocked;     // the SIM wants its PUK
    QString noNetwork;     // not registered in a network
    QString centreInvalid; // "%1": the service centre number of the profile

    // The PIN prompt.
    QString pinTitle;
    QString pinLabel;

    // The counter under the message box: "%1" characters left in the part, "%2" parts.
    QString counterOnePart;
    QString counterParts;
    // Send's and the counter's message for a text longer than "%1" messages.
    QString tooLong;
};

const PhoneTexts& phoneTexts();
