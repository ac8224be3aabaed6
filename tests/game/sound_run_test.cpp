// The program's sound from the outside: SDL's disk driver records what a player would hear up to the first
// battle, and a machine without a sound device still starts and plays.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "ScopedEnv.h"
#include "GameRun.h"

namespace {
// Environment for the program started next.
// The RMS level of 16-bit little-endian stereo frames [from, to).
double Level(const std::string& raw, size_t from, size_t to) {
    double sum = 0;
    size_t n = 0;
    for (size_t i = from * 4; i + 1 < to * 4 && i + 1 < raw.size(); i += 2, n++) {
        int16_t v = int16_t(uint8_t(raw[i]) | (uint8_t(raw[i + 1]) << 8));
        sum += double(v) * v;
    }
    return n ? std::sqrt(sum / double(n)) : 0;
}

int PixelAt(const std::string& bmp, int x, int y) {
    const size_t at = 54 + 1024 + size_t(479 - y) * 640 + size_t(x);
    return at < bmp.size() ? uint8_t(bmp[at]) : -1;
}

// New single battle, the first scenario of the list, start, the turn-start panel taken away; then three seconds
// of the battle before the picture and the close. Real time, so that the device plays along.
const char* kToTheFirstBattle =
    "wait 1500\nclick 303 442\nwait 600\nclick 100 255\nwait 300\nclick 591 443\nwait 2000\nclick 320 200\n"
    "wait 3000\nscreenshot\nclose\n";
}  // namespace

TEST(SoundRun, TheDiskDriverRecordsAudibleSoundUpToTheFirstBattle) {
    GameFolder game;
    game.errorFile = game.dir / "err.txt";
    std::string script = game.Script(kToTheFirstBattle);
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", game.dir / "sound.raw");
    ASSERT_EQ(game.Run({"--video=null:realtime", "--script=" + script, "--audio=sdl"}, 120), 0) << game.Read("err.txt");
    EXPECT_EQ(game.Read("err.txt").find("null mixer"), std::string::npos) << game.Read("err.txt");
    // The battle was reached: the map screen's top bar is in the picture.
    const std::string shot = game.Read("screen0.bmp");
    const std::string mapScreen = Get(std::string(VK_SOURCE_DIR) + "tests/data/reference/map-turn-start-en.bmp");
    ASSERT_EQ(shot.size(), 308278u);
    int differing = 0;
    for (int y = 2; y < 28; ++y)
        for (int x = 2; x < 120; ++x) differing += PixelAt(shot, x, y) != PixelAt(mapScreen, x, y);
    EXPECT_EQ(differing, 0) << "the run did not reach the battle";
    // About eight seconds at 22050 Hz 16-bit stereo, as the device played them.
    const std::string raw = game.Read("sound.raw");
    const size_t frames = raw.size() / 4;
    ASSERT_GT(frames, 22050u * 6) << raw.size();
    // Sound throughout, and in the battle's last two seconds as well: quiet music is a few hundred, silence 0.
    EXPECT_GT(Level(raw, 0, frames), 150.0);
    EXPECT_GT(Level(raw, frames - 2 * 22050, frames), 100.0);
}

TEST(SoundRun, WithoutASoundDeviceTheGameStartsOnTheNullMixer) {
    GameFolder game;
    game.errorFile = game.dir / "err.txt";
    std::string script = game.Script("wait 1500\nclick 303 442\nwait 600\nclose\n");
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-sound-driver");
    ASSERT_EQ(game.Run({"--video=null", "--script=" + script, "--audio=sdl"}), 0) << game.Read("err.txt");
    EXPECT_NE(game.Read("err.txt").find("sound goes to the null mixer"), std::string::npos) << game.Read("err.txt");
}
