// The campaign selection screen: every compiled campaign of the scenario folder that reads whole and has its
// description, sorted by title; the chosen one's description; the prestige income percent; the start.
#include "screens/CampaignSelect.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Files.h"
#include "saves/Campaign.h"
#include "saves/SaveGame.h"
#include "screens/Campaign.h"
#include "screens/ScenarioSelect.h"
#include "shell/Button.h"
#include "shell/Draw.h"
#include "shell/Font.h"
#include "shell/Gamefile.h"
#include "shell/Gui.h"
#include "shell/Init.h"
#include "shell/Loop.h"
#include "shell/State.h"
#include "shell/Text.h"
#include "shell/Trace.h"
#include "world/Phase.h"
#include "platform/Banned.h"

// Lets the player pick a campaign from the scenario folder and starts it. Entering the screen
// scans the folder, loads each image to check it and find its description, and sorts the list by
// title. A click on a row sets gCampaignChosen, from which the description, its line count and its
// scroll thumb follow. gScenarioDescriptionLine is the first line shown, and the arrows and the
// thumb change it through SetFirstLine. The list owns its strings, which are freed both on
// starting a campaign and on leaving.
CampaignListEntry gCampaignList[kMaxCampaignList];
int16_t gNumCampaigns = 0;
// An index into the sorted list, so it holds only until the list is built again; -1 for none.
int16_t gCampaignChosen = -1;
// Wrapped lines of the chosen description, counted at selection; they decide how far the text can
// scroll.
int16_t gCampaignDescriptionLines = 0;

namespace {
constexpr int kRows = 8, kLines = 8;
constexpr int kIncomeBox = 178, kDescriptionBox = 179, kHelpBox = 180, kFirstTitleBox = 173;
// kPercent and kDescThumb are positions in gCampaignButtons and must move with its records. The
// thumb's top travels from 75 to 180, the track's bottom less the thumb's 24 pixels.
constexpr int kPercent = 9, kDescThumb = 20, kDescTrackTop = 75, kDescTrackBottom = 204, kThumbHeight = 24;
constexpr int kIncomePlateShape = 244;
constexpr uint8_t kShadow = 15, kInk = 227, kLit = 109;
// The image name the campaign state keeps, with its terminator.
constexpr size_t kStateNameSize = sizeof(CampaignState::imageName);

// Used both to count and to draw the description's lines, so the two wrap at the same width.
RasterPane gDescriptionPane;

void Pre(int index);
void Post(int index);
void Hover() { ShowCampaignButtonHelp(); }
// The description's thumb follows the mouse while it is held, between the main loop's repeats too.
void ThumbHover() {
    if (gMouseLeftDown && gLastPressedButton == 20) DragCampaignTextThumb();
    ShowCampaignButtonHelp();
}

constexpr uint16_t kShown = HS_ENABLED | HS_VISIBLE | HS_PRE_DRAW | HS_POST_DRAW;
constexpr uint16_t kDrawn = HS_VISIBLE | HS_PRE_DRAW | HS_POST_DRAW;
constexpr uint16_t kDead = kDrawn | HS_DISABLED;
constexpr uint16_t kRepeat = kShown | HS_ON_PRESS;

// Each row is 23 pixels high, so row 3 spans 313 to 336. The rows share one click routine, which
// tells them apart by gActiveButton.
#define ROW(k) \
    { kShown, 25, 244 + 23 * (k), 325, 267 + 23 * (k), 197, -1, 0, Pre, Post, SelectCampaignRow, nullptr, Hover }
}  // namespace

