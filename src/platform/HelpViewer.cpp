#include "platform/HelpViewer.h"

#include <QProcess>
#include <QStandardPaths>

DesktopHelpViewer::DesktopHelpViewer(const QString& opener, const QStringList& guideCommand)
    : m_opener(opener), m_guideCommand(guideCommand)
{
}

bool DesktopHelpViewer::showHelpFile(const QString& path) { return QProcess::startDetached(m_opener, {path}); }

bool DesktopHelpViewer::showHelpGuide()
{
    if (m_guideCommand.isEmpty() || QStandardPaths::findExecutable(m_guideCommand.first()).isEmpty())
        return false;
    return QProcess::startDetached(m_guideCommand.first(), m_guideCommand.mid(1));
}

namespace {
DesktopHelpViewer g_desktop;
HelpViewer* g_viewer = &g_desktop;
} // namespace

HelpViewer& helpViewer() { return *g_viewer; }
void setHelpViewer(HelpViewer* viewer) { g_viewer = viewer ? viewer : &g_desktop; }
