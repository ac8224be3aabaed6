// A small battlefield for the computer's attack choice: the combat rules' fixture with a pair of duelling tanks
// whose fire can be set to a given margin, so that each prediction's losses can be worked out by hand.
#pragma once

#include "ai/Ai.h"
#include "combat/CombatFixture.h"
#include "platform/Clock.h"
#include "world/RulesPending.h"
#include "world/Transport.h"

// Two tanks of one class, hard targets, equal initiative 5, defence 10 in every column, range 1, value 5: fire
// at margin m kills (N x o x 5 + 50) / 100 of N shooters, o = 6 + m (m above 4 compressed), clipped to 1..19.
enum : int {
    EQ_STRIKER = 17,
    EQ_TARGET = 18,
    EQ_GUN_TARGET = 19,     // artillery that the duellist hits like a tank
    EQ_DEAR_TRUCK = 29,     // an organic transport worth 255
    EQ_ARMED_AIRLIFT = 30,  // transports with an attack: only the class keeps them from searching
    EQ_ARMED_FREIGHTER = 31,
};
constexpr int kNoFire = -100;
constexpr int MSG_CHANGE_MOUNT = 5;
constexpr int MSG_ATTACK = 3;

struct AttackWorld : Battlefield {
    void SetUp() override {
        Battlefield::SetUp();
        //                                   class            mode move med tgt soft hard air nav gd ad cd ini rng
        gEquipment[EQ_STRIKER] = MakeEq(CLASS_TANK, 0, 6, 0, 1, 10, 10, 0, 0, 10, 10, 10, 5, 1);
        gEquipment[EQ_TARGET] = MakeEq(CLASS_TANK, 0, 6, 0, 1, 10, 10, 0, 0, 10, 10, 10, 5, 1);
        gEquipment[EQ_GUN_TARGET] = MakeEq(CLASS_ARTILLERY, 4, 2, 0, 1, 0, 0, 0, 0, 10, 10, 10, 5, 1);
        gEquipment[EQ_DEAR_TRUCK] = MakeEq(CLASS_TRUCK, 2, 8, 0, 0, 0, 0, 0, 0, 2, 2, 2, 1, 1);
        gEquipment[EQ_DEAR_TRUCK].prestigeCost = 255;
        gEquipment[EQ_ARMED_AIRLIFT] = MakeEq(CLASS_AIRTRANS, 5, 10, 1, 2, 10, 10, 10, 0, 4, 4, 4, 5, 1);
        gEquipment[EQ_ARMED_FREIGHTER] = MakeEq(CLASS_SEA_TRANS, 6, 8, 0, 3, 10, 10, 0, 10, 4, 4, 4, 5, 1);
        gScenario.players[0].side = 0;
        gScenario.players[1].side = 1;
        gVictoryResult = 255;
        gTurn = 1;
        ClearRuleMessages();
        gAiActionBudget = kAiTurnBudget;
        PlatClockSetVirtual(true);
    }
    void TearDown() override {
        PlatClockSetVirtual(false);
        Battlefield::TearDown();
    }

    // The striker fires at margin mA, the target back at margin mB (kNoFire: it cannot answer).
    static void Margins(int mA, int mB) {
        gEquipment[EQ_STRIKER].hardAttack = uint8_t(10 + mA);
        gEquipment[EQ_TARGET].hardAttack = uint8_t(mB == kNoFire ? 0 : 10 + mB);
    }
    // A unit of the given strength, the grid rebuilt as the game keeps it.
    static UnitRecord* Place(int player, int slot, int eq, int x, int y, int strength = 10) {
        UnitRecord* u = Put(player, slot, eq, x, y);
        u->strength = u->fullStrength = uint8_t(strength);
        BuildOccupancyGrid();
        return u;
    }
    static int AttackMessages() { return Messages(MSG_ATTACK); }
    static int Messages(int type) {
        int n = 0;
        for (int i = 0; i < gRuleMessageCount; i++) n += gRuleMessages[i].type == type;
        return n;
    }
};
