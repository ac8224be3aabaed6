// The save and load screen (saving, loading, the editor's scenario save), the quit menu and the automatic save.
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Clock.h"
#include "platform/Files.h"
#include "saves/Saves.h"
#include "shell/Button.h"
#include "shell/Draw.h"
#include "shell/Font.h"
#include "shell/Gui.h"
#include "shell/Hooks.h"
#include "shell/Init.h"
#include "shell/Loop.h"
#include "shell/State.h"
#include "shell/Text.h"
#include "shell/Trace.h"
#include "world/EmailTurn.h"
#include "world/Hooks.h"
#include "world/Phase.h"
#include "world/Scenario.h"
#include "world/Spot.h"
#include "world/WorldPending.h"
#include "platform/Banned.h"

// Runs two screens from button tables: the list for saving, loading and the editor's scenario
// save, and the quit menu. InitSaveLoadScreen fills gSaveList and sets gSaveMode, drawing waits
// for gRedraw, and the click handlers turn gActiveButton into a list entry by adding
// gSaveListFirst. A save goes from the clicked row through the typed name and description to the
// file; a load goes through LoadSelectedGame, which then picks the next game state. The helpers
// change the list state first and paint only while their own table is the active one. AutoSaveGame
// writes a file without the screen.
int gAutoSaveRequests = 0;
// Where the save screen and the quit menu go when they are left; both read it, so opening one from
// the other must not overwrite it.
int32_t gLoadSaveReturnMode = 4;
// Each entry owns its heap name and description until FreeList releases them. In save mode entry 0
// is the "new file" row, which stands for no file.
SaveFileEntry gSaveList[kMaxSaveList];
int16_t gSaveListCount = 0;
int16_t gSaveListFirst = 0;
// An index into gSaveList, not a screen row: with gSaveListFirst at 3, entry 5 shows in row 2. -1
// means nothing is chosen.
int16_t gSaveListChosen = -1;
int16_t gSaveKind = 0;
uint8_t gSaveMode = 0;
uint8_t gTypingDescription = 0;
void (*gContinueEmailTurnHook)() = nullptr;

namespace {
constexpr int kTitleBox = 181, kDescriptionBox = 184;
// Positions in gSaveLoadButtons, with the file rows at 0 to 4 before them; moving a line of that
// table means changing these too.
constexpr int kUp = 5, kDown = 6, kThumb = 7, kTrack = 8, kDescription = 9, kOk = 14, kCancel = 15;
// The thumb's top travels from 129 to 195 - 24 = 171, a range of 42 pixels that ThumbTop and
// FirstFromMouse both rely on.
constexpr int kTrackTop = 129, kTrackBottom = 195, kThumbHeight = 24;
// Positions in gQuitMenuButtons, after its four choice rows.
constexpr int kQuitOk = 4, kQuitCancel = 5;
// Interface texts.
constexpr int kNewFileText = 258, kNoDescriptionText = 234, kSavedText = 232, kTypeDescriptionText = 412;
constexpr int kSaveScenarioText = 115, kSaveText = 227, kLoadScenarioText = 424, kLoadText = 228;
constexpr int kLeaveQuestionText = 257, kAutoSaveText = 425, kCampaignSaveText = 426;
constexpr int kLoadRefusedText = 233, kSaveRefusedText = 229, kQuitMenuTitleText = 43;
constexpr uint32_t kDoubleClickMs = 500;
constexpr uint8_t kInk = 227, kChosenInk = 109, kFolderInk = 232, kShadow = 15;

// Which file row is being named (-1 none): its name is drawn by the entry, not by the list.
int gNamingRow = -1;
uint32_t gLastRowClick = 0;
// A double click counts only when both clicks hit the same entry, so the entry is kept beside the
// time.
int gLastRowEntry = -1;
int gQuitChosen = -1;
uint32_t gLastQuitClick = 0;

void Pre(int index);
void Post(int index);
void QuitPre(int index);
void QuitPost(int index);
void Nothing() {}

constexpr uint16_t kShown = HS_ENABLED | HS_VISIBLE | HS_PRE_DRAW | HS_POST_DRAW;
constexpr uint16_t kRepeat = kShown | HS_ON_PRESS;
constexpr uint16_t kDrawn = HS_VISIBLE | HS_PRE_DRAW | HS_POST_DRAW;
// Button shapes of the sheet (188 and up; 185..187 are its panels).
constexpr int16_t kOkShape = 188, kCancelShape = 189, kUpShape = 190, kDownShape = 191, kThumbShape = 192,
                  kMarkShape = 193, kRowShape = 197;

// Rows are 23 pixels apart: row 0 spans 103 to 126 and row 4 spans 195 to 218.
#define ROW(k) \
    { kShown, 160, 103 + 23 * (k), 460, 126 + 23 * (k), kRowShape, -1, 0, Pre, Post, ClickSaveRow, nullptr, nullptr }
}  // namespace

