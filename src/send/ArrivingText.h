#pragma once
#include "settings/Profiles.h"

#include <QString>
#include <QStringList>

// What a recipient's phone shows for a message, per transport. Each transport
// carries fewer characters than the message box holds: the dial-up frame is
// read in the GSM default alphabet, byte for byte of the Windows-1252 text; the
// data card takes Windows-1252 with its six letters in code page 437; the
// gateway turns the text into GSM 03.38 or, when that lacks a character,
// Latin-1. A character without a Windows-1252 code leaves as "?" on those
// three. Their line breaks arrive as one space by design and are not counted as
// changed. A phone sends every character as typed (the GSM alphabet with its
// extension table, or UCS-2), line breaks as line breaks.

// The text the recipient will see for `message` (line breaks as CR LF) sent in
// `profile`.
QString arrivingText(const QString& message, Profile profile);

// The characters of `message` that will not arrive as typed, each once, in the
// order they first appear (a character beyond the basic plane is one entry).
QStringList charactersNotArriving(const QString& message, Profile profile);

// The note under the message counter naming those characters ("Merkit € ja {
// eivät mene perille sellaisinaan"); empty when there are none. A character
// that does not print is named by its code (U+0007).
QString notArrivingNote(const QStringList& characters);

// The question Send asks before sending such a message, showing what arrives.
QString sendAnywayQuestion(const QString& arriving);
