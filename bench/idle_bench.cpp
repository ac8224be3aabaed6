// How much of one core the game uses while it idles on its first screen, on the real clock.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>

#include "GameRun.h"

static void IdleOnFirstScreen(benchmark::State& state) {
    GameFolder game;
    std::string script = game.Script("wait 3000\nclose\n");
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        pid_t pid = game.Start({"--headless", "--video=null:realtime,script=" + script});
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        double cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        state.counters["cpu_percent_of_one_core"] = 100.0 * cpu / wall;
    }
}
BENCHMARK(IdleOnFirstScreen)->Iterations(1)->Unit(benchmark::kSecond);
