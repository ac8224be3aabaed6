// The main map screen: the button bar, its dispatcher, the panels sliding over the map and the volume sliders.
#include "screens/MainScreen.h"

#include "screens/DeployPending.h"

#include <algorithm>
#include <cstdio>

#include "net/Net.h"
#include "net/Replay.h"
#include "platform/Clock.h"
#include "platform/Window.h"
#include "saves/Saves.h"
#include "screens/ChatPending.h"
#include "screens/DeployPending.h"
#include "screens/MapClick.h"
#include "screens/StatusPanel.h"
#include "shell/Button.h"
#include "shell/Cursor.h"
#include "shell/Draw.h"
#include "shell/Font.h"
#include "shell/Gamefile.h"
#include "shell/Gui.h"
#include "shell/Hooks.h"
#include "shell/Init.h"
#include "shell/Loop.h"
#include "shell/State.h"
#include "shell/Text.h"
#include "shell/Trace.h"
#include "sound/Sound.h"
#include "view/MapView.h"
#include "view/Object.h"
#include "view/Shading.h"
#include "view/Sprite.h"
#include "world/EmailTurn.h"
#include "world/Hex.h"
#include "world/Move.h"
#include "world/Phase.h"
#include "world/Place.h"
#include "world/Scenario.h"
#include "world/Spot.h"
#include "world/Supply.h"
#include "world/Transport.h"
#include "world/Unit.h"
#include "world/WorldPending.h"
#include "platform/Banned.h"

// Runs the map screen from one table of hotspot records whose positions double as button numbers:
// a bar click reaches HandleMainButton, which switches on the active index and changes the game
// state, a map option or a panel. gOpenPanels says which panels lie over the map, and the
// viewport, the map record's edges and the records' visible and enabled bits have to agree with
// it. Toggling a panel therefore slides it, updates those bits, recomputes the bar and repaints,
// in that order. The full-screen map swaps in a small table of its own and puts the saved viewport
// back on leaving. The volume thumbs are records too, and a dragged or clicked thumb's top edge is
// what its level is read from.
uint16_t gOpenPanels = 0;
uint8_t gEmailGame = 0;
// Levels count in tenths: the volume calls get the level times 10 as a percent, so 10 is full
// volume.
int16_t gMusicLevel = 10, gEffectsLevel = 10;

namespace {
// The map window inside the frame, and where it ends when a panel covers part of it.
constexpr int kMapLeft = 40, kMapTop = 35, kMapRight = 599, kMapBottom = 438;
// An open side panel covers x 565 to 599, which leaves the map a right edge of 564.
constexpr int kSidePanelLeft = 565;  // the side panels' resting left edge
constexpr int kSidePanelWidth = 35;
// An open chat panel covers y 334 to 438, which leaves the map a bottom edge of 333.
constexpr int kChatPanelTop = 334;  // the chat panel's resting top edge
constexpr int kChatPanelHeight = 105;
// Music thumb tops 74..175 on a track down to 183, effects 249..350 down to 358.
constexpr int kMusicTop = 74, kMusicLowest = 175, kMusicTrackEnd = 183;
constexpr int kEffectsTop = 249, kEffectsLowest = 350, kEffectsTrackEnd = 358;
// Height given to a thumb by a click or a drag. PlaceThumb spans 10 pixels instead, but levels are
// read from the top edge alone.
constexpr int kThumbHeight = 8;
// A slide step's pause, so that the panel is seen moving.
constexpr uint32_t kSlideStepMs = 15;

RasterPane gChatLogPane;
// The viewport, the floating-info switch and the open panels as they were when the full-screen map
// was entered. ToggleFullScreenMap writes them on the way in and reads them on the way out.
ViewRect gSavedViewport = {kMapLeft, kMapTop, kMapRight, kMapBottom};
uint8_t gSavedFloatingInfo = 0;
uint16_t gSavedPanels = 0;

constexpr uint16_t kBar = HS_PRE_DRAW;
// A panel's records start without HS_VISIBLE and with hover passing through them, the same state
// in which Show leaves a record it hides.
constexpr uint16_t kHidden = HS_HOVER_THROUGH;

void Help() { ShowButtonTooltip(); }
}  // namespace

