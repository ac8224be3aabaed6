// One fuzz input as a replay file played over a small battle in progress: whatever the file holds, the playback
// ends, nothing is recorded, and the running game is exactly as it was afterwards (a refusal also names why).
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "SavesFuzz.h"
#include "net/Messages.h"
#include "net/Replay.h"
#include "saves/SaveHooks.h"
#include "world/Hooks.h"

namespace replayfuzz {

// The running game every input is played over, as a saved game (loading it back gives the same game each time).
inline std::vector<uint8_t>& Running() {
    static std::vector<uint8_t> image;
    return image;
}

inline bool Setup() {
    static bool done = false;
    if (done) return true;
    if (!savesfuzz::Setup()) return false;
    ResetWorldHooks();
    HookUpMessages();
    HookUpReplay();
    HookUpSaves();
    savesfuzz::MakeGame();
    if (!WriteSaveGameImage(Running(), SaveFlags{})) return false;
    done = true;
    return true;
}

inline void PutRecord(std::vector<uint8_t>& out, int type, const void* body, int size) {
    uint8_t h[13] = {};
    const int16_t t = int16_t(type), n = int16_t(size);
    std::memcpy(h, &t, 2);
    std::memcpy(h + 2, &n, 2);
    out.insert(out.end(), h, h + 13);
    const auto* b = static_cast<const uint8_t*>(body);
    if (size > 0) out.insert(out.end(), b, b + size);
}

// A replay of the small battle: its saved game, a unit chosen, the dice set, an end of turn with the saved game
// after it, and a unit of the next player chosen.
inline std::vector<uint8_t> SeedReplay() {
    std::vector<uint8_t> out;
    if (!Setup()) return out;
    std::string why;
    if (!LoadGameImage(Running().data(), Running().size(), SaveFlags{}, nullptr, &why)) return out;
    PutRecord(out, MSG_START, nullptr, 0);
    WriteSaveGameImage(out, SaveFlags{});
    const SetActiveUnitBody active{0, 0};
    PutRecord(out, MSG_SET_ACTIVE_UNIT, &active, sizeof active);
    const SetSeedBody seed{77};
    PutRecord(out, MSG_SET_SEED, &seed, sizeof seed);
    PutRecord(out, MSG_END_OF_TURN, nullptr, 0);
    gActivePlayer = 1;
    gActiveUnit = 0;
    WriteSaveGameImage(out, SaveFlags{});
    const SetActiveUnitBody next{1, 0};
    PutRecord(out, MSG_SET_ACTIVE_UNIT, &next, sizeof next);
    return out;
}

inline bool RunOne(const uint8_t* data, size_t size) {
    if (!Setup()) return false;
    char path[260];
    MakeWritablePath("fuzz.rpy", path);
    if (!PlatWriteWholeFile(PlatResolvePath(path), data, size)) return false;
    std::string why;
    if (!LoadGameImage(Running().data(), Running().size(), SaveFlags{}, nullptr, &why)) return false;
    gReplayRecordFill = 0;
    const std::string before = savesfuzz::Picture();
    const bool played = PlayReplay(path, false, false);
    if (savesfuzz::Picture() != before) {
        std::fprintf(stderr, "the game after a replay (%s) is not the one before it\n", LastReplayRefusal());
        std::abort();
    }
    if (gReplayPlaying || gReplayRecordFill != 0) {
        std::fprintf(stderr, "a replay was left playing or recorded\n");
        std::abort();
    }
    if (!played && !*LastReplayRefusal()) {
        std::fprintf(stderr, "a replay was refused without a reason\n");
        std::abort();
    }
    return played;
}

}  // namespace replayfuzz
