#pragma once
#include <QString>

// The texts of the send driver and the dial-up session, one table per edition.
struct SendTexts {
    // Outcome texts (each ends with ", ").
    QString accepted;
    QString refused;
    QString noAcknowledgement;
    QString noConnection;
    // A recipient a cancelled send never reached (panel only, never logged).
    QString notSent;

    // Refusals before anything is sent.
    QString nothingMarked;
    QString lengthBefore; // the length message is lengthBefore + " " + "160" + lengthAfter
    QString lengthAfter;
    QString senderInvalid;

    // Status texts of the progress panel and captions of its button.
    QString panelOpened;
    QString sendFinished;
    QString sendFailed;
    QString sendCancelled;
    QString cancelCaption;
    QString okCaption;

    // Dial-up status texts: connecting + seconds left + secondsUnit, then connected.
    QString connecting;
    QString secondsUnit;
    QString connected;
};

const SendTexts& sendTexts();
