// Deployment: the panel that slides in over the map's right edge with the list of waiting units, the map clicks
// that place, turn and take back units, and the list the purchase screen and the roster share.
#include "screens/Deploy.h"

#include <algorithm>

#include "screens/MainScreen.h"
#include "screens/MapClick.h"
#include "screens/UnitPanel.h"
#include "platform/Clock.h"
#include "shell/Button.h"
#include "shell/Cursor.h"
#include "shell/Draw.h"
#include "shell/Font.h"
#include "shell/Gui.h"
#include "shell/Hooks.h"
#include "shell/Init.h"
#include "shell/Loop.h"
#include "shell/State.h"
#include "shell/Text.h"
#include "shell/Trace.h"
#include "view/Animate.h"
#include "view/MapView.h"
#include "view/Object.h"
#include "view/Shading.h"
#include "view/UnitIcons.h"
#include "world/Equipment.h"
#include "world/Hex.h"
#include "world/Map.h"
#include "world/Move.h"
#include "world/Phase.h"
#include "world/Place.h"
#include "world/RulesPending.h"
#include "world/Scenario.h"
#include "world/Spot.h"
#include "world/Transport.h"
#include "world/Unit.h"
#include "platform/Banned.h"

// Runs unit placement on the map around one shared list, gPlaceTable, which BuildPlaceTable fills
// with the waiting slots of a player and keeps sorted. InitDeployScreen installs the buttons,
// builds the list and slides the panel in; a row click then stores a slot in gPlaceSelected. A map
// click sends that unit through PlacePicked, which takes it off the list and moves the pick on, or
// sends a unit already standing there through TakeBack. CloseDeployPanel must end the session,
// since it leaves the state, refreshes spotting and withdraws the right to take units back.
int16_t gPlaceSelected = -1;
// Runs from 0 to 15. Right clicks in the editor states turn it, and PlacePicked gives it to the
// unit being set down.
int16_t gPlaceFacing = 0;
int16_t gPlaceFirstRow = 0;
// Slot of the latest unit set down, -1 for none. CloseDeployPanel makes that unit the active one
// when play returns to the map.
int16_t gPlaceLastPlaced = -1;
// SlideDeployPanel reads this to choose its direction and flips it only after the last frame.
// While it is 0, RefreshDeployListRows treats the rows as empty.
uint8_t gDeployPanelOpen = 0;
uint8_t gEntrenchEditMode = 0;

