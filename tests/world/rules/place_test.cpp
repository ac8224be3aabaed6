// Placement by screen state and hex kind, forced placement, and taking a unit back without losing anything.
#include <gtest/gtest.h>

#include "RulesFixture.h"
#include "world/Place.h"
#include "world/Transport.h"

// The map holds one example of each kind of hex that the placing rules tell apart. Tests that loop
// over cases call SetUp again to get it back unchanged.
struct Placement : RulesWorld {
    void SetUp() override {
        RulesWorld::SetUp();
        // Player 0 owns a supply source at (8, 8); a deployment hex of player 0 lies far from it at (14, 4).
        Owner(8, 8, 1);
        // Supply and deployment bits are kept per player, at the shift plus the player number. The
        // owner value is the player number plus one, so 1 stands for player 0.
        Bit(8, 8, HEX_SUPPLY_SHIFT + 0);
        Bit(14, 4, HEX_DEPLOY_SHIFT + 0);
        // A supply bit of player 0 on a hex it does not own.
        Owner(15, 10, 2);
        Bit(15, 10, HEX_SUPPLY_SHIFT + 0);
        Terrain(4, 10, TERRAIN_OCEAN);
        Terrain(5, 10, TERRAIN_RIVER);
        Terrain(9, 3, TERRAIN_AIRFIELD);
        Owner(9, 3, 1);
        // The list is drawn up from the terrain and owners on the map, so it has to be built after
        // both are set.
        BuildAirfieldList();
    }
    // A unit of player 0 that is not on the map yet.
    static UnitRecord* Reserve(int equipment) {
        UnitRecord* u = Put(0, equipment, 0, 0);
        // State 1 is a unit waiting to be placed and 2 one on the map.
        u->state = 1;
        // (45, 40) lies off the 20 by 15 map. It is the same parking place that PickUpUnit gives a
        // unit taken back.
        u->x = 45;
        u->y = 40;
        // Put had set the unit down at (0, 0), so the grid is rebuilt to keep that hex from
        // counting as taken.
        BuildOccupancyGrid();
        return u;
    }
};

TEST_F(Placement, WhereAUnitMayBePlaced) {
    struct Case {
        const char* what;
        int equipment, x, y, mode;
        bool fromTurnStart, ok;
    } cases[] = {
        {"on the owned supply source", EQ_RIFLES, 8, 8, STATE_MAP, false, true},
        {"next to it", EQ_RIFLES, 8, 7, STATE_MAP, false, true},
        {"two hexes away", EQ_RIFLES, 8, 6, STATE_MAP, false, false},
        {"a supply bit on a hex it does not own", EQ_RIFLES, 15, 10, STATE_MAP, false, false},
        {"deployment hex in the turn-1 deployment", EQ_RIFLES, 14, 4, STATE_DEPLOY, true, true},
        {"deployment hex otherwise", EQ_RIFLES, 14, 4, STATE_DEPLOY, false, false},
        {"deployment hex on another screen", EQ_RIFLES, 14, 4, STATE_MAP, true, false},
        {"editor: anywhere open", EQ_RIFLES, 12, 12, STATE_EDIT_DEPLOY_HEX, false, true},
        {"editor: the first column", EQ_RIFLES, 0, 5, STATE_EDIT_DEPLOY_SCEN, false, false},
        {"editor: the last column", EQ_RIFLES, 19, 5, STATE_EDIT_DEPLOY_SCEN, false, false},
        {"editor: the first row", EQ_RIFLES, 5, 0, STATE_EDIT_DEPLOY_HEX, false, false},
        {"editor: the last row", EQ_RIFLES, 5, 14, STATE_EDIT_DEPLOY_HEX, false, false},
        {"editor: a river the unit cannot enter", EQ_RIFLES, 5, 10, STATE_EDIT_DEPLOY_HEX, false, false},
        {"editor: naval-transportable on the ocean", EQ_RIFLES, 4, 10, STATE_EDIT_DEPLOY_HEX, false, true},
        {"editor: a tank on the ocean", EQ_PANZER, 4, 10, STATE_EDIT_DEPLOY_HEX, false, false},
        {"editor: a ship on the ocean", EQ_FREIGHTER, 4, 10, STATE_EDIT_DEPLOY_HEX, false, true},
        {"a fighter on its side's airfield", EQ_FIGHTER, 9, 3, STATE_MAP, false, true},
        {"a fighter next to the supply source", EQ_FIGHTER, 8, 7, STATE_MAP, false, false},
        {"a fighter in the editor", EQ_FIGHTER, 12, 12, STATE_EDIT_DEPLOY_HEX, false, true},
    };
    // Supply reaches one hex: (8, 7) touches the source at (8, 8) and is allowed, (8, 6) is not. A
    // deployment hex needs both STATE_DEPLOY and the turn-start flag. In the editor cases the
    // outer ring, columns 0 and 19 and rows 0 and 14, stays closed.
    for (const Case& c : cases) {
        SetUp();
        gGameMode = c.mode;
        gDeployFromTurnStart = c.fromTurnStart;
        UnitRecord* u = Reserve(c.equipment);
        EXPECT_EQ(CanPlaceUnitAt(c.x, c.y, u), +c.ok) << c.what;
        // Without force PlaceUnit has to give the same answer as CanPlaceUnitAt, and a refusal has
        // to leave the unit waiting in state 1.
        EXPECT_EQ(PlaceUnit(c.x, c.y, u, false, false, false), +c.ok) << c.what;
        EXPECT_EQ(+u->state, +c.ok ? 2 : 1) << c.what;
    }
}

