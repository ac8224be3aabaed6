// Mounting, embarking and disembarking by air and sea, landing hexes and the transport fallbacks.
#include <gtest/gtest.h>

#include "RulesFixture.h"
#include "world/Path.h"
#include "world/Transport.h"

// Each embarkation takes a transport from the player's pool and each landing gives it back, so the
// small counts set here make a missing or double booking visible.
struct Transports : RulesWorld {
    void SetUp() override {
        RulesWorld::SetUp();
        // These tables name the transport that a country uses. A test that needs the search
        // through the equipment table instead sets its entry to 0.
        gAirTransportOfCountry[kGerman] = EQ_AIRLIFT;
        gSeaTransportOfCountry[kGerman] = EQ_FREIGHTER;
        gScenario.players[0].airTransports = 2;
        gScenario.players[0].seaTransports = 1;
        // An owned airfield at (6, 6) and an owned port at (3, 7) by the sea at column 2.
        Terrain(6, 6, TERRAIN_AIRFIELD);
        Owner(6, 6, 1);
        for (int y = 0; y < 15; y++) Terrain(2, y, TERRAIN_OCEAN);
        Terrain(3, 7, TERRAIN_PORT);
        Owner(3, 7, 1);
        // The airfield list does not follow later changes to the map, so the tests below rebuild
        // it whenever they alter terrain or ownership.
        BuildAirfieldList();
    }
};

TEST_F(Transports, EmbarkByAirAndSeaAsATableOfCases) {
    struct Case {
        const char* what;
        int equipment, transport, x, y, air, sea;
        bool ok;
        int carried;  // transport in use after the call
        bool keepsTruck;
    } cases[] = {
        {"airborne at own airfield", EQ_PARAS, EQ_TRUCK, 6, 6, 2, 1, true, EQ_AIRLIFT, false},
        {"air mobile at own airfield", EQ_GLIDERS, 0, 6, 6, 2, 1, true, EQ_AIRLIFT, false},
        {"naval-only unit at an airfield", EQ_RIFLES, 0, 6, 6, 2, 1, false, 0, true},
        {"no air transport left", EQ_PARAS, 0, 6, 6, 0, 1, false, 0, true},
        {"at a port keeps its truck", EQ_RIFLES, EQ_TRUCK, 3, 7, 2, 1, true, EQ_FREIGHTER, true},
        {"no sea transport left", EQ_RIFLES, 0, 3, 7, 2, 0, false, 0, true},
        {"not transportable", EQ_PANZER, 0, 3, 7, 2, 1, false, 0, true},
        {"on clear terrain", EQ_PARAS, 0, 9, 9, 2, 1, false, 0, true},
    };
    // The airfield serves units that can fly and the port those that can go by sea. Each also
    // needs a transport left in the matching pool.
    for (const Case& c : cases) {
        SetUp();
        gScenario.players[0].airTransports = uint8_t(c.air);
        gScenario.players[0].seaTransports = uint8_t(c.sea);
        UnitRecord* u = Put(0, c.equipment, c.x, c.y, c.transport);
        // Slot 2 is the air or sea transport, slot 1 the unit's own truck and slot 0 the unit
        // itself. The test and the action have to agree in every case.
        EXPECT_EQ(CanSwitchEquipment(u, 2), +c.ok) << c.what;
        EXPECT_EQ(Embark(u, false), +c.ok) << c.what;
        if (c.ok) {
            EXPECT_EQ(+u->embarkedTransport, +c.carried) << c.what;
            EXPECT_EQ(+u->currentEquipment, +c.carried) << c.what;
            // The unit takes over the full movement of its transport, and not what it had left on
            // the ground.
            EXPECT_EQ(+u->movesLeft, +gEquipment[c.carried].maxMove) << c.what;
            const bool byAir = c.carried == EQ_AIRLIFT;
            EXPECT_EQ(+gScenario.players[0].airTransports, c.air - (byAir ? 1 : 0)) << c.what;
            EXPECT_EQ(+gScenario.players[0].seaTransports, c.sea - (byAir ? 0 : 1)) << c.what;
            EXPECT_EQ(Messages(MSG_T_EMBARK), 1) << c.what;
        } else {
            EXPECT_EQ(+u->currentEquipment, +c.equipment) << c.what;
            EXPECT_EQ(+gScenario.players[0].airTransports, +c.air) << c.what;
            EXPECT_EQ(gRuleMessageCount, 0) << c.what;
        }
        // Going by air gives up the truck, while going by sea or being refused keeps it.
        EXPECT_EQ(+u->organicTransport, +c.keepsTruck ? c.transport : 0) << c.what;
    }
}

