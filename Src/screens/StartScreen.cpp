// The start screen (the hub between games), its bar of ten buttons, and the keyboard-help screen.
#include "screens/StartScreen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "screens/MainScreen.h"
#include "shell/Button.h"
#include "shell/Draw.h"
#include "shell/Font.h"
#include "shell/Gamefile.h"
#include "shell/Gui.h"
#include "shell/Hooks.h"
#include "shell/Hotspot.h"
#include "shell/Init.h"
#include "shell/Loop.h"
#include "shell/Shape.h"
#include "shell/State.h"
#include "shell/Text.h"
#include "shell/Trace.h"
#include "sound/MoviePending.h"
#include "world/EmailTurn.h"
#include "world/WorldPending.h"
#include "platform/Banned.h"

namespace {
void Help() { ShowButtonTooltip(); }
// The ten bar records share this one handler; HandleStartButton tells them apart by gActiveButton,
// so the order of the records in the table and the switch cases there must agree.
void Start() { HandleStartButton(); }

constexpr uint16_t kBar = HS_ENABLED | HS_VISIBLE | HS_PRE_DRAW | HS_POST_DRAW;
constexpr uint16_t kPanel = HS_PRE_DRAW | HS_POST_DRAW;  // hidden and disabled until a panel opens
}  // namespace

