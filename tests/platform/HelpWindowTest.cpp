/*
 * Tests the help viewer's parts: charset detection and decoding of help files, the choice between
 * Finnish and Swedish, and command-line parsing into a HelpRequest. It also drives HelpWindow.
 * Links between .hlp files and anchors add history used by the actions found by object names
 * "back", "forward" and "home". Other links go to QDesktopServices. Unshowable files give an
 * explanation page, and window titles, topics, the built-in guide and the "find" line edit are
 * checked too.
 */
#include "HelpWindow.h"

#include "HelpBrowser.h"
#include "HelpFormat.h"
#include "HelpRequest.h"
#include "ViewerTexts.h"
#include "support/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QLineEdit>
#include <QStatusBar>
#include <QTest>

namespace {
// Receives the links the viewer hands to the desktop.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // Links in the order the desktop handler received them.
    QList<QUrl> urls;
public slots:
    // setUrlHandler calls this slot by its name "open", so the name must match the string passed
    // there.
    void open(const QUrl& url) { urls << url; }
};

// Moves the keyboard to the page's next link and opens it, as a user does.
void openNextLink(HelpBrowser* browser)
{
    // From the start of a page, Tab focuses the first link and Return activates it. Each page used
    // with this helper therefore puts the link under test first.
    QTest::keyClick(browser, Qt::Key_Tab);
    QTest::keyClick(browser, Qt::Key_Return);
}

QString pageText(const HelpWindow& w) { return w.browser()->toPlainText(); }

// Declares Finnish and UTF-8, and links to the ryhmat anchor inside aiheet.hlp.
const QByteArray kContents = "<html lang=\"fi\"><head><meta charset=\"utf-8\"><title>Sisällys</title></head><body>"
                             "<p><a href=\"aiheet.hlp#ryhmat\">Ryhmät</a></p><p>Alkusivu</p></body></html>";
// Has no charset declaration and carries non-UTF-8 bytes, so it is read through the windows-1252
// fallback. It holds the ryhmat anchor and one external https link.
const QByteArray kTopics = "<html><head><title>Aiheet</title></head><body><p>Alku</p>"
                           "<h2><a name=\"ryhmat\"></a>Ryhm\xe4t</h2><p>Merkitse ryhm\xe4 F2:lla.</p>"
                           "<p><a href=\"https://example.org/tuki\">Tuki</a></p></body></html>";
} // namespace

