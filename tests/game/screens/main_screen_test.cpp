// The main map screen's button bar, its panels and sliders and the end of a turn, pressed at screen positions.
#include <cstdlib>

#include "BattleScreen.h"
#include "TempDir.h"
#include "saves/Saves.h"
#include "screens/MainScreen.h"
#include "shell/Font.h"
#include "shell/Gui.h"
#include "shell/Text.h"
#include "view/Object.h"
#include "view/Shading.h"
#include "world/CompleteMove.h"
#include "world/EmailTurn.h"
#include "world/Move.h"
#include "shell/Hotspot.h"

namespace {
struct MainScreen : BattleScreen {
    // The battle on its map: past the first player's turn-start panel.
    void SetUp() override {
        BattleScreen::SetUp();
        StartBattle("bridgehead");
        ToMap();
    }
    void TearDown() override {
        // Panels and switches the next battle should not find.
        if (gFullScreenMap) ToggleFullScreenMap();
        if (gOpenPanels & PANEL_CHAT) ToggleChatPanel();
        CloseSidePanels();
        if (gStrategicMap) ToggleStrategicMap();
        gEmailGame = 0;
        gNetworkGame = 0;
        gLocalPlayer = 255;
    }
    static void ToMap() {
        if (gGameMode == STATE_TURN_START) Key(VK_ESCAPE);
        if (gGameMode != STATE_MAP) SetGameState(STATE_MAP, true);
        Pump();
    }
    static void Press(int index) {
        const Hotspot& h = gMainButtons[index];
        Click((h.x1 + h.x2) / 2, (h.y1 + h.y2) / 2);
    }
    static bool Enabled(int index) { return (gMainButtons[index].flags & HS_ENABLED) != 0; }
    static bool Visible(int index) { return (gMainButtons[index].flags & HS_VISIBLE) != 0; }
    static void Look(const char* name) {
        if (const char* dir = std::getenv("VK_LOOK_DIR")) Put(std::string(dir) + "/" + name + ".bmp", Screenshot());
    }
};
}  // namespace

TEST_F(MainScreen, LooksAsAMapScreenWithItsBarAndPanels) {
    ASSERT_EQ(gGameMode, STATE_MAP);
    Look("map");
    // Each command's help beside it, the bar's own text.
    Move(621, 372);
    EXPECT_EQ(gHelpButton, 12);
    EXPECT_STREQ(gHelpTexts[0].text, GetText(TEXT_GUI, 47));
    Look("help");
    Press(10);
    EXPECT_EQ(gOpenPanels, PANEL_OPTIONS);
    Look("options");
    Press(16);
    EXPECT_EQ(gOpenPanels, PANEL_OPTIONS | PANEL_SOUND);
    Look("sound");
    Press(10);
    // The chat panel of a network game, with a recipient for the other seat.
    gNetworkGame = 1;
    gLocalPlayer = uint8_t(gActivePlayer);
    SetGameState(STATE_HELP, false);
    SetGameState(STATE_MAP, true);
    Press(9);
    ASSERT_EQ(gOpenPanels, PANEL_CHAT);
    EXPECT_EQ(gViewRect.bottom, 333);
    int recipients = 0;
    for (int i = 29; i <= 31; i++)
        if (Visible(i)) {
            EXPECT_NE(gMainButtons[i].shape - 84, gActivePlayer);
            EXPECT_TRUE(gPlayerSlots[gMainButtons[i].shape - 84].active);
            recipients++;
        }
    EXPECT_EQ(recipients, 1);
    Look("chat");
    Press(34);
    EXPECT_EQ(gOpenPanels, 0);
    EXPECT_EQ(gViewRect.bottom, 438);
    gNetworkGame = 0;
    gLocalPlayer = 255;
    SetGameState(STATE_MAP_AFTER_END, true);
    Look("ended");
    SetGameState(STATE_MAP, true);
    Press(11);
    Look("fullscreen");
}

