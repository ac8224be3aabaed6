// How much of one core the game uses while it idles on its first screen, on the real clock: headless, and in a
// window on a virtual X display when Xvfb is installed.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdlib>

#include "GameRun.h"

namespace {
// Runs the game as a child process under a script that waits and then closes it, and reports its
// CPU time as a share of the elapsed time. wait4 both waits for the exit and returns that child's
// own usage, so the benchmark's work is not counted. User and system time are added: 0.15 s over 3
// s gives 5, and several busy threads can exceed 100.
double RunIdle(GameFolder& game, const std::vector<std::string>& args) {
    auto start = std::chrono::steady_clock::now();
    pid_t pid = game.Start(args);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                 double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return 100.0 * cpu / wall;
}
}  // namespace

static void IdleOnFirstScreenHeadless(benchmark::State& state) {
    GameFolder game;
    // The close ends the game; without it wait4 would keep waiting.
    std::string script = game.Script("wait 3000\nclose\n");
    for (auto _ : state)
        state.counters["cpu_percent_of_one_core"] =
            RunIdle(game, {"--headless", "--video=null:realtime,script=" + script});
}
BENCHMARK(IdleOnFirstScreenHeadless)->Iterations(1)->Unit(benchmark::kSecond);

static void IdleOnFirstScreenInAWindow(benchmark::State& state) {
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) {
        state.SkipWithError("Xvfb is not installed");
        return;
    }
    GameFolder game;
    std::string script = game.Script("wait 5000\nclose\n");
    const char* display = ":87";
    pid_t server = fork();
    if (server == 0) {
        execlp("Xvfb", "Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp", nullptr);
        // Reached only if execlp fails; it ends the child at once, before it can go on to run the
        // benchmarks itself.
        _exit(127);
    }
    // Gives the server time to open its display before the game connects.
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    setenv("DISPLAY", display, 1);
    for (auto _ : state) state.counters["cpu_percent_of_one_core"] = RunIdle(game, {"--video=sdl:script=" + script});
    kill(server, SIGTERM);
    // Reaps the server so that no zombie is left.
    waitpid(server, nullptr, 0);
}
BENCHMARK(IdleOnFirstScreenInAWindow)->Iterations(1)->Unit(benchmark::kSecond);
