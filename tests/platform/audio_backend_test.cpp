// Choosing the sound backend, refusing on request, the fallback without a device, and SDL's real output.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>

#ifdef VK_SOUND_SDL_CONVERTER
#include <SDL.h>
#endif

#include "ScopedEnv.h"
#include "AudioFixture.h"
#include "TempDir.h"

using Backend = NullSound;

// Walks a list of formats past refusals, then checks the single-driver rule, the handle limit and
// the rejection of impossible formats. The fixture's driver is closed first because an open one
// would make each attempt report busy.
TEST_F(Backend, OpeningIsRefusedPerFormatAndHandlesAfterACount) {
    PlatAudioCloseDriver(driver);
    // A refusal matches rate, bits and channels together: 8-bit stereo is refused at 22050 Hz here
    // but still opens at 11025 Hz.
    PlatAudioRefuseFormat(22050, 16, 2);
    PlatAudioRefuseFormat(22050, 8, 2);
    // The order the sound library tries: the first format that is not refused opens.
    const int formats[][3] = {{22050, 16, 2}, {22050, 8, 2}, {11025, 8, 2}, {22050, 8, 1}};
    int opened = -1;
    // The buffer starts with text in it so that a refused open has to empty it, not merely leave
    // it alone.
    char text[64] = "stale";
    for (int i = 0; i < 4 && opened < 0; i++) {
        int r = PlatAudioOpenDriver(formats[i][0], formats[i][1], formats[i][2], &driver, text, sizeof text);
        if (r == PLAT_AUDIO_OK) {
            opened = i;
        } else {
            EXPECT_EQ(r, PLAT_AUDIO_REFUSED);
            // The pointer still held the closed driver before the first attempt, so this shows
            // that a refusal resets it to null.
            EXPECT_EQ(driver, nullptr);
            EXPECT_STREQ(text, "");
        }
    }
    // Entries 0 and 1 are refused, entry 2 opens and ends the loop, and entry 3 is not tried.
    ASSERT_EQ(opened, 2);
    EXPECT_EQ(PlatAudioDriverRate(driver), 11025);
    EXPECT_EQ(PlatAudioDriverBits(driver), 8);
    EXPECT_EQ(PlatAudioDriverChannels(driver), 2);
    EXPECT_STREQ(text, "Null mixer: 11025 Hz, 8-bit, stereo");
    // One driver at a time.
    PlatAudioDriver* second = nullptr;
    // This format was not refused above, so the busy result comes from the driver that is already
    // open.
    EXPECT_EQ(PlatAudioOpenDriver(22050, 8, 1, &second, nullptr, 0), PLAT_AUDIO_BUSY);
    EXPECT_EQ(second, nullptr);

    // The driver has handed out no handles yet, so a count of 2 lets two allocations through and
    // fails the third. Clearing the refusals lifts the limit without releasing the first two.
    PlatAudioRefuseAllocationsAfter(2);
    EXPECT_NE(PlatAudioAllocateSample(driver), nullptr);
    EXPECT_NE(PlatAudioAllocateSample(driver), nullptr);
    EXPECT_EQ(PlatAudioAllocateSample(driver), nullptr);
    PlatAudioClearRefusals();
    EXPECT_NE(PlatAudioAllocateSample(driver), nullptr);

    PlatAudioCloseDriver(driver);
    // Each row breaks one property and keeps the others valid: 12 bits, three channels, a rate of
    // zero, and a rate that is too high.
    const int bad[][3] = {{22050, 12, 2}, {22050, 16, 3}, {0, 16, 2}, {500000, 16, 2}};
    for (auto& f : bad) EXPECT_EQ(PlatAudioOpenDriver(f[0], f[1], f[2], &driver, nullptr, 0), PLAT_AUDIO_BAD_FORMAT);
    ASSERT_EQ(PlatAudioOpenDriver(22050, 16, 2, &driver, nullptr, 0), PLAT_AUDIO_OK);
}

#ifdef VK_SOUND_SDL_CONVERTER
TEST_F(Backend, TheNullOutputNeverStartsSdlAudio) {
    const std::vector<int16_t> v(3000, 500);
    // Data at 11025 Hz on a 22050 Hz output needs rate conversion, so the mix goes through
    // resampling before SDL's audio subsystem is checked to be still down.
    StartMono16(v, 11025);
    PlatAudioNullMix(100);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}
#endif

namespace {
// The arguments without the program name, the sound choice they should leave in the options, and
// the text the parser should return: the arguments it did not take, joined by spaces.
struct ParseCase {
    std::vector<const char*> args;
    std::string sound;
    std::string rest;
};
}  // namespace