namespace {
enum class Mode { HotSeat, Email, Network };
enum class Act { May, MayNot };
// Button states by the bar's rules. `bar` is buttons 1..13, '1' enabled; the battle stands at a turn's start with
// units that still have orders, no move to undo and nobody waiting for deployment. `grid` is button 18 of the
// open options panel: 1 enabled, 0 disabled, -1 the rules leave it as it was.
struct StateRow {
    int32_t state;
    Mode mode;
    Act act;
    bool strategic;
    const char* bar;
    int grid;
};
const StateRow kStateRows[] = {
    // May act: every command, with next unit following the units with orders, undo the undo permission, e-mail
    // replay the e-mail game, chat the network game, and the grid switch the tactical view.
    {STATE_MAP, Mode::HotSeat, Act::May, false, "1010111001111", 1},
    {STATE_MAP, Mode::HotSeat, Act::May, true, "1010111001111", 0},
    {STATE_MAP, Mode::Email, Act::May, false, "1010111101111", 1},
    {STATE_MAP, Mode::Network, Act::May, false, "1010111011111", 1},
    {STATE_MAP, Mode::Network, Act::May, true, "1010111011111", 0},
    // May not act: nothing, except the chat of a network game.
    {STATE_MAP, Mode::Network, Act::MayNot, false, "0000000010000", -1},
    {STATE_MAP, Mode::HotSeat, Act::MayNot, false, "0000000000000", -1},
    // Choosing a landing hex: the bar rests, chat too.
    {STATE_MAP_DISEMBARK, Mode::HotSeat, Act::May, false, "0000000000000", -1},
    {STATE_MAP_DISEMBARK, Mode::Network, Act::May, false, "0000000000000", -1},
    // After the scenario's end: the strategic map and the leave button, whoever may act.
    {STATE_MAP_AFTER_END, Mode::HotSeat, Act::May, false, "0000001000010", -1},
    {STATE_MAP_AFTER_END, Mode::Network, Act::MayNot, true, "0000001000010", -1},
    {STATE_MAP_AFTER_END, Mode::Email, Act::May, false, "0000001000010", -1},
};

int OtherSeat(int player) {
    for (int p = 0; p < 4; p++)
        if (p != player && gPlayerSlots[p].active) return p;
    return -1;
}
}  // namespace

TEST_F(MainScreen, ButtonStatesFollowStateActingSeatPlayModeAndView) {
    const int active = gActivePlayer;
    ASSERT_GE(OtherSeat(active), 0);
    ASSERT_TRUE(HasUnitWithOrders());
    for (const UnitRecord& u : gUnitTable[active]) ASSERT_FALSE(u.state == 1 && u.arrivalTurn == 0);
    for (const StateRow& row : kStateRows) {
        SCOPED_TRACE(testing::Message() << "state " << row.state << " mode " << int(row.mode) << " act " << int(row.act)
                                        << " strategic " << row.strategic);
        // The options panel open, so that its grid switch is shown.
        SetGameState(STATE_MAP, true);
        if (!(gOpenPanels & PANEL_OPTIONS)) Press(10);
        ASSERT_TRUE(gOpenPanels & PANEL_OPTIONS);
        gEmailGame = row.mode == Mode::Email;
        gNetworkGame = row.mode == Mode::Network;
        gLocalPlayer = row.mode == Mode::Network ? uint8_t(row.act == Act::May ? active : OtherSeat(active)) : 255;
        gPlayerSlots[active].computer = row.mode != Mode::Network && row.act == Act::MayNot;
        if (bool(gStrategicMap) != row.strategic) ToggleStrategicMap();
        SetGameState(STATE_HELP, false);
        SetGameState(row.state, true);
        std::string bar;
        for (int i = 1; i <= 13; i++) bar += Enabled(i) ? '1' : '0';
        EXPECT_EQ(bar, row.bar);
        if (row.grid >= 0) {
            EXPECT_EQ(Enabled(18), row.grid == 1);
        }
        EXPECT_EQ((gMainButtons[7].flags & HS_CHECKED) != 0, row.strategic);
        const bool ended = row.state == STATE_MAP_AFTER_END;
        EXPECT_EQ(gMainButtons[12].shape, ended ? 63 : 32);
        EXPECT_EQ(gMainButtons[12].text, ended ? 416 : 47);
        gPlayerSlots[active].computer = 0;
    }
    SetGameState(STATE_MAP, true);
}