// Records 0..9 the bar; 10..18 the e-mail and player-name panels; 19 and 20 never under the mouse.
Hotspot gStartButtons[22] = {
    {kBar, 291, 431, 315, 454, 137, 156, 0, DrawStartButtonBackground, DrawStartPanelCaption, Start, nullptr, Help},
    {kBar, 323, 431, 347, 454, 138, 155, 0, DrawStartButtonBackground, DrawStartPanelCaption, Start, nullptr, Help},
    {kBar | HS_DISABLED, 355, 431, 379, 454, 139, 157, 0, DrawStartButtonBackground, DrawStartPanelCaption, Start,
     nullptr, Help},
    {kBar, 387, 431, 411, 454, 140, 51, 0, DrawStartButtonBackground, DrawStartPanelCaption, Start, nullptr, Help},
    {kBar, 419, 431, 443, 454, 141, 302, 0, DrawStartButtonBackground, DrawStartPanelCaption, Start, nullptr, Help},
    {kBar | HS_DISABLED, 451, 431, 474, 454, 142, 159, 0, DrawStartButtonBackground, DrawStartPanelCaption, Start,
     nullptr, Help},
    {kBar, 483, 431, 506, 454, 143, 160, 0, DrawStartButtonBackground, DrawStartPanelCaption, Start, nullptr, Help},
    {kBar, 515, 431, 539, 454, 144, 162, 0, DrawStartButtonBackground, DrawStartPanelCaption, Start, nullptr, Help},
    {kBar, 547, 431, 571, 454, 145, 158, 0, DrawStartButtonBackground, DrawStartPanelCaption, Start, nullptr, Help},
    {kBar, 579, 431, 602, 454, 146, 163, 0, DrawStartButtonBackground, DrawStartPanelCaption, Start, nullptr, Help},
    {kPanel, 100, 100, 358, 251, 249, -1, 0, DrawStartButtonBackground, DrawStartPanelCaption, nullptr, nullptr,
     nullptr},
    {kPanel | HS_LABEL, 124, 158, 304, 170, 253, 231, 0, DrawStartButtonBackground, DrawStartPanelCaption,
     ChooseNewEmailGame, nullptr, nullptr},
    {kPanel | HS_LABEL, 124, 183, 304, 195, 253, 228, 0, DrawStartButtonBackground, DrawStartPanelCaption,
     ChooseContinueEmailGame, nullptr, nullptr},
    {kPanel, 276, 210, 300, 234, 63, -1, 0, DrawStartButtonBackground, DrawStartPanelCaption, ConfirmEmailGameChoice,
     nullptr, nullptr},
    {kPanel, 308, 210, 332, 234, 228, -1, 0, DrawStartButtonBackground, DrawStartPanelCaption, CancelEmailGamePanel,
     nullptr, nullptr},
    {kPanel, 110, 110, 368, 261, 247, -1, 0, DrawStartButtonBackground, DrawStartPanelCaption, nullptr, nullptr,
     nullptr},
    {kPanel, 132, 167, 340, 174, -1, -1, 0, DrawStartButtonBackground, DrawStartPanelCaption, EnterPlayerName, nullptr,
     nullptr},
    {kPanel, 276, 214, 300, 238, 63, -1, 0, DrawStartButtonBackground, DrawStartPanelCaption, ConfirmPlayerName,
     nullptr, nullptr},
    {kPanel, 308, 214, 332, 238, 228, -1, 0, DrawStartButtonBackground, DrawStartPanelCaption, CancelPlayerName,
     nullptr, nullptr},
    {HS_ENABLED | HS_POST_DRAW, -1, -1, -1, -1, -1, -1, 0, nullptr, DrawStartPanelCaption, nullptr, nullptr, nullptr},
    {HS_ENABLED | HS_POST_DRAW, -1, -1, -1, -1, -1, -1, 0, nullptr, DrawStartPanelCaption, nullptr, nullptr, nullptr},
    {HS_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};

char* gSharedTextFile = nullptr;
int32_t gSharedTextSize = 0;

namespace {
// Twenty characters and the closing zero. The text outlives the panel: it goes into InputText
// again on the next entry, and CopyTypedPlayerName reads it after the entry has ended.
char gTypedPlayerName[21] = {};

// All four edges count as inside, so a button from 308 to 332 takes clicks on 25 columns.
bool Inside(const Hotspot& h, int x, int y) { return x >= h.x1 && x <= h.x2 && y >= h.y1 && y <= h.y2; }

Hotspot gHelpButtons[2] = {
    {HS_ENABLED | HS_VISIBLE, 570, 408, 594, 432, 63, 104, 0, nullptr, nullptr, ExitHelpScreen, nullptr, Help},
    {HS_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};

// The movie stops the music and voice first; while there is no player the screen simply stays up.
void PlayStartMovie(const char* name) {
    char path[260];
    MakeMoviePath(name, path);
    StopMusicAndVoice();
    PlayMovie(path, STATE_START);
}

// The flag argument may combine several bits, which are set or cleared together while the others
// keep their value. The index is not checked against the table.
void SetFlag(int index, uint16_t flag, bool on) {
    Hotspot& h = gStartButtons[index];
    h.flags = on ? uint16_t(h.flags | flag) : uint16_t(h.flags & ~flag);
}
}  // namespace

void PlayIntroMovie() {
    // The movie returns to the state before it: make that the start screen.
    const int32_t intro = gGameMode;
    gGameMode = STATE_START;
    StopMusicAndVoice();
    char path[260];
    MakeMoviePath("introfnl.smk", path);
    // On failure the old mode is put back before SetGameState, so that call sees a real change
    // into the start screen and not one from the start screen to itself.
    if (!PlayMovie(path, STATE_START)) {
        // No movie: the start screen is entered as the movie's end would enter it.
        gGameMode = intro;
        SetGameState(STATE_START, true);
    }
    gMouseX = 320;
    gMouseY = 200;
}

void InitStartScreen() {
    SetHotspotList(gStartButtons);
    gIsCampaign = 0;
    // Text entry runs as a state of its own while the name panel is open. Coming back from it must
    // not go through the resets below, which would close the panel and end the e-mail game.
    if (gPrevGameMode == STATE_WAIT || gPrevGameMode == STATE_TEXT_ENTRY) return;
    gEmailGame = 0;
    CloseStartPanels();
    gRedraw = 1;
    DrawStartScreen();
}

// The sheet stays loaded between draws: a second call returns at once, and the buffer belongs to
// gStartScreenShapes until FreeStartPicture.
bool LoadStartPicture() {
    if (gStartScreenShapes.file) return true;
    int32_t size = 0;
    uint8_t* file = LoadArchiveMember("startscr.shp", &size, nullptr);
    // A missing file counts as zero frames, so it shares the failure path with a file that holds
    // no shapes; free accepts the null pointer.
    const int32_t count = file ? GetShapeCount(file, size) : 0;
    if (count <= 0) {
        std::free(file);
        DebugLog("error loading start picture\n");
        return false;
    }
    gStartScreenShapes = ShapeSheet{file, count, size};
    return true;
}

void FreeStartPicture() {
    std::free(gStartScreenShapes.file);
    // Clearing the pointer lets LoadStartPicture read the file again later and makes a second
    // release harmless.
    gStartScreenShapes = ShapeSheet{nullptr, 0, 0};
}

int StartPictureFrame() { return gLanguage == 7 ? 1 : gLanguage == 12 ? 2 : 0; }

void DrawStartScreen() {
    // The full picture is painted only on request, while the buttons are drawn on each call. The
    // picture must come first, or it would cover them.
    if (gRedraw) {
        if (LoadStartPicture()) DrawShapeFrame(&gScreenPane, &gStartScreenShapes, StartPictureFrame(), 0, 0);
        gRedraw = 0;
        SetTextColour(227);
        PrintTextAt(5, 5, &gScreenPane, "%s", GetText(TEXT_GUI, 438));
    }
    DrawCurrentButtons();
}

// Repaints what lies behind one record, by drawing the whole picture or panel shifted and clipped
// to the record's rectangle. Records 19 and 20 have no rectangle and are turned away.
void DrawStartButtonBackground(int index) {
    if (index < 0 || index > 18) return;
    const Hotspot& h = gStartButtons[index];
    RasterPane pane{&gMainBufferWindow, std::max(0, int(h.x1)), std::max(0, int(h.y1)), std::min(639, int(h.x2)),
                    std::min(479, int(h.y2))};
    if (index <= 10) {
        // Offsets count from the pane's corner. For record 0 at 291, 431 the picture is drawn at
        // -291, -431, so its own pixel 291, 431 lands in the pane's first position.
        DrawShapeFrame(&pane, &gStartScreenShapes, 0, -pane.x0, -pane.y0);
    } else if (index <= 14) {
        // The 100, 100 is the corner of record 10 and must move with it. Record 13 at 276, 210
        // gives the offset -176, -110.
        DrawShapeFrame(&pane, &gMultiplayerShapes, 8, 100 - pane.x0, 100 - pane.y0);
    } else {
        // Here the origin is record 15's corner, 110, 110: record 17 at 276, 214 gives -166, -104.
        DrawShapeFrame(&pane, &gMultiplayerShapes, 6, 110 - pane.x0, 110 - pane.y0);
    }
}

void DrawStartPanelCaption(int index) {
    // Every record of the table but the end mark carries this callback, yet only the two panel
    // frames have a caption.
    if (index != 10 && index != 15) return;
    const Hotspot& h = gStartButtons[index];
    if (!(h.flags & HS_VISIBLE)) return;
    SetTextColour(227);
    PrintTextCentred(h.x1, h.y1 + 12, h.x2, h.y1 + 19, &gScreenPane, "%s", GetText(TEXT_GUI, index == 10 ? 51 : 303));
}

void HandleStartButton() {
    switch (gActiveButton) {
        case 0: SetGameState(STATE_SCEN_SELECT, true); break;
        case 1: SetGameState(STATE_CAMPAIGN, true); break;
        case 2: SetGameState(STATE_MPLAY, true); break;
        case 3: OpenEmailGamePanel(); break;
        case 4: SetGameState(STATE_HIGH_SCORES, true); break;
        case 5: SetGameState(STATE_SCEN_SETTINGS, true); break;
        case 6:
            // Set before the change of state, so the value is in place when the load state is
            // entered.
            gLoadSaveReturnMode = STATE_START;
            SetGameState(STATE_LOAD, true);
            break;
        case 7: PlayStartMovie("introfnl.smk"); break;
        case 8: PlayStartMovie("credits.smk"); break;
        case 9: endgame(__LINE__, "StartScreen"); break;
        default: break;
    }
}

void GoToStartScreen() { SetGameState(STATE_START, true); }

// Puts the table back to the bar alone. HS_CHECKED is left as it is, so the choice between a new
// and a continued game survives until the panel opens again. Nothing is redrawn here; that is left
// to the caller.
void CloseStartPanels() {
    SetFlag(10, HS_PLAIN, false);
    SetFlag(15, HS_PLAIN, false);
    for (int i = 10; i <= 18; ++i) {
        SetFlag(i, HS_VISIBLE, false);
        SetFlag(i, HS_ENABLED, false);
    }
    // Enabled and disabled are separate bits and have to be changed as a pair, here and in
    // OpenEmailGamePanel.
    for (int i = 0; i <= 9; ++i) {
        SetFlag(i, HS_DISABLED, false);
        SetFlag(i, HS_ENABLED, true);
    }
}

void OpenEmailGamePanel() {
    for (int i = 0; i <= 9; ++i) {
        SetFlag(i, HS_ENABLED, false);
        SetFlag(i, HS_DISABLED, true);
    }
    // The frame becomes visible but not enabled; only the records lying on it, 11 to 14, are.
    SetFlag(10, HS_PLAIN | HS_VISIBLE, true);
    for (int i = 11; i <= 14; ++i) SetFlag(i, HS_VISIBLE | HS_ENABLED, true);
    RedrawAll(true);
}

// Records 11 and 12 work as a pair of radio buttons: each handler checks its own and clears the
// other.
void ChooseNewEmailGame() {
    SetFlag(11, HS_CHECKED, true);
    SetFlag(12, HS_CHECKED, false);
    RedrawAll(true);
}

void ChooseContinueEmailGame() {
    SetFlag(12, HS_CHECKED, true);
    SetFlag(11, HS_CHECKED, false);
    RedrawAll(true);
}

void ConfirmEmailGameChoice() {
    // Only record 12 is tested, so with neither choice checked the panel goes on as for a new
    // game. On that path gEmailGame stays 0 until ConfirmPlayerName sets it.
    if (gStartButtons[12].flags & HS_CHECKED) {
        gEmailGame = 1;
        gLoadSaveReturnMode = STATE_START;
        SetGameState(STATE_LOAD, true);
    } else {
        OpenPlayerNamePanel();
    }
}

void CancelEmailGamePanel() {
    CloseStartPanels();
    RedrawAll(true);
}

bool OpenPlayerNamePanel() {
    // The panels overlap: this one's OK button at 276..300, 214..238 lies almost on the e-mail
    // panel's at 276..300, 210..234. The choices and the OK button below therefore stop taking
    // clicks.
    for (int i = 11; i <= 13; ++i) {
        SetFlag(i, HS_ENABLED, false);
    }
    SetFlag(15, HS_PLAIN | HS_VISIBLE, true);
    for (int i = 16; i <= 18; ++i) SetFlag(i, HS_VISIBLE | HS_ENABLED, true);
    RedrawAll(true);
    // Does not return until the entry ends, so the panel has to be set up and redrawn before this.
    return RunPlayerNameInput();
}

void ClosePlayerNamePanel() {
    for (int i = 16; i <= 18; ++i) SetFlag(i, HS_VISIBLE | HS_ENABLED, false);
    SetFlag(15, HS_PLAIN | HS_VISIBLE, false);
    OpenEmailGamePanel();
}

// Runs the entry until it fails, is cancelled or is ended by a click. The result is false for a
// cancel and true for a click anywhere but on the Cancel button.
bool RunPlayerNameInput() {
    for (;;) {
        if (!InputText(20, false, gTypedPlayerName, DrawPlayerNameInput)) return false;
        // Copied before the cancel test, so a cancelled entry still leaves its text in the buffer.
        // Anything past 20 characters is cut.
        std::snprintf(gTypedPlayerName, sizeof gTypedPlayerName, "%s", gTextEntryBuffer);
        if (gTextEntryCancelled) return false;
        if (gTextEntryClicked) {
            // A click at 320, 225 falls in record 18 (308..332, 214..238) and gives false; one at
            // 288, 225 is on OK and gives true. The click is then replayed so that the button
            // under it can act too.
            const bool cancel = Inside(gStartButtons[18], gTextEntryClickX, gTextEntryClickY);
            ReplayTextInputClick();
            return !cancel;
        }
        // Enter keeps the entry going: the name is confirmed with OK.
    }
}

void DrawPlayerNameInput(char* text) {
    const Hotspot& field = gStartButtons[16];
    // Over the start screen, also while text entry runs on top of it, only the strip behind the
    // field is repainted. Over another screen the panel's frame and caption are drawn here as
    // well.
    if (gGameMode == STATE_START || (gGameMode == STATE_TEXT_ENTRY && gPrevGameMode == STATE_START)) {
        DrawStartButtonBackground(16);
    } else {
        const Hotspot& frame = gStartButtons[15];
        DrawShapeFrame(&gScreenPane, &gMultiplayerShapes, 6, frame.x1, frame.y1);
        DrawStartPanelCaption(15);
    }
    SetTextColour(227);
    RasterPane line{&gMainBufferWindow, field.x1, field.y1, field.x2, field.y2};
    DrawWrappedTextWithCaret(0, gTextColourMap, text ? text : "", &line);
    // Hotspot edges are inclusive, hence the added one: the field 132..340, 167..174 is marked up
    // to 341, 175.
    AddDirtyRect(field.x1, field.y1, field.x2 + 1, field.y2 + 1);
}

void CopyTypedPlayerName(char out[21]) { std::snprintf(out, 21, "%s", gTypedPlayerName); }

void EnterPlayerName() {
    RunPlayerNameInput();
    CopyTypedPlayerName(gEmailPlayerNames[0]);
}

void ConfirmPlayerName() {
    // ContinueEmailTurn opens the same panel with gEmailGame already set. A click on OK must then
    // neither wipe the loaded names nor go to scenario selection.
    if (gEmailGame) return;
    // A new e-mail game: the names of a game loaded before are not this one's. The first player's is the one
    // typed; the others are stored as each seat's player first loads a turn.
    std::memset(gEmailPlayerNames, 0, sizeof gEmailPlayerNames);
    CopyTypedPlayerName(gEmailPlayerNames[0]);
    gEmailGame = 1;
    SetGameState(STATE_SCEN_SELECT, true);
}

void CancelPlayerName() {
    // The same guard as in ConfirmPlayerName: during the name check of a loaded turn,
    // CheckEmailPlayerName closes the panels itself.
    if (gEmailGame) return;
    CloseStartPanels();
    RedrawAll(true);
}

bool CheckEmailPlayerName(int player) {
    if (player < 0 || player > 3) return false;
    const bool entered = OpenPlayerNamePanel();
    // Closed before the result is looked at, so the bar is usable again whether the name was
    // entered or cancelled.
    CloseStartPanels();
    if (!entered) return false;
    char typed[21];
    CopyTypedPlayerName(typed);
    char* stored = gEmailPlayerNames[player];
    // A seat without a name takes the typed one. If that is empty too, the seat counts as accepted
    // but stays free for the next name.
    if (!stored[0]) {
        std::memcpy(stored, typed, sizeof typed);
        return true;
    }
    // The comparison is exact, capitals included: "Anna" does not match "anna".
    if (std::strcmp(stored, typed) == 0) return true;
    ShowMessageBox(GetText(TEXT_GUI, 420), false);
    return false;
}

void ContinueEmailTurn() {
    // Read before the change of state, while the loaded turn's state is still untouched.
    const int seat = EmailSeatToIdentify();
    // Coming from the load screen the start screen ends the e-mail game: it is set again for the name check.
    SetGameState(STATE_START, true);
    gEmailGame = 1;
    // A seat outside 0..3 fails here as well, without the panel being opened.
    if (!CheckEmailPlayerName(seat)) {
        // The battle is abandoned here; the turn file stays as it came.
        gEmailGame = 0;
        RedrawAll(true);
        return;
    }
    DrawAllObjectsOnMap(0, 1);
    BeginEmailTurn();
}

bool LoadTextFile(const char* name) {
    if (!name) return false;
    char stem[260];
    // StripExtension works in place, so it gets a copy and not the caller's constant string.
    std::snprintf(stem, sizeof stem, "%s", name);
    StripExtension(stem);
    char file[260];
    MakeLanguageFileName(stem, file);
    int32_t size = 0;
    uint8_t* data = LoadWholeFile(file, FOLDER_SCENARIO, &size, nullptr);
    if (!data) return false;
    // The old text is freed only once the new one has been read, so a failed load leaves the
    // previous text usable. After a successful one, pointers into the old text are dead.
    FreeSharedTextFile();
    gSharedTextFile = reinterpret_cast<char*>(data);
    gSharedTextSize = size;
    return true;
}

void FreeSharedTextFile() {
    std::free(gSharedTextFile);
    gSharedTextFile = nullptr;
    gSharedTextSize = 0;
}

void ShowDemoHelp() {
    if (LoadTextFile("demohelp")) ShowCentredTextBox(gSharedTextFile);
}

// ---------------------------------------------------------------------------------------------------------
// The keyboard-help screen.

void InitHelpScreen() {
    SetHotspotList(gHelpButtons);
    // As on the start screen, a return from waiting or text entry only puts the hotspots back.
    if (gPrevGameMode == STATE_WAIT || gPrevGameMode == STATE_TEXT_ENTRY) return;
    gRedraw = 1;
    DrawHelpScreen();
}

void DrawHelpTexts() {
    // Text 389 is the heading row's spare: box 285 stays empty.
    for (int i = 0; i < 42; ++i) {
        // Boxes and texts run side by side: i = 0 pairs box 252 with text 356, i = 33 is the
        // skipped box 285, and i = 41 ends at box 293 with text 397.
        const int box = 252 + i;
        if (box == 285) continue;
        PrintTextBox(box, 15, 227, "%s", GetText(TEXT_GUI, 356 + i));
    }
    // The last box takes its text from outside that run, so it cannot be part of the loop.
    PrintTextBox(294, 15, 227, "%s", GetText(TEXT_GUI, 423));
}

void DrawHelpScreen() {
    if (!gRedraw) return;
    // The full-screen picture goes first because the button and the texts lie on top of it.
    DrawShapeFrame(&gScreenPane, &gHotkeyShapes, 0, 0, 0);
    DrawCurrentButtons();
    DrawHelpTexts();
    gRedraw = 0;
}

void ExitHelpScreen() {
    // Goes back to the state help was opened from, not to a fixed screen. The redraw follows
    // because the help picture has covered everything.
    RestorePreviousState();
    RedrawAll(true);
}
