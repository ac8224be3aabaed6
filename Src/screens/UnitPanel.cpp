// The unit panel over the map screen (state 30): picture, flag, values and marks of one unit and its commands.
#include "screens/UnitPanel.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Clock.h"
#include "screens/NewEquipment.h"
#include "screens/Screens.h"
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
#include "view/Animate.h"
#include "view/MapView.h"
#include "view/UnitIcons.h"
#include "world/Equipment.h"
#include "world/Hex.h"
#include "world/Move.h"
#include "world/Phase.h"
#include "world/Scenario.h"
#include "world/Supply.h"
#include "world/Transport.h"
#include "world/Unit.h"
#include "platform/Banned.h"

// Shows one unit's values over the map or the purchase screen and carries out the commands on it.
// OpenUnitInfoPanel stores the unit here and switches the state; InitUnitInfoPanel then decides
// which buttons work, and DrawUnitInfoPanel paints the plate, the values and the button table. The
// command routines read this shared pointer instead of taking a unit, so it must be set before
// they run, whether from a click or from the keyboard. They change the unit first and leave the
// panel only if the state is still STATE_UNIT_INFO. Two flags, for a panel opened from the
// purchase screen and for a newly awarded unit, alter what is drawn, what is enabled and where
// closing leads.
UnitRecord* gInfoPanelUnit = nullptr;
// While set, the map is not redrawn under the panel and the state before the purchase screen is
// kept aside. LeavePanel clears it, and so does PanelInspect for a unit that is not an award.
uint8_t gInfoPanelFromPurchase = 0;
// While set, the four equipment and supply commands and renaming are disabled, and closing the
// panel leads to the new equipment screen instead of back.
uint8_t gInfoPanelAwardUnit = 0;

namespace {
constexpr int kPanelX = 212, kPanelY = 48;
constexpr uint16_t kCommand = HS_ENABLED | HS_VISIBLE | HS_PRE_DRAW;
// The state before the purchase screen, kept while the panel opened from it is up.
int32_t gKeptPreviousState = STATE_MAP;

// The commands share one row, y 384 to 408, and are 24 pixels wide: x1 = 225 gives 225..249. The
// initialisers are positional and must follow the order of Hotspot's members.
Hotspot Command(int x1, int shape, int text, uint16_t key, void (*click)()) {
    return {kCommand,         int16_t(x1), 384,
            int16_t(x1 + 24), 408,         int16_t(shape),
            int16_t(text),    key,         DrawUnitInfoPanelButton,
            nullptr,          click,       nullptr,
            ShowButtonTooltip};
}
// The flags are 0 and there are no click or draw handlers; only the hover handler is set, so the
// rectangle serves for its tooltip alone.
Hotspot Field(int x1, int y1, int x2, int y2, int shape, int text) {
    return {0, int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2), int16_t(shape),   int16_t(text),
            0, nullptr,     nullptr,     nullptr,     nullptr,     ShowButtonTooltip};
}
}  // namespace

