// The main loop, the window procedures, keyboard commands, edge scrolling, surface recovery and screenshots.
#include "game/Vornak97.h"

#include <cstdio>
#include <cstring>

#include "ai/Ai.h"
#include "club/Club.h"
#include "editors/Editors.h"
#include "game/Startup.h"
#include "net/Net.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "saves/Saves.h"
#include "screens/Screens.h"
#include "view/Sprite.h"
#include "shell/Button.h"
#include "shell/Cursor.h"
#include "shell/Draw.h"
#include "shell/Font.h"
#include "shell/Gamefile.h"
#include "shell/Hotspot.h"
#include "shell/Init.h"
#include "view/MapView.h"
#include "shell/Modal.h"
#include "view/Object.h"
#include "shell/Palette.h"
#include "shell/State.h"
#include "screens/UnitCommands.h"
#include "sound/Sound.h"
#include "view/Animate.h"
#include "world/CompleteMove.h"
#include "world/Map.h"
#include "world/Phase.h"
#include "world/Supply.h"
#include "world/Unit.h"
#include "view/Shading.h"
#include "world/Victory.h"
#include "world/Weather.h"
#include "platform/Banned.h"

// Drives the game in passes: a pass settles time-outs and a computer turn, advances animations,
// takes at most one window message, pumps the network and ends with a frame. Messages go through
// GameWndProc, which picks a procedure by gGameMode, and keyboard commands end in the same button
// handlers the mouse uses. Scrolling and redraw requests meet in gMapMoved, gPageScroll and the
// scroll position, which the frame step reads. HookUpMainLoop lends the redraw, scrolling,
// recovery and screenshot routines to the shell, and the drawing ones work under the shared draw
// lock.
uint8_t gScrollStep = 8;
const AcceleratorTable* gAccelTable = nullptr;
uint32_t gPassTime = 0;
// The next number to try. After 32767 it wraps to a negative value, which SaveScreenshot takes as
// the sign to stop.
int16_t gScreenshotCounter = 0;

namespace {
// The upper limit is applied first and zero last, so a picture smaller than the view ends at 0.
// With a picture of 1000 and a view of 640 the limit is 359: 365 becomes 359 and -8 becomes 0.
// With a picture of 600 the limit is -41, and the second test lifts the result to 0.
int16_t ClampScroll(int v, int pictureSize, int viewSize) {
    int limit = pictureSize - viewSize - 1;
    if (v > limit) v = limit;
    if (v < 0) v = 0;
    return int16_t(v);
}
// The rectangle's edges are inclusive: left 0 and right 639 give a width of 640.
int ViewWidth() { return gViewRect.right - gViewRect.left + 1; }
int ViewHeight() { return gViewRect.bottom - gViewRect.top + 1; }

void PressMainButton(int index) {
    gActiveButton = int16_t(index);
    HandleMainButton();
}

// Raw state ids as in the table of screens; the last test takes in 36 to 42.
bool EdgeScrollingState(int32_t state) {
    return state == 4 || state == 13 || state == 14 || state == 15 || state == 25 || state >= 36;
}

// Step 11 of a pass: a full redraw when the screen asks for one, else the cursor and what changed.
void FrameStep() {
    // Held for the whole step, so surface recovery and screenshots, which take the same lock,
    // cannot fall between scrolling and presenting.
    DrawLockGuard guard(DrawLock());
    if (ScrollMapAtEdge()) {
        // ClampScroll never returns -1, so neither entry can equal a real scroll position when
        // RedrawScreen starts.
        if (gMapMoved) gPageScroll[0] = gPageScroll[1] = -1;
        RedrawScreen();
    } else if (IsClubMode() && !IsClubGameLaunched()) {
        // The club lobby draws itself.
    } else {
        EmptyTextHook();
        // The cursor is drawn before the changes are presented, so its new place goes out with
        // this frame.
        DrawCursor();
        PresentDirty(false);
    }
}

}  // namespace

