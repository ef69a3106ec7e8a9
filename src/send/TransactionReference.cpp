/*
 * Advances the UCP transaction reference kept under "Referenssi" in the index file: reads the last
 * one, stores the next and returns it, so consecutive calls give consecutive references.
 */
#include "send/TransactionReference.h"

#include "send/Ucp.h"
#include "settings/Profiles.h"
#include "settings/SettingsStore.h"

QString NextReference(const QString& indexFile)
{
    const QString reference = referenceAfter(ReadSetting(kMainSection, QStringLiteral("Referenssi"), indexFile));
    WriteSetting(kMainSection, QStringLiteral("Referenssi"), reference, indexFile);
    return reference;
}

QString NextReference() { return NextReference(appPaths().indexFile); }
