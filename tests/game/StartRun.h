// Starts the game with its standard error kept, and measures how long it took to end.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "GameRun.h"

struct Ended {
    int code;  // -1: still running after the time allowed, then killed
    std::string err;
    double seconds;
};

inline pid_t StartCaptured(GameFolder& game, const std::vector<std::string>& args, const std::string& errFile) {
    return StartProgram(game.dir / "vornak", args, errFile);
}

inline Ended WaitCaptured(pid_t pid, const std::string& errFile, std::chrono::steady_clock::time_point from,
                          int seconds = 60) {
    int code = GameFolder::Wait(pid, seconds);
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
    return Ended{code, Get(errFile), took};
}

inline Ended RunCaptured(GameFolder& game, const std::vector<std::string>& args, int seconds = 60) {
    static int n = 0;
    std::string errFile = game.dir / ("stderr-" + std::to_string(n++) + ".txt");
    auto from = std::chrono::steady_clock::now();
    return WaitCaptured(StartCaptured(game, args, errFile), errFile, from, seconds);
}
