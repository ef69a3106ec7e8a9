/*
 * Gives the Finnish edition's captions and messages as one function-local static ShellTexts. It is
 * built on the first call and returned by reference to every caller for the rest of the run. Its
 * empty editionConstant is what sets this edition apart from the Swedish one. helpLanguage and the
 * topic names pick the Finnish help file and the sections F1 opens. The command-line texts each
 * end in a newline, since they are printed before any window exists.
 */
#include "shell/ShellTexts.h"

// C++ builds a function-local static exactly once, even when two threads make the first call at
// the same moment.
const ShellTexts& shellTexts()
{
    // Designated initializers have to follow the declaration order of ShellTexts. An ampersand
    // marks a caption's underlined access letter, so "&Lähetä" gives Alt+L. label4Suffix starts
    // with a space because the counter appends it straight to the remaining count: a count of "12"
    // shows as "12 merkkiä jäljellä".
    static const ShellTexts texts{
        .editionConstant = QString(),
        .label4Suffix = QStringLiteral(" merkkiä jäljellä"),
        .pane = QStringLiteral("Lähetyksen seuranta"),
        .versio = QStringLiteral("Versio 3.0"),
        .Label1 = QStringLiteral("Viesti"),
        .log = QStringLiteral("L&oki"),
        .Command3D5 = QStringLiteral("&Vastaanottaja"),
        .Command3D2 = QStringLiteral("&Numero"),
        .Command3D1 = QStringLiteral("&Ryhmät"),
        .Label5 = QStringLiteral("Lähettäjän numero"),
        .lähetä = QStringLiteral("&Lähetä"),
        .caption = QStringLiteral("Lumora"),
        .Command3D3 = QStringLiteral("L&opeta"),
        .Command3D4 = QStringLiteral("Ohje"),
        .Tiedosto = QStringLiteral("&Tiedosto"),
        .asetu = QStringLiteral("&Asetukset"),
        .dms = QStringLiteral("&DMS-oletus"),
        .gsm = QStringLiteral("&GSM-oletus"),
        .puhelin = QStringLiteral("GSM-&puhelin tai -modeemi"),
        .omatasetukset = QStringLiteral("&Omat asetukset"),
        .nimmari = QStringLiteral("&Nimimerkki"),
        .poista = QStringLiteral("&Poista"),
        .lope = QStringLiteral("&Lopeta"),
        .vakioviestit = QStringLiteral("&Vakioviestit"),
        .miten = QStringLiteral("&Miten ohjetta käytetään"),
        .tieto = QStringLiteral("&Tietoa"),
        .apua = QStringLiteral("&Ohje"),
        .help = QStringLiteral("&Ohje"),
        .tuo = QStringLiteral("&Tuo vastaanottajia…"),
        .vie = QStringLiteral("&Vie vastaanottajat…"),
        .merkitse = QStringLiteral("Merkitse epäonnistuneet"),
        .dataFolderCreate = QStringLiteral("Tietokansiota %1 ei ole. Luodaanko se?\n\n"
                                           "Kyllä: kansio luodaan.\nEi: Lumora käyttää tällä kertaa kansiota %2."),
        .dataFolderNotCreated = QStringLiteral("Kansiota %1 ei voitu luoda: %2"),
        .dataFolderDefaultSaved = QStringLiteral("Asetustiedostossa %1 ei ole käyttökelpoista tietokansiota. "
                                                 "Lumora käyttää nyt kansiota %2 ja tallensi sen asetuksiin."),
        .dataFolderDefaultThisRun = QStringLiteral("Lumora käyttää tällä kertaa tietokansiota %1."),
        .dataFolderUnusable = QStringLiteral("Tietokansiota %1 ei voida käyttää: %2"),
        .instanceCheckFailed = QStringLiteral("Lumora ei voi tarkistaa, onko se jo käynnissä (%1). "
                                              "Lumora käynnistyy silti."),
        .instanceFolderNotPrivate = QStringLiteral("kansio %1 ei ole vain sinun käytössäsi"),
        .instanceForeignSocket = QStringLiteral("%1 kuuluu toisen käyttäjän ohjelmalle"),
        .closeDuringSend = QStringLiteral("Lähetys on kesken. Keskeytetäänkö lähetys ja lopetetaan ohjelma?"),
        .usage = QStringLiteral("Käyttö: lumoraf [--help | --version]\n"
                                "Lumora lähettää tekstiviestin vastaanottajaluettelosta merkityille henkilöille\n"
                                "modeemin, datakortin tai TCP/IP-yhdyskäytävän kautta.\n"
                                "\n"
                                "  -h, --help     näyttää tämän ohjeen\n"
                                "  -v, --version  näyttää version\n"
                                "\n"
                                "Ohjelma tarvitsee näytön. Ilman näyttöä sen voi käynnistää virtuaalinäytölle:\n"
                                "  xvfb-run -a lumoraf     (Debian-paketti xvfb)\n"),
        .version = QStringLiteral("Lumora, suomenkielinen versio %1\n"),
        .unknownOption = QStringLiteral("lumoraf: tuntematon valitsin \"%1\"\n"),
        .noDisplay = QStringLiteral("lumoraf: näyttöä ei löydy; Lumora tarvitsee työpöydän. Ilman näyttöä käynnistä "
                                    "se virtuaalinäytölle: xvfb-run -a lumoraf (Debian-paketti xvfb)\n"),
        .helpLanguage = QStringLiteral("fi"),
        .topicSettings = QStringLiteral("asetukset"),
        .topicTcpip = QStringLiteral("tcpip"),
        .topicPhone = QStringLiteral("puhelin"),
        .topicNickname = QStringLiteral("nimimerkki"),
        .topicStandard = QStringLiteral("vakioviestit"),
        .topicLog = QStringLiteral("loki"),
    };
    // Placeholders are positional. In dataFolderCreate, %1 is the missing folder and %2 the
    // fallback, so a caller fills them with arg(missing, fallback) in that order, whatever the
    // word order of the sentence.
    return texts;
}