namespace {
// The part of a hotspot that differs from record to record, in the order of the table below.
// FillMainButtons adds the draw callbacks; a shape or text of -1 means there is none.
struct Row {
    uint16_t flags;
    int16_t x1, y1, x2, y2, shape, text;
    void (*click)();
    void (*rightClick)();
    void (*hover)();
};
constexpr auto MainClick = HandleMainButton;
// A row's position is its button number. Inserting or moving one shifts the case labels in
// HandleMainButton, the panel ranges 14..19, 20..26, 27..34 and 35..40, the thumbs 21 and 24 with
// their tracks 22 and 25, and the chat recipients 29..31.
const Row kMainRows[42] = {
    {HS_ENABLED, 40, 35, 599, 438, -1, -1, HandleMapClick, HandleMapRightClick, UpdateMapHover},
    {HS_ENABLED | HS_VISIBLE | kBar, 610, 31, 632, 53, 22, 33, MainClick, nullptr, Help},
    {HS_VISIBLE | HS_DISABLED | kBar, 610, 61, 632, 83, 25, 34, MainClick, nullptr, Help},
    {HS_ENABLED | HS_VISIBLE | kBar, 610, 91, 632, 113, 36, 39, MainClick, nullptr, Help},
    {HS_VISIBLE | HS_DISABLED | kBar, 610, 121, 632, 143, 33, 235, MainClick, nullptr, Help},
    {HS_ENABLED | HS_VISIBLE | kBar, 610, 151, 632, 173, 46, 40, MainClick, nullptr, Help},
    {HS_ENABLED | HS_VISIBLE | kBar, 610, 181, 632, 203, 31, 41, MainClick, nullptr, Help},
    {HS_ENABLED | HS_VISIBLE | HS_ANIMATED | kBar, 610, 211, 632, 233, 30, 42, MainClick, nullptr, Help},
    {HS_VISIBLE | HS_DISABLED | kBar, 610, 241, 632, 263, 23, 53, MainClick, nullptr, Help},
    {HS_ENABLED | HS_VISIBLE | HS_CHAT_BLINK | kBar, 610, 271, 632, 293, 42, 45, MainClick, nullptr, Help},
    {HS_ENABLED | HS_VISIBLE | kBar, 610, 301, 632, 323, 47, 44, MainClick, nullptr, Help},
    {HS_ENABLED | HS_VISIBLE | kBar, 610, 331, 632, 353, 49, 54, MainClick, nullptr, Help},
    {HS_ENABLED | HS_VISIBLE | kBar, 610, 361, 632, 383, 32, 47, MainClick, nullptr, Help},
    {HS_ENABLED | HS_VISIBLE | kBar, 610, 421, 632, 443, 38, 43, MainClick, nullptr, Help},
    // The options panel.
    {kHidden | kBar, 570, 61, 592, 85, 66, 399, MainClick, nullptr, Help},
    {kHidden | kBar, 570, 100, 592, 124, 69, 398, MainClick, nullptr, Help},
    {kHidden | kBar, 570, 139, 592, 163, 40, 50, MainClick, nullptr, Help},
    {kHidden | kBar, 570, 178, 592, 202, 39, 55, MainClick, nullptr, Help},
    {kHidden | kBar, 570, 217, 592, 241, 37, 49, MainClick, nullptr, Help},
    {kHidden | kBar, 570, 391, 592, 413, 63, 416, MainClick, nullptr, Help},
    // The sound panel: the tracks draw nothing and repaint nothing, so the thumbs above them stay.
    {kHidden | kBar, 571, 45, 595, 69, 73, 417, ToggleMusic, nullptr, Help},
    {kHidden | HS_KEEP_PRESS | kBar, 575, 74, 590, 84, 72, -1, nullptr, nullptr, DragVolumeThumb},
    {kHidden, 575, 74, 599, 183, -1, -1, ClickVolumeTrack, ClickVolumeTrack, Help},
    {kHidden | kBar, 570, 217, 592, 241, 74, 418, ToggleSoundEffects, nullptr, Help},
    {kHidden | HS_KEEP_PRESS | kBar, 575, 249, 590, 259, 72, -1, nullptr, nullptr, DragVolumeThumb},
    {kHidden, 570, 249, 592, 357, -1, -1, ClickVolumeTrack, ClickVolumeTrack, Help},
    {kHidden | kBar, 570, 391, 592, 413, 63, 416, MainClick, nullptr, Help},
    // The chat panel.
    {kHidden | HS_ON_PRESS | kBar, 538, 354, 555, 368, 231, -1, ScrollChatUp, nullptr, Help},
    {kHidden | HS_ON_PRESS | kBar, 538, 377, 555, 391, 232, -1, ScrollChatDown, nullptr, Help},
    {kHidden | HS_POST_DRAW | kBar, 47, 348, 71, 372, 84, -1, ToggleChatRecipient, nullptr, Help},
    {kHidden | HS_POST_DRAW | kBar, 47, 378, 71, 402, 85, -1, ToggleChatRecipient, nullptr, Help},
    {kHidden | HS_POST_DRAW | kBar, 47, 408, 71, 432, 86, -1, ToggleChatRecipient, nullptr, Help},
    {kHidden, 118, 360, 534, 383, -1, -1, nullptr, nullptr, Help},
    {kHidden, 118, 415, 534, 422, -1, -1, MainMenuGetChat, nullptr, Help},
    {kHidden | kBar, 568, 407, 592, 431, 284, 416, CloseChatPanel, nullptr, Help},
    // The replay panel.
    {kHidden, 571, 61, 595, 85, 38, 402, MainClick, nullptr, Help},
    {kHidden, 571, 91, 595, 115, 88, 403, MainClick, nullptr, Help},
    {kHidden, 571, 121, 595, 145, 89, 404, MainClick, nullptr, Help},
    {kHidden, 571, 151, 595, 175, 90, 405, MainClick, nullptr, Help},
    {kHidden, 571, 181, 595, 205, 91, 406, MainClick, nullptr, Help},
    {kHidden, 571, 391, 595, 415, 63, 416, MainClick, nullptr, Help},
    // The whole screen: only its hover, which clears the help text.
    {HS_DISABLED, 0, 0, 640, 480, -1, -1, nullptr, nullptr, Help},
};

// Records 0..34 repaint the picture under them before they are drawn; 29..31 draw a flag after. The kit holds
// the storage (its worker blinks the chat button) and ends it empty until first use here.
bool gMainButtonsFilled = false;
void FillMainButtons() {
    // The table is copied once only. A second copy would put back the starting flags, thumb
    // positions and map edges, and so lose open panels, check marks and volume settings.
    if (gMainButtonsFilled) return;
    gMainButtonsFilled = true;
    for (int i = 0; i < 42; i++) {
        const Row& r = kMainRows[i];
        Hotspot& h = gMainButtons[i];
        h = Hotspot{r.flags, r.x1,    r.y1,    r.x2,    r.y2,         r.shape, r.text,
                    0,       nullptr, nullptr, r.click, r.rightClick, r.hover};
        if (i <= 34) h.preDraw = DrawMainButtonBackground;
        // The callback is set on more records than need it, since DrawChatRecipientFlag returns at
        // once for an index outside 29..31.
        if (i <= 40) h.postDraw = DrawChatRecipientFlag;
    }
    // The end record follows the 42 rows, so gMainButtons needs room for 43.
    gMainButtons[42] = Hotspot{HS_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr};
}

// These two have handlers of their own because HandleMainButton switches on the index in the main
// table; here the same buttons sit at 0 and 1, which mean the map and the next unit there.
void FullScreenStrategic() { ToggleStrategicMap(); }
void FullScreenLeave() { ToggleFullScreenMap(); }
}  // namespace

