#include "settings/Profiles.h"

#include "settings/SettingsStore.h"

QString profileFileName(Profile profile)
{
    switch (profile) {
    case Profile::Tcp: return QStringLiteral("tcp.ini");
    case Profile::Dms: return QStringLiteral("dms.ini");
    case Profile::Gsm: return QStringLiteral("gsm.ini");
    case Profile::Dtp: return QStringLiteral("DTP2.ini");
    case Profile::Own: return QStringLiteral("asetus.ini");
    }
    return QStringLiteral("asetus.ini");
}

Profile profileForStoredName(const QString& asetustiedosto)
{
    if (asetustiedosto.size() < 3)
        return Profile::Own;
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
    p.dataFolder = dataFolderFromPolku(ReadSetting(kMainSection, QStringLiteral("polku"), p.indexFile));
    return p;
}

namespace {
AppPaths g_paths;
}

const AppPaths& appPaths() { return g_paths; }
void setAppPaths(const AppPaths& paths) { g_paths = paths; }

QString activeProfilePath()
{
    return g_paths.dataFolder + ReadSetting(kMainSection, QStringLiteral("Asetustiedosto"), g_paths.indexFile);
}
