#pragma once
#include <QString>

// The TCP/IP password kept in key "VersioId" of "tcp.ini": either the marker
// "LUMORA1.0" (no password stored) or the password's first 30 characters passed
// through EncodeStoredText.
inline const QString kNoStoredPassword = QStringLiteral("LUMORA1.0");
constexpr int kStoredPasswordLength = 30;

// The value the TCP/IP dialog writes under "VersioId". Unticked: the marker.
// Ticked: the encoded first 30 characters, or "" (which deletes the key) for an
// empty password.
//
// Some passwords cannot be kept in an initialisation file: the encoding can turn
// a character into a space or a quote at either end of the value (trimmed or
// stripped when the file is read), into a line break or NUL, or the password has
// a character Windows-1252 cannot hold. Storing such a value would make every
// later send use a wrong password, so the marker is written instead (the
// password is then asked for at each send) and *refused is set.
QString versioIdValue(const QString& password, bool talleta, bool* refused = nullptr);

// The stored password a "VersioId" value holds: "" for an empty value or one
// that begins with "LUMORA1.0" in any letter case, else the decoded value.
QString storedPassword(const QString& versioId);

// The text a reader gets back for a value once written to and read from an
// initialisation file.
QString valueAsReadBack(const QString& value);
