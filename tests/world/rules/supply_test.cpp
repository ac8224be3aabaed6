// Replacements and resupply by base and nearby enemies, entrenchment over turns, prices and ammunition use.
#include <gtest/gtest.h>

#include "RulesFixture.h"

// Player 0 has its own airfield at (6, 6), while the port at (3, 7) belongs to player 1, so one
// map serves both supplied and refused units.
struct Supply : RulesWorld {
    void SetUp() override {
        RulesWorld::SetUp();
        // With 1000 points, prestige limits a purchase only in the cases that set a lower figure.
        gPrestige[0] = 1000;
        Terrain(6, 6, TERRAIN_AIRFIELD);
        Owner(6, 6, 1);
        Terrain(3, 7, TERRAIN_PORT);
        Owner(3, 7, 2);  // a British port
        Terrain(12, 12, TERRAIN_SAND);
        BuildAirfieldList();
    }
};

// The count covers the given hex and the six around it, seen from the given player's side, and the
// last argument decides whether aircraft are included.
TEST_F(Supply, AdjacentEnemiesCountTheHexAndItsNeighbours) {
    Put(1, EQ_RIFLES, 5, 5);
    Put(1, EQ_RIFLES, 5, 4);   // N
    Put(1, EQ_FIGHTER, 6, 5);  // NE of an odd column is the same row: counted only with air
    Put(1, EQ_RIFLES, 5, 7);   // two rows away
    Put(0, EQ_RIFLES, 4, 5);   // friendly
    // The three are the enemy on the hex itself, the one to the north and the fighter. The unit
    // two rows away is out of reach.
    EXPECT_EQ(CountAdjacentEnemies(5, 5, 0, true), 3);
    EXPECT_EQ(CountAdjacentEnemies(5, 5, 0, false), 2);
    // Seen from player 1, only the rifles at (4, 5) are hostile.
    EXPECT_EQ(CountAdjacentEnemies(5, 5, 1, true), 1);
    gPlayerSlots[1].active = 0;  // a player not taking part counts for nothing
    EXPECT_EQ(CountAdjacentEnemies(5, 5, 0, true), 0);
}

TEST_F(Supply, ReplacementPointsAndPrices) {
    struct Case {
        const char* what;
        int equipment, x, y, strength, adj;
        bool computer;
        int prestige, ability;
        int points, cost;
    } cases[] = {
        {"six missing, no enemy", EQ_RIFLES, 9, 9, 4, 0, false, 1000, 0, 6, 60},
        {"one enemy near", EQ_RIFLES, 9, 9, 4, 1, false, 1000, 0, 4, 40},
        {"two enemies near", EQ_RIFLES, 9, 9, 4, 2, false, 1000, 0, 2, 20},
        {"three enemies near", EQ_RIFLES, 9, 9, 4, 3, false, 1000, 0, 0, 0},
        {"four enemies near", EQ_RIFLES, 9, 9, 4, 4, false, 1000, 0, 0, 0},
        {"short of prestige", EQ_RIFLES, 9, 9, 4, 0, false, 25, 0, 2, 20},
        {"no prestige at all", EQ_RIFLES, 9, 9, 4, 0, false, 0, 0, 0, 0},
        {"computer pays nothing", EQ_RIFLES, 9, 9, 4, 0, true, 0, 0, 6, 0},
        {"sand quarters six to one", EQ_RIFLES, 12, 12, 4, 0, false, 1000, 0, 1, 10},
        {"sand quarters eight to two", EQ_RIFLES, 12, 12, 2, 0, false, 1000, 0, 2, 20},
        {"sand one to the minimum of one", EQ_RIFLES, 12, 12, 9, 0, false, 1000, 0, 1, 10},
        {"half price with ability 14", EQ_RIFLES, 9, 9, 4, 0, false, 1000, 14, 6, 30},
        {"destroyer in a friendly port", EQ_DESTROYER, 3, 7, 5, 0, false, 1000, 0, 2, 60},
        {"battleship in a friendly port", EQ_BATTLESHIP, 3, 7, 5, 0, false, 1000, 0, 1, 60},
        {"destroyer at sea", EQ_DESTROYER, 9, 9, 5, 0, false, 1000, 0, 0, 0},
        {"fighter next to its airfield", EQ_FIGHTER, 6, 7, 5, 0, false, 1000, 0, 5, 125},
        {"fighter far from it", EQ_FIGHTER, 12, 3, 5, 0, false, 1000, 0, 0, 0},
        {"at full strength", EQ_RIFLES, 9, 9, 10, 0, false, 1000, 0, 0, 0},
    };
    // Each nearby enemy takes away a third of the missing strength: 6 becomes 4, 2 and then 0, and
    // a fourth enemy does not push it below 0. Sand divides by four with a minimum of one, so 6
    // gives 1 and 8 gives 2. Prestige then caps the result: 25 buys two points at 10 each.
    for (const Case& c : cases) {
        SetUp();
        // The port belongs to player 1, so the two ships have to be that player's to be in a
        // friendly one.
        const int player = c.equipment == EQ_DESTROYER || c.equipment == EQ_BATTLESHIP ? 1 : 0;
        gPlayerSlots[player].computer = c.computer;
        gPrestige[player] = uint16_t(c.prestige);
        UnitRecord* u = Put(player, c.equipment, c.x, c.y);
        u->strength = uint8_t(c.strength);
        u->experience = 123;
        if (c.ability) Lead(u, 1, c.ability);
        // A cost of -1 cannot be a real result, so the cases that expect 0 also prove that the
        // function wrote the value.
        int experience = 0, cost = -1;
        EXPECT_EQ(ComputeReplacements(u, c.adj, &experience, &cost, false, false), +c.points) << c.what;
        EXPECT_EQ(cost, +c.cost) << c.what;
        // The experience handed back equals the unit's own 123 in all these cases, including those
        // that add strength.
        EXPECT_EQ(experience, 123) << c.what;
    }
}

