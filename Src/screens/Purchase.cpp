// The purchase screen: buying (state 5), upgrading (6) and the editor's free buying (7), with the sale of units.
#include "screens/Purchase.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/Clock.h"
#include "screens/DeployPending.h"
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
#include "view/UnitIcons.h"
#include "world/Buying.h"
#include "world/Equipment.h"
#include "world/Phase.h"
#include "world/Place.h"
#include "world/RulesPending.h"
#include "world/Scenario.h"
#include "world/Supply.h"
#include "world/Unit.h"
#include "platform/Banned.h"

// Runs one screen in three modes chosen by gGameMode: buying units, upgrading an owned unit, and
// buying in the editor. InitPurchaseScreen fills the hotspot table once and resets the choice held
// in gS; after that the table's callbacks change gS and repaint the parts concerned, with rows and
// tabs finding their target through gActiveButton. The equipment rows show gCandidates, the truck
// rows gTransportCandidates and the unit rows gPlaceTable, so a list has to be rebuilt before its
// rows are filled. The cost and the buy button are worked out from gS, so they are refreshed after
// the choice has changed.
Hotspot gPurchaseButtons[kPurchaseButtonCount + 1];
// Kept as 0 or 1: it picks the entry of gUnitPriceFactor and is passed on to the cost and buying
// calls. InitPurchaseScreen does not reset it, so the setting lasts from one visit to the next.
uint8_t gPurchaseAuxiliary = 0;

