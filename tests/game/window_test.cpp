// The windowed backend under a virtual X server: the game opens its window, takes a screenshot and closes, drawing
// into the window's surface by default and through SDL's renderer when asked.
#include <gtest/gtest.h>

#include <cstdlib>

#include "GameRun.h"

// Runs the real program through a shell and judges it by its exit status, its messages and the
// files it leaves in a folder of its own. The parameter is the start of the --video value, to
// which the test adds the script, so "sdl:renderer," becomes "sdl:renderer,script=...". Tests that
// need a window bring up a virtual X server and are skipped where xvfb-run is not installed. The
// last two expect the start to fail and need no server.
class Window : public ::testing::TestWithParam<const char*> {};

TEST_P(Window, OpensUnderAVirtualDisplayAndClosesInOrder) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    GameFolder game;
    std::string script = game.Script("wait 1500\nmove 320 240\nscreenshot\nwait 300\nclose\n");
    // The option -a picks a free server number, so runs side by side do not collide. The inner
    // quotes keep the screen setting one argument of -s.
    std::string command = "cd " + game.dir.path +
                          " && xvfb-run -a -s '-screen 0 1280x1024x24' ./vornak --video=" + GetParam() +
                          "script=" + script + " > out.txt 2>&1";
    int status = std::system(command.c_str());
    // The exit status has a meaning only if the shell ended by itself, so this is asserted first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << game.Read("out.txt");
    EXPECT_EQ(game.Read("screen0.bmp").size(), 308278u) << game.Read("out.txt");
    EXPECT_EQ(game.Read("vk2.int").size(), 40u);
}

TEST(WindowOptions, SigtermEndsAWindowRunInOrder) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    GameFolder game;
    std::string script = game.Script("hold\n");
    // The signal goes to the game's own process, not to xvfb-run. The inner shell ends with echo,
    // whose status would hide the game's, so the result of wait goes through code.txt.
    std::string command = "cd " + game.dir.path +
                          " && xvfb-run -a -s '-screen 0 1280x1024x24' sh -c './vornak --video=sdl:script=" + script +
                          " > out.txt 2>&1 & p=$!; sleep 3; kill -TERM $p; wait $p; echo $? > code.txt'";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(game.Read("code.txt"), "0\n") << game.Read("out.txt");
    EXPECT_EQ(game.Read("vk2.int").size(), 40u) << game.Read("out.txt");
}

// The names follow the order of the values: index 0 is "sdl:". Reordering one without the other
// mislabels the results.
INSTANTIATE_TEST_SUITE_P(Presenters, Window, ::testing::Values("sdl:", "sdl:renderer,"),
                         [](const auto& info) { return info.index == 0 ? "Surface" : "Renderer"; });

// Both end at once; the time limit only keeps a wrong build from hanging the suite.
TEST(WindowOptions, AnUnknownParameterIsRefusedByName) {
    GameFolder game;
    std::string command = "cd " + game.dir.path + " && timeout 30 ./vornak --video=sdl:shiny 2> err.txt";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    // On expiry timeout returns 124, so a status of 1 also shows that the program ended by itself.
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(game.Read("err.txt").find("no parameter \"shiny\""), std::string::npos) << game.Read("err.txt");
    EXPECT_FALSE(game.Has("vk2.int"));
}

TEST(WindowOptions, WithNoDisplayTheStartSaysSoAndEnds) {
    GameFolder game;
    // Clearing these variables keeps a developer's own desktop or a forced SDL driver from giving
    // the program a display.
    std::string command = "cd " + game.dir.path +
                          " && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 30 ./vornak 2> err.txt";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << game.Read("err.txt");
    std::string err = game.Read("err.txt");
    EXPECT_NE(err.find("cannot start the display"), std::string::npos) << err;
    EXPECT_NE(err.find("DirectDraw Init FAILED"), std::string::npos) << err;
}
