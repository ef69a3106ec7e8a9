/*
 * Supplies the Swedish texts for recipient import and export, created on the first call as a
 * function-local static and returned by reference afterwards. The Finnish file defines the same
 * function, so only one of the two can be linked into a build, and that choice sets the edition's
 * language.
 */
#include "directory/ContactFileTexts.h"

const ContactFileTexts& contactFileTexts()
{
    // With designated initializers the fields must appear in the struct's declaration order, and
    // any field not named stays empty. QString::arg fills the lowest-numbered marker first, so a
    // translation may reorder %1 and %2 but must keep both.
    static const ContactFileTexts texts{
        .importTitle = QStringLiteral("Importera mottagare"),
        .exportTitle = QStringLiteral("Exportera mottagare"),
        .fileTypes = QStringLiteral("Kontakter (*.csv *.vcf *.vcard);;CSV-filer (*.csv);;"
                                    "vCard-filer (*.vcf *.vcard);;Alla filer (*)"),
        .csvType = QStringLiteral("CSV-fil (*.csv)"),
        .vcardType = QStringLiteral("vCard-fil (*.vcf)"),
        .summary = QStringLiteral("%1 läggs till, %2 hoppas över."),
        .headings = QStringLiteral("Åtgärd|Namn|Nummer|Grupper|Anmärkning"),
        .add = QStringLiteral("Läggs till"),
        .skipDuplicate = QStringLiteral("Hoppas över: numret finns redan"),
        .skipNoNumber = QStringLiteral("Hoppas över: inget nummer"),
        .skipTooLong = QStringLiteral("Hoppas över: numret är längre än 20 tecken"),
        .skipUnstorable = QStringLiteral("Hoppas över: tecken kan inte sparas"),
        .nameCut = QStringLiteral("namnet kortas till 50 tecken"),
        .groupCut = QStringLiteral("grupperna kortas (3 grupper, 10 tecken)"),
        .unstorable = QStringLiteral("tecknen %1 kan inte sparas"),
        .replaceUnstorable = QStringLiteral("Ersätt tecken som listan inte kan spara (%1) med ?"),
        .columnName = QStringLiteral("Namn:"),
        .columnNumber = QStringLiteral("Nummer:"),
        .columnGroup = QStringLiteral("Grupp:"),
        .columnNone = QStringLiteral("(ingen)"),
        .column = QStringLiteral("Kolumn %1: %2"),
        .firstRowHeader = QStringLiteral("Första raden är en rubrikrad"),
        .importButton = QStringLiteral("&Importera"),
        .cancelButton = QStringLiteral("&Avbryt"),
        .readFailed = QStringLiteral("Filen %1 kunde inte läsas.\n%2"),
        .onlyMarked = QStringLiteral("Exportera bara de markerade mottagarna (%1)?\n\nNej: alla %2 exporteras."),
        .replaceFile = QStringLiteral("Filen %1 finns redan. Vill du ersätta den?"),
        .writeFailed = QStringLiteral("Filen %1 kunde inte sparas; den tidigare filen är oförändrad.\n%2"),
        .exported = QStringLiteral("%1 mottagare exporterade till filen %2."),
        .nothingToExport = QStringLiteral("Listan har inga mottagare att exportera."),
    };
    // Callers share this one object and hold no copy to keep in step.
    return texts;
}
