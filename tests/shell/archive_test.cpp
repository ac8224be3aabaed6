// The data archive: lookups, handles, sequential reads, and the refusal of malformed or changing archives.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <future>

#include "ArchiveFile.h"
#include "TempDir.h"
#include "platform/Files.h"
#include "shell/Fastfile.h"
#include "shell/Gamefile.h"
#include "shell/Trace.h"

namespace {
// strlen leaves out the terminator, so "MOUSE" becomes a member of exactly 5 bytes.
std::vector<uint8_t> Bytes(const char* s) { return std::vector<uint8_t>(s, s + std::strlen(s)); }

struct Archive : ::testing::Test {
    TempDir dir;
    void SetUp() override {
        std::string path = WriteArchive(dir, {{"mouse.shp", Bytes("MOUSE")},
                                              {"game.pal", Bytes("PAL")},
                                              {"empty.shp", {}},
                                              {"_under.x", Bytes("U")},
                                              {"9.x", Bytes("9")}});
        // The 10 is the number of handles that may be open at once, which TenHandlesAtMost runs
        // into.
        ASSERT_TRUE(FFOpenArchive(path.c_str(), 10));
    }
    void TearDown() override { FFCloseArchive(); }
};
}  // namespace

TEST_F(Archive, FindsMembersWithoutRegardToCaseAndReadsThemWhole) {
    FFHandle* h = FFOpenMember("MOUSE.SHP");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->size, 5u);
    char buf[8] = {};
    EXPECT_FALSE(FFReadMember(h, buf, 6));  // one byte too many: nothing copied, position kept
    // Reads continue from the handle's position: 2 bytes, then 3, make up all 5. The zeroed buffer
    // supplies the terminator for the string comparison.
    EXPECT_TRUE(FFReadMember(h, buf, 2));
    EXPECT_TRUE(FFReadMember(h, buf + 2, 3));
    EXPECT_STREQ(buf, "MOUSE");
    EXPECT_FALSE(FFReadMember(h, buf, 1));
    // A negative count needs its own refusal, since -1 would pass a plain signed "not more than
    // what is left" check.
    EXPECT_FALSE(FFReadMember(h, buf, -1));
    EXPECT_TRUE(FFCloseMember(h));
    EXPECT_FALSE(FFCloseMember(h));
    EXPECT_NE(FFOpenMember("_under.x"), nullptr);
    EXPECT_NE(FFOpenMember("9.x"), nullptr);
    // A member of no bytes still gets a handle, which keeps it distinct from a missing name.
    FFHandle* e = FFOpenMember("empty.shp");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->size, 0u);
    // "longer.than12" has 13 characters, one more than a 13-byte name field can hold with its
    // terminator.
    for (const char* bad : {"", "missing.shp", "longer.than12", "\xff"}) EXPECT_EQ(FFOpenMember(bad), nullptr) << bad;
    EXPECT_EQ(FFOpenMember(nullptr), nullptr);
}

TEST_F(Archive, TenHandlesAtMost) {
    FFHandle* open[10];
    for (auto& h : open) ASSERT_NE(h = FFOpenMember("game.pal"), nullptr);
    EXPECT_EQ(FFOpenMember("game.pal"), nullptr);
    // A handle from the middle is closed, so the freed place must be found wherever it lies. One
    // member may be open many times over.
    FFCloseMember(open[4]);
    EXPECT_NE(FFOpenMember("game.pal"), nullptr);
}

TEST_F(Archive, ComparisonFoldsOnlyCapitals) {
    EXPECT_EQ(CompareArchiveNames("ABC", "abc"), 0);
    // '_' (0x5F) lies between the capitals and the small letters. Folding to small letters puts it
    // before 'a' (0x61); folding to capitals would put it after 'A' (0x41) and change the
    // directory order.
    EXPECT_LT(CompareArchiveNames("_", "a"), 0);
    EXPECT_LT(CompareArchiveNames("9", "_"), 0);
    // These two bytes differ by 0x20, just as 'A' and 'a' do, but lie outside ASCII and must not
    // be folded.
    EXPECT_NE(CompareArchiveNames("\xc4", "\xe4"), 0);
}

