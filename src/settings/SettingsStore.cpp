/*
 * Wraps the ini-file layer with the program's rules: reads are cut at the first NUL, writes trim
 * spaces and delete the key for an empty value, and stored secrets are xor-encoded over their
 * Windows-1252 bytes.
 */
#include "settings/SettingsStore.h"

#include "platform/Cp1252.h"
#include "platform/IniFile.h"

QString ReadSetting(const QString& section, const QString& key, const QString& file, int capacity, int* copied)
{
    QString value;
    const int n = inifile::getPrivateProfileString(section, key, &value, capacity, file);
    if (copied)
        *copied = n;
    // The value ends at its first NUL, as the fixed Windows buffer did.
    const qsizetype nul = value.indexOf(QChar(0));
    if (nul >= 0)
        value.truncate(nul);
    return value;
}

namespace {
QString trimSpaces(const QString& s)
{
    qsizetype b = 0, e = s.size();
    // Only the space character is trimmed; tabs and other whitespace stay.
    while (b < e && s[b] == QLatin1Char(' '))
        ++b;
    while (e > b && s[e - 1] == QLatin1Char(' '))
        --e;
    return s.mid(b, e - b);
}
} // namespace

short WriteSetting(const QString& section, const QString& key, const QString& value, const QString& file)
{
    const QString v = trimSpaces(value);
    const QString s = trimSpaces(section);
    const QString k = trimSpaces(key);
    // A value of only spaces trims to empty and so deletes the key.
    const bool ok = v.isEmpty() ? inifile::writePrivateProfileString(s, k, std::nullopt, file)
                                : inifile::writePrivateProfileString(s, k, v, file);
    return ok ? 1 : 0;
}

QString EncodeStoredText(const QString& text)
{
    QByteArray bytes = cp1252::encode(text);
    // i is 0-based, so the first byte is xor'ed with 2, the sixth with 7 and the seventh with 1.
    // Encoding twice restores the bytes.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(static_cast<unsigned char>(bytes[i]) ^ (((i + 1) % 7) + 1));
    return cp1252::decode(bytes);
}
