// The built data set's sounds and music: the bank lists what the equipment plays, every sample loads and fits the
// sound heap, the levels sit in order, and each music track is long, audible and joins the next without a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "Build.h"
#include "MusicGen.h"
#include "SoundSynth.h"
#include "TempDir.h"
#include "world/Equipment.h"

namespace {
// Reads the built sound files back as raw bytes, taking little-endian integers from the bank and
// the sample headers and 16-bit samples from what follows. The bank's id list is compared with the
// equipment table, then drives the walk over the samples, whose peaks are set against each other
// and the music. Tracks from the built files and tracks rendered in the test pass through the same
// limits. Scores are encoded to MIDI and parsed event by event, and the effects writer is given an
// oversized list.
int32_t Int32At(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; i--) v = v << 8 | uint8_t(bytes[at + size_t(i)]);
    return int32_t(v);
}

// The start must not lie past the end, or the unsigned subtraction wraps to a huge count. An odd
// last byte is dropped, so callers check the size themselves.
std::vector<int16_t> Pcm(const std::string& bytes, size_t from) {
    std::vector<int16_t> out((bytes.size() - from) / 2);
    std::memcpy(out.data(), bytes.data() + from, out.size() * 2);
    return out;
}

int Peak(const std::vector<int16_t>& pcm) {
    int top = 0;
    // Widening before abs lets -32768 count as 32768, which then fails the clipping limits.
    for (int16_t v : pcm) top = std::max(top, std::abs(int(v)));
    return top;
}

double Rms(const std::vector<int16_t>& pcm) {
    double sum = 0;
    for (int16_t v : pcm) sum += double(v) * v;
    return pcm.empty() ? 0 : std::sqrt(sum / double(pcm.size()));
}

// Stops at an id of -1 or when no whole record is left. Repeated ids are kept for the caller to
// find.
std::vector<int> BankIds(const std::string& bank) {
    std::vector<int> ids;
    for (size_t at = 0; at + kSoundBankRecordBytes <= bank.size(); at += kSoundBankRecordBytes) {
        const int32_t id = Int32At(bank, at);
        if (id == -1) break;
        ids.push_back(id);
    }
    return ids;
}

const char* const kTracks[8] = {"gplay1", "gplay2", "usplay1", "usplay2", "rplay1", "rplay2", "bplay1", "bplay2"};

// A track as the stream plays it: at least a minute of whole 16-bit stereo frames, audible, unclipped, and its
// last frame next to its first (a track is followed by its partner or by itself).
void CheckTrack(const std::string& name, const std::vector<int16_t>& pcm) {
    SCOPED_TRACE(name);
    EXPECT_EQ(pcm.size() % 2, 0u);
    // Samples of both channels are counted, so half the size is the number of frames: a minute
    // needs 1,323,000.
    EXPECT_GE(pcm.size() / 2, size_t(60 * 22050));
    EXPECT_GT(Rms(pcm), 300.0);
    EXPECT_LT(Peak(pcm), 32767);
    // With less than two frames the index from the end could wrap or compare a frame with itself.
    if (pcm.size() < 4) return;
    for (size_t c = 0; c < 2; c++) EXPECT_LE(std::abs(int(pcm[pcm.size() - 2 + c]) - int(pcm[c])), 64);
}
}  // namespace

TEST(SoundData, BankListsTheClickAndEverySoundTheEquipmentPlays) {
    ASSERT_EQ(LoadEquipFile(VK_GAME_DIR "equip97.eqp"), 1);
    std::set<int> want = {1};
    for (int i = 1; i < gNumEquipment; i++) {
        if (!(gEquipment[i].flags & EQUIP_IN_USE)) continue;
        // The thousands digit gives the kind of sound: a moveSound of 5 becomes id 1005, a
        // fireSound of 5 becomes 2005. The set folds sounds shared by several entries.
        want.insert(1000 + gEquipment[i].moveSound);
        want.insert(2000 + gEquipment[i].fireSound);
        want.insert(3000 + gEquipment[i].hitSound);
    }
    const std::string bank = Get(VK_GAME_DIR "sfx/1.bnk");
    ASSERT_FALSE(bank.empty());
    EXPECT_EQ(bank.size() % kSoundBankRecordBytes, 0u);
    const std::vector<int> ids = BankIds(bank);
    // Compared by count because the set comparison below would hide a repeat: 1, 1005, 1005 is
    // three ids but a set of two.
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), ids.size()) << "an id is listed twice";
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()), want);
}