TEST(SoundOption, TakenOutOfTheCommandLine) {
    const ParseCase cases[] = {
        {{"--audio=null", "-club.ini"}, "null", "-club.ini"},
        {{"--sound=sdl"}, "sdl", ""},
        {{"--headless"}, "null", ""},
        {{"--headless", "--audio=sdl"}, "sdl", ""},
        {{"a", "b"}, "", "a b"},
        {{"--audio=null:wav=/tmp/x.wav"}, "null:wav=/tmp/x.wav", ""},
    };
    for (const ParseCase& c : cases) {
        // The parser expects the program name in the first slot and leaves it out of the returned
        // text, so "a" and "b" come back as "a b".
        std::vector<char*> argv = {const_cast<char*>("vornak")};
        for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
        // Fresh options for each case keep an earlier sound choice from leaking into one that
        // expects none.
        PlatOptions o;
        EXPECT_EQ(PlatParseCommandLine(int(argv.size()), argv.data(), o), c.rest);
        EXPECT_EQ(o.sound, c.sound);
    }
    // The program moves into its own folder: a relative file is the one in the folder it was started in.
    char* argv[] = {const_cast<char*>("vornak"), const_cast<char*>("--sound=null:wav=mix.wav")};
    PlatOptions relative;
    PlatParseCommandLine(2, argv, relative);
    // The path is made absolute while parsing, whereas the /tmp path in the table above comes
    // through unchanged.
    EXPECT_EQ(relative.sound, "null:wav=" + std::filesystem::current_path().string() + "/mix.wav");
    PlatOptions o;
    o.video = "null";
    o.sound = "beep";
    testing::internal::CaptureStderr();
    // An unknown backend name already fails at platform startup, before any call to start the
    // audio.
    EXPECT_FALSE(PlatStartup(o));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("unknown sound backend \"beep\""), std::string::npos);
}

// The driver is opened as 8-bit mono, yet the file holds 16-bit stereo: of the format asked for,
// only the rate shows in the header.
TEST(NullWav, TheNullOutputWritesWhatItMixesToAWaveFile) {
    TempDir dir;
    PlatOptions o;
    o.video = "null";
    o.sound = "null:wav=" + (dir / "mix.wav");
    ASSERT_TRUE(PlatStartup(o));
    PlatAudioNullFollowClock(false);
    PlatAudioDriver* driver = nullptr;
    ASSERT_EQ(PlatAudioOpenDriver(11025, 8, 1, &driver, nullptr, 0), PLAT_AUDIO_OK);
    const int16_t data[] = {1000, -2000};
    PlatAudioSample* s = PlatAudioAllocateSample(driver);
    PlatAudioInitSample(s);
    PlatAudioSetSampleAddress(s, data, sizeof data);
    // Pan 0 sends the mono data to the left alone, so swapped channels would show in the file:
    // 1000, 0, -2000, 0.
    PlatAudioSetSamplePan(s, 0);
    PlatAudioStartSample(s);
    // Two frames of data mixed for three frames leave one of silence, giving 3 x 4 = 12 bytes
    // after the 44-byte header.
    PlatAudioNullMix(3);
    PlatAudioCloseDriver(driver);
    PlatShutdown();
    const std::string wav = Get(dir / "mix.wav");
    ASSERT_EQ(wav.size(), 44u + 12u);
    // Wave fields are little-endian. Going through uint8_t keeps a byte of 0x80 or more from being
    // sign-extended into the higher bits.
    auto u32 = [&](size_t at) {
        return uint32_t(uint8_t(wav[at])) | uint32_t(uint8_t(wav[at + 1])) << 8 | uint32_t(uint8_t(wav[at + 2])) << 16 |
               uint32_t(uint8_t(wav[at + 3])) << 24;
    };
    auto s16 = [&](size_t at) { return int16_t(uint8_t(wav[at]) | uint8_t(wav[at + 1]) << 8); };
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 56 - 8 = 48.
    EXPECT_EQ(u32(4), 36u + 12u);
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(u32(16), 16u);
    EXPECT_EQ(u32(20), 0x00020001u);  // PCM, two channels
    EXPECT_EQ(u32(24), 11025u);
    EXPECT_EQ(u32(28), 11025u * 4);
    EXPECT_EQ(u32(32), 0x00100004u);  // four bytes a frame, 16 bits
    EXPECT_EQ(wav.substr(36, 4), "data");
    EXPECT_EQ(u32(40), 12u);
    const int16_t want[] = {1000, 0, -2000, 0, 0, 0};
    for (int i = 0; i < 6; i++) EXPECT_EQ(s16(44 + size_t(i) * 2), want[i]) << i;

    // Only the null output takes a file, and it must be named.
    for (const char* bad : {"sdl:wav=x.wav", "null:wav=", "null:loud"}) {
        o.sound = bad;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(PlatStartup(o)) << bad;
        EXPECT_NE(testing::internal::GetCapturedStderr().find("the sound backend takes no parameter"),
                  std::string::npos);
    }
}

