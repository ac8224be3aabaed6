// Placeholders for the editors' screens until they land.
#include "editors/Editors.h"
#include "platform/Window.h"
#include "shell/State.h"
#include "platform/Banned.h"

// Satisfies the editor declarations with empty bodies, except that leaving the map list still
// returns to the previous state and window messages still get an answer.
void InitMapListScreen() {}
void DrawMapListScreen() {}
void LeaveMapListScreen() { RestorePreviousState(); }
void ScrollMapListUp() {}
void ScrollMapListDown() {}
void InitScenarioSettingsScreen() {}
void DrawScenarioSettingsScreen() {}
void InitPrestigeScreen() {}
void DrawPrestigeScreen() {}
void InitArmyEditScreen() {}
void DrawArmyEditScreen() {}
void InitHexEditScreen() {}
void DrawHexEditScreen() {}
void InitEditMenuScreen() {}
void DrawEditMenuScreen() {}
void InitMapEditScreen() {}
void DrawMapEditScreen() {}
// Message, arguments and result pass through unchanged, so default window handling stays in force.
int32_t MapEditorWndProc(uint32_t message, uint32_t wParam, int32_t lParam) {
    return PlatDefWindowProc(message, wParam, lParam);
}
void InitScenarioEditScreen() {}
void DrawScenarioEditScreen() {}
