// Leader awards over many seeds, the allowed abilities per class, slot reuse, names and gun range.
#include <gtest/gtest.h>

#include <set>

#include "RulesFixture.h"
#include "world/Combat.h"

// Each seed gets an empty unit table and empty leader slots, so a result depends on the seed and
// the equipment entry alone, not on leaders handed out earlier.
struct Leaders : RulesWorld {
    // Awards with a sure roll over many seeds; answers every random ability drawn.
    std::set<int> DrawnAbilities(int equipment, uint32_t extraFlags = 0) {
        // The flags go into the shared equipment table and are cleared again at the end whether or
        // not they were set before, so pass only flags that the entry does not already carry.
        gEquipment[equipment].flags |= extraFlags;
        std::set<int> seen;
        // The callers compare whole sets, so every allowed ability has to turn up at least once.
        // Far fewer seeds could leave a rare one undrawn and fail a correct table.
        for (uint32_t seed = 1; seed <= 1500; seed++) {
            SetSeed(seed, __LINE__, "test");
            std::memset(gLeaderSlots, 0, sizeof gLeaderSlots);
            ClearUnitTable();
            UnitRecord* u = Put(0, equipment, 5, 5);
            // Rolls run from 1 to 100, so 200 makes the award certain and each seed yields one
            // ability.
            u->leaderChance = 200;
            EXPECT_TRUE(AwardLeader(u));
            const LeaderSlot* l = GetUnitLeader(u);
            EXPECT_NE(l, nullptr);
            // Leaving the loop rather than the function still lets the equipment flags be restored
            // below.
            if (!l) break;
            // The unary plus turns the field into an int copy, so a byte-sized value prints as a
            // number when a check fails. The same trick recurs throughout these tests.
            EXPECT_EQ(+l->abilityClass, +gLeaderClassAbility[gEquipment[equipment].equipClass]);
            seen.insert(l->abilityRandom);
        }
        gEquipment[equipment].flags &= ~extraFlags;
        return seen;
    }
};

TEST_F(Leaders, OnlyTheAllowedAbilitiesEverAppear) {
    // Written out from the ability table, class by class.
    EXPECT_EQ(DrawnAbilities(EQ_RIFLES),
              (std::set<int>{9, 10, 11, 12, 13, 14, 15, 16, 17, 20, 21, 22, 23, 24, 27, 28, 30, 32, 33, 34}));
    // With both flags set, 17 and 21 drop out of the rifles' set and nothing is added: a leader
    // does not bring what the equipment already has.
    EXPECT_EQ(DrawnAbilities(EQ_RIFLES, EQUIP_ROUGH_AS_CLEAR | EQUIP_IGNORES_ENTRENCH),
              (std::set<int>{9, 10, 11, 12, 13, 14, 15, 16, 20, 22, 23, 24, 27, 28, 30, 32, 33, 34}));
    EXPECT_EQ(DrawnAbilities(EQ_PANZER),
              (std::set<int>{9, 10, 11, 12, 13, 14, 15, 16, 20, 21, 22, 23, 24, 26, 27, 28, 31, 32, 33, 34}));
    EXPECT_EQ(DrawnAbilities(EQ_RECON),
              (std::set<int>{9, 10, 11, 12, 13, 14, 15, 16, 20, 21, 22, 23, 26, 27, 28, 32, 33, 34}));
    EXPECT_EQ(DrawnAbilities(EQ_GUNS), (std::set<int>{9, 10, 13, 14, 15, 20, 21, 22, 23, 24, 26, 27, 32, 33, 34}));
    EXPECT_EQ(DrawnAbilities(EQ_FIGHTER), (std::set<int>{9, 10, 11, 12, 13, 14, 15, 18, 20, 22, 23, 24, 25, 32, 34}));
    // Changing only the class of the same entry shows that the draw follows equipClass and not the
    // equipment number. As a tactical bomber it loses 11, 12 and 34.
    gEquipment[EQ_FIGHTER].equipClass = CLASS_TAC_BOMBER;
    EXPECT_EQ(DrawnAbilities(EQ_FIGHTER), (std::set<int>{9, 10, 13, 14, 15, 18, 20, 22, 23, 24, 25, 32}));
    gEquipment[EQ_FIGHTER].equipClass = CLASS_AIR_DEFENSE;
    EXPECT_EQ(DrawnAbilities(EQ_FIGHTER), (std::set<int>{9, 10, 13, 14, 15, 20, 21, 22, 23, 24, 26, 30, 32, 33, 34}));
}