TEST_F(Supply, OverStrengthAndTheBaseTestSkip) {
    UnitRecord* u = Put(0, EQ_FIGHTER, 15, 3);
    u->level = 2;
    int e, cost;
    // The fighter is at full strength and far from its airfield, so the ordinary call finds
    // nothing to add.
    EXPECT_EQ(ComputeReplacements(u, 0, &e, &cost, false, false), 0);
    // With both switches on, the level sets how far strength may go beyond the full value: level 2
    // gives two points, at 25 each a cost of 50.
    EXPECT_EQ(ComputeReplacements(u, 0, &e, &cost, true, true), 2);
    EXPECT_EQ(cost, 50);
}

TEST_F(Supply, ApplyReplacementsPaysMarksDoneAndSendsOnlyItsOwnMessage) {
    UnitRecord* u = Put(0, EQ_PANZER, 9, 9);
    u->strength = 7;
    u->fuel = 10;
    ASSERT_TRUE(CanReplaceUnit(u));
    ASSERT_TRUE(ApplyReplacements(u, false));
    EXPECT_EQ(+u->strength, 10);
    // Three points are missing, and at 30 each they cost 90.
    EXPECT_EQ(gPrestige[0], 1000 - 90);
    EXPECT_TRUE(u->flags & UNIT_DONE);
    EXPECT_FALSE(u->flags & (UNIT_MAY_ATTACK | UNIT_MAY_ACT));
    EXPECT_EQ(+u->fuel, 50);  // topped up as well
    // The refuelling is part of the same action. A second message for it would make a receiver
    // carry out the resupply twice.
    ASSERT_EQ(gRuleMessageCount, 1);
    EXPECT_EQ(+gRuleMessages[0].type, MSG_T_REPLACEMENTS);
    EXPECT_EQ(+gRuleMessages[0].a, 3);
    EXPECT_EQ(+gRuleMessages[0].b, 90);
    EXPECT_FALSE(CanReplaceUnit(u));  // done

    UnitRecord* v = Put(0, EQ_PANZER, 10, 10);
    v->strength = 9;
    ClearRuleMessages();
    // The second argument is for carrying out a message already received: the strength is
    // restored, but nothing is sent on.
    ASSERT_TRUE(ApplyReplacements(v, true));
    EXPECT_EQ(gRuleMessageCount, 0);

    UnitRecord* full = Put(0, EQ_PANZER, 11, 11);
    EXPECT_FALSE(ApplyReplacements(full, false));
    // A call that adds nothing must not use up the unit's turn.
    EXPECT_FALSE(full->flags & UNIT_DONE);
    EXPECT_EQ(gRuleMessageCount, 0);
    // Each of these flags alone rules out replacements, so they are tried one at a time on a fresh
    // unit.
    for (uint32_t f : {UNIT_MOVED, UNIT_ATTACKED, UNIT_OVERRUN}) {
        UnitRecord* w = Put(0, EQ_PANZER, 12, 3);
        w->strength = 5;
        w->flags |= f;
        EXPECT_FALSE(CanReplaceUnit(w)) << f;
        w->state = 0;
    }
}