TEST_F(Transports, EmbarkRefusesTwiceAnEnemyAirfieldAndAMissingTransport) {
    UnitRecord* u = Put(0, EQ_PARAS, 6, 6);
    ASSERT_TRUE(Embark(u, true));
    EXPECT_EQ(gRuleMessageCount, 0);  // quiet: executing a message
    // Already carried: a second embarkation must not take another transport from the pool.
    EXPECT_FALSE(Embark(u, false));
    // The pool fell from 2 to 1 for the first embarkation and stays there.
    EXPECT_EQ(+gScenario.players[0].airTransports, 1);

    SetUp();
    Owner(6, 6, 2);  // the other side's airfield
    // Without the rebuild, the list would still describe the airfield as it was under its former
    // owner.
    BuildAirfieldList();
    EXPECT_FALSE(Embark(Put(0, EQ_PARAS, 6, 6), false));

    SetUp();
    // Both sources have to be closed: the country's entry, and the table itself, where the airlift
    // would still be found by its class.
    gAirTransportOfCountry[kGerman] = 0;
    gEquipment[EQ_AIRLIFT].equipClass = CLASS_TRUCK;  // no air transport anywhere in the table
    UnitRecord* v = Put(0, EQ_PARAS, 6, 6);
    EXPECT_FALSE(Embark(v, false));
    EXPECT_EQ(+v->currentEquipment, EQ_PARAS);
    // The pool may be charged only after a transport has been found.
    EXPECT_EQ(+gScenario.players[0].airTransports, 2);
}

TEST_F(Transports, EmbarkWaitsForAFreeAirLayer) {
    UnitRecord* u = Put(0, EQ_PARAS, 6, 6);
    // On the ground the paratroops are beside nobody in the air layer, but their transport would
    // need the place that the fighter holds.
    Put(0, EQ_FIGHTER, 6, 6);
    EXPECT_FALSE(CanSwitchEquipment(u, 2));
}

TEST_F(Transports, LandingHexesByTransportAndUnitKind) {
    // A non-airborne unit in an air transport lands only on the airfield it stands on.
    UnitRecord* u = Put(0, EQ_GLIDERS, 6, 6);
    ASSERT_TRUE(Embark(u, true));
    // Once embarked, the unit counts in the air layer and no longer on the surface. The grid has
    // to show that, or the unit would block its own landing.
    BuildOccupancyGrid();
    ASSERT_TRUE(FindLandingHexes(u));
    ASSERT_EQ(gLandingHexCount, 1);
    EXPECT_EQ(gLandingHexes[0][0], 6);
    EXPECT_EQ(gLandingHexes[0][1], 6);
    // A friendly unit on the airfield blocks the single landing hex, so slot 0 is refused as well.
    UnitRecord* blocker = Put(0, EQ_RIFLES, 6, 6);
    EXPECT_FALSE(FindLandingHexes(u));
    EXPECT_FALSE(CanSwitchEquipment(u, 0));
    blocker->state = 0;
    BuildOccupancyGrid();

    // An airborne unit: the free neighbours it can enter in order N, NE, SE, S, SW, NW, then its own hex.
    SetUp();
    Terrain(4, 4, TERRAIN_AIRFIELD);
    Owner(4, 4, 1);
    BuildAirfieldList();
    Terrain(5, 3, TERRAIN_RIVER);  // NE: cannot be entered on foot
    UnitRecord* p = Put(0, EQ_PARAS, 4, 4);
    Put(1, EQ_RIFLES, 4, 3);  // N is taken
    ASSERT_TRUE(Embark(p, true));
    BuildOccupancyGrid();
    ASSERT_TRUE(FindLandingHexes(p));
    // North is occupied and north-east is the river, so the list starts with south-east of the
    // even column 4, which is (5, 4), and ends with the unit's own hex.
    const int want[][2] = {{5, 4}, {4, 5}, {3, 4}, {3, 3}, {4, 4}};
    ASSERT_EQ(gLandingHexCount, 5);
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(gLandingHexes[i][0], want[i][0]) << i;
        EXPECT_EQ(gLandingHexes[i][1], want[i][1]) << i;
    }
    // DisembarkAtHex accepts only a hex from the list, and the occupied (4, 3) is not in it.
    EXPECT_FALSE(DisembarkAtHex(p, 4, 3));
    EXPECT_TRUE(DisembarkAtHex(p, 3, 3));
    EXPECT_EQ(+p->x, 3);
    EXPECT_EQ(+p->y, 3);
    // Landing returns the transport, so the pool is back at 2.
    EXPECT_EQ(+gScenario.players[0].airTransports, 2);
    EXPECT_EQ(Messages(MSG_T_DISEMBARK), 1);

    // Never the outermost ring: from (1, 3) the western neighbours lie in column 0.
    SetUp();
    Terrain(1, 3, TERRAIN_AIRFIELD);
    Owner(1, 3, 1);
    BuildAirfieldList();
    UnitRecord* q = Put(0, EQ_PARAS, 1, 3);
    ASSERT_TRUE(Embark(q, true));
    BuildOccupancyGrid();
    ASSERT_TRUE(FindLandingHexes(q));
    // N (1,2); NE (2,3) and SE (2,4) are ocean; S (1,4); SW (0,4) and NW (0,3) on the edge; own (1,3).
    ASSERT_EQ(gLandingHexCount, 3);
    EXPECT_EQ(gLandingHexes[0][1], 2);
    EXPECT_EQ(gLandingHexes[1][1], 4);
    EXPECT_EQ(gLandingHexes[2][1], 3);
    // All three hexes lie in column 1, so the rows checked above, 2, 4 and 3, tell them apart.
    for (int i = 0; i < 3; i++) EXPECT_EQ(gLandingHexes[i][0], 1);
}

