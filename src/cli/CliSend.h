#pragma once
#include "cli/CliOptions.h"

#include <QString>

#include <functional>

// Where lumora-send writes: result lines and dry-run lines to `out`, every
// other word to `err`; each call is one line without its line end.
struct CliOutput {
    std::function<void(const QString&)> out;
    std::function<void(const QString&)> err;
};

// Exit statuses of lumora-send.
enum CliExit : int {
    AllAccepted = 0, // every recipient's message was accepted (or a dry run ended well)
    SomeFailed = 1,  // at least one recipient was not accepted or not reached
    NotSent = 2,     // nothing was sent: a mistake or an error before the first recipient
};

// Runs one send from the command line with the window's core: the data folder
// and index file the window uses, the chosen profile, the recipients chosen
// from the directory (or typed numbers), the send driver and its transports,
// and the log lines appended to "loki.txt" under the window's lock. Result
// lines are the panel's lines, one per recipient, then a "not sent" line for
// each recipient an error kept it from.
int runCommandLineSend(const CliOptions& options, const CliOutput& output);
