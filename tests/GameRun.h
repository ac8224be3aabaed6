// Runs the real game program in a copy of the game folder, as a player would start it, and waits for it.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "TempDir.h"

// Starts a program with arguments, its standard error sent to errFile and its current folder cwd when they are
// given; returns its pid.
inline pid_t StartProgram(const std::string& exe, const std::vector<std::string>& args, const std::string& errFile = "",
                          const std::string& cwd = "") {
    std::vector<std::string> all{exe};
    all.insert(all.end(), args.begin(), args.end());
    pid_t pid = fork();
    if (pid == 0) {
        if (!errFile.empty()) {
            int fd = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd >= 0) dup2(fd, 2);
        }
        if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

struct GameFolder {
    TempDir dir;
    // Copies the program and, unless bare, the whole default data set beside it.
    explicit GameFolder(bool bare = false) {
        namespace fs = std::filesystem;
        fs::copy_file(VK_GAME_EXE, dir / "vornak");
        fs::permissions(dir / "vornak", fs::perms::owner_all);
        if (bare) return;
        for (const auto& e : fs::directory_iterator(VK_GAME_DIR)) {
            std::string name = e.path().filename().string();
            if (name == "vornak" || name.rfind("screen", 0) == 0 || name == "vk2.int") continue;
            fs::copy(e.path(), dir / name, fs::copy_options::recursive);
        }
    }
    std::string Script(const std::string& text) {
        std::string path = dir / "input.txt";
        std::ofstream(path) << text;
        return path;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Has(const std::string& name) const { return std::filesystem::exists(dir / name); }

    // When set, the game's standard error goes to this file (the headless backend shows message boxes there).
    std::string errorFile;

    // Starts the game with arguments; returns its pid.
    pid_t Start(const std::vector<std::string>& args) { return StartProgram(dir / "vornak", args, errorFile); }
    // The exit code, or -1 when it had to be killed after the time allowed.
    static int Wait(pid_t pid, int seconds = 60) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        int status = 0;
        while (std::chrono::steady_clock::now() < until) {
            pid_t r = waitpid(pid, &status, WNOHANG);
            if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
    }
    int Run(const std::vector<std::string>& args, int seconds = 60) { return Wait(Start(args), seconds); }
};