TEST(SoundData, EverySampleLoadsFitsTheHeapAndSitsInItsLevel) {
    const std::string bank = Get(VK_GAME_DIR "sfx/1.bnk");
    const std::vector<int> ids = BankIds(bank);
    ASSERT_FALSE(ids.empty());
    // The heap holds the bank table (the spare records and the whole bank file) and every listed sample.
    int64_t heap = 30 * 36 + int64_t(bank.size());
    int clickPeak = 0, quietestBlast = 32767, loudestEffect = 0;
    for (int id : ids) {
        SCOPED_TRACE(id);
        const std::string file = Get(VK_GAME_DIR "sfx/" + std::to_string(id) + ".yud");
        // Stops the test here because the header reads and the sample count below need more than
        // 24 bytes.
        ASSERT_GT(file.size(), 24u) << "missing or empty";
        heap += int64_t(file.size());
        const int32_t rate = Int32At(file, 4), high = Int32At(file, 8), low = Int32At(file, 12);
        // A rate of -1 means the header gives a range instead, with its top at byte 8 and its
        // bottom at byte 12.
        if (rate == -1) {
            EXPECT_GE(low, 4000);
            EXPECT_GT(high, low);
            EXPECT_LE(high, 48000);
        } else {
            EXPECT_GE(rate, 4000);
            EXPECT_LE(rate, 48000);
        }
        EXPECT_EQ(Int32At(file, 16), 1) << "loop count";
        EXPECT_EQ(Int32At(file, 20), 0) << "volume offset";
        EXPECT_EQ((file.size() - 24) % 2, 0u);
        const std::vector<int16_t> pcm = Pcm(file, 24);
        // A range is timed at its midpoint: 10000 to 12000 counts as 11000, so 14300 samples last
        // exactly 1.3 seconds.
        const double seconds = double(pcm.size()) / (rate == -1 ? (high + low) / 2 : rate);
        EXPECT_LE(seconds, 1.3);
        const int peak = Peak(pcm);
        EXPECT_GT(peak, 3000) << "silent";
        EXPECT_LT(peak, 32767) << "clipped";
        if (id == 1) clickPeak = peak;
        // Ids 3000, 3001 and 3016 are left out, so the click may be as loud as those.
        if (id >= 3002 && id < 4000 && id != 3016) quietestBlast = std::min(quietestBlast, peak);
        loudestEffect = std::max(loudestEffect, peak);
    }
    EXPECT_LE(heap, 1000000);
    EXPECT_LT(clickPeak, quietestBlast);
    for (const char* track : kTracks) {
        const std::string music = Get(std::string(VK_GAME_DIR "sound/") + track + ".mus");
        EXPECT_LT(Peak(Pcm(music, 0)), loudestEffect) << track;
    }
}

TEST(SoundData, MusicTracksAreLongAudibleAndJoinCleanly) {
    for (const char* track : kTracks) {
        const std::string music = Get(std::string(VK_GAME_DIR "sound/") + track + ".mus");
        // A stereo frame is four bytes. Checked on the file, since Pcm would silently drop an odd
        // byte.
        EXPECT_EQ(music.size() % 4, 0u) << track;
        CheckTrack(track, Pcm(music, 0));
    }
}

// The build machine may lack fluidsynth: the builder's own synthesiser must then give tracks as good.
TEST(SoundData, BuiltinRendererMakesPlayableTracks) {
    for (int track : {1, 4}) {
        std::string error;
        const MusicScore score = ComposeMusicTrack(track, &error);
        // Also ties the composer's track numbers to the order of kTracks.
        ASSERT_EQ(score.name, kTracks[track]) << error;
        std::vector<int16_t> pcm = RenderMusicBuiltin(score);
        FinishMusicTrack(pcm);
        CheckTrack(score.name, pcm);
    }
}

