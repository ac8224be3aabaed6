// The computer's time on the large default scenario: one unit's movement range, and one whole computer turn.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

#include "WorldGen.h"
#include "ai/Ai.h"
#include "platform/Clock.h"
#include "shell/Gamefile.h"
#include "shell/Text.h"
#include "world/Combat.h"
#include "world/Equipment.h"
#include "world/Hex.h"
#include "world/Move.h"
#include "world/Phase.h"
#include "world/Random.h"
#include "world/Scenario.h"
#include "world/Unit.h"
#include "world/Victory.h"
#include "world/WorldReset.h"

namespace {
// Loads "steppe" with its equipment and starts the battle as a new game does, every seat the computer's.
bool StartSteppe(benchmark::State& state, uint32_t seed) {
    ResetWorld();
    PlatSetProgramFolder(VK_GAME_DIR);
    InitDataFolders();
    gLanguage = 9;
    char eqp[260];
    MakeProgramPath("equip97.eqp", eqp);
    if (!LoadEquipFile(eqp)) {
        state.SkipWithError("the game folder has no equipment file; build the data set first");
        return false;
    }
    char path[260];
    MakeScenarioPath("steppe.scn", path);
    ClearPlayerSlots();
    if (!LoadScenario(path, false, true)) {
        state.SkipWithError("steppe.scn did not load");
        return false;
    }
    for (int p = 0; p < 4; p++) {
        // As a new game from the scenario list: no prestige yet, the scenario's income at 100 percent.
        gPrestige[p] = 0, gPrestigeIncomePercent[p] = 100;
        if (gPlayerSlots[p].active) gPlayerSlots[p].computer = 1;
    }
    std::memset(gDossiers, 0, sizeof gDossiers);
    gActivePlayer = -1;
    gCombatPauses = 0;
    // A game on one machine, as the main loop runs computer turns. The seed and the virtual clock's calendar
    // decide the battle: every run times the same turns. Seeding twice restarts the sequence.
    gNetworkGame = 0;
    PlatClockSetVirtual(true);
    SetSeed(seed ^ 0x5A5A5A5Au, __LINE__, "bench");
    SetSeed(seed, __LINE__, "bench");
    StartGame(false);
    return gActivePlayer >= 0;
}

void StopSteppe() {
    PlatClockSetVirtual(false);
    ClearUnitsForScenario(false);
    FreeScenarioText();
}

struct Kind {
    const char* name;
    int equipClass;
    bool withTransport;  // two floods: on foot and mounted
};
constexpr Kind kKinds[] = {
    {"infantry+transport", CLASS_INFANTRY, true},
    {"tank", CLASS_TANK, false},
    {"recon", CLASS_RECON, false},
    {"anti-tank", CLASS_ANTITANK, false},
    {"artillery", CLASS_ARTILLERY, true},
    {"fighter", CLASS_FIGHTER, false},
    {"tactical bomber", CLASS_TAC_BOMBER, false},
};

// Hexes reachable in either half of the last range computed.
int Reached() {
    int n = 0;
    for (int y = 0; y < gGameMap.height; y++)
        for (int x = 0; x < gGameMap.width; x++)
            n += GetMovePointsAt(0, x, y) != 255 || GetMovePointsAt(1, x, y) != 255;
    return n;
}

// A fresh unit of its kind: full points, free to act.
void Refresh(UnitRecord* u) {
    u->flags = (u->flags & ~uint32_t(UNIT_MOVED | UNIT_DONE | UNIT_OVERRUN)) | UNIT_MAY_ACT;
    u->movesLeft = GetUnitEquipment(u)->maxMove;
}

// The unit of that kind with the widest range: the flood's longest case among the units on the map.
UnitRecord* FindKind(const Kind& k) {
    UnitRecord* best = nullptr;
    int widest = -1;
    for (int p = 0; p < 4; p++) {
        if (!gPlayerSlots[p].active) continue;
        for (UnitRecord& u : gUnitTable[p]) {
            if (u.state < 2 || GetUnitEquipment(&u)->equipClass != k.equipClass) continue;
            if (k.withTransport != (u.organicTransport != 0)) continue;
            const UnitRecord saved = u;
            Refresh(&u);
            ComputeMoveRange(&u, 255, 255);
            const int n = Reached();
            u = saved;
            if (n > widest) widest = n, best = &u;
        }
    }
    return best;
}

// One unit's range on the largest default map, as selecting the unit or the computer's probing computes it.
void MoveRangeOnSteppe(benchmark::State& state) {
    const Kind& kind = kKinds[state.range(0)];
    state.SetLabel(kind.name);
    if (!StartSteppe(state, 1)) return;
    UnitRecord* u = FindKind(kind);
    if (!u) {
        state.SkipWithError("steppe has no unit of this kind");
        StopSteppe();
        return;
    }
    Refresh(u);

    for (auto _ : state) {
        ComputeMoveRange(u, 255, 255);
        benchmark::ClobberMemory();
    }
    state.counters["reached"] = Reached();
    state.counters["points"] = GetMovePoints(u);
    StopSteppe();
}
BENCHMARK(MoveRangeOnSteppe)->DenseRange(0, int(std::size(kKinds)) - 1)->Unit(benchmark::kMicrosecond);

// The first half of the same work: the cost grid without the flood, to tell the two apart.
void CostGridOnSteppe(benchmark::State& state) {
    const Kind& kind = kKinds[state.range(0)];
    state.SetLabel(kind.name);
    if (!StartSteppe(state, 1)) return;
    UnitRecord* u = FindKind(kind);
    if (!u) {
        state.SkipWithError("steppe has no unit of this kind");
        StopSteppe();
        return;
    }
    Refresh(u);
    for (auto _ : state) {
        benchmark::DoNotOptimize(BuildMoveCostGrid(u, 255, 255));
        benchmark::ClobberMemory();
    }
    StopSteppe();
}
BENCHMARK(CostGridOnSteppe)->DenseRange(0, int(std::size(kKinds)) - 1)->Unit(benchmark::kMicrosecond);

// The world routines the computer asks most often, on the units of "steppe": the pair of enemies nearest to each
// other that may attack.
bool NearestAttackPair(UnitRecord** attacker, UnitRecord** defender) {
    int best = 1 << 30;
    for (int p = 0; p < 4; p++)
        for (UnitRecord& a : gUnitTable[p]) {
            if (a.state < 2 || !gPlayerSlots[p].active) continue;
            for (int q = 0; q < 4; q++)
                for (UnitRecord& d : gUnitTable[q]) {
                    if (d.state < 2 || !gPlayerSlots[q].active || gPlayerSlots[q].side == gPlayerSlots[p].side)
                        continue;
                    const int r = GetHexDistance(a.x, a.y, d.x, d.y);
                    if (r < best && CanAttack(&a, &d, r, true, false, false)) best = r, *attacker = &a, *defender = &d;
                }
        }
    return best < (1 << 30);
}

void AttackPredictOnSteppe(benchmark::State& state) {
    if (!StartSteppe(state, 1)) return;
    UnitRecord *a = nullptr, *d = nullptr;
    if (!NearestAttackPair(&a, &d)) {
        state.SkipWithError("no two units of steppe may attack each other");
        StopSteppe();
        return;
    }
    const int range = GetHexDistance(a->x, a->y, d->x, d->y);
    for (auto _ : state) benchmark::DoNotOptimize(AttackUnit(a, d, range, false, true, false, true));
    state.counters["range"] = range;
    StopSteppe();
}
BENCHMARK(AttackPredictOnSteppe)->Unit(benchmark::kMicrosecond);

// Every unit of the side to move against every enemy: the computer's target scans.
void CanAttackEveryPairOnSteppe(benchmark::State& state) {
    if (!StartSteppe(state, 1)) return;
    const int side = gPlayerSlots[gActivePlayer].side;
    int pairs = 0, yes = 0;
    for (auto _ : state) {
        pairs = yes = 0;
        for (int p = 0; p < 4; p++)
            for (UnitRecord& a : gUnitTable[p]) {
                if (a.state < 2 || !gPlayerSlots[p].active || gPlayerSlots[p].side != side) continue;
                for (int q = 0; q < 4; q++)
                    for (UnitRecord& d : gUnitTable[q]) {
                        if (d.state < 2 || !gPlayerSlots[q].active || gPlayerSlots[q].side == side) continue;
                        pairs++;
                        yes += CanAttack(&a, &d, GetHexDistance(a.x, a.y, d.x, d.y), true, false, false);
                    }
            }
        benchmark::DoNotOptimize(yes);
    }
    state.counters["pairs"] = pairs;
    state.counters["may_attack"] = yes;
    StopSteppe();
}
BENCHMARK(CanAttackEveryPairOnSteppe)->Unit(benchmark::kMicrosecond);

void OccupancyGridOnSteppe(benchmark::State& state) {
    if (!StartSteppe(state, 1)) return;
    for (auto _ : state) {
        BuildOccupancyGrid();
        benchmark::ClobberMemory();
    }
    StopSteppe();
}
BENCHMARK(OccupancyGridOnSteppe)->Unit(benchmark::kMicrosecond);

// One whole computer turn on "steppe", headless (nothing animates), both seats the computer's. Each
// iteration is one turn of the side to move; the turns are ended between (untimed), and the battle starts
// again when it is decided.
void AiTurnOnSteppe(benchmark::State& state) {
    uint32_t seed = 1;
    if (!StartSteppe(state, seed)) return;
    double worst = 0;
    int turns = 0;
    for (auto _ : state) {
        const int player = gActivePlayer;
        const auto t0 = std::chrono::steady_clock::now();
        RunAiTurn(player);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        if (s > worst) worst = s;
        turns++;
        bool over = gVictoryResult != 255 || gActivePlayer < 0;
        if (!over && EndPlayerTurn(true) == -1 && !StartNewTurn(1, true)) over = true;
        if (over || gActivePlayer < 0) {
            StopSteppe();
            if (!StartSteppe(state, ++seed)) return;
        }
    }
    state.counters["worst_ms"] = worst * 1000;
    state.counters["turns"] = turns;
    state.counters["game_turn"] = gTurn;
    state.counters["units"] = CountAllUnits();
    StopSteppe();
}
// The first four turns of the battle, both seats.
BENCHMARK(AiTurnOnSteppe)->Iterations(8)->UseManualTime()->Unit(benchmark::kMillisecond);
}  // namespace
