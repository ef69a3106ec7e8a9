#pragma once
#include <QString>

// The texts of the data-card transport in the edition that is linked in.
struct DataCardTexts {
    // Result-line openings; the recipient's name, ", " and number follow. They
    // are the same texts as the `Accepted` and `NoConnection` outcomes of the
    // other transports, so log lines of all transports read alike.
    QString delivered;
    QString failed;
    // Message boxes.
    QString cardDidNotAnswer;    // the card gave no "SMS>" after "at*c"
    QString centreNumberInvalid; // no service-centre number, or the card refused it
};

const DataCardTexts& dataCardTexts();
