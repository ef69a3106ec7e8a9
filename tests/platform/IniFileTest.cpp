/*
 * Checks the inifile read and write functions against Windows private-profile rules, with every
 * test writing its files into a fresh TempDir. Table-driven slots feed raw bytes to
 * getPrivateProfileString and compare both the text and the returned count. Other table slots
 * compare the exact bytes that writePrivateProfileString leaves behind, and what the key reads
 * afterwards. The remaining slots cover the capacity cut, edits that keep untouched lines byte for
 * byte, creating a new file, deleting a missing key, two forked writers on one file, and a write
 * into a folder without write permission.
 */
#include "platform/IniFile.h"

#include "support/TempDir.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

// Each slot builds its own TempDir, so rows and tests share no files. kDelete is only a marker in
// the write table, which the test turns into std::nullopt to delete the key.
class IniFileTest : public QObject {
    Q_OBJECT

    inline static const QString kDelete = QStringLiteral("(delete)");

    // Reads one key into a QString, passing cap straight through as the buffer capacity. When n is
    // given, it receives the returned count so callers can check it against the string length.
    static QString get(const QString& file, const QString& sec, const QString& key, int cap = 4096, int* n = nullptr)
    {
        QString v;
        const int c = inifile::getPrivateProfileString(sec, key, &v, cap, file);
        if (n)
            *n = c;
        return v;
    }

private slots:
    // Each row gives raw file bytes, the section and key asked for, and the expected value. CRLF,
    // LF or a lone CR each end a line, and a UTF-8 BOM is skipped. Blanks around names and values
    // are ignored, and ASCII case does not matter. One pair of matching quotes is stripped, and
    // the first matching key in the first matching section wins.
    void readsWithWindowsRules_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("crlf") << QByteArray("[Lumora]\r\npolku=/data\r\n") << "Lumora"
                              << "polku"
                              << "/data";
        QTest::newRow("lf only") << QByteArray("[Lumora]\npolku=/data\n") << "Lumora"
                                 << "polku"
                                 << "/data";
        // The first section comes before [Lumora], so the reader has to split at lone CRs to reach
        // it at all. The next row also leaves the last line without any ending.
        QTest::newRow("cr only") << QByteArray("[a]\rk=1\r[Lumora]\rpolku=/data\r") << "Lumora"
                                 << "polku"
                                 << "/data";
        QTest::newRow("cr only, last line") << QByteArray("[a]\rk=1\r[Lumora]\rpolku=x") << "Lumora"
                                            << "polku"
                                            << "x";
        QTest::newRow("utf-8 bom") << QByteArray("\xEF\xBB\xBF[Lumora]\r\npolku=x\r\n") << "Lumora"
                                   << "polku"
                                   << "x";
        // Blanks and tabs are trimmed from the caller's section and key too, not only from the
        // file.
        QTest::newRow("caller's blanks") << QByteArray("[Lumora]\r\npolku=x\r\n") << " \tLumora\t "
                                         << "\tpolku "
                                         << "x";
        // A line opening with [ but lacking ] starts no section, so k=1 still belongs to [s]. The
        // next row shows it cannot be found under t either.
        QTest::newRow("unclosed bracket is no section") << QByteArray("[s]\r\n[t\r\nk=1\r\n") << "s"
                                                        << "k"
                                                        << "1";
        QTest::newRow("unclosed bracket names nothing") << QByteArray("[t\r\nk=1\r\n") << "t"
                                                        << "k"
                                                        << "";
        QTest::newRow("case of names") << QByteArray("[LUMORA]\r\nPOLKU=x\r\n") << "lumora"
                                       << "Polku"
                                       << "x";
        QTest::newRow("spaces around") << QByteArray("  [ Lumora ] \r\n  polku  =  a b  \r\n") << "Lumora"
                                       << "polku"
                                       << "a b";
        QTest::newRow("tabs") << QByteArray("[Lumora]\r\n\tpolku\t=\tv\t\r\n") << "Lumora"
                              << "polku"
                              << "v";
        // With [a]b] the name runs up to the last ], so it is a]b.
        QTest::newRow("section to last bracket") << QByteArray("[a]b]\r\nk=1\r\n") << "a]b"
                                                 << "k"
                                                 << "1";
        QTest::newRow("double quotes") << QByteArray("[s]\r\nk=\"q v\"\r\n") << "s"
                                       << "k"
                                       << "q v";
        QTest::newRow("single quotes") << QByteArray("[s]\r\nk='q'\r\n") << "s"
                                       << "k"
                                       << "q";
        // A lone quote stays as written, and so does a pair of different quote characters. The
        // rows below show that quotes inside a value are kept and that "" reads as empty.
        QTest::newRow("lone quote kept") << QByteArray("[s]\r\nk=\"\r\n") << "s"
                                         << "k"
                                         << "\"";
        QTest::newRow("mismatched quotes kept") << QByteArray("[s]\r\nk=\"a'\r\n") << "s"
                                                << "k"
                                                << "\"a'";
        // Only the first occurrence counts, both for a repeated key and for a repeated section.
        // The second [s] is never searched for k.
        QTest::newRow("first duplicate key") << QByteArray("[s]\r\nk=1\r\nk=2\r\n") << "s"
                                             << "k"
                                             << "1";
        QTest::newRow("first duplicate section") << QByteArray("[s]\r\nk=1\r\n[s]\r\nk=2\r\n") << "s"
                                                 << "k"
                                                 << "1";
        QTest::newRow("key in other section") << QByteArray("[a]\r\nk=1\r\n[b]\r\nj=2\r\n") << "b"
                                              << "k"
                                              << "";
        // A line without = is no key with an empty value: the read finds nothing and the count is
        // 0.
        QTest::newRow("key without equals") << QByteArray("[s]\r\nk\r\n") << "s"
                                            << "k"
                                            << "";
        QTest::newRow("empty value") << QByteArray("[s]\r\nk=\r\n") << "s"
                                     << "k"
                                     << "";
        QTest::newRow("only spaces") << QByteArray("[s]\r\nk=   \r\n") << "s"
                                     << "k"
                                     << "";
        QTest::newRow("missing section") << QByteArray("[t]\r\nk=1\r\n") << "s"
                                         << "k"
                                         << "";
        // An empty file behaves like a missing section, giving an empty result and count 0.
        QTest::newRow("empty file") << QByteArray() << "s"
                                    << "k"
                                    << "";
        QTest::newRow("quoted empty value") << QByteArray("[s]\r\nk=\"\"\r\n") << "s"
                                            << "k"
                                            << "";
        QTest::newRow("quotes inside stay") << QByteArray("[s]\r\nk=a\"b\"\r\n") << "s"
                                            << "k"
                                            << "a\"b\"";
        QTest::newRow("equals in value") << QByteArray("[s]\r\nk=a=b\r\n") << "s"
                                         << "k"
                                         << "a=b";
        QTest::newRow("last line without line end") << QByteArray("[s]\r\nk=end") << "s"
                                                    << "k"
                                                    << "end";
        // Case-insensitive matching also means the first of two keys that differ only in case is
        // the one returned.
        QTest::newRow("duplicate key in other case") << QByteArray("[s]\r\nKEY=1\r\nkey=2\r\n") << "s"
                                                     << "Key"
                                                     << "1";
        // The row name says these file bytes are cp1252. The key and the value are both decoded
        // that way, so the lookup uses a QString key.
        QTest::newRow("cp1252 key and value") << QByteArray("[Lumora]\r\nl\xe4hett\xe4j\xe4=\x80\xe4\r\n") << "Lumora"
                                              << QString::fromUtf8("lähettäjä") << QString::fromUtf8("€ä");
        // Only ASCII letters fold. The non-ASCII letters must match exactly in case, and here they
        // do not, so nothing is found.
        QTest::newRow("non-ascii case is exact")
            << QByteArray("[Lumora]\r\nL\xc4HETT\xc4J\xc4=1\r\n") << "Lumora" << QString::fromUtf8("LähettäjÄ") << "";
    }
    // The returned count must equal the length of the expected string. So a missing key, a key
    // without = and an empty value all report 0.
    void readsWithWindowsRules()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        TempDir d;
        d.write("x.ini", content);
        // Starting at -1 proves the call really stores a count rather than leaving it untouched.
        int n = -1;
        QCOMPARE(get(d.file("x.ini"), section, key, 4096, &n), expected);
        QCOMPARE(n, int(expected.size()));
    }

    // The capacity includes room for a terminator. Cap 4 yields three characters and count 3, and
    // cap 1 yields nothing and count 0. Cap 0 only has to return an empty string, so its count is
    // not checked. A missing file reads as empty with count 0.
    void capacityLimitsTheCopy()
    {
        TempDir d;
        d.write("x.ini", "[s]\r\nk=abcdef\r\n");
        int n = -1;
        QCOMPARE(get(d.file("x.ini"), "s", "k", 4, &n), QString("abc"));
        QCOMPARE(n, 3);
        QCOMPARE(get(d.file("x.ini"), "s", "k", 1, &n), QString());
        QCOMPARE(n, 0);
        QCOMPARE(get(d.file("x.ini"), "s", "k", 0, &n), QString());
        QCOMPARE(get(d.file("missing.ini"), "s", "k", 10, &n), QString());
        QCOMPARE(n, 0);
    }

    // Only the affected line changes. The matching key is rewritten as name=value without its old
    // spacing, keeping the file's spelling One. Comments, blank lines and the LF endings of [B]
    // stay byte for byte.
    void writeKeepsEverythingElse()
    {
        TempDir d;
        const QByteArray before = "; comment\r\n[A]\r\nOne = 1\r\nTwo=2\r\n\r\n[B]\nx=y\n";
        d.write("x.ini", before);
        // The section and key match regardless of case, and the value's leading blanks are
        // dropped, so "One = 1" becomes "One=9".
        QVERIFY(inifile::writePrivateProfileString("a", "one", QString("  9"), d.file("x.ini")));
        QCOMPARE(d.read("x.ini"), QByteArray("; comment\r\n[A]\r\nOne=9\r\nTwo=2\r\n\r\n[B]\nx=y\n"));
        // A new key goes right after the section's last non-blank line, before the blank line that
        // separates it from [B], and gets a CRLF ending.
        QVERIFY(inifile::writePrivateProfileString("A", "three", QString("3"), d.file("x.ini")));
        QCOMPARE(d.read("x.ini"), QByteArray("; comment\r\n[A]\r\nOne=9\r\nTwo=2\r\nthree=3\r\n\r\n[B]\nx=y\n"));
        // A missing section is appended at the end with CRLF endings. An empty QString still
        // writes k= rather than deleting.
        QVERIFY(inifile::writePrivateProfileString("C", "k", QString(), d.file("x.ini")));
        QCOMPARE(d.read("x.ini"),
                 QByteArray("; comment\r\n[A]\r\nOne=9\r\nTwo=2\r\nthree=3\r\n\r\n[B]\nx=y\n[C]\r\nk=\r\n"));
        // std::nullopt deletes the key, matched in any case. The [C] header stays even though the
        // section is now empty.
        QVERIFY(inifile::writePrivateProfileString("c", "K", std::nullopt, d.file("x.ini")));
        QCOMPARE(d.read("x.ini"), QByteArray("; comment\r\n[A]\r\nOne=9\r\nTwo=2\r\nthree=3\r\n\r\n[B]\nx=y\n[C]\r\n"));
    }

    // Writing to a file that does not exist creates it with the section, the key and CRLF endings.
    // Reading back with differently cased names must return the same QString.
    void writeCreatesFileAndRoundTripsEveryByte()
    {
        TempDir d;
        QByteArray all;
        for (int b = 0x20; b < 0x100; ++b)
            if (b != '"' && b != '\'')
                all.append(char(b));
        // These middle characters lie outside Latin-1. They must survive the single-byte encoding
        // on write and the decoding on read, which the exact byte comparison and the read-back
        // check.
        const QString text = QString::fromLatin1("x") + QString::fromUtf8("€‚ƒ") + QString::fromLatin1("y");
        QVERIFY(inifile::writePrivateProfileString("S", "k", text, d.file("new.ini")));
        QCOMPARE(d.read("new.ini"), QByteArray("[S]\r\nk=x\x80\x82\x83y\r\n"));
        QCOMPARE(get(d.file("new.ini"), "s", "K"), text);
    }

    // One write or deletion (value kDelete) on a file: the bytes afterwards and
    // what the key then reads.
    void writesWithWindowsRules_data()
    {
        // Columns are the file before, the caller's section, key and value (kDelete means delete),
        // the exact bytes after, and what the key reads afterwards.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QString>("readBack");
        const QByteArray bom("\xEF\xBB\xBF");
        // Only the first k line in the first [s] is replaced. The later duplicate and the second
        // [s] stay, and the read sees 9 because it also takes the first.
        QTest::newRow("first duplicate written") << QByteArray("[s]\r\nk=1\r\nk=2\r\n[s]\r\nk=3\r\n") << "s"
                                                 << "k"
                                                 << "9" << QByteArray("[s]\r\nk=9\r\nk=2\r\n[s]\r\nk=3\r\n") << "9";
        // In a CR-only file an in-place edit keeps the CR ending. A new key still gets CRLF,
        // inserted at the end of [s] just before [t].
        QTest::newRow("cr only, in place") << QByteArray("[s]\rk=1\rj=2\r") << "s"
                                           << "k"
                                           << "9" << QByteArray("[s]\rk=9\rj=2\r") << "9";
        QTest::newRow("cr only, new key") << QByteArray("[s]\rk=1\r[t]\rx=y") << "s"
                                          << "j"
                                          << "2" << QByteArray("[s]\rk=1\rj=2\r\n[t]\rx=y") << "2";
        // The BOM stays in front in every case. A file holding only a BOM counts as empty, so the
        // new section goes after it.
        QTest::newRow("bom, new key") << bom + "[s]\r\nk=1\r\n"
                                      << "s"
                                      << "j"
                                      << "2" << bom + "[s]\r\nk=1\r\nj=2\r\n"
                                      << "2";
        QTest::newRow("bom, in place") << bom + "[s]\r\nk=1\r\n"
                                       << "S"
                                       << "k"
                                       << "9" << bom + "[s]\r\nk=9\r\n"
                                       << "9";
        QTest::newRow("bom alone") << bom << "s"
                                   << "k"
                                   << "1" << bom + "[s]\r\nk=1\r\n"
                                   << "1";
        // The caller's blanks are trimmed on write too, whether the key is edited, appended, added
        // with a new section or deleted.
        QTest::newRow("caller's blanks, in place") << QByteArray("[s]\r\nk=1\r\n") << " s\t"
                                                   << "\tk "
                                                   << "9" << QByteArray("[s]\r\nk=9\r\n") << "9";
        QTest::newRow("caller's blanks, new key") << QByteArray("[s]\r\nk=1\r\n") << "s "
                                                  << " j"
                                                  << "2" << QByteArray("[s]\r\nk=1\r\nj=2\r\n") << "2";
        QTest::newRow("caller's blanks, new section") << QByteArray() << " \tS "
                                                      << " K\t"
                                                      << "1" << QByteArray("[S]\r\nK=1\r\n") << "1";
        QTest::newRow("caller's blanks, delete") << QByteArray("[s]\r\nk=1\r\nj=2\r\n") << " s "
                                                 << "\tk" << kDelete << QByteArray("[s]\r\nj=2\r\n") << "";
        // The unclosed [t line names no section, so writing to t appends a real [t] at the end
        // instead of touching the k=1 below it. The next row shows that this k=1 belongs to [s],
        // since j is added after it.
        QTest::newRow("unclosed bracket, own section")
            << QByteArray("[s]\r\n[t\r\nk=1\r\n") << "t"
            << "k"
            << "2" << QByteArray("[s]\r\n[t\r\nk=1\r\n[t]\r\nk=2\r\n") << "2";
        QTest::newRow("unclosed bracket, section goes on") << QByteArray("[s]\r\n[t\r\nk=1\r\n") << "s"
                                                           << "j"
                                                           << "2" << QByteArray("[s]\r\n[t\r\nk=1\r\nj=2\r\n") << "2";
        // Deleting removes the first line of the key only; a duplicate then reads.
        QTest::newRow("delete duplicate") << QByteArray("[s]\nk=1\nk=2\n") << "s"
                                          << "k" << kDelete << QByteArray("[s]\nk=2\n") << "2";
        // Deletion removes only the first line whose key is k, ignoring case and blanks. The bare
        // K line has no = and stays, so the read then finds "  K =2".
        QTest::newRow("delete, case and blanks")
            << QByteArray("[s]\r\nk=1\r\nj=0\r\n  K =2\r\nK\r\n") << "s"
            << "k" << kDelete << QByteArray("[s]\r\nj=0\r\n  K =2\r\nK\r\n") << "2";
        // Only the first [s] loses k. Its header stays even when empty, and the read ignores the
        // later [s] holding k=3, so it returns nothing.
        QTest::newRow("delete, other sections kept") << QByteArray("[s]\nk=1\n[t]\nk=2\n[s]\nk=3\n") << "s"
                                                     << "k" << kDelete << QByteArray("[s]\n[t]\nk=2\n[s]\nk=3\n") << "";
        // When an earlier line is removed, the unterminated last line is left exactly as it was.
        QTest::newRow("delete, last line without end") << QByteArray("[s]\nk=1\nj=2\nk=3") << "s"
                                                       << "k" << kDelete << QByteArray("[s]\nj=2\nk=3") << "3";
    }

    // Applies one write or delete, compares the full file bytes, then reads the key back with the
    // caller's own spelling of section and key.
    void writesWithWindowsRules()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, expected);
        QFETCH(QString, readBack);
        TempDir d;
        d.write("x.ini", content);
        QVERIFY(inifile::writePrivateProfileString(section, key, value == kDelete ? std::nullopt : std::optional(value),
                                                   d.file("x.ini")));
        QCOMPARE(d.read("x.ini"), expected);
        QCOMPARE(get(d.file("x.ini"), section, key), readBack);
    }

    // Deleting a key that is not there must not rewrite the file at all, so no ending is added to
    // the last line. The later real write ends that line with CRLF before appending j=2.
    void deletingMissingKeyLeavesFileAlone()
    {
        TempDir d;
        d.write("x.ini", "[s]\nk=1");
        QVERIFY(inifile::writePrivateProfileString("s", "j", std::nullopt, d.file("x.ini")));
        QCOMPARE(d.read("x.ini"), QByteArray("[s]\nk=1"));
        QVERIFY(inifile::writePrivateProfileString("s", "j", QString("2"), d.file("x.ini")));
        QCOMPARE(d.read("x.ini"), QByteArray("[s]\nk=1\r\nj=2\r\n"));
    }

    // Two processes each write their own keys into one file at the same time;
    // every read-modify-replace waits for the other's, so no key is lost.
    void concurrentWritersLoseNoKey()
    {
        // Each child writes 200 keys. If one read-modify-replace overlapped another, keys written
        // by the other process would be dropped.
        constexpr int kKeys = 200;
        // In memory where possible: each write waits for its data to reach the disk.
        QTemporaryDir d(QDir(QFile::exists("/dev/shm") ? "/dev/shm" : QDir::tempPath()).filePath("ini-XXXXXX"));
        const QString file = d.filePath("x.ini");
        // The children block reading this pipe. Once the parent closes its write end, both see
        // end-of-file together, so their writes overlap.
        int go[2];
        QVERIFY(::pipe(go) == 0);
        pid_t children[2];
        for (int c = 0; c < 2; ++c) {
            children[c] = ::fork();
            QVERIFY(children[c] >= 0);
            // The child must close its own copy of the write end, or its read would never see
            // end-of-file. The child reports through its exit status, and _exit ends it without
            // unwinding, so the QTemporaryDir it copied is not removed by it.
            if (children[c] == 0) {
                ::close(go[1]);
                char byte;
                [[maybe_unused]] const ssize_t got = ::read(go[0], &byte, 1); // both start when the pipe closes
                bool ok = true;
                // Putting the call before && ok keeps writing after a failure, while ok remembers
                // that any write failed.
                for (int i = 0; i < kKeys; ++i)
                    ok = inifile::writePrivateProfileString("s", QString("%1k%2").arg(c).arg(i), QString::number(i),
                                                            file) &&
                         ok;
                ::_exit(ok ? 0 : 1);
            }
        }
        ::close(go[0]);
        ::close(go[1]);
        // Both children must exit normally with status 0, meaning each of their writes reported
        // success.
        for (pid_t child : children) {
            int status = -1;
            QCOMPARE(::waitpid(child, &status, 0), child);
            QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        // Counts keys whose value is absent or wrong. Every key from both children must be in the
        // final file.
        int missing = 0;
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < kKeys; ++i)
                missing += get(file, "s", QString("%1k%2").arg(c).arg(i)) != QString::number(i);
        QCOMPARE(missing, 0);
    }

    // The file stays writable and only its folder loses write permission. The write must report
    // failure there and leave the old bytes.
    void failedWriteKeepsOldFile()
    {
        // Root bypasses the permission check, so the failure could not be provoked.
        if (geteuid() == 0)
            QSKIP("root ignores folder permissions");
        TempDir d;
        d.write("x.ini", "[s]\r\nk=1\r\n");
        QFile::setPermissions(d.path(), QFile::ReadOwner | QFile::ExeOwner);
        const bool ok = inifile::writePrivateProfileString("s", "k", QString("2"), d.file("x.ini"));
        // Write permission is restored before any check, so the TempDir can still be removed when
        // a check fails.
        QFile::setPermissions(d.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!ok);
        QCOMPARE(d.read("x.ini"), QByteArray("[s]\r\nk=1\r\n"));
    }
};

QTEST_APPLESS_MAIN(IniFileTest)
#include "IniFileTest.moc"