TEST_F(MainScreen, AfterTheScenarioEndOnlyTheStrategicMapAndTheLeaveButtonAct) {
    SetGameState(STATE_MAP_AFTER_END, true);
    const int16_t unit = gActiveUnit;
    for (int i = 1; i <= 13; i++) {
        if (i == 7 || i == 12) continue;
        SCOPED_TRACE(i);
        Press(i);
        EXPECT_EQ(gGameMode, STATE_MAP_AFTER_END);
        EXPECT_EQ(gOpenPanels, 0);
        EXPECT_EQ(gActiveUnit, unit);
        EXPECT_FALSE(gFullScreenMap);
    }
    Press(7);
    EXPECT_TRUE(gStrategicMap);
    Press(7);
    EXPECT_FALSE(gStrategicMap);
    // Leaving the ended battle: the start screen outside a campaign.
    Press(12);
    EXPECT_EQ(gGameMode, STATE_START);
}

TEST_F(MainScreen, InStateThreeNoCommandActs) {
    SetGameState(STATE_MAP_DISEMBARK, true);
    const int16_t unit = gActiveUnit;
    const uint16_t turn = gTurn;
    for (int i = 1; i <= 13; i++) {
        SCOPED_TRACE(i);
        Press(i);
        EXPECT_EQ(gGameMode, STATE_MAP_DISEMBARK);
        EXPECT_EQ(gOpenPanels, 0);
        EXPECT_FALSE(gStrategicMap);
    }
    EXPECT_EQ(gActiveUnit, unit);
    EXPECT_EQ(gTurn, turn);
}

TEST_F(MainScreen, UndoPutsTheMovedUnitBackAndThenRestsUntilTheNextMove) {
    UnitRecord* u = GetUnit(gActivePlayer, gActiveUnit);
    ASSERT_NE(u, nullptr);
    EXPECT_FALSE(Enabled(2));
    const int x0 = u->x, y0 = u->y;
    // A hex of its range next to it, reached by the move rules (the map clicks are another module's).
    bool moved = false;
    for (int dx = -2; dx <= 2 && !moved; dx++)
        for (int dy = -2; dy <= 2 && !moved; dy++) {
            const int x = x0 + dx, y = y0 + dy;
            if ((dx || dy) && x >= 0 && y >= 0 && GetMovePointsAt(0, x, y) != 255 && GetMovePointsAt(0, x, y) > 0)
                moved = MoveUnitCompleteNoShow(u, x, y, false) == 1 && gUndoAllowed;
        }
    ASSERT_TRUE(moved);
    Pump();
    ASSERT_TRUE(u->x != x0 || u->y != y0);
    EXPECT_TRUE(Enabled(2));
    Press(2);
    EXPECT_EQ(int(u->x), x0);
    EXPECT_EQ(int(u->y), y0);
    EXPECT_FALSE(Enabled(2));
    // Choosing the next unit gives nothing to undo either.
    Press(1);
    EXPECT_FALSE(Enabled(2));
}

TEST_F(MainScreen, WithoutAnActiveUnitThereIsNoUndo) {
    UnitRecord* u = GetUnit(gActivePlayer, gActiveUnit);
    ASSERT_NE(u, nullptr);
    const int x0 = u->x, y0 = u->y;
    // A permission left over from a unit no longer selected.
    gActiveUnit = -1;
    gUndoAllowed = 1;
    Press(6);  // the layer switch refreshes the bar
    EXPECT_FALSE(Enabled(2));
    EXPECT_EQ(gUndoAllowed, 0);
    Key('X');
    Press(2);
    EXPECT_EQ(int(u->x), x0);
    EXPECT_EQ(int(u->y), y0);
    EXPECT_EQ(gActiveUnit, -1);
    Press(6);
}

TEST_F(MainScreen, HotSeatEndTurnSavesAndHandsOverButANetworkOneMakesNoSave) {
    const int first = gActivePlayer, second = OtherSeat(first);
    ASSERT_GE(second, 0);
    const int saves = gAutoSaveRequests;
    Press(12);
    EXPECT_EQ(gAutoSaveRequests, saves + 1);
    EXPECT_EQ(gActivePlayer, second);
    EXPECT_TRUE(gPlayerSlots[first].done);
    ToMap();
    ASSERT_EQ(gGameMode, STATE_MAP);
    gNetworkGame = 1;
    gLocalPlayer = uint8_t(second);
    Pump();
    Press(12);
    EXPECT_EQ(gAutoSaveRequests, saves + 1);
    EXPECT_NE(gActivePlayer, second);
}

