// The "&Tiedosto" commands that take people in and out, on a grid over a real
// directory file: the preview accepted appends after the last entry and the
// grid reaches it, cancel writes nothing, and export asks before it replaces.
#include "shell/ContactTransfer.h"

#include "directory/ContactImportDialog.h"
#include "directory/RecipientGrid.h"
#include "support/DirectoryRecords.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

using testdata::record;

namespace {
// Nine entries, the third marked: one more than a page.
QByteArray nineEntries()
{
    QByteArray file = testdata::numbered(9);
    file.replace(2 * 102 + 100, 2, "\xFF\xFF");
    return file;
}

// Answers the import preview, when it opens, with accept or reject.
void answerPreview(bool accept)
{
    QTimer::singleShot(0, [accept] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<ContactImportDialog*>(w))
                accept ? d->accept() : d->reject();
    });
}
} // namespace

class ContactTransferTest : public QObject {
    Q_OBJECT
private slots:
    void importAppendsOrWritesNothing()
    {
        TempDir dir;
        dir.write("vastaan.dat", nineEntries());
        dir.write("people.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Uusi Ihminen\r\nTEL;TYPE=CELL:040 999 "
                                "9999\r\nCATEGORIES:Kuoro\r\nEND:VCARD\r\n");
        QWidget host;
        auto* grid = new RecipientGrid(&host);
        grid->startUp(dir.path());
        QCOMPARE(grid->VScroll1()->maximum(), 1);
        ScriptedMessageBoxes boxes;
        const FileChooser chooseVcf = [&dir](QString*) { return dir.file("people.vcf"); };

        answerPreview(false);
        importContacts(*grid, &host, chooseVcf);
        QCOMPARE(dir.read("vastaan.dat"), nineEntries());

        answerPreview(true);
        importContacts(*grid, &host, chooseVcf);
        QCOMPARE(dir.read("vastaan.dat"), nineEntries() + record("0409999999", "Uusi Ihminen", "Kuoro"));
        // The new last entry can be scrolled into view.
        QCOMPARE(grid->VScroll1()->maximum(), 2);
        grid->VScroll1()->setValue(2);
        QCOMPARE(grid->text1(7)->text(), QString("Uusi Ihminen"));

        // The same file again: its one contact is there already; a file that
        // cannot be read is said in words and changes nothing.
        answerPreview(true);
        importContacts(*grid, &host, chooseVcf);
        importContacts(*grid, &host, [&dir](QString*) { return dir.file("missing.csv"); });
        QCOMPARE(dir.read("vastaan.dat").size(), 10 * 102);
        QCOMPARE(boxes.count(), 1);
        QVERIFY2(boxes.last().text.startsWith("Tiedostoa "), qPrintable(boxes.last().text));
    }

    void exportAsksBeforeReplacing()
    {
        TempDir dir;
        dir.write("vastaan.dat", nineEntries());
        dir.write("out.csv", "old");
        QWidget host;
        auto* grid = new RecipientGrid(&host);
        grid->startUp(dir.path());
        ScriptedMessageBoxes boxes;
        const FileChooser chooseCsv = [&dir](QString*) { return dir.file("out.csv"); };

        // Only the marked ones: Yes; replace the file: No.
        boxes.setNextAnswers({MsgAnswer::Yes, MsgAnswer::No});
        exportContacts(*grid, chooseCsv);
        QCOMPARE(dir.read("out.csv"), QByteArray("old"));
        QCOMPARE(boxes.count(), 2);
        QCOMPARE(boxes.shown()[0].text,
                 QString("Viedäänkö vain merkityt vastaanottajat (1)?\n\nEi: viedään kaikki 9."));

        boxes.setNextAnswers({MsgAnswer::Yes, MsgAnswer::Yes});
        exportContacts(*grid, chooseCsv);
        QCOMPARE(dir.read("out.csv"), QByteArray("\xEF\xBB\xBFName,Number,Group 1,Group 2,Group 3\r\nName2,3,,,\r\n"));

        // All of them, as vCards by the chosen filter; the name gets its ending.
        boxes.setNextAnswers({MsgAnswer::No});
        exportContacts(*grid, [&dir](QString* filter) {
            *filter = QStringLiteral("vCard-tiedosto (*.vcf)");
            return dir.file("all");
        });
        QCOMPARE(dir.read("all.vcf").count("BEGIN:VCARD\r\nVERSION:4.0\r\n"), 9);
        QCOMPARE(dir.read("vastaan.dat"), nineEntries());
    }
};

QTEST_MAIN(ContactTransferTest)
#include "ContactTransferTest.moc"
