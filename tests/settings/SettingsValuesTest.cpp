/*
 * Data-driven tests for turning settings text into values. leadingNumber reads a numeric prefix,
 * and leadingNumberText writes that number back in its shortest form. The option helpers map text
 * to a zero-based index, or to nullopt when the text is outside their accepted set. stopBitsText
 * is checked to be the inverse of stopBitsOption. portNumber is expected to accept COM followed by
 * one digit in any letter case.
 */
#include "settings/SettingsValues.h"

#include <QTest>

using OptInt = std::optional<int>;
// Registering the optional lets it serve as a column type for newRow and QFETCH.
Q_DECLARE_METATYPE(OptInt)

namespace {
// Returns nullopt already typed as OptInt, so each row streams the column's exact type rather than
// std::nullopt_t.
OptInt none() { return std::nullopt; }
} // namespace

class SettingsValuesTest : public QObject {
    Q_OBJECT
private slots:
    void leadingNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("number");
        QTest::addColumn<QString>("asText");
        // Each row gives the text, the number its leading prefix yields, and that number written
        // back without trailing zeros. Reading stops at the first character that can't continue a
        // number, so "12s" gives 12 and "1,5" gives 1.
        QTest::newRow("integer") << "30" << 30.0 << "30";
        QTest::newRow("empty") << "" << 0.0 << "0";
        QTest::newRow("letters") << "abc" << 0.0 << "0";
        QTest::newRow("trailing letters") << "12s" << 12.0 << "12";
        // Blanks are skipped even between digits, so " 1 2 " reads as 12.
        QTest::newRow("blanks inside") << " 1 2 " << 12.0 << "12";
        QTest::newRow("decimal") << "1.5" << 1.5 << "1.5";
        QTest::newRow("trailing zero") << "1.50" << 1.5 << "1.5";
        QTest::newRow("comma stops") << "1,5" << 1.0 << "1";
        QTest::newRow("negative") << "-4" << -4.0 << "-4";
        QTest::newRow("plus") << "+7x" << 7.0 << "7";
        QTest::newRow("point only") << "." << 0.0 << "0";
        QTest::newRow("leading point") << ".5" << 0.5 << "0.5";
        // An exponent counts only when digits follow the e; "3e" stops before the e and gives 3.
        QTest::newRow("exponent") << "1e2" << 100.0 << "100";
        QTest::newRow("bare e") << "3e" << 3.0 << "3";
        // A lone sign or point has no digits and reads as 0, like empty text.
        QTest::newRow("sign only") << "-" << 0.0 << "0";
    }
    void leadingNumbers()
    {
        QFETCH(QString, text);
        QFETCH(double, number);
        QFETCH(QString, asText);
        QCOMPARE(leadingNumber(text), number);
        QCOMPARE(leadingNumberText(text), asText);
    }

    void options_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("value");
        QTest::addColumn<OptInt>("option");
        // The group names which helper to call. The expected value is a zero-based index, or none
        // where the helper rejects the text.
        QTest::newRow("parity 0") << "parity"
                                  << "0" << OptInt(0);
        QTest::newRow("parity 4") << "parity"
                                  << "4" << OptInt(4);
        QTest::newRow("parity 5") << "parity"
                                  << "5" << none();
        QTest::newRow("parity 9") << "parity"
                                  << "9" << none();
        QTest::newRow("parity -1") << "parity"
                                   << "-1" << none();
        // Parity must be a whole number from 0 to 4, yet empty text maps to index 0.
        QTest::newRow("parity 1.5") << "parity"
                                    << "1.5" << none();
        QTest::newRow("parity empty") << "parity"
                                      << "" << OptInt(0);
        // Data bits 4 to 8 map to indexes 0 to 4. Unlike parity, empty text is rejected.
        QTest::newRow("data 4") << "data"
                                << "4" << OptInt(0);
        QTest::newRow("data 8") << "data"
                                << "8" << OptInt(4);
        QTest::newRow("data 3") << "data"
                                << "3" << none();
        QTest::newRow("data 9") << "data"
                                << "9" << none();
        QTest::newRow("data empty") << "data"
                                    << "" << none();
        QTest::newRow("stop 1") << "stop"
                                << "1" << OptInt(0);
        // Only the exact values 1, 1.5 and 2 are accepted, as indexes 0, 1 and 2; "1.2" is
        // rejected.
        QTest::newRow("stop 1.5") << "stop"
                                  << "1.5" << OptInt(1);
        QTest::newRow("stop 2") << "stop"
                                << "2" << OptInt(2);
        QTest::newRow("stop 7") << "stop"
                                << "7" << none();
        QTest::newRow("stop 1.2") << "stop"
                                  << "1.2" << none();
        QTest::newRow("stop empty") << "stop"
                                    << "" << none();
        QTest::newRow("flow 0") << "flow"
                                << "0" << OptInt(0);
        QTest::newRow("flow 3") << "flow"
                                << "3" << OptInt(3);
        QTest::newRow("flow 4") << "flow"
                                << "4" << none();
        // Centre counts from 1, so 1 to 4 map to indexes 0 to 3 and 0 is rejected.
        QTest::newRow("centre 1") << "centre"
                                  << "1" << OptInt(0);
        QTest::newRow("centre 4") << "centre"
                                  << "4" << OptInt(3);
        QTest::newRow("centre 0") << "centre"
                                  << "0" << none();
        QTest::newRow("centre 5") << "centre"
                                  << "5" << none();
    }
    void options()
    {
        QFETCH(QString, group);
        QFETCH(QString, value);
        QFETCH(OptInt, option);
        OptInt got;
        // Any group not named here falls through to centreOption, so a misspelled group in the
        // data would test centre.
        if (group == "parity")
            got = parityOption(value);
        else if (group == "data")
            got = dataBitsOption(value);
        else if (group == "stop")
            got = stopBitsOption(value);
        else if (group == "flow")
            got = flowControlOption(value);
        else
            got = centreOption(value);
        QCOMPARE(got, option);
    }

    void stopBitsWrittenBack()
    {
        QCOMPARE(stopBitsText(0), QString("1"));
        QCOMPARE(stopBitsText(1), QString("1.5"));
        QCOMPARE(stopBitsText(2), QString("2"));
        // Writing each of the three indexes as text and parsing it again must return the same
        // index.
        for (int k = 0; k < 3; ++k)
            QCOMPARE(stopBitsOption(stopBitsText(k)), OptInt(k));
    }

    void portNames_data()
    {
        QTest::addColumn<QString>("portti");
        QTest::addColumn<int>("port"); // -1: not a port name
        // The port digit must be a single character after COM; two digits, other prefixes or a
        // missing digit give -1.
        QTest::newRow("COM1") << "COM1" << 1;
        QTest::newRow("COM4") << "COM4" << 4;
        QTest::newRow("lower case") << "com3" << 3;
        QTest::newRow("COM0") << "COM0" << 0; // a name, but the port refuses 0
        QTest::newRow("COM12") << "COM12" << -1;
        QTest::newRow("ttyS0") << "ttyS0" << -1;
        QTest::newRow("LPT1") << "LPT1" << -1;
        QTest::newRow("COMx") << "COMx" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void portNames()
    {
        QFETCH(QString, portti);
        QFETCH(int, port);
        const auto n = portNumber(portti);
        // A missing result maps to -1 and the number is cast to int, so both outcomes compare
        // against the int column.
        QCOMPARE(n ? int(*n) : -1, port);
    }
};

QTEST_APPLESS_MAIN(SettingsValuesTest)
#include "SettingsValuesTest.moc"