namespace {
// Equipment class of each class tab 2..9.
constexpr uint8_t kTabClass[8] = {CLASS_AIR_DEFENSE, CLASS_ANTITANK, CLASS_ARTILLERY, CLASS_INFANTRY,
                                  CLASS_RECON,       CLASS_TANK,     CLASS_FIGHTER,   CLASS_TAC_BOMBER};
constexpr int kTabHelp[8] = {89, 91, 92, 93, 94, 95, 96, 98};
constexpr int kFirstTab = 2, kOpeningTab = 7;
// These numbers are positions in gPurchaseButtons and have to agree with the order in which
// FillTable pushes its rows; inserting a row there shifts every index after it.
constexpr int kEquipRow = 10, kTransportRow = 18, kUnitRow = 51, kRows = 6;
constexpr int kBuy = 17, kPicture = 26, kEquipUp = 22, kEquipDown = 23, kEquipThumb = 24, kEquipTrack = 25;
constexpr int kUnitUp = 59, kUnitDown = 60, kUnitThumb = 61, kUnitTrack = 62, kWhole = 63;
constexpr int kEquipTrackTop = 72, kEquipTrackBottom = 265, kUnitTrackTop = 53, kUnitTrackBottom = 419;
constexpr int kThumbHeight = 24;

// The current choice and scroll positions. An equipment or transport of 0 and a unitRow of -1 mean
// nothing is chosen. nationPos is the index into the player's nation list, while nation is the
// value found there. The "First" fields are the list entries shown in the first row of each list.
struct Screen {
    int equipment = 0, transport = 0, unitRow = -1;  // unitRow: index into gPlaceTable
    int equipClass = CLASS_TANK;
    int nation = 0, nationPos = 0;
    int equipFirst = 0, transportFirst = 0, unitFirst = 0;
    int32_t returnState = STATE_MAP;
    int lastHelp = -1;
} gS;

Hotspot& B(int i) { return gPurchaseButtons[i]; }
// Falls back to player 0 when gActivePlayer is out of range, so the result can index the
// per-player tables directly.
int Player() { return gActivePlayer >= 0 && gActivePlayer < kMaxPlayers ? gActivePlayer : 0; }
void SetFlag(int i, uint16_t flag, bool on) {
    B(i).flags = on ? uint16_t(B(i).flags | flag) : uint16_t(B(i).flags & ~flag);
}
void Enable(int i, bool on) { EnableButtonInList(gPurchaseButtons, i, on); }
bool Marked(int i) { return (B(i).flags & HS_CHECKED) != 0; }
bool OnScreen() { return gHotspotList == gPurchaseButtons; }
// Draws nothing while another hotspot list is installed, so the fill and clear helpers may run
// without painting over another screen.
void Redraw(int i) {
    if (OnScreen()) DrawButtonRecord(gPurchaseButtons, i);
}
// Id 0 is the "none" value throughout, so it gives null just like an id past the table.
const EquipmentRecord* Equip(int id) { return id > 0 && id < kMaxEquipment ? &gEquipment[id] : nullptr; }

// A row is an index into gPlaceTable, not a unit slot; the slot is looked up here. Rows past the
// end of the list give null, which the callers treat as an empty row.
UnitRecord* PlaceUnit(int row) {
    if (row < 0 || row >= gPlaceCount) return nullptr;
    return GetUnit(Player(), gPlaceTable[row].slot);
}
UnitRecord* ChosenUnit() { return PlaceUnit(gS.unitRow); }

// The player's core units in slot order, for choosing the one to upgrade.
int BuildOwnUnitList(int player) {
    gPlaceCount = 0;
    for (int s = 0; s < kMaxUnits && gPlaceCount < kPlaceTableSize; s++) {
        const UnitRecord& u = gUnitTable[player][s];
        // Free slots have state 0. Units flagged UNIT_SCENARIO are left out, so they cannot be
        // picked for an upgrade.
        if (u.state == 0 || (u.flags & UNIT_SCENARIO)) continue;
        gPlaceTable[gPlaceCount++] = {int16_t(s), 0};
    }
    return gPlaceCount;
}

void RemovePlaceRow(int row) {
    if (row < 0 || row >= gPlaceCount) return;
    // Closes the gap by moving the later rows up one. With 5 rows and row 2 removed, 5 - 2 - 1 = 2
    // entries move; removing the last row moves none.
    std::memmove(&gPlaceTable[row], &gPlaceTable[row + 1], size_t(gPlaceCount - row - 1) * sizeof gPlaceTable[0]);
    gPlaceCount--;
}

// Drawing of the background under a part of the screen.
void RepaintBackground(int x1, int y1, int x2, int y2) {
    if (!OnScreen()) return;
    RasterPane pane{gScreenPane.window, x1, y1, x2, y2};
    // Frame 0 is the whole screen's background. Drawing it at minus the pane's corner lines its
    // pixels up with the screen, so the pane receives just the piece that belongs there.
    DrawShapeFrame(&pane, &gPurchaseShapes, 0, -x1, -y1);
}

void PrintStrip(const Hotspot& h, const char* text) {
    // The strip is wiped before the text is tested, so passing null or an empty name erases the
    // name that stood there.
    RepaintBackground(h.x1 - 6, h.y2 + 2, h.x2 + 6, h.y2 + 10);
    if (!text || !*text) return;
    SetTextColour(227);
    PrintTextCentred(h.x1 - 6, h.y2 + 2, h.x2 + 6, h.y2 + 10, &gScreenPane, "%s", text);
}

const char* EquipName(int id) {
    const EquipmentRecord* e = Equip(id);
    return e && e->nameIndex < 1000 && gEquipmentNames[e->nameIndex] ? gEquipmentNames[e->nameIndex] : "";
}

// Vertical shift in pixels that DrawEquipmentPicture adds to the centred picture: negative moves
// it up, positive down.
int ClassOffset(int equipClass) {
    if (equipClass == CLASS_INFANTRY) return -3;
    if (equipClass == CLASS_FIGHTER || equipClass == CLASS_TAC_BOMBER) return 10;
    return -7;
}

// Centres frame 4 of the unit's sheet on (cx, cy). The shift d is added to both axes, so 1 makes a
// pressed or marked picture look pushed in. A frame 30 high for infantry at cy 75 with d 0 starts
// at 75 - 15 - 3 = 57.
void DrawEquipmentPicture(int id, int cx, int cy, int d) {
    const EquipmentRecord* e = Equip(id);
    if (!e || e->shape >= 1001) return;
    const ShapeSheet* sheet = &gUnitShapes[e->shape];
    int w = 0, h = 0;
    GetFrameSize(4, sheet, &w, &h);
    DrawShapeFrame(&gScreenPane, sheet, 4, cx - w / 2 + d, cy - h / 2 + ClassOffset(e->equipClass) + d);
}

void DrawListRow(int index, int id) {
    const Hotspot& h = B(index);
    const int d = (h.flags & (HS_CHECKED | HS_PRESSED)) ? 1 : 0;
    DrawEquipmentPicture(id, (h.x1 + h.x2) / 2, (h.y1 + h.y2) / 2, d);
    PrintStrip(h, EquipName(id));
}

// Turns a button index into the equipment id it shows, or 0 for an empty row. With equipFirst 4,
// button 12 shows candidate 4 + 12 - 10 = 6. Drawing and clicking both go through here, so they
// agree on what a row holds.
int RowEquipment(int index) {
    if (index >= kEquipRow && index < kEquipRow + kRows) {
        const int at = gS.equipFirst + index - kEquipRow;
        return at < gNumCandidates ? gCandidates[at] : 0;
    }
    if (index >= kTransportRow && index < kTransportRow + 4) {
        const int at = gS.transportFirst + index - kTransportRow;
        return at < gNumTransportCandidates ? gTransportCandidates[at] : 0;
    }
    return 0;
}

// Maps the first shown entry onto the track. For the equipment track the span is 265 - 72 - 24 =
// 169; with 10 entries, 6 shown and first 2, the thumb goes to 72 + 169 * 2 / 4 = 156. The clamp
// matters because the equipment list scrolls by two: with 9 entries first can reach 4 although
// most is 3. A list that fits leaves the thumb at the top.
void PlaceThumb(int thumb, int top, int bottom, int first, int count, int shown) {
    const int span = bottom - top - kThumbHeight;
    const int most = count - shown;
    const int y = most > 0 ? top + span * std::clamp(first, 0, most) / most : top;
    B(thumb).y1 = int16_t(y);
    B(thumb).y2 = int16_t(y + kThumbHeight);
}
void PlaceEquipThumb() {
    PlaceThumb(kEquipThumb, kEquipTrackTop, kEquipTrackBottom, gS.equipFirst, gNumCandidates, kRows);
}
void PlaceUnitThumb() { PlaceThumb(kUnitThumb, kUnitTrackTop, kUnitTrackBottom, gS.unitFirst, gPlaceCount, kRows); }

// The statistics.
void ClearEquipmentStats() {
    RepaintTextBox(25);
    RepaintTextBox(26);
    // Text boxes and hotspots are numbered separately: RepaintTextBox(28) clears a printed value,
    // whereas B(28) below is an icon button.
    for (int b = 28; b <= 41; b++) RepaintTextBox(b);
    B(34).shape = 106;
    B(34).text = 80;
    B(28).shape = 184;
    B(28).text = 311;
    // Zeroed before the redraw, since DrawPurchaseButton reads gS.equipment and would otherwise
    // paint the old picture again.
    gS.equipment = 0;
    Redraw(kPicture);
}
void ClearTransportStats() {
    for (int b = 42; b <= 49; b++) RepaintTextBox(b);
    B(46).shape = 176;
    B(44).shape = 184;
    gS.transport = 0;
}
void ClearTransportChoice() {
    ClearTransportStats();
    // The list is emptied before the rows are redrawn, so RowEquipment returns 0 for them and they
    // come out blank. A new truck list must therefore be built after this call, not before it.
    gNumTransportCandidates = 0;
    for (int i = kTransportRow; i < kTransportRow + 4; i++) {
        SetFlag(i, HS_CHECKED, false);
        B(i).text = -1;
        Enable(i, false);
        Redraw(i);
    }
}

// Brackets are used for attack values whose DEFENCE_ONLY flag is set: a hard attack of 8 is then
// printed as [8].
void PrintValue(int box, int value, bool bracket) { PrintTextBox(box, 15, 227, bracket ? "[%d]" : "%d", value); }
// A fuel capacity of 0 is printed as a dash instead of a number.
void PrintFuel(int box, int fuel) {
    if (fuel)
        PrintTextBox(box, 15, 227, "%d", fuel);
    else
        PrintTextBox(box, 15, 227, "-");
}

void ShowPlayerPrestige() {
    const char* label = GetText(TEXT_GUI, 107);
    PrintTextBox(17, 15, 227, "%s", label ? label : "");
    PrintTextBox(18, 15, 232, "%d", int(gPrestige[Player()]));
}

void SetClassIcon(int record, const EquipmentRecord* e) {
    B(record).shape = int16_t(GetClassIconShape(e));
    // The help text follows from the icon number: shape 176 gives text 74, the same pair that
    // FillTable uses for the transport class icon.
    B(record).text = int16_t(B(record).shape - 102);
}
void SetTargetIcon(int record, const EquipmentRecord* e) {
    const bool hard = e->targetType == 1;
    B(record).shape = hard ? 183 : 184;
    B(record).text = hard ? 310 : 311;
}

void ShowEquipmentStats() {
    // With nothing chosen this returns without clearing, so the boxes keep what they show;
    // ClearEquipmentStats is what empties them.
    const EquipmentRecord* e = Equip(gS.equipment);
    if (!e) return;
    SetClassIcon(34, e);
    SetTargetIcon(28, e);
    Redraw(34);
    Redraw(28);
    // The price of this equipment alone, scaled by the auxiliary factor. The total including the
    // transport is printed by ShowPurchaseCost.
    PrintTextBox(26, 15, 227, "%d", gUnitPriceFactor[gPurchaseAuxiliary ? 1 : 0] * e->prestigeCost);
    PrintTextBox(25, 15, 227, "%s", EquipName(gS.equipment));
    PrintFuel(28, e->maxFuel);
    PrintValue(29, e->maxAmmo, false);
    PrintValue(30, e->gunRange, false);
    PrintValue(31, e->initiative, false);
    PrintValue(32, e->spotRange, false);
    PrintValue(33, e->maxMove, false);
    PrintValue(34, e->hardAttack, (e->flags & EQUIP_HARD_DEFENCE_ONLY) != 0);
    PrintValue(35, e->softAttack, (e->flags & EQUIP_SOFT_DEFENCE_ONLY) != 0);
    PrintValue(36, e->airAttack, (e->flags & EQUIP_AIR_DEFENCE_ONLY) != 0);
    PrintValue(37, e->navalAttack, false);
    PrintValue(38, e->groundDefence, false);
    PrintValue(39, e->airDefence, false);
    PrintValue(40, e->closeDefence, false);
    PrintValue(41, e->rangeDefenceBonus, false);
    ShowPlayerPrestige();
}

void ShowTransportStats() {
    const EquipmentRecord* e = Equip(gS.transport);
    if (!e) return;
    SetClassIcon(46, e);
    SetTargetIcon(44, e);
    Redraw(46);
    Redraw(44);
    PrintTextBox(42, 15, 227, "%d", gUnitPriceFactor[gPurchaseAuxiliary ? 1 : 0] * e->prestigeCost);
    PrintFuel(44, e->maxFuel);
    PrintValue(45, e->maxMove, false);
    PrintValue(46, e->groundDefence, false);
    PrintValue(47, e->airDefence, false);
    PrintValue(48, e->closeDefence, false);
    PrintValue(49, e->rangeDefenceBonus, false);
}

void ShowPurchaseCost() {
    PrintTextBox(19, 15, 227, "%d", GetChoiceCost(gS.equipment, gS.transport, gPurchaseAuxiliary));
}
void ClearCost() { RepaintTextBox(19); }

void UpdateBuyButton() {
    // The equipment test is needed beside CanAffordChoice, which does not itself check that
    // something has been chosen.
    Enable(kBuy, gS.equipment > 0 && CanAffordChoice());
    Redraw(kBuy);
}

// The lists.
void FillEquipmentRows() {
    for (int i = 0; i < kRows; i++) {
        const int index = kEquipRow + i;
        const int id = RowEquipment(index);
        // Refilling drops the mark from the rows but leaves gS.equipment alone. After scrolling,
        // the picture, statistics and price still belong to the earlier choice; callers that want
        // it gone also call ClearEquipmentStats.
        SetFlag(index, HS_CHECKED, false);
        B(index).text = id ? int16_t(gEquipment[id].nameIndex) : -1;
        Enable(index, id != 0);
        Redraw(index);
    }
    PlaceEquipThumb();
    Redraw(kEquipThumb);
}

void FillUnitRows() {
    for (int i = 0; i < kRows; i++) {
        const int index = kUnitRow + i;
        const int row = gS.unitFirst + i;
        const UnitRecord* u = PlaceUnit(row);
        // The mark is worked out from gS.unitRow each time, so it follows the chosen unit through
        // scrolling and vanishes when the unit is out of view.
        SetFlag(index, HS_CHECKED, u && row == gS.unitRow);
        B(index).text = u ? int16_t(Equip(u->ownEquipment) ? Equip(u->ownEquipment)->nameIndex : -1) : -1;
        Enable(index, u != nullptr);
        Redraw(index);
    }
    // Button 57 sells, so it is enabled while a unit is chosen, even if that unit is scrolled out
    // of view.
    Enable(57, ChosenUnit() != nullptr);
    PlaceUnitThumb();
    Redraw(57);
    Redraw(kUnitThumb);
}

void RebuildEquipmentList() {
    BuildEquipmentList(gS.equipClass, gS.nation, gScenario.year, gScenario.month, false);
    // The old scroll position may lie past the end of the new list, so the view goes back to the
    // top.
    gS.equipFirst = 0;
}

void FirstNation() {
    gS.nationPos = 0;
    gS.nation = gScenario.players[Player()].nations[0];
    B(0).shape = 96;
}
bool HasSecondNation() { return gScenario.players[Player()].nations[1] != 0; }

// Button actions.
void SelectEquipmentClass() {
    const int tab = gActiveButton;
    if (tab < kFirstTab || tab >= kFirstTab + 8) return;
    if (!Marked(tab)) {
        for (int i = kFirstTab; i < kFirstTab + 8; i++) SetFlag(i, HS_CHECKED, false);
        SetFlag(tab, HS_CHECKED, true);
        for (int i = kFirstTab; i < kFirstTab + 8; i++) Redraw(i);
    }
    // Clicking the tab that is already marked skips the mark changes above but still reloads the
    // list and drops the choice.
    gS.equipClass = kTabClass[tab - kFirstTab];
    RebuildEquipmentList();
    FillEquipmentRows();
    ClearEquipmentStats();
    ClearTransportChoice();
    // Comes after both clears so that the cost is worked out for an empty choice; the buy button
    // then goes off because gS.equipment is 0.
    ShowPurchaseCost();
    UpdateBuyButton();
}

// Works as a toggle with at most one truck marked: a marked row is cleared, another row takes over
// the choice. Callers that want a row chosen must make sure it is unmarked first. The cost and buy
// button are left to the caller.
void ChooseTransport(int index) {
    for (int i = kTransportRow; i < kTransportRow + 4; i++)
        if (i != index && Marked(i)) {
            SetFlag(i, HS_CHECKED, false);
            Redraw(i);
        }
    if (Marked(index)) {
        SetFlag(index, HS_CHECKED, false);
        ClearTransportStats();
    } else {
        const int id = RowEquipment(index);
        if (!id) return;
        SetFlag(index, HS_CHECKED, true);
        gS.transport = id;
        ShowTransportStats();
    }
    Redraw(index);
}

void SelectEquipmentRow() {
    const int index = gActiveButton;
    const int id = RowEquipment(index);
    if (!id) return;  // an empty row chooses nothing
    for (int i = kEquipRow; i < kEquipRow + kRows; i++) {
        SetFlag(i, HS_CHECKED, i == index);
        Redraw(i);
    }
    // Stored before the redraw and the statistics, as both read the choice from gS.
    gS.equipment = id;
    Redraw(kPicture);
    ShowEquipmentStats();
    if (TakesTruck(id)) {
        // Has to run before the new list is built, because it sets the candidate count to 0. It
        // also removes old marks; with one left on the first row, the ChooseTransport call below
        // would switch the truck off instead of on.
        ClearTransportChoice();
        BuildTransportList(gS.nation, gScenario.year, gScenario.month);
        gS.transportFirst = 0;
        for (int i = 0; i < 4; i++) {
            const int row = kTransportRow + i;
            const int truck = RowEquipment(row);
            B(row).text = truck ? int16_t(gEquipment[truck].nameIndex) : -1;
            Enable(row, truck != 0);
            Redraw(row);
        }
        // A unit that cannot move by itself gets the first truck.
        if (gEquipment[id].maxMove == 0 && RowEquipment(kTransportRow)) ChooseTransport(kTransportRow);
    } else {
        ClearTransportChoice();
    }
    ShowPurchaseCost();
    UpdateBuyButton();
}

void SelectTransportRow() {
    const int index = gActiveButton;
    if (!RowEquipment(index)) return;
    ChooseTransport(index);
    ShowPurchaseCost();
    UpdateBuyButton();
}

void BuyOrUpgradeSelected() {
    // Cleared before the outcome is known, so an attempt that fails also ends the undo.
    gUndoAllowed = 0;
    if (gGameMode == STATE_UPGRADE) {
        if (UpgradeUnit(ChosenUnit(), gS.equipment, gS.transport)) {
            ShowPlayerPrestige();
            FillUnitRows();
            // After a successful upgrade the equipment choice is dropped, while the unit stays
            // chosen. Buying, in contrast, keeps the equipment chosen, so repeated clicks buy the
            // same thing again.
            ClearEquipmentStats();
            ClearTransportChoice();
            FillEquipmentRows();
            ShowPurchaseCost();
        }
    } else if (gS.equipment > 0 && CanAffordChoice()) {
        // A negative result means no unit was made. A new unit is appended to gPlaceTable
        // directly, which leaves the existing row numbers, and so gS.unitRow, valid.
        const int slot = BuyUnit(gS.equipment, gS.transport, Player(), gPurchaseAuxiliary != 0, false);
        if (slot >= 0 && gPlaceCount < kPlaceTableSize) {
            gPlaceTable[gPlaceCount++] = {int16_t(slot), 0};
            ShowPlayerPrestige();
            FillUnitRows();
        }
    }
    UpdateBuyButton();
    PlaceUnitThumb();
    Redraw(kUnitThumb);
}

void ChooseUnitRow(int index) {
    const int row = gS.unitFirst + index - kUnitRow;
    if (!PlaceUnit(row)) return;  // an empty row chooses nothing
    // A click on the marked row releases the unit. The mark is read from the button, so it must
    // match gS.unitRow before this runs; FillUnitRows sees to that.
    if (Marked(index)) {
        gS.unitRow = -1;
    } else {
        gS.unitRow = row;
        if (gGameMode == STATE_UPGRADE) {
            const UnitRecord* u = ChosenUnit();
            // When upgrading, the class tabs are disabled and the chosen unit decides which class
            // is listed. The nation returns to the player's first one, and the previous equipment
            // and transport choice is dropped.
            gS.equipClass = Equip(u->ownEquipment) ? int(Equip(u->ownEquipment)->equipClass) : int(CLASS_TANK);
            FirstNation();
            Redraw(0);
            RebuildEquipmentList();
            ClearEquipmentStats();
            ClearTransportChoice();
            ClearCost();
            FillEquipmentRows();
        }
    }
    FillUnitRows();
    UpdateBuyButton();
}

void SelectUnitListRow() { ChooseUnitRow(gActiveButton); }

void ShowChosenUnitInfo() {
    const int index = gActiveButton;
    const int row = gS.unitFirst + index - kUnitRow;
    UnitRecord* u = PlaceUnit(row);
    if (!u) return;
    // ChooseUnitRow toggles, so it is skipped for a marked row; a right click would otherwise
    // release the unit whose panel is about to open.
    if (!Marked(index)) ChooseUnitRow(index);
    gInfoPanelFromPurchase = 1;
    OpenUnitInfoPanel(u);
}

void SellSelectedUnit() {
    // The pointer is taken once and kept: after RemovePlaceRow the same row number leads to the
    // next unit in the list.
    UnitRecord* u = ChosenUnit();
    if (!u) return;
    if (!ShowMessageBox(GetText(TEXT_GUI, 407), true)) return;
    const int player = Player();
    const int slot = u->slot;
    RemovePlaceRow(gS.unitRow);
    // The value and the slot are read while the unit still exists, before DestroyUnit.
    const int refund = GetUnitValue(u);
    if (gGameMode != STATE_EDIT_PURCHASE) {
        MessageSellUnit(uint8_t(player), int16_t(slot), int16_t(refund));
        // Prestige is 16 bits wide, so the sum is capped: 65500 plus a refund of 100 gives 65535
        // instead of wrapping round to 64. Sales in the editor give no refund.
        gPrestige[player] = uint16_t(std::min(65535, int(gPrestige[player]) + refund));
    }
    DestroyUnit(u, false);
    // Pulls the view back when the shorter list no longer reaches its end. With 7 units and first
    // 1, a sale leaves 6 units and first becomes 0.
    gS.unitFirst = std::max(0, std::min(gS.unitFirst, gPlaceCount - kRows));
    // The button that now shows the sold unit's row number. If row 3 was sold and first is now 0,
    // that is button 54, which holds the unit that was in row 4. unitRow is reset and the rows
    // refilled before ChooseUnitRow, since a leftover mark would make it release the row. If the
    // last row was sold, the button is empty and nothing is chosen.
    const int markedIndex = gS.unitRow - gS.unitFirst + kUnitRow;
    gS.unitRow = -1;
    FillUnitRows();
    ShowPlayerPrestige();
    // The row keeps its mark on the unit that moved up into it.
    if (markedIndex >= kUnitRow && markedIndex < kUnitRow + kRows) ChooseUnitRow(markedIndex);
    UpdateBuyButton();
    RedrawAll(true);
}

void CycleNation() {
    const uint8_t* nations = gScenario.players[Player()].nations;
    int next = gS.nationPos + 1;
    // The list holds up to five nations and a 0 ends it early; both cases wrap to the first.
    if (next >= 5 || nations[next] == 0) next = 0;
    // True when the player has a single nation: the step wraps back to the same position and there
    // is nothing to change.
    if (nations[next] == gS.nation && next == gS.nationPos) return;
    const int old = gS.nation;
    gS.nationPos = next;
    gS.nation = nations[next];
    if (gS.nation != old && OnScreen()) {
        // The old flag slides out to the left while the new one comes in from the right.
        RasterPane pane{gScreenPane.window, 17, 38, 36, 50};
        for (int step = 1; step <= 20; step++) {
            RepaintBackground(17, 38, 36, 50);
            // Flag frames count from 0 and nations from 1. Over 20 steps of one pixel the old flag
            // moves from -1 to -20 and the new one from 19 to 0, which takes at least 200 ms
            // because the loop sleeps 10 ms a step.
            DrawShapeFrame(&pane, &gFlagShapes, old - 1, -step, 0);
            DrawShapeFrame(&pane, &gFlagShapes, gS.nation - 1, 20 - step, 0);
            PlatSleep(10);
        }
    }
    ClearEquipmentStats();
    ClearTransportChoice();
    ClearCost();
    RebuildEquipmentList();
    FillEquipmentRows();
    Redraw(0);
    UpdateBuyButton();
}

// Moves by two because the list has two columns, so each entry stays in its column. With 9 entries
// it goes 0, 2, 4 and stops there, as 4 + 6 is past the end.
void ScrollEquipment(int by) {
    if (by < 0)
        gS.equipFirst = std::max(0, gS.equipFirst - 2);
    else if (gS.equipFirst + kRows < gNumCandidates)
        gS.equipFirst += 2;
    FillEquipmentRows();
    RedrawAll(false);
}
void EquipUp() { ScrollEquipment(-1); }
void EquipDown() { ScrollEquipment(1); }

void ScrollUnits(int by) {
    if (by < 0)
        gS.unitFirst = std::max(0, gS.unitFirst - 1);
    else if (gS.unitFirst + kRows < gPlaceCount)
        gS.unitFirst++;
    FillUnitRows();
    RedrawAll(false);
}
void UnitUp() { ScrollUnits(-1); }
void UnitDown() { ScrollUnits(1); }

// A thumb position gives the first row: even rows for the two-column equipment list.
int FirstFromThumb(int y, int top, int bottom, int count, int step) {
    const int most = count - kRows;
    if (most <= 0) return 0;
    const int span = bottom - top - kThumbHeight;
    // Half the thumb height is taken off so that the thumb centres on the mouse. With 16 entries
    // in the equipment list and y 170, the offset is 158 - 72 = 86 and 86 * 10 / 169 gives 5; the
    // next line rounds that down to 4 for a step of 2.
    int first = (std::clamp(y - kThumbHeight / 2, top, top + span) - top) * most / span;
    first -= first % step;
    if (first + kRows > count + step - 1) first = most + (most % step ? step - most % step : 0);
    return std::max(0, first);
}
void EquipTrack() {
    gS.equipFirst = FirstFromThumb(gMouseY, kEquipTrackTop, kEquipTrackBottom, gNumCandidates, 2);
    FillEquipmentRows();
    RedrawAll(false);
}
void UnitTrack() {
    gS.unitFirst = FirstFromThumb(gMouseY, kUnitTrackTop, kUnitTrackBottom, gPlaceCount, 1);
    FillUnitRows();
    RedrawAll(false);
}
// Installed as the thumb's hover callback, so it is also called with no button held; the test
// limits scrolling to an actual drag.
void DragEquipThumb() {
    if (gMouseLeftDown) EquipTrack();
}
void DragUnitThumb() {
    if (gMouseLeftDown) UnitTrack();
}

void ShowPurchaseButtonHelp() {
    // Remembers the last button so that the help line is not printed again for as long as the
    // mouse stays on it.
    if (gActiveButton == gS.lastHelp || gActiveButton < 0) return;
    gS.lastHelp = gActiveButton;
    const int text = B(gActiveButton).text;
    const char* s = text >= 0 ? GetText(TEXT_GUI, text) : nullptr;
    if (s && *s)
        PrintTextBox(9, 15, 227, "%s", s);
    else
        RepaintTextBox(9);
}
// Used by the list rows: their text field holds an equipment name index, not a GUI text number, so
// ShowPurchaseButtonHelp would look up an unrelated text.
void NoHover() {}

void DrawPurchaseButtonBackground(int index) {
    const Hotspot& h = B(index);
    RepaintBackground(h.x1, h.y1, h.x2, h.y2);
}

// Chooses the drawing by index: list rows, unit rows, the picture box and the flag need content
// the shape in the record cannot give. Other buttons add nothing here.
void DrawPurchaseButton(int index) {
    const Hotspot& h = B(index);
    const int d = (h.flags & (HS_CHECKED | HS_PRESSED)) ? 1 : 0;
    if ((index >= kEquipRow && index < kEquipRow + kRows) || (index >= kTransportRow && index < kTransportRow + 4)) {
        DrawListRow(index, RowEquipment(index));
    } else if (index >= kUnitRow && index < kUnitRow + kRows) {
        const UnitRecord* u = PlaceUnit(gS.unitFirst + index - kUnitRow);
        if (u) DrawUnitButtonIcon(u, &h);
        PrintStrip(h, u ? GetUnitEquipmentName(u) : nullptr);
    } else if (index == kPicture && Equip(gS.equipment)) {
        const int side = gPlayerSlots[Player()].side;
        // Both sides' backdrops fill the picture box; one at 438 would run out of it into the unit list.
        DrawShapeFrame(&gScreenPane, &gPurchaseShapes, side ? 3 : 2, 322, 39);
        const EquipmentRecord* e = Equip(gS.equipment);
        DrawEquipmentPicture(gS.equipment, (h.x1 + h.x2) / 2, (h.y1 + h.y2) / 2 - (e->equipClass == 1 ? 5 : 10), d);
    } else if (index == 0 && gS.nation > 0) {
        DrawShapeFrame(&gScreenPane, &gFlagShapes, gS.nation - 1, 17, 38);
    }
}

// Sets the texts that depend on the mode: the caption held by the full-screen record and the help
// of the buy button, which upgrades when the mode is STATE_UPGRADE.
void CaptionAndHelp() {
    const int state = gGameMode;
    B(kWhole).text = state == STATE_UPGRADE ? 431 : state == STATE_EDIT_PURCHASE ? 432 : 428;
    B(kBuy).text = state == STATE_UPGRADE ? 60 : 101;
}

// The fields of a hotspot that differ from button to button; FillTable adds the drawing callbacks,
// which are the same for the whole table.
struct Row {
    uint16_t flags;
    int16_t x1, y1, x2, y2, shape, text;
    void (*click)();
    void (*rightClick)();
    void (*hover)();
};
constexpr uint16_t kOn = HS_ENABLED | HS_VISIBLE | HS_PRE_DRAW | HS_POST_DRAW;
// Visible but not enabled. Rows and buttons that need content or a choice start this way and are
// switched on later through Enable.
constexpr uint16_t kShown = HS_VISIBLE | HS_PRE_DRAW | HS_POST_DRAW;
constexpr auto Help = ShowPurchaseButtonHelp;

// The push order gives each button its index, so it has to follow the constants at the top and the
// literal indices used elsewhere, such as 28, 34, 44, 46 and 57.
void FillTable() {
    std::vector<Row> rows;
    rows.push_back({kShown, 13, 34, 41, 57, 96, -1, nullptr, nullptr, Help});
    rows.push_back({kOn, 15, 59, 39, 83, 115, 192, CycleNation, CycleNation, Help});
    for (int k = 0; k < 8; k++)
        rows.push_back({kOn, 6, int16_t(131 + 40 * k), 50, int16_t(170 + 40 * k), int16_t(127 + k),
                        int16_t(kTabHelp[k]), SelectEquipmentClass, nullptr, Help});
    for (int k = 0; k < 6; k++) {
        // Two columns of three rows: k 3 lands at x 177, y 51 + 64 = 115. Even entries are on the
        // left, which is why the list scrolls in steps of two.
        const int16_t x = k % 2 ? 177 : 77, y = int16_t(51 + 64 * (k / 2));
        rows.push_back({kShown, x, y, int16_t(x + 88), int16_t(y + 48), 124, -1, SelectEquipmentRow, nullptr, NoHover});
    }
    rows.push_back({kShown, 188, 249, 228, 296, 99, 193, nullptr, nullptr, Help});
    rows.push_back({kShown, 238, 266, 262, 290, 36, 101, BuyOrUpgradeSelected, nullptr, Help});
    for (int k = 0; k < 4; k++) {
        const int16_t x = k % 2 ? 177 : 77, y = int16_t(333 + 64 * (k / 2));
        rows.push_back({kShown, x, y, int16_t(x + 88), int16_t(y + 48), 124, -1, SelectTransportRow, nullptr, NoHover});
    }
    rows.push_back({kOn | HS_ON_PRESS, 281, 46, 305, 70, 120, -1, EquipUp, nullptr, Help});
    rows.push_back({kOn | HS_ON_PRESS, 281, 266, 305, 290, 121, -1, EquipDown, nullptr, Help});
    rows.push_back({kOn | HS_KEEP_PRESS, 281, 72, 305, 96, 122, -1, nullptr, nullptr, DragEquipThumb});
    // The track has no shape and is not drawn; it covers the whole path of the thumb, and a click
    // on it jumps to that position.
    rows.push_back({HS_ENABLED, 281, 72, 305, 265, -1, -1, EquipTrack, nullptr, Help});
    rows.push_back({kShown, 318, 37, 471, 98, 93, -1, nullptr, nullptr, Help});
    // Buttons 27 to 42 in order. The second and eighth entries, buttons 28 and 34, are starting
    // values that SetTargetIcon and SetClassIcon replace for the chosen equipment.
    const int16_t statShapes[16] = {99, 184, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114};
    const int16_t statHelp[16] = {194, 311, 68, 69, 70, 71, 72, 80, 81, 82, 83, 84, 85, 86, 87, 88};
    for (int k = 0; k < 16; k++) {
        const int16_t x = int16_t(315 + 41 * (k % 4)), y = int16_t(103 + 48 * (k / 4));
        rows.push_back(
            {kShown, x, y, int16_t(x + 24), int16_t(y + 24), statShapes[k], statHelp[k], nullptr, nullptr, Help});
    }
    // Buttons 43 to 50, the transport's counterpart. Here buttons 44 and 46 are the ones changed
    // at run time.
    const int16_t tShapes[8] = {99, 184, 101, 176, 111, 112, 113, 114};
    const int16_t tHelp[8] = {194, 311, 68, 74, 85, 86, 87, 88};
    for (int k = 0; k < 8; k++) {
        const int16_t x = int16_t(315 + 41 * (k % 4)), y = int16_t(336 + 48 * (k / 4));
        rows.push_back({kShown, x, y, int16_t(x + 24), int16_t(y + 24), tShapes[k], tHelp[k], nullptr, nullptr, Help});
    }
    for (int k = 0; k < 6; k++) {
        const int16_t y = int16_t(53 + 64 * k);
        rows.push_back({kShown, 503, y, 591, int16_t(y + 48), 124, -1, SelectUnitListRow, ShowChosenUnitInfo, NoHover});
    }
    rows.push_back({kShown, 504, 442, 528, 466, 215, 309, SellSelectedUnit, SellSelectedUnit, Help});
    rows.push_back({kOn, 565, 442, 589, 466, 63, 104, LeavePurchaseScreen, nullptr, Help});
    rows.push_back({kOn | HS_ON_PRESS, 603, 28, 627, 52, 120, -1, UnitUp, nullptr, Help});
    rows.push_back({kOn | HS_ON_PRESS, 603, 420, 627, 444, 121, -1, UnitDown, nullptr, Help});
    rows.push_back({kOn | HS_KEEP_PRESS, 603, 53, 627, 77, 122, -1, nullptr, nullptr, DragUnitThumb});
    rows.push_back({HS_ENABLED, 603, 53, 627, 419, -1, -1, UnitTrack, nullptr, Help});
    rows.push_back({HS_DISABLED, 0, 0, 640, 480, -1, 428, nullptr, nullptr, Help});
    for (size_t i = 0; i < rows.size() && i < size_t(kPurchaseButtonCount); i++) {
        const Row& r = rows[i];
        gPurchaseButtons[i] = Hotspot{r.flags,
                                      r.x1,
                                      r.y1,
                                      r.x2,
                                      r.y2,
                                      r.shape,
                                      r.text,
                                      0,
                                      DrawPurchaseButtonBackground,
                                      DrawPurchaseButton,
                                      r.click,
                                      r.rightClick,
                                      r.hover};
    }
    // The end record sits one past the last button, which is why the array has an extra element.
    gPurchaseButtons[kPurchaseButtonCount] =
        Hotspot{HS_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr};
}
}  // namespace

