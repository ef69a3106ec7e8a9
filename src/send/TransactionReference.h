#pragma once
#include <QString>

// The counter of UCP transaction references, kept under "Referenssi" in section
// "Lumora" of the index file: takes the reference after the stored one
// (referenceAfter, Ucp.h), stores it and returns it. Throws ReferenceError when
// the stored value cannot be counted on.
QString NextReference(const QString& indexFile);
// The same on the program's index file.
QString NextReference();
