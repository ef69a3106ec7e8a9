#pragma once
#include <QString>

// The words of the note under the message counter and of the question Send
// asks when some characters will not arrive as typed; one table per edition.
struct ArrivingTextTexts {
    QString oneCharacter;   // %1: the character
    QString manyCharacters; // %1: the characters, listed
    QString lastSeparator;  // between the last two characters of a list
    QString sendAnyway;     // %1: the text the recipient will see
};

const ArrivingTextTexts& arrivingTextTexts();
