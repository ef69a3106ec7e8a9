/*
 * Supplies the same ShellTexts structure for the Swedish edition, as a static built on the first
 * call and shared by reference. editionConstant holds the value the About box tests for, and
 * helpLanguage "sv" with the Swedish topic names picks the Swedish help file and its sections.
 * Both edition files define shellTexts(), so only one of them can be linked into a program.
 */
#include "shell/ShellTexts.h"

// Every call after the first returns the object already built, with nothing made again.
const ShellTexts& shellTexts()
{
    // Each member keeps its place in the struct, as designated initializers require.
    // editionConstant is the only member that is empty in one edition and not in the other.
    // Command3D3 and lope carry the same text, "A&vsluta", and gsm connects both to lope_Click.
    static const ShellTexts texts{
        .editionConstant = QStringLiteral("RUOTSI"),
        .label4Suffix = QStringLiteral(" tecken kvar"),
        .pane = QStringLiteral("Kontrollering av uppkoplingen"),
        .versio = QStringLiteral("Version 3.0"),
        .Label1 = QStringLiteral("Meddelande"),
        .log = QStringLiteral("&Log"),
        .Command3D5 = QStringLiteral("&Mottagare"),
        .Command3D2 = QStringLiteral("&Nummer"),
        .Command3D1 = QStringLiteral("&Grupper"),
        .Label5 = QStringLiteral("Avsändar nummer"),
        .lähetä = QStringLiteral("&Sänd"),
        .caption = QStringLiteral("Lumora"),
        .Command3D3 = QStringLiteral("A&vsluta"),
        .Command3D4 = QStringLiteral("Help"),
        .Tiedosto = QStringLiteral("&Arkiv"),
        .asetu = QStringLiteral("&Inställningar"),
        .dms = QStringLiteral("&DMS-normalvärde"),
        .gsm = QStringLiteral("&GSM-normalvärde"),
        .puhelin = QStringLiteral("GSM-&telefon eller -modem"),
        .omatasetukset = QStringLiteral("&Egna inställningar"),
        .nimmari = QStringLiteral("&Signatur"),
        .poista = QStringLiteral("&Ta bort"),
        .lope = QStringLiteral("A&vsluta"),
        .vakioviestit = QStringLiteral("S&tandardmeddelanden"),
        .miten = QStringLiteral("Help &bruksanvisning"),
        .tieto = QStringLiteral("&Information"),
        .apua = QStringLiteral("&Help"),
        .help = QStringLiteral("&Help"),
        .tuo = QStringLiteral("&Importera mottagare…"),
        .vie = QStringLiteral("&Exportera mottagare…"),
        .merkitse = QStringLiteral("Markera misslyckade"),
        .dataFolderCreate = QStringLiteral("Datamappen %1 finns inte. Ska den skapas?\n\n"
                                           "Ja: mappen skapas.\nNej: Lumora använder den här gången mappen %2."),
        .dataFolderNotCreated = QStringLiteral("Mappen %1 kunde inte skapas: %2"),
        .dataFolderDefaultSaved = QStringLiteral("Inställningsfilen %1 anger ingen användbar datamapp. "
                                                 "Lumora använder nu mappen %2 och har sparat den i inställningarna."),
        .dataFolderDefaultThisRun = QStringLiteral("Lumora använder den här gången datamappen %1."),
        .dataFolderUnusable = QStringLiteral("Datamappen %1 kan inte användas: %2"),
        .instanceCheckFailed = QStringLiteral("Lumora kan inte kontrollera om programmet redan körs (%1). "
                                              "Lumora startar ändå."),
        .instanceFolderNotPrivate = QStringLiteral("mappen %1 används inte enbart av dig"),
        .instanceForeignSocket = QStringLiteral("%1 hör till en annan användares program"),
        .closeDuringSend = QStringLiteral("Sändningen pågår. Vill du avbryta sändningen och avsluta programmet?"),
        .usage = QStringLiteral(
            "Användning: lumoras [--help | --version]\n"
            "Lumora sänder ett textmeddelande till de personer som markerats i mottagarlistan\n"
            "via modem, datakort eller TCP/IP-gateway.\n"
            "\n"
            "  -h, --help     visar den här hjälpen\n"
            "  -v, --version  visar versionen\n"
            "\n"
            "Programmet behöver en bildskärm. Utan bildskärm kan det startas på en virtuell skärm:\n"
            "  xvfb-run -a lumoras     (Debianpaketet xvfb)\n"),
        .version = QStringLiteral("Lumora, svensk version %1\n"),
        .unknownOption = QStringLiteral("lumoras: okänd flagga \"%1\"\n"),
        .noDisplay = QStringLiteral("lumoras: ingen bildskärm hittades; Lumora behöver ett skrivbord. Utan bildskärm, "
                                    "starta det på en virtuell skärm: xvfb-run -a lumoras (Debianpaketet xvfb)\n"),
        .helpLanguage = QStringLiteral("sv"),
        .topicSettings = QStringLiteral("installningar"),
        .topicTcpip = QStringLiteral("tcpip"),
        .topicPhone = QStringLiteral("telefon"),
        .topicNickname = QStringLiteral("signatur"),
        .topicStandard = QStringLiteral("standard"),
        .topicLog = QStringLiteral("logg"),
    };
    // The reference stays valid until program exit. gsm keeps no copy and calls shellTexts() again
    // each time it needs a text.
    return texts;
}
