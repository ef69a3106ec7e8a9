/*
 * Maps each profile to its file and a stored "Asetustiedosto" name back to a profile, derives the
 * index file and data folder from the windows directory and "polku", and judges whether a data
 * folder can be used. The paths live in the process-wide g_paths, which setAppPaths fills and also
 * passes to Comm1. Until setAppPaths runs, appPaths() and activeProfilePath() work with empty
 * paths. activeProfilePath rereads the index file on every call.
 */
#include "settings/Profiles.h"

#include "platform/Comm1.h"
#include "settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

QString profileFileName(Profile profile)
{
    switch (profile) {
    case Profile::Tcp: return QStringLiteral("tcp.ini");
    case Profile::Dms: return QStringLiteral("dms.ini");
    case Profile::Gsm: return QStringLiteral("gsm.ini");
    case Profile::Dtp: return QStringLiteral("DTP2.ini");
    case Profile::Own: return QStringLiteral("asetus.ini");
    case Profile::At: return QStringLiteral("at.ini");
    }
    // Reached only for a value outside the enumerators, such as a cast integer; it falls back to
    // the own profile's file.
    return QStringLiteral("asetus.ini");
}

Profile profileForStoredName(const QString& asetustiedosto)
{
    // A name the older profiles never used, so matching it first changes
    // nothing a stored value meant before.
    if (asetustiedosto.compare(QLatin1String("at.ini"), Qt::CaseInsensitive) == 0)
        return Profile::At;
    // Names such as "" or "at" end here as the own profile; "at.ini" is already matched above in
    // any case.
    if (asetustiedosto.size() < 3)
        return Profile::Own;
    // Only the head counts: "gsm.ini" gives "GSM", "DTP2.ini" gives "DTP", "tcpip.ini" gives
    // "TCP".
    const QString head = asetustiedosto.left(3).toUpper();
    if (head == QLatin1String("TCP"))
        return Profile::Tcp;
    if (head == QLatin1String("DMS"))
        return Profile::Dms;
    if (head == QLatin1String("GSM"))
        return Profile::Gsm;
    if (head == QLatin1String("DTP"))
        return Profile::Dtp;
    return Profile::Own;
}

QString dataFolderFromPolku(const QString& polku)
{
    QString folder = polku;
    // A QString can carry NUL, so the value is cut as ReadSetting cuts it: "/data\0xx" becomes
    // "/data/".
    const qsizetype nul = folder.indexOf(QChar(0));
    if (nul >= 0)
        folder.truncate(nul);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

AppPaths locateAppPaths(const QString& windowsDirectory)
{
    AppPaths p;
    QString dir = windowsDirectory;
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    p.indexFile = dir + kIndexFileName;
    // A missing "polku" reads as "", which becomes "/", and dataFolderState reports that as
    // Unusable.
    p.dataFolder = dataFolderFromPolku(ReadSetting(kMainSection, QStringLiteral("polku"), p.indexFile));
    return p;
}

DataFolderState dataFolderState(const QString& dataFolder)
{
    // "/" alone is what a missing or empty "polku" gives; the program's files
    // never belong in the root folder.
    if (dataFolder.isEmpty() || QDir::cleanPath(dataFolder) == QLatin1String("/"))
        return DataFolderState::Unusable;
    // Control characters and DEL mark a garbled path as Unusable before the file system is asked.
    for (const QChar c : dataFolder)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return DataFolderState::Unusable;
    const QByteArray path = QFile::encodeName(dataFolder);
    struct stat st;
    if (::stat(path.constData(), &st) != 0) {
        // Only an absolute path that does not exist counts as Missing; a relative one, or any
        // other stat error such as permission denied, is Unusable.
        if (errno == ENOENT && dataFolder.startsWith(QLatin1Char('/')))
            return DataFolderState::Missing;
        return DataFolderState::Unusable;
    }
    // A file, or a folder without write and search permission, cannot hold the program's files.
    if (!S_ISDIR(st.st_mode) || ::access(path.constData(), W_OK | X_OK) != 0)
        return DataFolderState::Unusable;
    return DataFolderState::Usable;
}

QString defaultDataFolder()
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored. cleanPath drops a trailing slash, so "/x/" gives
    // "/x/lumora/".
    if (base.isEmpty() || !base.startsWith(QLatin1Char('/')))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base) + QStringLiteral("/lumora/");
}

bool folderIsEmpty(const QString& folder)
{
    // Hidden and system entries count as content; only "." and ".." are left out.
    return QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

namespace {
AppPaths g_paths;
}

const AppPaths& appPaths() { return g_paths; }
void setAppPaths(const AppPaths& paths)
{
    g_paths = paths;
    // The serial component maps port numbers to devices through the index file.
    Comm1::setDefaultIndexFile(paths.indexFile);
}

QString activeProfilePath()
{
    // Plain concatenation relies on the data folder ending in "/". A missing key yields the folder
    // itself.
    return g_paths.dataFolder + ReadSetting(kMainSection, QStringLiteral("Asetustiedosto"), g_paths.indexFile);
}
