#pragma once
// For a test program built once per edition (…_fi, and …_sv with
// LUMORA_TEST_SWEDISH defined): the edition's wording of a text, with both
// wordings side by side in the test.
#include <QString>

namespace edition {
#ifdef LUMORA_TEST_SWEDISH
constexpr bool kSwedish = true;
#else
constexpr bool kSwedish = false;
#endif

inline QString pick(const char* fi, const char* sv) { return QString::fromUtf8(kSwedish ? sv : fi); }

// The reasons a save was refused that every data file's report ends with.
inline QString fileTooLarge() { return pick("Tiedosto on liian suuri", "Filen är för stor"); }
inline QString fileNotRead()
{
    return pick("Tiedostoa ei voitu lukea, joten sitä ei korvattu", "Filen kunde inte läsas och ersattes därför inte");
}
} // namespace edition