TEST_F(Supply, SupplyGainByBaseEnemiesAndSand) {
    struct Case {
        int current, capacity, baseKind, adj, terrain, gain;
    } cases[] = {
        {0, 60, 0, 0, TERRAIN_CLEAR, 60},  {0, 60, 0, 1, TERRAIN_CLEAR, 40}, {0, 60, 0, 2, TERRAIN_CLEAR, 20},
        {50, 60, 0, 0, TERRAIN_CLEAR, 10}, {60, 60, 0, 0, TERRAIN_CLEAR, 0}, {70, 60, 0, 0, TERRAIN_CLEAR, 0},
        {0, 60, 0, 0, TERRAIN_SAND, 15},   {0, 60, 1, 0, TERRAIN_SAND, 60},  {0, 60, 2, 2, TERRAIN_SAND, 5},
        {0, 2, 0, 2, TERRAIN_CLEAR, 1},    {0, 1, 0, 0, TERRAIN_SAND, 1},
    };
    // The gap to capacity loses a third per enemy, and sand divides the rest by four unless the
    // base kind is 1. An empty 60 with two enemies, on sand and with kind 2, gives 60 / 3 = 20 and
    // then 5. A gap that would round down to 0 still gains 1, and a load above capacity gains
    // nothing.
    for (const Case& c : cases)
        EXPECT_EQ(ComputeSupplyGain(c.current, c.capacity, c.baseKind, c.adj, c.terrain), +c.gain)
            << c.current << "/" << c.capacity << " kind " << c.baseKind << " adj " << c.adj << " t " << c.terrain;
}

TEST_F(Supply, ResupplyEveryPathThatActsSendsItsMessage) {
    UnitRecord* tank = Put(0, EQ_PANZER, 9, 9);
    tank->fuel = 5;
    tank->ammo = 1;
    ASSERT_TRUE(CanResupplyUnit(tank));
    ASSERT_TRUE(ApplyResupply(tank, false));
    EXPECT_EQ(+tank->fuel, 50);
    EXPECT_EQ(+tank->ammo, 12);
    // Resupply also sets UNIT_ATTACKED, although no shot was fired, so the turn's attack is spent
    // along with the action.
    EXPECT_EQ(tank->flags & (UNIT_DONE | UNIT_ATTACKED), UNIT_DONE | UNIT_ATTACKED);
    EXPECT_FALSE(tank->flags & (UNIT_MAY_ATTACK | UNIT_MAY_ACT));
    ASSERT_EQ(gRuleMessageCount, 1);
    EXPECT_EQ(+gRuleMessages[0].type, MSG_T_SUPPLY);
    EXPECT_EQ(+gRuleMessages[0].slot, +tank->slot);
    EXPECT_FALSE(CanResupplyUnit(tank));

    // Executing a received or replayed message sends nothing.
    UnitRecord* other = Put(0, EQ_PANZER, 10, 10);
    other->fuel = 0;
    ClearRuleMessages();
    // The quiet call still has to report success and do the work; only the message is left out.
    ASSERT_TRUE(ApplyResupply(other, true));
    EXPECT_EQ(gRuleMessageCount, 0);

    // Nothing to gain: no change, no message.
    UnitRecord* full = Put(0, EQ_PANZER, 11, 11);
    EXPECT_FALSE(ApplyResupply(full, false));
    EXPECT_FALSE(full->flags & UNIT_DONE);
    EXPECT_EQ(gRuleMessageCount, 0);
}