TEST_F(MainScreen, EmailEndTurnMarksTheSeatDoneAndOpensTheSaveScreenWithoutEndingTheTurn) {
    gEmailGame = 1;
    const int player = gActivePlayer;
    const uint16_t turn = gTurn;
    Press(10);  // a side panel open closes with the end of the turn
    ASSERT_TRUE(gOpenPanels & PANEL_OPTIONS);
    const int saves = gAutoSaveRequests;
    Press(12);
    EXPECT_EQ(gGameMode, STATE_SAVE);
    EXPECT_EQ(gSaveKind, SAVE_KIND_EMAIL) << "the save screen lists turn files";
    EXPECT_EQ(gOpenPanels, 0);
    // The turn is handed on by the machine that loads the file: here the seat is only done.
    EXPECT_EQ(gActivePlayer, player);
    EXPECT_EQ(gTurn, turn);
    EXPECT_TRUE(gPlayerSlots[player].done);
    EXPECT_EQ(gAutoSaveRequests, saves) << "no automatic save in an e-mail game";
    // The turn file carries the seat done, whatever led to the save.
    gPlayerSlots[player].done = 0;
    uint8_t seen = 0;
    auto write = [](void* c) {
        *static_cast<uint8_t*>(c) = gPlayerSlots[gActivePlayer].done;
        return true;
    };
    EXPECT_TRUE(WriteEmailTurn(write, &seen));
    EXPECT_EQ(seen, 1);
    // A save screen left without writing: the same player is back on the map.
    Key(VK_ESCAPE);
    EXPECT_EQ(gGameMode, STATE_MAP);
    EXPECT_EQ(gActivePlayer, player);
    gPlayerSlots[player].done = 0;
}

TEST_F(MainScreen, TheSoundPanelOpensOverTheOptionsAndClosesWithThem) {
    Press(10);
    EXPECT_EQ(gOpenPanels, PANEL_OPTIONS);
    EXPECT_EQ(gViewRect.right, 564);
    EXPECT_EQ(gMainButtons[0].x2, 564);
    for (int i = 14; i <= 19; i++) EXPECT_TRUE(Visible(i) && Enabled(i)) << i;
    Press(16);
    EXPECT_EQ(gOpenPanels, PANEL_OPTIONS | PANEL_SOUND);
    for (int i = 14; i <= 19; i++) EXPECT_FALSE(Visible(i) || Enabled(i)) << i;
    for (int i = 20; i <= 26; i++) EXPECT_TRUE(Visible(i) && Enabled(i)) << i;
    // The bar's options button closes both.
    Press(10);
    EXPECT_EQ(gOpenPanels, 0);
    for (int i = 14; i <= 26; i++) {
        EXPECT_FALSE(Visible(i) || Enabled(i)) << i;
        EXPECT_TRUE(gMainButtons[i].flags & HS_HOVER_THROUGH) << i;
    }
    EXPECT_EQ(gViewRect.right, 599);
    EXPECT_EQ(gMainButtons[0].x2, 599);
    // The sound panel's own close button gives the options back.
    Press(10);
    Press(16);
    Press(26);
    EXPECT_EQ(gOpenPanels, PANEL_OPTIONS);
    for (int i = 14; i <= 19; i++) EXPECT_TRUE(Visible(i) && Enabled(i)) << i;
    Press(19);
    EXPECT_EQ(gOpenPanels, 0);
}