// Rank of an equipment class in the list, indexed by the class number. Ranks must stay below 10,
// because the sort key adds 10 per nation on top; -1 puts a class ahead of the ranked ones of the
// same nation.
const int8_t gClassSortOrder[kClassCount] = {-1, 6,  0,  3,  1,  5,  -1, -1, 2,  4,  7,
                                             8,  -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

namespace {
constexpr int kPanelLeft = 467, kPanelTop = 35, kPanelRight = 599, kPanelBottom = 438;
constexpr int kPanelWidth = 133;
// Indices into gDeployButtons. A list entry is found as gPlaceFirstRow + index - kFirstRow, so
// button 10 with first row 4 shows entry 6.
constexpr int kFirstRow = 8, kLastRow = 15, kRows = 8;
constexpr int kUp = 16, kDown = 17, kThumb = 18, kTrack = 19;
// The thumb's top can go down to 388, which is the track's end at 412 less the thumb's height of
// 24.
constexpr int kTrackTop = 62, kTrackBottom = 412, kThumbLowest = 388, kThumbHeight = 24;
constexpr int kAirTransportQuestion = 401;
constexpr uint32_t kSlideStepMs = 15;
// The gOpenPanels bits from before the panel came in, put back when it closes.
uint16_t gSavedPanels = 0;
// The row whose name is already on show, so that HoverDeployList does not print it again at each
// hover call; -1 for none.
int gHoveredRow = -1;

void Help() { ShowButtonTooltip(); }
void DeployButtonBackground(int index) { DrawDeployButtonBackground(index); }
void DeployRowIcon(int index) {
    if (index < kFirstRow || index > kLastRow) return;
    const int entry = gPlaceFirstRow + index - kFirstRow;
    if (entry < 0 || entry >= gPlaceCount || gActivePlayer < 0) return;
    if (const UnitRecord* u = GetUnit(gActivePlayer, gPlaceTable[entry].slot))
        DrawUnitButtonIcon(u, &gDeployButtons[index]);
}
void PressNextPlayer() { SelectNextDeployPlayer(); }
void PressEntrench() { ToggleEntrenchEditMode(); }
void PressPurchase() { SetGameState(STATE_PURCHASE, true); }
void PressAirLayer() {
    ToggleAirLayer();
    RedrawAll(true);
}
// The map's hover; leaving the list lets the next row entered show its name again.
void MapHover() {
    gHoveredRow = -1;
    UpdateMapHover();
}
void PressStrategic() { ToggleDeployStrategicMap(); }
// The grid and the layer set the pressed button's check mark themselves.
void PressGrid() {
    ToggleHexGrid();
    RedrawAll(true);
}
void PressDone() { CloseDeployPanel(); }

constexpr uint16_t kBar = HS_PRE_DRAW;
constexpr uint16_t kRow = HS_PRE_DRAW | HS_POST_DRAW | HS_HOVER_THROUGH;
constexpr uint16_t kHidden = HS_HOVER_THROUGH;
// Rows are 48 pixels high at a pitch of 50: row 0 covers y 37 to 85 and row 7 covers 387 to 435.
#define ROW(k)                                                                                             \
    Hotspot {                                                                                              \
        kRow, 478, int16_t(37 + 50 * (k)), 565, int16_t(85 + 50 * (k)), 80, -1, 0, DeployButtonBackground, \
            DeployRowIcon, ClickPlaceListRow, RightClickDeployRow, HoverDeployList                         \
    }
}  // namespace

// The order is fixed, since the code addresses records by number: 0 the map, 1 and 2 for the
// scenario editor, 3 to 7 the rest of the side bar, 8 to 15 the rows, 16 to 19 the scroll bar,
// then the end record. A new record in between would shift the constants above and the literal
// numbers passed to Mark.
Hotspot gDeployButtons[21] = {
    {HS_ENABLED, 40, 35, 599, 438, -1, -1, 0, nullptr, nullptr, HandleDeployMapClick, HandleDeployMapRightClick,
     MapHover},
    {kHidden | kBar, 610, 31, 632, 53, 22, 33, 0, DeployButtonBackground, nullptr, PressNextPlayer, PressNextPlayer,
     Help},
    {kHidden | kBar, 610, 61, 632, 83, 25, 131, 0, DeployButtonBackground, nullptr, PressEntrench, PressEntrench, Help},
    {HS_ENABLED | HS_VISIBLE | kBar, 610, 271, 632, 293, 36, 39, 0, DeployButtonBackground, nullptr, PressPurchase,
     PressPurchase, Help},
    {HS_ENABLED | HS_VISIBLE | kBar, 610, 301, 632, 323, 31, 41, 0, DeployButtonBackground, nullptr, PressAirLayer,
     PressAirLayer, Help},
    {HS_ENABLED | HS_VISIBLE | kBar, 610, 331, 632, 353, 30, 42, 0, DeployButtonBackground, nullptr, PressStrategic,
     PressStrategic, Help},
    {HS_ENABLED | HS_VISIBLE | kBar, 610, 361, 632, 383, 37, 49, 0, DeployButtonBackground, nullptr, PressGrid,
     PressGrid, Help},
    {HS_ENABLED | HS_VISIBLE | kBar, 610, 421, 632, 443, 63, 109, 0, DeployButtonBackground, nullptr, PressDone,
     PressDone, Help},
    ROW(0),
    ROW(1),
    ROW(2),
    ROW(3),
    ROW(4),
    ROW(5),
    ROW(6),
    ROW(7),
    {kHidden | kBar | HS_ON_PRESS, 573, 38, 597, 62, 81, -1, 0, DeployButtonBackground, nullptr, ScrollDeployListUp,
     nullptr, nullptr},
    {kHidden | kBar | HS_ON_PRESS, 573, 412, 597, 436, 82, -1, 0, DeployButtonBackground, nullptr, ScrollDeployListDown,
     nullptr, nullptr},
    {kHidden | kBar | HS_KEEP_PRESS, 573, 62, 597, 86, 83, -1, 0, DeployButtonBackground, nullptr, nullptr, nullptr,
     HoverDeployList},
    {kHidden, 573, 62, 597, 412, -1, -1, 0, nullptr, nullptr, ClickDeployTrack, ClickDeployTrack, nullptr},
    {HS_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};
#undef ROW

namespace {
Hotspot& B(int index) { return gDeployButtons[index]; }
bool DeployTableCurrent() { return gHotspotList == gDeployButtons; }
// Keeps HS_VISIBLE and HS_HOVER_THROUGH opposite to each other; a hidden record has just the
// second. Enabling is separate and has to be set as well.
void Show(int index, bool show) {
    if (show)
        B(index).flags = uint16_t((B(index).flags | HS_VISIBLE) & ~HS_HOVER_THROUGH);
    else
        B(index).flags = uint16_t((B(index).flags & ~HS_VISIBLE) | HS_HOVER_THROUGH);
}
void Enable(int index, bool on) { EnableButtonInList(gDeployButtons, index, on); }
void Mark(int index, bool on) {
    if (on)
        B(index).flags |= HS_CHECKED;
    else
        B(index).flags &= uint16_t(~HS_CHECKED);
}
// List functions may run while another button table is installed. The records' flags still change
// then, but nothing of this panel is painted.
void DrawRecord(int index) {
    if (DeployTableCurrent()) DrawButtonRecord(gDeployButtons, index);
}

bool IsDeployState(int32_t state) {
    return state == STATE_DEPLOY || state == STATE_EDIT_DEPLOY_HEX || state == STATE_EDIT_DEPLOY_SCEN;
}
bool IsEditorDeployState(int32_t state) { return state == STATE_EDIT_DEPLOY_HEX || state == STATE_EDIT_DEPLOY_SCEN; }

// Null when no row is picked or the player number is outside 0 to 3, so callers can take null as
// "nothing to place".
UnitRecord* PickedUnit() {
    return gActivePlayer >= 0 && gActivePlayer <= 3 && gPlaceSelected >= 0 && gPlaceSelected < kMaxUnits
               ? GetUnit(gActivePlayer, gPlaceSelected)
               : nullptr;
}

bool InAirLayer(const UnitRecord* u) { return GetUnitEquipment(u)->medium == 1; }

// The scroll step in pixels per row: the track's 350 pixels over the rows beyond the first eight.
int ThumbStep() { return gPlaceCount > kRows ? (kTrackBottom - kTrackTop) / (gPlaceCount - kRows) : 0; }

void PlaceThumb() {
    int top = kTrackTop;
    // With 18 units the step is 350 / 10 = 35, so first row 3 puts the top at 62 + 105 = 167. The
    // last page is set to 388 directly, because row 10 would compute to 412. The clamp below
    // serves long lists: with 33 units the step is 14 and row 24 would give 398.
    if (gPlaceCount > kRows && gPlaceFirstRow > 0)
        top = gPlaceFirstRow + kRows >= gPlaceCount ? kThumbLowest : kTrackTop + gPlaceFirstRow * ThumbStep();
    top = std::min(top, kThumbLowest);
    B(kThumb).y1 = int16_t(top);
    B(kThumb).y2 = int16_t(top + kThumbHeight);
}

// The first row whose band holds the thumb's top.
int RowFromThumb(int top) {
    if (gPlaceCount <= kRows) return 0;
    const int step = ThumbStep();
    for (int n = 0; n <= gPlaceCount - kRows; n++) {
        // Each row owns a band of half a step to either side of its own thumb position. With 18
        // units row 3 owns 150 to 184, so a top of 160 gives row 3. With an even step neighbouring
        // bands share an edge, and the lower row wins.
        const int lo = std::max(kTrackTop, n * step - step / 2 + kTrackTop);
        const int hi = std::min(kTrackBottom, n * step + step / 2 + kTrackTop);
        if (top >= lo && top <= hi) return n;
    }
    return 0;
}

// The thumb's record is moved even when nothing can be drawn, so that it is in the right place at
// the next paint.
void RedrawScrollBar() {
    PlaceThumb();
    if (!DeployTableCurrent() || !gDeployPanelOpen) return;
    DrawRecord(kUp);
    DrawRecord(kDown);
    DrawRecord(kThumb);
}

void RedrawMapObjects() {
    if (IsDeployState(gGameMode)) DrawAllObjectsOnMap(0, 1);
}

// Reads the enabled flags that RefreshDeployListRows sets, so call that first after the list or
// the scroll position has changed. Returns -1 when no row is filled.
int LowestFilledRow() {
    for (int i = kLastRow; i >= kFirstRow; i--)
        if (B(i).flags & HS_ENABLED) return i;
    return -1;
}

// The transport pool a carried unit draws from: 1 air, 2 sea, 0 none.
int TransportKind(const UnitRecord* u) {
    if (!u->embarkedTransport || u->embarkedTransport >= kMaxEquipment) return 0;
    const int c = gEquipment[u->embarkedTransport].equipClass;
    return c == CLASS_AIRTRANS ? 1 : c == CLASS_SEA_TRANS ? 2 : 0;
}

// Could the unit be set down here when carried by the transport (0: in its own equipment)? Nothing is changed:
// a refused placement must not take a transport nor tell the other machines of a change of mount.
bool WouldPlaceWith(UnitRecord* u, int x, int y, int transport) {
    if (transport <= 0) return CanPlaceUnitAt(x, y, u);
    // The trial is made on the live record, because CanPlaceUnitAt takes the unit itself. The
    // whole copy goes back whatever the answer.
    const UnitRecord saved = *u;
    u->embarkedTransport = uint16_t(transport);
    u->currentEquipment = uint16_t(transport);
    const bool ok = CanPlaceUnitAt(x, y, u);
    *u = saved;
    return ok;
}

void TakeBack(UnitRecord* u) {
    // The kind of transport and the player are read before PickUpUnit works on the record. The
    // pools are credited only after the pick-up has succeeded.
    const int kind = TransportKind(u);
    const int player = u->player;
    if (!PickUpUnit(u, false)) return;
    // The transport it was set down on goes back to the pool it came from.
    ScenarioPlayer& p = gScenario.players[player];
    if (kind == 1) p.airTransports = uint8_t(p.airTransports + 1);
    if (kind == 2) p.seaTransports = uint8_t(p.seaTransports + 1);
    // Starts one row short of the last page and lets the scroll finish it: 12 units give 3, then
    // 4, which shows entries 4 to 11. With eight or fewer it stays at 0.
    gPlaceFirstRow = int16_t(std::max(0, gPlaceCount - 9));
    ScrollDeployListDown();
    // Needed in its own right, since ScrollDeployListDown returns without a refresh when the list
    // fits in eight rows.
    RefreshDeployListRows();
    const int row = LowestFilledRow();
    if (row >= 0) {
        // ClickPlaceListRow is a toggle that takes its row from gActiveButton. A row still marked
        // would be dropped instead of picked, so the mark is cleared first.
        Mark(row, false);
        gActiveButton = int16_t(row);
        ClickPlaceListRow();
    }
    BuildOccupancyGrid();
    DrawAllObjectsOnMap(0, 1);
    RedrawAll(true);
}

// First settles how the unit can stand on the hex. A class below CLASS_FIGHTER on ocean needs a
// transport from the player's pools; any other case is tested with the unit as it is. Then facing,
// mount, flags and moves are written, and a successful PlaceUnit takes the unit off the list.
void PlacePicked(UnitRecord* u, int x, int y) {
    ScenarioPlayer& pool = gScenario.players[u->player];
    DebugLog("num transport sea = %d  air = %d \n", pool.seaTransports, pool.airTransports);
    int transport = 0;
    int kind = 0;
    const EquipmentRecord& own = gEquipment[u->ownEquipment < kMaxEquipment ? u->ownEquipment : 0];
    if (GetHexTerrain(x, y) == TERRAIN_OCEAN && IsDeployState(gGameMode) && own.equipClass < CLASS_FIGHTER) {
        // An empty pool yields -1 without a search, and -1 counts as "not available" in the tests
        // below.
        const int air = pool.airTransports ? FindTransport(u->country, u->side, false) : -1;
        const int sea = pool.seaTransports ? FindTransport(u->country, u->side, true) : -1;
        if (own.transportable == 0) {
            DebugLog("equip is not transportable \n");
            return;
        }
        // Value 3 leaves the choice between air and sea, 0 refuses the hex, and other values go by
        // sea.
        if (own.transportable == 3) {
            // Both ways are tried before the question is put, so the player is not asked when
            // neither works. Choosing the way that failed its trial still ends without a
            // placement.
            const bool airOk = air >= 0 && WouldPlaceWith(u, x, y, air);
            const bool seaOk = sea >= 0 && WouldPlaceWith(u, x, y, sea);
            if (!airOk && !seaOk) return;
            const bool wantAir = ShowMessageBox(GetText(TEXT_GUI, kAirTransportQuestion), true);
            RedrawAll(true);
            if (wantAir) {
                DebugLog("got air = %d \n", air);
                if (!airOk) return;
                transport = air, kind = 1;
            } else {
                DebugLog("got sea = %d \n", sea);
                if (!seaOk) return;
                transport = sea, kind = 2;
            }
        } else {
            if (sea < 0 || !WouldPlaceWith(u, x, y, sea)) return;
            transport = sea, kind = 2;
        }
    } else if (!CanPlaceUnitAt(x, y, u)) {
        DebugLog("ERROR PlaceUnit Failed \n");
        return;
    }
    u->facing = gPlaceFacing;
    if (transport > 0) {
        // An empty pool refuses above, so the counters never wrap.
        if (kind == 1) pool.airTransports--;
        if (kind == 2) pool.seaTransports--;
        // The transport has to be in the record before ChangeMount is called for it.
        u->embarkedTransport = uint16_t(transport);
        ChangeMount(u, 2, true);
    }
    // Gives the unit a fresh turn, which is why a unit that has already acted in play must not
    // come through here again; see the clearing of UNIT_PLACED_NOW in CloseDeployPanel.
    u->flags &= ~uint32_t(UNIT_ATTACKED | UNIT_MOVED | UNIT_DONE);
    u->flags |= UNIT_MAY_ATTACK | UNIT_MAY_ACT;
    // Taken after the change of mount, so that the equipment looked up is that of the unit as it
    // will stand.
    u->movesLeft = GetUnitEquipment(u)->maxMove;
    if (!PlaceUnit(x, y, u, false, true, false)) return;
    gPlaceLastPlaced = u->slot;
    // Also picks the entry that moves into the gap, so repeated map clicks set down one unit after
    // another.
    RemoveFromPlaceTable(u->slot);
    RedrawScrollBar();
    BuildOccupancyGrid();
    DrawAllObjectsOnMap(0, 1);
}

// Plays the panel in or out, depending on gDeployPanelOpen, and blocks until done. It reads
// gGameMode for the two editor buttons, so it must run before the state is changed.
void SlideDeployPanel() {
    const bool editor = gGameMode == STATE_EDIT_DEPLOY_SCEN;
    for (int i = 1; i <= 2; i++) {
        Show(i, editor);
        Enable(i, editor);
    }
    const bool closing = gDeployPanelOpen != 0;
    if (closing) {
        for (int i = kFirstRow; i <= kThumb; i++) Show(i, false);
    } else {
        // Other open panels are put aside for the time the list is in.
        gSavedPanels = gOpenPanels;
        gOpenPanels = 0;
    }
    int left = closing ? kPanelLeft : kPanelRight;
    // The bound is one step beyond the width so that the last offset, 138, is clamped to 133 and
    // the edge lands exactly. That makes 24 frames of at least 15 ms, about a third of a second.
    for (int offset = 0; offset < kPanelWidth + 6; offset += 6) {
        const int o = std::min(offset, kPanelWidth);
        left = closing ? kPanelLeft + o : kPanelRight - o;
        {
            // The inner block releases the draw lock before the sleep.
            DrawLockGuard guard(DrawLock());
            SetViewport(40, kPanelTop, std::min(left, kPanelRight), gViewRect.bottom, false);
            RedrawMapView();
            DrawActiveObjects();
            if (left < kPanelRight) {
                const RasterPane pane{&gMainBufferWindow, left + 1, kPanelTop, kPanelRight, kPanelBottom};
                // The panel's fixed left edge, counted from the pane. The picture stays at 467
                // while the moving pane edge uncovers it: at left 533 the pane starts at 534 and
                // dx is -67.
                const int dx = kPanelLeft - (left + 1);
                DrawShapeFrame(&pane, &gMainButtonShapes, 13, dx, 0);
                if (DeployTableCurrent())
                    for (int i = kFirstRow; i <= kThumb; i++)
                        DrawButtonShapeAt(&pane, i, B(i).x1 - kPanelLeft + dx, B(i).y1 - kPanelTop);
            }
            UpdateScreen();
        }
        PlatSleep(kSlideStepMs);
    }
    // The map's click area follows the view's new right edge, so that it gives way to the open
    // panel and gets the strip back afterwards.
    B(0).x2 = int16_t(gViewRect.right);
    if (!closing) {
        for (int i = kFirstRow; i <= kThumb; i++) Show(i, true);
        for (int i = kUp; i <= kTrack; i++) Enable(i, true);
        // Must be set before the refresh, which would otherwise hide and disable the rows just
        // shown.
        gDeployPanelOpen = 1;
        RefreshDeployListRows();
    } else {
        for (int i = kFirstRow; i <= kTrack; i++) Enable(i, false);
        gDeployPanelOpen = 0;
        gOpenPanels = gSavedPanels;
    }
}
}  // namespace

// ---------------------------------------------------------------------------------------------------------
// The list.

void SortUnitListByClassAndCountry(UnitSortEntry* list, int count) {
    // The key is the class rank plus 10 for each place in the player's nation list: rank 3 in the
    // third nation gives 23. A country not among the five keeps the bare rank and sorts with the
    // first nation. The highest key is 48, which fits int8_t. Entries without a unit keep the key
    // they came with.
    const int p = gActivePlayer;
    for (int i = 0; i < count; i++) {
        UnitSortEntry& e = list[i];
        if (e.slot < 0) continue;
        const UnitRecord* u = p >= 0 && p <= 3 ? GetUnit(p, e.slot) : nullptr;
        if (!u) continue;
        const int id = u->ownEquipment < kMaxEquipment ? u->ownEquipment : 0;
        const int c = gEquipment[id].equipClass;
        int key = c < kClassCount ? gClassSortOrder[c] : -1;
        for (int n = 0; n < 5; n++)
            if (gScenario.players[p].nations[n] == u->country) {
                key += 10 * n;
                break;
            }
        e.key = int8_t(key);
    }
    // Only a strictly smaller key moves forward, so equal units keep their earlier order, which is
    // slot order after BuildPlaceTable.
    for (int pass = 0; pass < count; pass++)
        for (int i = 0; i + 1 < count; i++)
            if (list[i + 1].key < list[i].key) std::swap(list[i], list[i + 1]);
}

// Starts over: the scroll position and the pick are reset even when the player number is refused
// and the list stays empty.
int BuildPlaceTable(int player) {
    for (UnitSortEntry& e : gPlaceTable) e = UnitSortEntry{-1, -1};
    gPlaceCount = 0;
    gPlaceFirstRow = 0;
    gPlaceSelected = -1;
    if (player < 0 || player >= kMaxPlayers) return 0;
    for (int slot = 0; slot < kMaxUnits && gPlaceCount < kPlaceTableSize; slot++) {
        UnitRecord& u = gUnitTable[player][slot];
        // Lists units in state 1 that have no arrival turn left to wait for. Units on the map have
        // state 2 or higher.
        if (u.state != 1 || u.arrivalTurn != 0) continue;
        gPlaceTable[gPlaceCount++] = UnitSortEntry{int16_t(slot), 0};
        // Set while the unit is still waiting and kept once it is placed. HandleDeployMapClick
        // thereby tells units of this deployment from those that stood on the map before.
        if (gGameMode == STATE_DEPLOY) u.flags |= UNIT_PLACED_NOW;
    }
    SortUnitListByClassAndCountry(gPlaceTable, gPlaceCount);
    return gPlaceCount;
}

// Closes the gap by shifting the later entries up, which keeps the sort order, and blanks the
// freed last entry.
void RemoveFromPlaceTable(int slot) {
    int at = -1;
    for (int i = 0; i < gPlaceCount; i++)
        if (gPlaceTable[i].slot == slot) {
            at = i;
            break;
        }
    if (at < 0) {
        DebugLog("error, problem with gPlaceTable \n");
        return;
    }
    for (int i = at; i + 1 < gPlaceCount; i++) gPlaceTable[i] = gPlaceTable[i + 1];
    gPlaceCount--;
    gPlaceTable[gPlaceCount] = UnitSortEntry{-1, -1};
    // Outside the deployment states the list just shrinks; the pick and the rows are left alone.
    if (!IsDeployState(gGameMode)) return;
    if (gPlaceCount == 0) {
        gPlaceSelected = -1;
    } else if (at < gPlaceCount) {
        // With three entries, removing index 1 picks the one that moved up into index 1; removing
        // index 2 picks index 1, the new last.
        gPlaceSelected = gPlaceTable[at].slot;
    } else {
        gPlaceSelected = gPlaceTable[gPlaceCount - 1].slot;
        // Keeps the page full at the end of the list: 12 units at first row 4 become 11 at first
        // row 3.
        if (gPlaceFirstRow > 0) gPlaceFirstRow--;
    }
    RefreshDeployListRows();
}

// Takes a button index from 8 to 15, not a list index. Marks are settled for the eight rows before
// drawing, so the old pick is repainted too.
void SelectPlaceListRow(int row) {
    const int entry = gPlaceFirstRow + row - kFirstRow;
    gPlaceSelected = entry >= 0 && entry < gPlaceCount ? gPlaceTable[entry].slot : int16_t(-1);
    for (int i = kFirstRow; i <= kLastRow; i++) Mark(i, i == row);
    for (int i = kFirstRow; i <= kLastRow; i++) DrawRecord(i);
}

// A second click on the marked row drops the pick. The row comes from gActiveButton, so code that
// calls this directly has to set it first.
void ClickPlaceListRow() {
    const int row = gActiveButton;
    if (row < kFirstRow || row > kLastRow) return;
    if (B(row).flags & HS_CHECKED) {
        Mark(row, false);
        gPlaceSelected = -1;
        DrawRecord(row);
    } else {
        SelectPlaceListRow(row);
    }
    RedrawMapObjects();
}

void RightClickDeployRow() {
    const int row = gActiveButton;
    if (row < kFirstRow || row > kLastRow) return;
    // Selects without toggling, so the info panel opens on this row's unit even if it was marked
    // already.
    SelectPlaceListRow(row);
    RedrawMapObjects();
    OpenUnitInfoPanel(PickedUnit());
}

void RefreshDeployListRows() {
    for (int i = kFirstRow; i <= kLastRow; i++) {
        const int entry = gPlaceFirstRow + i - kFirstRow;
        const bool filled = gDeployPanelOpen && entry < gPlaceCount && gPlaceTable[entry].slot >= 0;
        Show(i, filled);
        Enable(i, filled);
        // The mark goes by slot, not by row, so it travels with the unit as the list scrolls. A
        // pick scrolled out of view stays in force.
        Mark(i, filled && gPlaceTable[entry].slot == gPlaceSelected);
    }
    if (!DeployTableCurrent() || !gDeployPanelOpen) return;
    // Emptied rows need the panel under them again.
    for (int i = kFirstRow; i <= kLastRow; i++) {
        DrawDeployButtonBackground(i);
        DrawRecord(i);
    }
}

void ScrollDeployListDown() {
    if (gPlaceFirstRow + kRows >= gPlaceCount) return;
    gPlaceFirstRow = int16_t(std::min(gPlaceFirstRow + 1, gPlaceCount - kRows));
    RefreshDeployListRows();
    RedrawScrollBar();
}

void ScrollDeployListUp() {
    gPlaceFirstRow = int16_t(std::max(0, gPlaceFirstRow - 1));
    RefreshDeployListRows();
    RedrawScrollBar();
}

void ClickDeployTrack() {
    if (gPlaceCount <= kRows) return;
    // Clamped to the range the thumb's top can take, then turned into a row. RedrawScrollBar
    // afterwards sets the thumb to that row's own position rather than to the mouse.
    const int top = std::clamp(int(gMouseY), kTrackTop, kThumbLowest);
    gPlaceFirstRow = int16_t(RowFromThumb(top));
    RefreshDeployListRows();
    RedrawScrollBar();
}

// Serves both the rows and the thumb. On the thumb it drags while the left button is down; on a
// row it shows the unit's name once on entering.
void HoverDeployList() {
    const int index = gActiveButton;
    if (index == kThumb) {
        if (!gMouseLeftDown || gPlaceCount <= kRows) return;
        // Wipes the thumb at its old place, so it must come before the record's coordinates
        // change.
        DrawDeployButtonBackground(kThumb);
        const int top = std::clamp(int(gMouseY), kTrackTop, kThumbLowest);
        B(kThumb).y1 = int16_t(top);
        B(kThumb).y2 = int16_t(top + kThumbHeight);
        const int row = RowFromThumb(top);
        // The rows are rebuilt only when the drag reaches another row, while the thumb itself
        // follows the mouse pixel by pixel.
        if (row != gPlaceFirstRow) {
            gPlaceFirstRow = int16_t(row);
            RefreshDeployListRows();
        }
        DrawRecord(kThumb);
        return;
    }
    if (index < kFirstRow || index > kLastRow || index == gHoveredRow) return;
    gHoveredRow = index;
    const int entry = gPlaceFirstRow + index - kFirstRow;
    if (entry < 0 || entry >= gPlaceCount || gActivePlayer < 0) return;
    const UnitRecord* u = GetUnit(gActivePlayer, gPlaceTable[entry].slot);
    if (!u) return;
    const Hotspot& h = B(index);
    const char* name = GetUnitName(u);
    // The text's own width is subtracted so that the name ends 15 pixels left of the row, over the
    // map.
    ShowHelpText(h.x1 - GetTextWidth(name) - 15, h.y1 + (h.y2 - h.y1) / 2 - 5, 0, "%s", name);
    SetHighlightedButton(index);
    gHelpButton = int16_t(index);
}

void DrawDeployButtonBackground(int index) {
    if (index < 0 || index > kTrack) return;
    const Hotspot& h = B(index);
    // The pane is a little larger than the button and is kept within the 640 by 480 screen.
    const RasterPane pane{&gMainBufferWindow, std::max(0, h.x1 - 2), std::max(0, h.y1 - 4), std::min(639, h.x2 + 6),
                          std::min(479, h.y2 + 3)};
    const ShapeSheet* s = &gMainButtonShapes;
    // Takes screen coordinates and shifts them to the pane, so the pane cuts the matching piece
    // out of the large pictures. Records from 8 on lie on the panel picture, the earlier ones on
    // the screen's frame.
    auto at = [&](int frame, int x, int y) { DrawShapeFrame(&pane, s, frame, x - pane.x0, y - pane.y0); };
    if (index >= kFirstRow) {
        at(13, kPanelLeft, kPanelTop);
    } else {
        at(0, 0, 0);
        at(2, 600, 35);
        at(3, 0, 439);
    }
}

// ---------------------------------------------------------------------------------------------------------
// The panel.

void InitDeployScreen(int player) {
    if (gFullScreenMap) ToggleFullScreenMap();
    SetHotspotList(gDeployButtons);
    SetMapOverlayHook(DrawDeployZoneOutline);
    gHoveredRow = -1;
    Mark(5, gStrategicMap);
    Mark(6, gHexGridOn);
    Mark(4, gAirLayer);
    Mark(2, gEntrenchEditMode);
    // Coming back from the unit info or a message box, the list, its scroll position and the pick
    // are kept; just the buttons, the overlay and the marks above are set again.
    if (gPrevGameMode == STATE_UNIT_INFO || gPrevGameMode == STATE_MESSAGE_BOX) return;
    BuildPlaceTable(player);
    if (!gDeployPanelOpen) SlideDeployPanel();
    if (gPlaceCount > 0) CentreViewOnDeployHex(GetUnit(player, gPlaceTable[0].slot));
    gPlaceLastPlaced = -1;
    gPlaceFirstRow = 0;
    RefreshDeployListRows();
    if (gPlaceCount > 0) {
        gActiveButton = kFirstRow;
        // The list was just rebuilt without a pick, so this toggle selects the first row.
        ClickPlaceListRow();
    }
    RedrawScrollBar();
}

void CloseDeployPanel() {
    gDeployFromTurnStart = 0;
    // Slides before SetGameState, while gGameMode still tells whether the editor's buttons belong
    // on the bar.
    if (gDeployPanelOpen) SlideDeployPanel();
    const int32_t from = gGameMode;
    const int32_t next = from == STATE_EDIT_DEPLOY_HEX    ? STATE_HEX_EDIT
                         : from == STATE_EDIT_DEPLOY_SCEN ? STATE_SCEN_EDIT
                                                          : STATE_MAP;
    SetGameState(next, true);
    const int p = gActivePlayer;
    if (p < 0 || p > 3) return;
    for (int slot = 0; slot < kMaxUnits; slot++) {
        UnitRecord& u = gUnitTable[p][slot];
        // Units still waiting are passed over; those on the map now reveal the hexes around them.
        if (u.state < 2) continue;
        SpotHexesAround(GetSpottingRange(&u), u.x, u.y, u.side);
        // Taking back ends with the deployment: a unit that has moved since must not return with fresh moves.
        u.flags &= ~uint32_t(UNIT_PLACED_NOW);
    }
    UpdateSpottedFlags(gPlayerSlots[p].side);
    // Only on the return to play does the last unit placed become active, with its move range
    // worked out and drawn.
    if (next == STATE_MAP && gPlaceLastPlaced >= 0 && SetUnitActive(p, gPlaceLastPlaced, false)) {
        ComputeMoveRange(GetUnit(p, gPlaceLastPlaced), 255, 255);
        DrawAllObjectsOnMap(0, 1);
        RedrawAll(true);
    }
}

void SelectNextDeployPlayer() {
    // From player 1 the order is 2, 3, 0, 1. The fourth step comes back to the same player, so the
    // search ends there when no other is active.
    for (int step = 1; step <= 4; step++) {
        const int p = (gActivePlayer + step) % 4;
        if (!gPlayerSlots[p].active) continue;
        gActivePlayer = int16_t(p);
        gActiveUnit = int16_t(SelectNextUnit());
        break;
    }
    BuildPlaceTable(gActivePlayer);
    RefreshDeployListRows();
    RedrawScrollBar();
    RedrawAll(true);
}

void ToggleEntrenchEditMode() {
    gEntrenchEditMode = gEntrenchEditMode ? 0 : 1;
    Mark(2, gEntrenchEditMode);
    DrawRecord(2);
}

void ToggleDeployStrategicMap() {
    ToggleStrategicMap();
    Mark(5, gStrategicMap);
    RedrawAll(true);
}

void OpenDeployPanelFor(int player) { InitDeployScreen(player); }
void GoToDeployState() { SetGameState(STATE_DEPLOY, true); }

// ---------------------------------------------------------------------------------------------------------
// The map.

void HandleDeployMapClick() {
    if (gTankIsMoving) {
        DebugLog("gTankIsMoving \n");
        return;
    }
    // On the strategic map a click only chooses where to look: it centres the view there and goes
    // back to the normal map, placing nothing.
    if (gStrategicMap) {
        if (CentreViewOnStrategicPoint(gMouseX, gMouseY)) {
            ToggleStrategicMap();
            Mark(5, false);
            RedrawAll(true);
        }
        return;
    }
    int x = 0, y = 0;
    if (!ScreenToHex(gMouseX, gMouseY, &x, &y) || x < 0 || y < 0 || x >= gGameMap.width || y >= gGameMap.height) return;
    UnitRecord* picked = PickedUnit();
    int fp = -1, fs = -1;
    if (GetUnitAtHex(x, y, false, true, &fp, &fs)) {
        UnitRecord* found = GetUnit(fp, fs);
        const bool editor = IsEditorDeployState(gGameMode);
        // In the editor with entrenching on, the click raises the unit's level instead of taking
        // it back; HandleDeployMapRightClick lowers it, down to 0.
        if (editor && gEntrenchEditMode && found) {
            found->entrenchLevel++;
            ShowUnitStatus(found, false, false);
        } else {
            // The own unit of the picked unit's layer, whichever layer the map shows.
            UnitRecord* own = nullptr;
            for (UnitRecord* u : {gHexUnitSurface, gHexUnitAir}) {
                if (!u || u->player != gActivePlayer || u->state < 2) continue;
                // With a unit picked, just its own layer counts: a picked aircraft over an own
                // ground unit does not lift that unit but goes on to the placement. Without a pick
                // the surface unit is tried first.
                if (picked && InAirLayer(u) != InAirLayer(picked)) continue;
                own = u;
                break;
            }
            if (own) {
                // In play a unit has to carry this deployment's flag to be taken back; the editor
                // may lift any own unit.
                if ((own->flags & UNIT_PLACED_NOW) || editor) {
                    TakeBack(own);
                } else {
                    DebugLog("can't pick up unit \n");
                }
                return;
            }
        }
    }
    // Also reached when the hex holds a unit that did not qualify above, and the placement checks
    // then decide.
    if (!picked) return;
    PlacePicked(picked, x, y);
}

// During play the click is handed to the map's usual handler. In the editor it lowers entrenchment
// or turns the unit, according to the mode.
void HandleDeployMapRightClick() {
    if (gTankIsMoving) return;
    int x = 0, y = 0;
    if (!ScreenToHex(gMouseX, gMouseY, &x, &y)) return;
    int fp = -1, fs = -1;
    if (!GetUnitAtHex(x, y, true, true, &fp, &fs)) return;
    UnitRecord* found = GetUnit(fp, fs);
    if (!found) return;
    if (gGameMode == STATE_DEPLOY) {
        HandleMapRightClick();
    } else if (gEntrenchEditMode) {
        if (found->entrenchLevel > 0) found->entrenchLevel--;
        ShowUnitStatus(found, false, false);
    } else {
        // Turns through 16 directions, 15 going back to 0. The value is shared, so the units
        // placed next face the same way.
        gPlaceFacing = int16_t((gPlaceFacing + 1) % 16);
        SetObjectFacing(found->mapObject, gPlaceFacing);
        DrawAllObjectsOnMap(0, 1);
    }
}
