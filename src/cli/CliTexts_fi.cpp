/*
 * The Finnish edition's table of lumora-send words, built once and handed out by reference.
 * Callers fill the %1 and %2 markers with QString::arg, so each string must keep the numbered
 * markers its field comment in CliTexts.h names. A program links either this table or the Swedish
 * one, because both define the same cliTexts().
 */
#include "cli/CliTexts.h"

// The table is a function-local static, so it is constructed on the first call (thread-safe since
// C++11) and lives until the program ends. Callers may keep the returned reference for as long as
// they like.
const CliTexts& cliTexts()
{
    // Designated initializers have to follow the field order of CliTexts, and a field left out
    // would be an empty QString. The help text's exit statuses 0, 1 and 2 match AllAccepted,
    // SomeFailed and NotSent. main writes the help with fputs and adds no line end, so the text
    // carries its own final newline, while every other string gets its newline from printLine. The
    // "1-20" in badNumber is only wording; nothing here checks it.
    static const CliTexts texts{
        .help = QStringLiteral("Käyttö: lumora-send [valinnat] (--to NUMERO... | --group RYHMÄ... | --marked)\n"
                               "Lähettää tekstiviestin ilman ikkunaa Lumoran profiililla, vastaanottajahakemistolla\n"
                               "ja lokilla. Jokaisesta vastaanottajasta tulostuu yksi tulosrivi, ja sama rivi\n"
                               "aikaleimattuna lisätään lokiin loki.txt.\n"
                               "\n"
                               "  --to NUMERO...         vastaanottajien numerot\n"
                               "  --group RYHMÄ...       hakemiston ryhmien jäsenet\n"
                               "  --marked               hakemistossa merkityt vastaanottajat\n"
                               "  --message TEKSTI       viesti (muuten --message-file tai vakiosyöte)\n"
                               "  --message-file TIED    viesti tiedostosta (- on vakiosyöte)\n"
                               "  --profile TIED         profiili, esim. gsm.ini (oletus: ikkunassa valittu)\n"
                               "  --sender NUMERO        lähettäjän numero (oletus: ikkunaan tallennettu)\n"
                               "  --password-file TIED   TCP/IP-salasana tiedoston ensimmäiseltä riviltä\n"
                               "  --pin-file TIED        SIM-kortin PIN-koodi tiedoston ensimmäiseltä riviltä\n"
                               "  --dry-run              näyttää, mitä lähetettäisiin, avaamatta porttia tai yhteyttä\n"
                               "  --lang fi|sv           kieli (oletus: kieliasetuksen mukaan)\n"
                               "  -h, --help             näyttää tämän ohjeen\n"
                               "  --version              näyttää version\n"
                               "\n"
                               "Paluuarvo: 0, kun jokainen viesti otettiin vastaan; 1, kun jokin jäi\n"
                               "perille menemättä; 2, kun mitään ei lähetetty.\n"),
        .version = QStringLiteral("lumora-send (Lumora) %1"),
        .tryHelp = QStringLiteral("Katso lumora-send --help."),
        .unknownArgument = QStringLiteral("tuntematon valinta %1"),
        .missingValue = QStringLiteral("valinnalta %1 puuttuu arvo"),
        .badLanguage = QStringLiteral("kieli %1 ei käy (fi tai sv)"),
        .oneSelection = QStringLiteral("anna vastaanottajiksi yksi: --to, --group tai --marked"),
        .oneMessage = QStringLiteral("anna viesti joko --message- tai --message-file-valinnalla"),
        .badNumber = QStringLiteral("numero \"%1\" ei käy (1-20 merkkiä, numeroita)"),
        .noSuchGroup = QStringLiteral("hakemistossa ei ole ryhmää \"%1\""),
        .messageUnreadable = QStringLiteral("viestiä ei voi lukea (%1): %2"),
        .noDataFolder = QStringLiteral("Lumoran tiedostokansio %1 puuttuu tai ei käy; käynnistä Lumora kerran."),
        .profileMissing = QStringLiteral("profiilia %1 ei ole"),
        .directoryUnreadable = QStringLiteral("vastaanottajahakemistoa ei voi lukea: %1"),
        .passwordPrompt = QStringLiteral("Salasana: "),
        .passwordNeeded =
            QStringLiteral("Profiili tarvitsee salasanan: anna --password-file, kun vakiosyöte ei ole pääte."),
        .passwordUnreadable = QStringLiteral("salasanatiedostoa %1 ei voi lukea: %2"),
        .pinPrompt = QStringLiteral("SIM-kortin PIN-koodi: "),
        .pinNeeded = QStringLiteral("SIM-kortti pyytää PIN-koodia: anna --pin-file, kun vakiosyöte ei ole pääte."),
        .pinUnreadable = QStringLiteral("PIN-tiedostoa %1 ei voi lukea: %2"),
        .portInUse = QStringLiteral("Portti %1 on toisen ohjelman käytössä (lähettääkö Lumora-ikkuna?)."),
        .dryRunUnusable = QStringLiteral("numeroon ei voi lähettää; ei lähetettäisi"),
        .dryRunNoCentre = QStringLiteral("palvelukeskuksen numeroa ei ole valittu; ei lähetettäisi"),
    };
    // Every call returns this same object, and nothing changes it after construction.
    return texts;
}