// The current list while the full-screen map is up. The map record covers the whole 640 by 480
// screen, so it also lies under the two buttons listed before it.
Hotspot gFullScreenMapButtons[4] = {
    {HS_ENABLED | HS_VISIBLE, 610, 420, 634, 444, 30, 42, 0, nullptr, nullptr, FullScreenStrategic, nullptr, Help},
    {HS_ENABLED | HS_VISIBLE, 610, 450, 634, 474, 49, 54, 0, nullptr, nullptr, FullScreenLeave, nullptr, Help},
    {HS_ENABLED, 0, 0, 639, 479, -1, -1, 0, nullptr, nullptr, HandleMapClick, HandleMapRightClick, UpdateMapHover},
    {HS_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};

namespace {
Hotspot& B(int index) { return gMainButtons[index]; }
void Enable(int index, bool on) { EnableButtonInList(gMainButtons, index, on); }
// Only the check bit is touched. Enabled and visible bits are kept, so a mark can be set on a
// record whose panel is closed and is there when it opens.
void Check(int index, bool on) {
    if (on)
        B(index).flags |= HS_CHECKED;
    else
        B(index).flags &= uint16_t(~HS_CHECKED);
}
// Visible and hover-through are switched as a pair, so a hidden record does not hold the hover
// over the map beneath it. Enabling is separate: callers follow with Enable, EnablePanelButtons or
// ScreenUpdateMainButtons.
void Show(int first, int last, bool show) {
    for (int i = first; i <= last; i++) {
        if (show)
            B(i).flags = uint16_t((B(i).flags | HS_VISIBLE) & ~HS_HOVER_THROUGH);
        else
            B(i).flags = uint16_t((B(i).flags & ~HS_VISIBLE) | HS_HOVER_THROUGH);
    }
}
// False while the full-screen table is current. Drawing by main-table index is then skipped,
// because the same index would name another record.
bool MainTableCurrent() { return gHotspotList == gMainButtons; }

// Null unless the player is 0..3 and the slot lies in 0..kMaxUnits - 1, so the -1 that stands for
// no player or no unit never reaches GetUnit.
UnitRecord* ActiveUnit() {
    return gActivePlayer >= 0 && gActivePlayer <= 3 && gActiveUnit >= 0 && gActiveUnit < kMaxUnits
               ? GetUnit(gActivePlayer, gActiveUnit)
               : nullptr;
}
bool OwnUnit(const UnitRecord* unit) { return unit && gActivePlayer >= 0 && unit->player == gActivePlayer; }

bool IsDeployState(int32_t state) {
    return state == STATE_DEPLOY || state == STATE_EDIT_DEPLOY_HEX || state == STATE_EDIT_DEPLOY_SCEN;
}

void ShowFrame() {
    // The cursor goes in last, over the finished picture, and just before it is presented.
    DrawCursor();
    PresentDirty(false);
}

void MapWindowAgain() {
    if (gStrategicMap) {
        DrawStrategicMap();
    } else {
        BlitMapWindow(gMapScrollX, gMapScrollY);
        // The scroll position is kept per page: x in entries 0 and 1, y in 2 and 3, picked by
        // gFlipPage. Recording it here lets DrawMainScreen skip the map copy while this page
        // already shows that position.
        gPageScroll[gFlipPage] = gMapScrollX;
        gPageScroll[2 + gFlipPage] = gMapScrollY;
    }
    DrawActiveObjects();
}

void ArrivalNotice() {
    const int p = gActivePlayer;
    // The notice is for a human player sitting at this machine. Outside a network game that is
    // whichever player is active; in one it must be the local player.
    if (p < 0 || p > 3 || IsComputerPlayer(p)) return;
    if (!(int(gLocalPlayer) == p || !gNetworkGame)) return;
    ArrivalList& list = gArrivals[p];
    if (!list.arrived) return;
    // Cleared before the message box opens, so that coming through here again does not announce
    // the same arrivals twice.
    list.arrived = 0;
    for (int i = 0; i < 10; i++) {
        const int slot = list.arrivalSlots[i];
        if (slot < 0 || slot >= kMaxUnits) continue;
        const UnitRecord* u = GetUnit(p, slot);
        // The view goes to the first listed unit whose state is at least 2, and that unit becomes
        // active. If no slot qualifies, the message still appears and the view stays where it was.
        if (!u || u->state < 2) continue;
        CentreViewOnHex(u->x, u->y);
        SetUnitActive(p, slot, false);
        break;
    }
    ShowMessageBox(GetText(TEXT_GUI, 400), false);
}

// The replay files live where the game writes (beside the program, or the user's folder when installed).
void ProgramPath(const char* name, char* out) { MakeWritablePath(name, out); }

// The thumb placed from a percent as the settings reader places it.
void PlaceThumb(int thumb, int percent) {
    Hotspot& h = B(thumb);
    int top, bottom;
    // A level is 10 pixels and the division drops the rest: 70 and 75 percent both give a music
    // top of 174 - 70 = 104 and a bottom of 114. At 0 percent the thumb would span 174 to 184,
    // past the track's end at 183, so it is moved up to 173..183.
    if (thumb == 21) {
        top = 174 - 10 * (percent / 10);
        bottom = top + 10;
        if (top <= kMusicTop - 1) top = kMusicTop, bottom = kMusicTop + 10;
        if (bottom > kMusicTrackEnd) top = kMusicTrackEnd - 10, bottom = kMusicTrackEnd;
    } else {
        top = 349 - 10 * (percent / 10);
        bottom = top + 10;
        if (top < kEffectsTop) top = kEffectsTop, bottom = kEffectsTop + 10;
        if (bottom > kEffectsTrackEnd) top = kEffectsTrackEnd - 10, bottom = kEffectsTrackEnd;
    }
    h.y1 = int16_t(top);
    h.y2 = int16_t(bottom);
}

// The thumb's level stored and its volume set.
void ApplyThumbLevel(int thumb) {
    // Expects the thumb to have been moved already, since the level is read from the record's y1.
    if (thumb == 21) {
        gMusicLevel = int16_t(MusicThumbToLevel());
        SetMusicVolumePercent(gMusicLevel * 10);
    } else {
        gEffectsLevel = int16_t(EffectsThumbToLevel());
        SetEffectsVolumePercent(gEffectsLevel * 10);
    }
}

// Finds the level whose 10-pixel band holds the thumb's top, trying the loudest first. For music,
// with base 178, level 10 covers 78..88 and level 9 covers 88..98; a top of 88 fits both and gives
// 10. Tops 74..77 lie above the highest band, match nothing and fall through to the final 10.
int ThumbLevel(int top, int first, int last, int base) {
    for (int n = 10; n >= 0; n--) {
        const int lo = std::max(first, base - 10 * n), hi = std::min(last, base + 10 - 10 * n);
        if (top >= lo && top <= hi) return n;
    }
    return 10;
}
}  // namespace

void FitViewportToPanels() {
    // With the options panel open the map ends at x 564, otherwise at 599; with the chat panel
    // open it ends at y 333, otherwise at 438.
    const int right = (gOpenPanels & (PANEL_OPTIONS | PANEL_SOUND)) ? kSidePanelLeft - 1 : kMapRight;
    const int bottom = (gOpenPanels & PANEL_CHAT) ? kChatPanelTop - 1 : kMapBottom;
    SetViewport(kMapLeft, kMapTop, right, bottom, false);
    // Record 0 is the map's click area. It has to end where the viewport ends, or it would reach
    // under the panel's buttons.
    B(0).x2 = int16_t(gViewRect.right);
    B(0).y2 = int16_t(gViewRect.bottom);
}

// ---------------------------------------------------------------------------------------------------------
// Set-up and drawing.

void InitMainScreen() {
    FillMainButtons();
    // Coming back from a wait or a text entry leaves the hotspot list, the overlay hook and the
    // viewport untouched, and gives no arrival notice. The table is filled before this test, so it
    // is ready on either path.
    if (gPrevGameMode == STATE_WAIT || gPrevGameMode == STATE_TEXT_ENTRY) return;
    const TextBox& chat = gTextBoxes[7];
    InitScreenPane(&gChatLogPane, chat.x1, chat.y1, chat.x2, chat.y2);
    // The disembark state outlines the listed hexes; otherwise the move range is outlined. The
    // hook stays set after this call, and ToggleUnitsHidden calls it too.
    SetMapOverlayHook(gGameMode == STATE_MAP_DISEMBARK ? DrawListedHexesOutline : DrawMoveRangeOutline);
    if (gFullScreenMap) {
        SetHotspotList(gFullScreenMapButtons);
    } else {
        SetHotspotList(gMainButtons);
        FitViewportToPanels();
        ScreenUpdateMainButtons();
    }
    ArrivalNotice();
}

void DrawMainScreen() {
    // The frame comes first, then the map, then the moving objects. If the frame fails, gRedraw
    // stays set and the next draw tries again.
    if (!DrawMainFrameIfDirty()) return;
    if (gStrategicMap) {
        // The strategic map is redrawn on each call. The normal map is copied only when it was
        // marked as moved or this page last showed another scroll position.
        DrawStrategicMap();
    } else if (gMapMoved || gPageScroll[gFlipPage] != gMapScrollX || gPageScroll[2 + gFlipPage] != gMapScrollY) {
        BlitMapWindow(gMapScrollX, gMapScrollY);
        gPageScroll[gFlipPage] = gMapScrollX;
        gPageScroll[2 + gFlipPage] = gMapScrollY;
    }
    if (!DrawActiveObjects()) DebugLog("DrawMainScreen : failed to draw active object \n");
    // DrawMainFrame draws nothing in full-screen mode, so the two buttons are drawn here, after
    // the map that would otherwise cover them.
    if (gFullScreenMap) DrawCurrentButtons();
}

// gRedraw is cleared only after a successful draw. In full-screen mode it is left as it is and the
// result is true, so a request made there waits for the frame's return.
bool DrawMainFrameIfDirty() {
    if (gRedraw && !gFullScreenMap) {
        if (!DrawMainFrame()) return false;
        gRedraw = 0;
    }
    return true;
}

// Draws the four border pieces, then the open panels, then the buttons on top of them. It stops
// with false at the first piece that fails.
bool DrawMainFrame() {
    if (gFullScreenMap) return true;
    const ShapeSheet* s = &gMainButtonShapes;
    if (!DrawShapeFrame(&gScreenPane, s, 0, 0, 0) || !DrawShapeFrame(&gScreenPane, s, 1, 0, 35) ||
        !DrawShapeFrame(&gScreenPane, s, 2, 600, 35) || !DrawShapeFrame(&gScreenPane, s, 3, 0, 439))
        return false;
    // The deployment states show frame 13 in place of the panels, whatever gOpenPanels says.
    if (IsDeployState(ScreenStateToDraw())) {
        if (!DrawShapeFrame(&gScreenPane, s, 13, 467, 35)) return false;
    } else {
        if ((gOpenPanels & PANEL_CHAT) && !DrawShapeFrame(&gScreenPane, s, 7, kMapLeft, kChatPanelTop)) return false;
        if ((gOpenPanels & PANEL_OPTIONS) && !DrawShapeFrame(&gScreenPane, s, 4, kSidePanelLeft, 35)) return false;
        if ((gOpenPanels & PANEL_SOUND) && !DrawShapeFrame(&gScreenPane, s, 5, kSidePanelLeft, 35)) return false;
        // The replay panel's buttons stay up with it, so its picture must too.
        if ((gOpenPanels & PANEL_REPLAY) && !DrawShapeFrame(&gScreenPane, s, 6, kSidePanelLeft, 35)) return false;
    }
    DrawCurrentButtons();
    // The log's text lies on the panel picture, so it follows both the panel and the buttons.
    if (gOpenPanels & PANEL_CHAT) DrawChatLog(7);
    return true;
}

void DrawMainButtonBackground(int index) {
    if (index < 0 || index > 41) return;
    const Hotspot& h = gMainButtons[index];
    // The pane is the button's rectangle with a small margin, held inside the screen. For button 1
    // it runs from (608, 27) to (638, 56).
    RasterPane pane{&gMainBufferWindow, std::max(0, h.x1 - 2), std::max(0, h.y1 - 4), std::min(639, h.x2 + 6),
                    std::min(479, h.y2 + 3)};
    const ShapeSheet* s = &gMainButtonShapes;
    // Takes screen coordinates and makes them relative to the pane, so the whole picture keeps its
    // place while the pane limits what is painted. For button 1 the right bar at (600, 35) is
    // drawn at (-8, 8).
    auto at = [&](int frame, int x, int y) { DrawShapeFrame(&pane, s, frame, x - pane.x0, y - pane.y0); };
    if (index >= 14 && index <= 19) {
        at(4, kSidePanelLeft, 35);
    } else if (index >= 20 && index <= 26) {
        at(5, kSidePanelLeft, 35);
    } else if (index >= 27 && index <= 34) {
        at(7, kMapLeft, kChatPanelTop);
    } else {
        at(0, 0, 0);
        at(2, 600, 35);
        // The quit button reaches down into the bottom bar.
        at(3, 0, 439);
    }
}

void DrawChatRecipientFlag(int index) {
    if (index < 29 || index > 31) return;
    const Hotspot& h = gMainButtons[index];
    // ShowChatPanelButtons writes the player into the shape as 84 + player, and it is read back
    // here: 86 is player 2. Nations count from 1 and flag frames from 0, hence the -1 below;
    // nation 0 has no flag.
    if (h.shape < 84 || h.shape > 87) return;
    const int nation = gScenario.players[h.shape - 84].nations[0];
    if (nation) DrawShapeFrame(&gScreenPane, &gFlagShapes, nation - 1, h.x1 + 29, h.y1 + 4);
}

// ---------------------------------------------------------------------------------------------------------
// The button states.

void ScreenUpdateMainButtons() {
    // The main table always, whichever table is current: the full-screen map and the panels over the map keep
    // their own records.
    const int32_t state = ScreenStateToDraw();
    // While a unit disembarks the whole bar is off. After the scenario's end only the strategic
    // map and button 12 work, and button 12 takes on the shape and text that the panels' close
    // buttons have.
    if (state == STATE_MAP_DISEMBARK) {
        for (int i = 1; i <= 13; i++) Enable(i, false);
    } else if (state == STATE_MAP_AFTER_END) {
        for (int i = 1; i <= 13; i++) Enable(i, false);
        Enable(7, true);
        B(12).shape = 63;
        B(12).text = 416;
        Enable(12, true);
    } else {
        // The whole bar is first set by whether the local user may act, then single buttons are
        // narrowed to what is possible. The order matters: the loop would overwrite the narrower
        // answers.
        const bool may = CanLocalUserAct();
        for (int i = 1; i <= 13; i++) Enable(i, may);
        // Puts the end-turn look back, which the branch above replaces.
        B(12).shape = 32;
        B(12).text = 47;
        if (may) {
            Enable(1, HasUnitWithOrders());
            Enable(2, CanUndoMove());
            Enable(8, IsEmailGame());
            Enable(9, IsNetworkGame());
            Enable(4, CanDeployUnits());
            Enable(18, !gStrategicMap);
        }
        // In a network game the chat button stays usable while it is another player's turn.
        if (IsNetworkGame()) Enable(9, true);
        Enable(10, may);
    }
    // The marks are taken from the game's switches each time, so whoever flips a switch has only
    // to call this function.
    Check(7, gStrategicMap);
    Check(6, gAirLayer);
    Check(18, gHexGridOn);
    Check(20, gSoundSettings.musicOn);
    Check(23, gSoundSettings.effectsOn);
    Check(17, gUnitsHidden);
    // The sound panel lies over the options panel, and some of their records share a rectangle,
    // such as 18 and 23. The covered ones must not take the click.
    if (gOpenPanels & PANEL_SOUND)
        for (int i = 14; i <= 19; i++) Enable(i, false);
    // A panel's record that is not shown takes no click.
    for (int i = 14; i <= 40; i++)
        if (!(B(i).flags & HS_VISIBLE)) Enable(i, false);
    // The records are brought up to date in any case, but drawn only if they are the ones on the
    // screen.
    if (MainTableCurrent()) DrawCurrentButtons();
}

bool ScreenIsEmailGame() { return gEmailGame != 0; }

// Asking with no active unit also withdraws the permission, so an old undo does not come back when
// a unit is selected later.
bool CanUndoMove() {
    if (!ActiveUnit()) {
        gUndoAllowed = 0;
        return false;
    }
    return gUndoAllowed != 0;
}

// A unit can mount or dismount only with transport of its own, before it has moved, and not while
// it is being carried. It counts as carried when its current equipment is its embarked transport.
bool CanToggleMount(const UnitRecord* unit) {
    if (!unit || !unit->organicTransport || !OwnUnit(unit)) return false;
    const bool embarked = unit->embarkedTransport && unit->currentEquipment == unit->embarkedTransport;
    return !embarked && !(unit->flags & UNIT_MOVED);
}

// The second argument is the equipment to switch to: 0 for a unit now in its embarked transport, 2
// for one that is not.
bool CanEmbarkOrDisembark(const UnitRecord* unit) {
    if (!OwnUnit(unit)) return false;
    const bool embarked = unit->embarkedTransport && unit->currentEquipment == unit->embarkedTransport;
    return CanSwitchEquipment(unit, embarked ? 0 : 2);
}

bool CanResupplyOwnUnit(const UnitRecord* unit) { return OwnUnit(unit) && CanResupplyUnit(unit); }
bool CanReplaceOwnUnit(const UnitRecord* unit) { return OwnUnit(unit) && CanReplaceUnit(unit); }

// The units deployment would list: the active player's units off the map that are not later reinforcements.
bool CanDeployUnits() { return BuildPlaceTable(gActivePlayer) > 0; }

// ---------------------------------------------------------------------------------------------------------
// The commands.

void HandleMainButton() {
    char path[260];
    switch (gActiveButton) {
        case 1:
            // SelectNextUnit can give -1, which is still stored as the active unit. The bar is
            // then updated, so the buttons that depend on a unit follow.
            gActiveUnit = int16_t(SelectNextUnit());
            if (gActivePlayer != -1 && gActiveUnit != -1) SetUnitActive(gActivePlayer, gActiveUnit, false);
            ScreenUpdateMainButtons();
            break;
        case 2:
            // The undo button is switched off only outside the full-screen map, which does not
            // show it.
            if (UnitRecord* u = ActiveUnit()) {
                AbortUnitMove(u, false);
                if (!gFullScreenMap) {
                    Enable(2, false);
                    ScreenUpdateMainButtons();
                }
            }
            break;
        case 3: SetGameState(STATE_PURCHASE, true); break;
        case 4:
            gDeployFromTurnStart = 0;
            SetGameState(STATE_DEPLOY, true);
            break;
        case 5: SetGameState(STATE_ROSTER, true); break;
        case 6:
            gAirLayer = !gAirLayer;
            SetMapLayer(gAirLayer);
            ScreenUpdateMainButtons();
            break;
        case 7:
            ToggleStrategicMap();
            ScreenUpdateMainButtons();
            break;
        case 8:
            ProgramPath("v2last.rpy", path);
            PlayReplay(path, false, true);
            break;
        case 9: ToggleChatPanel(); break;
        case 10: ToggleSidePanel(SIDE_OPTIONS); break;
        case 11: ToggleFullScreenMap(); break;
        case 12: EndTurnCommand(); break;
        case 13:
            // The mode is remembered before the state changes, so that the quit menu can lead back
            // to it.
            gLoadSaveReturnMode = gGameMode;
            SetGameState(STATE_QUIT_MENU, true);
            break;
        case 14: ShowTurnInfoPanel(); break;
        case 15: SetGameState(STATE_HELP, true); break;
        case 16: ToggleSidePanel(SIDE_SOUND); break;
        case 17:
            ToggleUnitsHidden();
            ScreenUpdateMainButtons();
            break;
        case 18:
            ToggleHexGrid();
            ScreenUpdateMainButtons();
            break;
        case 19: ToggleSidePanel(SIDE_OPTIONS); break;
        case 26: ToggleSidePanel(SIDE_SOUND); break;
        case 35: SetGameState(STATE_LOAD, true); break;
        case 36:
            ProgramPath("vornak2.rpy", path);
            PlayReplay(path, true, true);
            break;
        case 37: gReplayAbort = 1; break;
        case 38: ReplayNextTurn(); break;
        case 39: ReplayPreviousTurn(); break;
        case 40: ToggleSidePanel(SIDE_REPLAY); break;
        case 42: SetGameState(STATE_EDIT_MENU, true); break;
        case 43: ToggleFloatingUnitInfo(); break;
        case 44:
            gFogOfWar = !gFogOfWar;
            // Spotting is worked out again for the active player before the objects are drawn,
            // because the fog switch alters what is to be shown.
            InitSpotting(gActivePlayer);
            DrawAllObjectsOnMap(0, 1);
            RedrawAll(true);
            break;
        default: break;
    }
}

// Ending a turn takes one of three ways: leaving the map shown after the scenario's end, saving
// the turn for an email game, or passing to the next player on this machine or the network. The
// panels and the strategic map are dealt with first, while the old turn is still current.
void EndTurnCommand() {
    CloseSidePanels();
    if (gStrategicMap) ToggleStrategicMap();
    if (gGameMode == STATE_MAP_AFTER_END) {
        LeaveScenarioEndMap();
    } else if (IsEmailGame()) {
        // The turn goes on at the next player's machine: here the seat is only marked done and the turn file
        // is saved; no automatic save.
        MarkEmailTurnDone();
        gLoadSaveReturnMode = gGameMode;
        SetGameState(STATE_SAVE, true);
    } else {
        // The automatic save comes before the turn passes on, so it holds the position at the end
        // of this player's turn. Network games are not saved here.
        if (!IsNetworkGame()) AutoSaveGame();
        // A result of -1 means the turn was not handed on within this round, and a new one is
        // started.
        if (EndPlayerTurn(false) == -1) StartNewTurn(1, false);
    }
    ScreenUpdateMainButtons();
}

// From the start screen this ends the program. From elsewhere it reports the local player's
// leaving first and then goes back to the start screen.
void QuitToStartScreen() {
    if (gGameMode == STATE_START) {
        endgame(__LINE__, "MainScreen");
        return;
    }
    MessagePlayerQuit(gLocalPlayer);
    SetGameState(STATE_START, true);
}

// ---------------------------------------------------------------------------------------------------------
// The panels.

void ShowOptionsPanelButtons(bool show) { Show(14, 19, show); }

// Options and sound records overlap, so opening this panel hides the options records beneath.
// Hiding it does not bring them back; ToggleSidePanel does that if the options panel is still
// open.
void ShowSoundPanelButtons(bool show) {
    if (show && (gOpenPanels & PANEL_OPTIONS)) ShowOptionsPanelButtons(false);
    Show(20, 26, show);
}

void ShowReplayPanelButtons(bool show) {
    if (show && (gOpenPanels & PANEL_OPTIONS)) ShowOptionsPanelButtons(false);
    Show(35, 40, show);
}

void ShowChatPanelButtons(bool show) {
    Show(27, 34, show);
    if (!show) return;
    // The recipients are hidden first and then handed out from 29 on to the active players other
    // than the local one. With four active players and player 1 local, records 29, 30 and 31 get
    // shapes 84, 86 and 87. With two players only record 29 shows.
    for (int i = 29; i <= 31; i++) {
        Show(i, i, false);
        Enable(i, false);
    }
    int next = 29;
    for (int p = 0; p < 4 && next <= 31; p++) {
        if (!gPlayerSlots[p].active || p == int(gLocalPlayer)) continue;
        B(next).shape = int16_t(84 + p);
        Show(next, next, true);
        Enable(next, true);
        next++;
    }
}

// Starts with the panel records off, then enables those of the side panel on top: sound before
// replay before options. The chat records are handled apart. gOpenPanels must already hold the new
// state.
void EnablePanelButtons() {
    for (int i = 14; i <= 40; i++) Enable(i, false);
    if (gOpenPanels & PANEL_SOUND) {
        for (int i = 20; i <= 26; i++) Enable(i, true);
    } else if (gOpenPanels & PANEL_REPLAY) {
        for (int i = 35; i <= 40; i++) Enable(i, true);
    } else if (gOpenPanels & PANEL_OPTIONS) {
        for (int i = 14; i <= 19; i++) Enable(i, true);
        Check(17, gUnitsHidden);
        // The hex grid button has no use while the strategic map is up.
        if (gStrategicMap) Enable(18, false);
    }
    if (gOpenPanels & PANEL_CHAT) {
        for (int i : {27, 28, 33, 34}) Enable(i, true);
        // Only the recipients handed out to a player.
        for (int i = 29; i <= 31; i++) Enable(i, (B(i).flags & HS_VISIBLE) != 0);
    }
}

// Opens the panel if its bit is clear and closes it if set. The panel number selects both its bit
// and its picture, frame 4 + panel, matching the frames in DrawMainFrame.
void ToggleSidePanel(int panel) {
    if (panel < SIDE_OPTIONS || panel > SIDE_REPLAY) return;
    // The chat panel goes first, as it spans the map's width and would lie under the sliding
    // panel.
    CloseChatPanelAndLoop();
    const uint16_t bit = uint16_t(1u << panel);
    const bool closing = (gOpenPanels & bit) != 0;
    const int frame = 4 + panel;
    const int first = panel == SIDE_OPTIONS ? 14 : panel == SIDE_SOUND ? 20 : 35;
    const int last = panel == SIDE_OPTIONS ? 19 : panel == SIDE_SOUND ? 26 : 40;
    if (closing) {
        if (panel == SIDE_OPTIONS) {
            ShowOptionsPanelButtons(false);
        } else {
            // Closing the sound or replay panel uncovers the options panel if that is still open,
            // so its buttons come back.
            Show(first, last, false);
            if (gOpenPanels & PANEL_OPTIONS) ShowOptionsPanelButtons(true);
        }
    }
    // Cleared before the slide, so that DrawMainFrame does not paint the closing panel at its
    // resting place. An opening panel gets its bit only after the slide.
    gOpenPanels &= uint16_t(~bit);
    // The map may widen only when no options panel is left underneath; otherwise its edge stays at
    // 564.
    const bool viewportFollows = closing && !(gOpenPanels & PANEL_OPTIONS);
    int left = closing ? kSidePanelLeft + kSidePanelWidth : kSidePanelLeft;
    // Over the full-screen map nothing slides and the viewport stays whole; leaving it fits the viewport.
    for (int offset = 0; offset < kSidePanelWidth + 8 && !gFullScreenMap; offset += 8) {
        // Offsets run 0, 8, 16, 24, 32, 40 and the last is cut to 35, so the panel stops exactly
        // at its edge: left goes from 600 to 565 when opening and from 565 to 600 when closing.
        const int o = std::min(offset, kSidePanelWidth);
        left = closing ? kSidePanelLeft + o : kMapRight + 1 - o;
        {
            // The lock covers one whole step, from drawing to presenting, and is released before
            // the pause so that the drawing is not held up while sleeping.
            DrawLockGuard guard(DrawLock());
            if (closing && panel != SIDE_OPTIONS) DrawMainFrame();
            if (viewportFollows) {
                SetViewport(kMapLeft, kMapTop, left - 1, gViewRect.bottom, false);
                MapWindowAgain();
            }
            // At left 600 the panel is wholly off the map and the pane would be empty.
            if (left <= kMapRight && MainTableCurrent()) {
                const RasterPane pane{&gMainBufferWindow, left, kMapTop, kMapRight, kMapBottom};
                DrawShapeFrame(&pane, &gMainButtonShapes, frame, 0, 0);
                for (int i = first; i <= last; i++)
                    DrawButtonShapeAt(&pane, i, gMainButtons[i].x1 - kSidePanelLeft, gMainButtons[i].y1 - kMapTop);
            }
            ShowFrame();
        }
        PlatSleep(kSlideStepMs);
    }
    // Sets the final edge, 564 after opening and 599 after closing, and moves the map record with
    // it. An options panel that stays open has already set the edge.
    if (!(gOpenPanels & PANEL_OPTIONS) && !gFullScreenMap) {
        SetViewport(kMapLeft, kMapTop, left - 1, gViewRect.bottom, false);
        B(0).x2 = int16_t(gViewRect.right);
    }
    if (!closing) {
        gOpenPanels |= bit;
        if (panel == SIDE_OPTIONS)
            ShowOptionsPanelButtons(true);
        else if (panel == SIDE_SOUND)
            ShowSoundPanelButtons(true);
        else
            ShowReplayPanelButtons(true);
    } else if (panel == SIDE_OPTIONS) {
        // Closing the options panel takes the panels opened from it along, both their records and
        // their bits.
        Show(20, 26, false);
        Show(35, 40, false);
        gOpenPanels &= uint16_t(~(PANEL_SOUND | PANEL_REPLAY));
    }
    // Needs the bits and the visible flags in their final state: this enables the panel's records,
    // and ScreenUpdateMainButtons then disables those that are not visible.
    EnablePanelButtons();
    ScreenUpdateMainButtons();
    RedrawAll(true);
    RefreshHoverAfterPanel();
}

void CloseSidePanels() {
    if (gOpenPanels & (PANEL_OPTIONS | PANEL_SOUND | PANEL_REPLAY)) ToggleSidePanel(SIDE_OPTIONS);
}

void ToggleChatPanel() {
    const bool opening = !(gOpenPanels & PANEL_CHAT);
    if (opening) {
        gGotChatMessage = 0;
        if (gOpenPanels & PANEL_OPTIONS) {
            // Dropping the other bits first leaves one panel to slide out. ToggleSidePanel calls
            // back to close the chat panel, but the chat bit is not set yet, so the call does not
            // come round again.
            gOpenPanels &= uint16_t(~(PANEL_SOUND | PANEL_REPLAY));
            ToggleSidePanel(SIDE_OPTIONS);
        } else if (gOpenPanels & PANEL_SOUND) {
            gOpenPanels &= uint16_t(~PANEL_REPLAY);
            ToggleSidePanel(SIDE_SOUND);
        } else if (gOpenPanels & PANEL_REPLAY) {
            ToggleSidePanel(SIDE_REPLAY);
        }
    } else {
        ShowChatPanelButtons(false);
    }
    int top = opening ? kChatPanelTop : kMapBottom + 1;
    for (int offset = 0; offset < kChatPanelHeight + 8 && !gFullScreenMap; offset += 8) {
        // The top moves 8 pixels a step, from 439 to 334 when opening and back when closing; the
        // last offset, 112, is cut to the panel's height of 105.
        const int o = std::min(offset, kChatPanelHeight);
        top = opening ? kMapBottom + 1 - o : kChatPanelTop + o;
        {
            DrawLockGuard guard(DrawLock());
            // Forces the frame to be painted at each step, since DrawMainFrameIfDirty clears the
            // flag.
            gRedraw = 1;
            DrawMainFrameIfDirty();
            if (top <= kMapBottom) {
                const RasterPane pane{&gMainBufferWindow, kMapLeft, top, kMapRight, kMapBottom};
                DrawShapeFrame(&pane, &gMainButtonShapes, 7, 0, 0);
            }
            // The map is fitted to end just above the moving edge and drawn last. While closing,
            // the frame still shows the panel at rest, and the map covers the part above the edge.
            SetViewport(kMapLeft, kMapTop, gViewRect.right, top - 1, false);
            MapWindowAgain();
            ShowFrame();
        }
        PlatSleep(kSlideStepMs);
    }
    if (!gFullScreenMap) {
        SetViewport(kMapLeft, kMapTop, gViewRect.right, top - 1, false);
        B(0).y2 = int16_t(gViewRect.bottom);
    }
    if (opening)
        gOpenPanels |= PANEL_CHAT;
    else
        gOpenPanels &= uint16_t(~PANEL_CHAT);
    // The order matters: the chat records have to be visible before ScreenUpdateMainButtons runs,
    // because it disables panel records that are not.
    EnablePanelButtons();
    ShowChatPanelButtons(opening);
    ScreenUpdateMainButtons();
    RedrawAll(true);
    RefreshHoverAfterPanel();
}

void CloseChatPanelAndLoop() {
    // Set even when no chat panel is open, so a chat entry in progress is told to finish.
    gChatEntryDone = 1;
    if (gOpenPanels & PANEL_CHAT) ToggleChatPanel();
}

// The records under the pointer have changed although the mouse has not moved. The highlight is
// dropped and a mouse move is played at the same place; if no record takes it, the old help text
// goes.
void RefreshHoverAfterPanel() {
    RefreshMapHover();
    SetHighlightedButton(-1);
    if (!scanbuttons(WM_MOUSEMOVE, gMouseX, gMouseY)) HideHelpText();
}

void ToggleFullScreenMap() {
    gDirtyAll = 1;
    if (!gFullScreenMap) {
        gSavedFloatingInfo = gFloatingUnitInfo;
        gFloatingUnitInfo = 1;
        // The flag is set before InitMainScreen, which chooses the button table by it. The
        // viewport is saved before SetViewport replaces it with the whole screen.
        gFullScreenMap = 1;
        gSavedViewport = gViewRect;
        gSavedPanels = gOpenPanels;
        InitMainScreen();
        SetViewport(0, 0, 639, 479, false);
        // No page's stored x matches any longer, so the map is copied again on both pages after
        // the change of size.
        gPageScroll[0] = gPageScroll[1] = -1;
        RedrawAll(true);
    } else {
        gFullScreenMap = 0;
        InitMainScreen();
        // InitMainScreen has just fitted the viewport to the panels; this puts back the one in use
        // before, which holds as long as the panels are the same.
        SetViewport(gSavedViewport.left, gSavedViewport.top, gSavedViewport.right, gSavedViewport.bottom, false);
        // Panels opened or closed meanwhile (the end-turn key closes them) leave the saved viewport behind.
        if (gOpenPanels != gSavedPanels) FitViewportToPanels();
        B(0).x2 = int16_t(gViewRect.right);
        B(0).y2 = int16_t(gViewRect.bottom);
        gFloatingUnitInfo = gSavedFloatingInfo;
        gPageScroll[0] = gPageScroll[1] = -1;
        RedrawAll(true);
    }
    RefreshHoverAfterPanel();
}

void ToggleFloatingUnitInfo() { gFloatingUnitInfo = !gFloatingUnitInfo; }

void ToggleUnitsHidden() {
    gUnitsHidden = !gUnitsHidden;
    if (gUnitsHidden) {
        BuildOccupancyGrid();
        // Order matters when hiding: the ground saved under the units is put back, the overlay is
        // drawn on it, and only then are the backgrounds saved again, so they include the overlay
        // and no units.
        RestoreAllObjectBackgrounds();
        if (gMapOverlayHook) gMapOverlayHook();
        SaveAllObjectBackgrounds();
        gRedraw = 1;
        gMapMoved = 1;
    } else {
        DrawAllObjectsOnMap(0, 1);
    }
}

// Scales a point on the strategic map to a pixel of the full map and asks for its hex. A point
// outside the rectangle, or an empty rectangle, gives false and leaves the outputs alone. Either
// output may be null.
bool StrategicPointToHex(int x, int y, int* column, int* row) {
    const ViewRect& r = gStrategicRect;
    const int w = r.right - r.left + 1, h = r.bottom - r.top + 1;
    if (w <= 0 || h <= 0 || x < r.left || x > r.right || y < r.top || y > r.bottom) return false;
    int c = 0, k = 0;
    // Multiplied before dividing, to keep the precision of whole numbers: 125 pixels into a
    // strategic map 500 wide, for a map 2000 wide, gives 125 * 2000 / 500 = 500.
    if (!MapPixelToHex((x - r.left) * gMapPixelWidth / w, (y - r.top) * gMapPixelHeight / h, &c, &k)) return false;
    if (column) *column = c;
    if (row) *row = k;
    return true;
}

// Uses the same scaling as StrategicPointToHex but centres on the pixel itself, so the view is not
// snapped to a hex.
bool CentreViewOnStrategicPoint(int x, int y) {
    const ViewRect& r = gStrategicRect;
    const int w = r.right - r.left + 1, h = r.bottom - r.top + 1;
    if (w <= 0 || h <= 0 || x < r.left || x > r.right || y < r.top || y > r.bottom) return false;
    CentreViewOnPixel((x - r.left) * gMapPixelWidth / w, (y - r.top) * gMapPixelHeight / h);
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// The volume sliders.

int MusicThumbToLevel() { return ThumbLevel(B(21).y1, kMusicTop, kMusicTrackEnd, 178); }
int EffectsThumbToLevel() { return ThumbLevel(B(24).y1, kEffectsTop, kEffectsTrackEnd, 353); }

void ClickVolumeTrack() {
    // Records 22 and 25 are the tracks, 21 and 24 their thumbs.
    const bool music = gActiveButton == 22;
    if (!music && gActiveButton != 25) return;
    const int thumb = music ? 21 : 24;
    int top = gMouseY;
    // The thumb's top goes to the clicked height unless its 8 pixels would pass the track's end: a
    // music click at 180 would reach 188, beyond 183, so the top becomes 175.
    if (music && top + kThumbHeight > kMusicTrackEnd) top = kMusicLowest;
    if (!music && top + kThumbHeight > kEffectsTrackEnd) top = kEffectsLowest;
    B(thumb).y1 = int16_t(top);
    B(thumb).y2 = int16_t(top + kThumbHeight);
    ApplyThumbLevel(thumb);
    RedrawAll(true);
}

// Runs as the thumb's hover handler and acts only while the left button is down.
void DragVolumeThumb() {
    const int thumb = gActiveButton;
    if ((thumb != 21 && thumb != 24) || !gMouseLeftDown) return;
    // The background is repainted before the record moves, because DrawMainButtonBackground works
    // from the record's present rectangle. Afterwards the old thumb would stay on the screen.
    if (MainTableCurrent()) DrawMainButtonBackground(thumb);
    // The thumb follows the pointer within its track: for music a mouse y of 60 gives 74 and one
    // of 300 gives 175.
    const int top = thumb == 21 ? std::clamp(int(gMouseY), kMusicTop, kMusicLowest)
                                : std::clamp(int(gMouseY), kEffectsTop, kEffectsLowest);
    B(thumb).y1 = int16_t(top);
    B(thumb).y2 = int16_t(top + kThumbHeight);
    ApplyThumbLevel(thumb);
    if (MainTableCurrent()) DrawButton(thumb);
}

// Places the thumbs from the saved settings without touching the levels or the volumes. It fills
// the table first, since it may run before the screen has been set up.
void InitVolumeThumbs() {
    FillMainButtons();
    PlaceThumb(24, gSoundSettings.effectsPercent);
    PlaceThumb(21, gSoundSettings.musicPercent);
}

// Moves the thumbs and sets the volumes from the stored levels. The levels are not read back from
// the thumbs, so they stay exactly as stored.
void SetVolumeThumbsFromLevels() {
    PlaceThumb(21, gMusicLevel * 10);
    PlaceThumb(24, gEffectsLevel * 10);
    SetMusicVolumePercent(gMusicLevel * 10);
    SetEffectsVolumePercent(gEffectsLevel * 10);
}

void ToggleMusic() {
    // The setting is flipped before the music call, so the music code finds the new value.
    gSoundSettings.musicOn = !gSoundSettings.musicOn;
    if (gSoundSettings.musicOn)
        RestartMusicTrack();
    else
        StopMusicAndVoice();
    ScreenUpdateMainButtons();
}

void ToggleSoundEffects() {
    gSoundSettings.effectsOn = !gSoundSettings.effectsOn;
    ScreenUpdateMainButtons();
}

void HookUpMainScreen() {
    // The hooks can be called before the screen is first shown, and ScreenUpdateMainButtons does
    // not fill the table itself.
    FillMainButtons();
    gWorldHooks.updateMainButtons = ScreenUpdateMainButtons;
    gWorldHooks.isEmailGame = ScreenIsEmailGame;
}
