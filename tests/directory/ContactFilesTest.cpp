// People in and out: CSV and vCard files shaped like the exports of common
// phones, address books and spreadsheets (tests/directory/samples) imported into
// a directory file, the import preview's reasons and its form, and export read
// back by the import.
#include "directory/ContactFiles.h"

#include "directory/ContactImportDialog.h"
#include "directory/RecipientDirectory.h"
#include "support/DirectoryRecords.h"
#include "support/TempDir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using testdata::record;

namespace {

QByteArray sample(const QString& name)
{
    QFile f(QStringLiteral(LUMORA_SAMPLES "/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The directory every import goes into: one entry whose number an import
// repeats with other separators, and a blank record the rewrite drops.
const QByteArray kStart = record("0402222222", "Åsa Bäckström") + testdata::blankRecord('\0');

// Imports `bytes` (named `fileName`) into a directory holding `start`, the
// user agreeing to every replacement, and gives the directory file afterwards.
QByteArray importedInto(const QByteArray& start, const QByteArray& bytes, const QString& fileName)
{
    TempDir dir;
    dir.write("vastaan.dat", start);
    RecipientDirectory directory(dir.path());
    QList<QString> numbers;
    for (const RecipientRecord& r : directory.fileRecords())
        numbers << r.number;
    const ImportFile file = readImportFile(bytes, fileName);
    directory.appendEntries(recordsToAdd(planImport(file.contacts(), numbers), true));
    return directory.failed() ? QByteArray("failed") : dir.read("vastaan.dat");
}

QStringList actions(const QList<ImportRow>& plan, bool replace)
{
    QStringList out;
    for (const ImportRow& row : plan)
        out << importRowAction(row, replace) + " | " + importRowNotes(row);
    return out;
}

} // namespace

class ContactFilesTest : public QObject {
    Q_OBJECT
private slots:
    void samplesImported_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("added");
        const QString olli = "Olli Ohjelmoija with a name that is long enough to";
        QTest::newRow("address book CSV, comma, UTF-8, type columns, a number already there")
            << "google.csv" << sample("google.csv") << record("+358401111111", "Aino Virtanen", "Kuoro");
        QTest::newRow("spreadsheet CSV, semicolon, Windows-1252, first and last name, line break in a cell")
            << "excel-fi.csv" << sample("excel-fi.csv")
            << record("0403333333", "Matti Meikäläinen", "Talkoot") + record("0404444444", "Liisa Pitkä nimi");
        QTest::newRow("mail program CSV: middle name and fax left out, other phone when no mobile, categories")
            << "outlook.csv" << sample("outlook.csv")
            << record("0501234567", "Anna Korhonen", "Kuoro", "Hallitus") + record("095550002", "Pekka Nieminen") +
                   record("+358507654321", "Kalle Kännykkä");
        QTest::newRow("phones' vCards 2.1, 3.0, 4.0: one entry per mobile, first number, cut to the fields")
            << "phones.vcf" << sample("phones.vcf")
            << record("+358405555555", "Päivi Järvinen") +
                   record("+358406666666", "Erik Lindqvist", "Kör", "Styrelsen,") +
                   record("0407777777", "Erik Lindqvist", "Kör", "Styrelsen,") + record("+35898888888", olli);
        QTest::newRow("CSV without a header: no number column, nothing added")
            << "x.csv" << QByteArray("a,b\r\n1,2\r\n") << QByteArray();
    }
    void samplesImported()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, added);
        QVERIFY2(!bytes.isEmpty(), qPrintable(file));
        // The entry that was there stays first, the blank record is gone, the
        // new entries follow it.
        QCOMPARE(importedInto(kStart, bytes, file), kStart.left(RecipientRecord::Size) + added);
    }