TEST_F(Placement, AnOccupiedLayerRefusesOnlyItsOwnKind) {
    Put(1, EQ_RIFLES, 8, 7);
    UnitRecord* inf = Reserve(EQ_RIFLES);
    // This hex is next to the supply source, so the unit standing on it is what makes the answer
    // no.
    EXPECT_FALSE(IsHexOpenForPlacing(8, 7, inf));
    // Outside the editor a fighter is refused beside a supply source, which would hide what is
    // tested here: ground and air units occupy separate layers of one hex.
    gGameMode = STATE_EDIT_DEPLOY_HEX;
    UnitRecord* plane = Reserve(EQ_FIGHTER);
    EXPECT_TRUE(CanPlaceUnitAt(8, 7, plane));
    EXPECT_FALSE(IsHexOpenForPlacing(8, 7, nullptr));
}

TEST_F(Placement, PlacingMarksTheGridTheViewAndTellsThePeers) {
    UnitRecord* u = Reserve(EQ_RIFLES);
    gViewSide = 0;
    // The fourth argument is force. The last two, both on here, bring the spotting and the
    // message; with both off, as for the enemy below, neither happens.
    ASSERT_TRUE(PlaceUnit(8, 7, u, false, true, true));
    EXPECT_EQ(+u->x, 8);
    EXPECT_EQ(+u->y, 7);
    EXPECT_TRUE(u->flags & UNIT_SPOTTED);
    // The grid is indexed by row and then column, and each cell has two halves. Both must name the
    // unit, since code may read either one.
    for (int h = 0; h < 2; h++) {
        EXPECT_EQ(+gMoveGrid[7][8].half[h].surfacePlayer, 0);
        EXPECT_EQ(+gMoveGrid[7][8].half[h].surfaceSlot, +u->slot);
    }
    EXPECT_TRUE(gScenario.hexes[7][8].bits & (1u << HEX_SEEN_SHIFT));  // its side sees around it
    ASSERT_EQ(Messages(MSG_T_PLACE), 1);
    EXPECT_EQ(+gRuleMessages[0].a, 8);
    EXPECT_EQ(+gRuleMessages[0].b, 7);

    UnitRecord* enemy = Put(1, EQ_RIFLES, 12, 12);
    enemy->state = 1;
    ASSERT_TRUE(PlaceUnit(12, 12, enemy, true, false, false));
    EXPECT_FALSE(enemy->flags & UNIT_SPOTTED);
    // The count is still the one message from the first placing.
    EXPECT_EQ(Messages(MSG_T_PLACE), 1);
}

