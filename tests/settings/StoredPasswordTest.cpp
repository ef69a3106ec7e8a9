/*
 * Tests how a password typed for the TCP/IP profile becomes the VersioId value of a profile file,
 * and how that value is read back for sending. versioIdValue turns the password and the save tick
 * into the stored value and reports refusal through a flag. A refused or unticked password yields
 * the marker. storedPassword turns a stored value back into a password and gives empty for an
 * empty value or the marker. A randomised round trip through a real file checks that anything not
 * refused comes back as its first 30 characters, and a last test checks that profile files are
 * kept at mode 0600.
 */
#include "settings/StoredPassword.h"

#include "settings/PrivateProfileFile.h"
#include "settings/SettingsStore.h"
#include "support/TempDir.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTest>

#include <sys/stat.h>

namespace {

// Returns only the permission bits of a path; if stat fails, the zeroed struct yields 0.
mode_t modeOf(const QString& path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 0777;
}

// Writes the dialog's value for a password and reads back what a send would use.
QString throughFile(const TempDir& d, const QString& password, bool* refused)
{
    const QString file = d.file("tcp.ini");
    // Goes through the same WriteSetting and ReadSetting calls the program uses, so any trimming
    // or quoting done by the file layer shows up in the result.
    WriteSetting("Asetukset", "VersioId", versioIdValue(password, true, refused), file);
    return storedPassword(ReadSetting("Asetukset", "VersioId", file));
}

} // namespace

class StoredPasswordTest : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a password, the save tick, the expected VersioId value and whether it is
    // refused. Unticked always gives the marker, even for an empty password, and a refused
    // password also falls back to the marker.
    void versioIdValues_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("talleta");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("refused");
        QTest::newRow("not ticked") << "salainen" << false << "LUMORA1.0" << false;
        QTest::newRow("not ticked, empty") << "" << false << "LUMORA1.0" << false;
        QTest::newRow("ticked, empty") << "" << true << "" << false;
        QTest::newRow("ticked") << "abc" << true << EncodeStoredText("abc") << false;
        // The 31st character is dropped before encoding, so the stored value equals the encoding
        // of the first 30.
        QTest::newRow("31 characters cut to 30")
            << "abcdefghijklmnopqrstuvwxyz01234" << true << EncodeStoredText("abcdefghijklmnopqrstuvwxyz0123") << false;
        // '"' at position 1 encodes to a space, '$' at position 3 too; a file
        // does not keep spaces at either end of a value.
        QTest::newRow("encodes to leading space") << "\"pw" << true << "LUMORA1.0" << true;
        QTest::newRow("encodes to trailing space") << "ab$" << true << "LUMORA1.0" << true;
        // A leading space and a '!' at position 2 encode to a pair of quotes.
        QTest::newRow("encodes to quotes") << " !" << true << "LUMORA1.0" << true;
        // A value beginning with the marker in any case reads back as no password (see
        // readerSeesNoPassword), so a password whose encoding does that is refused.
        QTest::newRow("encodes to the marker") << EncodeStoredText("LUMORA1.0x") << true << "LUMORA1.0" << true;
        // Characters outside Windows-1252 cannot be stored, so the password is refused as a whole.
        QTest::newRow("not Windows-1252") << "пароль" << true << "LUMORA1.0" << true;
        QTest::newRow("space inside is fine") << "a b c" << true << EncodeStoredText("a b c") << false;
    }
    void versioIdValues()
    {
        QFETCH(QString, password);
        QFETCH(bool, talleta);
        QFETCH(QString, value);
        QFETCH(bool, refused);
        // Starts the flag at the opposite of the expected value, so the comparison proves that
        // versioIdValue wrote it.
        bool wasRefused = !refused;
        QCOMPARE(versioIdValue(password, talleta, &wasRefused), value);
        QCOMPARE(wasRefused, refused);
    }

    // storedPassword gives empty for an empty value and for any value that starts with the marker
    // in any letter case; anything else is decoded.
    void readerSeesNoPassword_data()
    {
        QTest::addColumn<QString>("versioId");
        QTest::addColumn<QString>("password");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("marker") << "LUMORA1.0"
                                << "";
        QTest::newRow("marker any case, longer") << "lumora1.0 old"
                                                 << "";
        QTest::newRow("encoded") << EncodeStoredText("Tunnus#1") << "Tunnus#1";
    }
    void readerSeesNoPassword()
    {
        QFETCH(QString, versioId);
        QFETCH(QString, password);
        QCOMPARE(storedPassword(versioId), password);
    }

    void storedPasswordComesBackWhole()
    {
        // Either the value is refused, or the send gets exactly the first 30
        // characters back from the file, for any printable password.
        TempDir d;
        // A fixed seed makes the 200 passwords the same on every run.
        QRandomGenerator rng(20261207);
        // Includes the characters that encode to spaces or quotes at some positions, plus
        // non-ASCII letters, so both refusals and round trips occur.
        const QString alphabet = QStringLiteral(" !\"#$%&'()*+,-./0123456789:;<=>?@AZaz[\\]^_`{|}~äöåÄÖÅ€é");
        int refusedCount = 0;
        for (int i = 0; i < 200; ++i) {
            QString password;
            // Lengths run from 1 to 34, so some passwords exceed the 30-character limit and
            // exercise the cut.
            const int length = 1 + int(rng.bounded(34));
            for (int k = 0; k < length; ++k)
                password += alphabet[int(rng.bounded(alphabet.size()))];
            bool refused = false;
            const QString back = throughFile(d, password, &refused);
            if (refused) {
                ++refusedCount;
                QCOMPARE(back, QString());
            } else {
                QCOMPARE(back, password.left(30));
            }
        }
        // Both bounds keep the check meaningful: some passwords must hit the refusal rules, but
        // fewer than half of the 200.
        QVERIFY(refusedCount > 0);
        QVERIFY(refusedCount < 100);
    }

    void profileFilesKeptPrivate()
    {
        TempDir d;
        const QString file = d.file("tcp.ini");
        // The file does not exist yet; it is created and given owner-only mode.
        QVERIFY(keepProfileFilePrivate(file));
        QVERIFY(QFile::exists(file));
        QCOMPARE(modeOf(file), mode_t(0600));
        // Rewrites through a temporary file keep the mode.
        WriteSetting("Asetukset", "VersioId", EncodeStoredText("secret"), file);
        QCOMPARE(modeOf(file), mode_t(0600));

        const QString shared = d.file("dms.ini");
        d.write("dms.ini", "[Asetukset]\r\nportti=COM1\r\n");
        ::chmod(QFile::encodeName(shared).constData(), 0664);
        QVERIFY(keepProfileFilePrivate(shared));
        QCOMPARE(modeOf(shared), mode_t(0600));
        QCOMPARE(d.read("dms.ini"), QByteArray("[Asetukset]\r\nportti=COM1\r\n"));

        // The data folder itself (no profile chosen) is left alone.
        const mode_t folderMode = modeOf(d.path());
        // A folder path counts as success but its mode is not changed.
        QVERIFY(keepProfileFilePrivate(d.path()));
        QCOMPARE(modeOf(d.path()), folderMode);
    }
};

QTEST_APPLESS_MAIN(StoredPasswordTest)
#include "StoredPasswordTest.moc"
