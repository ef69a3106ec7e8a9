/*
 * Runs a delete of marked entries with scripted answers, then forces a compaction to fail, and
 * checks each Swedish text shown and the file left behind.
 */
#include "DirectoryTestData.h"
#include "directory/RecipientDirectory.h"
#include "support/ScriptedMessageBoxes.h"

#include <QDir>
#include <QTest>

using namespace testdata;

// The Swedish edition asks and reports in Swedish; the file is the same.
class DirectorySwedishTest : public QObject {
    Q_OBJECT
private slots:
    void deleteQuestionAndFailure()
    {
        TempDir d;
        d.write("vastaan.dat",
                record("1", "Åsa Öberg", {}, {}, {}, -1) + record("2", "Kvar", {}, {}, {}, -1));
        ScriptedMessageBoxes boxes;
        boxes.setNextAnswers({MsgAnswer::Yes, MsgAnswer::No});
        RecipientDirectory dir(d.path());
        // With answers Yes then No, only 'Åsa Öberg' is removed, and the result 1 counts the mark
        // still on 'Kvar'.
        QCOMPARE(dir.RewriteDirectory(RecipientDirectory::DeleteMarked), 1);
        QCOMPARE(boxes.shown().at(0).text, QStringLiteral("Vill du radera 'Åsa Öberg' ?"));
        QCOMPARE(boxes.shown().at(1).text, QStringLiteral("Vill du radera 'Kvar' ?"));
        QCOMPARE(d.read("vastaan.dat"), record("2", "Kvar", {}, {}, {}, -1));

        // A folder at the temporary name cannot be replaced by the copy, so the rewrite fails and
        // reports.
        QVERIFY(QDir(d.path()).mkpath("vastaan.$$$/x"));
        dir.RewriteDirectory(RecipientDirectory::FlushAndCompact);
        QVERIFY(boxes.last().text.startsWith(QStringLiteral("Mottagarregistret ")));
    }
};

QTEST_APPLESS_MAIN(DirectorySwedishTest)
#include "DirectorySwedishTest.moc"
