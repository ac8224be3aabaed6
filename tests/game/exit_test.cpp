// The fatal end once the game is up: it still ends in order, but with a failure code and a word on standard error.
#include <gtest/gtest.h>

#include "GameRun.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "game/Startup.h"

namespace {
void StartThenFail(const std::string& folder) {
    PlatSetProgramFolder(folder);
    if (chdir(folder.c_str()) != 0) std::exit(90);
    PlatOptions options;
    options.video = options.sound = "null";
    options.net = "loopback";
    options.movie = "null";
    InstallFloorHooks();
    if (!PlatStartup(options) || !DoInit()) std::exit(91);
    ExitError("could not lock main surface \n");
}

TEST(ExitError, AfterAFullStartItEndsWithCodeOneAndSaysWhy) {
    GTEST_FLAG_SET(death_test_style, "fast");  // the child must use this folder, not make its own
    GameFolder game;
    EXPECT_EXIT(StartThenFail(game.dir.path), ::testing::ExitedWithCode(1), "ExitError : could not lock main surface");
    EXPECT_TRUE(game.Has("vk2.int"));  // the settings were written on the way out
}
}  // namespace