TEST_F(Transports, DisembarkFromTheSeaFreesExactlyTheHexLeft) {
    UnitRecord* u = Put(0, EQ_RIFLES, 3, 7, EQ_TRUCK);
    ASSERT_TRUE(Embark(u, true));
    u->x = 2;  // sailed to the ocean beside the port
    u->y = 8;
    BuildOccupancyGrid();
    UnitRecord* other = Put(0, EQ_RIFLES, 8, 2);  // at row 2 column 8: the transposed cell
    // The carried unit is at column 2, row 8, which is gMoveGrid[8][2] with the row first.
    ASSERT_EQ(+gMoveGrid[8][2].half[0].surfacePlayer, 0);
    ASSERT_TRUE(FindLandingHexes(u));
    ASSERT_TRUE(CanSwitchEquipment(u, 0));
    ClearRuleMessages();
    ASSERT_TRUE(Disembark(u, 3, 8, false));
    EXPECT_EQ(+gScenario.players[0].seaTransports, 1);
    EXPECT_EQ(+u->x, 3);
    EXPECT_EQ(+u->y, 8);
    EXPECT_EQ(+u->embarkedTransport, 0);
    EXPECT_EQ(+u->currentEquipment, EQ_RIFLES);
    EXPECT_EQ(+u->organicTransport, EQ_TRUCK);
    EXPECT_TRUE(u->flags & UNIT_DONE);
    // Landing ends the unit's turn, so it cannot attack straight from the ship.
    EXPECT_FALSE(u->flags & UNIT_MAY_ATTACK);
    // The hex left behind becomes free, the hex landed on names the unit, and the unit in the
    // transposed cell stays. Swapped indexes would wipe that one instead.
    EXPECT_GE(+gMoveGrid[8][2].half[0].surfacePlayer, 4);
    EXPECT_EQ(+gMoveGrid[8][3].half[0].surfaceSlot, +u->slot);
    EXPECT_EQ(+gMoveGrid[2][8].half[0].surfaceSlot, +other->slot);
    EXPECT_EQ(Messages(MSG_T_DISEMBARK), 1);
}

TEST_F(Transports, DisembarkOfAUnitNotCarriedChangesNothing) {
    UnitRecord* u = Put(0, EQ_RIFLES, 5, 5);
    EXPECT_FALSE(Disembark(u, 5, 6, false));
    EXPECT_FALSE(Disembark(nullptr, 5, 6, false));
    UnitRecord* carried = Put(0, EQ_RIFLES, 3, 7);
    ASSERT_TRUE(Embark(carried, true));
    // The refusal has to come before anything is booked: the sea pool stays at 0 because the unit
    // is still aboard.
    EXPECT_FALSE(Disembark(carried, 60, 6, false));  // off the grid
    EXPECT_EQ(+gScenario.players[0].seaTransports, 0);
    EXPECT_EQ(+gScenario.players[0].airTransports, 2);
    EXPECT_EQ(gRuleMessageCount, 0);
}

