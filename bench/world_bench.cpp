// Loading the large default scenario with its map and about a hundred units a player.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "WorldGen.h"
#include "shell/Gamefile.h"
#include "shell/Text.h"
#include "world/Equipment.h"
#include "world/Scenario.h"
#include "world/Unit.h"

// Times LoadScenario on one scenario, reloading it over the previous load in each pass. The
// program folder is set before any path is built, and the equipment file is loaded once, outside
// the timing. A failed load skips the benchmark with an error.
static void LoadLargeScenario(benchmark::State& state) {
    PlatSetProgramFolder(VK_GAME_DIR);
    InitDataFolders();
    gLanguage = 9;
    char eqp[260];
    MakeProgramPath("equip97.eqp", eqp);
    if (!LoadEquipFile(eqp)) {
        state.SkipWithError("the game folder has no equipment file; build the data set first");
        return;
    }
    char path[260];
    MakeScenarioPath("steppe.scn", path);
    int units = 0;
    for (auto _ : state) {
        if (!LoadScenario(path, false, true)) {
            state.SkipWithError("steppe.scn did not load");
            return;
        }
        // Overwritten each pass, so the counter shows the last load's units and not a sum.
        units = CountAllUnits();
        benchmark::DoNotOptimize(gScenario);
    }
    state.counters["units"] = units;
    ClearUnitsForScenario(false);
}
BENCHMARK(LoadLargeScenario)->Unit(benchmark::kMicrosecond);