TEST_F(Leaders, ClassesWithoutLeaders) {
    for (int cls : {CLASS_FLAK, CLASS_TRUCK, CLASS_LVL_BOMBER, CLASS_AIRTRANS, CLASS_FORT, CLASS_UBOAT, CLASS_DESTROYER,
                    CLASS_CARRIER, CLASS_LIGHT_CRUISER, CLASS_ALL}) {
        gEquipment[EQ_FLAK].equipClass = uint8_t(cls);
        UnitRecord* u = Put(0, EQ_FLAK, 5, 5);
        u->leaderChance = 200;
        EXPECT_FALSE(AwardLeader(u)) << cls;
        EXPECT_EQ(+u->LeaderIx, 0) << cls;
        // The refusal comes before any roll: a failed roll would have changed the chance, and here
        // it stays at 200.
        EXPECT_EQ(+u->leaderChance, 200) << cls;
        // State 0 empties the record, so the units of earlier passes are gone from the hex when
        // the next class is tried.
        u->state = 0;
    }
    EXPECT_FALSE(AwardLeader(nullptr));
}

TEST_F(Leaders, TheChanceDecidesAndGrowsAfterAFailedRoll) {
    int given = 0, missed = 0;
    for (uint32_t seed = 1; seed <= 400; seed++) {
        SetSeed(seed, __LINE__, "test");
        // This takes the first number the seed gives, as a forecast. AwardLeader must use that
        // same first number after the reseeding below, so a new random draw in the setup or ahead
        // of the roll breaks the comparison.
        const int roll = RollDice(1, 100, __LINE__, "test");
        SetSeed(seed + 100000, __LINE__, "test");  // a different seed first, so the next one takes effect
        SetSeed(seed, __LINE__, "test");
        ClearUnitTable();
        std::memset(gLeaderSlots, 0, sizeof gLeaderSlots);
        UnitRecord* u = Put(0, EQ_RIFLES, 5, 5);
        const bool got = AwardLeader(u);
        // A fresh unit wins on a roll of 1 to 10: a 10 gives the leader, an 11 does not.
        EXPECT_EQ(got, roll <= 10) << seed;
        if (got) {
            given++;
            EXPECT_EQ(+u->LeaderIx, 1);
            EXPECT_EQ(+u->leaderChance, 0);
        } else {
            missed++;
            // A miss adds between 1 and 10 to the chance, which started at 0.
            EXPECT_GE(+u->leaderChance, 1);
            EXPECT_LE(+u->leaderChance, 10);
        }
    }
    // At one in ten, 400 seeds give about 40 awards and 360 misses, so both limits leave wide room
    // for chance.
    EXPECT_GT(given, 10);
    EXPECT_GT(missed, 300);
    // A chance of 90 or more covers every roll of 1..100.
    ClearUnitTable();
    std::memset(gLeaderSlots, 0, sizeof gLeaderSlots);
    for (uint32_t seed = 1; seed <= 100; seed++) {
        SetSeed(seed, __LINE__, "test");
        UnitRecord* u = Put(0, EQ_RIFLES, 6, 5);
        u->leaderChance = 90;
        EXPECT_TRUE(AwardLeader(u)) << seed;
        // The slots are not cleared inside this loop, so the leader of an emptied record has to be
        // reclaimable. With all the units left alive, the player's slots would run out long before
        // seed 100.
        u->state = 0;
    }
}

TEST_F(Leaders, FifteenLivingLeadersFillThePlayersSlots) {
    for (int i = 0; i < kLeaderSlots; i++) {
        UnitRecord* u = Put(0, EQ_RIFLES, 1 + i, 3);
        u->leaderChance = 200;
        ASSERT_TRUE(AwardLeader(u));
        // LeaderIx is the slot number plus one, which leaves 0 free to mean no leader.
        EXPECT_EQ(+u->LeaderIx, i + 1);
    }
    UnitRecord* late = Put(0, EQ_RIFLES, 5, 8);
    late->leaderChance = 200;
    EXPECT_FALSE(AwardLeader(late));
    EXPECT_EQ(+late->LeaderIx, 0);
    EXPECT_EQ(+late->leaderChance, 200);
    // AllocLeaderSlot answers slots counted from 0, and -1 when none is left.
    EXPECT_EQ(AllocLeaderSlot(0), -1);
    // A destroyed unit's slot is reclaimed, even when nobody freed it.
    gUnitTable[0][6].state = 0;
    EXPECT_TRUE(AwardLeader(late));
    // Unit 6 held slot 6, the only one to become free, so the newcomer's index is 6 + 1 = 7.
    EXPECT_EQ(+late->LeaderIx, 7);
    // Freeing through the unit must undo both sides of the link: the index in the unit and the
    // in-use bit in the slot.
    FreeLeaderSlot(&gUnitTable[0][3]);
    EXPECT_EQ(+gUnitTable[0][3].LeaderIx, 0);
    EXPECT_FALSE(gLeaderSlots[0][3].leaderFlags & 1);
    EXPECT_EQ(AllocLeaderSlot(5), -1);
    FreeLeaderSlot(0, 99);  // out of range: nothing
}

