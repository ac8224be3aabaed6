// The computer's standing orders: resupply and refuel orders, airfields, the target list and its pruning, idle
// units sent to targets, and the phases that carry the orders out.
#include <utility>
#include <vector>

#include "OrdersFixture.h"

namespace {

using Orders = AiOrdersWorld;

TEST_F(Orders, ResupplyOrderAtSixtyPercentAndAirUnitsOnlyWithAnAirfield) {
    struct Row {
        int equipment, full, strength;
        bool airfield;
        int want;
    };
    const Row rows[] = {
        {EQ_RIFLES, 10, 6, false, 5},  {EQ_RIFLES, 100, 60, false, 5}, {EQ_RIFLES, 100, 61, false, 0},
        {EQ_RIFLES, 15, 9, false, 5},  {EQ_RIFLES, 15, 10, false, 0},  {EQ_RIFLES, 10, 10, false, 0},
        {EQ_FIGHTER, 10, 6, false, 0}, {EQ_FIGHTER, 10, 6, true, 5},   {EQ_FIGHTER, 10, 7, true, 0},
        {EQ_RIFLES, 0, 0, false, 0},  // no full strength: no share to fall below, and no division by it
    };
    for (const Row& r : rows) {
        ClearUnitTable();
        gAirfieldCount = 0;
        if (r.airfield) Airfield(15, 10, 0);
        UnitRecord* u = Put(0, r.equipment, 3, 3);
        u->fullStrength = uint8_t(r.full);
        u->strength = uint8_t(r.strength);
        u->aiOrder = AI_ORDER_HOLD;  // replaced either way
        u->aiTargetX = 7;
        u->aiTargetY = 8;
        SetResupplyOrders(0);
        EXPECT_EQ(u->aiOrder, r.want) << "equipment " << r.equipment << " " << r.strength << "/" << r.full;
        if (r.equipment == EQ_FIGHTER && r.want == 5)
            EXPECT_TRUE(TargetIs(u, 15, 10));
        else
            EXPECT_TRUE(TargetIs(u, 7, 8));
    }
    // Units off the map get orders too; empty slots are left alone.
    ClearUnitTable();
    UnitRecord* reserve = Put(0, EQ_RIFLES, 3, 3);
    reserve->state = 1;
    reserve->strength = 5;
    UnitRecord& empty = gUnitTable[0][5];
    empty.aiOrder = 3;
    SetResupplyOrders(0);
    EXPECT_EQ(reserve->aiOrder, AI_ORDER_RESUPPLY);
    EXPECT_EQ(empty.aiOrder, 3);
}

TEST_F(Orders, RefuelOrdersByFuelThenAmmunitionForTheWholeSide) {
    SetPlayerSlot(2, 0, 0);  // an ally on the computer's side
    struct Row {
        int player, equipment, transport, fuel, ammo, strength, order, want;
    };
    const Row rows[] = {
        {0, EQ_PANZER, 0, 24, 12, 10, 0, 6},  // fuel below half of 50
        {0, EQ_PANZER, 0, 25, 12, 10, 0, 0},  // exactly half
        {0, EQ_PANZER, 0, 50, 5, 10, 0, 6},   // five half shots of six shots
        {0, EQ_PANZER, 0, 50, 6, 10, 0, 0},
        {0, EQ_PANZER, 0, 24, 12, 9, 0, 5},        // weak as well: replacements first
        {0, EQ_GUNS, EQ_TRUCK, 19, 12, 10, 0, 6},  // the truck's tank of 40
        {0, EQ_GUNS, EQ_TRUCK, 20, 12, 10, 0, 0},
        {0, EQ_RIFLES, 0, 0, 12, 10, 0, 0},   // nothing to fuel
        {0, EQ_PANZER, 0, 0, 0, 10, 1, 1},    // holders keep their order
        {2, EQ_PANZER, 0, 10, 12, 10, 0, 6},  // the ally's unit
        {1, EQ_PANZER, 0, 10, 12, 10, 0, 0},  // the enemy's is not looked at
    };
    std::vector<UnitRecord*> units;
    int x = 1;
    for (const Row& r : rows) {
        UnitRecord* u = Put(r.player, r.equipment, x++, 4, r.transport);
        u->fuel = uint8_t(r.fuel);
        u->ammo = uint8_t(r.ammo);
        u->strength = uint8_t(r.strength);
        u->aiOrder = uint8_t(r.order);
        units.push_back(u);
    }
    gSupplyRule = 0;
    SetRefuelOrders(0);
    for (size_t i = 0; i < units.size(); i++) EXPECT_EQ(units[i]->aiOrder, rows[i].order) << "rule off, row " << i;
    gSupplyRule = 1;
    SetRefuelOrders(0);
    for (size_t i = 0; i < units.size(); i++) EXPECT_EQ(units[i]->aiOrder, rows[i].want) << "row " << i;

    // A thirsty aircraft needs an airfield of its player to be sent to.
    UnitRecord* plane = Put(0, EQ_FIGHTER, 5, 10);
    plane->fuel = 10;
    SetRefuelOrders(0);
    EXPECT_EQ(plane->aiOrder, AI_ORDER_NONE);
    Airfield(12, 10, 0);
    SetRefuelOrders(0);
    EXPECT_EQ(plane->aiOrder, AI_ORDER_REFUEL);
    EXPECT_TRUE(TargetIs(plane, 12, 10));
}

TEST_F(Orders, AirfieldRanksFreeSkyFirstThenFreeGroundThenNearest) {
    UnitRecord* f = Put(0, EQ_FIGHTER, 10, 7);
    Airfield(9, 7, 1);   // the enemy's, nearest of all
    Airfield(11, 7, 0);  // distance 1
    Airfield(14, 7, 0);  // distance 4
    Airfield(17, 7, 0);  // distance 7
    Put(0, EQ_FIGHTER, 11, 7);
    Put(0, EQ_FIGHTER, 14, 7);
    Put(0, EQ_RIFLES, 14, 7);
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> extra;  // (x, equipment) on row 7
        bool rankSurface;
        int wantX;
    };
    const Case cases[] = {
        {"free sky beats nearer", {}, false, 17},
        {"free sky beats free ground", {}, true, 17},
        {"all skies busy: the nearest", {{17, EQ_FIGHTER}}, false, 11},
        {"free ground wins when asked", {{17, EQ_FIGHTER}, {11, EQ_RIFLES}}, true, 17},
        {"free ground not asked for", {{17, EQ_FIGHTER}, {11, EQ_RIFLES}}, false, 11},
    };
    for (const Case& c : cases) {
        std::vector<UnitRecord*> added;
        for (auto [x, e] : c.extra) added.push_back(Put(0, e, x, 7));
        f->aiTargetX = f->aiTargetY = 0;
        EXPECT_TRUE(FindAirfield(f, c.rankSurface)) << c.what;
        EXPECT_TRUE(TargetIs(f, c.wantX, 7)) << c.what << ": " << f->aiTargetX;
        for (UnitRecord* u : added) u->state = 0;
        BuildOccupancyGrid();
    }
    // Equal rank and distance: the first in the list.
    gAirfieldCount = 0;
    Airfield(10, 4, 0);
    Airfield(10, 10, 0);
    EXPECT_TRUE(FindAirfield(f, false));
    EXPECT_TRUE(TargetIs(f, 10, 4));
    // None of the player's: no answer and the target stays.
    gAirfieldCount = 0;
    Airfield(9, 7, 1);
    EXPECT_FALSE(FindAirfield(f, true));
    EXPECT_TRUE(TargetIs(f, 10, 4));
}

