// Support fire and the special cases around an attack, reaction fire, and hex capture with its prestige.
#include "CombatFixture.h"
#include "platform/Clock.h"

namespace {
struct Support : Battlefield {
    static void Load(UnitRecord* attacker, UnitRecord* defender) {
        ASSERT_TRUE(LoadCombatInfo(0, attacker, false));
        ASSERT_TRUE(LoadCombatInfo(1, defender, false));
    }
};

TEST_F(Support, FightersInterceptAirAttacksOnOthers) {
    UnitRecord* bomber = Put(0, 0, EQ_TACBOMBER, 5, 5);
    UnitRecord* target = Put(1, 0, EQ_TANK, 5, 5);
    UnitRecord* fighter = Put(1, 1, EQ_FIGHTER, 5, 4);
    Load(bomber, target);
    EXPECT_TRUE(InterceptorFire(0, 1, true));
    EXPECT_EQ(fighter->flags & UNIT_REACTION_USED, 0u);  // a prediction marks nothing
    Load(bomber, target);
    Reseed(4);
    EXPECT_TRUE(InterceptorFire(0, 1, false));
    EXPECT_TRUE(fighter->flags & UNIT_REACTION_USED);
    EXPECT_EQ(fighter->ammo, 10);
    // It has reacted this turn: no second interception.
    Load(bomber, target);
    EXPECT_FALSE(InterceptorFire(0, 1, false));
    // A fighter under attack gets no help; a ground attacker meets no fighters.
    fighter->flags &= ~uint32_t(UNIT_REACTION_USED);
    UnitRecord* enemyFighter = Put(1, 2, EQ_FIGHTER, 8, 8);
    UnitRecord* ownFighter = Put(0, 1, EQ_FIGHTER, 8, 8);
    fighter->x = 8, fighter->y = 7;
    Load(ownFighter, enemyFighter);
    EXPECT_FALSE(InterceptorFire(0, 1, true));
    UnitRecord* tank = Put(0, 2, EQ_TANK, 7, 8);
    Load(tank, enemyFighter);
    EXPECT_FALSE(InterceptorFire(0, 1, true));
    // Unseen fighters take no part in a prediction.
    fighter->flags &= ~uint32_t(UNIT_SPOTTED);
    fighter->x = 5, fighter->y = 4;
    Load(bomber, target);
    EXPECT_FALSE(InterceptorFire(0, 1, true));
}

TEST_F(Support, FlakAndAirDefenceFireByDistance) {
    struct Case {
        int eq, x, y;
        bool fires;
    } cases[] = {
        {EQ_FLAK, 5, 5, false},                                                       // on the attacked hex itself
        {EQ_FLAK, 5, 4, true},                                                        // next to the attacker
        {EQ_FLAK, 5, 3, false},   {EQ_AIRDEF, 5, 5, false}, {EQ_AIRDEF, 5, 3, true},  // range 2 at distance 2
        {EQ_AIRDEF, 5, 2, false},
    };
    for (const Case& c : cases) {
        ClearUnitTable();
        UnitRecord* bomber = Put(0, 0, EQ_TACBOMBER, 5, 5);
        UnitRecord* target = Put(1, 0, EQ_TANK, 5, 5);
        Put(1, 1, c.eq, c.x, c.y);
        Load(bomber, target);
        EXPECT_EQ(AirDefenceFire(0, 1, true), c.fires) << c.eq << " at " << c.x << "," << c.y;
    }
    // Air defence hurts: the attacker's losses are applied once, after every gun has fired.
    int hurt = 0;
    for (uint32_t seed = 1; seed < 6; seed++) {
        ClearUnitTable();
        UnitRecord* bomber = Put(0, 0, EQ_TACBOMBER, 5, 5);
        UnitRecord* target = Put(1, 0, EQ_TANK, 5, 5);
        UnitRecord* gun = Put(1, 1, EQ_AIRDEF, 5, 3);
        Load(bomber, target);
        Reseed(seed);
        ASSERT_TRUE(AirDefenceFire(0, 1, false));
        hurt += 10 - gCombatInfo[0].unit.strength;
        EXPECT_EQ(gun->ammo, 10);
    }
    EXPECT_GT(hurt, 0);
    // Ground attacks and air targets are not its business.
    ClearUnitTable();
    UnitRecord* tank = Put(0, 0, EQ_TANK, 5, 5);
    UnitRecord* inf = Put(1, 0, EQ_INF, 5, 4);
    Put(1, 1, EQ_FLAK, 6, 5);
    Load(tank, inf);
    EXPECT_FALSE(AirDefenceFire(0, 1, true));
}

TEST_F(Support, ArtilleryNextToTheDefenderFiresWhole) {
    UnitRecord* tank = Put(0, 0, EQ_TANK, 5, 5);
    UnitRecord* inf = Put(1, 0, EQ_INF, 6, 5);
    UnitRecord* near = Put(1, 1, EQ_ARTY, 7, 5);
    Load(tank, inf);
    ASSERT_TRUE(DefensiveArtilleryFire(0, 1, true, false, false));
    EXPECT_EQ(gCombatInfo[2].numOnline, 10);
    EXPECT_TRUE(IsHexSeenBy(7, 5, 0));  // revealed even by a prediction
    near->x = 8, near->y = 6;           // distance 2 from the defender, 3 from the attacker
    Load(tank, inf);
    ASSERT_TRUE(DefensiveArtilleryFire(0, 1, true, false, false));
    EXPECT_EQ(gCombatInfo[2].numOnline, 5);
    EXPECT_EQ(near->ammo, 12);
    near->flags &= ~uint32_t(UNIT_SPOTTED);
    Load(tank, inf);
    EXPECT_FALSE(DefensiveArtilleryFire(0, 1, true, false, false));  // unseen: not in a prediction
    Reseed(6);
    EXPECT_TRUE(DefensiveArtilleryFire(0, 1, false, false, false));
    EXPECT_TRUE(near->flags & UNIT_SPOTTED);
    EXPECT_EQ(near->ammo, 10);
    // Out of range, in support form, or as the defender itself: nothing.
    Load(tank, inf);
    EXPECT_FALSE(DefensiveArtilleryFire(0, 1, false, true, false));
    near->x = 14, near->y = 12;
    EXPECT_FALSE(DefensiveArtilleryFire(0, 1, false, false, false));
}

TEST_F(Support, ShipsInPortAndSubmarines) {
    SetTerrain(6, 5, TERRAIN_PORT);
    SetTerrain(7, 5, TERRAIN_OCEAN);
    UnitRecord* inf = Put(0, 0, EQ_INF, 5, 5);
    UnitRecord* ship = Put(1, 0, EQ_DESTROYER, 6, 5);
    Load(inf, ship);
    EXPECT_EQ(ShipInPortAttacked(0, 1), 1);  // escapes, and stays where it is
    EXPECT_EQ(+ship->x, 6);
    EXPECT_EQ(ship->state, 2);
    SetTerrain(7, 5, TERRAIN_CLEAR);
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 20; x++)
            if (x != 6 || y != 5) SetTerrain(x, y, TERRAIN_CLEAR);
    auto before = WorldImage::Take();
    EXPECT_EQ(AttackUnit(inf, ship, 1, false, true, false, false), 1);  // a prediction of a lost ship
    EXPECT_TRUE(WorldImage::Take() == before);
    Load(inf, ship);
    EXPECT_EQ(ShipInPortAttacked(0, 1), 2);
    EXPECT_EQ(ship->state, 0);
    // A tank at sea is not a port raid.
    UnitRecord* tank = Put(0, 1, EQ_TANK, 2, 2);
    UnitRecord* sub = Put(1, 1, EQ_UBOAT, 3, 2);
    Load(tank, sub);
    EXPECT_EQ(ShipInPortAttacked(0, 1), 0);
    // A submarine evades on a d2 of 1, an air attack on a d4 of 1, never in a prediction or support fire.
    UnitRecord* destroyer = Put(0, 2, EQ_DESTROYER, 4, 2);
    UnitRecord* plane = Put(0, 3, EQ_TACBOMBER, 3, 2);
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        Load(destroyer, sub);
        Reseed(seed);
        const bool d2 = RandomBelow(2) == 0;
        Reseed(seed);
        EXPECT_EQ(SubmarineEvades(0, 1, false), d2) << seed;
        Load(plane, sub);
        Reseed(seed);
        const bool d4 = RandomBelow(4) == 0;
        Reseed(seed);
        EXPECT_EQ(SubmarineEvades(0, 1, false), d4) << seed;
        EXPECT_FALSE(SubmarineEvades(0, 1, true));
    }
    Load(destroyer, sub);
    before = WorldImage::Take();
    Reseed(9);
    AttackUnit(destroyer, sub, 1, false, true, false, false);
    EXPECT_TRUE(WorldImage::Take() == before);
}

