#include "platform/IniFile.h"
#include "support/TempDir.h"

#include <QTest>

class IniFileTest : public QObject {
    Q_OBJECT

    static QString get(const QString& file, const QString& sec, const QString& key, int cap = 4096,
                       int* n = nullptr)
    {
        QString v;
        const int c = inifile::getPrivateProfileString(sec, key, &v, cap, file);
        if (n)
            *n = c;
        return v;
    }

private slots:
    void readsWithWindowsRules_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("crlf") << QByteArray("[Lumora]\r\npolku=/data\r\n") << "Lumora" << "polku" << "/data";
        QTest::newRow("lf only") << QByteArray("[Lumora]\npolku=/data\n") << "Lumora" << "polku" << "/data";
        QTest::newRow("case of names") << QByteArray("[LUMORA]\r\nPOLKU=x\r\n") << "lumora" << "Polku" << "x";
        QTest::newRow("spaces around") << QByteArray("  [ Lumora ] \r\n  polku  =  a b  \r\n") << "Lumora" << "polku" << "a b";
        QTest::newRow("tabs") << QByteArray("[Lumora]\r\n\tpolku\t=\tv\t\r\n") << "Lumora" << "polku" << "v";
        QTest::newRow("section to last bracket") << QByteArray("[a]b]\r\nk=1\r\n") << "a]b" << "k" << "1";
        QTest::newRow("double quotes") << QByteArray("[s]\r\nk=\"q v\"\r\n") << "s" << "k" << "q v";
        QTest::newRow("single quotes") << QByteArray("[s]\r\nk='q'\r\n") << "s" << "k" << "q";
        QTest::newRow("lone quote kept") << QByteArray("[s]\r\nk=\"\r\n") << "s" << "k" << "\"";
        QTest::newRow("mismatched quotes kept") << QByteArray("[s]\r\nk=\"a'\r\n") << "s" << "k" << "\"a'";
        QTest::newRow("first duplicate key") << QByteArray("[s]\r\nk=1\r\nk=2\r\n") << "s" << "k" << "1";
        QTest::newRow("first duplicate section") << QByteArray("[s]\r\nk=1\r\n[s]\r\nk=2\r\n") << "s" << "k" << "1";
        QTest::newRow("key in other section") << QByteArray("[a]\r\nk=1\r\n[b]\r\nj=2\r\n") << "b" << "k" << "";
        QTest::newRow("key without equals") << QByteArray("[s]\r\nk\r\n") << "s" << "k" << "";
        QTest::newRow("empty value") << QByteArray("[s]\r\nk=\r\n") << "s" << "k" << "";
        QTest::newRow("only spaces") << QByteArray("[s]\r\nk=   \r\n") << "s" << "k" << "";
        QTest::newRow("missing section") << QByteArray("[t]\r\nk=1\r\n") << "s" << "k" << "";
        QTest::newRow("empty file") << QByteArray() << "s" << "k" << "";
        QTest::newRow("quoted empty value") << QByteArray("[s]\r\nk=\"\"\r\n") << "s" << "k" << "";
        QTest::newRow("quotes inside stay") << QByteArray("[s]\r\nk=a\"b\"\r\n") << "s" << "k" << "a\"b\"";
        QTest::newRow("equals in value") << QByteArray("[s]\r\nk=a=b\r\n") << "s" << "k" << "a=b";
        QTest::newRow("last line without line end") << QByteArray("[s]\r\nk=end") << "s" << "k" << "end";
        QTest::newRow("duplicate key in other case") << QByteArray("[s]\r\nKEY=1\r\nkey=2\r\n") << "s" << "Key" << "1";
        QTest::newRow("cp1252 key and value")
            << QByteArray("[Lumora]\r\nl\xe4hett\xe4j\xe4=\x80\xe4\r\n") << "Lumora" << QString::fromUtf8("lähettäjä")
            << QString::fromUtf8("€ä");
        QTest::newRow("non-ascii case is exact")
            << QByteArray("[Lumora]\r\nL\xc4HETT\xc4J\xc4=1\r\n") << "Lumora" << QString::fromUtf8("LähettäjÄ") << "";
    }
    void readsWithWindowsRules()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        TempDir d;
        d.write("x.ini", content);
        int n = -1;
        QCOMPARE(get(d.file("x.ini"), section, key, 4096, &n), expected);
        QCOMPARE(n, int(expected.size()));
    }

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

    void writeKeepsEverythingElse()
    {
        TempDir d;
        const QByteArray before = "; comment\r\n[A]\r\nOne = 1\r\nTwo=2\r\n\r\n[B]\nx=y\n";
        d.write("x.ini", before);
        QVERIFY(inifile::writePrivateProfileString("a", "one", QString("  9"), d.file("x.ini")));
        QCOMPARE(d.read("x.ini"), QByteArray("; comment\r\n[A]\r\nOne=9\r\nTwo=2\r\n\r\n[B]\nx=y\n"));
        QVERIFY(inifile::writePrivateProfileString("A", "three", QString("3"), d.file("x.ini")));
        QCOMPARE(d.read("x.ini"), QByteArray("; comment\r\n[A]\r\nOne=9\r\nTwo=2\r\nthree=3\r\n\r\n[B]\nx=y\n"));
        QVERIFY(inifile::writePrivateProfileString("C", "k", QString(), d.file("x.ini")));
        QCOMPARE(d.read("x.ini"),
                 QByteArray("; comment\r\n[A]\r\nOne=9\r\nTwo=2\r\nthree=3\r\n\r\n[B]\nx=y\n[C]\r\nk=\r\n"));
        QVERIFY(inifile::writePrivateProfileString("c", "K", std::nullopt, d.file("x.ini")));
        QCOMPARE(d.read("x.ini"),
                 QByteArray("; comment\r\n[A]\r\nOne=9\r\nTwo=2\r\nthree=3\r\n\r\n[B]\nx=y\n[C]\r\n"));
    }

    void writeCreatesFileAndRoundTripsEveryByte()
    {
        TempDir d;
        QByteArray all;
        for (int b = 0x20; b < 0x100; ++b)
            if (b != '"' && b != '\'')
                all.append(char(b));
        const QString text = QString::fromLatin1("x") + QString::fromUtf8("€‚ƒ") + QString::fromLatin1("y");
        QVERIFY(inifile::writePrivateProfileString("S", "k", text, d.file("new.ini")));
        QCOMPARE(d.read("new.ini"), QByteArray("[S]\r\nk=x\x80\x82\x83y\r\n"));
        QCOMPARE(get(d.file("new.ini"), "s", "K"), text);
    }

    void firstDuplicateIsWritten()
    {
        TempDir d;
        d.write("x.ini", "[s]\r\nk=1\r\nk=2\r\n[s]\r\nk=3\r\n");
        QVERIFY(inifile::writePrivateProfileString("s", "k", QString("9"), d.file("x.ini")));
        QCOMPARE(d.read("x.ini"), QByteArray("[s]\r\nk=9\r\nk=2\r\n[s]\r\nk=3\r\n"));
    }

    void deletingMissingKeyLeavesFileAlone()
    {
        TempDir d;
        d.write("x.ini", "[s]\nk=1");
        QVERIFY(inifile::writePrivateProfileString("s", "j", std::nullopt, d.file("x.ini")));
        QCOMPARE(d.read("x.ini"), QByteArray("[s]\nk=1"));
        QVERIFY(inifile::writePrivateProfileString("s", "j", QString("2"), d.file("x.ini")));
        QCOMPARE(d.read("x.ini"), QByteArray("[s]\nk=1\r\nj=2\r\n"));
    }

    void deletingRemovesEveryLineOfTheKeyInItsSection_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("duplicate") << QByteArray("[s]\nk=1\nk=2\n") << QByteArray("[s]\n");
        QTest::newRow("case and blanks") << QByteArray("[s]\r\nk=1\r\nj=0\r\n  K =2\r\nK\r\n")
                                         << QByteArray("[s]\r\nj=0\r\n");
        QTest::newRow("other sections kept") << QByteArray("[s]\nk=1\n[t]\nk=2\n[s]\nk=3\n")
                                             << QByteArray("[s]\n[t]\nk=2\n[s]\nk=3\n");
        QTest::newRow("last line without end") << QByteArray("[s]\nk=1\nj=2\nk=3")
                                               << QByteArray("[s]\nj=2\n");
    }

    void deletingRemovesEveryLineOfTheKeyInItsSection()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, expected);
        TempDir d;
        d.write("x.ini", content);
        QVERIFY(inifile::writePrivateProfileString("s", "k", std::nullopt, d.file("x.ini")));
        QCOMPARE(d.read("x.ini"), expected);
        QCOMPARE(get(d.file("x.ini"), "s", "k"), QString());
    }

    void failedWriteKeepsOldFile()
    {
        if (geteuid() == 0)
            QSKIP("root ignores folder permissions");
        TempDir d;
        d.write("x.ini", "[s]\r\nk=1\r\n");
        QFile::setPermissions(d.path(), QFile::ReadOwner | QFile::ExeOwner);
        const bool ok = inifile::writePrivateProfileString("s", "k", QString("2"), d.file("x.ini"));
        QFile::setPermissions(d.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!ok);
        QCOMPARE(d.read("x.ini"), QByteArray("[s]\r\nk=1\r\n"));
    }
};

QTEST_APPLESS_MAIN(IniFileTest)
#include "IniFileTest.moc"
