// The small rules world with the computer's planning lists emptied, for the order and purchase passes.
#pragma once

#include <cstring>

#include "RulesFixture.h"
#include "ai/Ai.h"

struct AiOrdersWorld : RulesWorld {
    void SetUp() override {
        RulesWorld::SetUp();
        gAiTargetCount = 0;
        gAiObjectiveCount = 0;
        gEnemyClusterCount = gFriendlyClusterCount = 0;
        std::memset(gAiObjectives, 0, sizeof gAiObjectives);
        // The counts live as long as the program; each case starts from none.
        std::memset(gIdleUnitCounts, 0, sizeof gIdleUnitCounts);
        std::memset(gAirfields, 0, sizeof gAirfields);
        gAirfieldCount = 0;
        gAiActionBudget = kAiTurnBudget;
    }
    static void Target(int x, int y, bool naval = false) {
        AiTarget& t = gAiTargets[gAiTargetCount++];
        t = {};
        t.x = int16_t(x);
        t.y = int16_t(y);
        t.naval = naval ? 1 : 0;
    }
    // An airfield hex that belongs to itself, owned by the player (owner value player + 1).
    static void Airfield(int x, int y, int player) {
        Terrain(x, y, TERRAIN_AIRFIELD);
        if (player >= 0) Owner(x, y, player + 1);
        AirfieldEntry& a = gAirfields[gAirfieldCount++];
        a.afX = a.ownerX = int16_t(x);
        a.afY = a.ownerY = int16_t(y);
    }
    static bool TargetIs(const UnitRecord* u, int x, int y) { return u->aiTargetX == x && u->aiTargetY == y; }
};