TEST_F(MainScreen, VolumeThumbsGiveLevelsByTheirBands) {
    Press(10);
    Press(16);
    ASSERT_TRUE(gOpenPanels & PANEL_SOUND);
    // A thumb dragged below its track stops at its lowest place, which is level 1, not 0; a top on the edge of two
    // bands takes the higher level.
    struct Drag {
        int thumb, toY, level, percent;
    };
    for (const Drag& d : {Drag{21, 300, 1, 10}, Drag{24, 470, 1, 10}, Drag{21, 10, 10, 100}, Drag{21, 138, 5, 50},
                          Drag{21, 140, 4, 40}, Drag{24, 249, 10, 100}, Drag{24, 320, 4, 40}}) {
        SCOPED_TRACE(testing::Message() << d.thumb << " to " << d.toY);
        const Hotspot& t = gMainButtons[d.thumb];
        InputMouseMove((t.x1 + t.x2) / 2, (t.y1 + t.y2) / 2);
        InputMouseButton(false, true);
        InputMouseMove(582, d.toY);
        InputMouseButton(false, false);
        Pump();
        EXPECT_EQ(d.thumb == 21 ? gMusicLevel : gEffectsLevel, d.level);
        EXPECT_EQ(int(d.thumb == 21 ? gSoundSettings.musicPercent : gSoundSettings.effectsPercent), d.percent);
    }
    // A click on the track's foot puts the thumb where it still fits.
    Click(580, 183);
    EXPECT_EQ(gMainButtons[21].y1, 175);
    EXPECT_EQ(gMusicLevel, 1);
    Click(580, 357);
    EXPECT_EQ(gMainButtons[24].y1, 350);
    EXPECT_EQ(gEffectsLevel, 1);
    Click(580, 249);
    EXPECT_EQ(gEffectsLevel, 10);
}

TEST_F(MainScreen, HiddenButtonsTakeNoClick) {
    // The replay panel over the options leaves the grid switch's place uncovered but hidden.
    Press(10);
    ToggleSidePanel(SIDE_REPLAY);
    ASSERT_EQ(gOpenPanels, PANEL_OPTIONS | PANEL_REPLAY);
    ASSERT_FALSE(Visible(18));
    const uint8_t grid = gHexGridOn;
    Press(18);
    EXPECT_EQ(gHexGridOn, grid);
    Press(10);
    EXPECT_EQ(gOpenPanels, 0);
    // With every panel closed a click at a panel button's place is the map's.
    Press(16);
    EXPECT_EQ(gOpenPanels, 0);
}

TEST_F(MainScreen, TheBarRefreshKeepsToTheMainTableInTheFullScreenMap) {
    Press(11);
    ASSERT_TRUE(gFullScreenMap);
    EXPECT_EQ(gHotspotList, gFullScreenMapButtons);
    EXPECT_EQ(gViewRect.right, 639);
    Hotspot before[4];
    std::copy(gFullScreenMapButtons, gFullScreenMapButtons + 4, before);
    // Next unit by its key refreshes the bar while the full-screen table is current.
    Key('N');
    for (int i = 0; i < 3; i++) EXPECT_EQ(gFullScreenMapButtons[i].flags, before[i].flags) << i;
    // The strategic map from the full-screen table, then back to the frame with the viewport saved on entry.
    Click(622, 432);
    EXPECT_TRUE(gStrategicMap);
    Click(622, 432);
    EXPECT_FALSE(gStrategicMap);
    Click(622, 462);
    EXPECT_FALSE(gFullScreenMap);
    EXPECT_EQ(gHotspotList, gMainButtons);
    EXPECT_EQ(gViewRect.right, 599);
    EXPECT_EQ(gViewRect.bottom, 438);
    EXPECT_TRUE(Enabled(11) && Enabled(12));
}

TEST_F(MainScreen, ArrivalsAreAnnouncedOnceAndTheFirstArrivedUnitIsSelected) {
    const int p = gActivePlayer;
    int slot = -1;
    for (int s = kMaxUnits - 1; s >= 0 && slot < 0; s--)
        if (gUnitTable[p][s].state >= 2 && s != gActiveUnit) slot = s;
    ASSERT_GE(slot, 0);
    SetGameState(STATE_HELP, false);
    gArrivals[p].arrived = 1;
    gArrivals[p].arrivalSlots[0] = -1;
    gArrivals[p].arrivalSlots[1] = int16_t(slot);
    // The notice waits for its OK.
    InputMouseMove(430, 123);
    InputMouseButton(false, true);
    InputMouseButton(false, false);
    SetGameState(STATE_MAP, true);
    EXPECT_EQ(gGameMode, STATE_MAP);
    EXPECT_STREQ(gMessageBoxText, GetText(TEXT_GUI, 400));
    EXPECT_EQ(gArrivals[p].arrived, 0);
    EXPECT_EQ(gActiveUnit, slot);
    int x, y;
    EXPECT_TRUE(HexOnScreen(gUnitTable[p][slot].x, gUnitTable[p][slot].y, &x, &y));
    // Coming back to the map does not announce it again.
    gMessageBoxText[0] = 0;
    SetGameState(STATE_HELP, false);
    SetGameState(STATE_MAP, true);
    EXPECT_EQ(gMessageBoxText[0], 0);
}