TEST_F(Orders, UnitAtTargetOnlyWithAHoldOrderOnItsHex) {
    UnitRecord* u = Put(0, EQ_RIFLES, 6, 6);
    u->aiTargetX = 6;
    u->aiTargetY = 6;
    const int want[7] = {0, 1, 1, 1, 0, 0, 0};
    for (int order = 0; order < 7; order++) {
        u->aiOrder = uint8_t(order);
        EXPECT_EQ(IsUnitAtTarget(u), want[order] == 1) << "order " << order;
    }
    u->aiOrder = AI_ORDER_HOLD;
    u->aiTargetY = 7;
    EXPECT_FALSE(IsUnitAtTarget(u));
}

TEST_F(Orders, TargetsByStanceWithClustersAndTheirCap) {
    // Owner values: 1 player 0 (side 0), 2 player 1 (side 1), 5 a player that does not exist.
    Owner(2, 2, 1), Bit(2, 2, 17);                      // own victory hex
    Owner(4, 4, 2), Bit(4, 4, 20);                      // enemy victory hex
    Bit(6, 6, 9);                                       // unowned supply source
    Owner(8, 8, 2), Bit(8, 8, 9), Bit(8, 8, 24);        // supply already paid for: never a target
    Owner(10, 10, 1);                                   // owned, nothing more
    Owner(12, 12, 1), Bit(12, 12, 8), Bit(12, 12, 30);  // own supply source at sea
    Owner(3, 12, 5), Bit(3, 12, 25);                    // the objective bit alone is no target
    gEnemyClusters[0] = {15, 3, 9};
    gEnemyClusters[1] = {18, 13, 5};
    gEnemyClusterCount = 2;
    gFriendlyClusters[0] = {14, 4, 7};  // next to the first enemy mass
    gFriendlyClusters[1] = {1, 13, 4};
    gFriendlyClusterCount = 2;
    using Hexes = std::vector<std::pair<int, int>>;
    auto list = [] {
        Hexes h;
        for (int i = 0; i < gAiTargetCount; i++) h.push_back({gAiTargets[i].x, gAiTargets[i].y});
        return h;
    };
    gScenario.players[0].stance = 0;
    BuildAiTargets(0);
    EXPECT_EQ(list(), (Hexes{{2, 2}, {12, 12}, {14, 4}}));
    EXPECT_EQ(gAiTargets[0].naval, 0);
    EXPECT_EQ(gAiTargets[1].naval, 1);
    gScenario.players[0].stance = 1;
    BuildAiTargets(0);
    EXPECT_EQ(list(), (Hexes{{4, 4}, {6, 6}, {15, 3}, {18, 13}}));
    gScenario.players[0].stance = 2;
    BuildAiTargets(0);
    EXPECT_EQ(list(), (Hexes{{2, 2}, {4, 4}, {6, 6}, {12, 12}, {14, 4}}));
    // A player that does not take part has no targets.
    gPlayerSlots[0].active = 0;
    BuildAiTargets(0);
    EXPECT_EQ(gAiTargetCount, 0);
    gPlayerSlots[0].active = 1;
    // Thirty at most, and then no cluster.
    for (int x = 0; x < 18; x++)
        for (int y = 0; y < 2; y++) Owner(x, y, 1), Bit(x, y, 18);
    gScenario.players[0].stance = 0;
    BuildAiTargets(0);
    ASSERT_EQ(gAiTargetCount, 30);
    // Columns outer: 0 and 1 give 4, column 2 three with (2,2), 3..12 twenty-one with (12,12), then (13,0), (13,1).
    EXPECT_EQ(+gAiTargets[29].x, 13);
    EXPECT_EQ(+gAiTargets[29].y, 1);
}

