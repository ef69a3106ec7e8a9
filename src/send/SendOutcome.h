#pragma once
#include <QString>

// What became of one message to one recipient.
enum class SendOutcome { Accepted, Refused, NoAcknowledgement, NoConnection };

// The edition's text of an outcome; every text ends with ", " so that the
// recipient's name and number can follow it.
QString outcomeText(SendOutcome outcome);
