// The army roster (state 24): the active player's units in two columns, the picked unit's details, and the way to
// the dossier, the inspection, the map and the purchase screen. Before a campaign battle's first turn it is the
// army set-up, where replacement points are bought and core units disbanded.
#include "screens/Roster.h"

#include <cstdio>

#include "platform/Clock.h"
#include "screens/Inspect.h"
#include "screens/MainScreen.h"
#include "screens/UnitPanel.h"
#include "shell/Button.h"
#include "shell/Draw.h"
#include "shell/Font.h"
#include "shell/Gui.h"
#include "shell/Hooks.h"
#include "shell/Init.h"
#include "shell/Loop.h"
#include "shell/State.h"
#include "shell/Text.h"
#include "world/Equipment.h"
#include "world/Hex.h"
#include "world/Hooks.h"
#include "world/Move.h"
#include "world/Phase.h"
#include "world/Scenario.h"
#include "world/Supply.h"
#include "world/Transport.h"
#include "world/Unit.h"
#include "world/Weather.h"
#include "platform/Banned.h"

// Keeps a sorted list of the active player's units and shows it ten at a time in two columns.
// BuildRosterList fills gRosterList, FillRosterRows maps the window starting at gRosterFirstRow
// onto button records 16 to 25, and a click stores the unit's slot in gRosterSelected, from which
// the detail and action code find the unit through PickedUnit. The list must be built before the
// rows are filled, and filling them drops the pick, so code that wants a unit marked does so
// afterwards. Handlers learn which button was used from gActiveButton, so record positions in the
// button table are part of the logic.
UnitSortEntry gRosterList[kRosterListSize];
int16_t gRosterCount = 0;
int16_t gRosterFirstRow = 0;
int16_t gRosterSelected = -1;
uint8_t gRosterCountry = 0;
uint8_t gRosterCountryPos = 0;

namespace {
// HS_ENABLED is left out here because the unit rows start without it; FillRosterRows enables the
// rows that hold a unit.
constexpr uint16_t kShown = HS_VISIBLE | HS_PRE_DRAW | HS_POST_DRAW;
constexpr uint16_t kButton = HS_ENABLED | kShown;
// These match the top and bottom of the track record in the button table; the thumb calculations
// and the clickable area must change together.
constexpr int kTrackTop = 64, kTrackBottom = 371;
constexpr int kVisible = 10;
constexpr uint8_t kShadow = 15, kInk = 227, kWarning = 122;
// Statistic values are printed in the boxes below their icons.
constexpr int kDetailFirstBox = 131, kDetailLastBox = 146;

// List order of the classes shown; the rest (forts, trucks, ships, level bombers, air transports) stay off.
int ClassOrder(int equipClass) {
    // The results stay below 10 because BuildRosterList adds ten times the nation's position to
    // them. A result of -1 makes it leave the unit out.
    switch (equipClass) {
        case CLASS_TANK: return 0;
        case CLASS_ANTITANK: return 1;
        case CLASS_ARTILLERY: return 2;
        case CLASS_RECON: return 3;
        case CLASS_AIR_DEFENSE: return 4;
        case CLASS_FLAK: return 5;
        case CLASS_INFANTRY: return 6;
        case CLASS_FIGHTER: return 7;
        case CLASS_TAC_BOMBER: return 8;
        default: return -1;
    }
}

// Fills in what the records share: the background and drawing callbacks and a zero field. Hover
// help is the default, so a record without help must pass nullptr, and the scroll thumb passes its
// drag handler in that place.
Hotspot Record(uint16_t flags, int x1, int y1, int x2, int y2, int shape, int text, void (*click)() = nullptr,
               void (*hover)() = ShowRosterHoverHelp) {
    return {flags,
            int16_t(x1),
            int16_t(y1),
            int16_t(x2),
            int16_t(y2),
            int16_t(shape),
            int16_t(text),
            0,
            DrawRosterButtonBackground,
            DrawRosterHotspot,
            click,
            nullptr,
            hover};
}
Hotspot Stat(int x, int y, int shape, int text) {
    return Record(HS_VISIBLE | HS_DISABLED | HS_PRE_DRAW | HS_POST_DRAW, x, y, x + 24, y + 24, shape, text);
}
// Even indices go to the left column and odd ones to the right, two to a line: Row(5) has x 408
// and, from 5 / 2 = 2, y 191. Rows have no hover handler because FillRosterRows puts an equipment
// name index in their text field, which is no GUI text number.
Hotspot Row(int index) {
    const int x = index % 2 ? 408 : 280;
    const int ys[5] = {41, 116, 191, 266, 340};
    const int y = ys[index / 2];
    return Record(kShown, x, y, x + 115, y + 53, 220, -1, ClickRosterRow, nullptr);
}
// Buttons sharing HandleRosterAction are told apart there by their index in the table, so moving
// one means changing its case label too.
Hotspot Action(int y, int shape, int text, void (*click)() = HandleRosterAction) {
    return Record(kButton, 601, y, 625, y + 24, shape, text, click);
}

// Scroll geometry from the last RefreshThumb, kept so that dragging and track clicks work from the
// same scale.
int16_t gPixelsPer100 = 0;
int gPositions = 0;
}  // namespace

