#pragma once
#include <QString>
#include <QStringList>

// Opens help in the desktop's viewer as a separate process; the program never
// waits for the viewer and has nothing to do when it cannot be started.
class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    // Opens the program's help file. Returns whether a viewer process was started.
    virtual bool showHelpFile(const QString& path) = 0;
    // Opens the help viewer's own guide to using help.
    virtual bool showHelpGuide() = 0;
};

HelpViewer& helpViewer();
// Installs the viewer (nullptr: the desktop viewer). The caller keeps ownership.
void setHelpViewer(HelpViewer* viewer);

// The desktop's viewer: the help file is opened with the default application for
// its type ("xdg-open"); the guide is the desktop help browser's start page
// ("yelp"), which explains how to use help.
class DesktopHelpViewer : public HelpViewer {
public:
    explicit DesktopHelpViewer(const QString& opener = QStringLiteral("xdg-open"),
                               const QStringList& guideCommand = {QStringLiteral("yelp")});
    bool showHelpFile(const QString& path) override;
    bool showHelpGuide() override;

private:
    QString m_opener;
    QStringList m_guideCommand;
};
