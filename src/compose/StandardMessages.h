#pragma once
#include <QByteArray>
#include <QStringList>

// "vakiot.dat": the standard messages, one per line, Windows-1252 text with
// CR LF line ends. Line k is slot k. Exactly 100 slots; an empty line is an
// empty slot.
constexpr int kStandardMessageCount = 100;

inline const QString kStandardMessagesFileName = QStringLiteral("vakiot.dat");

// The 100 slots from the file's bytes: a shorter file leaves the remaining slots
// empty, lines past the hundredth are ignored.
QStringList parseStandardMessages(const QByteArray& bytes);

// Reads the file. A missing or unreadable file gives 100 empty slots (and false).
QStringList loadStandardMessages(const QString& path, bool* ok = nullptr);

// Exactly 100 lines, each followed by CR LF; missing slots are written empty,
// slots past the hundredth are not written.
QByteArray standardMessagesFileContent(const QStringList& messages);

// Replaces the file through a temporary file and an atomic rename; on failure the
// old file stays whole and the reason goes into *error.
bool saveStandardMessages(const QString& path, const QStringList& messages, QString* error = nullptr);