TEST_F(Orders, TargetsBehindFourTiedUnitsArePruned) {
    // Targets: T0 (5,5) nearest to every unit of column 5, T1 (5,2) behind it to the north, T2 (15,8) east.
    struct Case {
        const char* what;
        int units;         // infantry at (5,7), (5,8), ... nearest to T0
        bool eastTarget;   // T2 present: a target in another direction keeps the counting going
        bool tieT1;        // an infantry at (5,1) is tied to T1
        bool extraHolder;  // a fifth unit in the column with an order: never tied
        std::vector<std::pair<int, int>> want;
    };
    const Case cases[] = {
        {"four units prune T1, T2 takes its place", 4, true, false, false, {{5, 5}, {15, 8}}},
        {"three are not enough", 3, true, false, false, {{5, 5}, {5, 2}, {15, 8}}},
        {"units with orders do not count", 3, true, false, true, {{5, 5}, {5, 2}, {15, 8}}},
        {"nothing elsewhere: counting ends after the first", 4, false, false, false, {{5, 5}, {5, 2}}},
        {"a tied target is never pruned", 4, true, true, false, {{5, 5}, {5, 2}, {15, 8}}},
    };
    for (const Case& c : cases) {
        ClearUnitTable();
        gAiTargetCount = 0;
        Target(5, 5);
        Target(5, 2);
        if (c.eastTarget) Target(15, 8);
        for (int i = 0; i < c.units; i++) Put(0, EQ_RIFLES, 5, 7 + i);
        if (c.extraHolder) Put(0, EQ_RIFLES, 5, 7 + c.units)->aiOrder = AI_ORDER_HOLD;
        if (c.tieT1) Put(0, EQ_RIFLES, 5, 1);
        Put(0, EQ_FIGHTER, 5, 12);  // not a ground class: never tied
        AssignTargetsToUnits(0);
        std::vector<std::pair<int, int>> got;
        for (int i = 0; i < gAiTargetCount; i++) {
            got.push_back({gAiTargets[i].x, gAiTargets[i].y});
            EXPECT_EQ(gAiTargets[i].tiedUnits, 0) << c.what;
            EXPECT_EQ(gAiTargets[i].directionHits, 0) << c.what;
        }
        EXPECT_EQ(got, c.want) << c.what;
        EXPECT_EQ(gTargetTies[0][0], 0) << c.what;
        EXPECT_EQ(gTargetTies[0][c.units + (c.extraHolder ? 1 : 0) + (c.tieT1 ? 1 : 0)], 255) << c.what;
    }
}

