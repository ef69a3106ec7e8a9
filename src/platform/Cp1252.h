#pragma once
#include <QByteArray>
#include <QString>

// Every file and every byte on a serial line is single-byte Windows-1252 text,
// so files written by the Windows program and by this one are interchangeable.
namespace cp1252 {

// Decodes Windows-1252 bytes. The five codes that Windows-1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same value, so
// every byte round-trips through encode().
QString decode(const QByteArray& bytes);

// Encodes to Windows-1252; a character that has no code becomes '?'.
QByteArray encode(const QString& text);

// The Windows-1252 code of one character, or -1 when it has none.
int codeOf(QChar c);

} // namespace cp1252