// One pass; true when it took the quit message, whose code is then in `code`. The peek of step 8 is the
// pass's only wait: with nothing waiting it sleeps until the next input, timer or frame tick.
bool MainLoopPass(int& code) {
    // 1. The network turn clock ran out: end the local player's turn as the end-turn button does.
    if (gTurnTimeOut.exchange(0)) {
        // The exchange cleared the flag as it read it, so one time-out ends one turn. The map
        // state is entered first because button 12 goes to the main screen's handler, whatever
        // screen was up.
        SetGameState(STATE_MAP, true);
        PressMainButton(12);
    }
    // 2. Music.
    if (gGameMode != STATE_MOVIE) KeepMusicPlaying();
    // 3. A computer player's whole turn.
    if (gActivePlayer >= 0 && gActivePlayer <= 3 && !gNetworkGame && IsComputerPlayer(gActivePlayer) &&
        gGameMode == STATE_MAP) {
        RunAiTurn(gActivePlayer);
        // The turn is ended from here only while the result is still 255; with a decided result
        // this step starts nothing further.
        if (gVictoryResult == 255) {
            if (EndPlayerTurn(false) == -1) StartNewTurn(1, false);
        }
    }
    // 4. Frame time.
    gPassTime = PlatTime();
    // Both clocks take one reading, made after a computer turn, so a long turn does not leave the
    // animation steps with an old time.
    gFrameTime = gPassTime;
    // 5. Movement animation.
    uint8_t wasMoving = gTankIsMoving;
    gTankIsMoving = StepMovePaths();
    // Finishing is tied to the change from moving to still, so it runs once per movement: in the
    // next pass wasMoving is already 0.
    if (wasMoving && !gTankIsMoving) {
        gTankIsMoving = 0;
        // A negative player or unit means there is no active unit; it gives null and the finish is
        // skipped.
        if (UnitRecord* u = gActivePlayer >= 0 && gActiveUnit >= 0 ? GetUnit(gActivePlayer, gActiveUnit) : nullptr)
            FinishUnitMove(u, true, false);
    }
    // 6. Button animations.
    RunButtonAnimations();
    // 7. The multiplayer set-up refreshes its sessions.
    if (gGameMode == STATE_MPLAY) PollMPlaySessions();
    // 8. At most one window message, accelerators first.
    MSG msg;
    if (PlatPeekMessage(&msg, false)) {
        // A zero result is the quit message: the pass returns at once, without the network pump or
        // another frame.
        if (!PlatGetMessage(&msg)) {
            code = int(msg.wParam);
            return true;
        }
        // A key taken as a command is not dispatched as well, so it acts once.
        if (!PlatTranslateAccelerator(gAccelTable, &msg)) {
            PlatTranslateMessage(&msg);
            PlatDispatchMessage(&msg);
        }
    }
    // 9. The network receive pump.
    ReceiveNetworkMessages();
    // 10. Auto-repeat of a held button.
    if (gButtonRepeatPending.exchange(0)) scanbuttons(1, gMouseX, gMouseY);
    // 11. The frame.
    FrameStep();
    return false;
}

bool gRedrawLoopRunning = false;
int RunMainLoop() {
    int code = 0;
    while (!MainLoopPass(code)) {}
    return code;
}

bool NeedsFullRedraw() {
    if (IsClubMode() && !IsClubGameLaunched()) return false;
    // The picture is 640 by 480, so these are its outermost pixels; a pointer at 638 is not on the
    // edge.
    bool onEdge = gMouseX == 0 || gMouseX == 639 || gMouseY == 0 || gMouseY == 479;
    return gMapMoved || onEdge || gPageScroll[0] != gPageScroll[1] || gPageScroll[2] != gPageScroll[3];
}

void RunRedrawLoop() {
    if (gRedrawLoopRunning) return;
    gRedrawLoopRunning = true;
    // Zero marks the first round, which draws without waiting.
    uint32_t last = 0;
    while (gAppActive.load() && !(IsClubMode() && !IsClubGameLaunched())) {
        // Frames at the display's pace rather than as fast as the machine allows.
        if (last) PlatClockWaitUntil(last + 16);
        // Taken before drawing, so the 16 runs from start to start: a step that takes 10 leaves a
        // wait of 6.
        last = PlatTime();
        FrameStep();
    }
    gRedrawLoopRunning = false;
}

int32_t GameWndProc(uint32_t message, uint32_t wParam, int32_t lParam) {
    // Tested before the mode switch, so socket events are queued whichever screen is up.
    if (message == WM_CLUBSOCKET && IsClubLibraryLoaded()) {
        QueueClubSocketEvent(wParam, lParam);
        return 0;
    }
    switch (gGameMode) {
        case STATE_POPUP: return PopupMenuWndProc(message, wParam, lParam);
        case STATE_WAIT: return WaitWndProc(message, wParam, lParam);
        case STATE_TEXT_ENTRY: return TextInputWndProc(message, wParam, lParam);
        case STATE_MOVIE: return MovieWindowProc(message, wParam, lParam);
        case STATE_MAP_EDIT: return MapEditorWndProc(message, wParam, lParam);
        default: return MainWndProc(message, wParam, lParam);
    }
}

