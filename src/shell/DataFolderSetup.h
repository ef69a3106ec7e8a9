#pragma once
#include "settings/Profiles.h"

// Settles the data folder at start-up, before any data file is opened. A
// "polku" that names a usable folder is taken as it is. For a missing folder the
// user is asked whether to make it; otherwise, and when there is no usable
// "polku" at all, the default folder is used: made private when new, filled by
// the first-run step when empty, and stored as "polku" when the index file can
// take it. The user is told once. Files are only ever written into the data
// folder and the index file's folder.
// Returns false (after saying why) when no folder at all can be used.
bool settleDataFolder(AppPaths& paths);

// The first-run step that fills a new data folder: $LUMORA_FIRST_RUN when set,
// else libexec/lumora/lumora-first-run of this installation. Empty when none.
QString firstRunStep();