TEST_F(MainScreen, OptionAndSoundSwitchesShowTheirStateAsCheckMarks) {
    Press(10);
    Press(17);
    EXPECT_TRUE(gUnitsHidden);
    EXPECT_TRUE(gMainButtons[17].flags & HS_CHECKED);
    // A redraw of the objects (as a selection makes) keeps them hidden.
    DrawAllObjectsOnMap(0, 1);
    for (const UnitRecord& u : gUnitTable[gActivePlayer])
        if (u.state >= 2 && u.mapObject >= 0) {
            EXPECT_FALSE(gMapObjects[u.mapObject].flags & OBJ_DRAWN);
        }
    Press(17);
    EXPECT_FALSE(gUnitsHidden);
    EXPECT_FALSE(gMainButtons[17].flags & HS_CHECKED);
    const uint8_t grid = gHexGridOn;
    Press(18);
    EXPECT_NE(gHexGridOn, grid);
    EXPECT_EQ((gMainButtons[18].flags & HS_CHECKED) != 0, gHexGridOn != 0);
    Press(18);
    Press(16);
    const uint8_t music = gSoundSettings.musicOn, effects = gSoundSettings.effectsOn;
    Press(20);
    EXPECT_NE(int(gSoundSettings.musicOn), int(music));
    EXPECT_EQ((gMainButtons[20].flags & HS_CHECKED) != 0, gSoundSettings.musicOn != 0);
    Press(23);
    EXPECT_NE(int(gSoundSettings.effectsOn), int(effects));
    EXPECT_EQ((gMainButtons[23].flags & HS_CHECKED) != 0, gSoundSettings.effectsOn != 0);
    Press(20);
    Press(23);
    EXPECT_EQ(int(gSoundSettings.musicOn), int(music));
    EXPECT_EQ(int(gSoundSettings.effectsOn), int(effects));
}

TEST_F(MainScreen, EscapeOnTheMapOpensTheQuitMenuAndComesBackToTheMap) {
    Key(VK_ESCAPE);
    EXPECT_EQ(gGameMode, STATE_QUIT_MENU);
    EXPECT_EQ(gLoadSaveReturnMode, STATE_MAP);
    Key(VK_ESCAPE);
    EXPECT_EQ(gGameMode, STATE_MAP);
    EXPECT_EQ(gHotspotList, gMainButtons);
}

TEST_F(MainScreen, TheSettingsPlaceTheThumbsFromThePercents) {
    struct Row {
        int16_t music, effects;
        int musicTop, effectsTop;
    };
    // Music top 174 - 10 x tens, kept within 74..173; effects 349 - 10 x tens, within 249..348.
    for (const Row& r : {Row{100, 100, 74, 249}, Row{0, 0, 173, 348}, Row{55, 55, 124, 299}, Row{10, 10, 164, 339},
                         Row{150, 150, 74, 249}}) {
        SCOPED_TRACE(r.music);
        gSoundSettings.musicPercent = r.music;
        gSoundSettings.effectsPercent = r.effects;
        InitVolumeThumbs();
        EXPECT_EQ(gMainButtons[21].y1, r.musicTop);
        EXPECT_EQ(gMainButtons[21].y2, r.musicTop + 10);
        EXPECT_EQ(gMainButtons[24].y1, r.effectsTop);
        EXPECT_EQ(gMainButtons[24].y2, r.effectsTop + 10);
    }
    gSoundSettings.musicPercent = gSoundSettings.effectsPercent = 100;
    InitVolumeThumbs();
}