TEST_F(Support, LevelBombersWearDownFuelAndAmmunition) {
    gEquipment[EQ_LVLBOMBER].bomberSize = 30;
    gEquipment[EQ_TANK].maxFuel = 60;
    UnitRecord* bomber = Put(0, 0, EQ_LVLBOMBER, 5, 5);
    bomber->level = 1;
    UnitRecord* tank = Put(1, 0, EQ_TANK, 5, 5);
    tank->fuel = 60;
    Load(bomber, tank);
    int suppression = 0, strength = 0;
    BomberStrikeValues(0, &suppression, &strength);
    EXPECT_EQ(suppression, 3);     // 30 x 10 / 100
    EXPECT_EQ(strength, 30 + 10);  // 30 x 10 / 10 + level x 10
    LevelBomberSupplyDamage(0, 1, false, true);
    EXPECT_EQ(+gCombatInfo[1].unit.fuel, 60);  // a prediction only adds suppression
    EXPECT_EQ(gCombatInfo[1].suppression, 3);
    Load(bomber, tank);
    LevelBomberSupplyDamage(0, 1, false, false);
    EXPECT_EQ(+gCombatInfo[1].unit.fuel, 60 - 60 * 40 / 100);
    EXPECT_EQ(+gCombatInfo[1].unit.ammo, 12 - 6 * 40 / 100);
    gWeather = 1;
    BomberStrikeValues(0, &suppression, &strength);
    EXPECT_EQ(strength, 30 + 5);
    gWeather = 2;
    Load(bomber, tank);
    LevelBomberSupplyDamage(0, 1, false, false);
    EXPECT_EQ(gCombatInfo[1].suppression, 0);
    EXPECT_FALSE(LevelBomberHexStrike(0, 1, false, false));
}

