/*
 * Shows the not-saved message, with the file path in native separators.
 */
#include "settings/SettingsMessages.h"

#include "platform/MessageBox.h"

#include <QDir>

void reportSettingsNotSaved(const QString& file)
{
    showMessage(settingsMessageTexts().notSaved.arg(QDir::toNativeSeparators(file)), MsgIcon::Exclamation);
}
