// The turn-start and scenario-end panels: the plate that slides up over the map, its texts, and where a click on
// it leads (the map, the turn-1 deployment, the campaign's next step or the start screen).
#include "screens/StatusPanel.h"

#include <algorithm>
#include <cstdio>

#include "net/Replay.h"
#include "platform/Clock.h"
#include "platform/Locale.h"
#include "screens/Campaign.h"
#include "screens/DeployPending.h"
#include "screens/MainScreen.h"
#include "shell/Button.h"
#include "shell/Draw.h"
#include "shell/Font.h"
#include "shell/Hooks.h"
#include "shell/Init.h"
#include "shell/Shape.h"
#include "shell/State.h"
#include "shell/Text.h"
#include "shell/Trace.h"
#include "view/MapView.h"
#include "view/Sprite.h"
#include "world/Phase.h"
#include "world/Place.h"
#include "world/Scenario.h"
#include "world/Victory.h"
#include "world/WorldPending.h"
#include "platform/Banned.h"

uint8_t gStatusPanelShown = 0;
uint8_t gTurnStartDeploy = 0;

Hotspot gTurnStartButtons[2] = {
    {HS_ENABLED, 0, 0, 639, 479, -1, -1, 0, nullptr, nullptr, ContinueFromStatusPanel, ContinueFromStatusPanel,
     nullptr},
    {HS_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};

Hotspot gScenarioEndButtons[3] = {
    {HS_ENABLED | HS_VISIBLE | HS_PRE_DRAW, 610, 421, 632, 443, 35, 305, 0, DrawMainButtonBackground, nullptr,
     ViewMapAfterScenarioEnd, nullptr, ShowButtonTooltip},
    {HS_ENABLED, 0, 0, 639, 479, -1, -1, 0, nullptr, nullptr, ContinueFromStatusPanel, ContinueFromStatusPanel,
     nullptr},
    {HS_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};

namespace {
// The panel rests at (40, 303) and slides by 136 pixels within the map window's columns, above the bottom bar.
constexpr int kPanelX = 40, kPanelY = 303, kPanelRight = 599, kPanelFloor = 438, kSlide = 136, kSlideStep = 8;
constexpr int kFirstBox = 221, kBoxCount = 10;
constexpr uint8_t kInk = 19, kShadow = 0, kPanelTextColour = 232, kNormalTextColour = 227;
constexpr int kWinnerX = 320, kWinnerY = 340;

// What the turn-start panel prints into boxes 221..230, worked out from the battle as it stands.
struct TurnStartTexts {
    char text[kBoxCount][160];
};

const char* Gui(int index) { return GetText(TEXT_GUI, index); }

const char* FirstCountryName(int player) {
    if (player < 0 || player > 3) return "";
    for (uint8_t nation : gScenario.players[player].nations)
        if (nation) return nation <= 26 ? Gui(nation - 1) : "";
    return "";
}

TurnStartTexts ComposeTurnStartTexts() {
    TurnStartTexts t{};
    const int turn = gTurn;
    std::snprintf(t.text[0], sizeof t.text[0], "%s", GetText(TEXT_SCENARIO, gScenario.nameTextIndex));
    std::snprintf(t.text[1], sizeof t.text[1], "%s %s %d", FirstCountryName(gActivePlayer), Gui(166), turn);
    PlatFormatLongDate(gLanguage, 1900 + gScenario.year, gScenario.month, gScenario.day, t.text[2], 150);
    std::snprintf(t.text[3], sizeof t.text[3], "%s : %s", Gui(297), gWeather <= 3 ? Gui(298 + gWeather) : "");
    for (int k = 0; k < 3; k++) {
        std::snprintf(t.text[4 + k], sizeof t.text[4 + k], "%s", Gui(28 + k));
        // A limit of 0 names no deadline: it has passed before the first turn, so it reads as one that has.
        const int limit = gScenario.turnLimits[k];
        char* value = t.text[7 + k];
        if (limit < turn)
            std::snprintf(value, sizeof t.text[7 + k], "-");
        else if (limit == turn)
            std::snprintf(value, sizeof t.text[7 + k], "%s", Gui(435));
        else
            std::snprintf(value, sizeof t.text[7 + k], "%d %s", limit - turn + 1, Gui(183));
    }
    return t;
}

// The picture's pane with its top at `top`, cut off by the bottom bar.
RasterPane PanelPane(int top) { return RasterPane{&gMainBufferWindow, kPanelX, top, kPanelRight, kPanelFloor}; }

// The scenario end has a plate of its own in frame 1; a sheet without it (older data, where frame 1 is a one-pixel
// filler or missing) shows the turn-start plate instead.
int PanelPictureFrame() {
    if (gGameMode != STATE_SCENARIO_END || gTurnPlateShapes.count < 2) return 0;
    int w = 0, h = 0, w0 = 0, h0 = 0;
    GetFrameSize(1, &gTurnPlateShapes, &w, &h);
    GetFrameSize(0, &gTurnPlateShapes, &w0, &h0);
    return w == w0 && h == h0 ? 1 : 0;
}

bool DrawPanelPicture(int top) {
    const RasterPane pane = PanelPane(top);
    return DrawShapeFrame(&pane, &gTurnPlateShapes, PanelPictureFrame(), 0, 0);
}

// At rest the boxes print as the table places them (each restores its part of the panel); while the panel moves
// a copy of the row moved with it prints on the panel's pane, over the picture just drawn and cut off with it.
void PrintPanelBox(int box, int top, const char* text) {
    if (top == kPanelY) {
        PrintTextBox(box, kShadow, kInk, "%s", text);
        return;
    }
    LoadScratchTextBox(box);
    TextBox& moved = gTextBoxes[0];
    moved.x1 = int16_t(moved.x1 - kPanelX);
    moved.x2 = int16_t(moved.x2 - kPanelX);
    moved.y1 = int16_t(moved.y1 - kPanelY);
    moved.y2 = int16_t(moved.y2 - kPanelY);
    moved.background = -1;
    const RasterPane pane = PanelPane(top);
    PrintTextBoxOn(&pane, 0, kShadow, kInk, "%s", text);
}

void DrawTurnStartTexts(int top) {
    const TurnStartTexts t = ComposeTurnStartTexts();
    for (int i = 0; i < kBoxCount; i++) PrintPanelBox(kFirstBox + i, top, t.text[i]);
}

void DrawScenarioEndLine(int top) {
    char line[160];
    if (gVictoryResult > 3 || gVictorySide > 1)
        std::snprintf(line, sizeof line, "%s", Gui(32));
    else
        std::snprintf(line, sizeof line, "%s %s", Gui(26 + gVictorySide), Gui(28 + gVictoryResult));
    const RasterPane pane = PanelPane(top);
    const int x = kWinnerX - GetTextWidth(line) / 2 - kPanelX, y = kWinnerY - kPanelY;
    SetTextColour(kShadow);
    PrintTextAt(x + 1, y + 1, &pane, "%s", line);
    SetTextColour(kPanelTextColour);
    PrintTextAt(x, y, &pane, "%s", line);
}

void DrawPanelTexts(int top) {
    if (gGameMode == STATE_TURN_START)
        DrawTurnStartTexts(top);
    else
        DrawScenarioEndLine(top);
}

// The map under the panel, then the frame and, while the panel is up, the panel.
void DrawStatusScreen() {
    RedrawMapView();
    if (!DrawActiveObjects()) DebugLog("DrawMainScreen : failed to draw active object \n");
    DrawMainFrame();
    if (!gStatusPanelShown) return;
    if (!DrawPanelPicture(kPanelY)) DebugLog("drawing the winner shape failed \n");
    DrawPanelTexts(kPanelY);
}

void OpenStatusPanel(int state) {
    SetGameState(state, true);
    // A panel already up (the turn-start panel when the battle ends) stays and shows the new texts.
    if (gStatusPanelShown)
        RedrawAll(true);
    else
        SlideStatusPanel();
    if (gReplayPlaying) WaitThenContinueStatusPanel();
}

void ShowTurnStartPanelNow(bool) {
    CloseChatPanelAndLoop();
    SetTextColour(kPanelTextColour);
    gTurnStartDeploy = 1;
    OpenStatusPanel(STATE_TURN_START);
}

void ShowScenarioEndPanelNow() {
    CloseChatPanelAndLoop();
    SetTextColour(kPanelTextColour);
    OpenStatusPanel(STATE_SCENARIO_END);
}

// After the battle: the campaign's next step with player 0's outcome, or the start screen.
void LeaveFinishedBattle() {
    if (!gIsCampaign) {
        SetGameState(STATE_START, true);
        return;
    }
    // The brancher takes a grade 0..3; a battle left undecided counts as lost.
    const bool won = gVictoryResult <= 3 && int(gVictorySide) == GetPlayerSide(0);
    CampaignBranch(gCampaignIx, won ? int(gVictoryResult) : int(RESULT_LOST));
}

bool ReenteredFromOverlay() {
    return gPrevGameMode == STATE_WAIT || gPrevGameMode == STATE_MESSAGE_BOX || gPrevGameMode == STATE_TEXT_ENTRY;
}
}  // namespace

void SlideStatusPanel() {
    if (gFullScreenMap) {
        gStatusPanelShown = gStatusPanelShown ? 0 : 1;
        RedrawAll(true);
        return;
    }
    const bool out = gStatusPanelShown != 0;
    gStatusPanelShown = 0;
    // A battle's first panel comes before the map screen was ever set up: the map window is fitted first.
    if (!out) FitViewportToPanels();
    for (int offset = 0; offset < kSlide + kSlideStep; offset += kSlideStep) {
        const int step = std::min(offset, kSlide);
        const int top = out ? kPanelY + step : kPanelFloor - step;
        SetViewport(gViewRect.left, gViewRect.top, gViewRect.right, std::min(top, kPanelFloor), false);
        // Going down the panel uncovers the map above it.
        if (out) {
            RedrawMapView();
            DrawActiveObjects();
        }
        DrawPanelPicture(top);
        DrawPanelTexts(top);
        UpdateScreen();
    }
    if (!out) gStatusPanelShown = 1;
    RedrawAll(true);
}

void InitTurnStartScreen() { SetHotspotList(gTurnStartButtons); }

void InitScenarioEndScreen() {
    SetHotspotList(gScenarioEndButtons);
    if (ReenteredFromOverlay()) return;
    if (EvaluateVictory(0) == RESULT_UNDECIDED) EvaluateVictory(1);
}

void DrawTurnStartScreen() { DrawStatusScreen(); }

void DrawScenarioEndScreen() { DrawStatusScreen(); }

void ShowTurnInfoPanel() {
    SetTextColour(kPanelTextColour);
    gTurnStartDeploy = 0;
    SetGameState(STATE_TURN_START, true);
    if (!gStatusPanelShown) SlideStatusPanel();
}

void ContinueFromStatusPanel() {
    if (gStatusPanelShown) SlideStatusPanel();
    SetTextColour(kNormalTextColour);
    if (gGameMode == STATE_TURN_START) {
        const bool mayAct = gActivePlayer >= 0 && gActivePlayer <= 3 && !IsComputerPlayer(gActivePlayer) &&
                            (gLocalPlayer == gActivePlayer || gLocalPlayer == 0xFF);
        if (mayAct && gTurnStartDeploy && BuildPlaceTable(gActivePlayer) > 0 && gTurn == 1) {
            gDeployFromTurnStart = 1;
            SetGameState(STATE_DEPLOY, true);
            return;
        }
        SetGameState(STATE_MAP, true);
    } else if (gGameMode == STATE_SCENARIO_END) {
        LeaveFinishedBattle();
    }
}

void ViewMapAfterScenarioEnd() {
    if (gStatusPanelShown) SlideStatusPanel();
    SetTextColour(kNormalTextColour);
    SetGameState(STATE_MAP_AFTER_END, true);
}

void LeaveScenarioEndMap() { LeaveFinishedBattle(); }

void WaitThenContinueStatusPanel() {
    const uint32_t start = PlatTime();
    while (PlatTime() - start < 1000) PlatClockWaitUntil(start + 1000);
    // A replay shows a battle on a copy of the game: the end of that battle leaves nothing (no start screen, no
    // campaign step) and its turns deploy nothing; the map shows on.
    if (gReplayPlaying) {
        if (gStatusPanelShown) SlideStatusPanel();
        SetTextColour(kNormalTextColour);
        SetGameState(STATE_MAP, true);
        return;
    }
    ContinueFromStatusPanel();
}

void HookUpStatusPanel() {
    gWorldHooks.showTurnStartPanel = ShowTurnStartPanelNow;
    gWorldHooks.showScenarioEndPanel = ShowScenarioEndPanelNow;
}
