/*
 * Turns a help file's bytes into text and reads its declared language. decode asks declaredCharset
 * first. Only when no usable charset is declared does it look for a byte above 0x7F and then test
 * the whole file as UTF-8, falling back to Windows-1252 otherwise. Both declaration checks read
 * just the first 2048 bytes, as Latin-1.
 */
#include "HelpFormat.h"

#include "platform/Cp1252.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace helpformat {

namespace {
const QByteArray kUtf8Bom("\xEF\xBB\xBF");

// The head of the file as Latin-1: every byte one character, so the patterns
// below see the ASCII markup whatever the encoding of the text around it.
QString head(const QByteArray& bytes) { return QString::fromLatin1(bytes.left(2048)); }

// Pure ASCII reads the same in both encodings, so it returns false before decoding anything;
// afterwards hasError tells whether any invalid sequence was met in the whole buffer.
bool isMultiByteUtf8(const QByteArray& bytes)
{
    bool multiByte = false;
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) {
            multiByte = true;
            break;
        }
    if (!multiByte)
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    Q_UNUSED(text)
    return !utf8.hasError();
}
} // namespace

QString declaredCharset(const QByteArray& bytes)
{
    if (bytes.startsWith(kUtf8Bom))
        return QStringLiteral("utf-8");
    // The name may be quoted or bare, with spaces allowed around "="; for example, <meta
    // charset='UTF-8'> captures "UTF-8", which is then lowered.
    static const QRegularExpression charset(QStringLiteral(R"(<meta[^>]*charset\s*=\s*["']?\s*([A-Za-z0-9_:.-]+))"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto match = charset.match(head(bytes));
    if (!match.hasMatch())
        return {};
    const QString name = match.captured(1).toLower();
    if (name == QLatin1String("utf-8") || name == QLatin1String("utf8"))
        return QStringLiteral("utf-8");
    // Pages that say Latin-1 are Windows-1252 in practice; browsers read them so too.
    if (name == QLatin1String("windows-1252") || name == QLatin1String("cp1252") ||
        name == QLatin1String("iso-8859-1") || name == QLatin1String("latin1") || name == QLatin1String("us-ascii") ||
        name == QLatin1String("ascii"))
        return QStringLiteral("windows-1252");
    // Any other name, for example koi8-r, counts as undeclared, so decode falls back to testing
    // the bytes itself.
    return {};
}

QString decode(const QByteArray& bytes)
{
    const QString charset = declaredCharset(bytes);
    // For example, with no meta line the bytes C3 A4 (an "ä" in UTF-8) pass isMultiByteUtf8, so
    // the file is read as UTF-8. A declared windows-1252 skips that test entirely.
    const bool utf8 = charset == QLatin1String("utf-8") || (charset.isEmpty() && isMultiByteUtf8(bytes));
    if (!utf8)
        return cp1252::decode(bytes);
    // The byte order mark is dropped so that it does not become a leading character of the text.
    const QByteArray body = bytes.startsWith(kUtf8Bom) ? bytes.mid(kUtf8Bom.size()) : bytes;
    return QString::fromUtf8(body);
}

QString declaredLanguage(const QByteArray& bytes)
{
    // Only a lang attribute on <html> counts. "fi-FI" yields "fi" because a word boundary may
    // follow the two letters, while "fin" does not match at all.
    static const QRegularExpression lang(QStringLiteral(R"(<html[^>]*\slang\s*=\s*["']?([A-Za-z]{2})\b)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto match = lang.match(head(bytes));
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

} // namespace helpformat