#ifdef VK_SOUND_SDL_CONVERTER
namespace {
// Environment for one test, put back after.
struct SdlSound : ::testing::Test {
    // Audio startup is left to each test, since the SDL driver has to be chosen through the
    // environment beforehand.
    void SetUp() override {
        PlatOptions o;
        o.video = "null";
        o.sound = "sdl";
        ASSERT_TRUE(PlatStartup(o));
    }
    void TearDown() override { PlatShutdown(); }
};

// Root mean square of little-endian 16-bit samples. A trailing odd byte is ignored and empty input
// gives 0.
double Rms16(const std::string& bytes) {
    double sum = 0;
    size_t n = bytes.size() / 2;
    for (size_t i = 0; i < n; i++) {
        int16_t v = int16_t(uint8_t(bytes[i * 2]) | (uint8_t(bytes[i * 2 + 1]) << 8));
        sum += double(v) * v;
    }
    return n ? std::sqrt(sum / double(n)) : 0;
}

// Unsigned 8-bit samples rest at 128, so that is subtracted first. The result is in 8-bit steps,
// which the caller scales by 256.
double Rms8(const std::string& bytes) {
    double sum = 0;
    for (char c : bytes) sum += (double(uint8_t(c)) - 128) * (double(uint8_t(c)) - 128);
    return bytes.empty() ? 0 : std::sqrt(sum / double(bytes.size()));
}
}  // namespace

TEST_F(SdlSound, WithoutAnAudioDeviceSoundGoesToTheNullMixer) {
    // A driver name SDL does not know makes its audio startup fail even on a machine with a
    // working device.
    ScopedEnv driverName("SDL_AUDIODRIVER", "no-such-sound-driver");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(PlatAudioStartup());
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_STREQ(PlatAudioBackendName(), "null");
    EXPECT_NE(err.find("sound goes to the null mixer"), std::string::npos) << err;
    // Opening still succeeds, at the format asked.
    PlatAudioDriver* driver = nullptr;
    char text[64];
    ASSERT_EQ(PlatAudioOpenDriver(22050, 16, 2, &driver, text, sizeof text), PLAT_AUDIO_OK);
    EXPECT_STREQ(text, "Null mixer: 22050 Hz, 16-bit, stereo");
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

TEST_F(SdlSound, TheDiskDriverWritesWhatIsMixedInTheFormatAsked) {
    TempDir dir;
    ScopedEnv driverName("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", dir / "out.raw");
    ASSERT_TRUE(PlatAudioStartup());
    ASSERT_STREQ(PlatAudioBackendName(), "sdl");
    struct Case {
        int bits, channels;
    } cases[] = {{16, 2}, {8, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        PlatAudioDriver* driver = nullptr;
        char text[64];
        ASSERT_EQ(PlatAudioOpenDriver(22050, c.bits, c.channels, &driver, text, sizeof text), PLAT_AUDIO_OK);
        EXPECT_NE(std::string(text).find("SDL audio (disk)"), std::string::npos) << text;
        // A quarter second of a 440 Hz tone at 11025 Hz, amplitude 12000: an RMS of 8485 on the 16-bit scale.
        std::vector<int16_t> tone(2756);
        for (size_t i = 0; i < tone.size(); i++)
            tone[i] = int16_t(std::lround(12000 * std::sin(6.283185307 * 440 * double(i) / 11025)));
        PlatAudioSample* s = PlatAudioAllocateSample(driver);
        PlatAudioInitSample(s);
        PlatAudioSetSampleType(s, PLAT_SAMPLE_16_MONO, PLAT_SAMPLE_SIGNED);
        PlatAudioSetSampleAddress(s, tone.data(), uint32_t(tone.size() * 2));
        PlatAudioSetSampleRate(s, 11025);
        PlatAudioStartSample(s);
        // SDL's output advances in real time, not by mix calls, so the test polls. The deadline
        // turns a stalled device into a failed check instead of an endless loop.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (PlatAudioSampleStatus(s) == PLAT_SAMPLE_PLAYING && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(PlatAudioSampleStatus(s), PLAT_SAMPLE_DONE);
        // The driver is closed before the file is read, so that the output is finished by then.
        PlatAudioCloseDriver(driver);
        std::string bytes = Get(dir / "out.raw");
        // At least the tone's quarter second was written, at 22050 Hz in the asked format.
        size_t frameBytes = size_t(c.bits / 8 * c.channels);
        // The 2756 source frames at half the output rate become about 5512: at least 22048 bytes
        // for 16-bit stereo and 5512 for 8-bit mono.
        ASSERT_GE(bytes.size(), 5512 * frameBytes);
        // The level over the written file: the tone, diluted by whatever silence the device wrote around it.
        double level = c.bits == 16 ? Rms16(bytes) : Rms8(bytes) * 256;
        // Silence adds nothing to the sum of squares but does add length, so the level falls with
        // the square root of the tone's share. If half the file were tone, about 6000 would be
        // expected and roughly 4800 to 7200 accepted.
        double tonePart = 5512.0 * double(frameBytes) / double(bytes.size());
        EXPECT_GT(level, 8485 * std::sqrt(tonePart) * 0.8) << bytes.size();
        EXPECT_LT(level, 8485 * std::sqrt(tonePart) * 1.2) << bytes.size();
    }
}
#endif
