/*
 * Supplies the Finnish texts for importing and exporting recipients, built once as a
 * function-local static and handed out by reference for the rest of the run. The Swedish file
 * defines the same function, so a build can link only one of the two.
 */
#include "directory/ContactFileTexts.h"

const ContactFileTexts& contactFileTexts()
{
    // Designated initializers must follow the struct's declaration order, so a new field goes in
    // the same place here as in the struct; a field left out stays an empty string. Each %1 and %2
    // is filled by QString::arg, and an & in a button text marks its shortcut key.
    static const ContactFileTexts texts{
        .importTitle = QStringLiteral("Tuo vastaanottajia"),
        .exportTitle = QStringLiteral("Vie vastaanottajat"),
        .fileTypes = QStringLiteral("Yhteystiedot (*.csv *.vcf *.vcard);;CSV-tiedostot (*.csv);;"
                                    "vCard-tiedostot (*.vcf *.vcard);;Kaikki tiedostot (*)"),
        .csvType = QStringLiteral("CSV-tiedosto (*.csv)"),
        .vcardType = QStringLiteral("vCard-tiedosto (*.vcf)"),
        .summary = QStringLiteral("Lisätään %1, ohitetaan %2."),
        .headings = QStringLiteral("Toiminto|Nimi|Numero|Ryhmät|Huomautus"),
        .add = QStringLiteral("Lisätään"),
        .skipDuplicate = QStringLiteral("Ohitetaan: numero on jo luettelossa"),
        .skipNoNumber = QStringLiteral("Ohitetaan: ei numeroa"),
        .skipTooLong = QStringLiteral("Ohitetaan: numero on yli 20 merkkiä"),
        .skipUnstorable = QStringLiteral("Ohitetaan: merkkejä ei voi tallentaa"),
        .nameCut = QStringLiteral("nimi lyhennetään 50 merkkiin"),
        .groupCut = QStringLiteral("ryhmät lyhennetään (3 ryhmää, 10 merkkiä)"),
        .unstorable = QStringLiteral("merkit %1 eivät tallennu"),
        .replaceUnstorable = QStringLiteral("Korvaa merkit, joita luettelo ei voi tallentaa (%1), merkillä ?"),
        .columnName = QStringLiteral("Nimi:"),
        .columnNumber = QStringLiteral("Numero:"),
        .columnGroup = QStringLiteral("Ryhmä:"),
        .columnNone = QStringLiteral("(ei mikään)"),
        .column = QStringLiteral("Sarake %1: %2"),
        .firstRowHeader = QStringLiteral("Ensimmäinen rivi on otsikkorivi"),
        .importButton = QStringLiteral("&Tuo"),
        .cancelButton = QStringLiteral("&Peruuta"),
        .readFailed = QStringLiteral("Tiedostoa %1 ei voitu lukea.\n%2"),
        .onlyMarked = QStringLiteral("Viedäänkö vain merkityt vastaanottajat (%1)?\n\nEi: viedään kaikki %2."),
        .replaceFile = QStringLiteral("Tiedosto %1 on jo olemassa. Korvataanko se?"),
        .writeFailed = QStringLiteral("Tiedostoa %1 ei voitu tallentaa; aiempi tiedosto on ennallaan.\n%2"),
        .exported = QStringLiteral("%1 vastaanottajaa viety tiedostoon %2."),
        .nothingToExport = QStringLiteral("Luettelossa ei ole vietäviä vastaanottajia."),
    };
    // The reference stays valid until the program ends.
    return texts;
}
