// The map area of the main screen driven as a player drives it: clicks and mouse moves at hex positions, taken by
// the main loop through the hotspot scan. What each click did is read from the world (positions, selection,
// flags, roads) and from the messages the rules note as they act.
#include <cstring>
#include <functional>
#include <vector>

#include "BattleScreen.h"
#include "platform/Clock.h"
#include "screens/MainScreen.h"
#include "screens/MapClick.h"
#include "shell/Cursor.h"
#include "shell/Hotspot.h"
#include "shell/State.h"
#include "shell/Text.h"
#include "world/Combat.h"
#include "world/CompleteMove.h"
#include "world/Move.h"
#include "world/RulesPending.h"
#include "world/Transport.h"

namespace {
// Message types the rules note (the numbers of the action messages).
enum : int {
    MSG_MOVE_UNIT = 1,
    MSG_ATTACK_UNIT = 3,
    MSG_CHANGE_MOUNT = 5,
    MSG_DISEMBARK = 6,
    MSG_SET_ACTIVE_UNIT = 14
};

// The bridgehead battle as it starts: player 0 (side 0) holds column 9, player 1 (side 1) columns 6 to 8.
constexpr int kInfantry = 1;   // player 0, at (9,3), 3 points; (8,3) holds player 1's infantry 0 and fighter 10
constexpr int kEngineer = 2;   // player 0, at (9,6) next to the bridge (8,6) whose roads run SE and SW
constexpr int kInfantry3 = 3;  // player 0, at (9,9); its truck reaches (10,11), its feet do not
constexpr int kTank = 4;       // player 0, at (9,12)

std::vector<int> MessageTypes() {
    std::vector<int> types;
    for (int i = 0; i < gRuleMessageCount; i++) types.push_back(gRuleMessages[i].type);
    return types;
}
UnitRecord& Unit(int player, int slot) { return gUnitTable[player][slot]; }
}  // namespace

struct MapArea : BattleScreen {
    // Until the main screen's own table is merged, one record over the map view stands for its map area.
    Hotspot* previousTable = nullptr;

    void SetUp() override {
        BattleScreen::SetUp();
        previousTable = gHotspotList;
        Begin();
    }
    void TearDown() override {
        if (gStrategicMap) ToggleStrategicMap();
        gUnitsHidden = 0;
        gNetworkGame = 0;
        gAirLayer = 0;
        SetMapLayer(0);
        SetHotspotList(previousTable);
    }

    // A fresh battle on the map screen with player 0's infantry at (9,3) selected.
    void Begin() {
        StartBattle("bridgehead");
        if (gStrategicMap) ToggleStrategicMap();
        gUnitsHidden = 0;
        gNetworkGame = 0;
        gAirLayer = 0;
        SetMapLayer(0);
        SetGameState(STATE_MAP, true);
        InstallMapArea();
        Select(kInfantry);
        ClearRuleMessages();
    }
    // The map screen's own table takes the clicks: its record 0 is the map area.
    static void InstallMapArea() {
        ASSERT_EQ(gHotspotList, gMainButtons);
        ASSERT_TRUE(gMainButtons[0].flags & HS_ENABLED);
    }
    static void EnterState(int state) {
        SetGameState(state, true);
        InstallMapArea();
    }
    static void Select(int slot) { ASSERT_TRUE(SetUnitActive(0, slot, true)); }
    static void ShowLayer(int air) {
        gAirLayer = uint8_t(air);
        SetMapLayer(air);
    }
    // The screen point of a hex, scrolling the view to it first when it is not shown.
    static void HexPoint(int column, int row, int* x, int* y) {
        if (!HexOnScreen(column, row, x, y)) CentreViewOnHex(column, row);
        ASSERT_TRUE(HexOnScreen(column, row, x, y)) << column << "," << row;
    }
    static void ClickHex(int column, int row, bool right = false) {
        int x = 0, y = 0;
        HexPoint(column, row, &x, &y);
        Click(x, y, right);
    }
    static void MoveToHex(int column, int row) {
        int x = 0, y = 0;
        HexPoint(column, row, &x, &y);
        Move(x, y);
    }
    // Puts player 0's unit into its country's sea transport where it stands, as a unit at sea.
    static void PutAtSea(int slot) {
        UnitRecord& u = Unit(0, slot);
        const int ship = FindTransport(u.country, u.side, true);
        ASSERT_GT(ship, 0);
        u.embarkedTransport = uint16_t(ship);
        u.currentEquipment = uint16_t(ship);
        BuildOccupancyGrid();
    }
};

