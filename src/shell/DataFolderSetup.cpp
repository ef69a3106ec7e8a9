/*
 * Decides at start-up which data folder the program uses. settleDataFolder checks the folder in
 * paths: a missing one may be created on the user's word and filled by the first-run step; a
 * refused or failed creation, or an unusable folder, falls back to the default folder through
 * useDefaultFolder. That helper creates the default folder privately, fills it only when empty,
 * and stores it as "polku" only when the named folder was unusable and the index file may be
 * written. firstRunStep finds the external helper, and runFirstRunStep runs it, reporting failures
 * only on standard error.
 */
#include "shell/DataFolderSetup.h"

#include "config-lumora.h"
#include "platform/DataFile.h"
#include "platform/MessageBox.h"
#include "settings/SettingsStore.h"
#include "shell/ShellTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
QString shown(const QString& folder) { return QDir::toNativeSeparators(folder); }

// The index file may be written when it is missing or an ordinary file that can
// be read; a file that cannot be read is never overwritten.
bool indexFileTakesPolku(const QString& indexFile)
{
    const QFileInfo info(indexFile);
    // A dangling symlink reports exists() as false; checking isSymLink as well keeps such a link
    // from counting as missing, and isFile then rejects it, so nothing is written through it.
    if (!info.exists() && !info.isSymLink())
        return true;
    return info.isFile() && info.isReadable();
}

void runFirstRunStep(const QString& folder)
{
    const QString step = firstRunStep();
    if (step.isEmpty()) {
        std::fprintf(stderr, "lumora: no first-run step found; the data folder %s stays empty\n", qPrintable(folder));
        return;
    }
    // The edition constant "RUOTSI" gives "sv"; any other value gives "fi".
    const QString edition = shellTexts().editionConstant == QLatin1String("RUOTSI") ? QStringLiteral("sv")
                                                                                    : QStringLiteral("fi");
    QProcess process;
    // The step's errors go to the program's standard error and its output is discarded.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(step, {QStringLiteral("--edition"), edition, QStringLiteral("--data-only"), folder});
    // Waits at most 60000 ms; a timeout, a crash or a nonzero exit only prints a line, and the
    // folder is used as it is.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        std::fprintf(stderr, "lumora: the first-run step %s did not finish for %s\n", qPrintable(step),
                     qPrintable(folder));
}

bool useDefaultFolder(AppPaths& paths, bool storeAsPolku)
{
    const ShellTexts& t = shellTexts();
    const QString folder = defaultDataFolder();
    QString reason;
    // The reason stays empty when the folder was made but is not usable, so the text for EACCES
    // stands in.
    if (!makePrivateFolder(folder, &reason) || dataFolderState(folder) != DataFolderState::Usable) {
        if (reason.isEmpty())
            reason = fileErrorText(EACCES);
        showMessage(t.dataFolderUnusable.arg(shown(folder), reason), MsgIcon::Critical);
        return false;
    }
    // A default folder that already holds files is never refilled.
    if (folderIsEmpty(folder))
        runFirstRunStep(folder);
    paths.dataFolder = folder;
    // The write is tried only when storing is wanted and the index file passes the check; a
    // nonzero result counts as stored, and the message says which happened.
    const bool stored = storeAsPolku && indexFileTakesPolku(paths.indexFile) &&
                        WriteSetting(kMainSection, QStringLiteral("polku"), folder, paths.indexFile) != 0;
    showMessage(stored ? t.dataFolderDefaultSaved.arg(shown(paths.indexFile), shown(folder))
                       : t.dataFolderDefaultThisRun.arg(shown(folder)),
                MsgIcon::Information);
    return true;
}
} // namespace

QString firstRunStep()
{
    // The environment variable overrides the installed helper, even when it names no executable
    // file.
    const QString fromEnvironment = qEnvironmentVariable("LUMORA_FIRST_RUN");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    // The path relative to the executable comes first, so a moved installation finds its own
    // helper before the configured absolute one.
    const QStringList candidates{
        QCoreApplication::applicationDirPath() +
            QStringLiteral("/../" LUMORA_LIBEXECDIR_RELATIVE "/lumora/lumora-first-run"),
        QStringLiteral(LUMORA_LIBEXECDIR "/lumora/lumora-first-run"),
    };
    // The first executable candidate wins; cleanPath removes the "/.." step from the relative one.
    for (const QString& c : candidates)
        if (QFileInfo(c).isExecutable())
            return QDir::cleanPath(c);
    return QString();
}

bool settleDataFolder(AppPaths& paths)
{
    const ShellTexts& t = shellTexts();
    switch (dataFolderState(paths.dataFolder)) {
    case DataFolderState::Usable: return true;
    case DataFolderState::Missing: {
        const QString fallback = defaultDataFolder();
        // The question names both the missing folder and the default that is used otherwise.
        if (showMessage(t.dataFolderCreate.arg(shown(paths.dataFolder), shown(fallback)), MsgIcon::Question,
                        MsgButtons::YesNo) == MsgAnswer::Yes) {
            QString reason;
            if (makePrivateFolder(paths.dataFolder, &reason)) {
                // A folder just created is empty, so the step runs without an emptiness check.
                runFirstRunStep(paths.dataFolder);
                return true;
            }
            showMessage(t.dataFolderNotCreated.arg(shown(paths.dataFolder), reason));
        }
        // The user's "polku" stays: the folder may be on a drive that is not
        // there today.
        return useDefaultFolder(paths, false);
    }
    case DataFolderState::Unusable: break;
    }
    // An unusable folder is replaced by the default, and the default is stored as "polku" when
    // possible.
    return useDefaultFolder(paths, true);
}