TEST_F(Orders, IdleUnitsGoToTargetsInTurnAndShipsOnlyToSeaTargets) {
    // Slot order puts the farther infantry first: the nearest one is chosen, not the first.
    UnitRecord* farInf = Put(0, EQ_RIFLES, 9, 9);
    UnitRecord* nearInf = Put(0, EQ_RIFLES, 3, 3);
    UnitRecord* tank = Put(0, EQ_PANZER, 11, 11);
    UnitRecord* ship1 = Put(0, EQ_DESTROYER, 16, 4);
    UnitRecord* ship2 = Put(0, EQ_DESTROYER, 16, 11);
    UnitRecord* holder = Put(0, EQ_RIFLES, 2, 3);
    holder->aiOrder = AI_ORDER_HOLD;
    Target(2, 2);
    Target(10, 10);
    Target(15, 3, true);
    Target(17, 12, true);
    CountIdleUnits(0);
    EXPECT_EQ(gIdleUnitCounts[CLASS_INFANTRY], 2);
    EXPECT_EQ(gIdleUnitCounts[CLASS_TANK], 1);
    EXPECT_EQ(gIdleUnitCounts[CLASS_DESTROYER], 2);
    AssignIdleUnitsToTargets(0);
    EXPECT_TRUE(TargetIs(nearInf, 2, 2));
    EXPECT_TRUE(TargetIs(farInf, 10, 10));
    // The cursor passes over the two sea targets back to the first.
    EXPECT_TRUE(TargetIs(tank, 2, 2));
    EXPECT_TRUE(TargetIs(ship1, 15, 3));
    EXPECT_TRUE(TargetIs(ship2, 17, 12));
    for (UnitRecord* u : {farInf, nearInf, tank, ship1, ship2}) EXPECT_EQ(u->aiOrder, AI_ORDER_GO);
    EXPECT_EQ(holder->aiOrder, AI_ORDER_HOLD);
    for (int c = 0; c < 22; c++) EXPECT_EQ(gIdleUnitCounts[c], 0) << "class " << c;
}

TEST_F(Orders, WithoutSeaTargetsShipsStayAndCountsAreNeverCleared) {
    UnitRecord* inf = Put(0, EQ_RIFLES, 3, 3);
    UnitRecord* ship = Put(0, EQ_DESTROYER, 16, 4);
    // An empty list hands out nothing.
    CountIdleUnits(0);
    AssignIdleUnitsToTargets(0);
    EXPECT_EQ(inf->aiOrder, AI_ORDER_NONE);
    EXPECT_EQ(gIdleUnitCounts[CLASS_INFANTRY], 1);
    EXPECT_EQ(gIdleUnitCounts[CLASS_DESTROYER], 1);
    // The next turn adds to what is left.
    CountIdleUnits(0);
    EXPECT_EQ(gIdleUnitCounts[CLASS_INFANTRY], 2);
    Target(2, 2);
    Target(10, 10);
    AssignIdleUnitsToTargets(0);
    EXPECT_TRUE(TargetIs(inf, 2, 2));
    EXPECT_EQ(inf->aiOrder, AI_ORDER_GO);
    EXPECT_EQ(ship->aiOrder, AI_ORDER_NONE);
    EXPECT_EQ(gIdleUnitCounts[CLASS_INFANTRY], 1);  // one unit for two counted
    EXPECT_EQ(gIdleUnitCounts[CLASS_DESTROYER], 2);
    // Only sea targets: land units are sent nowhere.
    inf->aiOrder = AI_ORDER_NONE;
    gAiTargetCount = 0;
    Target(15, 3, true);
    AssignIdleUnitsToTargets(0);
    EXPECT_EQ(inf->aiOrder, AI_ORDER_NONE);
    EXPECT_TRUE(TargetIs(ship, 15, 3));
    EXPECT_EQ(gIdleUnitCounts[CLASS_DESTROYER], 1);
    // A count at the top of its range stays there rather than wrapping to a negative one.
    gIdleUnitCounts[CLASS_INFANTRY] = INT16_MAX;
    CountIdleUnits(0);
    EXPECT_EQ(gIdleUnitCounts[CLASS_INFANTRY], INT16_MAX);
}

