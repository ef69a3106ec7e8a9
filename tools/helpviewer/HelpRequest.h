#pragma once
#include <QString>
#include <QStringList>

// What lumora-help was asked to show:
//   lumora-help [--lang fi|sv] [--topic NAME] FILE
//                                        the help file FILE, at its anchor NAME
//   lumora-help [--lang fi|sv] --guide   the built-in guide to using help
struct HelpRequest {
    bool guide = false;
    bool usage = false; // --help or -h: print the usage and end
    QString file;
    QString language; // as given with --lang, or empty
    QString topic;    // as given with --topic, or empty: the file's start
    QString error;    // non-empty: the arguments were wrong; show usage
};

// args without the program name.
HelpRequest parseHelpArguments(const QStringList& args);

QString helpUsage();
