// Leader abilities as movement, spotting, combat, reaction fire and capture read them.
#include "CombatFixture.h"
#include "world/Weather.h"

namespace {
// Gives a unit a leader with one numbered ability and checks the rule that should read it, mostly
// next to the same rule without it. GiveLeader replaces the ability the unit had, so one unit can
// go through several in turn. Combat slots copy the unit, which means a load has to follow a
// change that fire should see. The cases share the global tables, so loops clear the units, and
// also the leaders where a case has to run without one.
struct Leaders : Battlefield {};

TEST_F(Leaders, MovementAbilities) {
    SetMapSize(9, 9);
    UnitRecord* u = Put(0, 0, EQ_TANK, 2, 4);
    Put(1, 0, EQ_INF, 4, 4);
    GiveLeader(u, 28);  // ignores zones of control
    ComputeMoveRange(u, 255, 255);
    EXPECT_EQ(gMoveGrid[4][4].half[0].state, MOVE_BLOCKED);
    // The grid is indexed by y and then x, so this is hex (3, 4), right beside the enemy at (4,
    // 4).
    EXPECT_FALSE(gMoveGrid[4][3].half[0].state & MOVE_ZOC);
    EXPECT_EQ(GetMovePointsAt(0, 5, 4), 3);  // straight past the enemy's side
    // The expected number is the movement left after one step onto the terrain. A forest leaves 4
    // without a leader and 5 with ability 17. The ford normally uses up everything, but leaves 4
    // with 33.
    struct Case {
        int ability, terrain, expected;
    } cases[] = {
        {0, TERRAIN_FOREST, 4},      {17, TERRAIN_FOREST, 5}, {17, TERRAIN_HILL, 5},  {0, TERRAIN_RIVER_FORD, 0},
        {33, TERRAIN_RIVER_FORD, 4}, {2, TERRAIN_CLEAR, 6},   {22, TERRAIN_CLEAR, 6},
    };
    for (const Case& c : cases) {
        ClearUnitTable();
        SetTerrain(4, 3, c.terrain);
        UnitRecord* t = Put(0, 0, EQ_TANK, 4, 4);
        if (c.ability) GiveLeader(t, c.ability);
        ComputeMoveRange(t, 255, 255);
        EXPECT_EQ(GetMovePointsAt(0, 4, 3), c.expected) << c.ability << " on " << c.terrain;
    }
}

TEST_F(Leaders, SpottingAbilities) {
    gEquipment[EQ_INF].spotRange = 2;
    UnitRecord* u = Put(0, 0, EQ_INF, 5, 5);
    GiveLeader(u, 3);
    EXPECT_EQ(GetSpottingRange(u), 4);
    // The new ability takes the place of the old one: 2 + 1 = 3, not 5 with both added.
    GiveLeader(u, 23);
    EXPECT_EQ(GetSpottingRange(u), 3);
}

TEST_F(Leaders, CombatAbilities) {
    UnitRecord* a = Put(0, 0, EQ_TANK, 4, 4);
    UnitRecord* b = Put(1, 0, EQ_INF, 5, 4);
    // 8: not a target of support fire; 13: enemy fire against it - 2; 1: defence + 4 as defender.
    GiveLeader(b, 8);
    EXPECT_FALSE(CanAttack(a, b, 1, true, true, false));
    EXPECT_TRUE(CanAttack(a, b, 1, true, false, false));
    GiveLeader(b, 1);
    LoadCombatInfo(0, a, false);
    LoadCombatInfo(1, b, false);
    ComputeCombatValues(0, 1, 1, false, false);
    // The plain defence of 4 plus the leader's 4.
    EXPECT_EQ(+gCombatInfo[1].defence, 8);
    GiveLeader(b, 13);
    LoadCombatInfo(1, b, false);
    // Written after the load, which would overwrite them. The difference of 10 is first reduced to
    // 6, and the leader's 2 comes off after that.
    gCombatInfo[0].attackValue = 20;
    gCombatInfo[0].numOnline = 10;
    gCombatInfo[1].defence = 10;
    ResolveFire(0, 1, true);
    EXPECT_EQ(gCombatInfo[1].losses, 5);  // m = 6 - 2 = 4: (10 x 10 x 5 + 50) / 100
    // 30: keeps its entrenchment against units that deny it.
    gEquipment[EQ_TANK].flags |= EQUIP_IGNORES_ENTRENCH;
    b->entrenchLevel = 3;
    EXPECT_FALSE(CanUseEntrenchment(b, a, TERRAIN_CLEAR));
    GiveLeader(b, 30);
    EXPECT_TRUE(CanUseEntrenchment(b, a, TERRAIN_CLEAR));
    // 32: one extra attack a turn.
    UnitRecord* recon = Put(0, 1, EQ_RECON, 5, 3);
    GiveLeader(recon, 32);
    Reseed(2);
    ASSERT_EQ(AttackUnit(recon, b, 1, false, false, false, true), 1);
    // The first attack uses up the extra one, so the normal attack of the turn is still there for
    // the second call.
    EXPECT_TRUE(recon->flags & UNIT_EXTRA_ATTACK_USED);
    EXPECT_FALSE(recon->flags & UNIT_ATTACKED);
    // The defender has to survive the first attack, or the second would have no target.
    ASSERT_EQ(b->state, 2);
    Reseed(3);
    ASSERT_EQ(AttackUnit(recon, b, 1, false, false, false, true), 1);
    EXPECT_TRUE(recon->flags & UNIT_ATTACKED);
}

TEST_F(Leaders, WeatherDoesNotHinderTheAirCombatOfAbility18) {
    struct Case {
        int weather, ability;
        bool mayFire;
        int online;  // the bomber's points online after the clouds
    } cases[] = {
        {WEATHER_RAIN, 0, false, 0},    {WEATHER_RAIN, 17, false, 0}, {WEATHER_RAIN, 18, true, 0},
        {WEATHER_SNOW, 18, true, 0},    {WEATHER_CLOUDY, 0, true, 5}, {WEATHER_CLOUDY, 17, true, 5},
        {WEATHER_CLOUDY, 18, true, 10},
    };
    for (const Case& c : cases) {
        ClearUnitTable();
        // Clearing the units does not empty the leader slots, so they are wiped here; the rows
        // with ability 0 need a unit without a leader.
        std::memset(gLeaderSlots, 0, sizeof gLeaderSlots);
        gWeather = uint8_t(c.weather);
        UnitRecord* fighter = Put(0, 0, EQ_FIGHTER, 4, 4);
        UnitRecord* enemy = Put(1, 0, EQ_FIGHTER, 5, 4);
        if (c.ability) GiveLeader(fighter, c.ability);
        EXPECT_EQ(CanAttack(fighter, enemy, 1, true, false, false), c.mayFire) << c.weather << "/" << c.ability;
        // Only the cloudy rows go on to the bomber, so the online value of 0 in the rain and snow
        // rows is not checked.
        if (c.weather != WEATHER_CLOUDY) continue;
        // Clouds halve each side of a fight between an aircraft and a ground unit, unless its leader has 18.
        UnitRecord* bomber = Put(0, 1, EQ_TACBOMBER, 8, 8);
        UnitRecord* tank = Put(1, 1, EQ_TANK, 8, 8);
        if (c.ability) GiveLeader(bomber, c.ability);
        ASSERT_EQ(AttackUnit(bomber, tank, 0, false, true, false, false), 1);
        EXPECT_EQ(+gCombatInfo[0].numOnline, c.online) << c.ability;
    }
}

TEST_F(Leaders, ReactionFireHitsAMoverOnce) {
    UnitRecord* mover = Put(0, 0, EQ_INF, 5, 5);
    UnitRecord* watcher = Put(1, 0, EQ_TANK, 6, 5);
    UnitRecord* far = Put(1, 1, EQ_TANK, 12, 12);
    GiveLeader(watcher, 31);
    // Both tanks get the ability, so distance alone explains why only one of them fires.
    GiveLeader(far, 31);
    Reseed(21);
    ReactionFire(mover);
    EXPECT_TRUE(watcher->flags & UNIT_REACTION_USED);
    EXPECT_FALSE(far->flags & UNIT_REACTION_USED);  // out of reach
    EXPECT_EQ(watcher->timesAttacked, 1);           // it stood in the defender slot
    const UnitRecord after = *mover;
    ReactionFire(mover);  // it has reacted this turn
    // The mover is compared byte by byte, so even a small effect of a second shot would show.
    EXPECT_EQ(std::memcmp(&after, mover, sizeof after), 0);
    // Aircraft are not reacted to.
    UnitRecord* plane = Put(0, 1, EQ_FIGHTER, 6, 6);
    // Makes the watcher ready again; otherwise its used flag, not the rule on aircraft, could
    // explain why it holds fire.
    watcher->flags &= ~uint32_t(UNIT_REACTION_USED);
    ReactionFire(plane);
    EXPECT_FALSE(watcher->flags & UNIT_REACTION_USED);
}

TEST_F(Leaders, CapturePrestigeDoubles) {
    SetTerrain(5, 5, TERRAIN_CITY);
    // This assigns the whole word, owner bits included, so SetOwner has to come after it.
    gScenario.hexes[5][5].bits = 1u << HEX_VICTORY0_SHIFT;
    SetOwner(5, 5, 1);
    UnitRecord* u = Put(0, 0, EQ_INF, 5, 5);
    GiveLeader(u, 16);
    ASSERT_TRUE(CaptureHex(u));
    // Twice the 80 that the capture pays without the ability.
    EXPECT_EQ(gPrestige[0], 160);
}
}  // namespace