// An upgrade without a chosen unit costs 0 for display; CanAffordChoice handles that case
// separately and refuses it.
int GetChoiceCost(int equipment, int transport, int auxiliary) {
    if (gGameMode == STATE_UPGRADE) {
        const UnitRecord* u = ChosenUnit();
        return u ? GetUpgradeCost(u, equipment, transport) : 0;
    }
    return GetPurchaseCost(equipment, transport, auxiliary);
}

bool CanAffordChoice() {
    // The price stays at 32000 in the editor's mode, where gEditorMode is what lets the purchase
    // through.
    int price = 32000;
    if (gGameMode == STATE_PURCHASE)
        price = GetPurchaseCost(gS.equipment, gS.transport, gPurchaseAuxiliary);
    else if (gGameMode == STATE_UPGRADE)
        price = ChosenUnit() ? GetUpgradeCost(ChosenUnit(), gS.equipment, gS.transport) : 32000;
    const bool paid = gEditorMode || int(gPrestige[Player()]) >= price;
    if (gGameMode == STATE_UPGRADE && !ChosenUnit()) return false;
    // The free-slot test only looks; a slot it finds is still free.
    bool freeSlot = false;
    for (int s = 0; s < kMaxUnits && !freeSlot; s++) freeSlot = gUnitTable[Player()][s].state == 0;
    return paid && freeSlot;
}

