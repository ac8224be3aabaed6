// Scenario selection and the battle's set-up: the list, the description, the seats, the prestige and the start.
#include "screens/ScenarioSelect.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "shell/Button.h"
#include "shell/Font.h"
#include "shell/Gamefile.h"
#include "shell/Gui.h"
#include "shell/Init.h"
#include "shell/Loop.h"
#include "shell/State.h"
#include "shell/Text.h"
#include "world/Leader.h"
#include "world/Phase.h"
#include "world/Scenario.h"
#include "world/Victory.h"
#include "world/WorldPending.h"
#include "platform/Banned.h"

// Runs the screen where a scenario is chosen and its battle set up. Clicking a row stores an index
// into gScenarioList in gScenarioSelected, which decides the description, the flags and the
// highlight; prestige percentages and player types are kept aside until StartSelectedScenario
// loads the file and hands them on. The list and the description scroll through the same thumb
// calculations, each with its own first position. InitScenarioSelectScreen must come first, as it
// builds the list and the pane used to wrap the description, and the list is freed on leaving or
// starting.
int16_t gScenarioSelected = -1;
int16_t gScenarioFirstRow = 0;
int16_t gScenarioDescriptionLine = 0;
// 1 means the computer plays the seat and 0 a human. The buttons cover entries 0 and 1; entries 2
// and 3 are left at 0 here.
uint8_t gPlayerTypeChoice[4] = {};

namespace {
constexpr int kRows = 8, kLines = 8;
constexpr int kDescriptionBox = 169, kHelpBox = 172;
// Each group holds the thumb's record number and the ends of its track, which must agree with the
// track records in the button table.
constexpr int kListThumb = 24, kListTrackTop = 268, kListTrackBottom = 405;
constexpr int kDescThumb = 28, kDescTrackTop = 75, kDescTrackBottom = 204;
constexpr int kThumbHeight = 24;
// The message naming a scenario file that would not load.
constexpr int kUnreadableScenarioText = 436;

RasterPane gDescriptionPane;

// Declared ahead because the button table needs their addresses, while their bodies use the table.
void Pre(int index);
void Post(int index);
void Hover();
void ListUp();
void ListDown();
void ListThumb();
void DescUp();
void DescDown();
void DescThumb();

// Unlike kDrawn, this includes HS_ENABLED; kDrawn is for flags and percent plates, which are drawn
// but not clicked.
constexpr uint16_t kShown = HS_ENABLED | HS_VISIBLE | HS_PRE_DRAW | HS_POST_DRAW;
constexpr uint16_t kDrawn = HS_VISIBLE | HS_PRE_DRAW | HS_POST_DRAW;
constexpr uint16_t kRepeat = kShown | HS_ON_PRESS;

// Rows are 23 pixels high, so ROW(7) runs from y 405 to 428.
#define ROW(k) \
    { kShown, 24, 244 + 23 * (k), 324, 267 + 23 * (k), 197, -1, 0, Pre, Post, ClickScenarioRow, nullptr, Hover }
}  // namespace

