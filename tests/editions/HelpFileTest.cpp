// The edition's help file: it is well-formed enough for the viewer, its links
// lead somewhere, and it quotes the program's own captions and messages as the
// edition shows them, so the help does not drift from the program.
#include "HelpFormat.h"
#include "compose/ComposeDialogTexts.h"
#include "compose/MessageLengthTexts.h"
#include "directory/DirectoryTexts.h"
#include "log/LogTexts.h"
#include "send/DataCardTexts.h"
#include "send/SendTexts.h"
#include "settings/SettingsTexts.h"
#include "shell/ShellTexts.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTextDocument>

namespace {
// A missing or unreadable file yields an empty array, and every caller treats that as a failure.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Collects capture group 1 of every match. The set drops repeats, so a target linked from many
// places is listed once.
QSet<QString> captures(const QString& html, const QString& pattern)
{
    QSet<QString> found;
    auto it = QRegularExpression(pattern).globalMatch(html);
    while (it.hasNext())
        found << it.next().captured(1);
    return found;
}

// Links to places in the same page whose anchor is not there.
QStringList brokenAnchors(const QString& html)
{
    // Only double-quoted href="#…" and name="…" attributes are seen. An id attribute does not
    // count as a place.
    const QSet<QString> targets = captures(html, QStringLiteral("href=\"#([^\"]+)\""));
    const QSet<QString> anchors = captures(html, QStringLiteral("name=\"([^\"]+)\""));
    QStringList broken = QStringList(targets.begin(), targets.end());
    // What remains are the targets that have no anchor. Set order makes the list order arbitrary,
    // but it is only ever compared with an empty list.
    broken.removeIf([&](const QString& t) { return anchors.contains(t); });
    return broken;
}

// A caption as the user reads it: without the access-key marker, and without
// the ", " or space by which the program joins it to what follows.
QString shown(QString text)
{
    // "&Lähetä" becomes "Lähetä". This also removes any literal ampersand.
    text.remove(QLatin1Char('&'));
    if (text.endsWith(QLatin1String(", ")))
        text.chop(2);
    // simplified collapses runs of spaces, such as the two after "max.", and trims the ends,
    // matching the simplified m_plain.
    return text.simplified();
}
} // namespace

class HelpFileTest : public QObject {
    Q_OBJECT
    QString m_html;
    // The help page as plain text with simplified whitespace, which quotesTheProgramsTexts
    // searches.
    QString m_plain;

private slots:
    void initTestCase()
    {
        const QByteArray bytes = readAll(QStringLiteral(HELP_FILE));
        QVERIFY2(!bytes.isEmpty(), HELP_FILE);
        // HELP_FILE and HELP_LANGUAGE are string macros, so the build chooses which edition's help
        // is checked.
        QCOMPARE(helpformat::declaredLanguage(bytes), QStringLiteral(HELP_LANGUAGE));
        QCOMPARE(helpformat::declaredCharset(bytes), QStringLiteral("utf-8"));
        m_html = helpformat::decode(bytes);
        QTextDocument doc;
        doc.setHtml(m_html);
        // The markup is gone, so a quoted caption split by tags still matches as one run of text.
        m_plain = doc.toPlainText().simplified();
        QVERIFY(!doc.metaInformation(QTextDocument::DocumentTitle).isEmpty());
    }

    void everyLinkHasItsPlace()
    {
        // Compared with an empty list, so a failure prints the names of the missing anchors.
        QCOMPARE(brokenAnchors(m_html), QStringList());
        // Each section is listed in the contents.
        QVERIFY(captures(m_html, QStringLiteral("name=\"([^\"]+)\"")).size() >= 15);
    }

    // Both guides are checked in every edition build. They are read from Qt resources (":/"
    // paths).
    void guidesLinksHaveTheirPlaces_data()
    {
        QTest::addColumn<QString>("resource");
        QTest::newRow("fi") << ":/guide/fi.html";
        QTest::newRow("sv") << ":/guide/sv.html";
    }
    void guidesLinksHaveTheirPlaces()
    {
        QFETCH(QString, resource);
        const QByteArray bytes = readAll(resource);
        QVERIFY(!bytes.isEmpty());
        QCOMPARE(brokenAnchors(helpformat::decode(bytes)), QStringList());
    }

    void quotesTheProgramsTexts_data()
    {
        QTest::addColumn<QString>("text");
        const ShellTexts& m = shellTexts();
        // Captions are passed through shown() before the search, so access-key markers and
        // trailing ", " do not prevent a match.
        for (const QString& t :
             {m.label4Suffix, m.pane,          m.Label1,     m.log,        m.Command3D5, m.Command3D2,   m.Command3D1,
              m.Label5,       m.lähetä,        m.Command3D3, m.Command3D4, m.Tiedosto,   m.asetu,        m.dms,
              m.gsm,          m.omatasetukset, m.nimmari,    m.poista,     m.lope,       m.vakioviestit, m.miten,
              m.tieto,        m.apua,          m.tuo,        m.vie,        m.merkitse,   m.puhelin})
            QTest::newRow(qPrintable("main window: " + t)) << shown(t);
        const SendTexts& s = sendTexts();
        for (const QString& t : {s.accepted, s.refused, s.noAcknowledgement, s.noConnection, s.notSent, s.nothingMarked,
                                 s.senderInvalid, s.panelOpened, s.sendFinished, s.sendFailed, s.sendCancelled,
                                 s.cancelCaption, s.okCaption, s.connecting, s.connected})
            QTest::newRow(qPrintable("send: " + t)) << shown(t);
        QTest::newRow("length refusal") << shown(s.lengthBefore + " 160" + s.lengthAfter);
        const MessageLengthTexts& l = messageLengthTexts();
        QTest::newRow("length warning") << shown(l.overLengthBefore + " 160" + l.overLengthAfter);
        const DataCardTexts& c = dataCardTexts();
        for (const QString& t : {c.cardDidNotAnswer, c.centreNumberInvalid})
            QTest::newRow(qPrintable("data card: " + t)) << shown(t);
        const ComposeDialogTexts& d = composeDialogTexts();
        for (const QString& t : {d.nicknameCaption, d.cancelButton, d.standardCaption, d.counterSuffix, d.chooseButton,
                                 d.closeButton, d.chooseFirst})
            QTest::newRow(qPrintable("compose: " + t)) << shown(t);
        const LogTexts& g = logTexts();
        for (const QString& t : {g.caption, g.deleteButton, g.closeButton})
            QTest::newRow(qPrintable("log: " + t)) << shown(t);
        // Only the part before the name is searched for, because the name itself varies.
        QTest::newRow("delete question") << shown(directoryTexts().deleteQuestionStart);
        const SettingsTexts& e = settingsTexts();
        for (const QString& t :
             {e.caption, e.Frame3D2, e.Label4, e.Label5, e.Frame3D6, e.Frame3D5, e.Frame3D3, e.Frame3D4, e.Frame3D1,
              e.Label1, e.Label2, e.Label3, e.Label6, e.Label10, e.Label8, e.Label7, e.Peruuta, e.Command1})
            QTest::newRow(qPrintable("settings: " + t)) << shown(t);
    }
    void quotesTheProgramsTexts()
    {
        QFETCH(QString, text);
        // A plain substring search. The row's tag and failure message both name the missing text.
        QVERIFY2(m_plain.contains(text), qPrintable(text));
    }
};

QTEST_MAIN(HelpFileTest)
#include "HelpFileTest.moc"