TEST(ArchiveDamage, MalformedDirectoriesAreRefusedAtOpen) {
    TempDir dir;
    std::vector<uint8_t> good;
    // The image has a 4-byte head, then entries of 17 bytes: a 4-byte offset and a 13-byte name.
    // Two members need three entries, the last marking the end of the data, so the data starts at
    // 4 + 51 = 55 and the image is 61 bytes long.
    ASSERT_TRUE(BuildArchiveImage({{"a.shp", Bytes("AAAA")}, {"b.shp", Bytes("BB")}}, good));
    // Takes the image by value, so each case damages its own copy and good stays intact.
    auto patch32 = [](std::vector<uint8_t> v, size_t at, uint32_t value) {
        std::memcpy(&v[at], &value, 4);
        return v;
    };
    // 4 + 17 = 21 is where the second entry's offset lies. 5000 is past the 61-byte image, and 10
    // is before the first member's offset of 55.
    struct Case {
        const char* what;
        std::vector<uint8_t> image;
    } cases[] = {
        {"too short", {1, 0}},
        {"count zero", patch32(good, 0, 0)},
        {"count past the end", patch32(good, 0, 1000)},
        {"offset past the end", patch32(good, 4 + 17, 5000)},
        {"offsets going back", patch32(good, 4 + 17, 10)},
        {"unsorted",
         [&] {
             auto v = good;
             std::swap(v[8], v[8 + 17]);  // a.shp <-> b.shp names' first letters
             return v;
         }()},
        {"unterminated name",
         [&] {
             auto v = good;
             // The first name starts at 4 + 4 = 8. Filling all 13 bytes leaves no terminator
             // inside the field.
             std::memset(&v[8], 'z', 13);
             return v;
         }()},
    };
    SetTraceCapture(true);
    for (const Case& c : cases) {
        // Cleared each round, so a message from the case before cannot satisfy the check.
        ClearTraceCapture();
        std::string path = dir / "bad.dat";
        PlatWriteWholeFile(path, c.image.data(), c.image.size());
        EXPECT_FALSE(FFOpenArchive(path.c_str(), 10)) << c.what;
        EXPECT_FALSE(FFArchiveIsOpen()) << c.what;
        if (c.image.size() > 2) {
            EXPECT_NE(std::strstr(TraceCaptured(), "FFOpenArchive"), nullptr) << c.what;
        }
    }
    SetTraceCapture(false);
    std::string path = dir / "good.dat";
    PlatWriteWholeFile(path, good.data(), good.size());
    EXPECT_TRUE(FFOpenArchive(path.c_str(), 10));
    // Opening again closes the first and invalidates its handles.
    EXPECT_NE(FFOpenMember("a.shp"), nullptr);
    // The open fails, yet the archive that was open before is closed all the same, so a.shp can no
    // longer be found.
    EXPECT_FALSE(FFOpenArchive((dir / "missing.dat").c_str(), 10));
    EXPECT_EQ(FFOpenMember("a.shp"), nullptr);
    // A missing archive says where it was looked for.
    EXPECT_NE(std::strstr(FFLastError(), "missing.dat is missing (searched "), nullptr) << FFLastError();
    EXPECT_NE(std::strstr(FFLastError(), "for \"missing.dat\" (any case)"), nullptr) << FFLastError();
    std::vector<uint8_t> twin;
    // Lookups ignore case, so these two names would be the same member. The next name has 13
    // characters and leaves no room for its terminator.
    EXPECT_FALSE(BuildArchiveImage({{"A.shp", Bytes("1")}, {"a.shp", Bytes("2")}}, twin));
    EXPECT_FALSE(BuildArchiveImage({{"thirteen.char", Bytes("1")}}, twin));
}

// Archives that are not what they claim: something other than a file in its place, members larger than any data
// file, and a file cut while the game has it open.
TEST(ArchiveDamage, AFifoInItsPlaceIsRefusedAtOnce) {
    TempDir dir;
    std::string path = dir / "vornak2.dat";
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    // Opening a FIFO for reading normally waits for a writer, so the call runs on another thread
    // where the test can time it.
    auto opened = std::async(std::launch::async, [&] { return FFOpenArchive(path.c_str(), 10); });
    if (opened.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "FFOpenArchive waits on a FIFO";
        // Opening the write end frees a reader that is stuck; otherwise get() below would wait for
        // ever. O_NONBLOCK keeps this open from waiting itself when there is no reader.
        int release = open(path.c_str(), O_WRONLY | O_NONBLOCK);
        close(release);
    }
    EXPECT_FALSE(opened.get());
    EXPECT_NE(std::strstr(FFLastError(), "vornak2.dat is not a regular file"), nullptr) << FFLastError();
}

