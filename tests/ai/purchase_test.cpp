// The computer's purchases: what class it buys, which model, the truck for a towed gun, where the new unit is
// set down, and what it costs, all through the purchase screen's own buying and placing routines.
#include <functional>
#include <vector>

#include "OrdersFixture.h"
#include "world/Buying.h"
#include "world/Hex.h"

namespace {

enum : int {
    EQ_AT = 20,        // German antitank gun, cost 20: 200 to the computer's eye, 240 charged
    EQ_HOWITZER = 21,  // German artillery, cost 10
    EQ_AD = 22,        // German air defence, cost 10
    EQ_SCOUT = 23,     // German recon, cost 10
    EQ_TRACTOR = 24,   // a second German truck, faster and dearer
};
constexpr int kAustria = 1;
constexpr int MSG_T_PURCHASE = 9;

struct Purchase : AiOrdersWorld {
    void SetUp() override {
        AiOrdersWorld::SetUp();
        gEditorMode = 0;
        gEquipment[EQ_AT] = Make(CLASS_ANTITANK, 3, 0, 3, 20, kGerman);
        gEquipment[EQ_HOWITZER] = Make(CLASS_ARTILLERY, 3, 0, 1, 10, kGerman);
        gEquipment[EQ_AD] = Make(CLASS_AIR_DEFENSE, 3, 0, 1, 10, kGerman);
        gEquipment[EQ_SCOUT] = Make(CLASS_RECON, 2, 0, 6, 10, kGerman);
        gNumEquipment = 25;
    }
    // A supply source of player 0 that it owns, entered as its next objective.
    static AiObjective& Objective(int x, int y, int wanted, const uint8_t* table = gOpenTerrainPriority) {
        Owner(x, y, 1);
        Bit(x, y, HEX_SUPPLY_SHIFT);
        AiObjective& o = gAiObjectives[gAiObjectiveCount++];
        o = {};
        o.x = int16_t(x);
        o.y = int16_t(y);
        o.heldSupply = 1;
        o.score = 2;
        o.wanted = uint8_t(wanted);
        o.nearestEnemy = 255;
        o.priorities = table;
        return o;
    }
    static std::vector<UnitRecord*> Bought() {
        std::vector<UnitRecord*> v;
        for (UnitRecord& u : gUnitTable[0])
            if (u.state != 0 && (u.flags & UNIT_SCENARIO)) v.push_back(&u);
        return v;
    }
    // The generator's next draw after fn ran from seed: equal to the seed's first draw when fn rolled nothing.
    static int DrawAfter(uint32_t seed, const std::function<void()>& fn) {
        SetSeed(seed + 1, __LINE__, __FILE__);
        SetSeed(seed, __LINE__, __FILE__);
        fn();
        return DrawRandom();
    }
    // A seed whose first d10 is r.
    static uint32_t SeedRolling(int r) {
        for (uint32_t s = 1;; s++) {
            SetSeed(s + 1, __LINE__, __FILE__);
            SetSeed(s, __LINE__, __FILE__);
            if (RollDice(1, 10, __LINE__, __FILE__) == r) {
                SetSeed(s + 1, __LINE__, __FILE__);
                SetSeed(s, __LINE__, __FILE__);
                return s;
            }
        }
    }
};

TEST_F(Purchase, BuysPlacesAndTiesOneUnitToAShortSupplySource) {
    SetEquipCountry(gEquipment[EQ_AT], kAustria);  // the lowest country of the model is not the nation
    gPrestige[0] = 300;
    AiObjective& o = Objective(8, 6, 1);
    Objective(12, 6, 1).heldSupply = 0;  // not a supply source of the player's: nothing for it
    AiPurchaseUnits(0);
    const auto bought = Bought();
    ASSERT_EQ(bought.size(), 1u);
    UnitRecord* u = bought[0];
    EXPECT_EQ(+u->ownEquipment, EQ_AT);  // open ground, weakly held, first pass
    EXPECT_EQ(u->player, 0);
    EXPECT_EQ(+u->state, 2);
    EXPECT_EQ(+u->x, 8);
    EXPECT_EQ(+u->y, 6);
    EXPECT_EQ(u->aiOrder, AI_ORDER_HOLD);
    EXPECT_TRUE(TargetIs(u, 8, 6));
    // The purchase message does not carry the nation: the unit keeps the country its creation gave it.
    EXPECT_EQ(u->country, kAustria);
    EXPECT_EQ(o.assigned, 1);
    EXPECT_EQ(o.units[0], u);
    EXPECT_EQ(gPrestige[0], 300 - 240);
    EXPECT_EQ(Messages(MSG_T_PURCHASE), 1);
    EXPECT_EQ(Messages(MSG_T_PLACE), 1);
    EXPECT_EQ(GetOccupancyLayer(8, 6, 0)[0], 0);
}

TEST_F(Purchase, AntitankOnOpenGroundFirstThenInfantryCloseGroundInfantry) {
    // A towed gun with no truck to be had, which cannot act on the turn it is bought, holds nothing yet: the
    // objective stays weakly held for the second pass.
    gEquipment[EQ_AT].maxMove = 0;
    gEquipment[EQ_AT].moveMode = 4;
    gEquipment[EQ_TRUCK] = {};
    gPrestige[0] = 2000;
    AiObjective& open = Objective(4, 4, 2);
    AiObjective& close = Objective(12, 8, 1, gCloseTerrainPriority);
    AiPurchaseUnits(0);
    ASSERT_EQ(open.assigned, 2);
    ASSERT_EQ(close.assigned, 1);
    EXPECT_EQ(GetUnitClass(open.units[0]), CLASS_ANTITANK);
    EXPECT_EQ(GetUnitClass(open.units[1]), CLASS_INFANTRY);
    EXPECT_EQ(GetUnitClass(close.units[0]), CLASS_INFANTRY);
    // The second unit stands beside the first, on the first neighbour (north).
    EXPECT_EQ(+open.units[1]->x, 4);
    EXPECT_EQ(+open.units[1]->y, 3);
    EXPECT_EQ(Bought().size(), 3u);
    EXPECT_EQ(gPrestige[0], 2000 - 240 - 120 - 120);
}

TEST_F(Purchase, StrongestAffordableModelWithTiesToTheCheaper) {
    // German infantry, dearest first: paratroops 14, gliders 12, rifles 10 (charged 168, 144, 120).
    struct Row {
        int prestige, riflesSoft, glidersSoft, parasSoft, want;
    };
    const Row rows[] = {
        {150, 0, 0, 0, EQ_RIFLES},   // gliders and rifles affordable, equal: the later one
        {150, 0, 2, 0, EQ_GLIDERS},  // gliders stronger
        {180, 0, 2, 0, EQ_GLIDERS},  // paratroops affordable too, but weaker
        {180, 0, 2, 3, EQ_PARAS},    // paratroops strongest
        {180, 2, 2, 0, EQ_RIFLES},   // rifles as strong as gliders: the later one
        {130, 0, 5, 0, 0},           // gliders look affordable at 120 but are charged 144: nothing
    };
    for (const Row& r : rows) {
        ClearUnitTable();
        BuildOccupancyGrid();
        gAiObjectiveCount = 0;
        gEquipment[EQ_RIFLES].softAttack = uint8_t(r.riflesSoft);
        gEquipment[EQ_GLIDERS].softAttack = uint8_t(r.glidersSoft);
        gEquipment[EQ_PARAS].softAttack = uint8_t(r.parasSoft);
        gPrestige[0] = uint16_t(r.prestige);
        Objective(8, 6, 1, gCloseTerrainPriority);
        AiPurchaseUnits(0);
        const auto bought = Bought();
        ASSERT_EQ(bought.size(), r.want ? 1u : 0u) << r.prestige;
        if (r.want) {
            EXPECT_EQ(+bought[0]->ownEquipment, r.want)
                << r.prestige << " " << r.riflesSoft << r.glidersSoft << r.parasSoft;
        }
    }
}

TEST_F(Purchase, TowedGunGetsATruckOnlyWhenTheRestPaysForIt) {
    gEquipment[EQ_AT].maxMove = 0;
    gEquipment[EQ_AT].moveMode = 4;
    struct Row {
        int prestige, equipment, truck, left;
    };
    // The gun is 200 to the eye (240 charged), the truck 50 (60). A refused first pass leaves the objective
    // short, and the second pass buys infantry (rifles, the cheapest of three equally strong, charged 120).
    const Row rows[] = {
        {300, EQ_AT, EQ_TRUCK, 0},  // 100 left for the truck
        {245, EQ_AT, 0, 5},         // 45 left: no truck, the gun alone is paid
        {290, EQ_RIFLES, 0, 170},   // gun and truck look affordable, but 300 is charged: refused
        {199, EQ_RIFLES, 0, 79},    // not even the gun
    };
    for (const Row& r : rows) {
        ClearUnitTable();
        BuildOccupancyGrid();
        ClearRuleMessages();
        gAiObjectiveCount = 0;
        gPrestige[0] = uint16_t(r.prestige);
        Objective(8, 6, 1);
        AiPurchaseUnits(0);
        const auto bought = Bought();
        ASSERT_EQ(bought.size(), 1u) << r.prestige;
        EXPECT_EQ(+bought[0]->ownEquipment, r.equipment) << r.prestige;
        EXPECT_EQ(+bought[0]->organicTransport, r.truck) << r.prestige;
        EXPECT_EQ(gPrestige[0], r.left) << r.prestige;
        EXPECT_EQ(Messages(MSG_T_PURCHASE), 1) << r.prestige;
    }
    // Of two affordable trucks the faster.
    gEquipment[EQ_TRACTOR] = Make(CLASS_TRUCK, 2, 0, 10, 6, kGerman);
    ClearUnitTable();
    BuildOccupancyGrid();
    gAiObjectiveCount = 0;
    gPrestige[0] = 330;
    Objective(8, 6, 1);
    AiPurchaseUnits(0);
    ASSERT_EQ(Bought().size(), 1u);
    EXPECT_EQ(+Bought()[0]->organicTransport, EQ_TRACTOR);
    EXPECT_EQ(gPrestige[0], 330 - 240 - 72);
}

TEST_F(Purchase, OccupiedObjectiveHexPlacesOnTheFirstFreePassableNeighbour) {
    std::vector<std::pair<int, int>> around;  // the neighbours of (8,6) in the order 0, 1, 3, 4, 5, 7
    for (int d : kHexNeighbourDirs) {
        int16_t x = 8, y = 6;
        ASSERT_TRUE(GetNeighbourHex(d, &x, &y));
        around.push_back({x, y});
    }
    gPrestige[0] = 300;
    AiObjective& o = Objective(8, 6, 1);
    // A plane above does not stand in the way of a gun on the ground.
    Put(0, EQ_FIGHTER, 8, 6);
    AiPurchaseUnits(0);
    ASSERT_EQ(Bought().size(), 1u);
    EXPECT_EQ(+Bought()[0]->x, 8);
    EXPECT_EQ(+Bought()[0]->y, 6);

    ClearUnitTable();
    gPrestige[0] = 300;
    o.assigned = 0;
    Put(0, EQ_RIFLES, 8, 6);
    Terrain(around[0].first, around[0].second, TERRAIN_OCEAN);  // impassable on foot
    Put(1, EQ_RIFLES, around[1].first, around[1].second);       // taken
    AiPurchaseUnits(0);
    ASSERT_EQ(Bought().size(), 1u);
    EXPECT_EQ(+Bought()[0]->x, around[2].first);
    EXPECT_EQ(+Bought()[0]->y, around[2].second);
    EXPECT_TRUE(TargetIs(Bought()[0], around[2].first, around[2].second));

    // Every neighbour blocked: nothing is bought, nothing paid, nothing sent.
    ClearUnitTable();
    ClearRuleMessages();
    gPrestige[0] = 300;
    o.assigned = 0;
    Put(0, EQ_RIFLES, 8, 6);
    for (size_t i = 1; i < around.size(); i++) Terrain(around[i].first, around[i].second, TERRAIN_RIVER);
    AiPurchaseUnits(0);
    EXPECT_TRUE(Bought().empty());
    EXPECT_EQ(gPrestige[0], 300);
    EXPECT_EQ(gRuleMessageCount, 0);
}

TEST_F(Purchase, NoPrestigeBuysNothingAndRollsNoDice) {
    Objective(8, 6, 1);
    for (int prestige : {0, 40000}) {  // 40000 reads as a negative figure
        gPrestige[0] = uint16_t(prestige);
        const int idle = DrawAfter(77, [] {});
        EXPECT_EQ(DrawAfter(77, [] { AiPurchaseUnits(0); }), idle) << prestige;
        EXPECT_EQ(DrawAfter(77, [] { AiPurchaseForAllSupplySources(0); }), idle) << prestige;
        EXPECT_TRUE(Bought().empty()) << prestige;
        EXPECT_EQ(gRuleMessageCount, 0);
        EXPECT_EQ(gPrestige[0], prestige);
    }
    // With prestige the variant rolls its class on every pass.
    gPrestige[0] = 120;
    EXPECT_NE(DrawAfter(77, [] { AiPurchaseForAllSupplySources(0); }), DrawAfter(77, [] {}));
    EXPECT_EQ(Bought().size(), 1u);
}

TEST_F(Purchase, EverySourceVariantDrawsItsClassFromItsOwnTable) {
    // Every class affordable at 10 (charged 120): one purchase empties the purse.
    gEquipment[EQ_RIFLES].prestigeCost = 10;
    gEquipment[EQ_PANZER].prestigeCost = 10;
    gEquipment[EQ_AT].prestigeCost = 10;
    const int want[2][10] = {{4, 4, 8, 8, 1, 1, 2, 2, 3, 3}, {2, 2, 2, 2, 1, 1, 8, 3, 3, 8}};
    for (int stance = 0; stance < 2; stance++)
        for (int r = 1; r <= 10; r++) {
            ClearUnitTable();
            BuildOccupancyGrid();
            gAiObjectiveCount = 0;
            gScenario.players[0].stance = uint8_t(stance);
            gPrestige[0] = 120;
            // Held, and not short of units: only the variant buys here.
            AiObjective& o = Objective(8, 6, 0);
            SeedRolling(r);
            AiPurchaseForAllSupplySources(0);
            ASSERT_EQ(Bought().size(), 1u) << stance << " " << r;
            EXPECT_EQ(GetUnitClass(Bought()[0]), want[stance][r - 1]) << "stance " << stance << " roll " << r;
            EXPECT_EQ(o.assigned, 1);
        }
}

TEST_F(Purchase, StronglyHeldSourceDrawsItsClassFromTheDice) {
    gEquipment[EQ_RIFLES].prestigeCost = 10;
    gEquipment[EQ_PANZER].prestigeCost = 10;
    gEquipment[EQ_AT].prestigeCost = 10;
    const int want[2][10] = {{4, 4, 8, 8, 1, 1, 2, 2, 9, 9}, {2, 2, 2, 2, 1, 1, 8, 4, 4, 8}};
    for (int stance = 0; stance < 2; stance++)
        for (int r = 1; r <= 10; r++) {
            ClearUnitTable();
            gAiObjectiveCount = 0;
            gScenario.players[0].stance = uint8_t(stance);
            gPrestige[0] = 120;
            // Infantry on a city holds it at priority 5; the objective wants one more.
            Terrain(8, 6, TERRAIN_CITY);
            AiObjective& o = Objective(8, 6, 2, gCloseTerrainPriority);
            o.units[0] = Put(0, EQ_RIFLES, 8, 6);
            o.units[0]->aiOrder = AI_ORDER_HOLD;
            o.assigned = 1;
            SeedRolling(r);
            AiPurchaseUnits(0);
            ASSERT_EQ(Bought().size(), 1u) << stance << " " << r;
            EXPECT_EQ(GetUnitClass(Bought()[0]), want[stance][r - 1]) << "stance " << stance << " roll " << r;
        }
}

TEST_F(Purchase, StrongerEquipmentByTheFirstOnesClassFormula) {
    struct Side {
        int cls, soft, hard, air, def, move, range;
    };
    struct Case {
        Side a, b;
        int stance;
        bool wantA;
    };
    // Scores worked out by hand; g is the ground defence, counted only for a defensive stance.
    const Case cases[] = {
        {{1, 3, 2, 0, 4, 0, 0}, {1, 5, 2, 0, 0, 0, 0}, 0, true},     // infantry 9 against 7
        {{1, 3, 2, 0, 4, 0, 0}, {1, 5, 2, 0, 0, 0, 0}, 1, false},    // 5 against 7
        {{2, 1, 4, 0, 0, 2, 0}, {2, 6, 1, 0, 0, 6, 0}, 0, true},     // tank 9 against 8
        {{2, 1, 4, 0, 0, 2, 0}, {2, 6, 1, 0, 0, 6, 0}, 1, false},    // 13 against 20 with moves
        {{4, 0, 3, 0, 0, 0, 0}, {4, 6, 0, 0, 0, 0, 0}, 0, true},     // antitank 6 against 6: the first
        {{5, 9, 9, 2, 0, 0, 0}, {5, 0, 0, 3, 0, 0, 0}, 0, false},    // flak: air attack only
        {{9, 0, 0, 4, 1, 0, 0}, {9, 0, 0, 5, 0, 0, 0}, 0, true},     // air defence 5 against 5
        {{10, 0, 0, 4, 1, 0, 0}, {10, 0, 0, 5, 0, 0, 0}, 1, false},  // fighter 4 against 5
        {{7, 9, 9, 9, 0, 6, 0}, {7, 0, 0, 0, 0, 8, 0}, 0, false},    // truck: moves only
        {{8, 9, 2, 0, 0, 0, 3}, {8, 0, 3, 0, 0, 0, 3}, 0, false},    // artillery 5 against 6
        {{11, 9, 2, 0, 0, 0, 0}, {11, 0, 3, 0, 0, 0, 0}, 0, false},  // tac bomber: hard attack
        {{3, 2, 9, 9, 0, 9, 0}, {3, 3, 0, 0, 0, 0, 0}, 0, false},    // recon: soft attack
        {{1, 2, 2, 0, 0, 0, 0}, {7, 0, 0, 0, 0, 9, 0}, 0, true},     // A's formula for both: 4 against 0
        {{7, 0, 0, 0, 0, 1, 0}, {1, 9, 9, 0, 0, 0, 0}, 0, true},     // truck formula: 1 against 0
    };
    for (const Case& c : cases) {
        auto set = [](int id, const Side& s) {
            EquipmentRecord& e = gEquipment[id];
            e = {};
            e.equipClass = uint8_t(s.cls);
            e.softAttack = uint8_t(s.soft);
            e.hardAttack = uint8_t(s.hard);
            e.airAttack = uint8_t(s.air);
            e.groundDefence = uint8_t(s.def);
            e.maxMove = uint8_t(s.move);
            e.gunRange = uint8_t(s.range);
        };
        set(30, c.a);
        set(31, c.b);
        EXPECT_EQ(PickStrongerEquipment(30, 31, c.stance), c.wantA ? 30 : 31)
            << "class " << c.a.cls << " stance " << c.stance;
    }
    // Ids that are no equipment give way to the other; 1000 and beyond are past the table.
    EXPECT_EQ(PickStrongerEquipment(-1, 31, 0), 31);
    EXPECT_EQ(PickStrongerEquipment(30, 1000, 0), 30);
    EXPECT_EQ(PickStrongerEquipment(1999, 31, 0), 31);
    EXPECT_EQ(PickStrongerEquipment(2000, -5, 0), -1);
}

}  // namespace
