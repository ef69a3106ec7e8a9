// What leaves for a recipient: the number each transport puts on the wire and
// the text the phone will show.
#include "send/ArrivingText.h"
#include "send/RecipientNumber.h"

#include <QTest>

// Registers Profile with the meta-type system so that it can be a QTest data column and be fetched
// with QFETCH.
Q_DECLARE_METATYPE(Profile)

class WhatArrivesTest : public QObject {
    Q_OBJECT
private slots:
    void numbers_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<Profile>("profile");
        QTest::addColumn<QString>("sent"); // empty: the number cannot be used
        // Pads to 20 characters, the width a record stores, to show that trailing spaces are
        // trimmed.
        const QString padded = QStringLiteral("0401234567").leftJustified(20, QLatin1Char(' '));
        QTest::newRow("padded record field") << padded << Profile::Gsm << "0401234567";
        // Trailing NUL characters are trimmed like spaces.
        QTest::newRow("NUL padding") << QStringLiteral("0401234567") + QString(3, QChar(0)) << Profile::Tcp
                                     << "0401234567";
        QTest::newRow("spaces inside") << "040 123 4567" << Profile::Dtp << "0401234567";
        // On the Dms profile a leading plus becomes the international prefix "00", and inner
        // spaces are removed.
        QTest::newRow("plus on dial-up") << "+358 40 1234567" << Profile::Dms << "00358401234567";
        // The Dtp, Tcp and At profiles keep the plus as it is.
        QTest::newRow("plus on the data card") << "+358401234567" << Profile::Dtp << "+358401234567";
        QTest::newRow("plus through the gateway") << "+358401234567" << Profile::Tcp << "+358401234567";
        QTest::newRow("plus through a phone") << "+358 40 1234567" << Profile::At << "+358401234567";
        QTest::newRow("national through a phone") << "040 123 4567" << Profile::At << "0401234567";
        // A letter makes the number unusable on every profile, including a phone, even where it
        // looks like a digit.
        QTest::newRow("letter through a phone") << "040l234567" << Profile::At << "";
        // A slash would split a UCP field, so such a number is refused.
        QTest::newRow("UCP separator") << "040/4444444" << Profile::Gsm << "";
        QTest::newRow("control character") << QStringLiteral("040\u00031234") << Profile::Own << "";
        QTest::newRow("NUL inside") << QStringLiteral("040") + QChar(0) + QStringLiteral("1234") << Profile::Tcp << "";
        QTest::newRow("letter") << "040l234567" << Profile::Tcp << "";
        // A plus is accepted only as the first character, and a plus with no digits after it is
        // refused.
        QTest::newRow("plus not in front") << "040+1234" << Profile::Dtp << "";
        QTest::newRow("plus alone") << "+" << Profile::Tcp << "";
        QTest::newRow("blank") << "    " << Profile::Gsm << "";
    }
    void numbers()
    {
        QFETCH(QString, stored);
        QFETCH(Profile, profile);
        QFETCH(QString, sent);
        // An unusable number comes back as nullopt, which compares as an empty string here.
        QCOMPARE(numberForTransport(stored, profile).value_or(QString()), sent);
    }

    void arrivingText_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<Profile>("profile");
        QTest::addColumn<QString>("arrives");
        QTest::addColumn<QStringList>("changed");
        // This is one character outside the basic plane, so it is stored as two UTF-16 units.
        const QString smile = QString::fromUcs4(U"\U0001F600");
        QTest::newRow("plain Finnish, dial-up")
            << "Hyvää yötä!\r\nÅke" << Profile::Gsm << "Hyvää yötä! Åke" << QStringList{};
        // On dial-up the braces become other letters and the euro sign becomes "?". The changed
        // list gives each affected character in the order it appears.
        QTest::newRow("braces on dial-up") << "a{b}c€" << Profile::Dms << "aäbñc?" << QStringList{"{", "}", "€"};
        QTest::newRow("emoji on dial-up") << "hi" + smile << Profile::Gsm << "hi??" << QStringList{smile};
        // Through the gateway only the opening brace is replaced, while the closing brace and the
        // euro sign arrive unchanged.
        QTest::newRow("gateway, GSM with extension") << "a{b}c€" << Profile::Tcp << "aäb}c€" << QStringList{"{"};
        QTest::newRow("gateway brackets become letters") << "[x|y]" << Profile::Tcp << "Äxöy]" << QStringList{"[", "|"};
        // A character outside Latin-1 becomes "?", while » (a Latin-1 character) is kept.
        QTest::newRow("gateway falls back to Latin-1") << "œ»x" << Profile::Tcp << "?»x" << QStringList{"œ"};
        QTest::newRow("data card") << "Öljy @ 5€ {x}" << Profile::Dtp << "Öljy @ 5? ?x?" << QStringList{"€", "{", "}"};
        // On the data card the emoji gives a single "?", unlike the two it gives on dial-up.
        QTest::newRow("emoji on the data card") << smile << Profile::Dtp << "?" << QStringList{smile};
        // Through a phone every character arrives, and CR LF is reduced to LF rather than to a
        // space.
        QTest::newRow("phone, extension table and line break")
            << "a{b}c€|^\\[~]\r\nx" << Profile::At << "a{b}c€|^\\[~]\nx" << QStringList{};
        QTest::newRow("phone, UCS-2") << "Łódź " + smile << Profile::At << "Łódź " + smile << QStringList{};
    }
    void arrivingText()
    {
        QFETCH(QString, message);
        QFETCH(Profile, profile);
        // QTEST compares against the column named for the current row.
        QTEST(::arrivingText(message, profile), "arrives");
        // An empty list means the message arrives exactly as typed.
        QTEST(charactersNotArriving(message, profile), "changed");
    }

    void noteNamesTheCharacters_data()
    {
        QTest::addColumn<QStringList>("characters");
        QTest::addColumn<QString>("note");
        QTest::newRow("none") << QStringList{} << QString();
        // With one character the note uses the singular form, and with none it is an empty string.
        QTest::newRow("one") << QStringList{"€"} << "Merkki € ei mene perille sellaisenaan";
        QTest::newRow("two") << QStringList{"€", "{"} << "Merkit € ja { eivät mene perille sellaisinaan";
        // With three characters the note separates them with commas and puts "ja" before the last.
        // A non-printable character appears as its U+ code.
        QTest::newRow("three, one unprintable")
            << QStringList{"€", "{", "\a"} << "Merkit €, { ja U+0007 eivät mene perille sellaisinaan";
    }
    void noteNamesTheCharacters()
    {
        QFETCH(QStringList, characters);
        QTEST(notArrivingNote(characters), "note");
    }
};

QTEST_GUILESS_MAIN(WhatArrivesTest)
#include "WhatArrivesTest.moc"
