// A new player's first minute in a real window: the program opens on the start screen, the mouse goes through the
// new-battle button and the scenario selection to the first scenario's battle, and the screenshot taken there shows
// the map screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "GameRun.h"

namespace {
// The palette index of a pixel of an 8-bit bitmap as F11 writes it (rows bottom-up after the 1024-byte palette).
int PixelAt(const std::string& bmp, int x, int y) {
    const size_t at = 54 + 1024 + size_t(479 - y) * 640 + size_t(x);
    return at < bmp.size() ? uint8_t(bmp[at]) : -1;
}
}  // namespace

TEST(FirstMinute, TheMouseReachesABattleOfTheDefaultTwoPlayerScenario) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    GameFolder game;
    // New single battle on the start screen; the first row of the list (the bridgehead sorts first); start; the
    // turn-start panel taken away with a click on the map; then the picture.
    const std::string script = game.Script(
        "wait 1500\nclick 303 442\nwait 600\nclick 100 255\nwait 300\nclick 591 443\nwait 2000\n"
        "click 320 200\nwait 1000\nmove 2 477\nwait 300\nscreenshot\nwait 300\nclose\n");
    const std::string command = "cd " + game.dir.path +
                                " && xvfb-run -a -s '-screen 0 1280x1024x24' ./vornak --video=sdl:script=" + script +
                                " > out.txt 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << game.Read("out.txt");
    const std::string shot = game.Read("screen0.bmp");
    ASSERT_EQ(shot.size(), 308278u) << game.Read("out.txt");
    // The map screen's top bar and command column, as its committed picture has them.
    const std::string mapScreen = Get(std::string(VK_SOURCE_DIR) + "tests/data/reference/map-turn-start-en.bmp");
    ASSERT_EQ(mapScreen.size(), 308278u);
    int differing = 0;
    for (int y = 2; y < 28; ++y)
        for (int x = 2; x < 120; ++x) differing += PixelAt(shot, x, y) != PixelAt(mapScreen, x, y);
    EXPECT_EQ(differing, 0) << "the screenshot's top bar is not the map screen's";
}