TEST_F(MainScreen, StrategicPointsScaleToTheMapPicture) {
    Press(7);
    ASSERT_TRUE(gStrategicMap);
    const ViewRect r = gStrategicRect;
    ASSERT_GT(r.right, r.left);
    int column = -1, row = -1;
    EXPECT_TRUE(StrategicPointToHex(r.left, r.top, &column, &row));
    EXPECT_EQ(column, 0);
    EXPECT_EQ(row, 0);
    EXPECT_FALSE(StrategicPointToHex(r.left - 1, r.top, &column, &row));
    EXPECT_FALSE(StrategicPointToHex(r.left, r.bottom + 1, &column, &row));
    EXPECT_FALSE(CentreViewOnStrategicPoint(r.right + 1, r.top));
    // The middle of the picture on the strategic map becomes the middle of the view.
    const int w = r.right - r.left + 1, h = r.bottom - r.top + 1;
    const int viewW = gViewRect.right - gViewRect.left + 1, viewH = gViewRect.bottom - gViewRect.top + 1;
    EXPECT_TRUE(CentreViewOnStrategicPoint(r.left + w / 2, r.top + h / 2));
    EXPECT_EQ(gMapScrollX, ClampMapScroll(w / 2 * gMapPixelWidth / w - viewW / 2, gMapPixelWidth, viewW));
    EXPECT_EQ(gMapScrollY, ClampMapScroll(h / 2 * gMapPixelHeight / h - viewH / 2, gMapPixelHeight, viewH));
    Press(7);
}

TEST_F(MainScreen, UnitCommandPredicatesAskForTheActivePlayersOwnUnit) {
    UnitRecord* u = GetUnit(gActivePlayer, gActiveUnit);
    ASSERT_NE(u, nullptr);
    UnitRecord saved = *u;
    u->organicTransport = 1;
    u->embarkedTransport = 0;
    u->currentEquipment = u->ownEquipment;
    u->flags &= ~UNIT_MOVED;
    EXPECT_TRUE(CanToggleMount(u));
    u->flags |= UNIT_MOVED;
    EXPECT_FALSE(CanToggleMount(u));
    u->flags &= ~UNIT_MOVED;
    u->embarkedTransport = 2;
    u->currentEquipment = 2;
    EXPECT_FALSE(CanToggleMount(u));
    u->embarkedTransport = 0;
    u->currentEquipment = u->ownEquipment;
    u->organicTransport = 0;
    EXPECT_FALSE(CanToggleMount(u));
    EXPECT_FALSE(CanToggleMount(nullptr));
    EXPECT_FALSE(CanEmbarkOrDisembark(nullptr));
    EXPECT_FALSE(CanResupplyOwnUnit(nullptr));
    EXPECT_FALSE(CanReplaceOwnUnit(nullptr));
    *u = saved;
    // Another player's unit is never commanded from here.
    const int other = OtherSeat(gActivePlayer);
    for (UnitRecord& e : gUnitTable[other])
        if (e.state >= 2) {
            EXPECT_FALSE(CanToggleMount(&e));
            EXPECT_FALSE(CanEmbarkOrDisembark(&e));
            EXPECT_FALSE(CanResupplyOwnUnit(&e));
            EXPECT_FALSE(CanReplaceOwnUnit(&e));
        }
}

TEST_F(MainScreen, AnEndOfTurnOverTheFullScreenMapClosesPanelsWithoutNarrowingIt) {
    Press(10);
    Press(11);
    ASSERT_TRUE(gFullScreenMap);
    const int first = gActivePlayer;
    // The turn clock's end presses the end-turn button whatever table is current.
    gTurnTimeOut = 1;
    Pump();
    EXPECT_NE(gActivePlayer, first);
    EXPECT_EQ(gOpenPanels, 0);
    EXPECT_EQ(gViewRect.left, 0);
    EXPECT_EQ(gViewRect.right, 639);
    ToMap();
    EXPECT_EQ(gHotspotList, gFullScreenMapButtons);
    Click(622, 462);
    ASSERT_FALSE(gFullScreenMap);
    EXPECT_EQ(gViewRect.left, 40);
    EXPECT_EQ(gViewRect.right, 599);
    EXPECT_EQ(gMainButtons[0].x2, 599);
}