void OpenPurchaseScreen() { SetGameState(STATE_PURCHASE, true); }
void OpenEditorPurchaseScreen() { SetGameState(STATE_EDIT_PURCHASE, true); }
void OpenUpgradeScreen(int slot) {
    // Must come first: the loop searches gPlaceTable, which InitPurchaseScreen fills with the
    // player's own units for this state. A slot that is not listed leaves nothing chosen.
    SetGameState(STATE_UPGRADE, true);
    for (int row = 0; row < gPlaceCount; row++) {
        if (gPlaceTable[row].slot != slot) continue;
        // Scrolls so that the unit is visible without running past the end. With 10 units and row
        // 8, first becomes 4 and the unit is on button 51 + 8 - 4 = 55. The choice is then cleared
        // and the rows refilled so that ChooseUnitRow marks the row instead of releasing it.
        gS.unitFirst = std::max(0, std::min(row, gPlaceCount - kRows));
        gS.unitRow = -1;
        FillUnitRows();
        ChooseUnitRow(kUnitRow + row - gS.unitFirst);
        break;
    }
}

void ToggleAuxiliaryPurchase() {
    gPurchaseAuxiliary = gPurchaseAuxiliary ? 0 : 1;
    ShowEquipmentStats();
    ShowPurchaseCost();
}
void RebuildPlaceList() { BuildPlaceTable(Player()); }
int PurchaseNationShown() { return gS.nation; }

