// The unit inspection screen (state 19): one unit in full, its equipment and transport, leader, awards and kills.
#include "screens/Inspect.h"

#include <cstdio>
#include <cstdlib>

#include "platform/Clock.h"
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
#include "shell/Trace.h"
#include "world/Equipment.h"
#include "world/Leader.h"
#include "world/Phase.h"
#include "world/Scenario.h"
#include "world/Unit.h"
#include "world/WorldPending.h"
#include "platform/Banned.h"

// Shows the unit in gInspectUnitPtr, which must be set before the screen opens; the handlers check
// it for null. Initialisation writes the leader, portrait and awards into the shared button table.
// Drawing then fills the text boxes and the class icons before the table itself is drawn, so the
// icons are current. Next moves the pointer to another unit of the same player and rebuilds the
// unit-dependent records, while renaming changes the unit and asks for a full redraw.
UnitRecord* gInspectUnitPtr = nullptr;
// Takes a level counted from 1 and answers a block number counted from 1, with 0 or less for none.
// While it is null no awards are shown.
int (*gCareerLevelBlock)(int slot, int level) = nullptr;
// Takes a block counted from 0. While it is null the awards have neither captions nor hover text.
const char* (*gCampaignBlockDescription)(int block) = nullptr;

namespace {
constexpr uint16_t kShown = HS_VISIBLE;
constexpr uint16_t kButton = HS_ENABLED | HS_VISIBLE | HS_PRE_DRAW;
constexpr uint8_t kShadow = 15, kInk = 227, kAwardInk = 109;

// A 24 by 24 hover area with no shape and no flags; it exists to give help text.
Hotspot Icon(int x, int y, int text) {
    return {0,       int16_t(x), int16_t(y), int16_t(x + 24), int16_t(y + 24),     -1, int16_t(text), 0,
            nullptr, nullptr,    nullptr,    nullptr,         ShowInspectHoverHelp};
}
// Awards form a grid of five columns 23 pixels apart and five rows 15 apart. Only the first of a
// row gets the post-draw flag, because it prints the caption for the whole row.
Hotspot Award(int k, int r) {
    const int x = kInspectAwardX + 23 * k, y = kInspectAwardY + 15 * r;
    return {uint16_t(k == 0 ? HS_POST_DRAW : 0),
            int16_t(x),
            int16_t(y),
            int16_t(x + 21),
            int16_t(y + 13),
            167,
            -1,
            0,
            nullptr,
            DrawInspectHotspot,
            nullptr,
            nullptr,
            ShowInspectHoverHelp};
}
// An icon area cut to 19 pixels high; r selects the upper row at y 337 or the lower at 370.
Hotspot Kill(int k, int r, int text) {
    Hotspot h = Icon(kInspectKillX + 39 * k, r ? 370 : 337, text);
    h.y2 = int16_t(h.y1 + 19);
    return h;
}
}  // namespace

