// The program from the outside: start-up with and without data, the settings file, screenshots, the keyboard's
// local-user rule and the single instance.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "StartRun.h"

TEST(Startup, WithoutTheArchiveItFailsAndCreatesNothing) {
    GameFolder game(true);
    std::string trace = "/tmp/vk-trace-" + std::to_string(getpid()) + ".txt";
    std::filesystem::remove(trace);
    EXPECT_EQ(game.Run({"--headless", "--trace=" + trace}), 1);
    std::ifstream in(trace);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("DoInit : unable to init fast file \n"), std::string::npos);
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(game.dir.path)) left.push_back(e.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{"vornak"});
    std::filesystem::remove(trace);
}

TEST(Startup, AClosedWindowLeavesDefaultSettings) {
    GameFolder game;
    std::string script = game.Script("wait 300\nclose\n");
    ASSERT_EQ(game.Run({"--headless", "--video=null:script=" + script}), 0);
    std::string s = game.Read("vk2.int");
    ASSERT_EQ(s.size(), 40u);
    const int16_t expect[4] = {100, 100, 127, 127};
    EXPECT_EQ(std::memcmp(s.data(), expect, 8), 0);
    EXPECT_EQ(s[8], 1);
    EXPECT_EQ(s[9], 1);
    EXPECT_EQ(s.substr(10), std::string(30, '\0'));
}

TEST(Startup, F11WritesNumberedScreenshotsAndQuitKeysWaitForAPlayer) {
    GameFolder game;
    // Before any player was active, Escape and Ctrl+Q do nothing: the screenshots after them are still taken.
    std::string script = game.Script(
        "wait 300\nkey escape\nwait 50\nkey ctrl+Q\nwait 50\nscreenshot\nwait 50\nscreenshot\nwait 50\nclose\n");
    ASSERT_EQ(game.Run({"--headless", "--video=null:script=" + script}), 0);
    for (const char* name : {"screen0.bmp", "screen1.bmp"}) {
        std::string bmp = game.Read(name);
        ASSERT_EQ(bmp.size(), 308278u) << name;
        EXPECT_EQ(bmp.substr(0, 2), "BM");
        int32_t width, height;
        std::memcpy(&width, &bmp[18], 4);
        std::memcpy(&height, &bmp[22], 4);
        EXPECT_EQ(width, 640);
        EXPECT_EQ(height, 480);
    }
    EXPECT_FALSE(game.Has("screen2.bmp"));
}

TEST(Startup, ASecondStartInTheSameFolderDefersToTheFirst) {
    GameFolder game;
    std::string script = game.Script("hold\n");
    std::string trace = game.dir / "first-trace.txt";
    pid_t first = game.Start({"--headless", "--video=null:realtime,script=" + script, "--trace=" + trace});
    // The first has claimed the folder once its start-up traces the build stamp.
    for (int i = 0; i < 1000 && game.Read("first-trace.txt").find("1998") == std::string::npos; i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The second finds the first, asks it forward and leaves at once.
    EXPECT_EQ(game.Run({"--headless"}, 20), 0);
    // A copy elsewhere runs side by side.
    GameFolder other;
    EXPECT_EQ(other.Run({"--headless", "--video=null:script=" + other.Script("wait 100\nclose\n")}), 0);
    EXPECT_TRUE(other.Has("vk2.int"));
    EXPECT_EQ(waitpid(first, nullptr, WNOHANG), 0);  // the first is still running
    kill(first, SIGTERM);
    GameFolder::Wait(first, 10);
}

// A stop from outside ends the run as a close does: the settings are written and the exit is orderly.
TEST(Startup, SigtermAndSigintEndAHeadlessRunInOrderAndKeepTheSettings) {
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(sig));
        GameFolder game;
        std::string mine(40, '\0');
        const int16_t volumes[4] = {40, 60, 50, 76};  // 40 and 60 percent, as the sound panel sets them
        std::memcpy(mine.data(), volumes, 8);
        mine[8] = 0;  // music off
        mine[9] = 1;
        mine[10] = 'k';  // reserved bytes go back as they were read
        Put(game.dir / "vk2.int", mine);
        // An old date: a file written at the end is new.
        auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 365);
        std::filesystem::last_write_time(game.dir / "vk2.int", old);
        std::string trace = game.dir / "trace.txt";
        pid_t pid =
            game.Start({"--headless", "--video=null:realtime,script=" + game.Script("hold\n"), "--trace=" + trace});
        // The build stamp is traced once the program took the signals over; a stop that early waits its turn.
        for (int i = 0; i < 1000 && game.Read("trace.txt").find("1998") == std::string::npos; i++)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        kill(pid, sig);
        EXPECT_EQ(GameFolder::Wait(pid, 30), 0);
        EXPECT_EQ(game.Read("vk2.int"), mine);
        EXPECT_GT(std::filesystem::last_write_time(game.dir / "vk2.int"), old + std::chrono::hours(1));
        EXPECT_NE(game.Read("trace.txt").find("endgame called"), std::string::npos);
    }
}

// A settings file that cannot be written at the end is said so, naming it; the end is still orderly.
TEST(Startup, SettingsThatCannotBeWrittenAreReported) {
    GameFolder game;
    std::filesystem::create_directory(game.dir / "vk2.int");
    Ended e = RunCaptured(game, {"--headless", "--video=null:script=" + game.Script("wait 100\nclose\n")}, 60);
    EXPECT_EQ(e.code, 0) << e.err;
    EXPECT_NE(e.err.find(game.dir / "vk2.int"), std::string::npos) << e.err;
    EXPECT_NE(e.err.find("not saved"), std::string::npos) << e.err;
    EXPECT_TRUE(std::filesystem::is_directory(game.dir / "vk2.int"));
}
