/*
 * Starts help viewers as detached processes. DesktopHelpViewer prefers lumora-help, searched in
 * given folders or else the program's own folders and then PATH, and builds its command from
 * language, topic and path; without it, files go to the opener command and the guide to the guide
 * command when that is on PATH. A global pointer selects the active viewer, falling back to one
 * shared desktop instance whose language setHelpLanguage sets.
 */
#include "platform/HelpViewer.h"

#include "config-lumora.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {
const QString kLumoraHelp = QStringLiteral("lumora-help");

bool startDetached(const QStringList& command)
{
    // An empty command starts nothing and counts as failure; the first word is the program, the
    // rest its arguments.
    return !command.isEmpty() && QProcess::startDetached(command.first(), command.mid(1));
}
} // namespace

DesktopHelpViewer::DesktopHelpViewer(const QString& opener, const QStringList& guideCommand,
                                     std::optional<QStringList> viewerFolders)
    : m_opener(opener), m_guideCommand(guideCommand), m_viewerFolders(std::move(viewerFolders))
{
}

QString DesktopHelpViewer::findLumoraHelp() const
{
    // An explicit folder list, even an empty one, replaces the default search entirely; empty
    // means lumora-help is never used.
    if (m_viewerFolders)
        return m_viewerFolders->isEmpty() ? QString() : QStandardPaths::findExecutable(kLumoraHelp, *m_viewerFolders);
    const QString own = QStandardPaths::findExecutable(kLumoraHelp, helpViewerFolders());
    return own.isEmpty() ? QStandardPaths::findExecutable(kLumoraHelp) : own;
}

QStringList DesktopHelpViewer::languageArguments() const
{
    if (m_language.isEmpty())
        return {};
    return {QStringLiteral("--lang"), m_language};
}

QStringList DesktopHelpViewer::helpFileCommand(const QString& path, const QString& topic) const
{
    if (const QString viewer = findLumoraHelp(); !viewer.isEmpty()) {
        QStringList command = QStringList{viewer} + languageArguments();
        if (!topic.isEmpty())
            command << QStringLiteral("--topic") << topic;
        // "--" keeps a path that begins with "-" a path.
        return command + QStringList{QStringLiteral("--"), path};
    }
    return {m_opener, path};
}

QStringList DesktopHelpViewer::helpGuideCommand() const
{
    if (const QString viewer = findLumoraHelp(); !viewer.isEmpty())
        return QStringList{viewer} + languageArguments() + QStringList{QStringLiteral("--guide")};
    // Without lumora-help, the guide command is used only when its program is found on PATH, else
    // there is nothing to start.
    if (m_guideCommand.isEmpty() || QStandardPaths::findExecutable(m_guideCommand.first()).isEmpty())
        return {};
    return m_guideCommand;
}

bool DesktopHelpViewer::showHelpFile(const QString& path) { return startDetached(helpFileCommand(path)); }

bool DesktopHelpViewer::showHelpGuide() { return startDetached(helpGuideCommand()); }

bool DesktopHelpViewer::showHelpTopic(const QString& path, const QString& topic)
{
    return startDetached(helpFileCommand(path, topic));
}

QString helpFileIn(const QString& dataFolder, const QString& language)
{
    QString own = dataFolder + QStringLiteral("lumora_%1.hlp").arg(language);
    // Example: folder "/d/" with "fi" tries "/d/lumora_fi.hlp"; an empty language skips straight
    // to "/d/lumora.hlp".
    if (!language.isEmpty() && QFileInfo::exists(own))
        return own;
    return dataFolder + QStringLiteral("lumora.hlp");
}

QStringList helpViewerFolders()
{
    QStringList folders;
    if (QCoreApplication::instance()) {
        const QDir here(QCoreApplication::applicationDirPath());
        folders << here.path() << QDir::cleanPath(here.filePath(QStringLiteral("../../tools/helpviewer")))
                << QDir::cleanPath(here.filePath(QStringLiteral("../" LUMORA_LIBEXECDIR_RELATIVE "/lumora")));
    }
    folders << QStringLiteral(LUMORA_LIBEXECDIR "/lumora") << QStringLiteral(LUMORA_BINDIR);
    folders.removeDuplicates();
    return folders;
}

namespace {
DesktopHelpViewer g_desktop;
HelpViewer* g_viewer = &g_desktop;
} // namespace

HelpViewer& helpViewer() { return *g_viewer; }
// Passing nullptr restores the built-in desktop viewer, so helpViewer() never dereferences null.
void setHelpViewer(HelpViewer* viewer) { g_viewer = viewer ? viewer : &g_desktop; }
void setHelpLanguage(const QString& language) { g_desktop.setLanguage(language); }