TEST_F(Placement, ForceSkipsEveryTestButStaysOnTheGrid) {
    // The forced unit shares this hex with an enemy on the same layer, which the unforced call
    // just refuses.
    Put(1, EQ_RIFLES, 12, 12);
    UnitRecord* u = Reserve(EQ_RIFLES);
    EXPECT_FALSE(PlaceUnit(12, 12, u, false, false, false));
    EXPECT_TRUE(PlaceUnit(12, 12, u, true, false, false));  // occupied, far from supply: forced
    EXPECT_EQ(+u->state, 2);
    UnitRecord* v = Reserve(EQ_RIFLES);
    EXPECT_TRUE(PlaceUnit(0, 0, v, true, false, false));  // the edge, forced
    // Force does not lift the bounds check, because the coordinates serve as indexes into the map
    // arrays. The refused calls leave the unit at (0, 0), where it was last placed.
    EXPECT_FALSE(PlaceUnit(45, 3, v, true, false, false));
    EXPECT_FALSE(PlaceUnit(3, -1, v, true, false, false));
    EXPECT_FALSE(PlaceUnit(3, 3, nullptr, true, false, false));
    EXPECT_EQ(+v->x, 0);
}

TEST_F(Placement, TakenBackKeepsItsStatsAndTruckButLeavesItsShip) {
    UnitRecord* u = Reserve(EQ_RIFLES);
    u->organicTransport = EQ_TRUCK;
    ASSERT_TRUE(PlaceUnit(8, 7, u, false, false, false));
    u->strength = 7;
    u->fuel = 13;
    u->experience = 250;
    u->level = 2;
    // These two fields together make the unit count as aboard ship. Taking it back must reset
    // both, or it would return still using the freighter.
    u->embarkedTransport = u->currentEquipment = EQ_FREIGHTER;
    gPlaceCount = 0;
    ASSERT_TRUE(PickUpUnit(u, false));
    EXPECT_EQ(+u->state, 1);
    EXPECT_EQ(+u->x, 45);
    EXPECT_EQ(+u->y, 40);
    EXPECT_EQ(+u->strength, 7);
    EXPECT_EQ(+u->fuel, 13);
    EXPECT_EQ(+u->experience, 250);
    EXPECT_EQ(+u->level, 2);
    EXPECT_EQ(+u->organicTransport, EQ_TRUCK);
    EXPECT_EQ(+u->embarkedTransport, 0);
    EXPECT_EQ(+u->currentEquipment, EQ_RIFLES);
    // Players are numbered 0 to 3, so 4 or more in surfacePlayer means that nobody stands there.
    EXPECT_GE(+gMoveGrid[7][8].half[0].surfacePlayer, 4);  // its hex is free again
    // The unit is entered in the list of units to be placed, under its slot number.
    ASSERT_EQ(gPlaceCount, 1);
    EXPECT_EQ(+gPlaceTable[0].slot, +u->slot);
    EXPECT_EQ(Messages(MSG_T_PICKUP), 1);
    // It can go straight back on.
    EXPECT_TRUE(PlaceUnit(8, 8, u, false, false, false));
    // A quiet pick-up still adds to the list, so the count goes to 2 while the messages stay at 1.
    EXPECT_TRUE(PickUpUnit(u, true));
    EXPECT_EQ(Messages(MSG_T_PICKUP), 1);
    EXPECT_EQ(gPlaceCount, 2);
}

TEST_F(Placement, PickUpRefusals) {
    UnitRecord* enemy = Put(1, EQ_RIFLES, 8, 8);
    EXPECT_FALSE(PickUpUnit(enemy, false));  // not the active player's
    EXPECT_FALSE(PickUpUnit(nullptr, false));
    // A unit already waiting, or an empty slot, is not on the map: nothing is listed, nothing sent.
    UnitRecord* waiting = Reserve(EQ_RIFLES);
    // Zeroing the count first lets the check below prove that no refused call added an entry.
    gPlaceCount = 0;
    EXPECT_FALSE(PickUpUnit(waiting, false));
    UnitRecord* empty = &gUnitTable[0][kMaxUnits - 1];
    ASSERT_EQ(+empty->state, 0);
    EXPECT_FALSE(PickUpUnit(empty, true));
    EXPECT_EQ(+empty->state, 0);
    EXPECT_EQ(gPlaceCount, 0);
    UnitRecord* u = Put(0, EQ_RIFLES, 8, 7);
    // Room in the list has to be checked before the unit is changed. Otherwise the unit would
    // leave the map without being listed anywhere.
    gPlaceCount = kPlaceTableSize;
    EXPECT_FALSE(PickUpUnit(u, false));  // the list is full: the unit stays where it is
    EXPECT_EQ(+u->state, 2);
    EXPECT_EQ(gPlaceCount, kPlaceTableSize);
    EXPECT_EQ(gRuleMessageCount, 0);
}