TEST_F(Supply, EnemiesAndBasesDecideResupply) {
    UnitRecord* tank = Put(0, EQ_PANZER, 9, 9);
    tank->fuel = 0;
    Put(1, EQ_RIFLES, 9, 8);
    Put(1, EQ_RIFLES, 9, 10);
    Put(1, EQ_RIFLES, 10, 9);
    // The outputs start at -1 to show that they are written even when the answer is no.
    int f = -1, a = -1;
    EXPECT_EQ(CountAdjacentEnemies(9, 9, 0, true), 3);
    // Three enemies cut the supply off entirely; the minimum gain of 1 does not apply here.
    EXPECT_FALSE(ComputeResupply(tank, 3, &f, &a, false));
    EXPECT_EQ(f, 0);
    EXPECT_EQ(a, 0);

    // A fighter on a hex shared with a friendly carrier, and one beside its own airfield.
    SetUp();
    // Player 2 joins the side of player 0, so the carrier belongs to an ally and not to the
    // fighter's own player.
    SetPlayerSlot(2, 0, 0);
    UnitRecord* carrier = Put(2, EQ_CARRIER, 14, 3);
    // Ship and aircraft can share the hex because they use different layers.
    UnitRecord* fighter = Put(0, EQ_FIGHTER, 14, 3);
    fighter->fuel = 0;
    EXPECT_TRUE(IsNearOwnAirfield(fighter));
    EXPECT_TRUE(ComputeResupply(fighter, 0, &f, &a, false));
    EXPECT_EQ(f, 60);
    // With the carrier gone there is no base within reach of (14, 3), and the same fighter gets
    // nothing.
    carrier->state = 0;
    EXPECT_FALSE(ComputeResupply(fighter, 0, &f, &a, false));
    fighter->x = 7;  // (7, 6) lies SE of the airfield at (6, 6)
    fighter->y = 6;
    EXPECT_TRUE(ComputeResupply(fighter, 0, &f, &a, false));
    EXPECT_TRUE(ComputeResupply(fighter, 0, &f, &a, true));

    // A ship in the enemy's port gets nothing; the truck's fuel serves a unit whose own needs none.
    UnitRecord* ship = Put(0, EQ_FREIGHTER, 3, 7);
    ship->ammo = 0;
    EXPECT_FALSE(ComputeResupply(ship, 0, &f, &a, false));
    // The rifles need no fuel of their own, so the 40 found below is the truck's tank, even though
    // the unit is on foot.
    UnitRecord* inf = Put(0, EQ_RIFLES, 9, 9, EQ_TRUCK);
    inf->fuel = 0;
    EXPECT_TRUE(ComputeResupply(inf, 0, &f, &a, false));
    EXPECT_EQ(f, 40);
}

TEST_F(Supply, AmmunitionSaturatesAtTheByte) {
    gEquipment[EQ_PANZER].maxAmmo = 200;
    UnitRecord* u = Put(0, EQ_PANZER, 9, 9);
    u->ammo = 250;
    ASSERT_TRUE(ApplyResupply(u, true));
    // The load rises although 250 is already more than maxAmmo, so maxAmmo itself is not the
    // ceiling. What stops it is the byte: the sum has to be cut to 255, or it would wrap round to
    // a small number.
    EXPECT_EQ(+u->ammo, 255);
    EXPECT_FALSE(CanResupplyUnit(u));
    // The first resupply left the unit marked done. Clearing the flags makes sure that the next
    // refusal is due to the full load.
    u->flags = 0;
    EXPECT_FALSE(ApplyResupply(u, true));
    FillUnitsAtScenarioStart(0);
    EXPECT_EQ(+u->ammo, 255);
}

TEST_F(Supply, IdleUnitsAndAircraftAreResuppliedQuietlyAtTheTurnsEnd) {
    UnitRecord* idle = Put(0, EQ_PANZER, 9, 9);
    UnitRecord* moved = Put(0, EQ_PANZER, 11, 9);
    UnitRecord* plane = Put(0, EQ_FIGHTER, 6, 7);
    for (UnitRecord* u : {idle, moved, plane}) u->fuel = 0;
    moved->flags |= UNIT_MOVED;
    plane->flags |= UNIT_MOVED | UNIT_ATTACKED;
    // Moving costs a ground unit its automatic supply, but an aircraft near its airfield is filled
    // even after it has moved and attacked.
    AutoResupplyIdleUnits(0);
    EXPECT_EQ(+idle->fuel, 50);
    EXPECT_EQ(+moved->fuel, 0);
    EXPECT_EQ(+plane->fuel, 60);
    EXPECT_EQ(gRuleMessageCount, 0);
    // Player 4 does not exist and player 1 is switched off below. Neither call has a result to
    // check; they only have to return.
    AutoResupplyIdleUnits(4);
    gPlayerSlots[1].active = 0;
    AutoResupplyIdleUnits(1);
}