void InitPurchaseScreen() {
    // Filled once: coming back from the wait or message-box overlay must find the screen as it was left.
    static bool filled = false;
    if (!filled) FillTable();
    filled = true;
    SetHotspotList(gPurchaseButtons);
    // SellSelectedUnit, for one, opens a message box in the middle of its work and carries on with
    // gS and gPlaceTable afterwards, so neither may be reset here.
    if (gPrevGameMode == STATE_WAIT || gPrevGameMode == STATE_MESSAGE_BOX) return;
    CaptionAndHelp();
    gS.equipFirst = gS.transportFirst = gS.unitFirst = 0;
    gS.lastHelp = -1;
    // Coming back from the unit panels keeps the earlier return state; otherwise leaving this
    // screen would lead back into the panel. The choice and scroll positions are still reset
    // below.
    if (gPrevGameMode != STATE_UNIT_INFO && gPrevGameMode != STATE_INSPECT) gS.returnState = gPrevGameMode;
    FirstNation();
    Enable(1, HasSecondNation());
    if (gGameMode == STATE_UPGRADE)
        BuildOwnUnitList(Player());
    else
        BuildPlaceTable(Player());
    for (int i = kFirstTab; i < kFirstTab + 8; i++) Enable(i, gGameMode != STATE_UPGRADE);
    gS.unitRow = -1;
    gS.equipment = gS.transport = 0;
    // Tab 7 is entry 7 - 2 = 5 of kTabClass, the tanks; the marked tab and the listed class are
    // set from the same constant so that they agree.
    gS.equipClass = kTabClass[kOpeningTab - kFirstTab];
    for (int i = kFirstTab; i < kFirstTab + 8; i++) SetFlag(i, HS_CHECKED, i == kOpeningTab);
    RebuildEquipmentList();
    FillEquipmentRows();
    ClearEquipmentStats();
    ClearTransportChoice();
    FillUnitRows();
    Enable(kBuy, false);
    gRedraw = 1;
}

void DrawPurchaseScreen() {
    // Paints when gRedraw asks for it and clears the request. The background goes first and covers
    // everything, so the buttons and then the printed values have to be put back on top.
    if (!gRedraw) return;
    gRedraw = 0;
    DrawShapeFrame(&gScreenPane, &gPurchaseShapes, 0, 0, 0);
    DrawButtonTable(gPurchaseButtons);
    if (gS.equipment) ShowEquipmentStats();
    if (gS.transport) ShowTransportStats();
    ShowPurchaseCost();
    ShowPlayerPrestige();
}

void LeavePurchaseScreen() {
    // Leaving towards the map goes through deployment when gPlaceTable has entries. Otherwise the
    // stored state is restored, with the map in place of a value that is not positive.
    if (gS.returnState == STATE_MAP && gPlaceCount > 0) {
        gDeployFromTurnStart = 0;
        SetGameState(STATE_DEPLOY, true);
        return;
    }
    SetGameState(gS.returnState > 0 ? gS.returnState : STATE_MAP, true);
}
