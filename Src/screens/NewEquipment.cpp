// The new-equipment offer between campaign battles: the list of what became available, four pictures at a time,
// and the full values of the picked one, over the next battle's map.
#include "screens/NewEquipment.h"

#include <algorithm>
#include <cstdio>

#include "platform/Clock.h"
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
#include "world/Buying.h"
#include "world/Equipment.h"
#include "world/Hooks.h"
#include "world/Phase.h"
#include "platform/Banned.h"

// Filters the equipment table by country and introduction date into gCandidates, then shows that
// list through a window of four rows. ShowNewEquipmentScreen builds the list and switches the game
// state; InitNewEquipmentScreen then installs the hotspot table and picks the first entry. Clicks
// and scrolling change only the pick or the first row and ask for a redraw, and
// DrawNewEquipmentScreen paints the map, panel, rows and values from that state. The done button,
// or an empty list, leads straight to CloseNewEquipmentScreen, which starts the battle.
int16_t gOfferFromYear = 99, gOfferFromMonth = 0, gOfferToYear = 99, gOfferToMonth = 0;
uint8_t gNewEquipNation = 0;
int16_t gNewEquipId = 0;
// Points into gEquipment and is not owned. It is set together with gNewEquipId and is null until a
// row is picked.
const EquipmentRecord* gNewEquipRecord = nullptr;
// Index in gCandidates of the top row shown. SetFirstRow keeps it between 0 and gNumCandidates -
// 4, or at 0 for a shorter list.
int16_t gNewEquipFirstRow = 0;

namespace {
constexpr int kPanelX = 111, kPanelY = 64;
// Indexes into gNewEquipButtons, so the order of that table and these numbers must change
// together. The four rows are records 16 to 19.
constexpr int kPicture = 0, kFirstRow = 16, kRows = 4, kUp = 20, kDown = 21, kThumb = 22, kTrack = 23, kDone = 24;
constexpr int kTrackTop = 110, kTrackBottom = 354, kThumbHeight = 24;
constexpr int kHelpBox = 247, kFirstNameBox = 248;
constexpr int kCheckFrame = 1;
constexpr uint8_t kShadow = 15, kInk = 227;

// Declared ahead because the table's initialisers take these addresses before the bodies appear.
void Hover();
void ThumbHover();
void DrawBackground(int index);
void DrawHotspot(int index);

constexpr uint16_t kField = HS_VISIBLE | HS_POST_DRAW;
constexpr uint16_t kButton = HS_ENABLED | HS_VISIBLE | HS_PRE_DRAW | HS_POST_DRAW;

Hotspot Record(uint16_t flags, int x1, int y1, int x2, int y2, int shape, int text, void (*click)()) {
    return Hotspot{flags, int16_t(x1),    int16_t(y1), int16_t(x2), int16_t(y2), int16_t(shape), int16_t(text),
                   0,     DrawBackground, DrawHotspot, click,       nullptr,     Hover};
}
// The statistic icons: fuel, the flag's place, ammunition, then four rows of four values.
Hotspot Icon(int x, int y, int text) { return Record(0, x, y, x + 24, y + 24, -1, text, nullptr); }
}  // namespace

