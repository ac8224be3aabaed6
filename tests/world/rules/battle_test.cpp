// A whole battle of the default two-player scenario, played turn by turn through the paths a player's actions take.
#include <gtest/gtest.h>

#include <cstring>

#include "RulesFixture.h"
#include "world/DefaultData.h"
#include "TempDir.h"
#include "WorldGen.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "shell/Gamefile.h"
#include "shell/Text.h"
#include "world/Combat.h"
#include "world/CompleteMove.h"
#include "world/Hex.h"
#include "world/Path.h"
#include "world/Spot.h"
#include "world/Support.h"
#include "world/Transport.h"

namespace {
struct Tally {
    int moves = 0, attacks = 0, captures = 0, resupplies = 0, replacements = 0, destroyed = 0;
};

UnitRecord* FirstTarget(UnitRecord* u) {
    const int range = GetUnitRange(u);
    for (int p = 0; p < 4; p++) {
        if (!gPlayerSlots[p].active || gPlayerSlots[p].side == u->side) continue;
        for (UnitRecord& e : gUnitTable[p]) {
            if (e.state < 2 || !IsUnitVisible(&e)) continue;
            const int d = GetHexDistance(u->x, u->y, e.x, e.y);
            if (d <= (range < 1 ? 1 : range) && CanAttack(u, &e, d, true, false, false)) return &e;
        }
    }
    return nullptr;
}

// Where the unit heads: the nearest of its side's victory hexes it does not hold, else the nearest enemy.
bool PickGoal(const UnitRecord* u, int* gx, int* gy) {
    int best = 1 << 30;
    const int side = u->side;
    for (int i = 0; i < gVictoryHexCount[side]; i++) {
        const VictoryHex& v = gVictoryHexes[side][i];
        if (GetPlayerSide(GetHexOwner(v.vhX, v.vhY)) == side) continue;
        const int d = GetHexDistance(u->x, u->y, v.vhX, v.vhY);
        if (d < best) best = d, *gx = v.vhX, *gy = v.vhY;
    }
    if (best < (1 << 30)) return true;
    for (int p = 0; p < 4; p++)
        for (const UnitRecord& e : gUnitTable[p]) {
            if (e.state < 2 || e.side == side || !gPlayerSlots[p].active) continue;
            const int d = GetHexDistance(u->x, u->y, e.x, e.y);
            if (d < best) best = d, *gx = e.x, *gy = e.y;
        }
    return best < (1 << 30);
}

bool Decided() { return gVictoryResult != 255; }

// Each attack carries its own seed, as its message does; the driver draws them from the battle's seed.
uint32_t gAttackSeed = 0;

void Attack(UnitRecord* u, Tally& t) {
    UnitRecord* target = FirstTarget(u);
    if (!target || !(u->flags & UNIT_MAY_ATTACK)) return;
    const int before = CountAllUnits();
    SetSeed(++gAttackSeed, __LINE__, "test");
    // Quiet, as the attack executor calls it: the seed set here stands instead of the clock's.
    if (AttackUnit(u, target, GetHexDistance(u->x, u->y, target->x, target->y), false, false, false, true)) {
        t.attacks++;
        t.destroyed += before - CountAllUnits();
    }
    // The attack executor's closing step.
    if (u->state >= 2) FinishUnitMove(u, false, true);
    BuildOccupancyGrid();
}

// A player's move through the game's own complete move (the variant with no message, sound or wait): the undo
// snapshot, the move rule, the end-of-move rules (capture, victory and ambush fire are theirs), then reaction fire.
void Move(UnitRecord* u, int x, int y, Tally& t) {
    if (!MoveUnitCompleteNoShow(u, x, y, false)) return;
    t.moves++;
    if (u->state >= 2 && gUndoSnapshot.captured) t.captures++;
}

void PlayUnit(int player, int slot, Tally& t) {
    UnitRecord* u = GetUnit(player, slot);
    if (!u || u->state < 2 || !(u->flags & UNIT_MAY_ACT)) return;
    if (!SetUnitActive(player, slot, true)) return;
    // Worn units refit where they stand; units short of supply fill up; the rest fight or move.
    const EquipmentRecord& own = gEquipment[u->ownEquipment];
    if (u->strength <= 7 && CanReplaceUnit(u) && ApplyReplacements(u, false)) {
        t.replacements++;
        return;
    }
    if ((u->ammo < own.maxAmmo || (own.maxFuel && u->fuel < own.maxFuel / 2)) && CanResupplyUnit(u) &&
        ApplyResupply(u, false)) {
        t.resupplies++;
        return;
    }
    Attack(u, t);
    if (Decided() || u->state < 2 || (u->flags & UNIT_DONE)) return;
    int gx = 0, gy = 0;
    if (!PickGoal(u, &gx, &gy)) return;
    const int half = u->organicTransport && u->currentEquipment == u->organicTransport ? 1 : 0;
    ComputeMoveRange(u, 255, 255);
    int bx = -1, by = -1, bestD = GetHexDistance(u->x, u->y, gx, gy);
    for (int y = 0; y < gGameMap.height; y++)
        for (int x = 0; x < gGameMap.width; x++) {
            if (GetMovePointsAt(half, x, y) == 255 || (x == u->x && y == u->y)) continue;
            const int d = GetHexDistance(x, y, gx, gy);
            if (d < bestD) bestD = d, bx = x, by = y;
        }
    if (bx < 0) return;
    Move(u, bx, by, t);
    BuildOccupancyGrid();
    if (!Decided() && u->state >= 2) Attack(u, t);
}
}  // namespace