TEST_F(Leaders, NamesFollowTheNation) {
    struct Case {
        int nation, lo;
    } cases[] = {{kGerman, 0}, {20, 100}, {kBritish, 200}, {kUsa, 300}, {13, 0}};
    // Each nation draws from a block of 100 names, lo to lo + 99. Nation 13 shares the block at 0
    // with kGerman.
    for (const Case& c : cases)
        for (uint32_t seed = 1; seed < 200; seed++) {
            SetSeed(seed, __LINE__, "test");
            int index = -1;
            PickLeaderNameIndex(&index, c.nation);
            EXPECT_GE(index, +c.lo);
            EXPECT_LE(index, +c.lo + 99);
        }
    gScenario.players[0].nations[0] = kUsa;
    const int slot = AllocLeaderSlot(0);
    ASSERT_EQ(slot, 0);
    // The slot's name comes from the player's first nation: with kUsa there, the index is 300 or
    // more.
    EXPECT_GE(+gLeaderSlots[0][0].leaderName, 300);
    EXPECT_NE(GetLeaderName(kUsa), nullptr);
}

TEST_F(Leaders, AbilitiesAndGunRange) {
    UnitRecord* gun = Put(0, EQ_GUNS, 5, 5);
    gEquipment[EQ_GUNS].gunRange = 3;
    EXPECT_EQ(GetUnitRange(gun), 3);
    EXPECT_FALSE(HasLeaderAbility(gun, 5));
    // The leader carries two abilities, 5 and 9. Each must be found by its number, while 10 is
    // not, and with them the range grows from 3 to 4.
    Lead(gun, 5, 9);
    EXPECT_TRUE(HasLeaderAbility(gun, 5));
    EXPECT_TRUE(HasLeaderAbility(gun, 9));
    EXPECT_FALSE(HasLeaderAbility(gun, 10));
    EXPECT_EQ(GetUnitRange(gun), 4);
    // The extra hex is added only to a range that exists, so a unit without one does not start to
    // shoot at a distance.
    gEquipment[EQ_GUNS].gunRange = 0;
    EXPECT_EQ(GetUnitRange(gun), 0);
    gun->LeaderIx = 16;  // a damaged index names no leader
    EXPECT_FALSE(HasLeaderAbility(gun, 5));
    EXPECT_EQ(GetUnitRange(nullptr), 0);
    EXPECT_FALSE(HasLeaderAbility(nullptr, 5));
}

TEST_F(Leaders, ExperienceLevelsEachGiveAChanceOfALeader) {
    struct Case {
        int points, level;
    } cases[] = {{0, 0}, {99, 0}, {100, 1}, {199, 1}, {200, 2}, {450, 4}, {500, 5}, {5000, 5}};
    // A level takes 100 points and the count stops at 5: 450 points give 4, and 5000 still give 5.
    for (const Case& c : cases) {
        ClearUnitTable();
        std::memset(gLeaderSlots, 0, sizeof gLeaderSlots);
        UnitRecord* u = Put(0, EQ_PANZER, 5, 5);
        u->leaderChance = 200;  // the first level gained brings a leader for sure
        AddExperience(c.points, u);
        EXPECT_EQ(+u->level, +c.level) << c.points;
        EXPECT_EQ(+u->LeaderIx != 0, +c.level > 0) << c.points;
    }
    // A unit that cannot lead gains levels all the same.
    UnitRecord* truck = Put(0, EQ_TRUCK, 6, 5);
    AddExperience(300, truck);
    EXPECT_EQ(+truck->level, 3);
    EXPECT_EQ(+truck->LeaderIx, 0);
    // Without a sure chance, every level gained is one more try: the chance grows with each miss.
    int withLeader = 0;
    for (uint32_t seed = 1; seed <= 200; seed++) {
        SetSeed(seed, __LINE__, "test");
        ClearUnitTable();
        std::memset(gLeaderSlots, 0, sizeof gLeaderSlots);
        UnitRecord* u = Put(0, EQ_RIFLES, 5, 5);
        AddExperience(500, u);
        EXPECT_EQ(+u->level, 5);
        if (u->LeaderIx)
            withLeader++;
        else
            EXPECT_GE(+u->leaderChance, 5);  // five misses of 1..10 each
    }
    // The odds per try start at 10 percent and rise by 1 to 10 with each miss. Over five tries
    // that makes between about 47 and 85 percent, or some 95 to 170 of the 200 seeds, well inside
    // both limits.
    EXPECT_GT(withLeader, 40);
    EXPECT_LT(withLeader, 200);
}
