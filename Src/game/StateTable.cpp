// The table of screen states: what each state sets up, draws and does on Escape, installed into the state machine.
#include "game/Startup.h"

#include "editors/Editors.h"
#include "net/Net.h"
#include "saves/Saves.h"
#include "screens/Screens.h"
#include "shell/Gui.h"
#include "shell/Hotspot.h"
#include "shell/Modal.h"
#include "shell/State.h"
#include "world/Phase.h"
#include "world/Place.h"
#include "platform/Banned.h"

namespace {
// Builds the table through which the state machine enters, draws and leaves a screen. A row names
// a set-up routine, a draw routine and an Escape routine in that order; rows 11, 27 and 32 name a
// fourth. The table takes routines without arguments, so the small wrappers above it fetch what a
// callee needs from the globals at the moment they run. An empty routine fills the places where a
// state has nothing to do. The table is constant and takes effect once InstallScreenStates has
// handed it over.
void NoRoutine() {}
// Reads gActivePlayer when the state is entered, so one row serves whichever player's turn it is.
void SetupDeploy() { InitDeployScreen(gActivePlayer); }
// Shared by states 37 and 40. The flag goes up before InitDeployScreen, so it is already set while
// that routine runs.
void SetupEditorDeploy() {
    gDeployFromTurnStart = 1;
    InitDeployScreen(gActivePlayer);
}
// Escape acts as a press of button 9. HandleStartButton takes no argument and gets the index
// through gActiveButton, so the store has to come first.
void EscapeStart() {
    gActiveButton = 9;
    HandleStartButton();
}
void EscapeDisembark() { SetGameState(STATE_MAP, true); }
// The same detour as EscapeStart, with button 13 and the main screen's handler.
void EscapeMap() {
    gActiveButton = 13;
    HandleMainButton();
}

// Index = state id; 0 and anything out of range behave as the main map.
const StateEntry kStates[43] = {
    /* 0 */ {InitMainScreen, DrawMainScreen, NoRoutine},
    /* 1 */ {InitStartScreen, DrawStartScreen, EscapeStart},
    /* 2 */ {InitHelpScreen, DrawHelpScreen, ExitHelpScreen},
    /* 3 */ {InitMainScreen, DrawMainScreen, EscapeDisembark},
    /* 4 */ {InitMainScreen, DrawMainScreen, EscapeMap},
    /* 5 */ {InitPurchaseScreen, DrawPurchaseScreen, LeavePurchaseScreen},
    /* 6 */ {InitPurchaseScreen, DrawPurchaseScreen, LeavePurchaseScreen},
    /* 7 */ {InitPurchaseScreen, DrawPurchaseScreen, LeavePurchaseScreen},
    /* 8 */ {InitSaveLoadScreen, DrawSaveLoadScreen, LeaveSaveScreen},
    /* 9 */ {InitSaveLoadScreen, DrawSaveLoadScreen, LeaveSaveScreen},
    /* 10 */ {InitSaveLoadScreen, DrawSaveLoadScreen, LeaveSaveScreen},
    /* 11 */ {InitQuitMenu, NoRoutine, LeaveQuitMenu, DrawQuitMenu},
    /* 12 */ {EnterPopupMenuState, DrawMainScreen, EndPopupMenu},
    /* 13 */ {InitTurnStartScreen, DrawTurnStartScreen, ContinueFromStatusPanel},
    /* 14 */ {InitScenarioEndScreen, DrawScenarioEndScreen, ContinueFromStatusPanel},
    /* 15 */ {InitMainScreen, DrawMainScreen, LeaveScenarioEndMap},
    /* 16 */ {InitDossierScreen, DrawDossierScreen, ExitDossierScreen},
    /* 17 */ {InitHighScoreScreen, DrawHighScoreScreen, LeaveHighScoreScreen},
    /* 18 */ {InitMPlayScreen, DrawMPlayScreen, MPlayStartClick},
    /* 19 */ {InitInspectScreen, DrawInspectScreen, ExitInspectScreen},
    /* 20 */ {InitScenarioSelectScreen, DrawScenarioSelectScreen, ExitScenarioSelectScreen},
    /* 21 */ {InitScenarioSelectScreen, DrawScenarioSelectScreen, ExitScenarioSelectScreen},
    /* 22 */ {InitCampaignScreen, DrawCampaignScreen, LeaveCampaignScreen},
    /* 23 */ {InitMapListScreen, DrawMapListScreen, LeaveMapListScreen},
    /* 24 */ {InitRosterScreen, DrawRosterScreen, CloseRosterScreen},
    /* 25 */ {SetupDeploy, DrawMainScreen, CloseDeployPanel},
    /* 26 */ {EnterWaitState, NoRoutine, NoRoutine},
    /* 27 */ {EnterMessageBoxState, NoRoutine, NoRoutine, DrawMessageBox},
    /* 28 */ {NoRoutine, NoRoutine, NoRoutine},
    /* 29 */ {NoRoutine, DrawMainScreen, NoRoutine},
    /* 30 */ {InitUnitInfoPanel, DrawUnitInfoPanel, CloseUnitInfoPanel},
    /* 31 */ {InitNewEquipmentScreen, DrawNewEquipmentScreen, CloseNewEquipmentScreen},
    /* 32 */ {InitMainScreen, NoRoutine, NoRoutine, DrawTextBox},
    /* 33 */ {InitScenarioSettingsScreen, DrawScenarioSettingsScreen, NoRoutine},
    /* 34 */ {InitPrestigeScreen, DrawPrestigeScreen, NoRoutine},
    /* 35 */ {InitArmyEditScreen, DrawArmyEditScreen, NoRoutine},
    /* 36 */ {InitHexEditScreen, DrawHexEditScreen, NoRoutine},
    /* 37 */ {SetupEditorDeploy, DrawMainScreen, NoRoutine},
    /* 38 */ {InitEditMenuScreen, DrawEditMenuScreen, NoRoutine},
    /* 39 */ {InitMapEditScreen, DrawMapEditScreen, NoRoutine},
    /* 40 */ {SetupEditorDeploy, DrawMainScreen, NoRoutine},
    /* 41 */ {InitScenarioEditScreen, DrawScenarioEditScreen, NoRoutine},
    /* 42 */ {PlayIntroMovie, DrawMainScreen, NoRoutine},
};
}  // namespace

// The count must equal the number of rows: ids 0 to 42 make 43. A row's position is its id, so a
// row put in the middle would shift the states after it.
void InstallScreenStates() { SetStateTable(kStates, 43); }