// Every score is a well-formed MIDI file: one track whose events all parse, every note closed before its key is
// struck again on its channel (a synthesiser ends both at the first release), an end marker.
TEST(SoundData, ScoresMakeWellFormedMidiFiles) {
    for (int track = 0; track < kMusicTrackCount; track++) {
        std::string error;
        const MusicScore score = ComposeMusicTrack(track, &error);
        ASSERT_FALSE(score.name.empty()) << error;
        const std::vector<uint8_t> midi = EncodeMidiFile(score);
        SCOPED_TRACE(score.name);
        // The 14-byte file header and the 8-byte track header must be there before the fixed
        // offsets below are read.
        ASSERT_GE(midi.size(), 22u);
        // Covers the tag, a header length of 6, format 0 and one track. The time division in bytes
        // 12 and 13 is not compared.
        ASSERT_EQ(std::memcmp(midi.data(), "MThd\0\0\0\6\0\0\0\1", 12), 0);
        ASSERT_EQ(std::memcmp(midi.data() + 14, "MTrk", 4), 0);
        const size_t length = size_t(midi[18]) << 24 | size_t(midi[19]) << 16 | size_t(midi[20]) << 8 | midi[21];
        // The big-endian track length must reach exactly to the end of the file, which leaves no
        // room for another chunk.
        ASSERT_EQ(22 + length, midi.size());
        size_t at = 22;
        int64_t tick = 0;
        int open[16][128] = {};
        int notes = 0;
        bool ended = false;
        while (at < midi.size() && !ended) {
            uint32_t delta = 0;
            // Each byte carries seven bits, and a set top bit means more follow: 0x81 0x48 gives 1
            // * 128 + 72 = 200 ticks.
            do delta = delta << 7 | (midi[at] & 0x7F);
            while (midi[at++] & 0x80 && at < midi.size());
            tick += delta;
            ASSERT_LT(at, midi.size());
            const uint8_t status = midi[at++];
            ASSERT_TRUE(status & 0x80) << "running status is never written";
            if (status == 0xFF) {
                const uint8_t type = midi[at];
                const uint8_t size = midi[at + 1];
                ended = type == 0x2F;
                // Steps over the type, the length byte and the payload. The length is read as one
                // byte, which holds for payloads under 128 bytes.
                at += 2 + size;
            } else if ((status & 0xF0) == 0xC0) {
                // A program change has one data byte, where the note events below have two.
                at += 1;
            } else {
                const uint8_t key = midi[at], velocity = midi[at + 1];
                ASSERT_LT(key, 128);
                at += 2;
                if ((status & 0xF0) == 0x90) {
                    // The count is compared before it is raised, so a key already sounding fails.
                    // Channel and key together pick the counter.
                    EXPECT_EQ(open[status & 15][key]++, 0) << "key " << int(key) << " struck again while sounding";
                    notes++;
                } else if ((status & 0xF0) == 0x80) {
                    EXPECT_GT(open[status & 15][key]--, 0) << "a note is closed that was not open";
                    (void)velocity;
                }
            }
        }
        EXPECT_TRUE(ended);
        // The loop leaves at the end marker, so this fails if bytes follow it.
        EXPECT_EQ(at, midi.size());
        EXPECT_GT(notes, 100);
        for (auto& channel : open)
            for (int count : channel) EXPECT_EQ(count, 0);
        // The summed deltas include the wait before the end marker, so closing silence counts
        // towards the minute.
        EXPECT_GE(MusicSeconds(score, tick), 60.0);
    }
}

TEST(SoundData, ABankTooBigForTheHeapIsRefusedAndNothingIsWritten) {
    TempDir dir;
    BuildContext context;
    context.outDir = dir.path;
    std::vector<int> many;
    for (int n = 0; n < 60; n++) many.push_back(3000 + n);
    EXPECT_FALSE(WriteSoundEffects(context, many));
    EXPECT_TRUE(Get(dir / "sfx/1.bnk").empty());
    // This is the first id in the list: a writer that saved samples as it went and added up the
    // total last would leave it behind.
    EXPECT_TRUE(Get(dir / "sfx/3000.yud").empty());
}
