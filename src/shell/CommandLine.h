#pragma once
#include <QString>
#include <QStringList>

struct ShellTexts;

// What the command line asks for, decided before the window system is touched,
// so that --help and --version answer also where there is no display.
struct CommandLineAnswer {
    bool startWindow = true; // false: print and end with exitCode
    int exitCode = 0;
    QString out; // for standard output
    QString err; // for standard error
};

// args: the arguments after the program name.
CommandLineAnswer answerCommandLine(const QStringList& args, const ShellTexts& texts);

// Whether the window system the program would start on can be reached by what
// the environment names: an X display (DISPLAY) or a Wayland one
// (WAYLAND_DISPLAY) for the desktop platforms, nothing for a platform that
// needs no display (QT_QPA_PLATFORM=offscreen, vnc, ...).
bool displayNamed(const QString& qpaPlatform, const QString& display, const QString& waylandDisplay);