int32_t MainWndProc(uint32_t message, uint32_t wParam, int32_t lParam) {
    switch (message) {
        case WM_CREATE:
        case WM_QUIT: return 0;
        case WM_DESTROY:
            // Comes before endgame so that the club is shut down whether or not that call returns.
            ShutdownClub();
            endgame(__LINE__, "Vornak97");
            return 0;
        case WM_PAINT: PaintMovieWindow(); return 0;
        // In club mode the flag becomes 0 whatever the message says, which also ends
        // RunRedrawLoop.
        case WM_ACTIVATEAPP: gAppActive.store(IsClubMode() ? 0 : uint8_t(wParam & 0xFF)); return 0;
        case WM_KEYDOWN:
            if (wParam == VK_F11) TakeScreenshot();
            return 0;
        case WM_SYSKEYUP: ScanButtonHotkeys(message, wParam); return 0;
        case WM_COMMAND: HandleAcceleratorCommand(wParam & 0xFFFF); return 0;
        case WM_MOUSEMOVE:
            // The button messages below use this stored position and do not read their own lParam.
            gMouseX = LoWordSigned(lParam);
            gMouseY = HiWordSigned(lParam);
            if (!scanbuttons(message, gMouseX, gMouseY)) {
                SetCursorShape(0);
                // -1 means no help is shown. The test makes the clean-up run once as the pointer
                // leaves a button, not on each later move.
                if (gHelpButton != -1) {
                    HideHelpText();
                    SetHighlightedButton(-1);
                    gHelpButton = -1;
                    switch (gGameMode) {
                        case 3:
                        case 4: RepaintTextBox(2); break;
                        case 5:
                        case 6:
                        case 7: RepaintTextBox(9); break;
                        case 19: RepaintTextBox(84); break;
                        case 24: RepaintTextBox(129); break;
                        default: break;
                    }
                }
            }
            return 0;
        case WM_LBUTTONDOWN:
            // Set before the scan, so scanbuttons already sees the button as down.
            gMouseLeftDown = 1;
            scanbuttons(message, gMouseX, gMouseY);
            return 0;
        case WM_LBUTTONUP:
            gMouseLeftDown = 0;
            scanbuttons(message, gMouseX, gMouseY);
            return 0;
        case WM_RBUTTONDOWN:
            gMouseRightDown = 1;
            scanbuttons(message, gMouseX, gMouseY);
            return 0;
        case WM_RBUTTONUP:
            gMouseRightDown = 0;
            scanbuttons(message, gMouseX, gMouseY);
            return 0;
        default: return PlatDefWindowProc(message, wParam, lParam);
    }
}

