#pragma once
// For a test program built once per edition (…_fi, and …_sv with
// LUMORA_TEST_SWEDISH defined): the edition's wording of a text, with both
// wordings side by side in the test.
#include <QString>
#include <QTest>

namespace edition {
#ifdef LUMORA_TEST_SWEDISH
constexpr bool kSwedish = true;
#else
constexpr bool kSwedish = false;
#endif

inline QString pick(const char* fi, const char* sv) { return QString::fromUtf8(kSwedish ? sv : fi); }

// The two ways a data file's save is refused, as rows "unreadable" (the file
// could not be read, so it is never saved over) and "reason" (the words the
// report must hold): a write past the disk's room, and a file not read.
inline void addRefusedSaveRows()
{
    QTest::addColumn<bool>("unreadable");
    QTest::addColumn<QString>("reason");
    QTest::newRow("file too large") << false << pick("Tiedosto on liian suuri", "Filen är för stor");
    QTest::newRow("could not be read") << true
                                       << pick("Tiedostoa ei voitu lukea, joten sitä ei korvattu",
                                               "Filen kunde inte läsas och ersattes därför inte");
}
} // namespace edition
