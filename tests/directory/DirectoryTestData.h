#pragma once
// Kept for tests outside this folder that still include it by this name;
// the builder itself is tests/support/DirectoryRecords.h.
#include "support/DirectoryRecords.h"
#include "support/TempDir.h"
