// The buying rules: candidate lists, purchase, upgrade and the sale price.
#include <vector>

#include "RulesFixture.h"
#include "world/Buying.h"

namespace {

struct Buying : RulesWorld {
    void SetUp() override {
        RulesWorld::SetUp();
        gEditorMode = 0;
    }
    void TearDown() override {
        gEditorMode = 0;
        RulesWorld::TearDown();
    }
    static void Add(int id, int cls, int mode, int cost, int country, int year, int month, uint32_t flags = 0) {
        gEquipment[id] = Make(cls, mode, 0, 3, cost, country);
        gEquipment[id].firstYear = uint8_t(year);
        gEquipment[id].firstMonth = uint8_t(month);
        gEquipment[id].flags |= flags;
        gEquipment[id].nameIndex = uint16_t(id);
    }
    static std::vector<int> Candidates() { return {gCandidates, gCandidates + gNumCandidates}; }
    static std::vector<int> Trucks() { return {gTransportCandidates, gTransportCandidates + gNumTransportCandidates}; }
    static int UnitsOf(int player) {
        int n = 0;
        for (int s = 0; s < kMaxUnits; s++) n += gUnitTable[player][s].state != 0;
        return n;
    }
};

// German infantry of the fixture: rifles 10 (id 1), paratroops 14 (2), gliders 12 (15); June 1941.
TEST_F(Buying, EquipmentListDearestFirstEqualPricesByIdHiddenAndLateLeftOut) {
    Add(20, CLASS_INFANTRY, 3, 12, kGerman, 40, 1);                          // same price as gliders
    Add(21, CLASS_INFANTRY, 3, 14, kGerman, 40, 1, EQUIP_NOT_FOR_PLAYERS);   // the computer's only
    Add(22, CLASS_INFANTRY, 3, 20, kGerman, 41, 7);                          // a month too late
    Add(23, CLASS_INFANTRY, 3, 20, kGerman, 41, 6);                          // this very month
    Add(24, CLASS_INFANTRY, 3, 30, kGerman, 42, 1);                          // next year
    Add(25, CLASS_INFANTRY, 3, 40, kBritish, 39, 1);                         // another nation
    Add(26, CLASS_INFANTRY, 3, 16, kGerman, 39, 1, EQUIP_NOT_FOR_COMPUTER);  // the players' only
    Add(27, CLASS_TANK, 0, 50, kGerman, 39, 1);                              // another class
    EXPECT_EQ(BuildEquipmentList(CLASS_INFANTRY, kGerman, 41, 6, false), 6);
    EXPECT_EQ(Candidates(), (std::vector<int>{23, 26, 2, 15, 20, 1}));
    EXPECT_EQ(BuildEquipmentList(CLASS_INFANTRY, kGerman, 41, 6, true), 6);
    EXPECT_EQ(Candidates(), (std::vector<int>{23, 2, 21, 15, 20, 1}));
    EXPECT_EQ(BuildEquipmentList(CLASS_INFANTRY, kBritish, 41, 6, false), 1);
    EXPECT_EQ(Candidates(), (std::vector<int>{25}));
    // A year earlier only what came before 1941.
    BuildEquipmentList(CLASS_INFANTRY, kGerman, 40, 12, false);
    EXPECT_EQ(Candidates(), (std::vector<int>{26, 2, 15, 20, 1}));
}

TEST_F(Buying, TransportListEarliestFirstAtMostTwenty) {
    // The fixture's truck (id 4) dates from January 1939.
    Add(30, CLASS_TRUCK, 2, 5, kGerman, 41, 3);
    Add(31, CLASS_TRUCK, 2, 9, kGerman, 40, 9);
    Add(32, CLASS_TRUCK, 2, 7, kGerman, 41, 3);  // same date as 30: after it
    Add(33, CLASS_TRUCK, 2, 7, kGerman, 41, 7);  // not yet
    Add(34, CLASS_TRUCK, 2, 7, kBritish, 39, 1);
    Add(35, CLASS_TANK, 0, 7, kGerman, 39, 1);
    EXPECT_EQ(BuildTransportList(kGerman, 41, 6), 4);
    EXPECT_EQ(Trucks(), (std::vector<int>{4, 31, 30, 32}));
    // 25 trucks of 1940 instead, the later ids earlier in the year: the twenty earliest are kept.
    for (int id = 30; id <= 32; id++) gEquipment[id] = {};
    for (int i = 0; i < 25; i++) Add(100 + i, CLASS_TRUCK, 2, 5, kGerman, 40, 12 - (i % 12));
    EXPECT_EQ(BuildTransportList(kGerman, 41, 6), 20);
    std::vector<int> want = {4};
    for (int month = 1; month <= 12 && int(want.size()) < 20; month++)
        for (int i = 0; i < 25 && int(want.size()) < 20; i++)
            if (12 - (i % 12) == month) want.push_back(100 + i);
    EXPECT_EQ(Trucks(), want);
    EXPECT_EQ(Trucks()[1], 111);  // December's 12 - 11 = 1: January 1940
}

TEST_F(Buying, BuyPaysAndSendsOnceTheUnitExists) {
    gPrestige[0] = 500;
    const int slot = BuyUnit(EQ_RIFLES, EQ_TRUCK, 0, false, false);
    ASSERT_GE(slot, 0);
    const UnitRecord* u = GetUnit(0, slot);
    EXPECT_EQ(gPrestige[0], 500 - (10 + 5) * 12);
    EXPECT_EQ(+u->state, 1);  // off the map, waiting to be placed
    EXPECT_EQ(+u->ownEquipment, EQ_RIFLES);
    EXPECT_EQ(+u->organicTransport, EQ_TRUCK);
    EXPECT_EQ(+u->embarkedTransport, 0);
    EXPECT_EQ(+u->fuel, 40);  // rifles carry no fuel: the truck's tank
    ASSERT_EQ(gRuleMessageCount, 1);
    EXPECT_EQ(gRuleMessages[0].type, 9);
    EXPECT_EQ(+gRuleMessages[0].a, EQ_RIFLES);
    EXPECT_EQ(+gRuleMessages[0].b, EQ_TRUCK);
    // A tank keeps its own fuel.
    gPrestige[0] = 400;
    const int tank = BuyUnit(EQ_PANZER, 0, 0, false, false);
    ASSERT_GE(tank, 0);
    EXPECT_EQ(+GetUnit(0, tank)->fuel, 50);
    EXPECT_EQ(gPrestige[0], 400 - 360);
}

TEST_F(Buying, RefusedPurchaseChangesNothingAndSendsNothing) {
    struct Case {
        const char* what;
        int equipment, transport, prestige, fillSlots;
    } cases[] = {
        {"too dear", EQ_PANZER, 0, 359, 0},
        {"too dear with the truck", EQ_RIFLES, EQ_TRUCK, 179, 0},
        {"no equipment", 0, 0, 5000, 0},
        {"beyond the table", 1000, 0, 5000, 0},
        {"no free slot", EQ_RIFLES, 0, 5000, kMaxUnits},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearUnitTable();
        ClearRuleMessages();
        for (int i = 0; i < c.fillSlots; i++) gUnitTable[0][i].state = 1;
        gPrestige[0] = uint16_t(c.prestige);
        EXPECT_EQ(BuyUnit(c.equipment, c.transport, 0, false, false), -1);
        EXPECT_EQ(gPrestige[0], c.prestige);
        EXPECT_EQ(gRuleMessageCount, 0);
        EXPECT_EQ(UnitsOf(0), c.fillSlots);
    }
}

TEST_F(Buying, ReceivedPurchaseAlwaysGoesThroughAndTheEditorPaysNothing) {
    gPrestige[0] = 100;
    EXPECT_GE(BuyUnit(EQ_PANZER, 0, 0, false, true), 0);
    EXPECT_EQ(gPrestige[0], 0);  // raised to 360, then paid
    EXPECT_EQ(gRuleMessageCount, 0);
    gEditorMode = 1;
    gPrestige[0] = 7;
    EXPECT_GE(BuyUnit(EQ_PANZER, EQ_TRUCK, 0, true, false), 0);
    EXPECT_EQ(gPrestige[0], 7);
    EXPECT_EQ(gRuleMessageCount, 0);
    EXPECT_EQ(UnitsOf(0), 2);
}

TEST_F(Buying, TheSameUnitOnTheBuyerAndOnTheReceiver) {
    gPrestige[0] = 1000;
    ASSERT_EQ(BuyUnit(EQ_PANZER, 0, 0, false, false), 0);
    const int mine = BuyUnit(EQ_RIFLES, EQ_TRUCK, 0, false, false);
    const UnitRecord bought = *GetUnit(0, mine);
    // The receiver runs the logged messages on the same table as before the purchases.
    const int count = gRuleMessageCount;
    const RuleMessage sent[2] = {gRuleMessages[0], gRuleMessages[1]};
    ClearUnitTable();
    ClearRuleMessages();
    gPrestige[0] = 1000;
    ASSERT_EQ(count, 2);
    for (const RuleMessage& m : sent) BuyUnit(m.a, m.b, m.player, false, true);
    const UnitRecord* theirs = GetUnit(0, mine);
    EXPECT_EQ(+theirs->slot, +bought.slot);
    EXPECT_EQ(+theirs->ownEquipment, +bought.ownEquipment);
    EXPECT_EQ(+theirs->organicTransport, +bought.organicTransport);
    EXPECT_EQ(+theirs->fuel, +bought.fuel);
    EXPECT_EQ(+theirs->country, +bought.country);
    EXPECT_EQ(+theirs->ammo, +bought.ammo);
    EXPECT_EQ(gPrestige[0], 1000 - 360 - 180);
}

TEST_F(Buying, UpgradePaysTheDifferenceAndKeepsOrDropsTheTruck) {
    UnitRecord* u = Put(0, EQ_RIFLES, 2, 2, EQ_TRUCK);
    u->ammo = 1;
    u->fuel = 3;
    gPrestige[0] = 200;
    // Paratroops 14 for rifles 10: 14 - 10 / 2 = 9 points at 12 a point.
    ASSERT_TRUE(UpgradeUnit(u, EQ_PARAS, 0));
    EXPECT_EQ(gPrestige[0], 200 - 108);
    EXPECT_EQ(+u->ownEquipment, EQ_PARAS);
    EXPECT_EQ(+u->currentEquipment, EQ_PARAS);
    EXPECT_EQ(+u->nameRef, EQ_PARAS);
    EXPECT_EQ(+u->organicTransport, EQ_TRUCK);  // leg infantry keeps its truck
    EXPECT_EQ(+u->fuel, 0);                     // no truck chosen: the paratroops' own empty tank
    EXPECT_EQ(+u->ammo, 12);
    EXPECT_EQ(gRuleMessageCount, 0);  // no message for an upgrade
    // A tank has no use for the truck; its own name stays; the dearer price than the purse leaves 0.
    u->flags |= UNIT_PRIVATE_NAME;
    u->nameRef = 77;
    ASSERT_TRUE(UpgradeUnit(u, EQ_PANZER, 0));
    EXPECT_EQ(+u->organicTransport, 0);
    EXPECT_EQ(+u->nameRef, 77);
    EXPECT_EQ(+u->fuel, 50);
    EXPECT_EQ(gPrestige[0], 0);  // 30 - 7 = 23 points, 276 > 92
    // Back to rifles costs nothing (cheaper); a chosen truck becomes the organic transport.
    gPrestige[0] = 100;
    ASSERT_TRUE(UpgradeUnit(u, EQ_RIFLES, EQ_TRUCK));
    EXPECT_EQ(+u->organicTransport, EQ_TRUCK);
    EXPECT_EQ(+u->fuel, 40);
    EXPECT_EQ(gPrestige[0], 100 - (5 - 0) * 12);
    EXPECT_FALSE(UpgradeUnit(u, 0, 0));
    EXPECT_FALSE(UpgradeUnit(nullptr, EQ_RIFLES, 0));
    EXPECT_EQ(+u->ownEquipment, EQ_RIFLES);
}

TEST_F(Buying, SalePriceIsTheUnitAndTruckAtTwelveAPoint) {
    const UnitRecord* a = Put(0, EQ_RIFLES, 2, 2, EQ_TRUCK);
    const UnitRecord* b = Put(0, EQ_PANZER, 3, 3);
    EXPECT_EQ(GetUnitValue(a), (10 + 5) * 12);
    EXPECT_EQ(GetUnitValue(b), 30 * 12);
}

}  // namespace
