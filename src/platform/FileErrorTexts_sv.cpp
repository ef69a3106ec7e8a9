#include "platform/DataFile.h"

namespace {

const FileErrorTexts texts{
    .noSpace = QStringLiteral("Disken är full"),
    .quotaExceeded = QStringLiteral("Diskkvoten är full"),
    .readOnly = QStringLiteral("Disken är skrivskyddad"),
    .noPermission = QStringLiteral("Behörighet saknas"),
    .tooLarge = QStringLiteral("Filen är för stor"),
    .ioError = QStringLiteral("Läs- eller skrivfel på disken"),
    .isFolder = QStringLiteral("Namnet är en mapp och inte en fil"),
    .notFound = QStringLiteral("Filen eller mappen finns inte"),
    .notRegular = QStringLiteral("Namnet är inte en vanlig fil"),
    .notReadBefore = QStringLiteral("Filen kunde inte läsas och ersattes därför inte"),
    .cannotRead = QStringLiteral("Dessa filer kan inte läsas:\n%1\n\nDe sparas inte över, så de förblir som de är."),
};

// Installed before main runs: every failure the file layer reports from then on
// is in this edition's words.
[[maybe_unused]] const bool installed = (setFileErrorTexts(&texts), true);

} // namespace