// Other functions address these records by number, so inserting one shifts them. Picture, name and
// portrait are 0..2, equipment 3..20, transport 21..29, leader abilities 30 and 31, awards 32..56,
// kills 57..64, Next 65, Done 66 and the whole screen 67.
Hotspot gInspectButtons[kInspectButtonCount + 1] = {
    {HS_VISIBLE | HS_POST_DRAW, 243, 30, 323, 90, -1, -1, 0, nullptr, DrawInspectHotspot, nullptr, nullptr,
     ShowInspectHoverHelp},
    {HS_ENABLED | HS_VISIBLE | HS_PRE_DRAW | HS_POST_DRAW, 68, 44, 218, 75, -1, 408, 0, DrawInspectButtonBackground,
     DrawInspectHotspot, RenameInspectedUnit, nullptr, ShowInspectHoverHelp},
    {HS_PRE_DRAW, 353, 24, 426, 103, 171, -1, 0, DrawInspectButtonBackground, nullptr, nullptr, nullptr,
     ShowInspectHoverHelp},
    // Equipment: class, supply and sight; movement, experience, strength, entrenchment; attack and defence.
    {kShown, kInspectColumnX, 119, kInspectColumnX + 24, 143, 182, 80, 0, nullptr, nullptr, nullptr, nullptr,
     ShowInspectHoverHelp},
    Icon(kInspectColumnX + 39, 119, 68),
    Icon(kInspectColumnX + 78, 119, 69),
    Icon(kInspectColumnX + 117, 119, 70),
    Icon(kInspectColumnX + 156, 119, 71),
    Icon(kInspectColumnX + 195, 119, 72),
    Icon(kInspectColumnX, 164, 188),
    Icon(kInspectColumnX + 39, 164, 186),
    Icon(kInspectColumnX + 78, 164, 185),
    Icon(kInspectColumnX + 117, 164, 198),
    Icon(kInspectColumnX, 221, 81),
    Icon(kInspectColumnX + 39, 221, 82),
    Icon(kInspectColumnX + 78, 221, 83),
    Icon(kInspectColumnX + 117, 221, 84),
    Icon(kInspectColumnX + 156, 221, 85),
    Icon(kInspectColumnX + 195, 221, 86),
    Icon(kInspectColumnX + 234, 221, 87),
    Icon(kInspectColumnX + 273, 221, 88),
    {HS_VISIBLE | HS_POST_DRAW, 244, 265, 324, 325, -1, -1, 0, nullptr, DrawInspectHotspot, nullptr, nullptr,
     ShowInspectHoverHelp},
    // Transport: class, fuel, sight and movement; the four defences.
    {kShown, kInspectColumnX, 341, kInspectColumnX + 24, 365, 182, 80, 0, nullptr, nullptr, nullptr, nullptr,
     ShowInspectHoverHelp},
    Icon(kInspectColumnX + 39, 341, 68),
    Icon(kInspectColumnX + 78, 341, 72),
    Icon(kInspectColumnX + 117, 341, 188),
    Icon(kInspectColumnX, 398, 85),
    Icon(kInspectColumnX + 39, 398, 86),
    Icon(kInspectColumnX + 78, 398, 87),
    Icon(kInspectColumnX + 117, 398, 88),
    {0, 350, 117, 374, 157, 169, -1, 0, nullptr, nullptr, nullptr, nullptr, ShowInspectHoverHelp},
    {0, 391, 117, 415, 157, 170, -1, 0, nullptr, nullptr, nullptr, nullptr, ShowInspectHoverHelp},
    Award(0, 0),
    Award(1, 0),
    Award(2, 0),
    Award(3, 0),
    Award(4, 0),
    Award(0, 1),
    Award(1, 1),
    Award(2, 1),
    Award(3, 1),
    Award(4, 1),
    Award(0, 2),
    Award(1, 2),
    Award(2, 2),
    Award(3, 2),
    Award(4, 2),
    Award(0, 3),
    Award(1, 3),
    Award(2, 3),
    Award(3, 3),
    Award(4, 3),
    Award(0, 4),
    Award(1, 4),
    Award(2, 4),
    Award(3, 4),
    Award(4, 4),
    // Kills in the dossier's categories: flak, antitank, artillery, infantry; recon, tank, fighter, bomber.
    Kill(0, 0, 138),
    Kill(1, 0, 137),
    Kill(2, 0, 141),
    Kill(3, 0, 134),
    Kill(0, 1, 136),
    Kill(1, 1, 135),
    Kill(2, 1, 143),
    Kill(3, 1, 144),
    {kButton, 610, 391, 632, 413, 22, 33, 0, DrawInspectButtonBackground, nullptr, InspectNextUnit, nullptr,
     ShowInspectHoverHelp},
    {kButton, 610, 421, 632, 443, 63, 104, 0, DrawInspectButtonBackground, nullptr, ExitInspectScreen, nullptr,
     ShowInspectHoverHelp},
    {0, 0, 0, 640, 480, -1, 433, 0, nullptr, nullptr, nullptr, nullptr, ShowInspectHoverHelp},
    {HS_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};

namespace {
Hotspot& Record(int i) { return gInspectButtons[i]; }
// Changes just the visible bit, leaving the other flags as they were.
void Show(int i, bool show) {
    if (show)
        Record(i).flags |= HS_VISIBLE;
    else
        Record(i).flags &= uint16_t(~HS_VISIBLE);
}

// Countries with a portrait of their own; every other one takes the first (171).
int PortraitOfCountry(int country) {
    // The -1 tells callers that the country has no portrait, so they can try another source before
    // settling on 171.
    switch (country) {
        case 10: return 173;
        case 20: return 174;
        case 23: return 172;
        case 8: return 171;
        default: return -1;
    }
}

// Needs both a nonzero leader index and a leader slot that can be found.
bool HasOwnLeader(const UnitRecord* u) { return u && u->LeaderIx && GetUnitLeader(u); }

// The two ability icons and the portrait appear and vanish together.
void ShowLeader(const UnitRecord* u) {
    const bool leader = HasOwnLeader(u);
    Show(30, leader);
    Show(31, leader);
    Show(2, leader);
}

// Awards and the core-unit text are limited to player 0's units without the scenario flag.
bool IsCoreUnitOfFirstPlayer(const UnitRecord* u) { return u && u->player == 0 && !(u->flags & UNIT_SCENARIO); }

// Transport id 0 means none, and ids past the table count as none too. Callers use the null result
// as their test for a transport.
const EquipmentRecord* Transport(const UnitRecord* u) {
    return u && u->organicTransport && u->organicTransport < kMaxEquipment ? &gEquipment[u->organicTransport] : nullptr;
}

void Number(int box, int value) { PrintTextBox(box, kShadow, kInk, "%d", value); }
void Text(int box, const char* text) { PrintTextBox(box, kShadow, kInk, "%s", text ? text : ""); }
// Marked values are printed in brackets: 8 becomes [8].
void Attack(int box, int value, bool marked) { PrintTextBox(box, kShadow, kInk, marked ? "[%d]" : "%d", value); }

void DrawEquipmentPicture(uint16_t id, const Hotspot& r) {
    if (!id || id >= kMaxEquipment) return;
    const EquipmentRecord& e = gEquipment[id];
    // Keeps the index into gUnitShapes below 1001.
    if (e.shape >= 1001) return;
    const ShapeSheet* sheet = &gUnitShapes[e.shape];
    int w = 0, h = 0;
    GetFrameSize(4, sheet, &w, &h);
    // Centres the frame in the box: a frame 60 wide in the box from 243 to 323 starts at 243 + 40
    // - 30 = 253.
    const int x = r.x1 + (r.x2 - r.x1) / 2 - w / 2;
    int y = r.y1 + (r.y2 - r.y1) / 2 - h / 2;
    // Fighters and tactical bombers sit 10 pixels below the centre, other classes 7 above it.
    y += (e.equipClass == CLASS_FIGHTER || e.equipClass == CLASS_TAC_BOMBER) ? 10 : -7;
    DrawShapeFrame(&gScreenPane, sheet, 4, x, y);
}
}  // namespace

void InitInspectScreen() {
    SetHotspotList(gInspectButtons);
    // Coming back from these two modes, the records keep the state they had, so portrait and
    // awards are not worked out again.
    if (gPrevGameMode == 26 || gPrevGameMode == 28) return;
    const UnitRecord* u = gInspectUnitPtr;
    ShowLeader(u);
    // Next is enabled only for a unit of the active player, matching the check in InspectNextUnit.
    EnableButtonInList(gInspectButtons, 65, u && u->player == gActivePlayer);
    if (HasOwnLeader(u)) {
        int shape = PortraitOfCountry(u->country);
        // The unit's country is tried first, then the first nation of its player, then 171. A
        // country without a portrait under a player whose first nation is 20 gives 174. The player
        // check keeps the array index in range.
        if (shape < 0 && u->player < kMaxPlayers) shape = PortraitOfCountry(gScenario.players[u->player].nations[0]);
        Record(2).shape = int16_t(shape < 0 ? 171 : shape);
    }
    SetUpInspectLevelAwards();
}

void DrawInspectScreen() {
    DebugLog("draw inspect screen \n");
    const UnitRecord* u = gInspectUnitPtr;
    if (!u) {
        DebugLog("gInspectUnitPtr is null \n");
        return;
    }
    DebugLog("is the screen blank = %d \n", gRedraw);
    if (!gRedraw) return;
    // Held until the function returns, so the background, panels and buttons are painted under one
    // lock.
    DrawLockGuard guard(DrawLock());
    // Frame 1 is the background with the transport part, frame 0 the one for a unit without
    // transport.
    DrawShapeFrame(&gScreenPane, &gInspectShapes, Transport(u) ? 1 : 0, 0, 0);
    // Both panels come before the button table because they set the shapes of the class icons it
    // draws.
    DrawInspectEquipmentPanel();
    DrawInspectTransportPanel();
    DrawButtonTable(gInspectButtons);
    // Country 0 has no flag; country 10 uses frame 35.
    if (u->country) DrawShapeFrame(&gScreenPane, &gFlagShapes, u->country + 25, 448, 22);
    if (gIsCampaign && IsCoreUnitOfFirstPlayer(u)) Text(114, GetText(TEXT_GUI, 409));
    gRedraw = 0;
}

void DrawInspectEquipmentPanel() {
    const UnitRecord* u = gInspectUnitPtr;
    if (!u) return;
    const EquipmentRecord* e = u->ownEquipment < kMaxEquipment ? &gEquipment[u->ownEquipment] : nullptr;
    const int icon = GetClassIconShape(e);
    Record(3).shape = int16_t(icon);
    // The help text follows the icon at a fixed distance: shape 182 gives text 80, the pair the
    // table starts with.
    Record(3).text = int16_t(icon - 102);
    // The first icon of the second row names the unit's class, so its help text depends on the
    // equipment; without equipment it falls back to the table's 188.
    Record(9).text = int16_t(e ? 133 + e->equipClass : 188);
    if (!e) return;
    Text(85, GetUnitSlotEquipmentName(u, 0));
    Text(86, GetClassName(e));
    Number(87, e->maxMove);
    // Equipment with no fuel capacity shows a dash instead of a meaningless number.
    if (e->maxFuel)
        Number(88, u->fuel);
    else
        Text(88, "-");
    Number(89, e->maxAmmo);
    Number(90, e->gunRange);
    Number(91, e->initiative);
    Number(92, e->spotRange);
    Number(94, u->experience);
    PrintTextBox(95, kShadow, kInk, "%d/%d", u->strength, u->fullStrength);
    Number(96, u->entrenchLevel);
    // One bit per attack kind decides the brackets: 0x20 for hard, 0x10 for soft and 0x40 for air.
    // Naval attack is printed plain.
    Attack(97, e->hardAttack, (e->flags & 0x20) != 0);
    Attack(98, e->softAttack, (e->flags & 0x10) != 0);
    Attack(99, e->airAttack, (e->flags & 0x40) != 0);
    Number(100, e->navalAttack);
    Number(101, e->groundDefence);
    Number(102, e->airDefence);
    Number(103, e->closeDefence);
    Number(104, e->rangeDefenceBonus);
    // The eight kill counts go to boxes 121..128 in the order of the kill records.
    for (int k = 0; k < 8; ++k) Number(121 + k, u->kills[k]);
}

void DrawInspectTransportPanel() {
    const UnitRecord* u = gInspectUnitPtr;
    const EquipmentRecord* t = Transport(u);
    // Without a transport these records are marked hover-through, which ShowInspectHoverHelp takes
    // as a sign to give no text. The mark is removed again when the next unit has one.
    for (int i = 21; i <= 29; ++i) {
        if (t)
            Record(i).flags &= uint16_t(~HS_HOVER_THROUGH);
        else
            Record(i).flags |= HS_HOVER_THROUGH;
    }
    Show(22, t != nullptr);
    if (!t) return;
    Record(22).shape = int16_t(GetClassIconShape(t));
    Text(105, GetUnitSlotEquipmentName(u, 1));
    Number(106, t->maxMove);
    // The maximum comes from the transport, but the fuel shown is the unit's own, the same value
    // as in the equipment panel.
    if (t->maxFuel)
        Number(107, u->fuel);
    else
        Text(107, "-");
    Number(108, t->spotRange);
    Text(109, GetClassName(t));
    Number(110, t->groundDefence);
    Number(111, t->airDefence);
    Number(112, t->closeDefence);
    Number(113, t->rangeDefenceBonus);
}

void DrawInspectHotspot(int index) {
    const UnitRecord* u = gInspectUnitPtr;
    if (!u || index < 0 || index >= kInspectButtonCount) return;
    const Hotspot& r = Record(index);
    if (index == 0) {
        DrawEquipmentPicture(u->ownEquipment, r);
    } else if (index == 21) {
        if (Transport(u)) DrawEquipmentPicture(u->organicTransport, r);
    } else if (index == 1) {
        SetTextColour(kInk);
        // Selects the first award of each row, records 32, 37, 42, 47 and 52, whose captions go to
        // boxes 115..119: record 42 writes to box 117.
        PrintTextAt(r.x1, r.y1, &gScreenPane, "%s", GetUnitName(u));
    } else if (index >= 32 && index <= 56 && (index - 32) % 5 == 0) {
        // For awards the text field holds a campaign block number, not a text index; -1 marks an
        // empty place.
        const int block = r.text;
        if (!gIsCampaign || block < 0 || !gCampaignBlockDescription) return;
        PrintTextBox(115 + (index - 32) / 5, kShadow, kAwardInk, "%s", gCampaignBlockDescription(block));
    }
}

void DrawInspectButtonBackground(int index) {
    if (index < 0 || index >= kInspectButtonCount) return;
    const Hotspot& h = Record(index);
    RasterPane pane{&gMainBufferWindow, h.x1 - 2, h.y1 - 2, h.x2 + 6, h.y2};
    // The pane has its own origin, so the full-screen frame is shifted back by it to line up. For
    // the name button the pane starts at 66,42 and the frame is drawn at -66,-42.
    DrawShapeFrame(&pane, &gInspectShapes, 0, -pane.x0, -pane.y0);
}

void SetUpInspectLevelAwards() {
    // Cleared before any early return, so a unit without awards does not inherit those of the unit
    // shown before.
    for (int i = 32; i <= 56; ++i) {
        Record(i).text = -1;
        Show(i, false);
    }
    const UnitRecord* u = gInspectUnitPtr;
    if (!gIsCampaign || !IsCoreUnitOfFirstPlayer(u) || !gCareerLevelBlock) return;
    const int shape = 167 + (gScenario.players[0].side ? 1 : 0);
    int row = -1, column = 0, previous = -1;
    for (int level = 0; level < u->level; ++level) {
        const int block = gCareerLevelBlock(u->slot, level + 1) - 1;
        // A level without a recorded block takes no place in the grid.
        if (block < 0) continue;
        // A row holds the levels gained in one block. Blocks 0, 0 and 3 fill records 32, 33 and
        // 37; six levels in a single block fill 32..36 and continue at 37. The starting -1 makes
        // the first valid block open row 0.
        if (block != previous || column == 5) {
            // After five full or started rows the remaining levels are dropped, which keeps the
            // index within 32..56.
            if (++row >= 5) break;
            column = 0;
            previous = block;
        }
        Hotspot& r = Record(32 + row * 5 + column++);
        r.shape = int16_t(shape);
        r.text = int16_t(block);
        r.flags |= HS_VISIBLE;
    }
}

void ShowInspectHoverHelp() {
    if (gActiveButton == gHelpButton) return;
    gHelpButton = gActiveButton;
    const UnitRecord* u = gInspectUnitPtr;
    const int i = gActiveButton;
    const char* text = "";
    if (i >= 0 && i < kInspectButtonCount) {
        const Hotspot& r = Record(i);
        const LeaderSlot* leader = u ? GetUnitLeader(u) : nullptr;
        if (i == 2 && leader) {
            text = GetText(kLeaderNameArea, leader->leaderName);
        } else if ((i == 30 || i == 31) && leader) {
            const int power = i == 30 ? leader->abilityClass : leader->abilityRandom;
            // Ability names start at text 260, so power 3 reads text 263. Record 30 shows the
            // class ability, record 31 the random one.
            text = GetText(TEXT_GUI, 260 + power);
            DebugLog(i == 30 ? "classpower = %d for %s \n" : "specialPower = %d for %s \n", power, GetUnitName(u));
        } else if (i >= 32 && i <= 56) {
            // Awards need their own branch before the general one, since their text field is a
            // block number and would pick an unrelated text.
            if (gIsCampaign && r.text >= 0 && gCampaignBlockDescription) text = gCampaignBlockDescription(r.text);
        } else if (r.text >= 0 && !(r.flags & HS_HOVER_THROUGH)) {
            text = GetText(TEXT_GUI, r.text);
        }
    }
    // Printed also when nothing was found, so the empty string wipes the previous help.
    Text(84, text);
}

void InspectNextUnit() {
    UnitRecord* shown = gInspectUnitPtr;
    if (!shown || shown->player != gActivePlayer) return;
    // Starts after the shown slot, wraps from the last slot to 0 and stops on coming back to the
    // start. If no other unit qualifies, the shown one stays.
    for (int slot = (shown->slot + 1) % kMaxUnits; slot != shown->slot; slot = (slot + 1) % kMaxUnits) {
        UnitRecord* u = GetUnit(shown->player, slot);
        // Accepts units in state 2 or above, and those in state 1 only when flag 0x1000 is set.
        if (!u || !(u->state >= 2 || (u->state == 1 && (u->flags & 0x1000)))) continue;
        gInspectUnitPtr = u;
        ShowLeader(u);
        const int shape = PortraitOfCountry(u->country);
        if (shape < 0) Show(2, false);
        Record(2).shape = int16_t(shape < 0 ? 171 : shape);
        // The award records are shared between units, so they must be rebuilt after the pointer
        // changes.
        SetUpInspectLevelAwards();
        RedrawAll(true);
        return;
    }
}

void DrawInspectNameInput(char* text) {
    DrawLockGuard guard(DrawLock());
    // Wipes the old line before the text and caret are drawn again, or erased letters would
    // remain.
    DrawInspectButtonBackground(1);
    const Hotspot& h = Record(1);
    SetTextColour(kInk);
    RasterPane line{&gMainBufferWindow, h.x1, h.y1, h.x2, h.y2};
    DrawWrappedTextWithCaret(0, gTextColourMap, text ? text : "", &line);
}

void RenameInspectedUnit() {
    UnitRecord* u = gInspectUnitPtr;
    // Units of other players can be viewed but not renamed.
    if (!u || u->player != gActivePlayer) return;
    const bool entered = InputText(kUnitNameLength, false, GetUnitName(u), DrawInspectNameInput);
    // A cancelled or empty entry leaves the present name alone; the repaint below follows either
    // way and removes the caret.
    if (entered && !gTextEntryCancelled && gTextEntryBuffer[0]) SetPrivateUnitName(u, gTextEntryBuffer);
    ReplayTextInputClick();
    DrawInspectButtonBackground(1);
    DrawInspectHotspot(1);
    RedrawAll(true);
}

// Goes back to whichever state opened the screen, then repaints everything because this screen
// covered it.
void ExitInspectScreen() {
    RestorePreviousState();
    RedrawAll(true);
}
