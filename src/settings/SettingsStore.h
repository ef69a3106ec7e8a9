#pragma once
#include <QString>

// The only way the program reads or writes a settings key. Files are the index
// file "lumora.ini" and the profile files in the data folder.

// Reads a key into a buffer of `capacity` characters (4096 everywhere but the
// nickname, 200). Missing file, section or key gives "". When `copied` is given
// it receives the number of characters read (0 for a missing key).
QString ReadSetting(const QString& section, const QString& key, const QString& file, int capacity = 4096,
                    int* copied = nullptr);

// Trims value, section and key of leading and trailing spaces; an empty value
// deletes the key, anything else is written. Returns nonzero on success.
short WriteSetting(const QString& section, const QString& key, const QString& value, const QString& file);

// Self-inverse encoding of stored passwords and addresses: the Windows-1252 code
// of the character at 1-based position i is xor'ed with (i mod 7) + 1.
QString EncodeStoredText(const QString& text);

// The file names of the index file and the profiles.
inline const QString kIndexFileName = QStringLiteral("lumora.ini");
inline const QString kMainSection = QStringLiteral("Lumora");
