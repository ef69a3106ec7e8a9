#pragma once
#include <QByteArray>
#include <QString>

// Lumora's help file is HTML. Files written on Windows are Windows-1252 text;
// newer ones may be UTF-8 and then say so in a meta charset (or begin with a
// byte order mark). These helpers turn the file's bytes into text and tell its
// language, with no widgets involved.
namespace helpformat {

// The character set a help file declares: a UTF-8 byte order mark, or
// `charset=` in its head (the first 2048 bytes are looked at, as browsers do).
// Returns "utf-8", "windows-1252" or empty when nothing usable is declared.
QString declaredCharset(const QByteArray& bytes);

// Decodes a help file. A declared UTF-8 or Windows-1252 charset is obeyed.
// Without a declaration the file is Windows-1252, unless its bytes are valid
// UTF-8 with at least one multi-byte sequence: a file saved by a modern editor
// without a meta line then still shows "ä" and not "Ã¤" (Windows-1252 text
// with letters such as "ä" practically never forms valid UTF-8).
QString decode(const QByteArray& bytes);

// The two-letter language the file declares on its <html lang="..."> element,
// lower case ("fi", "sv", ...), or empty.
QString declaredLanguage(const QByteArray& bytes);

} // namespace helpformat