// Not constant: the code switches the flags of the rows and OK, and moves the thumb's y1 and y2 as
// the list scrolls. HS_END closes the table.
Hotspot gSaveLoadButtons[17] = {
    ROW(0),
    ROW(1),
    ROW(2),
    ROW(3),
    ROW(4),
    {kRepeat, 461, 104, 485, 128, kUpShape, -1, 0, Pre, Post, ScrollSaveListUp, nullptr, nullptr},
    {kRepeat, 461, 196, 485, 220, kDownShape, -1, 0, Pre, Post, ScrollSaveListDown, nullptr, nullptr},
    {kRepeat | HS_KEEP_PRESS, 461, 129, 485, 153, kThumbShape, -1, 0, Pre, Post, DragSaveListThumb, nullptr, nullptr},
    {HS_ENABLED | HS_ON_PRESS, 461, 129, 485, 195, -1, -1, 0, nullptr, nullptr, ClickSaveListTrack, nullptr, nullptr},
    {HS_VISIBLE | HS_POST_DRAW, 172, 243, 447, 346, -1, -1, 0, nullptr, Post, nullptr, nullptr, nullptr},
    {kDrawn | HS_DISABLED, 461, 231, 485, 255, kUpShape, -1, 0, Pre, nullptr, Nothing, nullptr, nullptr},
    {kDrawn | HS_DISABLED, 461, 340, 485, 364, kDownShape, -1, 0, Pre, nullptr, Nothing, nullptr, nullptr},
    {kDrawn | HS_DISABLED, 461, 256, 485, 280, kThumbShape, -1, 0, Pre, nullptr, Nothing, nullptr, nullptr},
    {0, 461, 256, 485, 339, -1, -1, 0, nullptr, nullptr, Nothing, nullptr, nullptr},
    {kShown, 160, 376, 184, 400, kOkShape, -1, 0, Pre, Post, ActivateSaveRow, nullptr, nullptr},
    {kShown, 198, 376, 222, 400, kCancelShape, -1, 0, Pre, Post, LeaveSaveScreen, nullptr, nullptr},
    {HS_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};
#undef ROW

// The order of the first four rows is the order of the cases in RunQuitMenuChoice: start screen,
// load, save, leave the program.
Hotspot gQuitMenuButtons[7] = {
    {kShown, 153, 87, 307, 100, kMarkShape, 231, 0, QuitPre, QuitPost, ClickQuitMenuRow, nullptr, nullptr},
    {kShown, 331, 87, 485, 100, kMarkShape, 228, 0, QuitPre, QuitPost, ClickQuitMenuRow, nullptr, nullptr},
    {kShown, 153, 117, 307, 130, kMarkShape, 227, 0, QuitPre, QuitPost, ClickQuitMenuRow, nullptr, nullptr},
    {kShown, 331, 117, 485, 130, kMarkShape, 163, 0, QuitPre, QuitPost, ClickQuitMenuRow, nullptr, nullptr},
    {kShown, 425, 146, 449, 170, kOkShape, -1, 0, QuitPre, nullptr, RunQuitMenuChoice, nullptr, nullptr},
    {kShown, 463, 146, 487, 170, kCancelShape, -1, 0, QuitPre, nullptr, LeaveQuitMenu, nullptr, nullptr},
    {HS_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};

namespace {
Hotspot& B(int index) { return gSaveLoadButtons[index]; }
// False while a message box or text entry has its own table installed; the list may still change
// then, but nothing of this screen may be painted over the other one.
bool Current() { return gHotspotList == gSaveLoadButtons; }
void Redraw(int index) {
    if (Current()) DrawButton(index);
}
bool InEditor() { return gGameMode == STATE_EDIT_SAVE; }
bool Inside(const Hotspot& h, int x, int y) { return x >= h.x1 && x <= h.x2 && y >= h.y1 && y <= h.y2; }

// The panel's picture behind a record.
void Pre(int index) {
    const Hotspot& h = B(index);
    RasterPane pane{gScreenPane.window, h.x1, h.y1, h.x2, h.y2};
    // The whole panel is drawn into a pane as small as the button, shifted so that it lines up
    // with the panel at 137, 58. For OK at 160, 376 the shift is -23, -318, and just the piece
    // behind the button is restored.
    DrawShapeFrame(&pane, &gLoadSaveShapes, 0, 137 - h.x1, 58 - h.y1);
}

// The pointer leads into gSaveList and is stale once the list is rebuilt; callers that let the
// player type in between copy what they need first.
const SaveFileEntry* Chosen() {
    return gSaveListChosen >= 0 && gSaveListChosen < gSaveListCount ? &gSaveList[gSaveListChosen] : nullptr;
}

void ShowDescription(const char* text) {
    RepaintTextBox(kDescriptionBox);
    PrintTextBox(kDescriptionBox, kShadow, kInk, "%s", text && *text ? text : GetText(TEXT_GUI, kNoDescriptionText));
}

void ShowChosenDescription() {
    const char* text = GetChosenSaveDescription();
    // Copied even when nothing is painted, because gSaveDescription is also what a save writes:
    // overwriting a file at once keeps its old text this way. The "new file" row has no
    // description and leaves it empty.
    std::snprintf(gSaveDescription, sizeof gSaveDescription, "%s", text ? text : "");
    if (Current()) ShowDescription(gSaveDescription);
}

void Post(int index) {
    const Hotspot& h = B(index);
    if (index < kSaveRows) {
        // DrawSaveNameInput calls DrawButton on this row to wipe it; printing the old name here
        // would put it under the typed one.
        if (index == gNamingRow) return;
        const int entry = gSaveListFirst + index;
        if (entry >= gSaveListCount || !gSaveList[entry].file.name) return;
        const SaveFileEntry& e = gSaveList[entry];
        char name[260];
        std::snprintf(name, sizeof name, "%s", e.file.name);
        // The "new file" text and folder names are shown whole, since a dot in them does not start
        // a save extension.
        const bool plain = e.newFile || (e.file.attributes & PLAT_ATTR_FOLDER);
        if (!plain) StripExtension(name);
        SetTextColour(entry == gSaveListChosen ? kChosenInk : plain ? kFolderInk : kInk);
        RasterPane row{gScreenPane.window, h.x1, h.y1, int16_t(h.x2 - 4), h.y2};
        PrintTextAt(12, 8, &row, "%s", name);
        SetTextColour(kInk);
        return;
    }
    // While the description is typed its box belongs to DrawSaveDescriptionInput, so a redraw must
    // not put the old text back.
    if (index == kDescription && !gTypingDescription) ShowDescription(gSaveDescription);
}

void DrawTitle() {
    int text = gSaveMode ? (gTypingDescription ? kTypeDescriptionText
                            : InEditor()       ? kSaveScenarioText
                                               : kSaveText)
                         : (InEditor() ? kLoadScenarioText : kLoadText);
    RepaintTextBox(kTitleBox);
    PrintTextBox(kTitleBox, kShadow, kInk, "%s", GetText(TEXT_GUI, text));
}

// Scales the first row to the thumb's range. With 15 entries there are 10 spare rows, so first row
// 5 gives 129 + 42 * 5 / 10 = 150. A list that fits the rows keeps the thumb at the top and avoids
// dividing by zero.
int ThumbTop() {
    const int spare = gSaveListCount - kSaveRows;
    if (spare <= 0) return kTrackTop;
    return kTrackTop + (kTrackBottom - kThumbHeight - kTrackTop) * gSaveListFirst / spare;
}

void SetFirstRow(int first) {
    first = std::clamp(first, 0, std::max(0, gSaveListCount - kSaveRows));
    // An unchanged position returns before the choice is dropped, so pushing against either end of
    // the list keeps the chosen file.
    if (first == gSaveListFirst) return;
    gSaveListFirst = int16_t(first);
    // Moving the list drops the choice.
    ClearSaveSelection();
    UpdateSaveListScroll();
    for (int k = 0; k < kSaveRows; k++) Redraw(k);
    MarkSelectedSaveRow();
}

// The reverse of ThumbTop, taking the mouse as the thumb's middle and rounding. With 15 entries
// and the mouse at 162, at is 162 - 12 - 129 = 21 and (21 * 10 + 21) / 42 gives row 5, whose thumb
// is again centred on 162.
int FirstFromMouse() {
    const int spare = gSaveListCount - kSaveRows;
    if (spare <= 0) return 0;
    const int range = kTrackBottom - kThumbHeight - kTrackTop;
    const int at = std::clamp(int(gMouseY) - kThumbHeight / 2 - kTrackTop, 0, range);
    return std::clamp((at * spare + range / 2) / range, 0, spare);
}

// Clears each entry after freeing it, so no old pointer is left to free twice. The scroll position
// and the choice stay as they are; Chosen checks its index against the new count.
void FreeList() {
    for (int i = 0; i < gSaveListCount; i++) {
        std::free(gSaveList[i].file.name);
        std::free(gSaveList[i].file.description);
        gSaveList[i] = SaveFileEntry{};
    }
    gSaveListCount = 0;
}

const char* FolderOf(int kind) { return kind == SAVE_KIND_SCENARIO ? gUserScenarioDir : gSaveFolder; }

// A saved e-mail game goes to the start screen instead of back into play. LeaveSaveScreen, where
// nothing was saved, has no such case.
void GoBackAfterSave() {
    if (InEditor())
        SetGameState(STATE_HEX_EDIT, true);
    else if (IsEmailGame())
        SetGameState(STATE_START, true);
    else
        SetGameState(gLoadSaveReturnMode, true);
}

void ShowRefusal(int text, const char* name) {
    char message[kMessageBoxTextSize + 200];
    // The reason belongs to the last load or save, so it has to be fetched before another one
    // runs.
    std::snprintf(message, sizeof message, "%s %s: %s", GetText(TEXT_GUI, text), name, LastSaveGameError());
    ShowMessageBox(message, false);
    gRedraw = 1;
}

// Carries the arguments through the untyped context of WriteEmailTurn. It lives on
// WriteSaveNamed's stack and holds a borrowed path, so it is good for that call alone.
struct WriteJob {
    const char* path;
    bool campaign, email;
};
bool WriteJobNow(void* context) {
    const WriteJob& job = *static_cast<const WriteJob*>(context);
    return SaveGameToPath(job.path, job.campaign, job.email, true);
}

// Writes the game under a plain name of the current kind in the save folder; the turn file of an e-mail game
// carries its seat done.
bool WriteSaveNamed(const char* name) {
    char path[260];
    MakeSavePath(name, path);
    WriteJob job{path, gSaveKind == SAVE_KIND_CAMPAIGN, gSaveKind == SAVE_KIND_EMAIL};
    const bool ok = job.email ? WriteEmailTurn(WriteJobNow, &job) : WriteJobNow(&job);
    if (!ok) ShowRefusal(kSaveRefusedText, name);
    return ok;
}

// The editor saves the scenario itself under the name, never a saved game.
bool SaveScenarioNamed(const char* fileName) {
    char stem[40];
    std::snprintf(stem, sizeof stem, "%s", fileName);
    StripExtension(stem);
    // The scenario takes the name without its extension, while the path below keeps the full file
    // name.
    std::snprintf(gScenario.descName, sizeof gScenario.descName, "%s", stem);
    gScenario.descIsPly = 1;
    char path[260];
    MakeUserScenarioPath(fileName, path);
    if (SaveScenario(path, true)) return true;
    char message[kMessageBoxTextSize];
    std::snprintf(message, sizeof message, "%s %s", GetText(TEXT_GUI, kSaveRefusedText), fileName);
    ShowMessageBox(message, false);
    gRedraw = 1;
    return false;
}

void ShowSaved(const char* name) {
    char message[kMessageBoxTextSize];
    std::snprintf(message, sizeof message, "%s%s", name, GetText(TEXT_GUI, kSavedText));
    ShowMessageBox(message, false);
}

// The name being typed, drawn into its row.
void DrawSaveNameInput(char* text) {
    if (gNamingRow < 0) return;
    const Hotspot& h = B(gNamingRow);
    // Repaints the row's background first, so letters that were deleted vanish. The text then
    // starts 12 across and 8 down, where Post prints the finished name.
    DrawButton(gNamingRow);
    SetTextColour(kChosenInk);
    RasterPane line{&gMainBufferWindow, int16_t(h.x1 + 12), int16_t(h.y1 + 8), int16_t(h.x2 - 4), h.y2};
    DrawWrappedTextWithCaret(0, gTextColourMap, text ? text : "", &line);
    SetTextColour(kInk);
    AddDirtyRect(h.x1, h.y1, h.x2 + 1, h.y2 + 1);
}

void DrawSaveDescriptionInput(char* text) {
    RepaintTextBox(kDescriptionBox);
    PrintTextBoxWithCaret(kDescriptionBox, text ? text : "");
}

// Works as Pre does, with frame 1 of the sheet, the quit menu's panel.
void QuitPre(int index) {
    const Hotspot& h = gQuitMenuButtons[index];
    RasterPane pane{gScreenPane.window, h.x1, h.y1, h.x2, h.y2};
    DrawShapeFrame(&pane, &gLoadSaveShapes, 1, 137 - h.x1, 58 - h.y1);
}

void QuitPost(int index) {
    const Hotspot& h = gQuitMenuButtons[index];
    if (h.text < 0) return;
    const bool off = h.flags & HS_DISABLED;
    // The disabled colour wins over the chosen one.
    SetTextColour(off ? 11 : index == gQuitChosen ? kChosenInk : kInk);
    PrintTextAt(h.x1 + 19, h.y1 + 2, &gScreenPane, "%s", GetText(TEXT_GUI, h.text));
    SetTextColour(kInk);
}

// HS_ENABLED and HS_DISABLED are always switched together, so a button never carries both.
void EnableQuit(int index, bool enable) {
    Hotspot& h = gQuitMenuButtons[index];
    if (enable) {
        h.flags = uint16_t((h.flags | HS_ENABLED) & ~HS_DISABLED);
    } else {
        h.flags = uint16_t((h.flags & ~HS_ENABLED) | HS_DISABLED);
    }
}

// The rows act as one group: setting the mark on the chosen row clears the other three, and a
// choice of -1 clears all four.
void MarkQuitRows() {
    for (int k = 0; k < 4; k++) {
        Hotspot& h = gQuitMenuButtons[k];
        if (k == gQuitChosen)
            h.flags |= HS_CHECKED;
        else
            h.flags &= uint16_t(~HS_CHECKED);
    }
}
}  // namespace

void InitSaveLoadScreen() {
    SetHotspotList(gSaveLoadButtons);
    // Coming back from a box or text entry opened over this screen, the list, scroll position and
    // choice must survive, so just the button table is put back.
    if (gPrevGameMode == STATE_WAIT || gPrevGameMode == STATE_MESSAGE_BOX || gPrevGameMode == STATE_TEXT_ENTRY) return;
    if (gPrevGameMode == STATE_TEXT_BOX) {
        BuildSaveFileList(gSaveKind, true);
        return;
    }
    // From the quit menu the return mode stays as it was; otherwise leaving this screen would lead
    // back into the menu.
    if (gPrevGameMode != STATE_QUIT_MENU) gLoadSaveReturnMode = gPrevGameMode;
    if (InEditor()) gLoadSaveReturnMode = STATE_HEX_EDIT;
    gSaveMode = gGameMode != STATE_LOAD;
    gTypingDescription = 0;
    gNamingRow = -1;
    gSaveListFirst = 0;
    if (InEditor()) {
        BuildSaveFileList(SAVE_KIND_SCENARIO, true);
    } else if (IsEmailGame()) {
        BuildSaveFileList(SAVE_KIND_EMAIL, true);
    } else if (!gSaveMode) {
        BuildSaveFileList(SAVE_KIND_BATTLE, true);
        // Without a reset this adds the campaign files to the battle files, and the sort mixes
        // both. gSaveKind ends as campaign, which is why LoadSelectedGame judges a file by its own
        // name.
        BuildSaveFileList(SAVE_KIND_CAMPAIGN, false);
    } else {
        BuildSaveFileList(gIsCampaign ? SAVE_KIND_CAMPAIGN : SAVE_KIND_BATTLE, true);
    }
    ClearSaveSelection();
    B(kThumb).y1 = kTrackTop;
    B(kThumb).y2 = kTrackTop + kThumbHeight;
    gRedraw = 1;
}

void DrawSaveLoadScreen() {
    if (!gRedraw) return;
    gRedraw = 0;
    DrawShapeFrame(&gScreenPane, &gLoadSaveShapes, 0, 137, 58);
    DrawTitle();
    // Sets the thumb's place before the table is drawn, so it appears where the scroll position
    // says.
    UpdateSaveListScroll();
    DrawButtonTable(gSaveLoadButtons);
}

// Lists the files of one kind, adding to the list or starting afresh. A kind out of range becomes
// 0: 6 passes the first test and is caught by the second.
void BuildSaveFileList(int kind, bool reset) {
    if (kind < 0 || kind > 6) kind = 0;
    if (kind >= kSaveKindCount) kind = 0;
    // A save list is emptied even without a reset, so that its "new file" row is made again at
    // entry 0.
    if (reset || gSaveMode) FreeList();
    if (gSaveMode && gSaveListCount == 0) {
        SaveFileEntry& e = gSaveList[0];
        const char* text = GetText(TEXT_GUI, kNewFileText);
        e.file.name = static_cast<char*>(TrackedCalloc(std::strlen(text) + 1, 1, __LINE__, "SaveLoad"));
        if (e.file.name) std::memcpy(e.file.name, text, std::strlen(text));
        e.newFile = 1;
        gSaveListCount = 1;
    }
    // The list is bounded: files past the 500th are not listed.
    SaveListEntry found[kMaxSaveList] = {};
    char pattern[16];
    std::snprintf(pattern, sizeof pattern, "*%s", SaveKindExtension(kind));
    // Asks for no more than the room left, which keeps the loop below inside gSaveList: after 300
    // battle files at most 200 campaign files are added.
    const int n = ListDirectory(found, kMaxSaveList - gSaveListCount, FolderOf(kind), pattern, false);
    for (int i = 0; i < n; i++) {
        // Only plain names of this kind are listed: a name the game could not make into a path is left out.
        if (!found[i].name || !IsPlainFileName(found[i].name, 200) || SaveKindOfName(found[i].name) != kind) {
            std::free(found[i].name);
            continue;
        }
        SaveFileEntry& e = gSaveList[gSaveListCount++];
        // The name pointer moves into the list with this copy and is freed by FreeList; names that
        // were turned down are freed above.
        e.file = found[i];
        e.newFile = 0;
    }
    SortSaveFileList();
    for (int i = 0; i < gSaveListCount; i++) {
        SaveFileEntry& e = gSaveList[i];
        // Entries that already have a description came from an earlier build of the same list and
        // are not read from disk again.
        if (e.newFile || (e.file.attributes & PLAT_ATTR_FOLDER) || e.file.description) continue;
        // A scenario file holds no saved game's description.
        if (kind == SAVE_KIND_SCENARIO) continue;
        char path[260];
        std::snprintf(path, sizeof path, "%s%s", FolderOf(kind), e.file.name);
        e.file.description = ReadSaveDescription(path);
    }
    gSaveKind = int16_t(kind);
    EnableSaveRows();
}

void SortSaveFileList() {
    // The "new file" row stays at the top whatever its text; the names after it are sorted without
    // regard to case.
    const int first = gSaveListCount > 0 && gSaveList[0].newFile ? 1 : 0;
    std::stable_sort(gSaveList + first, gSaveList + gSaveListCount, [](const SaveFileEntry& a, const SaveFileEntry& b) {
        return strcasecmp(a.file.name ? a.file.name : "", b.file.name ? b.file.name : "") < 0;
    });
}

void EnableSaveRows() {
    for (int k = 0; k < kSaveRows; k++) {
        Hotspot& h = B(k);
        // Rows past the end of the list are hidden and cannot be clicked. With 3 entries and no
        // scrolling, rows 3 and 4 go dark.
        if (gSaveListFirst + k < gSaveListCount)
            h.flags = uint16_t((h.flags | HS_ENABLED | HS_VISIBLE) & ~HS_DISABLED);
        else
            h.flags = uint16_t(h.flags & ~(HS_ENABLED | HS_VISIBLE | HS_CHECKED));
    }
}

// OK needs a choice, so it is disabled here and enabled again by ClickSaveRow. The description is
// emptied before its box is redrawn, which brings up the "no description" text.
void ClearSaveSelection() {
    gSaveListChosen = -1;
    gSaveDescription[0] = 0;
    Hotspot& ok = B(kOk);
    ok.flags = uint16_t((ok.flags & ~HS_ENABLED) | HS_DISABLED);
    Redraw(kOk);
    Redraw(kDescription);
    MarkSelectedSaveRow();
}

void MarkSelectedSaveRow() {
    EnableSaveRows();
    for (int k = 0; k < kSaveRows; k++) {
        Hotspot& h = B(k);
        const bool marked = gSaveListChosen >= 0 && gSaveListFirst + k == gSaveListChosen;
        const bool was = h.flags & HS_CHECKED;
        if (marked)
            h.flags |= HS_CHECKED;
        else
            h.flags &= uint16_t(~HS_CHECKED);
        // Redraws just the rows whose mark changed; ClickSaveRow redraws the old and new rows
        // itself for their text colour.
        if (marked != was) Redraw(k);
    }
}

void UpdateSaveListScroll() {
    Hotspot& t = B(kThumb);
    // Wipes the thumb at its old place, which must happen before y1 and y2 move.
    if (Current()) Pre(kThumb);
    t.y1 = int16_t(ThumbTop());
    t.y2 = int16_t(t.y1 + kThumbHeight);
    Redraw(kThumb);
}

void ScrollSaveListUp() {
    if (gSaveListFirst > 0) SetFirstRow(gSaveListFirst - 1);
}

void ScrollSaveListDown() {
    if (gSaveListFirst + kSaveRows < gSaveListCount) SetFirstRow(gSaveListFirst + 1);
}

void ClickSaveListTrack() { SetFirstRow(FirstFromMouse()); }

void DragSaveListThumb() {
    // A call for the thumb after the mouse button is up is the end of the drag and must not move
    // the list again.
    if (gActiveButton == kThumb && !gMouseLeftDown) return;
    SetFirstRow(FirstFromMouse());
}

// Returns a static buffer that the next call overwrites, and an empty string when nothing is
// chosen.
const char* GetChosenSaveName(bool stripExtension) {
    static char name[260];
    const SaveFileEntry* e = Chosen();
    std::snprintf(name, sizeof name, "%s", e && e->file.name ? e->file.name : "");
    if (stripExtension) StripExtension(name);
    return name;
}

// The text still belongs to the list. Null means no choice or a file whose description could not
// be read.
const char* GetChosenSaveDescription() {
    const SaveFileEntry* e = Chosen();
    return e ? e->file.description : nullptr;
}

// When saving, the first click on a file opens the name entry and a click on the file already
// chosen overwrites it. When loading, the first click shows the description and a double click
// loads.
void ClickSaveRow() {
    if (gActiveButton < 0 || gActiveButton >= kSaveRows) return;
    const int entry = gSaveListFirst + gActiveButton;
    if (entry >= gSaveListCount) return;
    const int before = gSaveListChosen;
    const uint32_t now = PlatTime();
    // The unsigned difference stays right when the clock wraps round. Clicks at 1000 and 1400 are
    // 400 ms apart and count as a double click.
    const bool quick = entry == gLastRowEntry && now - gLastRowClick < kDoubleClickMs;
    gLastRowEntry = entry;
    gLastRowClick = now;
    gSaveListChosen = int16_t(entry);
    Hotspot& ok = B(kOk);
    ok.flags = uint16_t((ok.flags | HS_ENABLED) & ~HS_DISABLED);
    Redraw(kOk);
    ShowChosenDescription();
    if (before >= gSaveListFirst && before < gSaveListFirst + kSaveRows) Redraw(before - gSaveListFirst);
    MarkSelectedSaveRow();
    Redraw(gActiveButton);
    if (gSaveMode) {
        const SaveFileEntry& e = gSaveList[entry];
        if (before == entry && !e.newFile && !(e.file.attributes & PLAT_ATTR_FOLDER)) {
            // A second click on the chosen file writes over it at once, keeping the description shown.
            char name[260];
            // A copy, because StripExtension cuts it in place below and the list entry must keep
            // its extension.
            std::snprintf(name, sizeof name, "%s", e.file.name);
            const bool written = InEditor() ? SaveScenarioNamed(name) : WriteSaveNamed(name);
            if (!written) return;
            StripExtension(name);
            ShowSaved(name);
            GoBackAfterSave();
            return;
        }
        SaveGameAs();
        return;
    }
    // Scrolling between the two clicks drops the choice, so before is then -1 and nothing is
    // loaded.
    if (quick && before == entry) LoadSelectedGame();
}

void ActivateSaveRow() {
    if (!Chosen()) return;
    if (gSaveMode)
        SaveGameAs();
    else
        LoadSelectedGame();
}

bool SaveGameAs() {
    char name[260];
    // On success EnterSaveName leaves the final file name in gTextEntryBuffer, where it is picked
    // up for the message.
    const bool saved = EnterSaveName();
    if (saved) {
        std::snprintf(name, sizeof name, "%s", gTextEntryBuffer);
        StripExtension(name);
        ShowSaved(name);
        GoBackAfterSave();
    }
    // After a success the game may already be on another screen, and these buttons must not be
    // drawn there.
    if (Current()) {
        Redraw(kOk);
        Redraw(kCancel);
    }
    return saved;
}

// Asks for the name in the chosen row, then for the description, and writes the file. False means
// nothing was saved, whether by Escape, a click elsewhere, an unusable name or a refused write.
bool EnterSaveName() {
    const SaveFileEntry* chosen = Chosen();
    if (!chosen) return false;
    const int row = gSaveListChosen - gSaveListFirst;
    if (row < 0 || row >= kSaveRows) return false;
    // What the chosen entry is, taken now: the list may be rebuilt while the name is typed.
    char replaced[260] = {};
    if (!chosen->newFile && chosen->file.name) std::snprintf(replaced, sizeof replaced, "%s", chosen->file.name);
    char typed[kTextEntrySize];
    // An existing file offers its own name for editing; the "new file" row starts empty.
    std::snprintf(typed, sizeof typed, "%s", replaced);
    StripExtension(typed);
    for (;;) {
        gNamingRow = row;
        InputText(20, true, typed, DrawSaveNameInput);
        gNamingRow = -1;
        // Keeps what was typed so far, so that a click beside the rows resumes with the same text.
        std::snprintf(typed, sizeof typed, "%s", gTextEntryBuffer);
        Redraw(row);
        if (gTextEntryCancelled) return false;
        if (!gTextEntryClicked) break;
        const int x = gTextEntryClickX, y = gTextEntryClickY;
        // The row's edges count as inside, and row 0 ends at 126 where row 1 begins. Testing the
        // named row before the others lets it win on that shared line. A click here or on OK
        // counts as Enter.
        if (Inside(B(row), x, y) || Inside(B(kOk), x, y)) {
            gTextEntryClicked = 0;
            gTextEntryClickMsg = 0;
            break;
        }
        bool otherRow = false;
        for (int k = 0; k < kSaveRows; k++) otherRow = otherRow || (k != row && Inside(B(k), x, y));
        if (otherRow) {
            gTextEntryClicked = 0;
            gTextEntryClickMsg = 0;
            // A click on another row just ends the naming; that row must be clicked again to be
            // chosen.
            ClearSaveSelection();
            return false;
        }
        if (Inside(B(kCancel), x, y)) {
            // The click flags are left set here, unlike in the other branches, because
            // ReplayTextInputClick still needs the click.
            ReplayTextInputClick();
            return false;
        }
        // A click anywhere else goes back to the typing.
        gTextEntryClicked = 0;
        gTextEntryClickMsg = 0;
    }
    char name[260];
    std::snprintf(name, sizeof name, "%s", typed);
    StripExtension(name);
    if (!name[0]) return false;
    // The kind decides the extension, not the player: "fort" in a battle save becomes "fort.sav".
    // The length limit keeps room for the closing zero.
    std::strncat(name, SaveKindExtension(gSaveKind), sizeof name - std::strlen(name) - 1);
    if (!IsPlainFileName(name, sizeof name)) return false;
    if (InEditor()) {
        if (!SaveScenarioNamed(name)) return false;
        std::snprintf(gTextEntryBuffer, sizeof gTextEntryBuffer, "%s", name);
        return true;
    }
    // Comes before the write because the description is a block of the file; abandoning it leaves
    // the disk untouched.
    if (!EnterSaveDescription()) return false;
    if (!WriteSaveNamed(name)) return false;
    // The chosen file is replaced by the new one: it goes only once the new one is whole.
    if (replaced[0] && strcasecmp(replaced, name) != 0) {
        char path[260];
        MakeSavePath(replaced, path);
        PlatDeleteFile(path);
    }
    // Typing the description has overwritten this buffer, so the file name is put back for
    // SaveGameAs.
    std::snprintf(gTextEntryBuffer, sizeof gTextEntryBuffer, "%s", name);
    return true;
}

bool EnterSaveDescription() {
    const char* start = GetChosenSaveDescription();
    char initial[kSaveDescriptionSize];
    // Copied before the typing starts, since a rebuilt list would free the original.
    std::snprintf(initial, sizeof initial, "%s", start ? start : "");
    // Changes the title to the typing prompt and stops Post from drawing the description box; it
    // must be cleared again on every way out.
    gTypingDescription = 1;
    DrawTitle();
    InputText(kSaveDescriptionLength, false, initial, DrawSaveDescriptionInput);
    gTypingDescription = 0;
    if (gTextEntryCancelled) {
        // Escape abandons the save: no entry stays chosen.
        ClearSaveSelection();
        if (Current()) DrawTitle();
        return false;
    }
    if (gTextEntryClicked && Inside(B(kCancel), gTextEntryClickX, gTextEntryClickY)) {
        ReplayTextInputClick();
        return false;
    }
    // A click anywhere but Cancel accepts the text as Enter does, and is used up here.
    gTextEntryClicked = 0;
    gTextEntryClickMsg = 0;
    std::snprintf(gSaveDescription, sizeof gSaveDescription, "%s", gTextEntryBuffer);
    if (Current()) DrawTitle();
    return true;
}

bool LoadSelectedGame() {
    const SaveFileEntry* e = Chosen();
    if (!e || e->newFile || !e->file.name) return false;
    // Only saved games are loaded here: never a scenario file, whatever the list holds.
    const int kind = SaveKindOfName(e->file.name);
    if (kind != SAVE_KIND_BATTLE && kind != SAVE_KIND_CAMPAIGN && kind != SAVE_KIND_EMAIL) return false;
    char path[260];
    MakeSavePath(e->file.name, path);
    char name[260];
    std::snprintf(name, sizeof name, "%s", e->file.name);
    if (!LoadGameFromPath(path, gSaveKind == SAVE_KIND_EMAIL, true)) {
        ShowRefusal(kLoadRefusedText, name);
        return false;
    }
    // From here the loaded game decides the way on, not the list: an e-mail turn is continued by
    // its hook, a game still before its start goes to the roster, and the others go to the map.
    if (IsEmailGame() && gContinueEmailTurnHook) {
        gContinueEmailTurnHook();
        return true;
    }
    if (gRosterBeforeStart) {
        SetGameState(STATE_ROSTER, true);
        return true;
    }
    InitSpotting(gActivePlayer);
    DrawAllObjectsOnMap(0, 1);
    SetGameState(InEditor() ? STATE_HEX_EDIT : STATE_MAP, true);
    RedrawAll(true);
    return true;
}

void LeaveSaveScreen() {
    // Left set, these would keep a row name or the description from being drawn the next time the
    // screen opens.
    gNamingRow = -1;
    gTypingDescription = 0;
    SetGameState(InEditor() ? STATE_HEX_EDIT : gLoadSaveReturnMode, true);
}

// Counts each request, even one turned down in a network game. A failed write is reported by the
// result alone, with no message box to interrupt play.
bool AutoSaveGame() {
    gAutoSaveRequests++;
    if (gNetworkGame) return false;
    const bool campaign = gIsCampaign != 0;
    char name[64];
    std::snprintf(name, sizeof name, "%s%s", GetText(TEXT_GUI, campaign ? kCampaignSaveText : kAutoSaveText),
                  SaveKindExtension(campaign ? SAVE_KIND_CAMPAIGN : SAVE_KIND_BATTLE));
    // A text file that names no plain file falls back on the usual name.
    if (!IsPlainFileName(name, sizeof name) || name[0] == '.')
        std::snprintf(name, sizeof name, "%s", campaign ? "campsave.csv" : "autosave.sav");
    char path[260];
    MakeSavePath(name, path);
    return SaveGameToPath(path, campaign, false, true);
}

void InitQuitMenu() {
    SetHotspotList(gQuitMenuButtons);
    // A box closing over the menu puts back the table and keeps the player's choice; a fresh entry
    // starts with none.
    if (gPrevGameMode == STATE_WAIT || gPrevGameMode == STATE_MESSAGE_BOX || gPrevGameMode == STATE_TEXT_ENTRY ||
        gPrevGameMode == STATE_TEXT_BOX)
        return;
    gQuitChosen = -1;
    MarkQuitRows();
    // OK stays off until ClickQuitMenuRow records a choice.
    EnableQuit(kQuitOk, false);
    EnableQuit(kQuitCancel, true);
    EnableQuit(0, true);
    EnableQuit(3, true);
    const bool network = IsNetworkGame() || gNetworkGame;
    EnableQuit(1, !network);
    // An e-mail game may load from here but not save; a network game may do neither.
    EnableQuit(2, !network && !IsEmailGame());
}

void DrawQuitMenu() {
    DrawShapeFrame(&gScreenPane, &gLoadSaveShapes, 1, 137, 58);
    // The menu's name in its strip: the map screen's help for the button that opens it.
    SetTextColour(kInk);
    PrintTextCentred(151, 65, 487, 76, &gScreenPane, "%s", GetText(TEXT_GUI, kQuitMenuTitleText));
    DrawButtonTable(gQuitMenuButtons);
}

void ClickQuitMenuRow() {
    if (gActiveButton < 0 || gActiveButton > 3) return;
    const uint32_t now = PlatTime();
    // Compared before gQuitChosen and the time are updated, or the first click would already count
    // as a double click.
    const bool again = gQuitChosen == gActiveButton && now - gLastQuitClick < kDoubleClickMs;
    gLastQuitClick = now;
    gQuitChosen = gActiveButton;
    EnableQuit(kQuitOk, true);
    MarkQuitRows();
    DrawButtonTable(gQuitMenuButtons);
    if (again) RunQuitMenuChoice();
}

void RunQuitMenuChoice() {
    switch (gQuitChosen) {
        case 0:
            DebugLog("quit 4 \n");
            MessagePlayerQuit(gLocalPlayer);
            SetGameState(STATE_START, true);
            break;
        // The save and load screens see the quit menu as the previous state and so keep the return
        // mode.
        case 1: SetGameState(STATE_LOAD, true); break;
        case 2: SetGameState(STATE_SAVE, true); break;
        case 3:
            if (ShowMessageBox(GetText(TEXT_GUI, kLeaveQuestionText), true)) {
                DebugLog("quit 5 \n");
                MessagePlayerQuit(gLocalPlayer);
                endgame(__LINE__, "SaveLoadScreen");
            } else {
                // Answering no leaves the message box on the picture, so everything is painted
                // again.
                RedrawAll(true);
            }
            break;
        default: break;
    }
}

void LeaveQuitMenu() {
    // An e-mail game whose return mode is the save screen goes to the start instead of back to
    // saving.
    if (IsEmailGame() && gLoadSaveReturnMode == STATE_SAVE)
        SetGameState(STATE_START, true);
    else
        SetGameState(gLoadSaveReturnMode, true);
}
