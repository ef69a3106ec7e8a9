/*
 * Decides what goes under "VersioId". The password is encoded, then put through a simulation of
 * writing and rereading an initialisation file, and kept only when decoding that result gives the
 * same characters back.
 */
#include "settings/StoredPassword.h"

#include "platform/Cp1252.h"
#include "settings/SettingsStore.h"

namespace {
// Only space and tab are trimmed; line breaks are cut off before trimming.
bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }
} // namespace

QString valueAsReadBack(const QString& value)
{
    // Written as Windows-1252 bytes on one line; read back up to the line end,
    // without surrounding blanks, without one pair of quotes around it, up to
    // its first NUL.
    QString v = cp1252::decode(cp1252::encode(value));
    for (qsizetype i = 0; i < v.size(); ++i) {
        if (v[i] == QLatin1Char('\r') || v[i] == QLatin1Char('\n')) {
            v.truncate(i);
            break;
        }
    }
    qsizetype b = 0, e = v.size();
    while (b < e && isBlank(v[b]))
        ++b;
    while (e > b && isBlank(v[e - 1]))
        --e;
    v = v.mid(b, e - b);
    // One pair is removed, and only when both ends hold the same quote: 'x' becomes x, "x' stays
    // as it is.
    if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    const qsizetype nul = v.indexOf(QChar(0));
    if (nul >= 0)
        v.truncate(nul);
    return v;
}

QString versioIdValue(const QString& password, bool talleta, bool* refused)
{
    if (refused)
        *refused = false;
    if (!talleta)
        return kNoStoredPassword;
    const QString kept = password.left(kStoredPasswordLength);
    const QString value = EncodeStoredText(kept);
    if (value.isEmpty())
        return value;
    // storedPassword decodes with the same EncodeStoredText call, so a value that survives the
    // round trip decodes back to kept.
    if (storedPassword(valueAsReadBack(value)) != kept) {
        if (refused)
            *refused = true;
        return kNoStoredPassword;
    }
    return value;
}

QString storedPassword(const QString& versioId)
{
    if (versioId.isEmpty() || versioId.toUpper().startsWith(kNoStoredPassword))
        return QString();
    return EncodeStoredText(versioId);
}
