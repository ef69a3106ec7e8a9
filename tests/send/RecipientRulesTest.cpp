// Who gets a message in each transport, one row per kind of directory entry.
#include "send/RecipientRules.h"

#include "support/SendFakes.h"

#include <QTest>

// Registers RecipientSelection as a Qt metatype so it can be a column type in the data table and
// be fetched and compared by QTEST.
Q_DECLARE_METATYPE(RecipientSelection)

namespace {
// kSent sets both flags of a selection, kNone neither, and kReportedOnly only the first; rows use
// kReportedOnly only for the gateway.
const RecipientSelection kSent{true, true};
const RecipientSelection kNone{false, false};
const RecipientSelection kReportedOnly{true, false};
} // namespace

class RecipientRulesTest : public QObject {
    Q_OBJECT
private slots:
    // One row per kind of directory entry, with the selection each transport must give it. An
    // unmarked entry, or one whose number is blank or begins with NUL, is taken by no transport. A
    // name that is blank or begins with NUL changes only the gateway, which drops to
    // kReportedOnly.
    void selection_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("marked");
        QTest::addColumn<RecipientSelection>("dialUp");
        QTest::addColumn<RecipientSelection>("dataCard");
        QTest::addColumn<RecipientSelection>("gateway");
        // A one-character QString holding U+0000; QString keeps the NUL, so it can begin a name or
        // a number.
        const QString nul(QChar(0));
        QTest::newRow("named, marked") << "0401"
                                       << "Anna" << true << kSent << kSent << kSent;
        QTest::newRow("unmarked") << "0401"
                                  << "Anna" << false << kNone << kNone << kNone;
        QTest::newRow("blank name") << "0401"
                                    << "" << true << kSent << kSent << kReportedOnly;
        QTest::newRow("name starts with NUL") << "0401" << nul + "x" << true << kSent << kSent << kReportedOnly;
        QTest::newRow("blank number") << ""
                                      << "Anna" << true << kNone << kNone << kNone;
        QTest::newRow("number starts with NUL") << nul + "0401"
                                                << "Anna" << true << kNone << kNone << kNone;
        // Twenty NUL characters of number and fifty of name: even marked, the entry is taken
        // nowhere, because its number begins with NUL.
        QTest::newRow("all-NUL record, marked")
            << QString(20, QChar(0)) << QString(50, QChar(0)) << true << kNone << kNone << kNone;
        // Leading spaces do not make a number blank, so the entry goes to every transport.
        QTest::newRow("number with leading spaces") << "  0401"
                                                    << "Anna" << true << kSent << kSent << kSent;
    }
    void selection()
    {
        QFETCH(QString, number);
        QFETCH(QString, name);
        QFETCH(bool, marked);
        FakeRecipients directory;
        // The directory holds only this entry, so records.first() is the Recipient just added; the
        // reference stays valid because the directory is not changed afterwards.
        directory.add(name, number, marked);
        const Recipient& r = directory.records.first();
        QTEST(selectionFor(TransportKind::DialUp, r), "dialUp");
        QTEST(selectionFor(TransportKind::DataCard, r), "dataCard");
        QTEST(selectionFor(TransportKind::Gateway, r), "gateway");
        // A phone takes the same entries as the dial-up modem.
        QTEST(selectionFor(TransportKind::Phone, r), "dialUp");
    }

    // A transport is given the entries it reports, in directory order.
    void recipientsKeepDirectoryOrder()
    {
        // The indexes are C = 0, unmarked A = 1, nameless = 2 and D = 3. The expected {0, 2, 3}
        // shows that the unmarked entry is dropped and the nameless one kept, even for the
        // gateway. It also shows that order follows index, not name.
        FakeRecipients directory;
        directory.add("C", "0403");
        directory.add("A", "0401", false);
        directory.add("", "0402");
        directory.add("D", "0404");
        for (const TransportKind kind :
             {TransportKind::DialUp, TransportKind::DataCard, TransportKind::Gateway, TransportKind::Phone}) {
            QList<int> indexes;
            for (const Recipient& r : recipientsFor(kind, directory.records))
                indexes.append(r.index);
            // The list is wrapped in parentheses so that QCOMPARE, a macro, does not split its
            // argument at the commas.
            QCOMPARE(indexes, (QList<int>{0, 2, 3}));
        }
    }
};

QTEST_APPLESS_MAIN(RecipientRulesTest)
#include "RecipientRulesTest.moc"
