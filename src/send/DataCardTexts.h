#pragma once
#include <QString>

// The texts of the data-card transport in the edition that is linked in. Its
// result lines are those of the other transports (`Accepted` when delivered,
// `NoConnection` when failed), so log lines of all transports read alike.
struct DataCardTexts {
    // Message boxes.
    QString cardDidNotAnswer;    // the card gave no "SMS>" after "at*c"
    QString centreNumberInvalid; // no service-centre number, or the card refused it
};

const DataCardTexts& dataCardTexts();
