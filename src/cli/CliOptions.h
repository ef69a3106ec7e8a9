#pragma once
#include <QString>
#include <QStringList>

#include <optional>

// What the command line of lumora-send asks for.
struct CliOptions {
    enum class Selection { None, To, Group, Marked };

    bool help = false;
    bool version = false;
    bool dryRun = false;
    QString lang;                  // "fi", "sv" or empty (the dispatcher chose by it)
    QString profile;               // a profile file name in the data folder, or a path; empty: the active one
    std::optional<QString> sender; // none: the sender number stored by the window
    Selection selection = Selection::None;
    QStringList to;     // numbers
    QStringList groups; // group names
    std::optional<QString> message;
    QString messageFile; // "-" or empty with no --message: standard input
    QString passwordFile;
    QString pinFile; // the SIM's PIN for the AT profile
};

// Reads the arguments after the program name. --to and --group take every
// following argument up to the next option. Nothing on a mistake, with
// *error saying what is wrong in the edition's words.
std::optional<CliOptions> parseCliOptions(const QStringList& args, QString* error);
