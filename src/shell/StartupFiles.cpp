/*
 * Lists the data files read at start-up: the index file first, then the fixed names, then one file
 * per profile in menu order. It also reports the ones that cannot be read.
 */
#include "shell/StartupFiles.h"

#include "platform/DataFile.h"
#include "settings/Profiles.h"

QStringList startupDataFiles(const AppPaths& paths)
{
    QStringList files{paths.indexFile};
    for (const char* name : {"vastaan.dat", "loki.txt", "vakiot.dat"})
        files << paths.dataFolder + QLatin1String(name);
    for (Profile p : kProfilesInMenuOrder)
        files << paths.dataFolder + profileFileName(p);
    return files;
}

int reportUnreadableStartupFiles(const AppPaths& paths) { return reportUnreadableDataFiles(startupDataFiles(paths)); }
