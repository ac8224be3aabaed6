// The screen-state machine: the current state, the one before it, and what each state sets up and draws.
#pragma once

#include <cstdint>

enum GameState : int32_t {
    STATE_START = 1,
    STATE_HELP = 2,
    STATE_MAP_DISEMBARK = 3,
    STATE_MAP = 4,
    STATE_PURCHASE = 5,
    STATE_UPGRADE = 6,
    STATE_EDIT_PURCHASE = 7,
    STATE_SAVE = 8,
    STATE_LOAD = 9,
    STATE_EDIT_SAVE = 10,
    STATE_QUIT_MENU = 11,
    STATE_POPUP = 12,
    STATE_TURN_START = 13,
    STATE_SCENARIO_END = 14,
    STATE_MAP_AFTER_END = 15,
    STATE_DOSSIER = 16,
    STATE_HIGH_SCORES = 17,
    STATE_MPLAY = 18,
    STATE_INSPECT = 19,
    STATE_EDIT_SCEN_SELECT = 20,
    STATE_SCEN_SELECT = 21,
    STATE_CAMPAIGN = 22,
    STATE_MAP_LIST = 23,
    STATE_ROSTER = 24,
    STATE_DEPLOY = 25,
    STATE_WAIT = 26,
    STATE_MESSAGE_BOX = 27,
    STATE_TEXT_ENTRY = 28,
    STATE_MOVIE = 29,
    STATE_UNIT_INFO = 30,
    STATE_NEW_EQUIP = 31,
    STATE_TEXT_BOX = 32,
    STATE_SCEN_SETTINGS = 33,
    STATE_PRESTIGE = 34,
    STATE_ARMY_EDIT = 35,
    STATE_HEX_EDIT = 36,
    STATE_EDIT_DEPLOY_HEX = 37,
    STATE_EDIT_MENU = 38,
    STATE_MAP_EDIT = 39,
    STATE_EDIT_DEPLOY_SCEN = 40,
    STATE_SCEN_EDIT = 41,
    STATE_INTRO = 42,
};

// What a state sets up, draws and does on Escape, and the overlay's own drawing; a null routine does nothing.
using StateRoutine = void (*)();
struct StateEntry {
    StateRoutine setup;
    StateRoutine draw;
    StateRoutine escape;
    StateRoutine overlay;
};
// The top installs the table of the screens (index = state id; 0 and anything out of range act as entry 0).
// Until then every state sets up and draws nothing.
void SetStateTable(const StateEntry* table, int count);
// The table installed, and its count (null and 0 before).
const StateEntry* GetStateTable(int* count);

extern int32_t gGameMode;
extern int32_t gPrevGameMode;

void SetGameState(int32_t state, bool redraw);
void RestorePreviousState();
// The screen drawn under an overlay (11, 26, 27, 28, 32) is the previous state's.
bool IsOverlayState(int32_t state);
int32_t ScreenStateToDraw();
// Runs the draw routine of a state's screen, then the current overlay's own drawing.
void DrawStateScreen(int32_t state);
void DrawCurrentOverlay();
// The Escape action of the current state.
void RunEscapeAction();
