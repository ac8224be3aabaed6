// The small rules world with the computer's budget fresh, for the computer opponent's own tests.
#pragma once

#include "RulesFixture.h"
#include "ai/Ai.h"

enum : int { MSG_T_MOVE = 1 };

struct AiWorld : RulesWorld {
    void SetUp() override {
        RulesWorld::SetUp();
        gAiActionBudget = 100;
        gActiveUnit = -1;
    }
    // A visible enemy of player 0 at (x, y).
    static UnitRecord* Enemy(int x, int y, int equipment = EQ_RIFLES) {
        UnitRecord* e = Put(1, equipment, x, y);
        e->flags |= UNIT_SPOTTED;
        return e;
    }
    // A unit of player 0 riding its truck, fuelled.
    static UnitRecord* Rider(int x, int y) {
        UnitRecord* u = Put(0, EQ_RIFLES, x, y, EQ_TRUCK);
        u->currentEquipment = EQ_TRUCK;
        u->movesLeft = gEquipment[EQ_TRUCK].maxMove;
        u->fuel = gEquipment[EQ_TRUCK].maxFuel;
        return u;
    }
};
