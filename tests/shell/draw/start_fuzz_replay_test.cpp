// The start-up fuzz target's seeds and checked-in corpus replayed under GoogleTest, with seeded mutations, so gcc
// and the sanitizer builds exercise it too. Any fault aborts inside RunOne.
#include <gtest/gtest.h>

#include <filesystem>

#include "StartSeeds.h"
#include "TempDir.h"
#include "platform/Files.h"

namespace {
std::vector<startfuzz::Bytes> Corpus() {
    std::vector<startfuzz::Bytes> inputs = startfuzz::StartSeeds();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(VK_FUZZ_CORPUS, ec)) {
        startfuzz::Bytes bytes;
        if (PlatReadWholeFile(entry.path().string(), bytes)) inputs.push_back(bytes);
    }
    return inputs;
}
}  // namespace

TEST(StartFuzzReplay, SeedsAreAcceptedByTheirReaders) {
    // Each made seed is a good file of its kind, so the mutants start from the paths that draw.
    for (const auto& seed : startfuzz::StartSeeds()) {
        const startfuzz::Bytes body(seed.begin() + 1, seed.end());
        switch (seed[0]) {
            case startfuzz::SHEET: EXPECT_EQ(GetShapeCount(body.data(), int32_t(body.size())), 5); break;
            case startfuzz::FONT: EXPECT_TRUE(CheckFontImage(body.data(), int32_t(body.size()))); break;
            case startfuzz::PALETTE: EXPECT_EQ(body.size(), size_t(kPaletteFileSize)); break;
            default: EXPECT_FALSE(body.empty()); break;
        }
    }
    for (const auto& input : Corpus()) startfuzz::RunOne(input.data(), input.size());
}

TEST(StartFuzzReplay, MutatedSeedsNeverFault) {
    const auto corpus = Corpus();
    uint32_t state = 4242;
    auto next = [&] {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    };
    int sheetsKept = 0;
    // About 3000 mutants whatever the corpus holds, so that a grown corpus does not slow the suite.
    for (size_t run = 0; run < 3000; run++) {
        startfuzz::Bytes input = corpus[run % corpus.size()];
        const int edits = 1 + int(next() % 4);
        for (int e = 0; e < edits && input.size() > 1; e++) {
            const size_t at = 1 + next() % (input.size() - 1);
            switch (next() % 5) {
                case 0: input[at] ^= uint8_t(1u << (next() % 8)); break;
                case 1: input[at] = uint8_t(next()); break;
                case 2: input.resize(at); break;
                case 3: input[at] = 0xFF; break;
                default: input.insert(input.begin() + long(at), uint8_t(next())); break;
            }
        }
        if (input[0] % 4 == startfuzz::SHEET && GetShapeCount(input.data() + 1, int32_t(input.size() - 1)) > 0)
            ++sheetsKept;
        startfuzz::RunOne(input.data(), input.size());
    }
    // Some mutated sheets still load, so the drawing paths ran on damaged but accepted files.
    EXPECT_GT(sheetsKept, 20);
}

TEST(StartFuzzReplay, ArchiveSeedsOpenAndHoldTheirMembers) {
    // The small archives seed the archive target; each must open, or its mutants would stop at the directory.
    TempDir dir;
    const auto seeds = startfuzz::ArchiveSeeds();
    ASSERT_EQ(seeds.size(), 3u);
    const size_t members[] = {1, 2, 4};
    for (size_t i = 0; i < seeds.size(); ++i) {
        const std::string path = dir / ("seed" + std::to_string(i) + ".dat");
        ASSERT_TRUE(PlatWriteWholeFile(path, seeds[i].data(), seeds[i].size()));
        ASSERT_TRUE(FFOpenArchive(path.c_str(), 4)) << i;
        size_t found = 0;
        for (const char* name : {"a", "mouse.shp", "game.pal", "fontvk.dat", "textbox.shp", "zz.txt"})
            if (FFHandle* h = FFOpenMember(name)) {
                ++found;
                FFCloseMember(h);
            }
        EXPECT_EQ(found, members[i]) << i;
        FFCloseArchive();
    }
}