TEST_F(Transports, FindTransportFallsBackToTheSidesLeadingPower) {
    // An empty table leaves just the six entries added below, so each answer can be traced to one
    // of them.
    std::memset(gEquipment, 0, sizeof gEquipment);
    auto add = [](int id, int cls, int country) { gEquipment[id] = Make(cls, 6, 0, 5, 10, country); };
    add(20, CLASS_SEA_TRANS, kUsa);
    add(21, CLASS_SEA_TRANS, kGerman);
    add(22, CLASS_SEA_TRANS, kBritish);
    add(30, CLASS_AIRTRANS, kGerman);
    add(31, CLASS_AIRTRANS, kBritish);
    add(32, CLASS_AIRTRANS, kBritish);
    struct Case {
        int country, side;
        bool sea;
        int want;
    } cases[] = {
        {kBritish, 1, true, 22}, {kBritish, 0, false, 31}, {13, 1, true, 20},   {13, 0, true, 21},
        {13, 0, false, 30},      {13, 1, false, -1},       {kUsa, 0, true, 20}, {99, 0, true, 21},
    };
    // The country's own transport comes first, and the lowest number wins: 31 and not 32. Country
    // 13 has none, so side 0 falls back to the German 21 and side 1 to the American 20. By air,
    // side 1 gets -1, since its leading power has no entry and the British one is not taken
    // instead.
    for (const Case& c : cases)
        EXPECT_EQ(FindTransport(c.country, c.side, c.sea), +c.want) << c.country << " " << c.side << " " << c.sea;
}

TEST_F(Transports, ChangeMountSwitchesEquipmentAndTellsThePeers) {
    UnitRecord* u = Put(0, EQ_RIFLES, 5, 5, EQ_TRUCK);
    // The second argument is the slot to switch to and the third asks for a message. Movement is
    // set to that of the new equipment, 8 for the truck and 3 on foot.
    ChangeMount(u, 1, true);
    EXPECT_EQ(+u->currentEquipment, EQ_TRUCK);
    EXPECT_EQ(+u->movesLeft, 8);
    ASSERT_EQ(gRuleMessageCount, 1);
    EXPECT_EQ(+gRuleMessages[0].type, MSG_T_CHANGE_MOUNT);
    EXPECT_EQ(+gRuleMessages[0].a, 1);
    EXPECT_EQ(+gRuleMessages[0].b, EQ_TRUCK);
    ChangeMount(u, 0, false);
    EXPECT_EQ(+u->currentEquipment, EQ_RIFLES);
    EXPECT_EQ(+u->movesLeft, 3);
    // An empty slot, a slot that does not exist and a null unit are ignored without a message, so
    // the count stays at 1.
    ChangeMount(u, 2, true);  // empty slot
    ChangeMount(u, 4, true);
    ChangeMount(nullptr, 0, true);
    EXPECT_EQ(+u->currentEquipment, EQ_RIFLES);
    EXPECT_EQ(gRuleMessageCount, 1);
}

TEST_F(Transports, SwitchTestsByStateAndTerrain) {
    Terrain(9, 9, TERRAIN_SWAMP);  // guns cannot enter swamp on dry ground, can when it is frozen
    // Guns stand in the truck's slot here, to get equipment that the terrain keeps out.
    UnitRecord* u = Put(0, EQ_RIFLES, 9, 9, EQ_GUNS);
    EXPECT_TRUE(CanSwitchEquipment(u, 0));  // the slot in use
    EXPECT_FALSE(CanSwitchEquipment(u, 1));
    gGroundCondition = 1;
    EXPECT_TRUE(CanSwitchEquipment(u, 1));
    // Once the unit has moved it may no longer change, but asking for the slot already in use is
    // still answered with yes.
    u->flags |= UNIT_MOVED;
    EXPECT_FALSE(CanSwitchEquipment(u, 1));
    EXPECT_TRUE(CanSwitchEquipment(u, 0));
    EXPECT_FALSE(CanSwitchEquipment(u, 3));
    EXPECT_FALSE(CanSwitchEquipment(nullptr, 0));
    UnitRecord* bare = Put(0, EQ_RIFLES, 10, 10);
    EXPECT_FALSE(CanSwitchEquipment(bare, 1));
}

