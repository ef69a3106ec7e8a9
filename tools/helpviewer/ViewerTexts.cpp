/*
 * Holds the viewer's fixed Finnish and Swedish texts and picks a language from up to three hints,
 * falling back to Finnish.
 */
#include "ViewerTexts.h"

namespace {
// The values fill the ViewerTexts fields by position, so a new field has to be added at the same
// place in both sets.
const ViewerTexts kFinnish{
    QStringLiteral("fi"),
    QStringLiteral("&Takaisin"),
    QStringLiteral("&Eteenpäin"),
    QStringLiteral("&Sisällys"),
    QStringLiteral("Etsi:"),
    QStringLiteral("Tekstiä ei löytynyt."),
    QStringLiteral("Lumora – ohje"),
    QStringLiteral("Ohjetiedostoa ei löydy"),
    QStringLiteral("Tiedostoa %1 ei ole."),
    QStringLiteral("Ohjetiedostoa ei voi lukea"),
    QStringLiteral("Tiedostoa %1 ei voitu lukea: %2."),
    QStringLiteral("Lumoran ohje on datakansion tiedostossa lumora_fi.hlp (tai lumora.hlp). Ensimmäisen "
                   "käynnistyksen valmistelu (lumora-first-run) kopioi sen sinne; voit kopioida sen myös itse "
                   "asennuksen kansiosta share/lumora/help."),
    QStringLiteral("qrc:/guide/fi.html"),
};

const ViewerTexts kSwedish{
    QStringLiteral("sv"),
    QStringLiteral("&Bakåt"),
    QStringLiteral("&Framåt"),
    QStringLiteral("&Innehåll"),
    QStringLiteral("Sök:"),
    QStringLiteral("Texten hittades inte."),
    QStringLiteral("Lumora – hjälp"),
    QStringLiteral("Hjälpfilen hittades inte"),
    QStringLiteral("Filen %1 finns inte."),
    QStringLiteral("Hjälpfilen kan inte läsas"),
    QStringLiteral("Filen %1 kunde inte läsas: %2."),
    QStringLiteral("Lumoras hjälp finns i filen lumora_sv.hlp (eller lumora.hlp) i datamappen. Förberedelsen "
                   "vid första start (lumora-first-run) kopierar den dit; du kan också själv kopiera den från "
                   "installationens mapp share/lumora/help."),
    QStringLiteral("qrc:/guide/sv.html"),
};

QString supported(const QString& name)
{
    // Only the first two letters count, case-folded: "sv_FI" and "SV" give "sv" and "fin" gives
    // "fi", while "en_US" or an empty name give an empty string.
    const QString two = name.left(2).toLower();
    return two == QLatin1String("fi") || two == QLatin1String("sv") ? two : QString();
}
} // namespace

const ViewerTexts& viewerTexts(const QString& language)
{
    // Any value other than exactly "sv", an empty one included, yields the Finnish set.
    return language == QLatin1String("sv") ? kSwedish : kFinnish;
}

QString chooseLanguage(const QString& explicitLanguage, const QString& documentLanguage, const QString& localeName)
{
    // The first usable hint wins: ("", "en", "sv_FI") skips the first two and returns "sv". When
    // none is usable, the result is "fi".
    for (const QString& candidate : {explicitLanguage, documentLanguage, localeName})
        if (QString language = supported(candidate); !language.isEmpty())
            return language;
    return QStringLiteral("fi");
}
