#pragma once
#include <QString>
#include <QStringList>

#include <optional>

// Opens help in a viewer as a separate process; the program never waits for
// the viewer and has nothing to do when it cannot be started.
class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    // Opens the program's help file. Returns whether a viewer process was started.
    virtual bool showHelpFile(const QString& path) = 0;
    // Opens the help viewer's own guide to using help.
    virtual bool showHelpGuide() = 0;
    // Opens the help file at a topic (an anchor name in it); a viewer that
    // cannot go to a topic opens the file at its start.
    virtual bool showHelpTopic(const QString& path, const QString& topic)
    {
        (void)topic;
        return showHelpFile(path);
    }
};

// The help file an edition opens in the data folder (which ends in a
// separator): its own, lumora_fi.hlp or lumora_sv.hlp for the language "fi" or
// "sv", when the folder has it, else lumora.hlp, the one name both editions
// have always opened (a user may have put their own help there).
QString helpFileIn(const QString& dataFolder, const QString& language);

HelpViewer& helpViewer();
// Installs the viewer (nullptr: the desktop viewer). The caller keeps ownership.
void setHelpViewer(HelpViewer* viewer);
// The language ("fi" or "sv") in which the desktop viewer shows its guide and
// its own words: the edition's. Empty lets the viewer choose by the locale.
void setHelpLanguage(const QString& language);

// The desktop's viewer. Lumora's own viewer, lumora-help, is used when it is
// found: it reads the help file's HTML in either of its character sets and has
// a built-in guide in both editions' languages. Without it the help file is
// opened with the default application for its type ("xdg-open") and the guide
// is the desktop help browser's start page ("yelp").
class DesktopHelpViewer : public HelpViewer {
public:
    // viewerFolders: the folders searched for lumora-help, in order. By
    // default those of helpViewerFolders() and then PATH; an empty list never
    // finds it.
    explicit DesktopHelpViewer(const QString& opener = QStringLiteral("xdg-open"),
                               const QStringList& guideCommand = {QStringLiteral("yelp")},
                               std::optional<QStringList> viewerFolders = std::nullopt);
    bool showHelpFile(const QString& path) override;
    bool showHelpGuide() override;
    bool showHelpTopic(const QString& path, const QString& topic) override;
    void setLanguage(const QString& language) { m_language = language; }

    // The command lines the two operations start, program first; empty when
    // there is nothing to start.
    QStringList helpFileCommand(const QString& path, const QString& topic = QString()) const;
    QStringList helpGuideCommand() const;
    // The lumora-help executable that would be used, or empty.
    QString findLumoraHelp() const;

private:
    QStringList languageArguments() const;

    QString m_opener;
    QStringList m_guideCommand;
    std::optional<QStringList> m_viewerFolders;
    QString m_language;
};

// Where lumora-help lives relative to the running program: beside it, in the
// build tree (build/src/shell/lumoraf and build/tools/helpviewer/lumora-help),
// in libexec/lumora of the installation the program runs from, and in the
// configured installation prefix's libexec/lumora and bin.
QStringList helpViewerFolders();