// Handlers use these positions as numbers: 0 to 7 are the rows; 8 to 13 the first player's flag,
// raise, lower, percent, computer and human; 14 to 19 the same for the second; 20 leaves and 21
// starts; 22 to 25 scroll the list and 26 to 29 the description. Record 30 covers the screen with
// no text, so hovering over bare background clears the help line.
Hotspot gScenarioSelectButtons[32] = {
    {kShown, 24, 244, 324, 267, 197, -1, 0, Pre, Post, ClickScenarioRow, nullptr, nullptr},
    ROW(1),
    ROW(2),
    ROW(3),
    ROW(4),
    ROW(5),
    ROW(6),
    ROW(7),
    {kDrawn, 381, 263, 405, 287, -1, -1, 0, Pre, Post, nullptr, nullptr, Hover},
    {kRepeat, 424, 246, 448, 259, 231, 312, 0, Pre, Post, RaisePrestigeModifier, nullptr, Hover},
    {kRepeat, 424, 281, 451, 294, 232, 313, 0, Pre, Post, LowerPrestigeModifier, nullptr, Hover},
    {kDrawn, 412, 260, 438, 280, -1, 314, 0, Pre, Post, nullptr, nullptr, Hover},
    {kShown, 474, 259, 498, 283, 230, 315, 0, Pre, Post, ClickPlayerTypeButton, nullptr, Hover},
    {kShown, 504, 259, 528, 283, 229, 316, 0, Pre, Post, ClickPlayerTypeButton, nullptr, Hover},
    {kDrawn, 381, 316, 405, 340, -1, -1, 0, Pre, Post, nullptr, nullptr, Hover},
    {kRepeat, 424, 298, 441, 311, 231, 312, 0, Pre, Post, RaisePrestigeModifier, nullptr, Hover},
    {kRepeat, 424, 334, 441, 347, 232, 313, 0, Pre, Post, LowerPrestigeModifier, nullptr, Hover},
    {kDrawn, 412, 311, 445, 326, -1, 314, 0, Pre, Post, nullptr, nullptr, Hover},
    {kShown, 474, 311, 498, 335, 230, 315, 0, Pre, Post, ClickPlayerTypeButton, nullptr, Hover},
    {kShown, 504, 311, 528, 335, 229, 316, 0, Pre, Post, ClickPlayerTypeButton, nullptr, Hover},
    {kShown, 579, 394, 603, 418, 228, 104, 0, Pre, Post, ExitScenarioSelectScreen, nullptr, Hover},
    {kShown, 579, 431, 603, 455, 63, 156, 0, Pre, Post, ClickStartScenario, nullptr, Hover},
    {kRepeat, 325, 244, 349, 268, 224, -1, 0, Pre, Post, ListUp, nullptr, Hover},
    {kRepeat, 325, 407, 349, 451, 225, -1, 0, Pre, Post, ListDown, nullptr, Hover},
    {kRepeat | HS_KEEP_PRESS, 325, 268, 349, 292, 226, -1, 0, Pre, Post, ListThumb, nullptr, Hover},
    {HS_ENABLED | HS_ON_PRESS, 325, 268, 349, 405, -1, -1, 0, Pre, Post, ListThumb, nullptr, Hover},
    {kRepeat, 325, 51, 349, 75, 224, -1, 0, Pre, Post, DescUp, nullptr, Hover},
    {kRepeat, 325, 205, 349, 229, 225, -1, 0, Pre, Post, DescDown, nullptr, Hover},
    {kRepeat | HS_KEEP_PRESS, 325, 75, 349, 99, 226, -1, 0, Pre, Post, DescThumb, nullptr, Hover},
    {HS_ENABLED | HS_ON_PRESS, 325, 75, 349, 204, -1, -1, 0, Pre, Post, DescThumb, nullptr, Hover},
    {HS_ENABLED | HS_HOVER_THROUGH, 0, 0, 639, 479, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, Hover},
    {HS_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};
#undef ROW

namespace {
Hotspot& B(int index) { return gScenarioSelectButtons[index]; }
// Tells whether this screen's records are the installed ones. Redraw does nothing otherwise,
// because a bare index would then mean a button of another screen.
bool Current() { return gHotspotList == gScenarioSelectButtons; }
void Redraw(int index) {
    if (Current()) DrawButton(index);
}

const ScenarioPlayer* EntryPlayer(const ScenarioListEntry& e, int player) {
    return reinterpret_cast<const ScenarioPlayer*>(e.players) + player;
}
uint8_t FirstNation(int entry, int player) {
    if (entry < 0 || entry >= gNumScenarios) return 0;
    ScenarioPlayer p;
    // The list entry doesn't hold its players as ScenarioPlayer records, so the bytes are copied
    // into a real one before a field is read.
    std::memcpy(&p, EntryPlayer(gScenarioList[entry], player), sizeof p);
    return p.nations[0];
}

// Restores the screen's picture behind a record before it is drawn again.
void Pre(int index) {
    const Hotspot& h = B(index);
    // The pane covers just the record, and the whole picture is drawn shifted by the record's
    // corner, so the piece that shows lines up with the background.
    RasterPane pane{gScreenPane.window, h.x1, h.y1, h.x2, h.y2};
    DrawShapeFrame(&pane, &gScenarioShapes, 0, -h.x1, -h.y1);
}

int DescriptionLineCount() {
    if (gScenarioSelected < 0 || gScenarioSelected >= gNumScenarios) return 0;
    const char* text = gScenarioList[gScenarioSelected].description;
    return text ? CountWrappedLines(text, &gDescriptionPane) : 0;
}

int ThumbTop(int first, int total, int visible, int top, int bottom) {
    // Spreads the possible first positions over the thumb's travel. For 20 scenarios with 8
    // visible there are 12 steps over 405 - 24 - 268 = 113 pixels, so first row 6 puts the thumb
    // at 268 + 113 * 6 / 12 = 324. Without spare rows it stays at the top, which also avoids
    // dividing by zero.
    const int spare = total - visible;
    if (spare <= 0) return top;
    return top + (bottom - kThumbHeight - top) * first / spare;
}
void PlaceThumb(int thumb, int first, int total, int visible, int top, int bottom) {
    Hotspot& h = B(thumb);
    // The background is restored at the old place before the coordinates change; afterwards the
    // old position would be lost and the thumb would leave a trace.
    if (Current()) Pre(thumb);
    h.y1 = int16_t(ThumbTop(first, total, visible, top, bottom));
    h.y2 = int16_t(h.y1 + kThumbHeight);
    Redraw(thumb);
}
void PlaceListThumb() {
    PlaceThumb(kListThumb, gScenarioFirstRow, gNumScenarios, kRows, kListTrackTop, kListTrackBottom);
}
void PlaceDescThumb() {
    PlaceThumb(kDescThumb, gScenarioDescriptionLine, DescriptionLineCount(), kLines, kDescTrackTop, kDescTrackBottom);
}
// The first row a thumb at the mouse stands for.
int FirstFromMouse(int total, int visible, int top, int bottom) {
    // The reverse of ThumbTop, taking the mouse as the thumb's middle. For 20 scenarios, mouse y
    // 336 gives 336 - 12 - 268 = 56, and (56 * 12 + 56) / 113 rounds to row 6.
    const int spare = total - visible;
    if (spare <= 0) return 0;
    const int range = bottom - kThumbHeight - top;
    const int at = std::clamp(int(gMouseY) - kThumbHeight / 2 - top, 0, range);
    return std::clamp((at * spare + range / 2) / range, 0, spare);
}

void RedrawList() {
    for (int k = 0; k < kRows; ++k) Redraw(k);
    // The check marks belong to screen rows, so after scrolling they must be moved to wherever the
    // selected entry now stands.
    HighlightSelectedScenarioRow();
    PlaceListThumb();
}
void SetFirstRow(int first) {
    // The inner max keeps the upper limit at 0 for lists shorter than the window, since std::clamp
    // needs a limit not below its lower bound.
    first = std::clamp(first, 0, std::max(0, gNumScenarios - kRows));
    if (first == gScenarioFirstRow) return;
    gScenarioFirstRow = int16_t(first);
    RedrawList();
}
void ListUp() { SetFirstRow(gScenarioFirstRow - 1); }
void ListDown() { SetFirstRow(gScenarioFirstRow + 1); }
void ListThumb() {
    // Serves both the thumb and the track behind it. The thumb moves while the mouse button is
    // held; a press on the track jumps straight to that place.
    if (gActiveButton == kListThumb && !gMouseLeftDown) return;
    SetFirstRow(FirstFromMouse(gNumScenarios, kRows, kListTrackTop, kListTrackBottom));
}

void SetFirstLine(int first) {
    // Without a selection there is no text to scroll.
    if (gScenarioSelected < 0) return;
    first = std::clamp(first, 0, std::max(0, DescriptionLineCount() - kLines));
    if (first == gScenarioDescriptionLine) return;
    gScenarioDescriptionLine = int16_t(first);
    ShowScenarioDescription();
    PlaceDescThumb();
}
void DescUp() { SetFirstLine(gScenarioDescriptionLine - 1); }
void DescDown() { SetFirstLine(gScenarioDescriptionLine + 1); }
void DescThumb() {
    if (gScenarioSelected < 0 || (gActiveButton == kDescThumb && !gMouseLeftDown)) return;
    SetFirstLine(FirstFromMouse(DescriptionLineCount(), kLines, kDescTrackTop, kDescTrackBottom));
}

void Post(int index) {
    const Hotspot& h = B(index);
    if (index < kRows) {
        const int entry = gScenarioFirstRow + index;
        if (entry >= gNumScenarios || !gScenarioList[entry].title) return;
        // The selected title takes precedence over the colour for scenarios from the user folder.
        // The colour is put back to 227 afterwards so that later text isn't affected.
        const uint8_t colour = entry == gScenarioSelected ? 109 : gScenarioList[entry].fromUserFolder ? 252 : 227;
        SetTextColour(colour);
        PrintTextAt(h.x1 + 44, h.y1 + 8, &gScreenPane, "%s", gScenarioList[entry].title);
        SetTextColour(227);
        return;
    }
    if (index == 8 || index == 14) {
        // Without a selection, or with no first nation for that player, the nation is 0 and the
        // seat stays empty.
        const uint8_t nation = gScenarioSelected >= 0 ? FirstNation(gScenarioSelected, index == 8 ? 0 : 1) : 0;
        if (!nation) return;
        int w = 0, hh = 0;
        // The flag is centred in its record, counting both edges: a seat from x 381 to 405 is 25
        // wide, so a flag 19 wide starts 3 pixels in.
        GetFrameSize(nation - 1, &gFlagShapes, &w, &hh);
        DrawShapeFrame(&gScreenPane, &gFlagShapes, nation - 1, h.x1 + (h.x2 - h.x1 + 1 - w) / 2,
                       h.y1 + (h.y2 - h.y1 + 1 - hh) / 2);
        return;
    }
    if (index == 11 || index == 17) {
        // The value plate under the percent; the record itself carries no shape, so its frame is named here.
        int frame = 244;
        if (const ShapeSheet* sheet = GetButtonShapeSheet(&frame))
            DrawShapeFrame(&gScreenPane, sheet, frame, h.x1, h.y1);
        PrintTextBox(index == 11 ? 170 : 171, 15, 227, "%d", gPrestigeIncomePercent[index == 11 ? 0 : 1]);
    }
}

// The hovered button's help in the help line, once per button.
void Hover() {
    if (gActiveButton == gHelpButton) return;
    gHelpButton = gActiveButton;
    // An index outside the installed list counts as having no text, and the help line is then
    // wiped rather than left with the previous button's help.
    const int text = gActiveButton >= 0 && gActiveButton < gNumHotspots ? B(gActiveButton).text : -1;
    if (text >= 0)
        PrintTextBox(kHelpBox, 15, 227, "%s", GetText(TEXT_GUI, text));
    else
        RepaintTextBox(kHelpBox);
}

// Makes the two buttons work as a pair with exactly one checked.
void SetPair(int choiceButton, int otherButton) {
    B(choiceButton).flags |= HS_CHECKED;
    B(otherButton).flags &= uint16_t(~HS_CHECKED);
}
void EnablePair(int a, int b, bool enable) {
    EnableButtonInList(gScenarioSelectButtons, a, enable);
    EnableButtonInList(gScenarioSelectButtons, b, enable);
    // Visibility is set whatever the value of enable, so a pair that can't be changed still shows
    // which choice holds.
    B(a).flags |= HS_VISIBLE;
    B(b).flags |= HS_VISIBLE;
}
}  // namespace

void ResetPlayerTypeButtons() {
    // The first seat starts as human. The second starts as the computer, except in an e-mail game,
    // where both are human and the buttons are locked.
    SetPair(13, 12);
    gPlayerTypeChoice[0] = 0;
    if (IsEmailGame()) {
        SetPair(19, 18);
        gPlayerTypeChoice[1] = 0;
    } else {
        SetPair(18, 19);
        gPlayerTypeChoice[1] = 1;
    }
    const bool enable = !IsEmailGame();
    EnablePair(12, 13, enable);
    EnablePair(18, 19, enable);
}

void InitScenarioSelectScreen() {
    gNetworkGame = 0;
    SetHotspotList(gScenarioSelectButtons);
    const TextBox& d = gTextBoxes[kDescriptionBox];
    // Line counting and wrapping depend on this pane, so it is set before the early return below.
    InitScreenPane(&gDescriptionPane, d.x1, d.y1, d.x2, d.y2);
    // Returning from the wait or text entry state keeps the list, selection, percentages and
    // player choices; going on would reset them.
    if (gPrevGameMode == STATE_WAIT || gPrevGameMode == STATE_TEXT_ENTRY) return;
    ResetPlayerTypeButtons();
    gScenarioSelected = -1;
    gScenarioFirstRow = 0;
    gScenarioDescriptionLine = 0;
    for (int32_t& percent : gPrestigeIncomePercent) percent = 100;
    B(21).text = gGameMode == STATE_EDIT_SCEN_SELECT ? 434 : 156;
    BuildScenarioList(gGameMode == STATE_EDIT_SCEN_SELECT ? 0 : 2);
    // The first positions were set to 0 above, so both thumbs go back to the top of their tracks
    // to match.
    B(kListThumb).y1 = kListTrackTop, B(kListThumb).y2 = kListTrackTop + kThumbHeight;
    B(kDescThumb).y1 = kDescTrackTop, B(kDescThumb).y2 = kDescTrackTop + kThumbHeight;
    // Forgets the last hovered button so that the first hover prints its help.
    gHelpButton = -1;
    gRedraw = 1;
}

void DrawScenarioSelectScreen() {
    if (!gRedraw) return;
    gRedraw = 0;
    DrawShapeFrame(&gScreenPane, &gScenarioShapes, 0, 0, 0);
    DrawButtonTable(gScenarioSelectButtons);
    HighlightSelectedScenarioRow();
    ShowScenarioDescription();
}

void ExitScenarioSelectScreen() {
    // The entries are released here; a later visit builds the list anew in
    // InitScenarioSelectScreen.
    FreeScenarioList();
    SetGameState(gGameMode == STATE_EDIT_SCEN_SELECT ? STATE_SCEN_SETTINGS : STATE_START, true);
}

void ScrollScenarioListUp() { ListUp(); }
void ScrollScenarioListDown() { ListDown(); }

void ClickPlayerTypeButton() {
    const int b = gActiveButton;
    if (b != 12 && b != 13 && b != 18 && b != 19) return;
    // The computer button comes first in each pair, so 12 and 13 set the first seat and 18 and 19
    // the second. Clicking 18 stores 1 for the second seat and checks 18 in place of 19.
    const int player = b < 18 ? 0 : 1;
    const int computer = player == 0 ? 12 : 18;
    const bool isComputer = b == computer;
    gPlayerTypeChoice[player] = isComputer ? 1 : 0;
    if (isComputer)
        SetPair(computer, computer + 1);
    else
        SetPair(computer + 1, computer);
    Redraw(computer);
    Redraw(computer + 1);
}

namespace {
void StepPrestige(int delta) {
    const int b = gActiveButton;
    // The same handlers serve both players, so the player is worked out from the button; any other
    // button is ignored.
    const int player = b == 9 || b == 10 ? 0 : b == 15 || b == 16 ? 1 : -1;
    if (player < 0) return;
    // A typed percentage need not be a multiple of 25, so a step can be cut short: 290 goes up to
    // 300, and 60 goes down to 50.
    gPrestigeIncomePercent[player] = std::clamp(gPrestigeIncomePercent[player] + delta, 50, 300);
    Redraw(player == 0 ? 11 : 17);
}
}  // namespace

void RaisePrestigeModifier() { StepPrestige(25); }
void LowerPrestigeModifier() { StepPrestige(-25); }

void ClickScenarioRow() {
    if (gActiveButton < 0 || gActiveButton >= kRows) return;
    const int entry = gScenarioFirstRow + gActiveButton;
    if (entry >= gNumScenarios) return;
    const int before = gScenarioSelected;
    gScenarioSelected = int16_t(entry);
    // A new choice starts its description at the first line; the old offset could lie past the end
    // of a shorter text.
    gScenarioDescriptionLine = 0;
    ShowScenarioDescription();
    PlaceDescThumb();
    // The title colour depends on the selection, so the row that lost it is drawn again if it is
    // still in the window.
    if (before != entry && before >= gScenarioFirstRow && before < gScenarioFirstRow + kRows)
        Redraw(before - gScenarioFirstRow);
    HighlightSelectedScenarioRow();
    ShowScenarioSideFlags();
}

void HighlightSelectedScenarioRow() {
    for (int k = 0; k < kRows; ++k) {
        const bool marked = gScenarioSelected >= 0 && gScenarioFirstRow + k == gScenarioSelected;
        const bool was = B(k).flags & HS_CHECKED;
        if (marked)
            B(k).flags |= HS_CHECKED;
        else
            B(k).flags &= uint16_t(~HS_CHECKED);
        // Rows whose mark didn't change are not redrawn.
        if (marked != was) Redraw(k);
    }
}

void ShowScenarioSideFlags() {
    Redraw(8);
    Redraw(14);
}

void ShowScenarioDescription() {
    // The box is wiped before the checks, so the old description disappears even when there is no
    // new one to show.
    RepaintTextBox(kDescriptionBox);
    if (gScenarioSelected < 0 || gScenarioSelected >= gNumScenarios) return;
    const char* text = gScenarioList[gScenarioSelected].description;
    if (!text) return;
    SetTextColour(227);
    DrawWrappedText(gScenarioDescriptionLine, gTextColourMap, text, &gDescriptionPane, false);
}

void ClickStartScenario() { StartSelectedScenario(); }

bool StartSelectedScenario() {
    if (gScenarioSelected < 0 || gScenarioSelected >= gNumScenarios) return false;
    const ScenarioListEntry& e = gScenarioList[gScenarioSelected];
    const bool editor = gGameMode == STATE_EDIT_SCEN_SELECT;
    char name[260] = {};
    // The name, description and players are copied out because e refers into the list, which is
    // freed before the scenario is loaded.
    std::snprintf(name, sizeof name, "%s", e.fileName ? e.fileName : "");
    char path[260];
    std::snprintf(path, sizeof path, "%s%s", e.fromUserFolder ? gUserScenarioDir : gScenarioDir, name);
    if (editor && e.description) std::snprintf(gScenarioDescText, sizeof gScenarioDescText, "%s", e.description);
    ScenarioPlayer players[4];
    std::memcpy(players, e.players, sizeof players);
    FreeScenarioList();
    gScenarioSelected = -1;
    if (LoadScenario(path, false, true) != 1) {
        // A file that read well enough for the list but not as a battle: say which, and offer the list again.
        BuildScenarioList(2);
        gScenarioFirstRow = 0;
        gScenarioDescriptionLine = 0;
        char message[kMessageBoxTextSize];
        std::snprintf(message, sizeof message, "%s %s", GetText(TEXT_GUI, kUnreadableScenarioText), name);
        ShowMessageBox(message, false);
        gRedraw = 1;
        return false;
    }
    // Reached after a successful load; the failure branch returns before prestige, dossiers and
    // player slots are reset.
    for (int p = 0; p < 4; ++p) gPrestige[p] = 0;
    std::memset(gDossiers, 0, sizeof gDossiers);
    PlayScenarioMusic();
    ClearPlayerSlots();
    bool humanSeen = false;
    for (int p = 0; p < 4; ++p) {
        const uint8_t nation = players[p].nations[0];
        // A player without a first nation is not in this battle and gets no slot.
        if (!nation) continue;
        SetPlayerSlot(p, players[p].side, players[p].stance);
        // In a network game no seat goes to the computer, whatever the buttons say.
        gPlayerSlots[p].computer = gNetworkGame ? 0 : gPlayerTypeChoice[p];
        if (gPlayerSlots[p].computer) continue;
        const char* leader = GetLeaderName(nation);
        std::snprintf(gDossiers[p].commanderName, sizeof gDossiers[p].commanderName, "%s", leader ? leader : "");
        // The first human seat becomes the local player, and a second one changes that to 255.
        // With humans in seats 0 and 1 the value goes from 0 to 255; with one human it stays at
        // that seat.
        gLocalPlayer = humanSeen ? 255 : uint8_t(p);
        humanSeen = true;
    }
    if (editor)
        SetGameState(STATE_SCEN_SETTINGS, true);
    else
        StartGame(true);
    NewReplay();
    return true;
}

void EnterPrestigeModifier(int player) {
    if (player < 0 || player > 1) return;
    // The box number is static because the callback captures nothing and could not reach an
    // ordinary local variable.
    static int box;
    box = player == 0 ? 170 : 171;
    gPrestigeIncomePercent[player] =
        InputNumber(gPrestigeIncomePercent[player], 50, 300, [](char* typed) { PrintTextBoxWithCaret(box, typed); });
    // The typed text is wiped first, then the plate is redrawn, which prints the accepted
    // percentage again.
    RepaintTextBox(box);
    Redraw(player == 0 ? 11 : 17);
}
