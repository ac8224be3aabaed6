// The screen-state machine: switching states over the installed table of what each state sets up, draws and does on
// Escape.
#include "shell/State.h"

#include "shell/Cursor.h"
#include "shell/Draw.h"
#include "shell/Font.h"
#include "shell/Hooks.h"
#include "platform/Banned.h"

int32_t gGameMode = 0;
int32_t gPrevGameMode = 0;

namespace {
const StateEntry kNoState = {};
const StateEntry* gStates = nullptr;
int gStateCount = 0;

void Run(StateRoutine routine) {
    if (routine) routine();
}

// Index = state id; 0 and anything out of range behave as the main map.
const StateEntry& Entry(int32_t state) {
    if (!gStates) return kNoState;
    return (state >= 1 && state < gStateCount) ? gStates[state] : gStates[0];
}
}  // namespace

void SetStateTable(const StateEntry* table, int count) {
    gStates = table;
    gStateCount = count;
}

const StateEntry* GetStateTable(int* count) {
    if (count) *count = gStates ? gStateCount : 0;
    return gStates;
}

bool IsOverlayState(int32_t state) {
    return state == STATE_QUIT_MENU || state == STATE_WAIT || state == STATE_MESSAGE_BOX || state == STATE_TEXT_ENTRY ||
           state == STATE_TEXT_BOX;
}

void SetGameState(int32_t state, bool redraw) {
    if (state == gGameMode) return;
    gDirtyAll = 1;
    SetCursorShape(0);
    HideHelpText();
    gPrevGameMode = gGameMode;
    gGameMode = state;
    Run(Entry(state).setup);
    if (redraw) RedrawAll(true);
}

void RestorePreviousState() {
    int32_t left = gGameMode;
    SetGameState(gPrevGameMode, false);
    gPrevGameMode = left;
}

int32_t ScreenStateToDraw() { return IsOverlayState(gGameMode) ? gPrevGameMode : gGameMode; }

void DrawStateScreen(int32_t state) { Run(Entry(state).draw); }

void DrawCurrentOverlay() { Run(Entry(gGameMode).overlay); }

void RunEscapeAction() { Run(Entry(gGameMode).escape); }