// Each situation of a left or right click on the map against what the rule it must call does.
TEST_F(MapArea, ClicksCallTheRuleOfTheirSituation) {
    struct Case {
        const char* what;
        std::function<void()> act;
        std::function<void()> check;
    };
    const uint8_t bridgeRoads = gGameMap.hexes[6][8].roads;
    ASSERT_EQ(bridgeRoads, 0x28);  // SE to (9,6), SW to (7,6)
    ASSERT_EQ(FindMapObjectAt(8, 6), 0);
    const std::vector<Case> cases = {
        {"an empty hex in range: the selected unit moves there", [] { ClickHex(10, 4); },
         [] {
             EXPECT_EQ(+Unit(0, kInfantry).x, 10);
             EXPECT_EQ(+Unit(0, kInfantry).y, 4);
             ASSERT_EQ(MessageTypes(), std::vector<int>{MSG_MOVE_UNIT});
             EXPECT_EQ(gRuleMessages[0].a * 100 + gRuleMessages[0].b, 1004);
         }},
        {"a friendly unit of the shown layer is selected, not moved onto", [] { ClickHex(9, 0); },
         [] {
             EXPECT_EQ(gActiveUnit, 0);
             EXPECT_EQ(+Unit(0, kInfantry).x, 9);
             EXPECT_EQ(+Unit(0, kInfantry).y, 3);
             ASSERT_EQ(MessageTypes(), std::vector<int>{MSG_SET_ACTIVE_UNIT});
             EXPECT_EQ(gRuleMessages[0].slot, 0);
         }},
        {"with the air layer shown the friendly aircraft on the hex is selected",
         [] {
             ShowLayer(1);
             ClickHex(9, 0);
         },
         [] {
             EXPECT_EQ(gActiveUnit, 10);
             EXPECT_EQ(gAirLayer, 1);
             EXPECT_EQ(MessageTypes(), std::vector<int>{MSG_SET_ACTIVE_UNIT});
         }},
        {"a friendly ground unit under the air layer: no move onto it, it is selected and the layer follows it",
         [] {
             ShowLayer(1);
             ClickHex(9, 6);
         },
         [] {
             EXPECT_EQ(gActiveUnit, kEngineer);
             EXPECT_EQ(gAirLayer, 0);
             EXPECT_EQ(+Unit(0, kInfantry).y, 3);
             EXPECT_EQ(MessageTypes(), std::vector<int>{MSG_SET_ACTIVE_UNIT});
         }},
        {"a hex only its truck reaches: the unit mounts, then moves",
         [] {
             Select(kInfantry3);
             ClickHex(10, 11);
         },
         [] {
             const UnitRecord& u = Unit(0, kInfantry3);
             EXPECT_EQ(u.x * 100 + u.y, 1011);
             EXPECT_EQ(+u.currentEquipment, +u.organicTransport);
             ASSERT_EQ(MessageTypes(), (std::vector<int>{MSG_CHANGE_MOUNT, MSG_MOVE_UNIT}));
             EXPECT_EQ(gRuleMessages[0].a, 1);
         }},
        {"the selected unit's own hex deselects it", [] { ClickHex(9, 3); },
         [] {
             EXPECT_EQ(gActiveUnit, -1);
             EXPECT_EQ(+Unit(0, kInfantry).x, 9);
             EXPECT_TRUE(MessageTypes().empty());
         }},
        {"an adjacent enemy is attacked", [] { ClickHex(8, 3); },
         [] {
             ASSERT_EQ(MessageTypes(), std::vector<int>{MSG_ATTACK_UNIT});
             EXPECT_EQ(gRuleMessages[0].a * 100 + gRuleMessages[0].b, 100);
             EXPECT_TRUE(Unit(0, kInfantry).flags & UNIT_ATTACKED);
             EXPECT_EQ(Unit(1, 0).timesAttacked, 1);
             EXPECT_EQ(+Unit(0, kInfantry).x, 9);
         }},
        {"an enemy aircraft the infantry cannot attack: the enemy infantry under it is attacked",
         [] {
             ShowLayer(1);
             ClickHex(8, 3);
         },
         [] {
             ASSERT_EQ(MessageTypes(), std::vector<int>{MSG_ATTACK_UNIT});
             EXPECT_EQ(gRuleMessages[0].a * 100 + gRuleMessages[0].b, 100);
             EXPECT_EQ(Unit(1, 0).timesAttacked, 1);
             EXPECT_EQ(Unit(1, 10).timesAttacked, 0);
         }},
        {"choosing a landing hex: a free neighbour lands the unit and the map screen returns",
         [] {
             PutAtSea(kInfantry3);
             Select(kInfantry3);
             EnterState(STATE_MAP_DISEMBARK);
             ClickHex(10, 9);
         },
         [] {
             const UnitRecord& u = Unit(0, kInfantry3);
             EXPECT_EQ(gGameMode, STATE_MAP);
             EXPECT_EQ(u.x * 100 + u.y, 1009);
             EXPECT_EQ(+u.embarkedTransport, 0);
             EXPECT_EQ(+u.currentEquipment, +u.ownEquipment);
             ASSERT_EQ(MessageTypes(), std::vector<int>{MSG_DISEMBARK});
             EXPECT_EQ(gRuleMessages[0].a * 100 + gRuleMessages[0].b, 1009);
         }},
        {"choosing a landing hex: a hex out of reach is refused and the choice goes on",
         [] {
             PutAtSea(kInfantry3);
             Select(kInfantry3);
             EnterState(STATE_MAP_DISEMBARK);
             ClickHex(12, 9);
         },
         [] {
             const UnitRecord& u = Unit(0, kInfantry3);
             EXPECT_EQ(gGameMode, STATE_MAP_DISEMBARK);
             EXPECT_EQ(u.x * 100 + u.y, 909);
             EXPECT_NE(+u.embarkedTransport, 0);
             EXPECT_TRUE(MessageTypes().empty());
         }},
        {"the map after the battle's end takes no orders",
         [] {
             EnterState(STATE_MAP_AFTER_END);
             ClickHex(10, 4);
             ClickHex(8, 3);
             ClickHex(9, 0);
         },
         [] {
             EXPECT_EQ(Unit(0, kInfantry).x * 100 + Unit(0, kInfantry).y, 903);
             EXPECT_EQ(gActiveUnit, kInfantry);
             EXPECT_EQ(Unit(1, 0).timesAttacked, 0);
             EXPECT_TRUE(MessageTypes().empty());
         }},
        {"while the strategic map is shown a click gives no order",
         [] {
             int x = 0, y = 0, x2 = 0, y2 = 0;
             HexPoint(10, 4, &x, &y);
             HexPoint(9, 0, &x2, &y2);
             ToggleStrategicMap();
             ASSERT_TRUE(gStrategicMap);
             Click(x, y);
             Click(x2, y2);
         },
         [] {
             EXPECT_EQ(Unit(0, kInfantry).x * 100 + Unit(0, kInfantry).y, 903);
             EXPECT_EQ(gActiveUnit, kInfantry);
             EXPECT_TRUE(MessageTypes().empty());
         }},
        {"demolition: a right click arms it next to the bridge, the left click blows the bridge and its roads",
         [] {
             Select(kEngineer);
             ClickHex(8, 6, true);
             EXPECT_EQ(gBridgeMode, 1);
             ClickHex(8, 6);
         },
         [bridgeRoads] {
             EXPECT_EQ(gBridgeBlown[0], 1);
             EXPECT_EQ(gGameMap.hexes[6][8].roads, 0);
             // The road ends pointing at the bridge: (9,6) lost NW, (7,6) lost NE.
             EXPECT_EQ(gGameMap.hexes[6][9].roads & 0x80, 0);
             EXPECT_EQ(gGameMap.hexes[6][7].roads & 0x02, 0);
             const UnitRecord& e = Unit(0, kEngineer);
             EXPECT_TRUE(e.flags & UNIT_ATTACKED);
             EXPECT_FALSE(e.flags & UNIT_MAY_ATTACK);
             EXPECT_EQ(e.x * 100 + e.y, 906);
             EXPECT_EQ(gActiveUnit, -1);
             EXPECT_EQ(gBridgeMode, 0);
             EXPECT_TRUE(MessageTypes().empty());
             (void)bridgeRoads;
         }},
        {"demolition armed over a hex without a bridge: the click only drops the selection",
         [] {
             Select(kEngineer);
             MoveToHex(10, 6);
             gBridgeMode = 1;
             ClickHex(10, 6);  // in range: without the mode the engineer would go there
         },
         [] {
             EXPECT_EQ(Unit(0, kEngineer).x * 100 + Unit(0, kEngineer).y, 906);
             EXPECT_EQ(gActiveUnit, -1);
             EXPECT_TRUE(MessageTypes().empty());
         }},
        {"no demolition without the right click first",
         [] {
             Select(kEngineer);
             ClickHex(8, 6);
         },
         [bridgeRoads] {
             EXPECT_EQ(gBridgeBlown[0], 0);
             EXPECT_EQ(gGameMap.hexes[6][8].roads, bridgeRoads);
             EXPECT_EQ(gActiveUnit, kEngineer);
         }},
        {"moving the mouse to another hex disarms the demolition",
         [] {
             Select(kEngineer);
             ClickHex(8, 6, true);
             MoveToHex(9, 5);
             EXPECT_EQ(gBridgeMode, 0);
             ClickHex(8, 6);
         },
         [bridgeRoads] {
             EXPECT_EQ(gBridgeBlown[0], 0);
             EXPECT_EQ(gGameMap.hexes[6][8].roads, bridgeRoads);
         }},
        {"a right click on an empty hex without a bridge drops the selection",
         [] {
             Select(kEngineer);
             ClickHex(10, 6, true);
         },
         [] {
             EXPECT_EQ(gActiveUnit, -1);
             EXPECT_EQ(gBridgeMode, 0);
             EXPECT_TRUE(MessageTypes().empty());
         }},
        {"a network game never arms the demolition: no message would take it to the peers",
         [] {
             gNetworkGame = 1;
             Select(kEngineer);
             ClickHex(8, 6, true);
             EXPECT_EQ(gBridgeMode, 0);
             Select(kEngineer);
             gBridgeMode = 1;
             ClickHex(8, 6);
         },
         [bridgeRoads] {
             EXPECT_EQ(gBridgeBlown[0], 0);
             EXPECT_EQ(gGameMap.hexes[6][8].roads, bridgeRoads);
             gNetworkGame = 0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Begin();
        c.act();
        c.check();
    }
}

// The roads a blown bridge took are the ones a loaded game clears again from the blown flags.
TEST_F(MapArea, ABridgeBlownByClicksGivesTheSameRoadsAfterTheMapIsLoadedAgain) {
    Select(kEngineer);
    ClickHex(8, 6, true);
    ClickHex(8, 6);
    ASSERT_EQ(gBridgeBlown[0], 1);
    GameMap afterBlast = gGameMap;
    ASSERT_EQ(LoadMapFile(gScenario.mapName, true), 1);
    ASSERT_EQ(gGameMap.hexes[6][8].roads, 0x28);  // the file keeps the bridge
    ClearBlownBridgeRoads();
    for (int y = 0; y < kMapMaxHeight; y++)
        for (int x = 0; x < kMapMaxWidth; x++)
            EXPECT_EQ(gGameMap.hexes[y][x].roads, afterBlast.hexes[y][x].roads) << x << "," << y;
}

// The map shows the bridge blown where it stood: its picture in the map image changes, the rest stays.
TEST_F(MapArea, ABlownBridgeIsDrawnBlown) {
    Select(kEngineer);
    int x = 0, y = 0;
    HexPoint(8, 6, &x, &y);
    const BridgeEntry bridge = gBridges[0];
    // The bridge's picture and a patch of the map away from it, on the screen, from a screenshot (8 bits,
    // bottom-up rows after the header and the palette).
    const auto patch = [](const std::string& bmp, int left, int top) {
        std::string pixels;
        for (int row = top; row < top + 30; row++)
            pixels += bmp.substr(1078 + size_t(479 - row) * 640 + size_t(left), 30);
        return pixels;
    };
    const int bx = bridge.picX - gMapScrollX + gViewRect.left, by = bridge.picY - gMapScrollY + gViewRect.top;
    RedrawMapView();
    const std::string before = Screenshot();
    ClickHex(8, 6, true);
    ClickHex(8, 6);
    ASSERT_EQ(gBridgeBlown[0], 1);
    RedrawMapView();
    const std::string after = Screenshot();
    ASSERT_EQ(before.size(), 308278u);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_NE(patch(after, bx, by), patch(before, bx, by));
    EXPECT_EQ(patch(after, bx - 140, by + 90), patch(before, bx - 140, by + 90));  // open fields west of it
}

// A click while a move is animated only makes the move finish at once.
TEST_F(MapArea, AClickDuringAMoveOnlySpeedsItUp) {
    int x = 0, y = 0, x2 = 0, y2 = 0;
    const auto timedMove = [&](bool secondClick) {
        Begin();
        HexPoint(10, 4, &x, &y);
        HexPoint(9, 0, &x2, &y2);
        const uint32_t start = PlatTime();
        InputMouseMove(x, y);
        InputMouseButton(false, true);
        InputMouseButton(false, false);
        if (secondClick) {
            // Taken by the frame loop of the running move.
            InputMouseMove(x2, y2);
            InputMouseButton(false, true);
            InputMouseButton(false, false);
        }
        Pump();
        return PlatTime() - start;
    };
    const uint32_t whole = timedMove(false);
    EXPECT_EQ(gSkipMoveAnimation, 0);
    const uint32_t cut = timedMove(true);
    EXPECT_EQ(gSkipMoveAnimation, 1);
    EXPECT_EQ(Unit(0, kInfantry).x * 100 + Unit(0, kInfantry).y, 1004);
    // The second click neither selected the unit under it nor sent anything.
    EXPECT_EQ(gActiveUnit, kInfantry);
    EXPECT_EQ(MessageTypes(), std::vector<int>{MSG_MOVE_UNIT});
    EXPECT_LT(cut, whole);
}

// The status line names the hovered hex, or its terrain with the transports an airfield or port offers.
TEST_F(MapArea, TheHoverWritesTheHexIntoTheStatusLine) {
    ASSERT_EQ(+gScenario.hexes[6][2].hexName, 2);
    ASSERT_EQ(+gScenario.hexes[5][12].hexName, 0);
    ASSERT_EQ(gScenario.players[0].airTransports, 2);
    ASSERT_EQ(gScenario.players[0].seaTransports, 2);
    struct Case {
        const char* what;
        int column, row;
        std::function<void()> setUp;
        const char* want;
    };
    const std::vector<Case> cases = {
        {"a named hex", 2, 6, [] {}, " Sedanne (2,6)"},
        {"a plain hex", 12, 5, [] {}, " Clear (12,5)"},
        {"an airfield", 6, 1, [] {}, " Airfield (6,1) air transports: 2"},
        {"a port", 1, 5, [] {}, " Port (1,5) sea transports: 2"},
        {"units hidden: the terrain, not the name", 2, 6, [] { gUnitsHidden = 1; }, " City (2,6)"},
        {"a name index beyond the strings", 2, 6, [] { gScenario.hexes[6][2].hexName = 1500; }, "  (2,6)"},
        {"a negative name index", 2, 6, [] { gScenario.hexes[6][2].hexName = -4; }, "  (2,6)"},
        {"a name index without a string", 2, 6, [] { gScenario.hexes[6][2].hexName = 990; }, "  (2,6)"},
        {"a name that holds a format", 2, 6,
         [] {
             // The scenario's own strings go in as text, never as the format.
             const int index = AllocTextSlot(TEXT_SCENARIO, 16);
             ASSERT_GE(index, 0);
             std::strcpy(gTextAreas[TEXT_SCENARIO].slots[index], "%s%n%d");
             gScenario.hexes[6][2].hexName = int16_t(index + 1);
         },
         " %s%n%d (2,6)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Begin();
        MoveToHex(9, 12);
        c.setUp();
        MoveToHex(c.column, c.row);
        EXPECT_STREQ(GetMapStatusLine(), c.want);
        gUnitsHidden = 0;
    }
}

// The picture reaches past the map's last column: there the hover finds no hex and the status line stays.
TEST_F(MapArea, APointBeyondTheMapsHexesIsNoHex) {
    MoveToHex(8, 4);
    ASSERT_STREQ(GetMapStatusLine(), " River (8,4)");
    const uint16_t width = gGameMap.width;
    gGameMap.width = 10;
    MoveToHex(10, 4);
    EXPECT_STREQ(GetMapStatusLine(), " River (8,4)");
    MoveToHex(11, 5);
    EXPECT_STREQ(GetMapStatusLine(), " River (8,4)");
    gGameMap.width = width;
    MoveToHex(10, 4);
    EXPECT_STRNE(GetMapStatusLine(), " River (8,4)");
}

// Hovering an enemy the selected unit can attack predicts the fight without touching the world.
TEST_F(MapArea, ThePredictionLeavesTheWorldAsItWas) {
    MoveToHex(10, 4);
    std::vector<UnitRecord> units(&gUnitTable[0][0], &gUnitTable[0][0] + kMaxPlayers * kMaxUnits);
    std::vector<uint8_t> slots(sizeof gCombatInfo), grid(sizeof gMoveGrid);
    std::memcpy(slots.data(), gCombatInfo, slots.size());
    std::memcpy(grid.data(), gMoveGrid, grid.size());
    const uint32_t seed = gSeed;
    std::strcpy(gScratchText, "none");
    MoveToHex(8, 3);
    // The preview of the prediction was shown.
    EXPECT_EQ(std::strncmp(gScratchText, GetText(TEXT_MISC, 23), std::strlen(GetText(TEXT_MISC, 23))), 0)
        << gScratchText;
    EXPECT_EQ(gSeed, seed);
    EXPECT_EQ(std::memcmp(units.data(), gUnitTable, units.size() * sizeof(UnitRecord)), 0);
    EXPECT_EQ(std::memcmp(slots.data(), gCombatInfo, slots.size()), 0);
    EXPECT_EQ(std::memcmp(grid.data(), gMoveGrid, grid.size()), 0);
    EXPECT_TRUE(MessageTypes().empty());
}

// Over a hex the selected unit reaches only by changing its mount, the cursor says so.
TEST_F(MapArea, TheCursorShowsAMountChange) {
    Select(kInfantry3);
    MoveToHex(10, 10);  // on foot
    EXPECT_EQ(gCursorShape, 0);
    MoveToHex(10, 11);  // by truck: the mount cursor of side 0
    EXPECT_EQ(gCursorShape, 12);
    MoveToHex(10, 10);
    EXPECT_EQ(gCursorShape, 0);
    EXPECT_TRUE(MessageTypes().empty());
}

// While a click's move runs, the hover predicts nothing even over an enemy next to the mover.
TEST_F(MapArea, NoPredictionWhileAMoveRuns) {
    Select(kTank);
    int x = 0, y = 0, ex = 0, ey = 0;
    HexPoint(9, 10, &x, &y);
    HexPoint(8, 10, &ex, &ey);  // player 1's tank, next to (9,10)
    MoveToHex(9, 11);
    std::strcpy(gScratchText, "none");
    InputMouseMove(x, y);
    InputMouseButton(false, true);
    InputMouseButton(false, false);
    InputMouseMove(ex, ey);
    Pump();
    ASSERT_EQ(Unit(0, kTank).x * 100 + Unit(0, kTank).y, 910);
    EXPECT_STREQ(gScratchText, "none");
    // Once the move is over, the same hover predicts.
    MoveToHex(9, 11);
    MoveToHex(8, 10);
    EXPECT_STRNE(gScratchText, "none");
}