    void previewSaysWhatIsSkippedAndWhy()
    {
        const QList<Contact> contacts{
            {"Aino", "040 111 1111", {}}, // already there, typed differently
            {"Bea", "", {}},              // no number
            {QString(51, 'n'), "0402", {"ryhmä-liian-pitkä", "b", "c", "d"}},
            {"Zoë ☺", "0403", {}},                      // ☺ has no Windows-1252 code
            {"Bea again", "0402", {}},                  // repeated within the import
            {"Long", "+358 40 123 4567 890 12345", {}}, // 21 characters as stored
        };
        const QList<ImportRow> plan = planImport(contacts, {QStringLiteral("0401111111          ")});
        const QStringList withoutConsent{
            "Ohitetaan: numero on jo luettelossa | ",
            "Ohitetaan: ei numeroa | ",
            "Lisätään | nimi lyhennetään 50 merkkiin; ryhmät lyhennetään (3 ryhmää, 10 merkkiä)",
            "Ohitetaan: merkkejä ei voi tallentaa | merkit ☺ eivät tallennu",
            "Ohitetaan: numero on jo luettelossa | ",
            "Ohitetaan: numero on yli 20 merkkiä | ",
        };
        QCOMPARE(actions(plan, false), withoutConsent);
        QCOMPARE(actions(plan, true)[3], QString("Lisätään | merkit ☺ eivät tallennu"));

        QCOMPARE(recordsToAdd(plan, false).size(), 1); // the ☺ row waits for the user's word
        const QList<RecipientRecord> added = recordsToAdd(plan, true);
        QCOMPARE(added.size(), 2);
        QCOMPARE(added[0].name, QString(50, 'n'));
        QCOMPARE(added[0].groups[0], QStringLiteral("ryhmä-liia"));
        QCOMPARE(added[1].name.trimmed(), QStringLiteral("Zoë ?"));
        QVERIFY(!added[1].isMarked());
    }

    // A header the reader does not know: the user picks the columns, and the
    // replacement of characters Windows-1252 lacks waits for the consent box.
    void previewFormColumnsAndConsent()
    {
        ContactImportDialog form(readImportFile("Kuka;Mihin\r\nAnna;0401\r\nZoë ☺;0402\r\n", "x.csv"), {});
        QVERIFY(!form.importButton()->isEnabled()); // nothing to add without a number column
        auto* replace = form.findChild<QCheckBox*>("replaceUnstorable");
        QVERIFY(replace->isHidden());
        const QList<QComboBox*> columns = form.findChildren<QComboBox*>();
        QCOMPARE(columns.size(), 3);
        columns[0]->setCurrentIndex(1); // name: column 1
        columns[1]->setCurrentIndex(2); // number: column 2
        for (QCheckBox* box : form.findChildren<QCheckBox*>())
            if (box != replace)
                box->setChecked(true); // the first row is a header
        QCOMPARE(form.preview()->rowCount(), 2);
        QCOMPARE(form.preview()->item(1, 0)->text(), QString("Ohitetaan: merkkejä ei voi tallentaa"));
        QVERIFY(!replace->isHidden());
        QCOMPARE(form.records().size(), 1);
        replace->setChecked(true);
        QCOMPARE(form.preview()->item(1, 0)->text(), QString("Lisätään"));
        QCOMPARE(form.records().size(), 2);
        QCOMPARE(form.records()[1].name.trimmed(), QString("Zoë ?"));

        // A choice changes its own column only: the name made of first and
        // last name stays when the group column is taken away.
        ContactImportDialog recognised(readImportFile(sample("excel-fi.csv"), "excel-fi.csv"), {});
        recognised.findChildren<QComboBox*>()[2]->setCurrentIndex(0);
        QCOMPARE(recognised.preview()->item(0, 1)->text(), QString("Matti Meikäläinen"));
        QCOMPARE(recognised.preview()->item(0, 3)->text(), QString());
    }

    // Exported entries imported into an empty directory are the same entries,
    // unmarked, in every format; the vCard lines are folded within 75 octets.
    void exportImportRoundTrip()
    {
        RecipientRecord a, b;
        a.setName(QStringLiteral("Åsa \"Ässä\", Bäck;ström"));
        a.setNumber(QStringLiteral("+358401111111"));
        a.setGroup(0, QStringLiteral("Kuoro"));
        a.setGroup(2, QStringLiteral("Hallitus"));
        a.marked = -1;
        b.setName(QString(50, QChar(0x00E4))); // long enough to fold a vCard line inside "ä"
        b.setNumber(QStringLiteral("0402222222"));
        const QByteArray expected = record("+358401111111", "Åsa \"Ässä\", Bäck;ström", "Kuoro", "Hallitus") +
                                    record("0402222222", QString(50, QChar(0x00E4)));
        const QList<RecipientRecord> all = recordsToExport({a, RecipientRecord(), b}, false);
        QCOMPARE(importedInto({}, exportCsv(all), "out.csv"), expected);
        const QByteArray cards = exportVCards(all);
        QCOMPARE(importedInto({}, cards, "out.vcf"), expected);
        for (const QByteArray& line : cards.split('\n'))
            QVERIFY2(line.size() <= 76, line.constData()); // 75 octets and the CR
        QCOMPARE(importedInto({}, exportCsv(recordsToExport({a, b}, true)), "out.csv"),
                 expected.left(RecipientRecord::Size));
    }
};

QTEST_MAIN(ContactFilesTest)
#include "ContactFilesTest.moc"
