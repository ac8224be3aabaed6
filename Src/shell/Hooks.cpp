// The kit's table of upward routines and its do-nothing defaults.
#include "shell/Hooks.h"

#include "platform/Banned.h"

uint8_t gVoicePlaying = 0;

namespace {
const ShellHooks kNoHooks = {
    [](bool) {},
    [] { return false; },
    [] { return 0; },
    [] {},
    [](int, const char*) {},
    [] {},
    [](int) {},
    [] {},
    [] {},
    [] {},
    [] { return false; },
    [] { return false; },
};
}  // namespace

ShellHooks gShellHooks = kNoHooks;

void ResetShellHooks() { gShellHooks = kNoHooks; }
