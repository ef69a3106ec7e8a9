/*
 * Gives the folder that holds the index file: the path set by setWindowsDirectory, or "lumora"
 * under the XDG config folder. Either way makePrivateFolder is called on it and a trailing "/" is
 * added.
 */
#include "platform/WindowsDirectory.h"

#include "platform/DataFile.h"

#include <QDir>
#include <QStandardPaths>

namespace {
// An empty value means no override is set, so the XDG default applies.
QString g_override;
}

QString windowsDirectory()
{
    QString dir = g_override;
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/lumora");
    makePrivateFolder(dir);
    // The slash is added after the folder is made, so callers can append a file name directly.
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

void setWindowsDirectory(const QString& path) { g_override = path; }
