// The replay fuzz target's seeds and corpus played under GoogleTest with seeded mutations, so that gcc builds
// exercise it too. VK_WRITE_FUZZ_SEEDS=1 writes the seeds made here into the corpus folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "ReplayFuzz.h"

namespace {
// The uncut replay has to stay first, because the test below requires seeds[0] to play to its end.
std::vector<std::vector<uint8_t>> Seeds() {
    const std::vector<uint8_t> whole = replayfuzz::SeedReplay();
    std::vector<std::vector<uint8_t>> seeds{whole};
    // Cut after the START's saved game: a replay of nothing yet.
    seeds.emplace_back(whole.begin(), whole.begin() + long(whole.size() / 2));
    return seeds;
}
}  // namespace

TEST(ReplayFuzzSeeds, TheSeedPlaysAndEveryInputLeavesTheGame) {
    ASSERT_TRUE(replayfuzz::Setup());
    const std::vector<std::vector<uint8_t>> seeds = Seeds();
    // Writing comes before the folder is walked, so freshly written seeds are among the files
    // counted and run below.
    if (std::getenv("VK_WRITE_FUZZ_SEEDS")) {
        std::filesystem::create_directories(VK_REPLAY_CORPUS);
        for (size_t i = 0; i < seeds.size(); i++)
            PlatWriteWholeFile(std::string(VK_REPLAY_CORPUS) + "seed" + std::to_string(i), seeds[i].data(),
                               seeds[i].size());
    }
    EXPECT_TRUE(replayfuzz::RunOne(seeds[0].data(), seeds[0].size())) << LastReplayRefusal();
    EXPECT_GE(gReplayTurn, 0);
    int corpus = 0;
    for (const auto& entry : std::filesystem::directory_iterator(VK_REPLAY_CORPUS)) {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(PlatReadWholeFile(entry.path().string(), bytes));
        // The result is dropped on purpose: a corpus file may be refused, it only has to be
        // survived.
        replayfuzz::RunOne(bytes.data(), bytes.size());
        corpus++;
    }
    EXPECT_GE(corpus, 2);
}

TEST(ReplayFuzzSeeds, MutatedReplaysNeverFaultAndAlwaysGiveTheGameBack) {
    ASSERT_TRUE(replayfuzz::Setup());
    const std::vector<uint8_t> seed = replayfuzz::SeedReplay();
    // A fixed start makes the same 150 inputs on every run, so a failure can be repeated.
    uint32_t state = 97;
    auto next = [&] {
        state = state * 1103515245u + 12345u;
        // The low bits of this generator repeat quickly (the lowest just alternates), so they are
        // shifted out before the remainders are taken.
        return state >> 8;
    };
    int played = 0, refused = 0;
    for (int run = 0; run < 150; run++) {
        std::vector<uint8_t> input = seed;
        const int edits = 1 + int(next() % 3);
        // One to three edits; a cut at 0 empties the input, and the next edit's remainder would
        // then divide by zero.
        for (int e = 0; e < edits && !input.empty(); e++) {
            const size_t at = next() % input.size();
            switch (next() % 4) {
                case 0: input[at] ^= uint8_t(1u << (next() % 8)); break;
                case 1: input[at] = uint8_t(next()); break;
                case 2: input.resize(at); break;
                // One byte more shifts all that follows, so later record headers are read out of
                // step.
                default: input.insert(input.begin() + long(at), uint8_t(next())); break;
            }
        }
        (replayfuzz::RunOne(input.data(), input.size()) ? played : refused)++;
    }
    // Both counts must move, or the edits reach only one of the two outcomes.
    EXPECT_GT(refused, 0);
    EXPECT_GT(played, 0);
}