// The code relies on this order: 0 to 7 are the titles, 9 the percent, 20 the description's thumb.
// The record before the end mark covers the whole screen and has no help text, so hovering beside
// the buttons clears the help box.
Hotspot gCampaignButtons[kCampaignButtonCount + 1] = {
    ROW(0),
    ROW(1),
    ROW(2),
    ROW(3),
    ROW(4),
    ROW(5),
    ROW(6),
    ROW(7),
    {kDrawn, 381, 262, 405, 286, 235, -1, 0, Pre, Post, nullptr, nullptr, Hover},
    {kShown, 412, 259, 451, 277, -1, 319, 0, Pre, Post, TypeCampaignPrestige, nullptr, Hover},
    {kRepeat, 424, 244, 448, 257, 231, 317, 0, Pre, Post, RaiseCampaignPrestige, nullptr, Hover},
    {kRepeat, 424, 279, 448, 292, 232, 318, 0, Pre, Post, LowerCampaignPrestige, nullptr, Hover},
    {kShown, 579, 394, 603, 418, 228, 104, 0, Pre, Post, LeaveCampaignScreen, nullptr, Hover},
    {kShown, 579, 431, 603, 455, 63, 155, 0, Pre, Post, ClickStartCampaign, nullptr, Hover},
    {kDead, 325, 244, 349, 268, 224, -1, 0, Pre, Post, nullptr, nullptr, Hover},
    {kDead, 325, 407, 349, 431, 225, -1, 0, Pre, Post, nullptr, nullptr, Hover},
    {kDead, 325, 268, 349, 292, 226, -1, 0, Pre, Post, nullptr, nullptr, Hover},
    {0, 325, 268, 349, 406, -1, -1, 0, Pre, Post, nullptr, nullptr, Hover},
    {kRepeat, 325, 51, 349, 75, 224, -1, 0, Pre, Post, ScrollCampaignTextUp, nullptr, Hover},
    {kRepeat, 325, 205, 349, 229, 225, -1, 0, Pre, Post, ScrollCampaignTextDown, nullptr, Hover},
    {kRepeat | HS_KEEP_PRESS, 325, 75, 349, 99, 226, -1, 0, Pre, Post, DragCampaignTextThumb, nullptr, ThumbHover},
    {0, 325, 75, 349, 204, -1, -1, 0, Pre, Post, nullptr, nullptr, Hover},
    {HS_ENABLED | HS_HOVER_THROUGH, 0, 0, 639, 479, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, Hover},
    {HS_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};
#undef ROW

namespace {
Hotspot& B(int index) { return gCampaignButtons[index]; }
// Drawing by index makes sense only while this table is the active one; otherwise Redraw does
// nothing.
bool Current() { return gHotspotList == gCampaignButtons; }
void Redraw(int index) {
    if (Current()) DrawButton(index);
}

char* Copy(const char* s) {
    const size_t n = std::strlen(s) + 1;
    // The copy belongs to the list entry and is released by FreeEntry; null when the allocation
    // failed.
    char* out = static_cast<char*>(TrackedMalloc(n, __LINE__, "CampaignSelect"));
    if (out) std::memcpy(out, s, n);
    return out;
}
void FreeEntry(CampaignListEntry& e) {
    std::free(e.title);
    std::free(e.fileName);
    std::free(e.description);
    // Drops the freed pointers, so freeing the same entry again does nothing.
    e = CampaignListEntry{};
}

// The screen's picture behind a record, before it is drawn again.
void Pre(int index) {
    const Hotspot& h = B(index);
    RasterPane pane{gScreenPane.window, h.x1, h.y1, h.x2, h.y2};
    // The full picture is shifted so that the part under the record lands in its pane: for the
    // percent at 412, 259 by -412 and -259.
    DrawShapeFrame(&pane, &gCampaignShapes, 0, -h.x1, -h.y1);
}

// The plate the percent is printed on; the text box has no picture of its own to repaint.
void DrawIncomePlate() {
    const Hotspot& h = B(kPercent);
    RasterPane pane{gScreenPane.window, h.x1, h.y1, h.x2, h.y2};
    DrawShapeFrame(&pane, &gCampaignShapes, 0, -h.x1, -h.y1);
    int frame = kIncomePlateShape;
    if (const ShapeSheet* sheet = GetButtonShapeSheet(&frame)) DrawShapeFrame(&pane, sheet, frame, 0, 0);
    AddDirtyRect(h.x1, h.y1, h.x2, h.y2);
}

void Post(int index) {
    const Hotspot& h = B(index);
    if (index < kRows) {
        if (index >= gNumCampaigns || !gCampaignList[index].title) return;
        SetTextColour(index == gCampaignChosen ? kLit : kInk);
        PrintTextAt(h.x1 + 44, h.y1 + 8, &gScreenPane, "%s", gCampaignList[index].title);
        SetTextColour(kInk);
    } else if (index == kPercent) {
        // The plate goes first, because it covers the digits printed before.
        DrawIncomePlate();
        PrintTextBox(kIncomeBox, kShadow, kInk, "%d", int(gPrestigeIncomePercent[0]));
    }
}

int ChosenLines() {
    if (gCampaignChosen < 0 || gCampaignChosen >= gNumCampaigns || !gCampaignList[gCampaignChosen].description)
        return 0;
    return CountWrappedLines(gCampaignList[gCampaignChosen].description, &gDescriptionPane);
}
// Twenty lines give 12 as the last possible first line; eight or fewer give 0, so nothing scrolls.
int MostFirstLine() { return std::max(0, int(gCampaignDescriptionLines) - kLines); }

void PlaceDescThumb() {
    Hotspot& h = B(kDescThumb);
    // The old place is wiped while the record still holds it; once y1 changes, that position is
    // gone.
    if (Current()) Pre(kDescThumb);
    const int spare = MostFirstLine();
    const int span = kDescTrackBottom - kThumbHeight - kDescTrackTop;
    h.y1 = int16_t(spare > 0 ? kDescTrackTop + span * std::clamp(int(gScenarioDescriptionLine), 0, spare) / spare
                             : kDescTrackTop);
    h.y2 = int16_t(h.y1 + kThumbHeight);
    Redraw(kDescThumb);
}
// The first line a thumb centred on the mouse stands for.
int FirstLineFromMouse() {
    const int spare = MostFirstLine();
    if (spare <= 0) return 0;
    const int span = kDescTrackBottom - kThumbHeight - kDescTrackTop;
    const int at = std::clamp(int(gMouseY) - kThumbHeight / 2 - kDescTrackTop, 0, span);
    return std::clamp((at * spare + span / 2) / span, 0, spare);
}
void SetFirstLine(int first) {
    if (gCampaignChosen < 0) return;
    first = std::clamp(first, 0, MostFirstLine());
    // An arrow held at either end changes nothing, and so causes no repaint.
    if (first == gScenarioDescriptionLine) return;
    gScenarioDescriptionLine = int16_t(first);
    ShowCampaignDescription();
    PlaceDescThumb();
}

void SetIncome(int percent) {
    gPrestigeIncomePercent[0] = std::clamp(percent, 50, 300);
    Redraw(kPercent);
}
}  // namespace

void InitCampaignScreen() {
    SetHotspotList(gCampaignButtons);
    const TextBox& d = gTextBoxes[kDescriptionBox];
    InitScreenPane(&gDescriptionPane, d.x1, d.y1, d.x2, d.y2);
    // Coming back from a wait or from text entry keeps the list, the choice and the percent; just
    // the button table and the pane are set up again.
    if (gPrevGameMode == STATE_WAIT || gPrevGameMode == STATE_TEXT_ENTRY) return;
    gCampaignChosen = -1;
    gScenarioDescriptionLine = 0;
    gCampaignDescriptionLines = 0;
    BuildCampaignList();
    for (int32_t& percent : gPrestigeIncomePercent) percent = 100;
    for (int k = 0; k < kRows; ++k) {
        // The table outlives the screen, so a mark from an earlier visit has to be removed.
        B(k).flags &= uint16_t(~HS_CHECKED);
        EnableButtonInList(gCampaignButtons, k, k < gNumCampaigns);
        if (k < gNumCampaigns)
            B(k).flags |= HS_VISIBLE;
        else
            B(k).flags &= uint16_t(~HS_VISIBLE);
    }
    // The thumb may still stand where an earlier visit left it.
    B(kDescThumb).y1 = kDescTrackTop, B(kDescThumb).y2 = kDescTrackTop + kThumbHeight;
    gHelpButton = -1;
    gRedraw = 1;
}

void DrawCampaignScreen() {
    if (!gRedraw) return;
    if (!DrawShapeFrame(&gScreenPane, &gCampaignShapes, 0, 0, 0)) return;
    // Cleared only once the background was drawn, so a failed draw is tried again on the next
    // call.
    gRedraw = 0;
    ShowCampaignDescription();
    DrawShapeFrame(&gScreenPane, &gCampaignShapes, 5, 478, 261);
    DrawButtonTable(gCampaignButtons);
}

void BuildCampaignList() {
    // The scan and the sort refill the list, so an old index could name a different campaign.
    gCampaignChosen = -1;
    ScanCampaignFiles();
    SortCampaignList();
}

void ScanCampaignFiles() {
    FreeCampaignList();
    const auto files = PlatListFolder(gScenarioDir, "*.cam");
    if (files.empty()) DebugLog("No *.cam files in current directory!\n");
    for (const PlatDirEntry& file : files) {
        if (gNumCampaigns >= kMaxCampaignList) break;
        // The campaign state keeps the name to reload the campaign from a saved game: it must fit there.
        if (file.name.size() >= kStateNameSize) {
            DebugLog("campaign file name too long: %s \n", file.name.c_str());
            // imageName has 25 bytes, so names of up to 24 characters pass.
            continue;
        }
        char path[260];
        std::snprintf(path, sizeof path, "%s%s", gScenarioDir, file.name.c_str());
        // Loading is the test whether the image reads whole. It also overwrites gCampaignImage for
        // each file, which is why StartSelectedCampaign has to load the chosen one again.
        if (!LoadCampaignFile(path)) {
            DebugLog("LoadCampaignFile %s : %s \n", path, LastCampaignError());
            continue;
        }
        CampaignListEntry& e = gCampaignList[gNumCampaigns];
        e.fileName = Copy(file.name.c_str());
        char description[260];
        // The precision bounds the read should the description fill its field without a
        // terminator.
        std::snprintf(description, sizeof description, "%s%.*s", gScenarioDir, int(kCampaignDescriptionSize),
                      gCampaignImage.description);
        if (!e.fileName || !gCampaignImage.description[0] || !LoadDescriptionText(description) || !gDescriptionTitle ||
            !gDescriptionTitle[0]) {
            // Either text may be set when the test fails, so both are released and reset. The
            // count is not raised, so the next file reuses the emptied entry.
            std::free(gDescriptionTitle);
            std::free(gDescriptionBody);
            gDescriptionTitle = gDescriptionBody = nullptr;
            FreeEntry(e);
            continue;
        }
        // The strings change hands here: the entry frees them from now on. The globals are set to
        // null below, or a later failure would free them a second time.
        e.title = gDescriptionTitle;
        e.description = gDescriptionBody;
        // The description starts after the title's line end.
        if (e.description) {
            // Skips one carriage return, one line feed or the pair. The text is moved down instead
            // of the pointer forward, because FreeEntry needs the address that was allocated.
            const char* body = e.description;
            if (*body == '\r') body++;
            if (*body == '\n') body++;
            std::memmove(e.description, body, std::strlen(body) + 1);
        }
        gDescriptionTitle = gDescriptionBody = nullptr;
        gNumCampaigns++;
    }
}

void SortCampaignList() {
    // Each pass brings the greatest remaining title to the end, so the range shrinks by one. Case
    // is ignored and equal titles keep their scan order. The scan admits no entry without a title,
    // so none is null here.
    for (int pass = 0; pass < gNumCampaigns; pass++)
        for (int i = 0; i + 1 < gNumCampaigns - pass; i++)
            if (strcasecmp(gCampaignList[i].title, gCampaignList[i + 1].title) > 0)
                std::swap(gCampaignList[i], gCampaignList[i + 1]);
}

void FreeCampaignList() {
    for (CampaignListEntry& e : gCampaignList) FreeEntry(e);
    gNumCampaigns = 0;
}

void SelectCampaignRow() {
    const int row = gActiveButton;
    if (row < 0 || row >= kRows || row >= gNumCampaigns) return;
    const int before = gCampaignChosen;
    gCampaignChosen = int16_t(row);
    gScenarioDescriptionLine = 0;
    // ChosenLines looks at gCampaignChosen, so the choice has to be stored first; PlaceDescThumb
    // below in turn needs this count.
    gCampaignDescriptionLines = int16_t(ChosenLines());
    for (int k = 0; k < kRows; ++k) {
        if (k == row)
            B(k).flags |= HS_CHECKED;
        else
            B(k).flags &= uint16_t(~HS_CHECKED);
    }
    if (before >= 0 && before < kRows && before != row) Redraw(before);
    Redraw(row);
    ShowCampaignDescription();
    PlaceDescThumb();
}

void ShowCampaignDescription() {
    // Wipes the old text even when nothing is chosen or the entry has no description.
    RepaintTextBox(kDescriptionBox);
    if (gCampaignChosen < 0 || gCampaignChosen >= gNumCampaigns) return;
    const char* text = gCampaignList[gCampaignChosen].description;
    if (!text) return;
    SetTextColour(kInk);
    DrawWrappedText(gScenarioDescriptionLine, gTextColourMap, text, &gDescriptionPane, false);
}

// A step beyond the first or last position is stopped by the clamp in SetFirstLine.
void ScrollCampaignTextUp() { SetFirstLine(gScenarioDescriptionLine - 1); }
void ScrollCampaignTextDown() { SetFirstLine(gScenarioDescriptionLine + 1); }
void DragCampaignTextThumb() {
    if (!gMouseLeftDown) return;
    SetFirstLine(FirstLineFromMouse());
}
void ClickCampaignTextTrack() { SetFirstLine(FirstLineFromMouse()); }

void PrintCampaignTitles() {
    for (int k = 0; k < kRows; ++k) {
        if (k >= gNumCampaigns || !gCampaignList[k].title) {
            RepaintTextBox(kFirstTitleBox + k);
            continue;
        }
        PrintTextBox(kFirstTitleBox + k, kShadow, k == gCampaignChosen ? kLit : kInk, "%s", gCampaignList[k].title);
    }
}

void TypeCampaignPrestige() {
    // The callback draws the plate before the typed text, so a shorter entry leaves no old digits
    // behind.
    gPrestigeIncomePercent[0] = InputNumber(gPrestigeIncomePercent[0], 50, 300, [](char* typed) {
        DrawIncomePlate();
        PrintTextBoxWithCaret(kIncomeBox, typed);
    });
    // Goes through SetIncome to share its clamp and to draw the final number again.
    SetIncome(gPrestigeIncomePercent[0]);
}
// Steps of 25 stop at the limits: 290 becomes 300, not 315.
void RaiseCampaignPrestige() { SetIncome(gPrestigeIncomePercent[0] + 25); }
void LowerCampaignPrestige() { SetIncome(gPrestigeIncomePercent[0] - 25); }

void ShowCampaignButtonHelp() {
    // Hovering calls this repeatedly; nothing is printed until the button under the mouse changes.
    if (gActiveButton == gHelpButton) return;
    gHelpButton = gActiveButton;
    const int text = gActiveButton >= 0 && gActiveButton < kCampaignButtonCount ? B(gActiveButton).text : -1;
    if (text >= 0)
        PrintTextBox(kHelpBox, kShadow, kInk, "%s", GetText(TEXT_GUI, text));
    else
        RepaintTextBox(kHelpBox);
}

void ClickStartCampaign() {
    if (!gNetworkGame) {
        gPlayerSlots[0].computer = 0;
        gPlayerSlots[1].computer = 1;
    }
    StartSelectedCampaign();
}

bool StartSelectedCampaign() {
    DebugLog("start play campaign \n");
    if (gCampaignChosen < 0 || gCampaignChosen >= gNumCampaigns) return false;
    const CampaignListEntry& e = gCampaignList[gCampaignChosen];
    char path[260];
    std::snprintf(path, sizeof path, "%s%s", gScenarioDir, e.fileName);
    DebugLog("LoadCampaignFile %s \n", path);
    // A failed load leaves the list and the choice in place, so another campaign can be picked.
    if (!LoadCampaignFile(path)) return false;
    CampaignState& state = GetCampaignState();
    // Zeroes the whole field, so no tail of a longer earlier name stays in the bytes that are
    // saved.
    std::memset(state.imageName, 0, sizeof state.imageName);
    std::snprintf(state.imageName, sizeof state.imageName, "%s", e.fileName);
    // The reference e points into the list, so the list may go only after the file name was
    // copied.
    FreeCampaignList();
    gCampaignChosen = -1;
    StartCampaign();
    return true;
}

void LeaveCampaignScreen() {
    // The next visit scans the folder again, so nothing of the list is needed after this.
    FreeCampaignList();
    SetGameState(STATE_START, true);
}