TEST_F(Support, CaptureTakesTheHexAndPaysPrestigeOnce) {
    struct Case {
        const char* what;
        int terrain;
        uint32_t bits;
        int percent, prestige;
    } cases[] = {
        {"victory city", TERRAIN_CITY, 1u << HEX_VICTORY0_SHIFT, 100, 80},
        {"victory city at half income", TERRAIN_CITY, 1u << HEX_VICTORY1_SHIFT, 50, 40},
        {"ordinary hex", TERRAIN_CLEAR, 0, 100, 40},
        {"ordinary hex at 30 percent", TERRAIN_CLEAR, 0, 30, 12},
        {"airfield", TERRAIN_AIRFIELD, 0, 100, 40},
        {"supply airfield with victory", TERRAIN_AIRFIELD, (1u << (HEX_SUPPLY_SHIFT + 1)) | (1u << 18), 100, 200},
        {"port: its supply bit is set first", TERRAIN_PORT, 0, 100, 80},
        {"already paid", TERRAIN_CITY, HEX_CAPTURE_PAID | (1u << 17), 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::memset(&gScenario, 0, sizeof gScenario);
        std::memset(gPrestige, 0, sizeof gPrestige);
        gPrestigeIncomePercent[0] = c.percent;
        SetTerrain(5, 5, c.terrain);
        gScenario.hexes[5][5].bits = c.bits;
        SetOwner(5, 5, 1);
        UnitRecord* u = Put(0, 0, EQ_INF, 5, 5);
        u->country = 8;
        const ScenarioHex old = gScenario.hexes[5][5];
        ASSERT_TRUE(CaptureHex(u));
        const uint32_t bits = gScenario.hexes[5][5].bits;
        EXPECT_EQ((bits & HEX_OWNER_MASK) >> HEX_OWNER_SHIFT, 1u);
        EXPECT_EQ(bits & HEX_NATION_MASK, 8u);
        EXPECT_TRUE(bits & HEX_CAPTURE_PAID);
        EXPECT_EQ(gPrestige[0], c.prestige);
        EXPECT_EQ(+gUndoSnapshot.capturePrestige, c.prestige);
        EXPECT_EQ(+gUndoSnapshot.captured, 1);
        EXPECT_EQ(std::memcmp(gUndoSnapshot.capturedHex, &old, 6), 0);
        EXPECT_EQ((bits >> (HEX_SUPPLY_SHIFT + 0)) & 1, c.terrain == TERRAIN_PORT ? 1u : 0u);
        // Taken back by the other side and again by us: nothing more to pay.
        SetOwner(5, 5, 1);
        ASSERT_TRUE(CaptureHex(u));
        EXPECT_EQ(gPrestige[0], c.prestige);
    }
    // Who may not capture.
    std::memset(&gScenario, 0, sizeof gScenario);
    SetOwner(5, 5, 1);
    EXPECT_FALSE(CaptureHex(Put(0, 1, EQ_TRUCK, 5, 5)));
    EXPECT_FALSE(CaptureHex(Put(0, 2, EQ_FIGHTER, 5, 5)));
    UnitRecord* gone = Put(0, 4, EQ_INF, 5, 5);
    gone->state = 0;  // destroyed in the attack it made
    EXPECT_FALSE(CaptureHex(gone));
    UnitRecord* own = Put(1, 1, EQ_INF, 5, 5);
    EXPECT_FALSE(CaptureHex(own));
    gScenario.hexes[5][5].bits = 0;
    EXPECT_FALSE(CaptureHex(Put(0, 3, EQ_TANK, 5, 5)));  // nobody owns it
    gScenario.hexes[5][5].bits = 7u << HEX_OWNER_SHIFT;  // owner beyond the players
    EXPECT_FALSE(CaptureHex(Put(0, 3, EQ_TANK, 5, 5)));
}

TEST_F(Support, AMoveCapturesThroughTheMovePathAndAnUndoGivesTheHexBack) {
    // A tank drives onto an enemy city, its side's only victory hex: the hold is complete at once.
    SetTerrain(7, 4, TERRAIN_CITY);
    gScenario.hexes[4][7].bits = 1u << HEX_VICTORY0_SHIFT;
    SetOwner(7, 4, 1);
    gScenario.hexes[9][9].bits = 1u << HEX_VICTORY1_SHIFT;  // side 1 holds nothing either way
    gScenario.turnLimits[0] = 5, gScenario.turnLimits[1] = 8, gScenario.turnLimits[2] = 10;
    gTurn = 1;
    BuildVictoryHexLists();
    Put(1, 0, EQ_INF, 14, 12);
    UnitRecord* tank = Put(0, 0, EQ_TANK, 4, 4);
    const ScenarioHex old = gScenario.hexes[4][7];
    // The player's move: select (the undo snapshot), the move rule, then the end-of-move rules.
    ASSERT_TRUE(SetUnitActive(0, 0, true));
    const int hovers = gMapHoverRefreshes;
    MoveUnit(0, 0, 7, 4, false, false);
    ASSERT_EQ(tank->x * 100 + tank->y, 704);
    FinishUnitMove(tank, true, true);
    EXPECT_EQ(GetHexOwner(7, 4), 0);
    EXPECT_EQ(gPrestige[0], 80);
    EXPECT_EQ(+gUndoSnapshot.captured, 1);
    EXPECT_EQ(gVictoryResult, 0);  // brilliant, for side 0
    EXPECT_EQ(gVictorySide, 0);
    EXPECT_GT(gMapHoverRefreshes, hovers);  // the hover follows the new position
    // Undo puts the hex and the prestige back, after the saved pictures.
    const int restores = gObjectBackgroundRestores;
    ASSERT_TRUE(AbortUnitMove(tank, true));
    EXPECT_EQ(tank->x * 100 + tank->y, 404);
    // Only what the move saw stays seen.
    EXPECT_EQ(gScenario.hexes[4][7].bits & ~(3u << HEX_SEEN_SHIFT), old.bits);
    EXPECT_EQ(gPrestige[0], 0);
    EXPECT_GT(gObjectBackgroundRestores, restores);
    // A move onto a hex of its own side takes nothing.
    gVictoryResult = 255;
    SetOwner(6, 6, 0);
    ASSERT_TRUE(SetUnitActive(0, 0, true));
    MoveUnit(0, 0, 6, 6, false, false);
    FinishUnitMove(tank, true, true);
    EXPECT_EQ(+gUndoSnapshot.captured, 0);
    EXPECT_EQ(gPrestige[0], 0);
    EXPECT_EQ(gVictoryResult, 255);
    // Its undo has no capture to put back, yet the pictures under the objects still go back first.
    const int plainRestores = gObjectBackgroundRestores;
    ASSERT_TRUE(AbortUnitMove(tank, true));
    EXPECT_EQ(tank->x * 100 + tank->y, 404);
    EXPECT_EQ(gObjectBackgroundRestores, plainRestores + 1);
}

TEST_F(Support, AnAmbushFiresAtTheMoverAfterItsMoveAndRollsAlikeOnTheVirtualCalendar) {
    // A corridor along row 4; a hidden rifle squad at (4,4) waits for a tank heading east from (2,4).
    for (int y = 0; y < 10; y++)
        for (int x = 0; x < 12; x++) SetTerrain(x, y, y == 4 ? TERRAIN_CLEAR : TERRAIN_RIVER);
    PlatClockSetVirtual(true);
    auto play = [this](bool quiet) {
        ClearUnitTable();
        UnitRecord* tank = Put(0, 0, EQ_TANK, 2, 4);
        UnitRecord* squad = Put(1, 4, EQ_INF, 4, 4);
        squad->flags &= ~uint32_t(UNIT_SPOTTED);
        Reseed(1);
        PlatClockAdvance((1000 - PlatTime() % 1000) % 1000);
        EXPECT_TRUE(SetUnitActive(0, 0, true));
        MoveUnit(0, 0, 6, 4, false, false);
        EXPECT_EQ(+gAmbushed, 1);
        FinishUnitMove(tank, true, quiet);
        EXPECT_EQ(+gAmbushed, 0);
        return std::pair{*tank, *squad};
    };
    const auto [tank, squad] = play(false);
    EXPECT_EQ(+squad.timesAttacked, 1);  // it fired from the defender slot of a support-form attack
    const auto [tankAgain, squadAgain] = play(false);
    EXPECT_EQ(std::memcmp(&tank, &tankAgain, sizeof tank), 0);
    EXPECT_EQ(std::memcmp(&squad, &squadAgain, sizeof squad), 0);
    // A move received from a peer: its ambush arrives as an attack message of its own.
    const auto [quietTank, quietSquad] = play(true);
    EXPECT_EQ(+quietSquad.timesAttacked, 0);
    EXPECT_EQ(+quietTank.strength, 10);
    PlatClockSetVirtual(false);
}

TEST_F(Support, OnlyUnitsWithTheReactionAbilityReactToAMove) {
    UnitRecord* mover = Put(0, 0, EQ_TANK, 5, 5);
    UnitRecord* enemy = Put(1, 0, EQ_TANK, 6, 5);
    const auto before = WorldImage::Take();
    ReactionFire(mover);
    EXPECT_TRUE(WorldImage::Take() == before);
    EXPECT_EQ(enemy->flags & UNIT_REACTION_USED, 0u);
    ReactionFire(nullptr);
}
}  // namespace