TEST_F(Orders, AirTransportsGoHomeButParatroopsAreCountedIdle) {
    Airfield(12, 7, 0);
    UnitRecord* lift = Put(0, EQ_AIRLIFT, 4, 7);
    UnitRecord* paras = Put(0, EQ_PARAS, 6, 7);
    paras->currentEquipment = paras->embarkedTransport = EQ_AIRLIFT;
    UnitRecord* ordered = Put(0, EQ_AIRLIFT, 8, 7);
    ordered->aiOrder = AI_ORDER_RESUPPLY;
    BuildOccupancyGrid();
    CountIdleUnits(0);
    EXPECT_EQ(lift->aiOrder, AI_ORDER_GO);
    EXPECT_TRUE(TargetIs(lift, 12, 7));
    EXPECT_EQ(paras->aiOrder, AI_ORDER_NONE);
    EXPECT_EQ(ordered->aiOrder, AI_ORDER_RESUPPLY);
    EXPECT_EQ(gIdleUnitCounts[CLASS_AIRTRANS], 0);
    EXPECT_EQ(gIdleUnitCounts[CLASS_INFANTRY], 1);
    // Without an airfield the transport is idle too.
    lift->aiOrder = AI_ORDER_NONE;
    gAirfieldCount = 0;
    CountIdleUnits(0);
    EXPECT_EQ(lift->aiOrder, AI_ORDER_NONE);
    EXPECT_EQ(gIdleUnitCounts[CLASS_AIRTRANS], 1);
}

TEST_F(Orders, UnitsAtTheirTargetStopActing) {
    UnitRecord* holder = Put(0, EQ_RIFLES, 4, 4);
    holder->aiOrder = AI_ORDER_HOLD, holder->aiTargetX = 4, holder->aiTargetY = 4;
    UnitRecord* goer = Put(0, EQ_RIFLES, 6, 4);
    goer->aiOrder = AI_ORDER_GO, goer->aiTargetX = 6, goer->aiTargetY = 4;
    UnitRecord* done = Put(0, EQ_RIFLES, 8, 4);
    done->aiOrder = AI_ORDER_HOLD, done->aiTargetX = 8, done->aiTargetY = 4;
    done->flags |= UNIT_DONE;
    gAiActionBudget = 0;
    ClearUnitsAtTarget(0);
    EXPECT_TRUE(holder->flags & UNIT_MAY_ACT);
    gAiActionBudget = 5;
    ClearUnitsAtTarget(0);
    EXPECT_FALSE(holder->flags & UNIT_MAY_ACT);
    EXPECT_TRUE(holder->flags & UNIT_MAY_ATTACK);
    EXPECT_TRUE(goer->flags & UNIT_MAY_ACT);
    EXPECT_TRUE(done->flags & UNIT_MAY_ACT);
    EXPECT_EQ(gAiActionBudget, 5);
}

TEST_F(Orders, WeakUnitsTakeReplacementsAndThirstyOnesSupplies) {
    gPrestige[0] = 2000;
    UnitRecord* weak = Put(0, EQ_RIFLES, 4, 4);
    weak->strength = 5;
    weak->aiOrder = AI_ORDER_RESUPPLY;
    UnitRecord* busy = Put(0, EQ_RIFLES, 6, 4);
    busy->strength = 5;
    busy->aiOrder = AI_ORDER_RESUPPLY;
    busy->flags |= UNIT_DONE;
    UnitRecord* thirsty = Put(0, EQ_PANZER, 8, 4);
    thirsty->fuel = 10;
    thirsty->aiOrder = AI_ORDER_REFUEL;
    ResupplyOrderedUnits(0);
    EXPECT_GT(weak->strength, 5);
    EXPECT_EQ(busy->strength, 5);
    EXPECT_EQ(Messages(MSG_T_REPLACEMENTS), 1);
    EXPECT_EQ(gAiActionBudget, kAiTurnBudget - 1);
    EXPECT_EQ(thirsty->fuel, 10);
    RefuelOrderedUnits(0);
    EXPECT_GT(thirsty->fuel, 10);
    EXPECT_EQ(Messages(MSG_T_SUPPLY), 1);
    EXPECT_EQ(gAiActionBudget, kAiTurnBudget - 2);
}

TEST_F(Orders, OrderPhasesStopWhenDecidedOrOutOfActions) {
    gPrestige[0] = 2000;
    UnitRecord* first = Put(0, EQ_RIFLES, 4, 4);
    UnitRecord* second = Put(0, EQ_RIFLES, 6, 4);
    for (UnitRecord* u : {first, second}) u->strength = 5, u->aiOrder = AI_ORDER_RESUPPLY;
    gAiActionBudget = 0;
    ResupplyOrderedUnits(0);
    EXPECT_EQ(first->strength, 5);
    EXPECT_EQ(gAiActionBudget, 0);
    gAiActionBudget = 10;
    gVictoryResult = 1;
    ResupplyOrderedUnits(0);
    EXPECT_GT(first->strength, 5);
    EXPECT_EQ(second->strength, 5);
}

}  // namespace
