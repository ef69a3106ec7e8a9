/*
 * Supplies the Finnish edition's text table. It is one function-local static, built on the first
 * call and returned by reference after that. Its braced initializer fills the SendTexts fields in
 * the order they are declared, so a field added there needs its text at the same place here.
 */
#include "send/SendTexts.h"

const SendTexts& sendTexts()
{
    // Positional aggregate initialization: each outcome text keeps its trailing ", " because
    // outcomeText's result is joined directly to the recipient's name.
    static const SendTexts texts{
        QStringLiteral("Palvelukeskus vastaanottanut viestin, "),
        QStringLiteral("Viestiä ei voida lähettää tähän numeroon, "),
        QStringLiteral("Palvelukeskukselta ei saatu kuittausta, "),
        QStringLiteral("Lähetys epäonnistui: Yhteyttä ei saatu, "),
        QStringLiteral("Ei lähetetty, "),

        QStringLiteral("Valitse vähintään yksi kohde"),
        QStringLiteral("Viesti saa olla korkeintaan"),
        QStringLiteral(" merkkiä pitkä!"),
        QStringLiteral("Lähettäjän numero-kenttä saa sisältää vain numeroita ja se täytyy aina antaa"),

        QStringLiteral("Odota hetki. Lähetys käynnissä..."),
        QStringLiteral("Lähetys päättynyt, yhteys suljettu!"),
        QStringLiteral("Virhe yhteydenotossa"),
        QStringLiteral("Yhteydenotto keskeytetty"),
        QStringLiteral("&Peruuta"),
        QStringLiteral("&OK"),

        QStringLiteral("Muodostetaan yhteyttä ... "),
        QStringLiteral(" s"),
        QStringLiteral("Yhteys saatiin. Odota hetki. Lähetän sanomaa..."),
    };
    return texts;
}