TEST_F(Supply, ScenarioStartFillsFromTheRightSlot) {
    UnitRecord* inf = Put(0, EQ_RIFLES, 9, 9, EQ_TRUCK);
    UnitRecord* tank = Put(0, EQ_PANZER, 10, 9);
    // This unit has the airlift as its current equipment, so its fuel comes from the airlift's
    // tank of 70.
    UnitRecord* carried = Put(0, EQ_RIFLES, 11, 9);
    carried->embarkedTransport = carried->currentEquipment = EQ_AIRLIFT;
    gEquipment[EQ_AIRLIFT].maxFuel = 70;
    UnitRecord* reserve = Put(0, EQ_PANZER, 0, 0);
    // Units still waiting to be placed are filled as well, otherwise they would enter the map
    // empty.
    reserve->state = 1;
    for (UnitRecord* u : {inf, tank, carried, reserve}) u->fuel = u->ammo = 0;
    FillUnitsAtScenarioStart(0);
    // The rifles burn no fuel themselves, so the truck's capacity of 40 is used although they are
    // not mounted.
    EXPECT_EQ(+inf->fuel, 40);
    EXPECT_EQ(+tank->fuel, 50);
    EXPECT_EQ(+carried->fuel, 70);
    EXPECT_EQ(+reserve->fuel, 50);
    EXPECT_EQ(+tank->ammo, 12);
}

TEST_F(Supply, EntrenchmentGrowsOverSeveralTurns) {
    // Infantry on clear: rate 3, base 0; progress 3 a turn against thresholds 4, 13, 22.
    UnitRecord* u = Put(0, EQ_RIFLES, 9, 9);
    // Each pair is level and progress after one turn. Turn 2 reaches 6, pays the threshold of 4
    // and keeps 2 at level 1. Turn 6 reaches 14, pays 13 and keeps 1 at level 2.
    const int want[][2] = {{0, 3}, {1, 2}, {1, 5}, {1, 8}, {1, 11}, {2, 1}, {2, 4}};
    for (const auto& w : want) {
        // Digging in marks the unit done, so each simulated turn has to begin with fresh flags.
        u->flags = UNIT_MAY_ATTACK | UNIT_MAY_ACT;
        GrowEntrenchment(u);
        EXPECT_EQ(+u->entrenchLevel, w[0]);
        EXPECT_EQ(+u->entrenchProgress, w[1]);
        EXPECT_TRUE(u->flags & UNIT_DONE);
        EXPECT_FALSE(u->flags & UNIT_MAY_ACT);
    }
    // A unit that moved does not dig in and is not made done.
    u->flags = UNIT_MOVED | UNIT_MAY_ACT;
    GrowEntrenchment(u);
    EXPECT_EQ(+u->entrenchLevel, 2);
    EXPECT_EQ(+u->entrenchProgress, 4);
    EXPECT_FALSE(u->flags & UNIT_DONE);
    // Experience adds its level to each turn's progress.
    UnitRecord* vet = Put(0, EQ_RIFLES, 10, 9);
    vet->level = 2;
    GrowEntrenchment(vet);
    // The progress is 3 + 2 = 5 in a single turn, which pays the first threshold of 4 and leaves
    // 1.
    EXPECT_EQ(+vet->entrenchLevel, 1);
    EXPECT_EQ(+vet->entrenchProgress, 1);
}

TEST_F(Supply, FortificationStartsHighAndCapsByClass) {
    Terrain(9, 9, TERRAIN_FORTIFICATION);
    Terrain(10, 9, TERRAIN_FORTIFICATION);
    UnitRecord* inf = Put(0, EQ_RIFLES, 9, 9);
    UnitRecord* tank = Put(0, EQ_PANZER, 10, 9);
    GrowEntrenchment(inf);
    GrowEntrenchment(tank);
    // A unit below the terrain's base level is lifted straight to it, with progress at 0: 4 for
    // infantry, but just 2 for the tank, whose class allows no more.
    EXPECT_EQ(+inf->entrenchLevel, 4);
    EXPECT_EQ(+inf->entrenchProgress, 0);
    EXPECT_EQ(+tank->entrenchLevel, 2);
    // Sixty turns are enough for the infantry to run into its cap of 9, so the check measures the
    // cap and not the speed.
    for (int t = 0; t < 60; t++) {
        inf->flags = tank->flags = 0;
        EntrenchPlayerUnits(0);
    }
    EXPECT_EQ(+inf->entrenchLevel, 9);
    EXPECT_EQ(+tank->entrenchLevel, 2);
    // Classes without a rate never dig in.
    UnitRecord* plane = Put(0, EQ_FIGHTER, 9, 9);
    GrowEntrenchment(plane);
    EXPECT_EQ(+plane->entrenchLevel, 0);
    EXPECT_FALSE(plane->flags & UNIT_DONE);
}

