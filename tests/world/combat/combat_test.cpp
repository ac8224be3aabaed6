// Combat: fire by dice and by expectation, losses, initiative, the attack sequence, retreat, overrun, prediction.
#include <random>

#include "CombatFixture.h"

namespace {
// Puts units on a small board, runs one step of combat and reads back what it left in the globals.
// The early tests load the attacker into slot 0 of gCombatInfo and the defender into slot 1, call
// a single step such as ResolveFire, and check the slots. The later ones call AttackUnit, which
// goes through the whole sequence, and check the unit records as well. Units, map, weather,
// equipment and dice are all shared state, so a loop clears or sets again what its last case
// changed, and reseeds before steps that roll.
struct Combat : Battlefield {
    // Loads a shooter and a target into slots 0 and 1 with given values.
    static void LoadPair(UnitRecord* s, UnitRecord* t, int attack, int defence, int online) {
        // The loads come first because they fill the slots from the unit records; the values
        // written below then replace the computed ones. A failed ASSERT leaves only this helper,
        // not the test that called it.
        ASSERT_TRUE(LoadCombatInfo(0, s, false));
        ASSERT_TRUE(LoadCombatInfo(1, t, false));
        gCombatInfo[0].attackValue = uint16_t(attack);
        gCombatInfo[0].numOnline = uint8_t(online);
        gCombatInfo[1].defence = uint16_t(defence);
        // 255 keeps the limit on kills by the target's strength out of the way, so the losses show
        // the fire alone.
        gCombatInfo[1].fightStrength = 255;
    }
};

// Expected fire counts faces of the d20 instead of rolling. At m = 0 the faces 15 to 20 kill, so
// 10 shooters make 10 x 30 % = 3 kills, and 11 to 14 suppress 2 more. Kills score one point and
// suppressions two: 3 + 4 = 7, of which half, rounded down, is 3. A hard shooter kills only from
// 19, giving 1 kill, 4 suppressions, and 9 / 2 = 4.
TEST_F(Combat, PredictedFireUsesTheExpectedValues) {
    UnitRecord* s = Put(0, 0, EQ_TANK, 4, 4);
    UnitRecord* t = Put(1, 0, EQ_INF, 5, 4);
    UnitRecord* arty = Put(0, 1, EQ_ARTY, 3, 4);
    struct Case {
        UnitRecord* shooter;
        int attack, defence, online, kills, suppression;
    } cases[] = {
        {s, 10, 10, 10, 3, 3},     // m = 0: 6 of 20 kill, 4 more suppress
        {s, 20, 10, 10, 6, 5},     // m = 10 becomes 6
        {arty, 10, 10, 10, 1, 4},  // hard shooter
        {s, 0, 30, 10, 0, 0},      // no attack, no fire
        {s, 1, 31, 10, 1, 0},      // hopeless: only the 20s
        {s, 110, 10, 10, 10, 5},   // overwhelming: all but the 1s
        {s, 10, 10, 0, 0, 0},
    };
    for (const Case& c : cases) {
        LoadPair(c.shooter, t, c.attack, c.defence, c.online);
        const uint32_t seed = gSeed;
        ResolveFire(0, 1, true);
        EXPECT_EQ(gCombatInfo[1].losses, c.kills) << c.attack << " vs " << c.defence;
        EXPECT_EQ(gCombatInfo[1].suppression, c.suppression) << c.attack << " vs " << c.defence;
        // An unchanged seed proves that the expected path drew no dice.
        EXPECT_EQ(gSeed, seed);
    }
}

// The modifier m is added to each roll: a sum of 15 kills and one of 11 suppresses. The faces 20
// and 1 are judged before m is added, so a 20 kills and a 1 misses whatever m is.
TEST_F(Combat, RealFireRollsOneD20PerPointAndTheEndsStayAsRolled) {
    UnitRecord* s = Put(0, 0, EQ_TANK, 4, 4);
    UnitRecord* t = Put(1, 0, EQ_INF, 5, 4);
    UnitRecord* arty = Put(0, 1, EQ_ARTY, 3, 4);
    // Seed 4 rolls these ten d20s: 12, 6, 20, 7, 6, 5, 16, 17, 1, 1. A kill scores one suppression point, a
    // roll that only reaches 11 scores two; the target keeps half the points.
    struct Case {
        UnitRecord* shooter;
        int attack, defence, kills, suppression;
    } cases[] = {
        {s, 10, 10, 3, 2},     // m 0: 20, 16, 17 kill; 12 suppresses
        {s, 13, 10, 4, 2},     // m 3: 12 + 3 reaches 15
        {s, 17, 10, 4, 5},     // m 7 becomes 5: three rolls reach 11 and no further
        {s, 4, 10, 1, 1},      // m -6: only the 20 kills; 17 - 6 suppresses
        {s, 1, 101, 1, 0},     // hopeless: the 20 still kills
        {s, 101, 1, 8, 4},     // overwhelming: all but the two 1s kill
        {arty, 14, 10, 3, 3},  // hard shooter, m 4: kills need 19; 12 and 7 suppress
    };
    for (const Case& c : cases) {
        LoadPair(c.shooter, t, c.attack, c.defence, 10);
        // Each case must start from the same seed, or it would not see the ten rolls its expected
        // numbers are worked out from.
        Reseed(4);
        ResolveFire(0, 1, false);
        EXPECT_EQ(gCombatInfo[1].losses, c.kills) << c.attack << "/" << c.defence;
        EXPECT_EQ(gCombatInfo[1].suppression, c.suppression) << c.attack << "/" << c.defence;
    }
    // At m = 0 about 30 % kill and 20 % suppress.
    int kills = 0, total = 0;
    for (uint32_t seed = 10; seed < 20; seed++) {
        // 250 shooters still fit the uint8_t field, and ten seeds give 2500 rolls. The standard
        // deviation of the share is then about 0.009, so the tolerance of 0.03 is a little over
        // three of them.
        LoadPair(s, t, 10, 10, 250);
        Reseed(seed);
        ResolveFire(0, 1, false);
        kills += gCombatInfo[1].losses;
        total += 250;
    }
    EXPECT_NEAR(double(kills) / total, 0.30, 0.03);
}

TEST_F(Combat, KillsNeverExceedTheTargetAndLossesShrinkSuppression) {
    UnitRecord* s = Put(0, 0, EQ_TANK, 4, 4);
    UnitRecord* t = Put(1, 0, EQ_INF, 5, 4);
    LoadPair(s, t, 110, 0, 10);
    // One loss is already on record and the fire is worth 10 more, but the total stops at the
    // fight strength of 4. Earlier losses count towards that limit.
    gCombatInfo[1].fightStrength = 4;
    gCombatInfo[1].losses = 1;
    ResolveFire(0, 1, true);
    EXPECT_EQ(gCombatInfo[1].losses, 4);
    // Losses come off the strength first, then the suppression is cut to what is left. With
    // strength 10, 4 losses and 9 suppression, 6 remain and only 6 suppression is carried. The
    // points online drop by losses and suppression together and stop at 0: 6 - 2 - 2 = 2, but 2 -
    // 0 - 9 gives 0.
    struct Case {
        int strength, online, losses, suppression, strengthAfter, onlineAfter, carried;
    } cases[] = {
        {10, 10, 3, 2, 7, 5, 2}, {10, 10, 4, 9, 6, 0, 6}, {10, 10, 12, 5, 0, 0, 0},
        {10, 6, 2, 2, 8, 2, 2},  {5, 2, 0, 9, 5, 0, 5},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(LoadCombatInfo(1, t, false));
        CombatInfo& ci = gCombatInfo[1];
        ci.unit.strength = uint8_t(c.strength);
        ci.fightStrength = uint8_t(c.strength);
        ci.numOnline = uint8_t(c.online);
        ci.losses = uint8_t(c.losses);
        ci.suppression = uint8_t(c.suppression);
        ApplyCombatLosses(1, true, true);
        EXPECT_EQ(ci.unit.strength, c.strengthAfter) << c.losses << "/" << c.suppression;
        EXPECT_EQ(ci.numOnline, c.onlineAfter) << c.losses << "/" << c.suppression;
        EXPECT_EQ(ci.unit.suppression, c.carried) << c.losses << "/" << c.suppression;
        // The losses are used up when applied, so a second call would not subtract them again.
        EXPECT_EQ(ci.losses, 0);
        EXPECT_EQ(t->strength, 10);  // only the copy
    }
}

// The range is passed in, not measured from the positions: the same infantry and tank are tried at
// 1, 2 and 3. Attacker, support and return fire follow different rules, which is why one pair can
// appear twice with different answers.
TEST_F(Combat, WhoMayFireAtWhom) {
    UnitRecord* inf = Put(0, 0, EQ_INF, 4, 4);
    UnitRecord* tank = Put(1, 0, EQ_TANK, 5, 4);
    UnitRecord* ownTank = Put(0, 1, EQ_TANK, 3, 4);
    UnitRecord* arty = Put(0, 2, EQ_ARTY, 4, 6);
    UnitRecord* fighter = Put(1, 1, EQ_FIGHTER, 6, 6);
    UnitRecord* bomber = Put(1, 2, EQ_LVLBOMBER, 7, 6);
    UnitRecord* airdef = Put(0, 3, EQ_AIRDEF, 7, 8);
    UnitRecord* sub = Put(1, 3, EQ_UBOAT, 9, 9);
    UnitRecord* destroyer = Put(0, 4, EQ_DESTROYER, 10, 9);
    UnitRecord* tac = Put(0, 5, EQ_TACBOMBER, 9, 8);
    UnitRecord* moved = Put(0, 6, EQ_ARTY, 2, 2);
    moved->flags |= UNIT_MOVED;
    UnitRecord* empty = Put(0, 7, EQ_TANK, 2, 6);
    empty->ammo = 0;
    struct Case {
        const char* what;
        UnitRecord *shooter, *target;
        int range;
        bool attacker, support, close, can;
    } cases[] = {
        {"infantry at a tank next to it", inf, tank, 1, true, false, false, true},
        {"same side", inf, ownTank, 1, true, false, false, false},
        {"beyond reach", inf, tank, 2, true, false, false, false},
        {"artillery at range 3", arty, tank, 3, true, false, false, true},
        {"artillery after moving", moved, tank, 2, true, false, false, false},
        {"moved artillery in support", moved, tank, 2, true, true, false, true},
        {"no ammunition", empty, tank, 1, true, false, false, false},
        {"tank at a fighter", ownTank, fighter, 1, true, false, false, false},
        {"air defence at a fighter", airdef, fighter, 2, true, false, false, true},
        {"air defence at a tank", airdef, tank, 1, true, false, false, false},
        {"return fire at a level bomber", inf, bomber, 0, false, false, false, false},
        {"air defence returns fire at a level bomber", airdef, bomber, 1, false, false, false, true},
        {"tank at a submarine at sea", ownTank, sub, 1, true, false, false, false},
        {"destroyer at a submarine", destroyer, sub, 1, true, false, false, true},
        {"tac bomber at a submarine", tac, sub, 0, true, false, false, true},
        {"return fire at artillery", tank, arty, 1, false, false, false, false},
        {"support fire at artillery", tank, arty, 1, false, true, false, true},
        {"close takes range as 1", inf, tank, 3, true, false, true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CanAttack(c.shooter, c.target, c.range, c.attacker, c.support, c.close), c.can) << c.what;
    // Rain grounds air combat under the weather rule.
    gWeather = 2;
    EXPECT_FALSE(CanAttack(airdef, fighter, 2, true, false, false));
    gWeatherRule = 0;
    EXPECT_TRUE(CanAttack(airdef, fighter, 2, true, false, false));
    // A town between blocks fire at range 2; open ground does not.
    gWeather = 0;
    UnitRecord* far = Put(1, 5, EQ_INF, 4, 2);
    ownTank->x = 4, ownTank->y = 4;
    // The tank needs a reach of 2 here, or the range test would refuse both shots before the town
    // at (4, 3) mattered.
    gEquipment[EQ_TANK].gunRange = 2;
    EXPECT_TRUE(CanAttack(ownTank, far, 2, true, false, false));
    SetTerrain(4, 3, TERRAIN_CITY);
    EXPECT_FALSE(CanAttack(ownTank, far, 2, true, false, false));
}

// ResolveInitiative writes both initiatives into the slots and sets the order only for special
// pairings. ORDER_TOGETHER therefore does not mean equal initiative: the antitank gun that moved
// has 0 against 99 and is still reported that way.
TEST_F(Combat, InitiativeOrders) {
    struct Case {
        const char* what;
        int attacker, defender;
        uint32_t attackerFlags;
        int order, ia, ib;
    } cases[] = {
        {"submarine fights first", EQ_DESTROYER, EQ_UBOAT, 0, ORDER_ATTACKER_FIRST, 99, 0},
        {"flak fires before aircraft", EQ_TACBOMBER, EQ_FLAK, 0, ORDER_DEFENDER_FIRST, 0, 99},
        {"aircraft against air defence start at 5", EQ_TACBOMBER, EQ_AIRDEF, 0, ORDER_TOGETHER, 5, 5},
        {"antitank after moving", EQ_ANTITANK, EQ_TANK, UNIT_MOVED, ORDER_TOGETHER, 0, 99},
        {"artillery gets none", EQ_ARTY, EQ_TANK, 0, ORDER_TOGETHER, 0, 0},
        {"defender limited to the attacker's", EQ_INF, EQ_TANK, 0, ORDER_TOGETHER, 3, 3},
        {"aircraft have no terrain cap", EQ_FIGHTER, EQ_INF, 0, ORDER_TOGETHER, 10, 3},
        // The limit to the attacker's initiative holds for every pair, not only two ground units.
        {"a bomber that waited limits a fighter", EQ_LVLBOMBER, EQ_FIGHTER, 0, ORDER_TOGETHER, 2, 2},
        {"a bomber that moved does not", EQ_LVLBOMBER, EQ_FIGHTER, UNIT_MOVED, ORDER_TOGETHER, 2, 10},
        {"a battleship that waited limits a destroyer", EQ_BATTLESHIP, EQ_DESTROYER, 0, ORDER_TOGETHER, 4, 4},
        {"a battleship that moved does not", EQ_BATTLESHIP, EQ_DESTROYER, UNIT_MOVED, ORDER_TOGETHER, 4, 7},
    };
    for (const Case& c : cases) {
        ClearUnitTable();
        UnitRecord* a = Put(0, 0, c.attacker, 4, 4);
        UnitRecord* b = Put(1, 0, c.defender, 5, 4);
        a->flags |= c.attackerFlags;
        ASSERT_TRUE(LoadCombatInfo(0, a, false));
        ASSERT_TRUE(LoadCombatInfo(1, b, false));
        gCombatInfo[0].attackValue = gCombatInfo[1].attackValue = 0;  // no bonus for initiative
        // The order is preset because the call may leave it alone; a value left from the last case
        // would otherwise be read as the result.
        int order = ORDER_TOGETHER;
        ResolveInitiative(1, false, true, false, &order);
        EXPECT_EQ(order, c.order) << c.what;
        // The unary plus turns the field into an int, so a failure prints a number even if the
        // field is only a byte wide.
        EXPECT_EQ(+gCombatInfo[0].initiative, c.ia) << c.what;
        EXPECT_EQ(+gCombatInfo[1].initiative, c.ib) << c.what;
    }
    // Ground units in a city at range 1: both capped by the terrain.
    ClearUnitTable();
    SetTerrain(4, 4, TERRAIN_CITY);
    SetTerrain(5, 4, TERRAIN_CITY);
    UnitRecord* a = Put(0, 0, EQ_TANK, 4, 4);
    UnitRecord* b = Put(1, 0, EQ_RECON, 5, 4);
    LoadCombatInfo(0, a, false);
    LoadCombatInfo(1, b, false);
    int order = ORDER_TOGETHER;
    ResolveInitiative(1, false, true, false, &order);
    EXPECT_EQ(+gCombatInfo[0].initiative, 1);
    EXPECT_EQ(+gCombatInfo[1].initiative, 1);
}

TEST_F(Combat, RuggedDefenceAndExperience) {
    UnitRecord* a = Put(0, 0, EQ_INF, 4, 4);
    UnitRecord* b = Put(1, 0, EQ_INF, 5, 4);
    // With the last argument true the chance alone decides, without dice. Level 5 is too little,
    // level 10 is enough, and the third argument set to false rules out a rugged defence at all
    // three levels.
    for (auto [entrench, rugged] : {std::pair{5, false}, {10, true}, {0, false}}) {
        b->entrenchLevel = uint8_t(entrench);
        LoadCombatInfo(0, a, false);
        LoadCombatInfo(1, b, false);
        EXPECT_EQ(RuggedDefenceCheck(0, 1, true, true), rugged) << entrench;
        EXPECT_FALSE(RuggedDefenceCheck(0, 1, false, true));
    }
    // A rolled check: chance 25 against one d100.
    b->entrenchLevel = 5;
    // The slot holds a copy of the unit, so a new entrenchment level counts only after another
    // load.
    LoadCombatInfo(1, b, false);
    Reseed(99);
    // The expected answer is worked out from the same seed. This holds only while the check takes
    // its d100 as the first draw after Reseed; a draw added before it would shift the result.
    const bool expected = RandomBelow(100) + 1 <= 25;
    Reseed(99);
    EXPECT_EQ(RuggedDefenceCheck(0, 1, true, false), expected);

    UnitRecord* u = Put(0, 1, EQ_TANK, 2, 2);
    AddExperience(250, u);
    EXPECT_EQ(u->level, 2);
    EXPECT_EQ(+u->experience, 250);
    AddExperience(0, u);
    // Far more points than the top level needs: the level stops at 5.
    AddExperience(5000, u);
    EXPECT_EQ(u->level, 5);
}

// The entrenchment level falls by one while it is above the base of the terrain, and not at it.
// Close assault takes two levels at once, from 3 to 1, which goes past the 2 where the ordinary
// attack in the same forest stops.
TEST_F(Combat, AnAttackMarksBothSidesAndWearsDownEntrenchment) {
    struct Case {
        const char* what;
        int attacker, defender, terrain, entrench, entrenchAfter;
        bool moved;
    } cases[] = {
        {"open ground above its base", EQ_RECON, EQ_TANK, TERRAIN_CLEAR, 3, 2, false},
        {"at its base", EQ_RECON, EQ_TANK, TERRAIN_FOREST, 2, 2, false},
        {"close assault", EQ_INF, EQ_TANK, TERRAIN_FOREST, 3, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearUnitTable();
        SetTerrain(5, 4, c.terrain);
        UnitRecord* a = Put(0, 0, c.attacker, 4, 4);
        UnitRecord* d = Put(1, 0, c.defender, 5, 4);
        if (c.moved) a->flags |= UNIT_MOVED;
        d->entrenchLevel = uint8_t(c.entrench);
        // Set to a value other than 0 so that the check below can see the attack wipe the progress
        // made towards the next level.
        d->entrenchProgress = 3;
        gUndoAllowed = 1;
        Reseed(5);
        ASSERT_EQ(AttackUnit(a, d, 1, false, false, false, true), 1);
        EXPECT_EQ(d->entrenchLevel, c.entrenchAfter);
        EXPECT_EQ(d->entrenchProgress, 0);
        EXPECT_EQ(d->timesAttacked, 1);
        EXPECT_TRUE(a->flags & UNIT_ATTACKED);
        EXPECT_FALSE(a->flags & UNIT_MAY_ATTACK);
        // Attacking alone does not finish the unit's turn; the attacker that had also moved is
        // done.
        EXPECT_EQ((a->flags & UNIT_DONE) != 0, c.moved);
        EXPECT_EQ(gUndoAllowed, 0);
        EXPECT_LT(a->ammo, 12);
    }
    // Out of range: refused, nothing changes.
    ClearUnitTable();
    UnitRecord* a = Put(0, 0, EQ_INF, 2, 2);
    UnitRecord* d = Put(1, 0, EQ_INF, 8, 8);
    // The image is taken after the units are placed, so the comparison covers only what the
    // refused attack might have touched.
    const auto before = WorldImage::Take();
    EXPECT_EQ(AttackUnit(a, d, 6, false, false, false, true), 0);
    EXPECT_TRUE(WorldImage::Take() == before);
}

// One attacker setup, three endings. The defender survives the fire each time, and its
// entrenchment and free neighbours decide whether it leaves, stays or is removed.
TEST_F(Combat, ABeatenDefenderRetreatsHoldsOrIsDestroyed) {
    struct Case {
        const char* what;
        int entrench;
        bool surrounded;
        int outcome;  // 0 retreated, 1 held, 2 destroyed
    } cases[] = {
        {"nothing online: falls back", 0, false, 0},
        {"dug in above its base: holds", 2, false, 1},
        {"nowhere to go: lost", 0, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearUnitTable();
        // Wipes terrain, owners and seen bits, so that a hex revealed in one case cannot satisfy
        // the sighting check of the next.
        std::memset(&gScenario, 0, sizeof gScenario);
        UnitRecord* a = Put(0, 0, EQ_RECON, 4, 4);
        // Two points of strength can kill at most two of the defender's ten, so a loss in the
        // third case comes from having no way out and not from the fire.
        a->strength = 2;
        UnitRecord* d = Put(1, 0, EQ_INF, 5, 4);
        d->suppression = 9;  // one point online
        d->entrenchLevel = uint8_t(c.entrench);
        gEquipment[EQ_RECON].softAttack = 60;
        if (c.surrounded) {
            int slot = 1;
            for (int dir : kHexNeighbourDirs) {
                // GetNeighbourHex moves the coordinates it is given, so they start again from the
                // defender's hex for each direction.
                int16_t x = 5, y = 4;
                GetNeighbourHex(dir, &x, &y);
                // The defender's own trucks fill the five other neighbours and the attacker holds
                // the sixth, which leaves no hex to fall back to.
                if (x != 4 || y != 4) Put(1, slot++, EQ_TRUCK, x, y);
            }
        }
        Reseed(11);
        ASSERT_EQ(AttackUnit(a, d, 1, false, false, false, true), 1);
        if (c.outcome == 0) {
            // State 2 is a unit still on the map; a destroyed one has 0.
            EXPECT_EQ(d->state, 2);
            EXPECT_EQ(GetHexDistance(d->x, d->y, 5, 4), 1);
            EXPECT_GE(GetHexDistance(d->x, d->y, 4, 4), 1);
            EXPECT_TRUE(IsHexSeenBy(d->x, d->y, 0));
        } else if (c.outcome == 1) {
            EXPECT_EQ(d->state, 2);
            EXPECT_EQ(+d->x, 5);
            EXPECT_EQ(+d->y, 4);
        } else {
            EXPECT_EQ(d->state, 0);
        }
    }
}

// Wiping out a defender that cannot hit back costs no ammunition and does not use up the attack.
// The attacker gets the overrun flag instead, and can attack again at once.
TEST_F(Combat, OverrunNeedsACleanSweep) {
    gEquipment[EQ_TANK].softAttack = 30;
    UnitRecord* a = Put(0, 0, EQ_TANK, 4, 4);
    UnitRecord* d = Put(1, 0, EQ_TRUCK, 5, 4);
    d->strength = 1;
    Reseed(3);
    ASSERT_EQ(AttackUnit(a, d, 1, false, false, false, true), 1);
    EXPECT_EQ(d->state, 0);
    EXPECT_TRUE(a->flags & UNIT_OVERRUN);
    EXPECT_FALSE(a->flags & UNIT_ATTACKED);
    EXPECT_EQ(a->ammo, 12);
    EXPECT_GT(+a->experience, 0);
    EXPECT_EQ(gUndoAllowed, 0);
    // A defender that fights back is attacked normally.
    UnitRecord* b = Put(1, 1, EQ_INF, 4, 3);
    Reseed(3);
    ASSERT_EQ(AttackUnit(a, b, 1, false, false, false, true), 1);
    EXPECT_TRUE(a->flags & UNIT_ATTACKED);
    // The normal attack also clears the flag that the earlier overrun had set.
    EXPECT_FALSE(a->flags & UNIT_OVERRUN);
}

// Both calls fight the defender as infantry, but only the real one writes the change of equipment
// to the unit record. The prediction makes it in the combat slot alone.
TEST_F(Combat, InfantryOnATruckFightsOnFootButAPredictionLeavesItRiding) {
    UnitRecord* a = Put(0, 0, EQ_RECON, 4, 4);
    UnitRecord* d = Put(1, 0, EQ_INF, 5, 4);
    d->organicTransport = EQ_TRUCK;
    d->currentEquipment = EQ_TRUCK;
    ASSERT_EQ(AttackUnit(a, d, 1, false, true, false, false), 1);
    EXPECT_EQ(+d->currentEquipment, EQ_TRUCK);
    EXPECT_EQ(gCombatInfo[1].equipment->equipClass, CLASS_INFANTRY);
    Reseed(8);
    ASSERT_EQ(AttackUnit(a, d, 1, false, false, false, true), 1);
    EXPECT_EQ(+d->currentEquipment, EQ_INF);
}

TEST_F(Combat, CloudsHalveAirCombatAndABombingRunKeepsItsFlags) {
    UnitRecord* plane = Put(0, 0, EQ_TACBOMBER, 4, 4);
    UnitRecord* tank = Put(1, 0, EQ_TANK, 4, 4);
    gWeather = 1;
    AttackUnit(plane, tank, 0, false, true, false, false);
    // Ten points halve to 5 under clouds; with the weather rule off, the same fight keeps all 10.
    EXPECT_EQ(gCombatInfo[0].numOnline, 5);
    gWeatherRule = 0;
    AttackUnit(plane, tank, 0, false, true, false, false);
    EXPECT_EQ(gCombatInfo[0].numOnline, 10);
    // A level bomber on an empty hex: the defender slot is the bomber itself.
    UnitRecord* bomber = Put(0, 1, EQ_LVLBOMBER, 8, 8);
    ASSERT_EQ(AttackUnit(bomber, bomber, 0, false, false, false, true), 1);
    EXPECT_EQ(gCombatInfo[1].kind, KIND_SELF);
    EXPECT_TRUE(bomber->flags & UNIT_ATTACKED);
}

// Plays 300 random boards twice from the same state: the real attack alone, then a prediction
// followed by that attack. If the prediction left anything behind, the second run would differ in
// its result, dice or units.
TEST_F(Combat, APredictionChangesNothingAndTheRealAttackStillMatches) {
    const int ground[] = {EQ_INF, EQ_TANK, EQ_RECON, EQ_ANTITANK, EQ_ARTY, EQ_FLAK, EQ_AIRDEF, EQ_TRUCK, EQ_FORT};
    const int air[] = {EQ_FIGHTER, EQ_TACBOMBER, EQ_LVLBOMBER};
    std::mt19937 rng(2024);
    int fought = 0;
    for (int round = 0; round < 300; round++) {
        ClearUnitTable();
        std::memset(&gScenario, 0, sizeof gScenario);
        // About one hex in three gets a random terrain from 0 to 16 and the rest stay at 0.
        for (int y = 0; y < 16; y++)
            for (int x = 0; x < 20; x++) SetTerrain(x, y, int(rng() % 3 == 0 ? rng() % 17 : 0));
        gWeather = uint8_t(rng() % 4);
        // An attacker, a defender and a few bystanders that may join in.
        const bool byAir = rng() % 4 == 0;
        UnitRecord* a = Put(0, 0, byAir ? air[rng() % 3] : ground[rng() % 9], 8, 8);
        UnitRecord* d = Put(1, 0, ground[rng() % 9], byAir ? 8 : 9, 8);
        // Slots 1 to 4 leave slot 0 of each side to the two fighters. Odd slots get ground units
        // and even ones aircraft, on a random side.
        for (int k = 1; k < 5; k++) {
            UnitRecord* u = Put(int(rng() % 2), k, k % 2 ? ground[rng() % 9] : air[rng() % 3], 5 + int(rng() % 8),
                                5 + int(rng() % 6));
            if (rng() % 3 == 0) u->flags &= ~uint32_t(UNIT_SPOTTED);
        }
        for (UnitRecord* u : {a, d}) {
            u->strength = uint8_t(1 + rng() % 10);
            u->entrenchLevel = uint8_t(rng() % 5);
            u->level = uint8_t(rng() % 4);
            u->suppression = uint8_t(rng() % 3);
            if (rng() % 3 == 0) u->flags |= UNIT_MOVED;
        }
        BuildOccupancyGrid();
        const uint32_t seed = 1000u + uint32_t(round);

        UnitRecord table[kMaxPlayers][kMaxUnits];
        std::memcpy(table, gUnitTable, sizeof table);
        const ScenarioRecord scenario = gScenario;
        // The real attack alone.
        Reseed(seed);
        const int real = AttackUnit(a, d, byAir ? 0 : 1, false, false, false, true);
        // The next draw is a fingerprint of how many dice the attack used: one roll more or less
        // would leave the generator elsewhere.
        const int nextDraw = DrawRandom();
        UnitRecord after[kMaxPlayers][kMaxUnits];
        std::memcpy(after, gUnitTable, sizeof after);

        // Back to the start: a prediction first, then the same real attack.
        std::memcpy(gUnitTable, table, sizeof table);
        gScenario = scenario;
        // The occupancy grid is derived from the units and is not in the saved copies, so it is
        // rebuilt after the table is put back.
        BuildOccupancyGrid();
        auto image = WorldImage::Take();
        Reseed(seed);
        AttackUnit(a, d, byAir ? 0 : 1, false, true, true, false);
        const int drawAfterPrediction = DrawRandom();
        // Drawing straight after the same seed gives the first value of the sequence. The
        // prediction must have left exactly that one next.
        Reseed(seed);
        EXPECT_EQ(drawAfterPrediction, DrawRandom()) << "round " << round;  // no dice were drawn
        // Only the seen bits that defensive artillery reveals may change.
        for (int y = 0; y < 40; y++)
            for (int x = 0; x < 45; x++) {
                const uint32_t seen = 3u << HEX_SEEN_SHIFT;
                // Puts back the two seen bits of each hex and leaves the others as they are, so
                // any other change to the map still fails the comparison. It also gives the second
                // real attack the same sightings as the first.
                gScenario.hexes[y][x].bits = (gScenario.hexes[y][x].bits & ~seen) | (scenario.hexes[y][x].bits & seen);
            }
        EXPECT_TRUE(WorldImage::Take() == image) << "round " << round;
        Reseed(seed);
        EXPECT_EQ(AttackUnit(a, d, byAir ? 0 : 1, false, false, false, true), real);
        EXPECT_EQ(DrawRandom(), nextDraw) << "round " << round;
        EXPECT_EQ(std::memcmp(after, gUnitTable, sizeof after), 0) << "round " << round;
        fought += real;
    }
    // Refused attacks return 0 and prove little, so enough rounds must have led to a real fight.
    EXPECT_GT(fought, 100);
}
}  // namespace

namespace {
// Each row changes one thing against the plain row. A unit standing in water helps its enemy,
// whose attack and defence both rise by 4: 10 to 14 and 8 to 12 for the ford. Rain adds 3 to both
// defences. Entrenchment adds its level to the owner's defence, 4 + 3 = 7, unless the owner moved
// or the enemy denies it.
TEST_F(Combat, ModifiersOfAttackAndDefence) {
    // Tank against infantry on open ground at range 1: attack 10 / 2, defence 8 / 4.
    struct Case {
        const char* what;
        int defenderTerrain, attackerTerrain, weather, defenderEntrench, attackerEntrench, timesAttacked;
        uint32_t attackerFlags, equipFlags;
        bool support;
        int attA, defA, attB, defB;
    } cases[] = {
        {"plain", 0, 0, 0, 0, 0, 0, 0, 0, false, 10, 8, 2, 4},
        {"defender in a ford", TERRAIN_RIVER_FORD, 0, 0, 0, 0, 0, 0, 0, false, 14, 12, 2, 4},
        {"attacker in a stream", 0, TERRAIN_STREAM, 0, 0, 0, 0, 0, 0, false, 10, 8, 6, 8},
        {"support form: infantry fire meets close defence", 0, 0, 0, 0, 0, 0, 0, 0, true, 10, 4, 6, 8},
        {"rain", 0, 0, 2, 0, 0, 0, 0, 0, false, 10, 11, 2, 7},
        {"defender dug in", 0, 0, 0, 3, 0, 0, 0, 0, false, 10, 8, 2, 7},
        {"attacker dug in", 0, 0, 0, 0, 2, 0, 0, 0, false, 10, 10, 2, 4},
        {"attacker dug in but moved", 0, 0, 0, 0, 2, 0, UNIT_MOVED, 0, false, 10, 8, 2, 4},
        {"entrenchment denied", 0, 0, 0, 3, 0, 0, 0, EQUIP_IGNORES_ENTRENCH, false, 10, 8, 2, 4},
        {"attacked twice before", 0, 0, 0, 0, 0, 2, 0, 0, false, 10, 8, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearUnitTable();
        SetTerrain(5, 4, c.defenderTerrain);
        SetTerrain(4, 4, c.attackerTerrain);
        gWeather = uint8_t(c.weather);
        // Assigned afresh for each case, so the flag that denies entrenchment does not carry over
        // to the next row.
        gEquipment[EQ_TANK].flags = EQUIP_IN_USE | c.equipFlags;
        UnitRecord* a = Put(0, 0, EQ_TANK, 4, 4);
        UnitRecord* b = Put(1, 0, EQ_INF, 5, 4);
        a->flags |= c.attackerFlags;
        a->entrenchLevel = uint8_t(c.attackerEntrench);
        b->entrenchLevel = uint8_t(c.defenderEntrench);
        b->timesAttacked = uint8_t(c.timesAttacked);
        // Flags, entrenchment and earlier attacks must be set before this, because the values are
        // computed from the loaded slots.
        ASSERT_TRUE(LoadCombatInfo(0, a, false));
        ASSERT_TRUE(LoadCombatInfo(1, b, false));
        ASSERT_TRUE(ComputeCombatValues(0, 1, 1, c.support, false));
        EXPECT_EQ(+gCombatInfo[0].attackValue, c.attA);
        EXPECT_EQ(+gCombatInfo[0].defence, c.defA);
        EXPECT_EQ(+gCombatInfo[1].attackValue, c.attB);
        EXPECT_EQ(+gCombatInfo[1].defence, c.defB);
    }
    // Neither can fire: nothing is stored.
    ClearUnitTable();
    UnitRecord* truck = Put(0, 0, EQ_TRUCK, 4, 4);
    UnitRecord* other = Put(1, 0, EQ_TRUCK, 5, 4);
    LoadCombatInfo(0, truck, false);
    LoadCombatInfo(1, other, false);
    EXPECT_FALSE(ComputeCombatValues(0, 1, 1, false, false));
    EXPECT_EQ(GetCombatInfo(3), nullptr);
}

// The whole map belongs to side 0, so wherever the defender of side 1 falls back to, it takes an
// enemy hex in the middle of the opponent's turn.
TEST_F(Combat, ARetreatIntoAnEnemyHexCapturesIt) {
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 20; x++) SetOwner(x, y, 0);
    UnitRecord* a = Put(0, 0, EQ_RECON, 4, 4);
    a->strength = 2;
    gEquipment[EQ_RECON].softAttack = 60;
    UnitRecord* d = Put(1, 0, EQ_INF, 5, 4);
    d->suppression = 9;
    // Side 0 already holds its victory hex; side 1 holds none of its own.
    gScenario.hexes[3][3].bits |= 1u << HEX_VICTORY0_SHIFT;
    gScenario.hexes[12][12].bits |= 1u << HEX_VICTORY1_SHIFT;
    gScenario.turnLimits[0] = 5, gScenario.turnLimits[1] = 8, gScenario.turnLimits[2] = 10;
    gTurn = 1;
    // The lists are built from the victory bits, so those have to be in place first.
    BuildVictoryHexLists();
    ASSERT_TRUE(SetUnitActive(0, 0, true));
    Reseed(11);
    ASSERT_EQ(AttackUnit(a, d, 1, false, false, false, true), 1);
    ASSERT_EQ(d->state, 2);
    // Packs the position into one number, 5 x 100 + 4 = 504, to require that the defender has left
    // its hex.
    ASSERT_NE(+d->x * 100 + d->y, 504);
    // The owner field holds the side plus one, so 2 stands for side 1.
    EXPECT_EQ((gScenario.hexes[d->y][d->x].bits & HEX_OWNER_MASK) >> HEX_OWNER_SHIFT, 2u);
    EXPECT_EQ(gPrestige[1], 40);
    // The capture was the defender's: the attacker's undo record keeps none, and the attacker's end-of-move
    // rules run no victory test for it.
    EXPECT_EQ(+gUndoSnapshot.captured, 0);
    FinishUnitMove(a, false, true);
    // 255 means no result yet. Side 0 holds its victory hex from the start, so a victory test run
    // by mistake would have something to find.
    EXPECT_EQ(gVictoryResult, 255);
}
}  // namespace

namespace {
// The retreat search uses the shared move grid, so it must build its own view first. If it trusted
// the old contents, the defender would find no free hex and be lost instead of falling back one
// hex.
TEST_F(Combat, ARetreatReadsNoGridOfAnotherUnit) {
    UnitRecord* a = Put(0, 0, EQ_RECON, 4, 4);
    a->strength = 2;
    gEquipment[EQ_RECON].softAttack = 60;
    UnitRecord* d = Put(1, 0, EQ_INF, 5, 4);
    d->suppression = 9;
    // A grid left by some other computation claims every hex is taken.
    for (auto& row : gMoveGrid)
        for (auto& cell : row)
            for (auto& h : cell.half) h = MoveGridHalf{0x0100, 0, 0, 5, 0xFF, 0xFF};
    Reseed(11);
    ASSERT_EQ(AttackUnit(a, d, 1, false, false, false, true), 1);
    EXPECT_EQ(d->state, 2);
    EXPECT_EQ(GetHexDistance(d->x, d->y, 5, 4), 1);
    // Afterwards the occupancy is in step with the units again.
    EXPECT_EQ(gMoveGrid[d->y][d->x].half[0].surfacePlayer, 1);
    // 4 or more means that no player is there; hex (2, 2) is empty, so the false entries are gone.
    EXPECT_GE(gMoveGrid[2][2].half[0].surfacePlayer, 4);
}
}  // namespace
