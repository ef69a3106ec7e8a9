// People in and out: CSV and vCard files shaped like the exports of common
// phones, address books and spreadsheets (tests/directory/samples), the import
// preview's reasons, and export read back by the import.
#include "directory/ContactFiles.h"

#include <QFile>
#include <QTest>

namespace {

QByteArray sample(const char* name)
{
    QFile f(QStringLiteral(LUMORA_SAMPLES "/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList lines(const QList<Contact>& contacts)
{
    QStringList out;
    for (const Contact& c : contacts)
        out << c.name + " | " + c.number + " | " + c.groups.join(QLatin1Char('/'));
    return out;
}

QList<Contact> importFile(const QByteArray& bytes, bool vcard)
{
    if (vcard)
        return readVCards(bytes);
    const CsvTable table = readCsv(bytes);
    return contactsFromCsv(table, recogniseColumns(table.rows.value(0)));
}

} // namespace

class ContactFilesTest : public QObject {
    Q_OBJECT
private slots:
    void samples_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("vcard");
        QTest::addColumn<QStringList>("contacts");
        QTest::newRow("address book CSV, comma, UTF-8, type columns")
            << sample("google.csv") << false
            << QStringList{"Aino Virtanen | +358 40 111 1111 | Kuoro", "Bäckström, Åsa | 0402222222 | "};
        QTest::newRow("spreadsheet CSV, semicolon, Windows-1252, first and last name")
            << sample("excel-fi.csv") << false
            << QStringList{"Matti Meikäläinen | 040 333 3333 | Talkoot", "Liisa Pitkä\r\nnimi | 0404444444 | "};
        QTest::newRow("phones' vCards 2.1, 3.0, 4.0")
            << sample("phones.vcf") << true
            << QStringList{"Päivi Järvinen | +358405555555 | ",
                           "Erik Lindqvist | +358 40 666 6666 | Kör/Styrelsen, 2026",
                           "Erik Lindqvist | 0407777777 | Kör/Styrelsen, 2026",
                           "Olli Ohjelmoija with a name that is long enough to be folded over two lines | "
                           "+358-9-888-8888 | "};
        QTest::newRow("CSV without a header: nothing recognised")
            << QByteArray("a,b\r\n1,2\r\n") << false << QStringList{" |  | ", " |  | "};
    }
    void samples()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, vcard);
        QVERIFY(!file.isEmpty() || !vcard);
        QTEST(lines(importFile(file, vcard)), "contacts");
    }

    void previewSaysWhatIsSkippedAndWhy()
    {
        const QList<Contact> contacts{
            {"Aino", "040 111 1111", {}}, // already there, typed differently
            {"Bea", "", {}},              // no number
            {QString(51, 'n'), "0402", {"ryhmä-liian-pitkä", "b", "c", "d"}},
            {"Zoë ☺", "0403", {}},     // ☺ has no Windows-1252 code
            {"Bea again", "0402", {}}, // repeated within the import
        };
        const QList<ImportRow> plan = planImport(contacts, {QStringLiteral("0401111111          ")});
        QCOMPARE(plan.size(), 5);
        QCOMPARE(plan[0].action, ImportRow::Action::SkipDuplicate);
        QCOMPARE(plan[1].action, ImportRow::Action::SkipNoNumber);
        QCOMPARE(plan[2].action, ImportRow::Action::Add);
        QVERIFY(plan[2].nameCut && plan[2].groupCut);
        QCOMPARE(plan[3].unstorable, QStringLiteral("☺"));
        QCOMPARE(plan[4].action, ImportRow::Action::SkipDuplicate);

        QCOMPARE(recordsToAdd(plan, false).size(), 1); // the ☺ row waits for the user's word
        const QList<RecipientRecord> added = recordsToAdd(plan, true);
        QCOMPARE(added.size(), 2);
        QCOMPARE(added[0].name, QString(50, 'n'));
        QCOMPARE(added[0].groups[0], QStringLiteral("ryhmä-liia"));
        QCOMPARE(added[1].name.trimmed(), QStringLiteral("Zoë ?"));
        QVERIFY(!added[1].isMarked());
    }

    void exportReadsBack()
    {
        RecipientRecord a, b;
        a.setName(QStringLiteral("Åsa \"Ässä\", Bäck;ström"));
        a.setNumber(QStringLiteral("+358401111111"));
        a.setGroup(0, QStringLiteral("Kuoro"));
        a.setGroup(2, QStringLiteral("Hallitus"));
        b.setName(QString(50, QChar(0x00E4))); // long enough to fold a vCard line inside "ä"
        b.setNumber(QStringLiteral("0402222222"));
        const QStringList expected{QStringLiteral("Åsa \"Ässä\", Bäck;ström | +358401111111 | Kuoro/Hallitus"),
                                   QString(50, QChar(0x00E4)) + " | 0402222222 | "};
        QCOMPARE(lines(importFile(exportCsv({a, b}), false)), expected);
        const QByteArray cards = exportVCards({a, b});
        QCOMPARE(lines(importFile(cards, true)), expected);
        for (const QByteArray& line : cards.split('\n'))
            QVERIFY2(line.size() <= 76, line.constData()); // 75 octets and the CR
    }
};

QTEST_GUILESS_MAIN(ContactFilesTest)
#include "ContactFilesTest.moc"