// Works from the strictest case outward: a user who may not act gets only command 40019 in a
// network game, Escape goes to the current state, then come the map's commands. The map's switch
// does not return, so the tests after it also see a command given on the map.
void HandleAcceleratorCommand(uint32_t id) {
    if (!CanLocalUserAct()) {
        if (id == 40019 && gNetworkGame) PressMainButton(9);
        return;
    }
    if (id == 40046) {
        RunEscapeAction();
        return;
    }
    if (gGameMode == STATE_MAP) {
        switch (id) {
            case 40008: PressMainButton(1); break;
            case 40009:
                if (CanUndoMove()) PressMainButton(2);
                break;
            case 40010: PressMainButton(3); break;
            case 40011: PressMainButton(4); break;
            case 40012: PressMainButton(5); break;
            case 40013: InspectActiveUnit(); break;
            case 40014: ShowActiveUnitInfo(); break;
            case 40015: PressMainButton(6); break;
            case 40016: PressMainButton(7); break;
            case 40017:
                if (IsEmailGame()) PressMainButton(8);
                break;
            case 40018: PressMainButton(12); break;
            case 40019:
                if (gNetworkGame) PressMainButton(9);
                break;
            case 40020: PressMainButton(43); break;
            case 40021: ToggleActiveUnitSkip(); break;
            case 40022: SelectPreviousActiveUnit(); break;
            case 40023: PressMainButton(14); break;
            case 40024: PressMainButton(15); break;
            case 40025: ToggleSoundEffects(); break;
            case 40026: ToggleMusic(); break;
            case 40028: PressMainButton(17); break;
            case 40029:
                if (!gFullScreenMap) PressMainButton(18);
                break;
            case 40030:
            case 40031:
            case 40032:
            case 40033: RunUnitPanelCommand(id); break;
            case 40034:
                gShowUnitIcons = !gShowUnitIcons;
                DrawAllObjectsOnMap(0, 1);
                RedrawAll(true);
                break;
            case 40035: CentreViewOnActiveUnit(); break;
            case 40036:
                if (!gNetworkGame) {
                    // Stored before the state change so that it is in place when the save screen
                    // is set up.
                    gLoadSaveReturnMode = 4;
                    SetGameState(STATE_SAVE, true);
                }
                break;
            case 40037:
                if (!gNetworkGame) {
                    gLoadSaveReturnMode = 4;
                    SetGameState(STATE_LOAD, true);
                }
                break;
            case 40039:
                if (!gNetworkGame) AutoSaveGame();
                break;
            case 40042:
                // The step may go below zero here; ClampScroll brings it back. A redraw is asked
                // for even if the position did not change.
                gMapScrollY = ClampScroll(gMapScrollY - gScrollStep, gMapPixelHeight, ViewHeight());
                gMapMoved = 1;
                break;
            case 40043:
                gMapScrollY = ClampScroll(gMapScrollY + gScrollStep, gMapPixelHeight, ViewHeight());
                gMapMoved = 1;
                break;
            case 40044:
                gMapScrollX = ClampScroll(gMapScrollX - gScrollStep, gMapPixelWidth, ViewWidth());
                gMapMoved = 1;
                break;
            case 40045:
                gMapScrollX = ClampScroll(gMapScrollX + gScrollStep, gMapPixelWidth, ViewWidth());
                gMapMoved = 1;
                break;
            case 40047: ToggleFullScreenMap(); break;
            case 40051: SetGameState(STATE_DOSSIER, true); break;
            case 40052:
                // Flipped on this machine without a message, so it is left alone in a network
                // game, where the machines must play by the same rules.
                if (!gNetworkGame) gWeatherRule = !gWeatherRule;
                break;
            case 40053:
                if (!gNetworkGame) gSupplyRule = !gSupplyRule;
                break;
            default: break;
        }
    }
    if (gGameMode == STATE_DEPLOY && (id == 40048 || id == 40049)) TurnPlacedUnit(id == 40048 ? 1 : -1);
    if (id == 40038) endgame(__LINE__, "Vornak97");
    // The two vertical scroll commands move a list on the screens that have one; on the map they
    // have already scrolled above.
    if (id == 40042 || id == 40043) {
        bool up = id == 40042;
        switch (gGameMode) {
            case 8:
            case 9:
            case 10: up ? ScrollSaveListUp() : ScrollSaveListDown(); break;
            case 20:
            case 21: up ? ScrollScenarioListUp() : ScrollScenarioListDown(); break;
            case 23: up ? ScrollMapListUp() : ScrollMapListDown(); break;
            default: break;
        }
    }
}

// True asks FrameStep for a full redraw. In a state without edge scrolling only gMapMoved counts.
// While the pointer rests on an edge the answer stays true, even when the clamp holds the
// position: at scroll 4 with step 8 the left edge gives 0, and 0 again on the next call.
static bool LoopScrollMapAtEdge() {
    if (IsClubMode() && !IsClubGameLaunched()) return false;
    if (!EdgeScrollingState(gGameMode)) return gMapMoved != 0;
    bool onEdge = gMouseX == 0 || gMouseX == 639 || gMouseY == 0 || gMouseY == 479;
    if (!gMapMoved && !onEdge && gPageScroll[0] == gPageScroll[1] && gPageScroll[2] == gPageScroll[3]) return false;
    if (gMouseX == 0)
        gMapScrollX = ClampScroll(gMapScrollX - gScrollStep, gMapPixelWidth, ViewWidth());
    else if (gMouseX == 639)
        gMapScrollX = ClampScroll(gMapScrollX + gScrollStep, gMapPixelWidth, ViewWidth());
    // Separate from the horizontal test, so a pointer in a corner scrolls both ways.
    if (gMouseY == 0)
        gMapScrollY = ClampScroll(gMapScrollY - gScrollStep, gMapPixelHeight, ViewHeight());
    else if (gMouseY == 479)
        gMapScrollY = ClampScroll(gMapScrollY + gScrollStep, gMapPixelHeight, ViewHeight());
    return true;
}