class HelpWindowTest : public QObject {
    Q_OBJECT
private slots:
    void decodesEitherCharacterSet_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("charset");
        QTest::addColumn<QString>("text");
        const QString ae = QStringLiteral("Ryhmät");
        // declaredCharset finds utf-8 in a meta charset, in an http-equiv content type or in a
        // byte-order mark, and decode drops the mark. An iso-8859-1 label is reported and read as
        // windows-1252, so bytes 0x80 to 0x9F get windows-1252 meanings. Undeclared bytes are
        // decoded as UTF-8 when valid and as windows-1252 otherwise. An unknown label such as
        // koi8-r reports no charset and takes the undeclared path.
        QTest::newRow("meta utf-8") << QByteArray("<meta charset=\"UTF-8\">Ryhm\xc3\xa4t") << "utf-8"
                                    << "<meta charset=\"UTF-8\">" + ae;
        QTest::newRow("http-equiv utf-8")
            << QByteArray("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\xc3\xa4") << "utf-8"
            << "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">ä";
        QTest::newRow("bom") << QByteArray("\xef\xbb\xbf<p>\xc3\xa4</p>") << "utf-8"
                             << "<p>ä</p>";
        QTest::newRow("no declaration: windows-1252")
            << QByteArray("<p>Ryhm\xe4t \x80</p>") << "" << QStringLiteral("<p>Ryhmät €</p>");
        QTest::newRow("declared windows-1252")
            << QByteArray("<meta charset=windows-1252><p>\xe4\x96</p>") << "windows-1252"
            << QStringLiteral("<meta charset=windows-1252><p>ä–</p>");
        QTest::newRow("latin-1 read as windows-1252") << QByteArray("<meta charset='iso-8859-1'>\x80") << "windows-1252"
                                                      << QStringLiteral("<meta charset='iso-8859-1'>€");
        // Declared windows-1252 wins even over bytes that happen to be valid UTF-8.
        QTest::newRow("declaration obeyed") << QByteArray("<meta charset=\"windows-1252\">\xc3\xa4") << "windows-1252"
                                            << QStringLiteral("<meta charset=\"windows-1252\">Ã¤");
        QTest::newRow("undeclared utf-8") << QByteArray("<p>Ryhm\xc3\xa4t</p>") << ""
                                          << "<p>" + ae + "</p>";
        QTest::newRow("unknown charset") << QByteArray("<meta charset=\"koi8-r\">\xe4") << ""
                                         << QStringLiteral("<meta charset=\"koi8-r\">ä");
        QTest::newRow("ascii") << QByteArray("<p>a</p>") << ""
                               << "<p>a</p>";
    }
    void decodesEitherCharacterSet()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, charset);
        QFETCH(QString, text);
        QCOMPARE(helpformat::declaredCharset(bytes), charset);
        QCOMPARE(helpformat::decode(bytes), text);
    }

    void languageOfTheViewer_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("language");
        // chooseLanguage tries the option first, then the file's lang attribute, then the locale,
        // and falls back to fi. A lang attribute counts in any case and with a region ("sv-FI"),
        // but only fi or sv. An "en" file therefore falls through to the sv_SE locale, and a de_DE
        // or C locale gives fi.
        QTest::newRow("option wins") << QByteArray("<html lang=\"fi\">") << "sv"
                                     << "fi_FI"
                                     << "sv";
        QTest::newRow("file's language") << QByteArray("<HTML LANG='sv-FI'>") << ""
                                         << "fi_FI"
                                         << "sv";
        QTest::newRow("file in another language") << QByteArray("<html lang=\"en\">") << ""
                                                  << "sv_SE"
                                                  << "sv";
        QTest::newRow("locale") << QByteArray("<html>") << ""
                                << "sv_FI"
                                << "sv";
        QTest::newRow("nothing known") << QByteArray("<p>") << ""
                                       << "de_DE"
                                       << "fi";
        QTest::newRow("C locale") << QByteArray("") << ""
                                  << "C"
                                  << "fi";
    }
    void languageOfTheViewer()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, option);
        QFETCH(QString, locale);
        QFETCH(QString, language);
        QCOMPARE(chooseLanguage(option, helpformat::declaredLanguage(file), locale), language);
        // The text set for the chosen language must report that same language.
        QCOMPARE(viewerTexts(language).language, language);
    }

    void arguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("guide");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("usage");
        // Parsing stops at the first error and keeps what was read before it. "both" and "two
        // files" keep a.hlp, while "unknown language" and "unknown option" fail before reaching
        // the file. "--" ends option handling, so "--guide" and "-h" after it are file names.
        // --help or -h sets usage without being an error, even beside a file. --lang works with a
        // separate value or "=", and a missing value for --lang or --topic is an error.
        QTest::newRow("file") << QStringList{"/d/lumora.hlp"} << false << "/d/lumora.hlp"
                              << "" << true << false;
        QTest::newRow("file and language")
            << QStringList{"--lang", "sv", "--", "/d/lumora.hlp"} << false << "/d/lumora.hlp"
            << "sv" << true << false;
        QTest::newRow("guide") << QStringList{"--guide", "--lang=fi"} << true << ""
                               << "fi" << true << false;
        QTest::newRow("file named like an option") << QStringList{"--", "--guide"} << false << "--guide"
                                                   << "" << true << false;
        QTest::newRow("nothing") << QStringList{} << false << ""
                                 << "" << false << false;
        QTest::newRow("both") << QStringList{"--guide", "a.hlp"} << true << "a.hlp"
                              << "" << false << false;
        QTest::newRow("two files") << QStringList{"a.hlp", "b.hlp"} << false << "a.hlp"
                                   << "" << false << false;
        QTest::newRow("unknown language") << QStringList{"--lang", "de", "a.hlp"} << false << ""
                                          << "" << false << false;
        QTest::newRow("language missing") << QStringList{"a.hlp", "--lang"} << false << "a.hlp"
                                          << "" << false << false;
        QTest::newRow("help") << QStringList{"a.hlp", "--help"} << false << "a.hlp"
                              << "" << true << true;
        QTest::newRow("-h") << QStringList{"-h"} << false << ""
                            << "" << true << true;
        QTest::newRow("file named -h") << QStringList{"--", "-h"} << false << "-h"
                                       << "" << true << false;
        QTest::newRow("unknown option") << QStringList{"--print", "a.hlp"} << false << ""
                                        << "" << false << false;
        QTest::newRow("topic") << QStringList{"--topic", "loki", "a.hlp"} << false << "a.hlp"
                               << "" << true << false;
        QTest::newRow("topic missing") << QStringList{"a.hlp", "--topic"} << false << "a.hlp"
                                       << "" << false << false;
    }
    void arguments()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, guide);
        QFETCH(QString, file);
        QFETCH(QString, language);
        QFETCH(bool, ok);
        QFETCH(bool, usage);
        const HelpRequest r = parseHelpArguments(args);
        // An empty error string is what marks a successful parse.
        QCOMPARE(r.error.isEmpty(), ok);
        QCOMPARE(r.usage, usage);
        QCOMPARE(r.guide, guide);
        QCOMPARE(r.file, file);
        QCOMPARE(r.language, language);
    }

    void followsLinksBetweenFilesAndAnchors()
    {
        TempDir d;
        d.write("lumora.hlp", kContents);
        d.write("aiheet.hlp", kTopics);
        HelpWindow w("fi");
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.showFile(d.file("lumora.hlp"));
        QVERIFY(pageText(w).contains("Alkusivu"));
        // The page's title starts the window title; titleNamesTheViewerOnce checks the rest.
        QVERIFY(w.windowTitle().startsWith(QStringLiteral("Sisällys")));
        auto* back = w.findChild<QAction*>("back");
        auto* forward = w.findChild<QAction*>("forward");
        auto* home = w.findChild<QAction*>("home");
        QVERIFY(back && forward && home);
        // Nothing is in the history on the first page shown.
        QVERIFY(!back->isEnabled());

        openNextLink(w.browser());
        QTRY_VERIFY(pageText(w).contains(QStringLiteral("Merkitse ryhmä F2:lla.")));
        // The anchor of the followed link is kept in the source, so the view lands on the ryhmat
        // heading.
        QCOMPARE(w.browser()->source().fileName(), QStringLiteral("aiheet.hlp"));
        QCOMPARE(w.browser()->source().fragment(), QStringLiteral("ryhmat"));
        QVERIFY(back->isEnabled());

        back->trigger();
        QTRY_VERIFY(pageText(w).contains("Alkusivu"));
        QVERIFY(forward->isEnabled());
        forward->trigger();
        // Either text is accepted, since forward returns to aiheet.hlp with the ryhmat anchor.
        QTRY_VERIFY(pageText(w).contains("Aiheet") || pageText(w).contains("Alku"));
        QCOMPARE(w.browser()->source().fileName(), QStringLiteral("aiheet.hlp"));
        // Home returns to the file first passed to showFile.
        home->trigger();
        QTRY_VERIFY(pageText(w).contains("Alkusivu"));
    }

    void externalLinksGoToTheDesktop()
    {
        TempDir d;
        d.write("aiheet.hlp", kTopics);
        UrlRecorder recorder;
        QDesktopServices::setUrlHandler("https", &recorder, "open");
        HelpWindow w("fi");
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.showFile(d.file("aiheet.hlp"));
        openNextLink(w.browser());
        // The handler is removed before any comparison, so a failing check cannot leave it
        // installed for later tests. This also means the link must have reached the recorder while
        // the key was being processed.
        QDesktopServices::unsetUrlHandler("https");
        QCOMPARE(recorder.urls, QList<QUrl>{QUrl("https://example.org/tuki")});
        // An external link does not change the page.
        QCOMPARE(w.browser()->source().fileName(), QStringLiteral("aiheet.hlp"));
    }

    void filesOfOtherKindsGoToTheDesktop()
    {
        TempDir d;
        // A link to a file that is not a help page is handed to the desktop as a file URL. The
        // page stays put and no history entry is made, so back stays disabled.
        d.write("lumora.hlp", "<p><a href=\"modeemi.pdf\">Modeemin opas</a></p><p>Alkusivu</p>");
        d.write("modeemi.pdf", "%PDF-1.4\n");
        UrlRecorder recorder;
        QDesktopServices::setUrlHandler("file", &recorder, "open");
        HelpWindow w("fi");
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.showFile(d.file("lumora.hlp"));
        openNextLink(w.browser());
        QDesktopServices::unsetUrlHandler("file");
        QCOMPARE(recorder.urls, QList<QUrl>{QUrl::fromLocalFile(d.file("modeemi.pdf"))});
        QVERIFY(pageText(w).contains("Alkusivu"));
        QVERIFY(!w.findChild<QAction*>("back")->isEnabled());
    }

    void fileThatCannotBeShownIsExplained_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("missing fi") << "fi"
                                    << "puuttuu/lumora.hlp"
                                    << "Ohjetiedostoa ei löydy";
        QTest::newRow("missing sv") << "sv"
                                    << "saknas/lumora.hlp"
                                    << "Hjälpfilen hittades inte";
        // An empty name makes the path the temporary folder itself, which exists but cannot be
        // read as a file.
        QTest::newRow("folder fi") << "fi"
                                   << ""
                                   << "Ohjetiedostoa ei voi lukea";
        QTest::newRow("unreadable sv") << "sv"
                                       << "lukematon.hlp"
                                       << "Hjälpfilen kan inte läsas";
    }
    void fileThatCannotBeShownIsExplained()
    {
        QFETCH(QString, language);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        TempDir d;
        d.write("lukematon.hlp", "<p>salainen</p>");
        // All permissions are cleared so reading fails. A process that can still open the file
        // runs with root rights, and that row is skipped.
        QFile::setPermissions(d.file("lukematon.hlp"), QFileDevice::Permissions{});
        if (name == "lukematon.hlp" && QFile(d.file(name)).open(QIODevice::ReadOnly))
            QSKIP("files cannot be made unreadable here (running as root)");
        HelpWindow w(language);
        w.showFile(d.file(name));
        const QString text = pageText(w);
        QVERIFY2(text.contains(expected), qPrintable(text));
        // The explanation names the path as given or in its cleaned form, and every explanation
        // mentions lumora.hlp. The file's own contents never appear.
        QVERIFY2(text.contains(QDir::cleanPath(d.file(name))) || text.contains(d.file(name)), qPrintable(text));
        QVERIFY(text.contains("lumora.hlp"));
        QVERIFY(!text.contains("salainen"));
    }

    // A link to a page that is not there shows the explanation, and Back returns.
    void brokenLinkIsExplained()
    {
        TempDir d;
        d.write("lumora.hlp", "<p><a href=\"poissa.hlp\">Poissa</a></p><p>Alkusivu</p>");
        HelpWindow w("fi");
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.showFile(d.file("lumora.hlp"));
        openNextLink(w.browser());
        // The broken link still makes a history entry holding the explanation, so back returns to
        // the linking page.
        QTRY_VERIFY(pageText(w).contains("Ohjetiedostoa ei löydy"));
        QVERIFY(pageText(w).contains(d.file("poissa.hlp")));
        w.findChild<QAction*>("back")->trigger();
        QTRY_VERIFY(pageText(w).contains("Alkusivu"));
    }

    void titleNamesTheViewerOnce_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("title");
        // When the page title equals the viewer's own name it appears once. Another title is
        // followed by " – " and the viewer's name, and an empty title leaves only the viewer's
        // name.
        QTest::newRow("front page fi") << "fi"
                                       << "Lumora – ohje"
                                       << "Lumora – ohje";
        QTest::newRow("front page sv") << "sv"
                                       << "Lumora – hjälp"
                                       << "Lumora – hjälp";
        QTest::newRow("other page") << "fi"
                                    << "Sisällys"
                                    << "Sisällys – Lumora – ohje";
        QTest::newRow("no title") << "sv"
                                  << ""
                                  << "Lumora – hjälp";
    }
    void titleNamesTheViewerOnce()
    {
        QFETCH(QString, language);
        QFETCH(QString, page);
        QFETCH(QString, title);
        TempDir d;
        d.write("lumora.hlp", "<html><head><meta charset=\"utf-8\"><title>" + page.toUtf8() +
                                  "</title></head><body><p>x</p></body></html>");
        HelpWindow w(language);
        w.showFile(d.file("lumora.hlp"));
        QCOMPARE(w.windowTitle(), title);
        // The window must also carry an icon.
        QVERIFY(!w.windowIcon().pixmap(32, 32).isNull());
    }

    void opensAtATopic()
    {
        TempDir d;
        d.write("lumora.hlp", kTopics);
        HelpWindow w("fi");
        // A window this small makes the view scroll to reach the anchor; the test checks that the
        // source keeps the topic as its fragment.
        w.resize(300, 120);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.showFile(d.file("lumora.hlp"), "ryhmat");
        QCOMPARE(w.browser()->source().fragment(), QStringLiteral("ryhmat"));
        QCOMPARE(w.browser()->source().fileName(), QStringLiteral("lumora.hlp"));
    }

    void guideInBothLanguages_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("back");
        QTest::newRow("fi") << "fi"
                            << "Ohjeen käyttö"
                            << "Takaisin";
        QTest::newRow("sv") << "sv"
                            << "Hur man använder hjälpen"
                            << "Bakåt";
    }
    void guideInBothLanguages()
    {
        QFETCH(QString, language);
        QFETCH(QString, title);
        QFETCH(QString, back);
        HelpWindow w(language);
        // The guide is built in and needs no file; its document title is in the window's language.
        w.showGuide();
        QCOMPARE(w.browser()->documentTitle(), title);
        QVERIFY(w.windowTitle().startsWith(title));
        // The guide names the buttons by the words the window shows.
        QString caption = w.findChild<QAction*>("back")->text();
        caption.remove('&');
        QCOMPARE(caption, back);
        QVERIFY(pageText(w).contains(back));
    }

    void findGoesRoundThePage()
    {
        TempDir d;
        d.write("lumora.hlp", "<p>Profiili yksi.</p><p>Muuta tekstiä.</p><p>Profiili kaksi.</p>");
        HelpWindow w("fi");
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.showFile(d.file("lumora.hlp"));
        auto* find = w.findChild<QLineEdit*>("find");
        QVERIFY(find);
        // The search ignores case, since lowercase "profiili" matches "Profiili". Each Return
        // moves to the next match, and the third wraps round to the first.
        find->setText("profiili");
        QTest::keyClick(find, Qt::Key_Return);
        const int first = w.browser()->textCursor().selectionStart();
        QCOMPARE(w.browser()->textCursor().selectedText(), QStringLiteral("Profiili"));
        QTest::keyClick(find, Qt::Key_Return);
        const int second = w.browser()->textCursor().selectionStart();
        QVERIFY(second > first);
        QTest::keyClick(find, Qt::Key_Return);
        QCOMPARE(w.browser()->textCursor().selectionStart(), first);
        // The status bar stays empty while matches are found; only a search with no match shows
        // the not-found message.
        QVERIFY(w.statusBar()->currentMessage().isEmpty());
        find->setText("modeemi");
        QTest::keyClick(find, Qt::Key_Return);
        QCOMPARE(w.statusBar()->currentMessage(), QStringLiteral("Tekstiä ei löytynyt."));
    }
};

// Needs a full QApplication, since the tests build widgets and windows.
QTEST_MAIN(HelpWindowTest)
#include "HelpWindowTest.moc"
