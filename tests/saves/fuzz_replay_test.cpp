// The saved-game fuzz target's seeds and corpus replayed under GoogleTest with seeded mutations, so that gcc builds
// exercise it too. VK_WRITE_FUZZ_SEEDS=1 writes the seeds made here into the corpus folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "SavesFuzz.h"

namespace {
// Makes one input per mode: byte 0 is the mode, the saved image follows. Bit 0 of the mode sets
// the second save flag and bit 1 the third, so mode 3 sets both and mode 0 neither.
std::vector<std::vector<uint8_t>> Seeds() {
    std::vector<std::vector<uint8_t>> inputs;
    for (uint8_t mode = 0; mode < 4; mode++) {
        std::vector<uint8_t> input{mode};
        const std::vector<uint8_t> image = savesfuzz::SeedImage(SaveFlags{false, (mode & 1) != 0, (mode & 2) != 0});
        input.insert(input.end(), image.begin(), image.end());
        inputs.push_back(input);
    }
    return inputs;
}
}  // namespace

TEST(SavesFuzzReplay, SeedsLoadAndRefusalsLeaveTheGame) {
    ASSERT_TRUE(savesfuzz::Setup());
    std::vector<std::vector<uint8_t>> inputs = Seeds();
    // Only the variable's presence counts, so a value of 0 also writes the seeds.
    if (std::getenv("VK_WRITE_FUZZ_SEEDS")) {
        std::filesystem::create_directories(VK_SAVES_CORPUS);
        for (size_t i = 0; i < inputs.size(); i++)
            PlatWriteWholeFile(std::string(VK_SAVES_CORPUS) + "seed" + std::to_string(i), inputs[i].data(),
                               inputs[i].size());
    }
    for (size_t i = 0; i < inputs.size(); i++) EXPECT_TRUE(savesfuzz::RunOne(inputs[i].data(), inputs[i].size())) << i;
    int corpus = 0;
    for (const auto& entry : std::filesystem::directory_iterator(VK_SAVES_CORPUS)) {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(PlatReadWholeFile(entry.path().string(), bytes));
        // The result is dropped because a corpus file may be one that the loader refuses.
        savesfuzz::RunOne(bytes.data(), bytes.size());
        corpus++;
    }
    // Seeds() makes four files, so fewer means the corpus was not there to replay.
    EXPECT_GE(corpus, 4);
}

TEST(SavesFuzzReplay, MutatedSeedsNeverFault) {
    ASSERT_TRUE(savesfuzz::Setup());
    const std::vector<std::vector<uint8_t>> seeds = Seeds();
    // A fixed start gives the same 3000 mutants on every run, so a failure can be repeated.
    uint32_t state = 4242;
    auto next = [&] {
        state = state * 1103515245u + 12345u;
        // The low bits of this generator repeat after short periods, so they are shifted out.
        return state >> 8;
    };
    int accepted = 0, refused = 0;
    for (int run = 0; run < 3000; run++) {
        std::vector<uint8_t> input = seeds[size_t(run) % seeds.size()];
        const int edits = 1 + int(next() % 4);
        // The loop stops at one byte, since the modulo by size() - 1 below would divide by zero.
        for (int e = 0; e < edits && input.size() > 1; e++) {
            // Most edits land in the small blocks after the fixed ones, where the counts and records are.
            const size_t tail = input.size() > 23305 ? input.size() - 23305 : input.size() - 1;
            // Two draws in three count back from the end. With 23405 bytes the tail is 100, giving
            // positions 23305 to 23404. The rest fall anywhere from 1 up, so the mode byte stays
            // as it was.
            const size_t at = (next() % 3 ? input.size() - 1 - next() % tail : 1 + next() % (input.size() - 1));
            switch (next() % 4) {
                case 0: input[at] ^= uint8_t(1u << (next() % 8)); break;
                case 1: input[at] = uint8_t(next()); break;
                case 2: input.resize(at); break;
                default: input.insert(input.begin() + long(at), uint8_t(next())); break;
            }
        }
        (savesfuzz::RunOne(input.data(), input.size()) ? accepted : refused)++;
    }
    EXPECT_GT(refused, 1000);
    EXPECT_GT(accepted, 50) << "some mutants are still whole games";
}
