// Spotting: owned towns see around them, units see by type and weather, flags follow the seen hexes, fog rule.
#include "CombatFixture.h"

namespace {
struct Spotting : Battlefield {
    static bool Seen(int x, int y, int side) { return IsHexSeenBy(x, y, side); }
};

TEST_F(Spotting, AnOwnedCitySeesItselfAndItsNeighboursWithoutUnits) {
    SetTerrain(5, 5, TERRAIN_CITY);
    SetOwner(5, 5, 0);
    SetTerrain(10, 10, TERRAIN_CLEAR);
    SetOwner(10, 10, 0);  // owned Clear sees nothing
    SetTerrain(14, 4, TERRAIN_PORT);
    SetOwner(14, 4, 1);                                  // the other side's port
    gScenario.hexes[2][2].bits |= 1u << HEX_SEEN_SHIFT;  // stale bit from an earlier turn
    gScenario.hexes[2][2].bits |= 1u << (HEX_SEEN_SHIFT + 1);
    InitSpotting(0);
    EXPECT_TRUE(Seen(5, 5, 0));
    for (int d : kHexNeighbourDirs) {
        int16_t x = 5, y = 5;
        GetNeighbourHex(d, &x, &y);
        EXPECT_TRUE(Seen(x, y, 0)) << d;
    }
    EXPECT_FALSE(Seen(5, 7, 0));
    EXPECT_FALSE(Seen(10, 10, 0));
    EXPECT_FALSE(Seen(14, 4, 0));
    EXPECT_FALSE(Seen(2, 2, 0));  // cleared
    EXPECT_TRUE(Seen(2, 2, 1));   // the other side's bits stay
}

TEST_F(Spotting, RangeByUnitTypeAndWeather) {
    gEquipment[EQ_FIGHTER].spotRange = 3;
    gEquipment[EQ_TANK].spotRange = 1;
    gEquipment[EQ_INF].spotRange = 4;
    UnitRecord* fighter = Put(0, 0, EQ_FIGHTER, 5, 5);
    UnitRecord* tank = Put(0, 1, EQ_TANK, 8, 8);
    UnitRecord* inf = Put(0, 2, EQ_INF, 9, 9);
    struct Case {
        int weather, rule, fighter, tank, inf;
    } cases[] = {
        {0, 1, 3, 1, 4}, {1, 1, 1, 1, 4}, {2, 1, 1, 1, 2}, {3, 1, 1, 1, 2}, {2, 0, 3, 1, 4},
    };
    for (const Case& c : cases) {
        gWeather = uint8_t(c.weather);
        gWeatherRule = uint8_t(c.rule);
        EXPECT_EQ(GetSpottingRange(fighter), c.fighter) << c.weather << "/" << c.rule;
        EXPECT_EQ(GetSpottingRange(tank), c.tank) << c.weather << "/" << c.rule;
        EXPECT_EQ(GetSpottingRange(inf), c.inf) << c.weather << "/" << c.rule;
    }
    gEquipment[EQ_TANK].spotRange = 0;
    gWeather = 0;
    EXPECT_EQ(GetSpottingRange(tank), 1);
}

TEST_F(Spotting, UnitsSeeTheirRangeAndEnemyFlagsFollow) {
    gEquipment[EQ_INF].spotRange = 2;
    Put(0, 0, EQ_INF, 5, 5);
    UnitRecord* near = Put(1, 0, EQ_TANK, 7, 5);
    UnitRecord* far = Put(1, 1, EQ_TANK, 8, 5);
    near->flags &= ~uint32_t(UNIT_SPOTTED);
    far->flags |= UNIT_SPOTTED;  // seen last turn, no longer
    InitSpotting(0);
    EXPECT_TRUE(Seen(7, 5, 0));
    EXPECT_FALSE(Seen(8, 5, 0));
    EXPECT_TRUE(near->flags & UNIT_SPOTTED);
    EXPECT_FALSE(far->flags & UNIT_SPOTTED);
    // Only a newly seen unit reports true.
    EXPECT_FALSE(UpdateSpottedFlags(0));
    SpotHexesAround(1, 8, 4, 0);
    EXPECT_TRUE(UpdateSpottedFlags(0));
    EXPECT_TRUE(far->flags & UNIT_SPOTTED);
    // Off-map edges are clipped.
    SpotHexesAround(3, 0, 0, 1);
    EXPECT_TRUE(Seen(0, 0, 1));
    EXPECT_TRUE(Seen(3, 0, 1));
    EXPECT_FALSE(Seen(4, 0, 1));
    SpotHexesAround(3, 0, 0, 2);  // no such side
}

TEST_F(Spotting, FogOfWarOffShowsEveryUnit) {
    UnitRecord* enemy = Put(1, 0, EQ_TANK, 7, 5);
    UnitRecord* own = Put(0, 0, EQ_TANK, 2, 2);
    enemy->flags &= ~uint32_t(UNIT_SPOTTED);
    own->flags &= ~uint32_t(UNIT_SPOTTED);
    EXPECT_FALSE(IsUnitVisible(enemy));
    EXPECT_TRUE(IsUnitVisible(own));
    gFogOfWar = 0;
    EXPECT_TRUE(IsUnitVisible(enemy));
    EXPECT_FALSE(IsUnitVisible(nullptr));
    // A player who does not take part changes nothing.
    gScenario.hexes[5][5].bits = 0;
    gPlayerSlots[2].side = 0;
    InitSpotting(2);
    InitSpotting(9);
}
}  // namespace
