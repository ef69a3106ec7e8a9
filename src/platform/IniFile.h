#pragma once
#include <QString>

#include <optional>

// Initialisation files as the Windows profile-string calls see them, on real
// files: Windows-1252 text with CR LF line ends (a line also ends at LF or CR
// alone; a UTF-8 byte order mark at the start is passed over and kept).
//
// Reading: section and key names match without regard to the case of ASCII
// letters; spaces and tabs around names, in the file and as given by the
// caller, "=" and values are ignored; a section line runs from "[" to the last
// "]" (a line without "]" is no section line); one pair of matching quotes around
// a whole value of two or more characters is removed; with duplicates the first
// wins.
//
// Writing keeps every other byte of the file as it was: a value replaces the
// first matching key line in place (the file keeps its own spelling of the key),
// a new key goes after the last line of its section, a new section at the end of
// the file, both with the caller's names trimmed; a deletion removes the first
// matching key line only. The file is replaced through a temporary file and an
// atomic rename, so a crash or a full disk leaves the old file whole, under an
// exclusive lock so that writers in other processes wait for each other.
namespace inifile {

// GetPrivateProfileStringA with an empty default: stores the value, cut to
// capacity - 1 characters, in *out and returns the number of characters stored.
// A missing file, section or key gives "" and 0.
int getPrivateProfileString(const QString& section, const QString& key, QString* out, int capacity,
                            const QString& file);

// WritePrivateProfileStringA: std::nullopt as the value deletes the key; an
// empty value writes "key=". Returns false when the file could not be written.
bool writePrivateProfileString(const QString& section, const QString& key, const std::optional<QString>& value,
                               const QString& file);

} // namespace inifile
