#include "shell/ShellTexts.h"

const ShellTexts& shellTexts()
{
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
        .omatasetukset = QStringLiteral("&Omat asetukset"),
        .nimmari = QStringLiteral("&Nimimerkki"),
        .poista = QStringLiteral("&Poista"),
        .lope = QStringLiteral("&Lopeta"),
        .vakioviestit = QStringLiteral("&Vakioviestit"),
        .miten = QStringLiteral("&Miten ohjetta käytetään"),
        .tieto = QStringLiteral("&Tietoa"),
        .apua = QStringLiteral("&Ohje"),
        .help = QStringLiteral("&Ohje"),
    };
    return texts;
}
