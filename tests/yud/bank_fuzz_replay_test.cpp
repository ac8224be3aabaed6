// The bank fuzz target's seeds and corpus replayed under GoogleTest with seeded mutations, so that gcc builds
// exercise it too. VK_WRITE_FUZZ_SEEDS=1 writes the seeds made here into the corpus folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "../../fuzz/BankFuzz.h"

namespace {
// The source directory and the rest are joined with nothing between them, so VK_SOURCE_DIR must
// end in a separator.
const std::string kCorpus = std::string(VK_SOURCE_DIR) + "fuzz/corpus/bank/";

TEST(BankFuzzReplay, SeedsLoadAndTheCorpusKeepsEveryCheck) {
    const std::vector<std::vector<uint8_t>> seeds = bankfuzz::SeedInputs();
    if (std::getenv("VK_WRITE_FUZZ_SEEDS")) {
        std::filesystem::create_directories(kCorpus);
        for (size_t i = 0; i < seeds.size(); i++)
            std::ofstream(kCorpus + "seed" + std::to_string(i), std::ios::binary)
                .write(reinterpret_cast<const char*>(seeds[i].data()), static_cast<std::streamsize>(seeds[i].size()));
    }
    // RunOne's refusal traces go to stdout. They are captured here across seeds and corpus
    // together, then searched below.
    testing::internal::CaptureStdout();
    for (size_t i = 0; i < seeds.size(); i++) {
        bool loaded = false;
        // An empty string means no check failed. Whether the bank loaded is reported separately,
        // so a seed that is refused as a whole still fails the test.
        EXPECT_EQ(bankfuzz::RunOne(seeds[i].data(), seeds[i].size(), &loaded), "") << i;
        EXPECT_TRUE(loaded) << i;
    }
    int corpus = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kCorpus)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        // Corpus files may be refused: only the checks count here, not whether the bank loads.
        EXPECT_EQ(bankfuzz::RunOne(bytes.data(), bytes.size()), "") << entry.path();
        corpus++;
    }
    const std::string traces = testing::internal::GetCapturedStdout();
    // Without this floor an empty folder would pass with nothing replayed.
    EXPECT_GE(corpus, 4);
    // The damaged seed's refusals are traced.
    EXPECT_NE(traces.find("sample 2 refused: rate 0 Hz"), std::string::npos);
    EXPECT_NE(traces.find("sample 3 refused: 20 bytes, shorter than its header"), std::string::npos);
    EXPECT_NE(traces.find("sample 40000 refused: its number names no file"), std::string::npos);
}

TEST(BankFuzzReplay, MutatedSeedsNeverBreakTheBank) {
    const std::vector<std::vector<uint8_t>> seeds = bankfuzz::SeedInputs();
    // A fixed start value makes every run repeatable, so the run number in a failure is enough to
    // find its input again.
    uint32_t state = 1905;
    auto next = [&] {
        state = state * 1103515245u + 12345u;
        // The low bits of such a generator repeat after very few steps, and the small moduli below
        // depend on them, so they are dropped.
        return state >> 8;
    };
    int loaded = 0, refused = 0;
    testing::internal::CaptureStdout();
    for (int run = 0; run < 3000; run++) {
        std::vector<uint8_t> input = seeds[size_t(run) % seeds.size()];
        const int edits = 1 + int(next() % 4);
        // Above one byte the modulus is never zero. A cut at 0 empties the input, which ends the
        // edits but is still run.
        for (int e = 0; e < edits && input.size() > 1; e++) {
            const size_t at = next() % input.size();
            switch (next() % 4) {
                case 0: input[at] ^= uint8_t(1u << (next() % 8)); break;
                case 1: input[at] = uint8_t(next()); break;
                case 2: input.resize(at); break;
                default: input.insert(input.begin() + long(at), uint8_t(next())); break;
            }
        }
        bool ok = false;
        const std::string fault = bankfuzz::RunOne(input.data(), input.size(), &ok);
        if (!fault.empty()) {
            // FAIL returns at once, so the capture has to be ended first or it would outlive this
            // test.
            testing::internal::GetCapturedStdout();
            FAIL() << "run " << run << ": " << fault;
        }
        (ok ? loaded : refused)++;
    }
    testing::internal::GetCapturedStdout();
    // Both floors matter: mutants that were all refused, or all loaded, would leave one path
    // untested.
    EXPECT_GT(refused, 300);
    EXPECT_GT(loaded, 300) << "some mutants are still whole banks";
}
}  // namespace
