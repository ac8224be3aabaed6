// The file layer: backslash paths, case-insensitive lookup, atomic creates, modes, leftovers and listings.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "platform/Files.h"

// Exercises opens, reads, writes and listings on real files, each test in a temporary folder of
// its own that Put fills and Get reads back. A create writes to a temporary file beside its
// target, and only a close after good writes puts that file in the target's place; a failed write
// or an abandon leaves the old contents. Lookups ignore case, so a create under another spelling
// replaces the file already there. What a killed process leaves behind is hidden from listings
// until the clean-up removes it.
TEST(Files, ResolvesBackslashPathsWithoutRegardToCase) {
    TempDir dir;
    std::filesystem::create_directories(dir / "Scenario/Maps");
    Put(dir / "Scenario/Maps/Map12.MAP", "x");
    // The plain + adds no separator, so dir.path has to end in one. Each component is matched by
    // itself: scenario, maps and the file name all take the spelling found on disk.
    EXPECT_EQ(PlatResolvePath(dir.path + "scenario\\maps\\map12.map"), dir / "Scenario/Maps/Map12.MAP");
    EXPECT_TRUE(PlatFileExists(dir.path + "SCENARIO\\MAPS\\MAP12.map"));
    // A missing component keeps the caller's spelling, so a create makes exactly that name.
    EXPECT_EQ(PlatResolvePath(dir.path + "scenario\\new.scn"), dir / "Scenario/new.scn");
    EXPECT_FALSE(PlatFileExists("C:\\sfx\\x.bnk"));
}

TEST(Files, CreateReplacesOnlyWhenEveryWriteSucceeded) {
    TempDir dir;
    Put(dir / "Save.dat", "old contents");
    // A failed write leaves the old file whole and no temporary file behind.
    PlatFile* f = PlatOpen(dir / "save.dat", PlatOpenMode::Create);
    ASSERT_NE(f, nullptr);
    // With 3 given, the write of three bytes passes and the next one fails.
    PlatInjectWriteFailure(3);
    EXPECT_TRUE(PlatWrite(f, "abc", 3));
    EXPECT_FALSE(PlatWrite(f, "defg", 4));
    // The close reports the earlier failed write, so its result tells whether the new contents
    // took the old file's place.
    EXPECT_FALSE(PlatClose(f));
    EXPECT_EQ(Get(dir / "Save.dat"), "old contents");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 1);
    // An abandoned create leaves it too; a good one replaces the case twin instead of making a second file.
    f = PlatOpen(dir / "SAVE.DAT", PlatOpenMode::Create);
    PlatWrite(f, "half", 4);
    PlatAbandon(f);
    EXPECT_EQ(Get(dir / "Save.dat"), "old contents");
    ASSERT_TRUE(PlatWriteWholeFile(dir / "save.DAT", "new", 3));
    EXPECT_EQ(Get(dir / "Save.dat"), "new");
    // Still one entry, under its first spelling: save.DAT replaced Save.dat and did not rename it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 1);
    PlatInjectCreateFailure(1);
    EXPECT_EQ(PlatOpen(dir / "other", PlatOpenMode::Create), nullptr);
}

TEST(Files, ReadOpensDoNotWriteAndAppendWritesInPlace) {
    TempDir dir;
    Put(dir / "r.txt", "hello");
    PlatFile* f = PlatOpen(dir / "R.TXT", PlatOpenMode::Read);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(PlatFileSize(f), 5);
    EXPECT_FALSE(PlatWrite(f, "x", 1));
    char buf[8] = {};
    // The refused write has not moved the position: the read starts at the first byte and returns
    // the 5 there are of the 8 asked for.
    EXPECT_EQ(PlatRead(f, buf, 8), 5);
    PlatClose(f);
    f = PlatOpen(dir / "r.txt", PlatOpenMode::Append);
    EXPECT_TRUE(PlatWrite(f, " you", 4));
    EXPECT_TRUE(PlatClose(f));
    EXPECT_EQ(Get(dir / "r.txt"), "hello you");
    EXPECT_EQ(PlatOpen(dir / "missing", PlatOpenMode::Read), nullptr);
    // Unlike the append mode of fopen, this one does not create a missing file.
    EXPECT_EQ(PlatOpen(dir / "missing", PlatOpenMode::Append), nullptr);
}

TEST(Files, ListingsMatchWildcardsSortedAndSkipDotEntries) {
    TempDir dir;
    for (const char* n : {"b.SAV", "a.sav", "C.sav", "x.txt"}) Put(dir / n, "1");
    std::filesystem::create_directories(dir / "games.sav");
    auto list = PlatListFolder(dir.path, "*.sav");
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].name, "a.sav");
    EXPECT_EQ(list[1].name, "b.SAV");
    // The order ignores case: by byte value the capital C would come before a and b.
    EXPECT_EQ(list[2].name, "C.sav");
    EXPECT_EQ(list[3].name, "games.sav");
    EXPECT_EQ(list[3].attributes & PLAT_ATTR_FOLDER, PLAT_ATTR_FOLDER);
    EXPECT_EQ(list[0].size, 1u);
    // The year is the full one, not counted from 1900 as in struct tm.
    EXPECT_GT(list[0].year, 2000);
    for (auto& e : PlatListFolder(dir.path, "*")) EXPECT_TRUE(e.name != "." && e.name != "..");
}