TEST_F(Supply, PricesOfUnitsArmiesAndUpgrades) {
    UnitRecord* inf = Put(0, EQ_RIFLES, 9, 9, EQ_TRUCK);
    UnitRecord* tank = Put(0, EQ_PANZER, 10, 9);
    UnitRecord* aux = Put(0, EQ_PANZER, 11, 9);
    aux->flags |= UNIT_SCENARIO;
    // A unit's value is its own price plus its truck's, times 12.
    EXPECT_EQ(GetUnitValue(inf), (10 + 5) * 12);
    EXPECT_EQ(GetUnitValue(nullptr), 0);
    // The unit flagged UNIT_SCENARIO is left out: 15 for the rifles with their truck and 30 for
    // the tank.
    EXPECT_EQ(GetArmyValue(0), (15 + 30) * 12);
    tank->flags |= UNIT_NO_ARMY_VALUE;
    EXPECT_EQ(GetArmyValue(0), 15 * 12);
    EXPECT_EQ(GetPurchaseCost(EQ_PANZER, EQ_TRUCK, 0), 35 * 12);
    // A transport of -1 counts as none, just like 0, and must not be used as an index into the
    // equipment table.
    EXPECT_EQ(GetPurchaseCost(EQ_PANZER, -1, 1), 30 * 12);
    EXPECT_EQ(GetPurchaseCost(0, 0, 0), 0);

    // Strength 10 from a 20-point to a 30-point equipment: (30 - 20 / 2) x 12.
    gEquipment[40] = Make(CLASS_TANK, 0, 0, 6, 20, kGerman);
    UnitRecord* u = Put(0, 40, 12, 9);
    struct Case {
        int strength, newEquipment, newTransport, ability, price;
    } cases[] = {
        {10, EQ_PANZER, 0, 0, 240},
        {15, EQ_PANZER, 0, 0, 300},
        {10, EQ_PANZER, 0, 14, 120},
        {10, EQ_RIFLES, 0, 0, 0},                     // cheaper: nothing to pay
        {10, EQ_PANZER, EQ_TRUCK, 0, (20 + 5) * 12},  // a first truck: its whole price
        {10, 0, 0, 0, 0},
    };
    // Half the old price is credited, which gives 240 at strength 10. At strength 15 the price
    // rises to 300, a quarter more and not half as much again. Ability 14 halves it.
    for (const Case& c : cases) {
        u->strength = uint8_t(c.strength);
        // One unit serves all the cases, so the leader of an earlier case has to go, or its
        // discount would carry over.
        u->LeaderIx = 0;
        if (c.ability) Lead(u, 2, c.ability);
        EXPECT_EQ(GetUpgradeCost(u, c.newEquipment, c.newTransport), +c.price) << c.strength << " " << c.newEquipment;
    }
    EXPECT_EQ(GetUpgradeCost(nullptr, EQ_PANZER, 0), 0);
}

TEST_F(Supply, AmmunitionUsePerShot) {
    UnitRecord* u = Put(0, EQ_PANZER, 9, 9);
    u->ammo = 3;
    ConsumeAmmo(u);
    // A shot costs two, and the second one takes the last single round: the count stops at 0
    // rather than wrapping below it.
    EXPECT_EQ(+u->ammo, 1);
    ConsumeAmmo(u);
    EXPECT_EQ(+u->ammo, 0);
    u->ammo = 3;
    Lead(u, 2, 15);
    ConsumeAmmo(u);
    // With ability 15 a shot costs one instead of two.
    EXPECT_EQ(+u->ammo, 2);
    // With the supply rule off, shooting uses no ammunition at all.
    gSupplyRule = 0;
    ConsumeAmmo(u);
    EXPECT_EQ(+u->ammo, 2);
    ConsumeAmmo(nullptr);
}