// Code addresses these records by number: 0 is the picture, 1 the class icon, 2 to 15 the
// statistics, 16 to 25 the unit rows, 26 to 29 the scroll bar, 30 the flag, 31 the nation button,
// 32 to 40 the actions, 41 the whole screen. Inserting a record shifts those after it and breaks
// the literal indices in the handlers and drawing code.
Hotspot gRosterButtons[kRosterButtonCount + 1] = {
    Record(kShown, 115, 79, 204, 128, -1, -1, nullptr, nullptr),
    Record(HS_VISIBLE | HS_DISABLED | HS_PRE_DRAW | HS_POST_DRAW, 140, 164, 180, 207, -1, -1),
    Stat(80, 189, 101, 68),
    Stat(185, 189, 102, 69),
    Stat(80, 229, 103, 70),
    Stat(115, 229, 104, 71),
    Stat(150, 229, 105, 72),
    Stat(185, 229, 53, 185),
    Stat(80, 268, 107, 81),
    Stat(115, 268, 108, 82),
    Stat(150, 268, 109, 83),
    Stat(185, 268, 110, 84),
    Stat(80, 307, 111, 85),
    Stat(115, 307, 112, 86),
    Stat(150, 307, 113, 87),
    Stat(185, 307, 114, 88),
    Row(0),
    Row(1),
    Row(2),
    Row(3),
    Row(4),
    Row(5),
    Row(6),
    Row(7),
    Row(8),
    Row(9),
    Record(kButton | HS_ON_PRESS, 539, 39, 563, 63, 120, -1, ScrollRosterUp),
    Record(kButton | HS_ON_PRESS, 539, 372, 563, 396, 121, -1, ScrollRosterDown),
    Record(kButton | HS_KEEP_PRESS, 539, 64, 563, 88, 122, -1, nullptr, DragRosterThumb),
    Record(HS_ENABLED | HS_PRE_DRAW, 539, 64, 564, 371, -1, -1, ClickRosterTrack, nullptr),
    Record(kShown, 599, 47, 627, 60, -1, -1, nullptr, nullptr),
    Record(kButton, 601, 72, 625, 96, 115, 192, CycleRosterCountry),
    Action(110, 34, 48),
    Action(145, 35, 57),
    Action(180, 54, 58),
    Action(215, 36, 101),
    Action(250, 53, 59),
    Action(285, 52, 60),
    Action(320, 215, 61),
    Action(355, 38, 43, OpenRosterQuitMenu),
    Action(420, 63, 104, CloseRosterScreen),
    Record(HS_DISABLED, 0, 0, 640, 480, -1, 429),
    {HS_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};

namespace {
void Enable(int index, bool enable) { EnableButtonInList(gRosterButtons, index, enable); }

// Turns the stored slot into a record of the active player, or nullptr when nothing is picked. It
// checks the slot's range but not whether the unit still exists, so the pick has to be cleared
// after a unit is destroyed.
UnitRecord* PickedUnit() {
    if (gRosterSelected < 0 || gRosterSelected >= kMaxUnits) return nullptr;
    return &gUnitTable[gActivePlayer][gRosterSelected];
}

const EquipmentRecord* OwnEquipment(const UnitRecord* u) {
    // A missing unit and an equipment number outside the table both give nullptr; BuildRosterList
    // then leaves the unit out.
    if (!u || u->ownEquipment >= kMaxEquipment) return nullptr;
    return &gEquipment[u->ownEquipment];
}

// Position of a nation in the active player's list, 0 when it is not there.
int NationPosition(int country) {
    const uint8_t* nations = gScenario.players[gActivePlayer].nations;
    for (int i = 0; i < 5; ++i)
        if (nations[i] == country) return i;
    // As a result, units of an unlisted nation are sorted in with those of the player's first
    // nation.
    return 0;
}

void PrintPrestige() { PrintTextBox(130, kShadow, kInk, "%s : %d", GetText(TEXT_GUI, 107), gPrestige[gActivePlayer]); }

void DrawFlag(int country, int x) {
    // Nations count from 1 and flag frames from 0, so nation 26 uses frame 25. The x passed in is
    // a screen column, turned into an offset in the flag's pane; during the slide that offset runs
    // from 19 down to -20.
    if (country < 1 || country > 26) return;
    RasterPane pane{&gMainBufferWindow, 603, 51, 622, 63};
    DrawShapeFrame(&pane, &gFlagShapes, country - 1, x - pane.x0, 0);
}

// The thumb follows the first row.
void RefreshThumb() {
    // SetScrollThumb works on ints through pointers while gPixelsPer100 is 16 bits wide, hence the
    // copies out and back.
    int per100 = gPixelsPer100, positions = gPositions;
    SetScrollThumb(&per100, &positions, gRosterCount, kVisible, kTrackTop, kTrackBottom, 28, gRosterFirstRow,
                   gRosterCount);
    gPixelsPer100 = int16_t(per100);
    gPositions = positions;
}
}  // namespace

// Collects the units by insertion sort, with the nation's position as the tens of the key and the
// class order as the units. A recon unit of the second nation gets 3 + 10 * 1 = 13 and so follows
// all classes of the first nation. The largest key, 8 + 10 * 4 = 48, fits the int8_t field.
void BuildRosterList() {
    gRosterFirstRow = 0;
    gRosterCount = 0;
    for (int slot = 0; slot < kMaxUnits; ++slot) {
        const UnitRecord& u = gUnitTable[gActivePlayer][slot];
        // Empty slots and units with an arrival turn still set are left out.
        if (!u.state || u.arrivalTurn) continue;
        // During the army set-up, units flagged as the scenario's own are not listed, so they
        // can't be picked for replacements or disbanding.
        if (gRosterBeforeStart && (u.flags & UNIT_SCENARIO)) continue;
        const EquipmentRecord* e = OwnEquipment(&u);
        const int order = e ? ClassOrder(e->equipClass) : -1;
        if (order < 0) continue;
        const int key = order + 10 * NationPosition(u.country);
        // The search steps past equal keys, so units of the same nation and class keep their slot
        // order.
        int at = 0;
        while (at < gRosterCount && gRosterList[at].key <= key) ++at;
        for (int i = gRosterCount; i > at; --i) gRosterList[i] = gRosterList[i - 1];
        gRosterList[at] = UnitSortEntry{int16_t(slot), int8_t(key)};
        ++gRosterCount;
    }
}

void InitRosterScreen() {
    SetHotspotList(gRosterButtons);
    // Coming back from the wait state keeps the list, the scroll position and the pick; just the
    // hotspot list has to be installed again.
    if (gPrevGameMode == STATE_WAIT) return;
    gRosterSelected = -1;
    BuildRosterList();
    gRosterCountryPos = 0;
    gRosterCountry = gScenario.players[gActivePlayer].nations[0];
    // Upgrading and disbanding belong to the set-up. UpdateRosterActionButtons later refines
    // button 38 by the pick but leaves 37 alone, which is why HandleRosterAction checks for a unit
    // itself.
    Enable(37, gRosterBeforeStart != 0);
    Enable(38, gRosterBeforeStart != 0);
    FillRosterRows();
    PrintPrestige();
    // Arriving from the map with an active unit opens the roster on that unit. If the list
    // filtered it out, the search leaves -1 and the roster opens at the top.
    if (gPrevGameMode == STATE_MAP && gActiveUnit >= 0) {
        int at = -1;
        for (int i = 0; i < gRosterCount; ++i)
            if (gRosterList[i].slot == gActiveUnit) at = i;
        // Scrolls in steps of two until the entry is inside the window, keeping the first row
        // even. With 25 entries and entry 23, the first row stops at 14 and the unit lands in
        // record 16 + 23 - 14 = 25, the last row.
        if (at >= 0) {
            while (at >= gRosterFirstRow + kVisible && gRosterFirstRow + kVisible < gRosterCount) gRosterFirstRow += 2;
            FillRosterRows();
            // The mark and the pick are set after FillRosterRows, which would otherwise wipe both.
            gRosterButtons[16 + at - gRosterFirstRow].flags |= HS_CHECKED;
            gRosterSelected = gRosterList[at].slot;
            UpdateRosterActionButtons();
            return;
        }
    }
    gRosterFirstRow = 0;
    FillRosterRows();
}

void FillRosterRows() {
    for (int r = 0; r < kVisible; ++r) {
        Hotspot& h = gRosterButtons[16 + r];
        // Marks belong to screen rows rather than units, so after scrolling an old mark would sit
        // on a different unit.
        h.flags &= uint16_t(~(HS_CHECKED | HS_PRESSED));
        const int entry = gRosterFirstRow + r;
        const bool filled = entry < gRosterCount;
        Enable(16 + r, filled);
        if (filled) {
            const EquipmentRecord* e = OwnEquipment(&gUnitTable[gActivePlayer][gRosterList[entry].slot]);
            h.text = int16_t(e ? e->nameIndex : -1);
        } else {
            h.text = -1;
            // The name is printed below the row's rectangle, so repainting the record doesn't
            // reach it and an emptied row must erase that strip itself.
            RestoreBackgroundRect(h.x1, h.y2 + 2, h.x2, h.y2 + 10, 0, &gForcesShapes);
        }
    }
    RefreshThumb();
    // With the marks gone the pick goes too, and the buttons and details are brought in line with
    // it. Scrolling to another position therefore deselects the unit.
    gRosterSelected = -1;
    UpdateRosterActionButtons();
    ClearRosterUnitDetails();
    gRedraw = 1;
}

void ClickRosterRow() {
    const int row = gActiveButton - 16;
    if (row < 0 || row >= kVisible) return;
    const int entry = gRosterFirstRow + row;
    if (entry >= gRosterCount) return;
    // Clears the other rows first so that one row at most is marked.
    for (int r = 0; r < kVisible; ++r) gRosterButtons[16 + r].flags &= uint16_t(~(HS_CHECKED | HS_PRESSED));
    gRosterButtons[16 + row].flags |= HS_CHECKED;
    gRosterSelected = gRosterList[entry].slot;
    UpdateRosterActionButtons();
    RedrawAll(true);
}

// Sets the buttons that depend on the pick. It must run after each change of gRosterSelected or of
// the picked unit's strength.
void UpdateRosterActionButtons() {
    const UnitRecord* u = PickedUnit();
    Enable(33, u != nullptr);
    // Going to the unit on the map needs a running battle and a unit whose state is 2 or more.
    Enable(34, !gRosterBeforeStart && u && u->state >= 2);
    Enable(36, gRosterBeforeStart && CanBuyRosterReplacement());
    Enable(38, gRosterBeforeStart && u != nullptr);
}

void HandleRosterAction() {
    UnitRecord* u = PickedUnit();
    switch (gActiveButton) {
        case 32: SetGameState(STATE_DOSSIER, true); break;
        case 33:
            if (!u) return;
            gInspectUnitPtr = u;
            SetGameState(STATE_INSPECT, true);
            break;
        case 34: SelectRosterUnitOnMap(); break;
        case 35: SetGameState(STATE_PURCHASE, true); break;
        case 36: BuyRosterReplacement(); break;
        case 37:
            // The upgrade screen takes the unit from gRosterSelected.
            if (!u) return;
            SetGameState(STATE_UPGRADE, true);
            break;
        case 38:
            if (!u) return;
            if (ShowMessageBox(GetText(TEXT_GUI, 407), true)) {
                // The unit's value is credited before DestroyUnit, while its record can still be
                // priced.
                gPrestige[gActivePlayer] = uint16_t(gPrestige[gActivePlayer] + GetUnitValue(u));
                DestroyUnit(u, false);
                // The list still names the destroyed unit's slot, so it is rebuilt, and
                // FillRosterRows then clears the pick that pointed to it.
                BuildRosterList();
                FillRosterRows();
            }
            RedrawAll(true);
            break;
        default: break;
    }
}

void SelectRosterUnitOnMap() {
    UnitRecord* u = PickedUnit();
    // SetUnitActive can refuse the unit; the roster then stays open and nothing else changes.
    if (!u || !SetUnitActive(gActivePlayer, u->slot, false)) return;
    const uint8_t layer = IsAirUnit(u) ? 1 : 0;
    // The map is switched to the unit's own layer, 1 for air and 0 for ground, and left alone if
    // it already shows that layer.
    if (layer != gAirLayer) {
        gAirLayer = layer;
        SetMapLayer(layer);
    }
    ComputeMoveRange(u, 255, 255);
    SetGameState(STATE_MAP, true);
}

bool CanBuyRosterReplacement() {
    const UnitRecord* u = PickedUnit();
    if (!u) return false;
    int experience = 0, cost = 0;
    // Asks with the same arguments as BuyRosterReplacement, so the button is enabled exactly when
    // a purchase would find points to buy.
    return ComputeReplacements(u, 0, &experience, &cost, false, true) > 0;
}

// Buys one strength point per click, although ComputeReplacements answers for all the points
// available. The price of one is the cost divided by the points, rounded down: 3 points for 100
// take 33, leaving 217 of 250 prestige.
void BuyRosterReplacement() {
    UnitRecord* u = PickedUnit();
    if (!u) return;
    int experience = 0, cost = 0;
    const int points = ComputeReplacements(u, 0, &experience, &cost, false, true);
    if (points <= 0) return;
    u->strength = uint8_t(u->strength + 1);
    const int left = int(gPrestige[gActivePlayer]) - cost / points;
    // Prestige is unsigned, so the difference is worked out as an int and held at 0 to avoid
    // wrapping round.
    gPrestige[gActivePlayer] = uint16_t(left > 0 ? left : 0);
    // The purchase may have used up the last available point, so button 36 is checked again.
    UpdateRosterActionButtons();
    RedrawAll(true);
}

void ScrollRosterUp() {
    if (gRosterFirstRow < 2) return;
    gRosterFirstRow = int16_t(gRosterFirstRow - 2);
    FillRosterRows();
    RedrawAll(true);
}

void ScrollRosterDown() {
    // Stops once the window reaches the end of the list. With 23 entries the first row goes from
    // 12 to 14 and then no further, leaving the last row empty.
    if (gRosterFirstRow + kVisible >= gRosterCount) return;
    gRosterFirstRow = int16_t(gRosterFirstRow + 2);
    FillRosterRows();
    RedrawAll(true);
}

void DragRosterThumb() {
    // This sits in the hover slot of the thumb's record, so it has to check for itself that the
    // mouse button is held.
    if (!gMouseLeftDown) return;
    int first = gRosterFirstRow, per100 = gPixelsPer100, positions = gPositions;
    DragScrollThumb(&first, &per100, &positions, gRosterCount, kVisible, kTrackTop, kTrackBottom, 28, 2);
    // Holding the thumb still must not refill the rows, since that would drop the pick and redraw
    // everything.
    if (first == gRosterFirstRow) return;
    gRosterFirstRow = int16_t(first);
    FillRosterRows();
    RedrawAll(true);
}

void ClickRosterTrack() {
    int per100 = gPixelsPer100, positions = gPositions;
    gRosterFirstRow =
        int16_t(ClickScrollTrack(&per100, &positions, gRosterCount, kVisible, kTrackTop, kTrackBottom, 0, 28, 2));
    FillRosterRows();
    RedrawAll(true);
}

void CycleRosterCountry() {
    const uint8_t* nations = gScenario.players[gActivePlayer].nations;
    int next = gRosterCountryPos + 1;
    // A zero nation ends the player's list, so the cycle wraps there or after five places. A
    // player with one nation comes back to the same flag and returns early.
    if (next >= 5 || !nations[next]) next = 0;
    if (nations[next] == gRosterCountry) return;
    const int old = gRosterCountry;
    gRosterCountryPos = uint8_t(next);
    gRosterCountry = nations[next];
    // The old flag slides out to the left while the new one follows 20 pixels behind, ending at
    // column 603. The loop blocks the screen until the slide is done.
    for (int step = 1; step <= 20; ++step) {
        {
            // The inner block releases the drawing lock before UpdateScreen and the pause.
            DrawLockGuard guard(DrawLock());
            RestoreBackgroundRect(603, 51, 622, 63, 0, &gForcesShapes);
            DrawFlag(old, 603 - step);
            DrawFlag(gRosterCountry, 623 - step);
            AddDirtyRect(603, 51, 623, 64);
        }
        UpdateScreen();
        PlatSleep(10);
    }
    int first = 0;
    // Jumps to the first entry whose key belongs to the chosen nation or a later one, rounded down
    // to an even row so the columns stay aligned: entry 7 gives first row 6. With no such entry
    // the list goes to the top.
    for (int i = 0; i < gRosterCount; ++i)
        if (gRosterList[i].key >= 10 * next) {
            first = i & ~1;
            break;
        }
    gRosterFirstRow = int16_t(first);
    FillRosterRows();
    RedrawAll(true);
}

void CloseRosterScreen() {
    if (!gRosterBeforeStart) {
        SetGameState(STATE_MAP, true);
        return;
    }
    // Closing the set-up starts the battle. The flag, the weather, the turn number and the
    // calendar setting are all in place before StartNewTurn runs.
    gRosterBeforeStart = 0;
    InitWeather();
    gTurn = 1;
    gSkipCalendarAdvance = 1;
    StartNewTurn(1, false);
}

void OpenRosterQuitMenu() {
    gLoadSaveReturnMode = STATE_ROSTER;
    SetGameState(STATE_QUIT_MENU, true);
}

void ShowRosterHoverHelp() {
    if (gActiveButton < 0 || gActiveButton == gHelpButton) return;
    // The button is remembered before its text is checked, so one without text leaves the previous
    // help standing.
    gHelpButton = gActiveButton;
    const Hotspot& h = gRosterButtons[gActiveButton];
    if (h.text < 0) return;
    PrintTextBox(129, kShadow, kInk, "%s", GetText(TEXT_GUI, h.text));
}

void DrawRosterButtonBackground(int index) {
    if (index < 0 || index >= kRosterButtonCount) return;
    const Hotspot& h = gRosterButtons[index];
    RestoreBackgroundRect(h.x1, h.y1, h.x2, h.y2, 0, &gForcesShapes);
}

namespace {
void DrawUnitPicture(const UnitRecord* u, const Hotspot& h) {
    const EquipmentRecord* e = OwnEquipment(u);
    if (!e || e->shape >= 1001) return;
    const ShapeSheet* sheet = &gUnitShapes[e->shape];
    int w = 0, hh = 0;
    GetFrameSize(4, sheet, &w, &hh);
    // Centres the frame in the record, then moves aircraft 10 pixels down and other units 7 up. In
    // a row from y 41 to 94 a frame 30 high is centred at 52, so a tank is drawn at 45 and a
    // fighter at 62.
    int y = h.y1 + (h.y2 - h.y1) / 2 - hh / 2;
    y += (e->equipClass == CLASS_FIGHTER || e->equipClass == CLASS_TAC_BOMBER) ? 10 : -7;
    DrawShapeFrame(&gScreenPane, sheet, 4, h.x1 + (h.x2 - h.x1) / 2 - w / 2, y);
}
}  // namespace

void DrawRosterHotspot(int index) {
    const Hotspot& h = gRosterButtons[index];
    if (index == 30) {
        DrawFlag(gRosterCountry, 603);
        return;
    }
    if (index == 1) {
        const UnitRecord* u = PickedUnit();
        if (u) DrawShapeFrame(&gScreenPane, &gInspectShapes, GetClassIconShape(OwnEquipment(u)) - 165, 127, 164);
        return;
    }
    const UnitRecord* u = nullptr;
    const bool row = index >= 16 && index < 16 + kVisible;
    if (index == 0) {
        u = PickedUnit();
    } else if (row) {
        const int entry = gRosterFirstRow + index - 16;
        if (entry < gRosterCount) u = &gUnitTable[gActivePlayer][gRosterList[entry].slot];
    }
    // Records with nothing special to draw end here, as do empty rows and the picture when no unit
    // is picked.
    if (!u) return;
    if (row) {
        RestoreBackgroundRect(h.x1, h.y2 + 2, h.x2, h.y2 + 10, 0, &gForcesShapes);
        RasterPane strip{&gMainBufferWindow, h.x1, h.y2 + 2, h.x2, h.y2 + 10};
        SetTextColour(kInk);
        PrintTextCentred(0, 0, h.x2 - h.x1, 8, &strip, "%s", GetUnitName(u));
        // Level 0 has its own shape in another sheet. From level 1 the frame number falls as the
        // level rises: level 1 uses frame 5, level 4 frame 2, and level 5 or more frame 1.
        if (u->level == 0)
            DrawShapeFrame(&gScreenPane, &gForcesShapes, 15, h.x1 + 3, h.y1 + 5);
        else
            DrawShapeFrame(&gScreenPane, &gViewUnitShapes, (5 - u->level > 0 ? 5 - u->level : 0) + 1, h.x1 + 3,
                           h.y1 + 5);
        if (u->LeaderIx) DrawShapeFrame(&gScreenPane, &gViewUnitShapes, 6, h.x1 + 3, h.y1 + 30);
        if (u->flags & UNIT_MOVED) DrawShapeFrame(&gScreenPane, &gViewUnitShapes, 7, h.x1 + 94, h.y1 + 4);
        if (u->organicTransport) DrawShapeFrame(&gScreenPane, &gViewUnitShapes, 8, h.x1 + 94, h.y1 + 30);
    }
    DrawUnitPicture(u, h);
}

void DrawRosterUnitDetails() {
    const UnitRecord* u = PickedUnit();
    // The figures come from GetUnitEquipment, while the picture and the class icon use the unit's
    // ownEquipment.
    const EquipmentRecord* e = u ? GetUnitEquipment(u) : nullptr;
    if (!u || !e) {
        ClearRosterUnitDetails();
        return;
    }
    DrawButtonRecord(gRosterButtons, 0);
    PrintTextBox(131, kShadow, kInk, "%s", GetUnitName(u));
    // A unit with a name of its own also gets its equipment name on the second line; for others
    // that line is blank.
    const char* own = (u->flags & (UNIT_PRIVATE_NAME | UNIT_SCENARIO_NAME)) ? GetUnitSlotEquipmentName(u, 0) : "";
    PrintTextBox(132, kShadow, kInk, "%s", own ? own : "");
    PrintTextBox(134, kShadow, kInk, "%d", u->ammo / 2);
    // Fuel turns to the warning colour below half the maximum: with a maximum of 50, 24 warns and
    // 25 does not. Equipment with no maximum shows a dash.
    if (e->maxFuel)
        PrintTextBox(133, kShadow, u->fuel * 2 < e->maxFuel ? kWarning : kInk, "%d", u->fuel);
    else
        PrintTextBox(133, kShadow, kInk, "-");
    PrintTextBox(135, kShadow, kInk, "%d", u->experience);
    PrintTextBox(136, kShadow, kInk, "%d", e->initiative);
    PrintTextBox(137, kShadow, kInk, "%d", e->spotRange);
    PrintTextBox(138, kShadow, kInk, "%d/%d", u->strength, u->fullStrength);
    // An attack value is put in brackets when its equipment flag is set; hard, soft and air attack
    // each test a different bit.
    PrintTextBox(139, kShadow, kInk, (e->flags & 0x20) ? "[%d]" : "%d", e->hardAttack);
    PrintTextBox(140, kShadow, kInk, (e->flags & 0x10) ? "[%d]" : "%d", e->softAttack);
    PrintTextBox(141, kShadow, kInk, (e->flags & 0x40) ? "[%d]" : "%d", e->airAttack);
    PrintTextBox(142, kShadow, kInk, "%d", e->navalAttack);
    PrintTextBox(143, kShadow, kInk, "%d", e->groundDefence);
    PrintTextBox(144, kShadow, kInk, "%d", e->airDefence);
    PrintTextBox(145, kShadow, kInk, "%d", e->closeDefence);
    PrintTextBox(146, kShadow, kInk, "%d", e->rangeDefenceBonus);
    PrintPrestige();
    // Gives the class icon a text number that follows the class, so the hover help can name it.
    // ClearRosterUnitDetails sets it back to -1.
    gRosterButtons[1].text = int16_t(133 + OwnEquipment(u)->equipClass);
    DrawButtonRecord(gRosterButtons, 1);
}

void ClearRosterUnitDetails() {
    DrawRosterButtonBackground(0);
    // The class icon is drawn left of its record, so its whole seat is repainted.
    RestoreBackgroundRect(121, 162, 184, 210, 0, &gForcesShapes);
    gRosterButtons[1].text = -1;
    for (int box = kDetailFirstBox; box <= kDetailLastBox; ++box) RepaintTextBox(box);
}

void DrawRosterScreen() {
    if (!gRedraw) return;
    gRedraw = 0;
    DrawLockGuard guard(DrawLock());
    DrawShapeFrame(&gScreenPane, &gForcesShapes, 0, 0, 0);
    DrawButtonTable(gRosterButtons);
    PrintPrestige();
    // Details go on last, because the full background drawn above has covered the text boxes.
    if (PickedUnit()) DrawRosterUnitDetails();
}