// Rows are addressed by number throughout the code: 0 to 4 and 11 when enabling, 6 and 11 when
// drawing text, 7 to 10 for the marks. Inserting or moving a row means changing those numbers as
// well.
Hotspot gInfoPanelButtons[kInfoPanelButtonCount + 1] = {
    Command(225, 26, 35, 115, PanelChangeMount),
    Command(258, 27, 36, 116, PanelEmbark),
    Command(291, 28, 37, 117, PanelResupply),
    Command(324, 29, 38, 118, PanelReplacements),
    Command(357, 64, 408, 118, RenameUnit),
    Command(390, 63, 104, 0, ScreensCloseUnitInfoPanel),
    {HS_VISIBLE | HS_POST_DRAW, 248, 168, 390, 178, -1, -1, 0, nullptr, DrawUnitInfoPanelText, nullptr, nullptr,
     ShowButtonTooltip},
    Field(246, 87, 256, 105, -1, -1),
    Field(246, 136, 256, 156, 0, -1),
    Field(378, 87, 388, 105, 0, -1),
    Field(378, 136, 388, 156, 0, -1),
    {HS_ENABLED | HS_VISIBLE | HS_PRE_DRAW | HS_POST_DRAW, 243, 82, 396, 159, 314, -1, 0, DrawUnitInfoPanelButton,
     DrawUnitInfoPanelText, PanelInspect, nullptr, ShowButtonTooltip},
    Field(238, 182, 274, 206, 0, 68),
    Field(365, 182, 401, 206, 0, 69),
    Field(238, 223, 274, 246, 0, 70),
    Field(280, 223, 316, 246, 0, 71),
    Field(322, 223, 359, 246, 0, 72),
    Field(365, 223, 401, 246, 0, 185),
    Field(238, 262, 274, 301, 0, 81),
    Field(280, 262, 316, 301, 0, 82),
    Field(322, 262, 359, 301, 0, 83),
    Field(365, 262, 401, 301, 0, 84),
    Field(238, 317, 274, 352, 0, 85),
    Field(280, 317, 316, 352, 0, 86),
    Field(322, 317, 359, 352, 0, 87),
    Field(365, 317, 401, 352, 0, 88),
    {HS_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};

namespace {
// The first test matters: without it a zero embarkedTransport would match a zero currentEquipment.
// A unit that has a transport but is not currently using it does not count as embarked.
bool IsEmbarkedUnit(const UnitRecord* u) { return u->embarkedTransport && u->currentEquipment == u->embarkedTransport; }

void Enable(int index, bool enable) { EnableButtonInList(gInfoPanelButtons, index, enable); }

// Centred on the rectangle's width, on its top row; a text from data goes in as an argument only.
void PrintInRect(int x0, int y0, int x1, const char* text) {
    // Both halves are rounded down: between 234 and 281 a text 11 pixels wide starts at 234 + 23 -
    // 5 = 252.
    const int w = GetTextWidth(text);
    PrintTextAt(x0 + (x1 - x0) / 2 - w / 2, y0, &gScreenPane, "%s", text);
}
void PrintNumberInRect(int x0, int y0, int x1, int value, bool bracketed = false) {
    // Sixteen bytes hold any 32-bit value with its sign, both brackets and the terminator.
    char text[16];
    std::snprintf(text, sizeof text, bracketed ? "[%d]" : "%d", value);
    PrintInRect(x0, y0, x1, text);
}

// The map screen's frame and the map under the panel, as the map screen leaves them.
void DrawMapUnderPanel() {
    DrawShapeFrame(&gScreenPane, &gMainButtonShapes, 0, 0, 0);
    DrawShapeFrame(&gScreenPane, &gMainButtonShapes, 1, 0, 35);
    DrawShapeFrame(&gScreenPane, &gMainButtonShapes, 2, 600, 35);
    DrawShapeFrame(&gScreenPane, &gMainButtonShapes, 3, 0, 439);
    if (gInfoPanelAwardUnit) PrintTextBox(2, 15, 227, "%s", GetText(TEXT_GUI, 304));
    const int page = gFlipPage & 1;
    // Each of the two flip pages remembers the scroll it was last drawn with, x in entries 0 and
    // 1, y in entries 2 and 3. The map is copied again only if it has moved or this page's record
    // is out of date; a scroll drawn on one page still has to reach the other.
    if (gMapMoved || gPageScroll[page] != gMapScrollX || gPageScroll[2 + page] != gMapScrollY) {
        BlitMapWindow(gMapScrollX, gMapScrollY);
        gPageScroll[page] = gMapScrollX;
        gPageScroll[2 + page] = gMapScrollY;
    }
    DrawActiveObjects();
}

// Back to the screen the panel was opened from.
void LeavePanel() {
    // The restore comes first; only afterwards is gPrevGameMode overwritten with the kept state,
    // so that the purchase screen still has its own way back.
    RestorePreviousState();
    gMapMoved = 1;
    if (gInfoPanelFromPurchase) {
        gInfoPanelFromPurchase = 0;
        gPrevGameMode = gKeptPreviousState;
    }
}

// If SetUnitActive returns false, the move range and the objects on the map are brought up to date
// here instead, so the change to the unit still shows.
void ActivateOrRedraw(UnitRecord* u) {
    if (SetUnitActive(u->player, u->slot, false)) return;
    ComputeMoveRange(u, 255, 255);
    DrawAllObjectsOnMap(0, 1);
}
}  // namespace

void OpenUnitInfoPanel(UnitRecord* unit) {
    if (!unit) return;
    // Has to be read before SetGameState below, since the change of state may replace
    // gPrevGameMode.
    if (gInfoPanelFromPurchase) gKeptPreviousState = gPrevGameMode;
    gInfoPanelUnit = unit;
    SetGameState(STATE_UNIT_INFO, true);
}

// A debugging aid nothing calls: for a given unit it only opens the panel.
void ShowUnitDebugBox(UnitRecord* unit) { OpenUnitInfoPanel(unit); }

// Works out the buttons from the unit as it stands on entry. The close button, 5, is left alone
// and so stays available in every case.
void InitUnitInfoPanel() {
    SetHotspotList(gInfoPanelButtons);
    const UnitRecord* u = gInfoPanelUnit;
    const bool own = u && u->player == gActivePlayer;
    if (u && CanLocalUserAct()) {
        if (gInfoPanelAwardUnit) {
            for (int i = 0; i <= 3; ++i) Enable(i, false);
        } else {
            const bool embarked = IsEmbarkedUnit(u);
            // Mounting needs the unit's own transport, and is ruled out while it is embarked, once
            // it has moved, or when it belongs to another player.
            Enable(0, u->organicTransport && !embarked && own && !(u->flags & UNIT_MOVED));
            // One button serves both directions: an embarked unit is tested for a switch to slot
            // 0, any other for slot 2.
            Enable(1, own && CanSwitchEquipment(u, embarked ? 0 : 2));
            Enable(2, own && CanResupplyUnit(u));
            Enable(3, own && CanReplaceUnit(u));
        }
        Enable(4, own && !gInfoPanelAwardUnit);
        // Ownership is not asked for here: the picture can be clicked for another player's unit
        // too, as long as the local user can act.
        Enable(11, true);
    } else {
        for (int i = 0; i <= 4; ++i) Enable(i, false);
        Enable(11, false);
    }
    // The four marks get their hover text only when they apply to this unit; otherwise -1 is
    // written, which also clears what the previous unit left in the table.
    gInfoPanelButtons[7].text = int16_t(u && u->level ? 186 : -1);
    gInfoPanelButtons[8].text = int16_t(u && u->LeaderIx ? 187 : -1);
    gInfoPanelButtons[9].text = int16_t(u && (u->flags & UNIT_MOVED) ? 189 : -1);
    gInfoPanelButtons[10].text = int16_t(u && u->organicTransport ? 188 : -1);
}

void DrawUnitInfoPanel() {
    // The guard holds the draw lock until the function returns, including the early return when
    // the plate can't be drawn.
    DrawLockGuard guard(DrawLock());
    if (!gInfoPanelFromPurchase) DrawMapUnderPanel();
    if (!DrawShapeFrame(&gScreenPane, &gViewUnitShapes, 0, kPanelX, kPanelY)) {
        DebugLog("drawing the winner shape failed \n");
        return;
    }
    const UnitRecord* u = gInfoPanelUnit;
    if (u) {
        // The flag keeps below the name strip.
        if (u->country) {
            const int frame = u->country + 25;
            int w = 0, h = 0;
            GetFrameSize(frame, &gFlagShapes, &w, &h);
            // Shape positions are relative to the pane, so its origin is subtracted from the
            // centre (320, 194). A flag 60 by 40 lands at x = 320 - 30 - 276 = 14 and y = 194 - 20
            // - 181 = -7, and the pane cuts off its top seven rows.
            RasterPane flag{&gMainBufferWindow, 276, 181, 363, 214};
            DrawShapeFrame(&flag, &gFlagShapes, frame, 320 - w / 2 - flag.x0, 194 - h / 2 - flag.y0);
        }
        const EquipmentRecord* e = GetUnitEquipment(u);
        SetTextColour(227);
        // A unit whose equipment has no fuel tank is measured by its transport's, with the index
        // checked before the table is read. If both are 0 a dash is printed instead of a number.
        int capacity = e->maxFuel;
        if (!capacity && u->organicTransport && u->organicTransport < kMaxEquipment)
            capacity = gEquipment[u->organicTransport].maxFuel;
        if (capacity) {
            // Half a tank or less changes the colour: with a capacity of 50, fuel 25 does and 26
            // does not. The colour is global, so it is set back right after the number.
            if (u->fuel * 2 <= capacity) SetTextColour(122);
            PrintNumberInRect(234, 219, 281, u->fuel);
            SetTextColour(227);
        } else {
            PrintInRect(234, 219, 281, "-");
        }
        // Ammunition is shown halved and rounded down: 7 reads as 3.
        PrintNumberInRect(375, 219, 389, u->ammo / 2);
        const int columns[4][2] = {{249, 269}, {291, 311}, {333, 353}, {375, 395}};
        PrintNumberInRect(columns[0][0], 258, columns[0][1], e->gunRange);
        PrintNumberInRect(columns[1][0], 258, columns[1][1], e->initiative);
        PrintNumberInRect(columns[2][0], 258, columns[2][1], e->spotRange);
        char strength[16];
        std::snprintf(strength, sizeof strength, "%d/%d", u->strength, u->fullStrength);
        PrintInRect(columns[3][0], 258, columns[3][1], strength);
        // The equipment's flag bits put the hard, soft and air attack values in brackets; naval
        // attack has no such case.
        PrintNumberInRect(columns[0][0], 313, columns[0][1], e->hardAttack, (e->flags & 0x20) != 0);
        PrintNumberInRect(columns[1][0], 313, columns[1][1], e->softAttack, (e->flags & 0x10) != 0);
        PrintNumberInRect(columns[2][0], 313, columns[2][1], e->airAttack, (e->flags & 0x40) != 0);
        PrintNumberInRect(columns[3][0], 313, columns[3][1], e->navalAttack);
        PrintNumberInRect(columns[0][0], 365, columns[0][1], e->groundDefence);
        PrintNumberInRect(columns[1][0], 365, columns[1][1], e->airDefence);
        PrintNumberInRect(columns[2][0], 365, columns[2][1], e->closeDefence);
        PrintNumberInRect(columns[3][0], 365, columns[3][1], e->rangeDefenceBonus);
    }
    // Comes after the plate, which would otherwise cover the buttons.
    DrawButtonTable(gInfoPanelButtons);
}

void DrawUnitInfoPanelButton(int index) {
    if (!((index >= 0 && index <= 5) || index == 11)) return;
    const Hotspot& h = gInfoPanelButtons[index];
    RasterPane pane{&gMainBufferWindow, h.x1, h.y1, h.x2, h.y2};
    // Repaints the piece of the plate behind one button by drawing the whole plate shifted and
    // letting the pane cut it. For button 0 the offset is 212 - 225 = -13 and 48 - 384 = -336.
    DrawShapeFrame(&pane, &gViewUnitShapes, 0, kPanelX - pane.x0, kPanelY - pane.y0);
}

// Only rows 6 (the name strip) and 11 (the picture) print anything; another index falls through
// both branches.
void DrawUnitInfoPanelText(int index) {
    const UnitRecord* u = gInfoPanelUnit;
    if (!u) return;
    const Hotspot& h = gInfoPanelButtons[index == 11 ? 11 : 6];
    if (index == 6) {
        RasterPane pane{&gMainBufferWindow, h.x1, h.y1, h.x2, h.y2};
        SetTextColour(227);
        PrintTextCentred(0, 0, h.x2 - h.x1, h.y2 - h.y1, &pane, "%s", GetUnitName(u));
    } else if (index == 11) {
        DrawUnitButtonIcon(u, &h);
        // The equipment's name goes on the picture after the button face, which would cover it.
        const char* name = GetUnitSlotEquipmentName(u, 0);
        RasterPane pane{&gMainBufferWindow, 253, 141, 387, 148};
        SetTextColour(0);
        PrintTextAt((pane.x1 - pane.x0) / 2 - GetTextWidth(name ? name : "") / 2, 0, &pane, "%s", name ? name : "");
        SetTextColour(227);
    }
}

// InputText gets this as its drawing routine. The plate is repainted under the strip first, so
// that letters already deleted don't stay visible; the text line is inset two pixels at each side.
void DrawRenameText(char* text) {
    DrawLockGuard guard(DrawLock());
    const Hotspot& h = gInfoPanelButtons[6];
    RasterPane pane{&gMainBufferWindow, h.x1, h.y1, h.x2, h.y2};
    DrawShapeFrame(&pane, &gViewUnitShapes, 0, kPanelX - pane.x0, kPanelY - pane.y0);
    SetTextColour(227);
    RasterPane line{&gMainBufferWindow, h.x1 + 2, h.y1 + 1, h.x2 - 2, h.y2};
    DrawWrappedTextWithCaret(0, gTextColourMap, text ? text : "", &line);
}

void PanelChangeMount() {
    UnitRecord* u = gInfoPanelUnit;
    if (!u) return;
    // The argument is 1 when the unit is on its own equipment and 0 when it is not, which makes
    // the command a toggle. It runs before ActivateOrRedraw so that the move range is computed for
    // the new equipment.
    ChangeMount(u, u->currentEquipment == u->ownEquipment ? 1 : 0, true);
    ActivateOrRedraw(u);
    gMapMoved = 1;
    if (gGameMode == STATE_UNIT_INFO) LeavePanel();
}

// Toggles as well: an embarked unit lands, any other embarks. Landing first makes the unit active
// and stops without a change if that fails.
void PanelEmbark() {
    UnitRecord* u = gInfoPanelUnit;
    if (!u) return;
    if (IsEmbarkedUnit(u)) {
        if (!SetUnitActive(u->player, u->slot, false)) return;
        // The landing hexes as they stand now; with none there is nowhere to go.
        if (!FindLandingHexes(u)) return;
        // A single landing hex is used at once. With two or more the state changes to
        // STATE_MAP_DISEMBARK and the unit stays embarked for now.
        if (gLandingHexCount < 2) {
            Disembark(u, gLandingHexes[0][0], gLandingHexes[0][1], false);
            ComputeMoveRange(u, 255, 255);
            DrawAllObjectsOnMap(0, 1);
            if (gGameMode == STATE_UNIT_INFO) LeavePanel();
        } else {
            SetGameState(STATE_MAP_DISEMBARK, false);
            RedrawAll(true);
        }
        return;
    }
    Embark(u, false);
    if (gGameMode == STATE_UNIT_INFO) LeavePanel();
    ActivateOrRedraw(u);
}

void PanelResupply() {
    UnitRecord* u = gInfoPanelUnit;
    if (!u) return;
    ApplyResupply(u, false);
    // Both resupply and replacements go on to FinishUnitMove, after the unit's values have been
    // updated.
    FinishUnitMove(u, false, false);
    if (gGameMode == STATE_UNIT_INFO) LeavePanel();
}

void PanelReplacements() {
    UnitRecord* u = gInfoPanelUnit;
    if (!u) return;
    ApplyReplacements(u, false);
    FinishUnitMove(u, false, false);
    if (gGameMode == STATE_UNIT_INFO) LeavePanel();
}

void PanelInspect() {
    UnitRecord* u = gInfoPanelUnit;
    if (!u) return;
    // The inspection returns past the panel, except for a campaign's new unit, whose panel leads on.
    if (!gInfoPanelAwardUnit) {
        // Written directly, not through SetGameState, so that the call below starts from the
        // screen before the panel and not from the panel itself.
        gGameMode = gPrevGameMode;
        gInfoPanelFromPurchase = 0;
    }
    gInspectUnitPtr = u;
    SetGameState(STATE_INSPECT, true);
}

// If InputText returns false, nothing further happens. Otherwise the click replay and the redraw
// follow even when the entry was cancelled, since the strip has been painted over.
void RenameUnit() {
    if (!gInfoPanelUnit) return;
    if (!InputText(kUnitNameLength, false, GetUnitName(gInfoPanelUnit), DrawRenameText)) return;
    UnitRecord* u = gInfoPanelUnit;
    // The unit is read again after the entry and tested once more. A cancelled or empty entry
    // keeps the old name.
    if (u && !gTextEntryCancelled && gTextEntryBuffer[0]) SetPrivateUnitName(u, gTextEntryBuffer);
    ReplayTextInputClick();
    RedrawAll(true);
}

// An awarded unit's panel goes on to the new equipment screen with the offer's dates and clears
// the flag, without passing through LeavePanel.
void ScreensCloseUnitInfoPanel() {
    if (gInfoPanelAwardUnit) {
        ShowNewEquipmentScreen(gScenario.players[0].nations[0], gOfferFromYear, gOfferFromMonth, gOfferToYear,
                               gOfferToMonth);
        gInfoPanelAwardUnit = 0;
        return;
    }
    LeavePanel();
}

void ToggleAirLayer() {
    // Swaps 0 and 1. A negative gActiveButton means there is no button whose checked state must
    // follow.
    gAirLayer = uint8_t(1 - gAirLayer);
    if (gActiveButton >= 0) ToggleButtonChecked(gActiveButton);
    SetMapLayer(gAirLayer);
}

// Classes 6, 7, 9 and 10 share shape 175. A null record, class 3 and any class not listed get 182.
int GetClassIconShape(const EquipmentRecord* equipment) {
    if (!equipment) return 182;
    switch (equipment->equipClass) {
        case 0: return 181;
        case 1: return 179;
        case 2: return 176;
        case 4: return 180;
        case 5: return 178;
        case 8: return 177;
        case 6:
        case 7:
        case 9:
        case 10: return 175;
        default: return 182;
    }
}

void HookUpUnitPanel() { gWorldHooks.closeUnitInfoPanel = ScreensCloseUnitInfoPanel; }