TEST_F(Transports, OrganicTransportAndMountHints) {
    UnitRecord* tank = Put(0, EQ_PANZER, 5, 5);
    UnitRecord* inf = Put(0, EQ_RIFLES, 6, 5, EQ_TRUCK);
    ChangeMount(inf, 1, false);
    EXPECT_FALSE(CanTakeOrganicTransport(0, tank->slot));
    // This question has a side effect: a mounted unit is put back on foot before the answer is
    // given.
    EXPECT_TRUE(CanTakeOrganicTransport(0, inf->slot));
    EXPECT_EQ(+inf->currentEquipment, EQ_RIFLES);  // changed back first, with its message
    EXPECT_EQ(Messages(MSG_T_CHANGE_MOUNT), 1);
    EXPECT_FALSE(CanTakeOrganicTransport(4, 0));

    // The hex is reachable only mounted: the grid's own half says not reached, the transport half reached.
    gMoveGrid[7][12].half[0].state = MOVE_UNREACHED;
    gMoveGrid[7][12].half[1].state = 3;
    int mode = -1;
    EXPECT_TRUE(NeedsMountChangeForHex(inf, 12, 7, &mode));
    // The mode handed back is the slot to switch to: 1 for the truck and 0 for on foot.
    EXPECT_EQ(mode, 1);
    // Now that the unit is mounted, the half that reaches the hex is the one in use, and no change
    // is needed.
    ChangeMount(inf, 1, false);
    EXPECT_FALSE(NeedsMountChangeForHex(inf, 12, 7, &mode));
    gMoveGrid[7][12].half[0].state = 2;
    // The mounted unit finds the hex marked MOVE_FRIEND in its own half, while the foot half
    // reaches it plainly, so the advice is to dismount.
    gMoveGrid[7][12].half[1].state = MOVE_FRIEND | 2;
    EXPECT_TRUE(NeedsMountChangeForHex(inf, 12, 7, &mode));
    EXPECT_EQ(mode, 0);
    EXPECT_FALSE(NeedsMountChangeForHex(inf, 50, 7, &mode));
    EXPECT_TRUE(IsAirUnit(Put(0, EQ_FIGHTER, 8, 8)));
    EXPECT_FALSE(IsAirUnit(tank));
}

TEST_F(Transports, AirfieldSideByTheOwnedHexItBelongsTo) {
    Terrain(10, 10, TERRAIN_AIRFIELD);  // unowned, next to an owned airfield of player 1 (allied)
    Terrain(10, 11, TERRAIN_AIRFIELD);
    Owner(10, 11, 2);
    Terrain(15, 3, TERRAIN_AIRFIELD);  // unowned and alone
    Terrain(15, 5, TERRAIN_AIRFIELD);
    // Owner value 6 would be player 5, so it must be turned away before it is used as a player
    // index.
    Owner(15, 5, 6);  // an owner value naming no player
    BuildAirfieldList();
    // An unowned airfield hex takes the side of an owned one next to it, here player 1's at (10,
    // 11). The lone one at (15, 3) belongs to neither side.
    EXPECT_TRUE(IsOwnSideAirfield(10, 10, 1));
    EXPECT_FALSE(IsOwnSideAirfield(10, 10, 0));
    EXPECT_TRUE(IsOwnSideAirfield(6, 6, 0));
    EXPECT_FALSE(IsOwnSideAirfield(15, 3, 0));
    EXPECT_FALSE(IsOwnSideAirfield(15, 3, 1));
    EXPECT_FALSE(IsOwnSideAirfield(15, 5, 0));
    EXPECT_FALSE(IsOwnSideAirfield(6, 6, 4));
    EXPECT_FALSE(IsOwnSideAirfield(7, 7, 0));  // not an airfield
}

TEST_F(Transports, ALandingSpotsAroundTheLandingHexOnly) {
    UnitRecord* u = Put(0, EQ_PARAS, 6, 6);
    ASSERT_TRUE(Embark(u, true));
    BuildOccupancyGrid();
    // A stale route of another move far away must not be what the landing reveals.
    gBestPath[0] = PathStep{15, 12, 0};
    gBestPath[1] = PathStep{16, 12, 0};
    gBestPathCount = 1;
    for (int y = 0; y < 15; y++)
        for (int x = 0; x < 20; x++) gScenario.hexes[y][x].bits &= ~(3u << HEX_SEEN_SHIFT);
    ASSERT_TRUE(Disembark(u, 6, 5, true));
    EXPECT_TRUE(gScenario.hexes[5][6].bits & (1u << HEX_SEEN_SHIFT));
    EXPECT_FALSE(gScenario.hexes[12][15].bits & (1u << HEX_SEEN_SHIFT));
    EXPECT_EQ(+u->movesLeft, 0);
    EXPECT_TRUE(u->flags & UNIT_DONE);
}