// Without `now` only the flags are set, and the next frame step finds gMapMoved and redraws.
static void LoopRedrawAll(bool now) {
    gMapMoved = 1;
    gRedraw = 1;
    if (now) RedrawScreen();
}

static int LoopRestoreSurfaces() {
    DrawLockGuard guard(DrawLock());
    DdSurface* order[] = {gPrimarySurface, gMapSurface,      gCursorSaveSurface,
                          gMouseSurface,   gHelpTextSurface, gHelpSaveSurface};
    // The first failure is returned as it is, before anything is redrawn; the surfaces after it
    // stay unrestored.
    for (DdSurface* s : order)
        if (DdResult r = DdRestore(s)) return r;
    // Restoring brings back a surface's memory but not its picture, so the content is rebuilt from
    // the bottom up: map image, grid, shading, objects and last the cursor.
    InitRasterWindows();
    LoadMapImage(gCurrentMap);
    DrawHexGridIfOn();
    HideSystemCursor();
    ReshadeAfterRedraw();
    DrawAllObjectsOnMap(1, 0);
    DrawMouseShapeOnSurface(0);
    SetCursorShape(0);
    RedrawAll(true);
    return 0;
}

// F11: the back buffer as the next numbered screenshot, when it can be locked.
static void LoopTakeScreenshot() {
    DrawLockGuard guard(DrawLock());
    if (LockMainBuffer()) {
        SaveScreenshot(gMainBufferWindow.pixels);
        UnlockMainBuffer();
    }
}

// Writes an 8-bit BMP of 640 by 480. The sizes add up as 14 + 40 header bytes and 256 * 4 palette
// bytes, 1078, then 307200 pixels, 308278 in all. The caller's buffer must hold 640 * 480 bytes
// with no gap between rows.
void SaveScreenshot(const uint8_t* pixels) {
    if (!pixels) return;
    char name[32], path[260];
    // The counter starts at 0 in each run; numbers an earlier run used are passed over, not overwritten.
    for (;;) {
        if (gScreenshotCounter < 0) return;  // every number of the 16-bit counter is taken
        std::snprintf(name, sizeof name, "screen%d.bmp", int(gScreenshotCounter));
        // Moves on before the name is tested, so a number is tried once per run, even if the write
        // then fails.
        gScreenshotCounter = int16_t(gScreenshotCounter + 1);
        MakeProgramPath(name, path);
        if (!PlatFileExists(path) && !PlatIsFolder(path)) break;
    }
    std::vector<uint8_t> bmp(308278, 0);
    // Copied bytewise because offsets such as 2 and 10 are not aligned for a 32-bit store. The
    // format is little-endian, and the value goes out in the machine's own order.
    auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&bmp[at], &v, 2); };
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&bmp[at], &v, 4); };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, 308278);
    put32(10, 1078);
    put32(14, 40);
    put32(18, 640);
    put32(22, 480);
    put16(26, 1);
    put16(28, 8);
    // Palette entries are stored blue, green, red; the fourth byte keeps the zero of the initial
    // fill.
    for (int i = 0; i < 256; i++) {
        bmp[54 + i * 4 + 0] = gGamePalette[i].blue;
        bmp[54 + i * 4 + 1] = gGamePalette[i].green;
        bmp[54 + i * 4 + 2] = gGamePalette[i].red;
    }
    // A positive height means the rows run from the bottom up, so file row 0 is screen row 479.
    // 640 is a multiple of 4, so rows need no padding.
    for (int row = 0; row < 480; row++)
        std::memcpy(&bmp[1078 + size_t(row) * 640], pixels + size_t(479 - row) * 640, 640);
    // A file that cannot be written is skipped.
    PlatWriteWholeFile(path, bmp.data(), bmp.size());
}

void HookUpMainLoop() {
    gShellHooks.redrawAll = LoopRedrawAll;
    gShellHooks.scrollMapAtEdge = LoopScrollMapAtEdge;
    gShellHooks.restoreSurfaces = LoopRestoreSurfaces;
    gShellHooks.takeScreenshot = LoopTakeScreenshot;
}