TEST(Files, ReadsAtAnOffsetReportWhatTheFileStillHolds) {
    TempDir dir;
    Put(dir / "m.bin", "0123456789");
    PlatFile* f = PlatOpen(dir / "M.bin", PlatOpenMode::Read);
    ASSERT_NE(f, nullptr);
    char buf[8] = {};
    EXPECT_EQ(PlatReadAt(f, 6, buf, 4), 4);
    EXPECT_EQ(std::string(buf, 4), "6789");
    EXPECT_EQ(PlatReadAt(f, 8, buf, 4), 2);  // past the end: short, not a fault
    // Cut underneath while open: the read comes back short instead of ending the process.
    ASSERT_EQ(truncate((dir / "m.bin").c_str(), 3), 0);
    // The file now holds 3 bytes: offset 2 leaves one to read, and offset 5 gives 0, not an error
    // value.
    EXPECT_EQ(PlatReadAt(f, 2, buf, 4), 1);
    EXPECT_EQ(PlatReadAt(f, 5, buf, 4), 0);
    PlatClose(f);
}

TEST(Files, OpensRefuseFifosAndFoldersWithoutWaiting) {
    TempDir dir;
    // A plain open of a FIFO for reading waits for a writer, and none ever comes here, so a
    // blocking open would hang the test.
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    std::filesystem::create_directories(dir / "folder");
    for (const char* name : {"pipe", "folder"}) {
        EXPECT_EQ(PlatOpen(dir / name, PlatOpenMode::Read), nullptr) << name;
        EXPECT_EQ(PlatOpen(dir / name, PlatOpenMode::Append), nullptr) << name;
        EXPECT_FALSE(PlatFileExists(dir / name)) << name;
    }
}

TEST(Files, CreatesKeepTheModeTheyReplaceAndTheUmaskForNewFiles) {
    TempDir dir;
    auto mode = [&](const char* name) {
        struct stat st;
        // -1 for a file that cannot be examined matches none of the modes expected below.
        return stat((dir / name).c_str(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    };
    mode_t saved = umask(0077);
    Put(dir / "private.dat", "old");
    chmod((dir / "private.dat").c_str(), 0600);
    Put(dir / "shared.dat", "old");
    // Under the umask 0077 a new file would get 0600, so finding 0664 after the replace shows that
    // the mode was taken over from the old file.
    chmod((dir / "shared.dat").c_str(), 0664);
    ASSERT_TRUE(PlatWriteWholeFile(dir / "private.dat", "new", 3));
    ASSERT_TRUE(PlatWriteWholeFile(dir / "SHARED.dat", "new", 3));
    ASSERT_TRUE(PlatWriteWholeFile(dir / "new-077", "new", 3));
    umask(0002);
    ASSERT_TRUE(PlatWriteWholeFile(dir / "new-002", "new", 3));
    umask(saved);
    EXPECT_EQ(mode("private.dat"), 0600);
    EXPECT_EQ(mode("shared.dat"), 0664);
    // New files start from 0666 less the umask: 0077 leaves 0600, 0002 leaves 0664.
    EXPECT_EQ(mode("new-077"), 0600);
    EXPECT_EQ(mode("new-002"), 0664);
    EXPECT_EQ(Get(dir / "shared.dat"), "new");
}

TEST(Files, AWriteKilledHalfWayLeavesATemporaryThatOnlyItsOwnerCleanUpRemoves) {
    TempDir dir;
    Put(dir / "vk2.int", "old settings");
    // A child killed in the middle of a write, as a crash or a kill -9 would leave it.
    pid_t child = fork();
    if (child == 0) {
        PlatFile* f = PlatOpen(dir / "vk2.int", PlatOpenMode::Create);
        PlatWrite(f, "half", 4);
        std::fflush(nullptr);
        // SIGKILL cannot be caught, so no clean-up code runs in the child. The _exit after it
        // keeps the child out of the rest of the test should the kill fail.
        kill(getpid(), SIGKILL);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child that ended normally would prove nothing about leftovers.
    ASSERT_TRUE(WIFSIGNALED(status));
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dir.path)) left.push_back(e.path().filename());
    ASSERT_EQ(left.size(), 2u);
    // Directory order is not fixed, so the temporary is whichever entry is not the settings file.
    std::string temp = left[0] == "vk2.int" ? left[1] : left[0];
    EXPECT_TRUE(PlatIsTemporaryName(temp)) << temp;
    EXPECT_TRUE(PlatListFolder(dir.path, "*").size() == 1);  // never listed
    // Look-alikes that are not ours stay: a user's names, a folder and a link under a temporary's name.
    const char* users[] = {"notes.tmpAbc123", ".vornak-tmp.abc", ".vornak-tmp.ab-def.x", "vornak-tmp.abcdef.x"};
    for (const char* n : users) Put(dir / n, "mine");
    std::filesystem::create_directories(dir / ".vornak-tmp.folder.x");
    Put(dir / "target", "linked");
    std::filesystem::create_symlink(dir / "target", dir / ".vornak-tmp.linked.x");
    // The count is 1, the killed child's file. The folder and the link have fitting names, so the
    // clean-up must look at the type as well, and it must not follow the link to its target.
    EXPECT_EQ(PlatRemoveStaleTemporaries(dir.path), 1);
    EXPECT_FALSE(std::filesystem::exists(dir / temp));
    EXPECT_EQ(Get(dir / "vk2.int"), "old settings");
    for (const char* n : users) EXPECT_EQ(Get(dir / n), "mine") << n;
    EXPECT_TRUE(std::filesystem::is_directory(dir / ".vornak-tmp.folder.x"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / ".vornak-tmp.linked.x"));
    EXPECT_EQ(Get(dir / "target"), "linked");
}