// The extra last element is the HS_END record. The thumb is written out in full because it needs
// ThumbHover where Record would install Hover; its y values here are only a start, as PlaceThumb
// rewrites them.
Hotspot gNewEquipButtons[kNewEquipButtonCount + 1] = {
    Record(kField, 174, 103, 266, 154, -1, -1, nullptr),
    Icon(146, 202, 68),
    Record(0, 193, 176, 252, 215, -1, -1, nullptr),
    Icon(272, 202, 69),
    Icon(145, 246, 70),
    Icon(187, 246, 71),
    Icon(229, 246, 72),
    Icon(271, 246, 185),
    Icon(145, 304, 81),
    Icon(187, 304, 82),
    Icon(229, 304, 83),
    Icon(271, 304, 84),
    Icon(145, 355, 85),
    Icon(187, 355, 86),
    Icon(229, 355, 87),
    Icon(271, 355, 88),
    Record(kButton, 329, 86, 417, 136, -1, -1, ClickNewEquipmentRow),
    Record(kButton, 329, 165, 417, 215, -1, -1, ClickNewEquipmentRow),
    Record(kButton, 329, 244, 417, 294, -1, -1, ClickNewEquipmentRow),
    Record(kButton, 329, 323, 417, 373, -1, -1, ClickNewEquipmentRow),
    Record(kButton | HS_ON_PRESS, 450, 86, 474, 110, 120, -1, ScrollNewEquipmentUp),
    Record(kButton | HS_ON_PRESS, 450, 355, 474, 379, 121, -1, ScrollNewEquipmentDown),
    {kButton | HS_ON_PRESS | HS_KEEP_PRESS, 450, 110, 474, 134, 122, -1, 0, DrawBackground, DrawHotspot,
     DragNewEquipmentThumb, nullptr, ThumbHover},
    Record(HS_ENABLED | HS_ON_PRESS, 450, 110, 474, 354, -1, -1, ClickNewEquipmentTrack),
    Record(kButton, 486, 354, 510, 378, 63, 104, CloseNewEquipmentScreen),
    {HS_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};

namespace {
Hotspot& B(int index) { return gNewEquipButtons[index]; }

// Turns a visible row into an equipment id, with 0 meaning an empty row. With first row 3, row 2
// reads gCandidates[5], provided the list holds at least six entries.
int RowEntry(int row) {
    const int at = gNewEquipFirstRow + row;
    return row >= 0 && row < kRows && at < gNumCandidates ? gCandidates[at] : 0;
}

// Gives an empty string, not null, for an id or name index out of range or a missing name, so the
// result can go straight to a %s format.
const char* EquipName(int id) {
    if (id <= 0 || id >= kMaxEquipment) return "";
    const uint16_t name = gEquipment[id].nameIndex;
    return name < 1000 && gEquipmentNames[name] ? gEquipmentNames[name] : "";
}

// The piece of the panel picture under a record.
void DrawBackground(int index) {
    // The pane covers just the record, so the panel's origin is given relative to it. For the
    // first row that is 111 - 329 = -218 across and 64 - 86 = -22 down, which brings the matching
    // piece of the picture into the pane.
    const Hotspot& h = B(index);
    RasterPane pane{gScreenPane.window, h.x1, h.y1, h.x2, h.y2};
    DrawShapeFrame(&pane, &gNewEquipShapes, 0, kPanelX - h.x1, kPanelY - h.y1);
}

// Frame 4 of the equipment's unit picture, centred in the record: aircraft a little lower, the rest higher.
void DrawPicture(int id, const Hotspot& h) {
    if (id <= 0 || id >= kMaxEquipment) return;
    const EquipmentRecord& e = gEquipment[id];
    if (e.shape >= 1001) return;
    const ShapeSheet* sheet = &gUnitShapes[e.shape];
    int w = 0, hh = 0;
    GetFrameSize(4, sheet, &w, &hh);
    // Screen position first, made relative to the pane when drawn. A frame 60 wide in a row from
    // 329 to 417 gets 329 + 44 - 30 = 343, so it is drawn 14 into the pane.
    const int x = h.x1 + (h.x2 - h.x1 + 1) / 2 - w / 2;
    int y = h.y1 + (h.y2 - h.y1 + 1) / 2 - hh / 2;
    y += (e.equipClass == CLASS_FIGHTER || e.equipClass == CLASS_TAC_BOMBER) ? 10 : -7;
    RasterPane pane{gScreenPane.window, h.x1, h.y1, h.x2, h.y2};
    DrawShapeFrame(&pane, sheet, 4, x - h.x1, y - h.y1);
}

void DrawHotspot(int index) {
    const Hotspot& h = B(index);
    // Record 0 shows the picked equipment, which may have been scrolled out of the rows.
    if (index == kPicture) {
        DrawPicture(gNewEquipId, h);
        return;
    }
    if (index < kFirstRow || index >= kFirstRow + kRows) return;
    const int id = RowEntry(index - kFirstRow);
    // Rows 16 to 19 use text boxes 248 to 251. An empty row repaints its box so that a name from
    // an earlier list position does not stay there.
    const int box = kFirstNameBox + index - kFirstRow;
    if (!id) {
        RepaintTextBox(box);
        return;
    }
    DrawPicture(id, h);
    if (h.flags & HS_CHECKED) DrawShapeFrame(&gScreenPane, &gNewEquipShapes, kCheckFrame, h.x2 - 17, h.y1 + 3);
    PrintTextBox(box, kShadow, kInk, "%s", EquipName(id));
}

// The help line of the panel, once per record; a record without help clears it.
void Hover() {
    // gHelpButton remembers the record last handled, so resting on one record does not print on
    // each hover. Setting it to -1 elsewhere makes the next hover over a record print again.
    if (gActiveButton == gHelpButton) return;
    gHelpButton = gActiveButton;
    const int text = gActiveButton >= 0 && gActiveButton < kNewEquipButtonCount ? B(gActiveButton).text : -1;
    if (text >= 0)
        PrintTextBox(kHelpBox, kShadow, kInk, "%s", GetText(TEXT_GUI, text));
    else
        RepaintTextBox(kHelpBox);
}

// The thumb follows the mouse while it is held, between the main loop's repeats too.
void ThumbHover() {
    if (gMouseLeftDown && gLastPressedButton == kThumb) DragNewEquipmentThumb();
    Hover();
}

// Compares ids, not row numbers, so the mark travels with the entry as the list scrolls and no row
// is marked once it is out of view. The test for a nonzero id keeps empty rows unmarked while
// nothing is picked.
void MarkPickedRow() {
    for (int r = 0; r < kRows; ++r) {
        const int id = RowEntry(r);
        Hotspot& h = B(kFirstRow + r);
        if (id && id == gNewEquipId)
            h.flags |= HS_CHECKED;
        else
            h.flags &= uint16_t(~HS_CHECKED);
    }
}

void EnableRows() {
    for (int r = 0; r < kRows; ++r) {
        EnableButtonInList(gNewEquipButtons, kFirstRow + r, RowEntry(r) != 0);
        // Set again after the enabling call so that an empty row is still visible and DrawHotspot
        // can clear its name.
        B(kFirstRow + r).flags |= HS_VISIBLE;
    }
}

// Spreads the possible first rows evenly over the 354 - 24 - 110 = 220 pixels the thumb can
// travel. With 12 entries there are 8 spare rows, so first row 3 puts its top at 110 + 220 * 3 / 8
// = 192. With four entries or fewer it rests at the top, which also avoids dividing by zero.
void PlaceThumb() {
    const int spare = gNumCandidates - kRows;
    const int span = kTrackBottom - kThumbHeight - kTrackTop;
    const int y = spare > 0 ? kTrackTop + span * std::clamp(int(gNewEquipFirstRow), 0, spare) / spare : kTrackTop;
    B(kThumb).y1 = int16_t(y);
    B(kThumb).y2 = int16_t(y + kThumbHeight);
}

// The one place where scrolling changes the first row, so callers may pass values out of range. An
// unchanged row returns early, which spares a repaint for each small movement of a held thumb. The
// new value must be stored before EnableRows and PlaceThumb, since both read it.
void SetFirstRow(int first) {
    first = std::clamp(first, 0, std::max(0, gNumCandidates - kRows));
    if (first == gNewEquipFirstRow) return;
    gNewEquipFirstRow = int16_t(first);
    EnableRows();
    PlaceThumb();
    RedrawAll(true);
}

// The first row a thumb centred on the mouse stands for.
int FirstFromMouse() {
    const int spare = gNumCandidates - kRows;
    if (spare <= 0) return 0;
    const int span = kTrackBottom - kThumbHeight - kTrackTop;
    const int at = std::clamp(int(gMouseY) - kThumbHeight / 2 - kTrackTop, 0, span);
    // The inverse of PlaceThumb; adding half the span rounds to the nearest row. With 8 spare rows
    // and the mouse at 204, the offset is 204 - 12 - 110 = 82 and (82 * 8 + 110) / 220 gives row 3
    // again.
    return std::clamp((at * spare + span / 2) / span, 0, spare);
}

void PrintValue(int x0, int y0, int x1, int y1, int value, bool bracketed = false) {
    // Large enough for the longest 32-bit value in brackets, 13 characters and the terminator.
    char text[16];
    std::snprintf(text, sizeof text, bracketed ? "[%d]" : "%d", value);
    SetTextColour(kInk);
    PrintTextCentred(x0, y0, x1, y1, &gScreenPane, "%s", text);
}
}  // namespace

// Fills the shared gCandidates from scratch, ordered by date, and returns the count. The start
// month is excluded and the end month included, so consecutive ranges do not offer an item twice.
// The scan stops when the list is full, leaving higher ids out whatever their dates.
int BuildNewEquipmentList(int nation, int fromYear, int fromMonth, int toYear, int toMonth) {
    gNumCandidates = 0;
    // Numbers the months in one sequence so that dates compare across years: year 40 month 12 is
    // 492 and year 41 month 1 is 493.
    const auto key = [](int year, int month) { return year * 12 + month; };
    const int from = key(fromYear, fromMonth), to = key(toYear, toMonth);
    for (int id = 0; id < kMaxEquipment && gNumCandidates < kMaxCandidates; id++) {
        const EquipmentRecord& e = gEquipment[id];
        if ((e.flags & EQUIP_NOT_FOR_PLAYERS) || !EquipHasCountry(e, nation)) continue;
        const int when = key(e.firstYear, e.firstMonth);
        if (when <= from || when > to) continue;
        // Before the first entry with a strictly later date: equal dates stay in id order.
        int at = gNumCandidates;
        for (int i = 0; i < gNumCandidates; i++) {
            const EquipmentRecord& c = gEquipment[gCandidates[i]];
            if (key(c.firstYear, c.firstMonth) > when) {
                at = i;
                break;
            }
        }
        // Moves entries from the end backwards, so none is overwritten before it has been copied.
        // The loop condition above guarantees room for one more.
        for (int i = gNumCandidates; i > at; i--) gCandidates[i] = gCandidates[i - 1];
        gCandidates[at] = int16_t(id);
        gNumCandidates++;
    }
    return gNumCandidates;
}

void ShowNewEquipmentScreen(int nation, int fromYear, int fromMonth, int toYear, int toMonth) {
    // With nothing to offer the state is never entered, yet closing still has to run because it
    // starts the battle.
    if (BuildNewEquipmentList(nation, fromYear, fromMonth, toYear, toMonth) == 0) {
        CloseNewEquipmentScreen();
        return;
    }
    gNewEquipNation = uint8_t(nation);
    SetGameState(STATE_NEW_EQUIP, true);
}

void InitNewEquipmentScreen() {
    SetHotspotList(gNewEquipButtons);
    // Coming back from a wait or text entry keeps the pick and the scroll position; only the
    // hotspot list had to be installed again.
    if (gPrevGameMode == STATE_WAIT || gPrevGameMode == STATE_TEXT_ENTRY) return;
    gNewEquipId = 0;
    gNewEquipRecord = nullptr;
    gNewEquipFirstRow = 0;
    EnableRows();
    PlaceThumb();
    gHelpButton = -1;
    // Must follow the reset of the first row, because row 0 is counted from it. No redraw is
    // requested here.
    SelectNewEquipmentRow(0, false);
}

void SelectNewEquipmentRow(int row, bool redraw) {
    const int id = RowEntry(row);
    // An empty row leaves the current pick as it was.
    if (!id) return;
    gNewEquipId = int16_t(id);
    gNewEquipRecord = &gEquipment[id];
    MarkPickedRow();
    if (redraw) RedrawAll(true);
}

void ClickNewEquipmentRow() { SelectNewEquipmentRow(gActiveButton - kFirstRow, true); }

void ScrollNewEquipmentUp() { SetFirstRow(gNewEquipFirstRow - 1); }

void ScrollNewEquipmentDown() {
    if (gNewEquipFirstRow + kRows < gNumCandidates) SetFirstRow(gNewEquipFirstRow + 1);
}

void DragNewEquipmentThumb() {
    if (!gMouseLeftDown) return;
    SetFirstRow(FirstFromMouse());
}

// Uses the same calculation as dragging, so a press on the track jumps the thumb to centre on the
// mouse instead of moving by a page.
void ClickNewEquipmentTrack() { SetFirstRow(FirstFromMouse()); }

void DrawNewEquipmentScreen() {
    // The map under the panel stands still while the offer is up: all of it is drawn only when asked, so nothing
    // animated on the map draws over the panel between repaints.
    if (!gRedraw) return;
    DrawLockGuard guard(DrawLock());
    gRedraw = 0;
    const int page = gFlipPage & 1;
    // Each of the two flip pages remembers the scroll position it was last painted with, x in the
    // first two slots and y in the next two. The map is copied again when it moved or when this
    // page holds another position.
    if (gMapMoved || gPageScroll[page] != gMapScrollX || gPageScroll[2 + page] != gMapScrollY) {
        BlitMapWindow(gMapScrollX, gMapScrollY);
        gPageScroll[page] = gMapScrollX;
        gPageScroll[2 + page] = gMapScrollY;
    }
    if (!DrawActiveObjects()) DebugLog("DrawMainScreen : failed to draw active object \n");
    DrawShapeFrame(&gScreenPane, &gMainButtonShapes, 0, 0, 0);
    DrawShapeFrame(&gScreenPane, &gMainButtonShapes, 1, 0, 35);
    DrawShapeFrame(&gScreenPane, &gMainButtonShapes, 2, 600, 35);
    DrawShapeFrame(&gScreenPane, &gMainButtonShapes, 3, 0, 439);
    PrintTextBox(2, kShadow, kInk, "%s", GetText(TEXT_GUI, 355));
    if (!DrawShapeFrame(&gScreenPane, &gNewEquipShapes, 0, kPanelX, kPanelY)) return;
    // Needed on each repaint because SetFirstRow changes what the rows show without updating their
    // marks. It must come before the table is drawn, as DrawHotspot reads the checked flag.
    MarkPickedRow();
    DrawButtonTable(gNewEquipButtons);
    DrawNewEquipmentStats();
    // The repaint covered the help line: the next hover prints it again.
    gHelpButton = -1;
}

void DrawNewEquipmentStats() {
    const EquipmentRecord* e = gNewEquipRecord;
    if (!e) return;
    const int flag = gNewEquipNation + 25;
    int w = 0, h = 0;
    GetFrameSize(flag, &gFlagShapes, &w, &h);
    // Centres the flag in the 60 by 40 place of record 2: one of 40 by 30 is drawn at 203, 181.
    DrawShapeFrame(&gScreenPane, &gFlagShapes, flag, 193 + (60 - w) / 2, 176 + (40 - h) / 2);
    SetTextColour(kInk);
    PrintTextCentred(145, 162, 295, 169, &gScreenPane, "%s", EquipName(gNewEquipId));
    // Zero fuel is shown as a dash, while the other values print their zeros.
    if (e->maxFuel)
        PrintValue(148, 229, 168, 237, e->maxFuel);
    else
        PrintTextCentred(148, 229, 168, 237, &gScreenPane, "-");
    PrintValue(274, 229, 294, 237, e->maxAmmo);
    PrintValue(147, 273, 167, 280, e->gunRange);
    PrintValue(189, 273, 209, 280, e->initiative);
    PrintValue(231, 273, 251, 280, e->spotRange);
    PrintValue(273, 273, 293, 280, 10);
    // Brackets mark an attack value whose defence-only flag is set; the hard, soft and air values
    // each have their own flag.
    PrintValue(147, 331, 167, 338, e->hardAttack, (e->flags & EQUIP_HARD_DEFENCE_ONLY) != 0);
    PrintValue(189, 331, 209, 338, e->softAttack, (e->flags & EQUIP_SOFT_DEFENCE_ONLY) != 0);
    PrintValue(231, 331, 251, 338, e->airAttack, (e->flags & EQUIP_AIR_DEFENCE_ONLY) != 0);
    PrintValue(273, 331, 293, 338, e->navalAttack);
    PrintValue(147, 382, 167, 389, e->groundDefence);
    PrintValue(189, 382, 209, 389, e->airDefence);
    PrintValue(231, 382, 251, 389, e->closeDefence);
    PrintValue(273, 382, 293, 389, e->rangeDefenceBonus);
}

void CloseNewEquipmentScreen() {
    // Outside a network game slot 1 is handed to the computer before StartGame, so the battle
    // begins with that already in place. A network game keeps the slot as it is.
    if (!gNetworkGame) gPlayerSlots[1].computer = 1;
    StartGame(true);
    NewReplay();
}