TEST(ArchiveDamage, MembersLargerThanAnyDataFileAreRefusedAtOpen) {
    TempDir dir;
    // Sparse files: a directory that claims members of 2 GiB and more, or two of 1.2 GB, over a file that big.
    struct Case {
        const char* what;
        // 64 bits wide, so that sums of sizes are worked out without wrapping.
        std::vector<uint64_t> sizes;
    } cases[] = {
        {"a member of 2 GiB", {uint64_t(1) << 31}},
        {"a member past 2 GiB", {(uint64_t(1) << 31) + 17}},
        {"two of 1.2 GB", {1200000000, 1200000000}},
        {"one byte over the limit", {uint64_t(kMaxArchiveMember) + 1}},
    };
    for (const Case& c : cases) {
        std::map<std::string, std::vector<uint8_t>> names;
        // Empty members give a well-formed directory with the right number of entries; only the
        // offsets are then rewritten.
        for (size_t i = 0; i < c.sizes.size(); i++) names["m" + std::to_string(i) + ".shp"] = {};
        std::vector<uint8_t> image;
        ASSERT_TRUE(BuildArchiveImage(names, image));
        uint64_t offset = image.size();
        // Runs one past the members to set the end entry too, since a member's size is the
        // distance to the next offset. For two of 1.2 GB the last offset is 55 + 2400000000, which
        // fits in 32 unsigned bits but not in 31.
        for (size_t i = 0; i <= c.sizes.size(); i++) {
            uint32_t at = uint32_t(offset);
            std::memcpy(&image[4 + i * sizeof(FFDirEntry)], &at, 4);
            if (i < c.sizes.size()) offset += c.sizes[i];
        }
        std::string path = dir / "big.dat";
        Put(path, std::string(image.begin(), image.end()));
        // Stretches the file to the claimed length without writing the data. All offsets then lie
        // inside the file, leaving the member's size as the reason to refuse.
        ASSERT_EQ(truncate(path.c_str(), off_t(offset)), 0) << c.what;
        EXPECT_FALSE(FFOpenArchive(path.c_str(), 10)) << c.what;
        EXPECT_NE(std::strstr(FFLastError(), "big.dat: member m0.shp is"), nullptr) << c.what << ": " << FFLastError();
    }
    // The limit itself is a member the game can load.
    std::map<std::string, std::vector<uint8_t>> one{{"m0.shp", std::vector<uint8_t>(kMaxArchiveMember, 7)}};
    std::vector<uint8_t> image;
    ASSERT_TRUE(BuildArchiveImage(one, image));
    std::string path = dir / "limit.dat";
    ASSERT_TRUE(PlatWriteWholeFile(path, image.data(), image.size()));
    ASSERT_TRUE(FFOpenArchive(path.c_str(), 10));
    FFHandle* h = FFOpenMember("m0.shp");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->size, kMaxArchiveMember);
    FFCloseArchive();
}

TEST(ArchiveDamage, AFileCutUnderneathGivesRefusedReadsNotASignal) {
    TempDir dir;
    std::string path = WriteArchive(dir, {{"a.shp", std::vector<uint8_t>(5000, 1)}, {"b.shp", Bytes("BB")}});
    ASSERT_TRUE(FFOpenArchive(path.c_str(), 10));
    FFHandle* a = FFOpenMember("a.shp");
    ASSERT_NE(a, nullptr);
    char first[100];
    ASSERT_TRUE(FFReadMember(a, first, 100));
    // Another program shortens the file to its directory while the game runs.
    ASSERT_EQ(truncate(path.c_str(), 4 + 3 * 17 + 200), 0);
    // 5000 - 100 = 4900, exactly what the directory says is left, so only the file's real length
    // can refuse the read. The cut at 255 leaves 200 bytes of a.shp.
    std::vector<char> rest(4900);
    SetTraceCapture(true);
    ClearTraceCapture();
    EXPECT_FALSE(FFReadMember(a, rest.data(), 4900));
    EXPECT_EQ(a->position, 4 + 3 * 17 + 100u);  // a refused read moves nothing
    EXPECT_NE(std::strstr(TraceCaptured(), "a.shp cut short"), nullptr) << TraceCaptured();
    SetTraceCapture(false);
    FFCloseMember(a);
    int32_t size = 0;
    // b.shp began at 55 + 5000 = 5055, wholly beyond the cut; a.shp still has its start but not
    // its whole.
    EXPECT_EQ(LoadArchiveMember("b.shp", &size, nullptr), nullptr);
    EXPECT_EQ(LoadArchiveMember("a.shp", &size, nullptr), nullptr);
    FFCloseArchive();
}
