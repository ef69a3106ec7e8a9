#include "platform/DataFile.h"

namespace {

const FileErrorTexts texts{
    .noSpace = QStringLiteral("Levy on täynnä"),
    .quotaExceeded = QStringLiteral("Levytilakiintiö on täynnä"),
    .readOnly = QStringLiteral("Levylle ei voi kirjoittaa"),
    .noPermission = QStringLiteral("Ei käyttöoikeutta"),
    .tooLarge = QStringLiteral("Tiedosto on liian suuri"),
    .ioError = QStringLiteral("Levyn luku- tai kirjoitusvirhe"),
    .isFolder = QStringLiteral("Nimellä on kansio eikä tiedosto"),
    .notFound = QStringLiteral("Tiedostoa tai kansiota ei löydy"),
    .notRegular = QStringLiteral("Nimellä ei ole tavallinen tiedosto"),
    .notReadBefore = QStringLiteral("Tiedostoa ei voitu lukea, joten sitä ei korvattu"),
    .cannotRead = QStringLiteral(
        "Näitä tiedostoja ei voi lukea:\n%1\n\nNiiden päälle ei tallenneta, joten ne säilyvät ennallaan."),
};

// Installed before main runs: every failure the file layer reports from then on
// is in this edition's words.
[[maybe_unused]] const bool installed = (setFileErrorTexts(&texts), true);

} // namespace
