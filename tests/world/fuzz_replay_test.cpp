// The world fuzz target's corpus replayed under GoogleTest, with seeded mutations, so gcc builds exercise it too.
#include <gtest/gtest.h>

#include <filesystem>

#include "WorldFuzz.h"
#include "platform/Files.h"

namespace {
std::vector<std::vector<uint8_t>> Corpus() {
    std::vector<std::vector<uint8_t>> inputs;
    for (const auto& entry : std::filesystem::directory_iterator(VK_FUZZ_CORPUS)) {
        std::vector<uint8_t> bytes;
        if (PlatReadWholeFile(entry.path().string(), bytes)) inputs.push_back(bytes);
    }
    return inputs;
}
}  // namespace

TEST(WorldFuzzReplay, SeedsLoadAndRefusalsLeaveTheWorld) {
    const auto corpus = Corpus();
    ASSERT_GE(corpus.size(), 6u);
    int accepted = 0;
    for (const auto& input : corpus) accepted += worldfuzz::RunOne(input.data(), input.size());
    // The map, the small scenario and the imports are good files.
    EXPECT_GE(accepted, 4);
}

TEST(WorldFuzzReplay, MutatedSeedsNeverFault) {
    const auto corpus = Corpus();
    uint32_t state = 12345;
    auto next = [&] {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    };
    int refused = 0, accepted = 0;
    // About 3000 mutants whatever the corpus holds, so that a grown corpus does not slow the suite.
    const size_t total = 3000;
    for (size_t run = 0; run < total; run++) {
        const auto& seed = corpus[run % corpus.size()];
        {
            std::vector<uint8_t> input = seed;
            const int edits = 1 + int(next() % 6);
            for (int e = 0; e < edits && input.size() > 1; e++) {
                const size_t at = 1 + next() % (input.size() - 1);
                switch (next() % 4) {
                    case 0: input[at] ^= uint8_t(1u << (next() % 8)); break;
                    case 1: input[at] = uint8_t(next()); break;
                    case 2: input.resize(at); break;
                    default: input.insert(input.begin() + long(at), uint8_t(next())); break;
                }
            }
            (worldfuzz::RunOne(input.data(), input.size()) ? accepted : refused)++;
        }
    }
    // Each refusal was checked inside RunOne to have left the world untouched.
    EXPECT_GT(refused, 100);
    EXPECT_GT(accepted, 100);
}
