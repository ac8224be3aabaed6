// Damaged archives and text files, made by mutating good ones: every open either refuses or stays in bounds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>

#include "TempDir.h"
#include "platform/Files.h"
#include "shell/Fastfile.h"
#include "shell/Text.h"

// Feeds damaged input to the archive reader and random bytes to the text parser. The archive test
// writes altered copies of one good image to disk and, when a copy still opens, reads each member
// it can find. A refusal is a valid outcome, but a member that opens must also read in full. Both
// tests use fixed seeds, so a failing round comes back on the next run.
TEST(Mutation, DamagedArchivesAreRefusedOrReadInBounds) {
    std::map<std::string, std::vector<uint8_t>> members;
    for (int i = 0; i < 12; i++)
        members["m" + std::to_string(i) + ".shp"] = std::vector<uint8_t>(size_t(i * 7 + 1), uint8_t(i));
    std::vector<uint8_t> good;
    ASSERT_TRUE(BuildArchiveImage(members, good));
    TempDir dir;
    std::string path = dir / "a.dat";
    std::mt19937 rng(12345);  // the test's own generator, not the game's dice
    int opened = 0;
    for (int round = 0; round < 3000; round++) {
        std::vector<uint8_t> image = good;
        int edits = 1 + int(rng() % 4);
        for (int e = 0; e < edits; e++) {
            size_t at = rng() % image.size();
            switch (rng() % 4) {
                case 0: image[at] = uint8_t(rng()); break;
                case 1: image[at] ^= uint8_t(1u << (rng() % 8)); break;
                // Keeping at + 1 bytes leaves at least one, so the modulo by image.size() in the
                // next edit never divides by zero.
                case 2: image.resize(at + 1); break;
                default: image.insert(image.begin() + long(at), uint8_t(rng())); break;
            }
        }
        PlatWriteWholeFile(path, image.data(), image.size());
        if (!FFOpenArchive(path.c_str(), 10)) continue;
        opened++;
        for (const auto& m : members) {
            FFHandle* h = FFOpenMember(m.first.c_str());
            // Damage to the directory can lose a name, which is allowed.
            if (!h) continue;
            // The size is taken from the handle, not from the original member, because an edit may
            // have changed it.
            std::vector<uint8_t> buffer(h->size);
            EXPECT_TRUE(FFReadMember(h, buffer.data(), int32_t(h->size)));
            FFCloseMember(h);
        }
        FFCloseArchive();
    }
    EXPECT_GT(opened, 0);  // some mutations only change member bytes and still open
}

TEST(Mutation, TextParserStaysInsideItsSlots) {
    std::mt19937 rng(777);
    for (int round = 0; round < 500; round++) {
        // Lengths run from 0 to 3999, so empty input can occur too.
        std::vector<uint8_t> data(rng() % 4000);
        for (auto& b : data) b = uint8_t(rng() % 4 == 0 ? '\n' : rng());
        char* slots[50] = {};
        int count = 0;
        ASSERT_TRUE(ParseTextInto(slots, 50, data.data(), int32_t(data.size()), &count));
        EXPECT_LE(count, 50);
        // Slots the parser did not fill are still null from the initialiser, and free accepts
        // null.
        for (char* s : slots) {
            if (s) {
                EXPECT_LE(std::strlen(s), 255u);
            }
            std::free(s);
        }
    }
}
