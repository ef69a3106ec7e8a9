/*
 * Holds the one installed prompt: null until setPasswordPrompt is called, and not owned here.
 */
#include "settings/PasswordPrompt.h"

namespace {
PasswordPrompt* g_prompt = nullptr;
}

PasswordPrompt* passwordPrompt() { return g_prompt; }
void setPasswordPrompt(PasswordPrompt* prompt) { g_prompt = prompt; }