struct Battle : OnDefaultData<RulesWorld> {
    void SetUp() override {
        RulesWorld::SetUp();
        EnterDefaultData();
        if (HasFatalFailure()) return;
        gCombatPauses = 0;
        // Ambush and reaction fire take their seeds from the calendar, as on the machine that moves; the
        // virtual clock's calendar makes them the same in every play.
        PlatClockSetVirtual(true);
    }
    void TearDown() override {
        PlatClockSetVirtual(false);
        ClearUnitTable();
        FreeScenarioText();
    }

    // Plays the battle to its end from a seed; answers the tally and fills the final state's digest.
    Tally Play(uint32_t seed, uint32_t* digest) {
        Tally t;
        char path[260];
        MakeScenarioPath("bridgehead.scn", path);
        ClearPlayerSlots();
        // The load itself clears the units of the last battle (and gives back their sprites).
        EXPECT_EQ(LoadScenario(path, false, true), 1);
        EXPECT_EQ(+gPlayerSlots[0].active + gPlayerSlots[1].active + gPlayerSlots[2].active + gPlayerSlots[3].active,
                  2);
        for (int p = 0; p < 4; p++) gPrestige[p] = 200, gPrestigeIncomePercent[p] = 100;
        std::memset(gDossiers, 0, sizeof gDossiers);
        gActivePlayer = -1;
        gNetworkGame = 1;  // every machine rolls the same: the seed decides the whole battle
        SetSeed(seed, __LINE__, "test");
        gAttackSeed = seed * 7919u;
        // Every play starts on a whole second of the virtual calendar.
        PlatClockAdvance((1000 - PlatTime() % 1000) % 1000);
        StartGame(false);
        EXPECT_EQ(gTurn, 1);
        const int lastLimit = gScenario.turnLimits[2];
        for (int guard = 0; guard < 200 && !Decided(); guard++) {
            const int player = gActivePlayer;
            if (player < 0) break;
            for (int s = 0; s < kMaxUnits && !Decided(); s++) PlayUnit(player, s, t);
            if (Decided()) break;
            if (EndPlayerTurn(true) == -1 && !StartNewTurn(1, true)) break;
            EXPECT_LE(gTurn, lastLimit + 1);
            EXPECT_LE(gWeather, WEATHER_SNOW);
        }
        uint32_t h = 2166136261u;
        auto mix = [&h](const void* p, size_t n) {
            for (size_t i = 0; i < n; i++) h = (h ^ static_cast<const uint8_t*>(p)[i]) * 16777619u;
        };
        for (int p = 0; p < 4; p++)
            for (const UnitRecord& u : gUnitTable[p]) {
                UnitRecord c = u;
                c.mapObject = 0;
                mix(&c, sizeof c);
            }
        mix(&gScenario, sizeof gScenario);
        mix(gPrestige, sizeof gPrestige);
        *digest = h;
        gNetworkGame = 0;
        return t;
    }
};

TEST_F(Battle, TheDefaultBattleIsPlayedToADecidedResult) {
    Tally all;
    for (uint32_t seed = 1; seed <= 12; seed++) {
        SCOPED_TRACE(seed);
        uint32_t digest = 0;
        const Tally t = Play(seed, &digest);
        all.moves += t.moves, all.attacks += t.attacks, all.resupplies += t.resupplies;
        all.replacements += t.replacements, all.destroyed += t.destroyed, all.captures += t.captures;
        ASSERT_NE(gVictoryResult, 255) << "turn " << gTurn;
        EXPECT_LE(gVictoryResult, RESULT_LOST);
        EXPECT_LE(gVictorySide, 1);
        EXPECT_GT(+t.moves, 10);
        EXPECT_GT(+t.attacks, 5);
        EXPECT_GT(+t.destroyed + t.captures, 0);
        // A capture that completes a side's hold decides at once; otherwise the last turn limit does.
        if (gTurn > gScenario.turnLimits[2]) {
            EXPECT_EQ(gVictorySide, +1 - gPlayerSlots[0].side);
        }
        // One turn a day from 14 May 40.
        EXPECT_EQ(+gScenario.day, 14 + gTurn - 1);
        EXPECT_EQ(+gScenario.month, 5);
        int kills = 0, losses = 0;
        for (const Dossier& d : gDossiers)
            for (int k = 0; k < 8; k++) kills += int(d.kills[k]), losses += int(d.losses[k]);
        EXPECT_EQ(kills, losses);
        EXPECT_LE(kills, +t.destroyed);  // forts are not tallied
        // Every unit on the map stands inside it, and the grid agrees with the table.
        BuildOccupancyGrid();
        for (int p = 0; p < 4; p++)
            for (const UnitRecord& u : gUnitTable[p]) {
                if (u.state < 2) continue;
                ASSERT_LT(+u.x, +gGameMap.width);
                ASSERT_LT(+u.y, +gGameMap.height);
                const uint8_t* layer = GetOccupancyLayer(u.x, u.y, GetUnitEquipment(&u)->medium);
                EXPECT_EQ(layer[0], p);
                EXPECT_LE(+u.strength, 15);
            }
    }
    EXPECT_GT(+all.resupplies, 0);
    EXPECT_GT(+all.replacements, 0);
    EXPECT_GT(+all.destroyed, 0);
    EXPECT_GT(+all.captures, 0);
}

TEST_F(Battle, TheSameSeedPlaysTheSameBattle) {
    uint32_t a = 0, b = 0, c = 0;
    Play(99, &a);
    const int resultA = gVictoryResult, turnA = gTurn;
    Play(99, &b);
    EXPECT_EQ(a, b);
    EXPECT_EQ(+gVictoryResult, resultA);
    EXPECT_EQ(+gTurn, turnA);
    Play(100, &c);
    EXPECT_NE(a, c);
}
