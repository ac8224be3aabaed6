// The windowed backend under a virtual X server: the game opens its window, takes a screenshot and closes.
#include <gtest/gtest.h>

#include <cstdlib>

#include "GameRun.h"

TEST(Window, OpensUnderAVirtualDisplayAndClosesInOrder) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    GameFolder game;
    std::string script = game.Script("wait 1500\nmove 320 240\nscreenshot\nwait 300\nclose\n");
    std::string command = "cd " + game.dir.path +
                          " && xvfb-run -a -s '-screen 0 1280x1024x24' ./vornak --video=sdl:script=" + script +
                          " > out.txt 2>&1";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << game.Read("out.txt");
    EXPECT_EQ(game.Read("screen0.bmp").size(), 308278u) << game.Read("out.txt");
    EXPECT_EQ(game.Read("vk2.int").size(), 40u);
}

TEST(Window, SigtermEndsAWindowRunInOrder) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    GameFolder game;
    std::string script = game.Script("hold\n");
    std::string command = "cd " + game.dir.path +
                          " && xvfb-run -a -s '-screen 0 1280x1024x24' sh -c './vornak --video=sdl:script=" + script +
                          " > out.txt 2>&1 & p=$!; sleep 3; kill -TERM $p; wait $p; echo $? > code.txt'";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(game.Read("code.txt"), "0\n") << game.Read("out.txt");
    EXPECT_EQ(game.Read("vk2.int").size(), 40u) << game.Read("out.txt");
}
