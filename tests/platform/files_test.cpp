// The file layer: backslash paths, case-insensitive lookup, atomic creates, listings and mappings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "platform/Files.h"

TEST(Files, ResolvesBackslashPathsWithoutRegardToCase) {
    TempDir dir;
    std::filesystem::create_directories(dir / "Scenario/Maps");
    Put(dir / "Scenario/Maps/Map12.MAP", "x");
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
    PlatInjectWriteFailure(3);
    EXPECT_TRUE(PlatWrite(f, "abc", 3));
    EXPECT_FALSE(PlatWrite(f, "defg", 4));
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
    EXPECT_EQ(PlatRead(f, buf, 8), 5);
    PlatClose(f);
    f = PlatOpen(dir / "r.txt", PlatOpenMode::Append);
    EXPECT_TRUE(PlatWrite(f, " you", 4));
    EXPECT_TRUE(PlatClose(f));
    EXPECT_EQ(Get(dir / "r.txt"), "hello you");
    EXPECT_EQ(PlatOpen(dir / "missing", PlatOpenMode::Read), nullptr);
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
    EXPECT_EQ(list[2].name, "C.sav");
    EXPECT_EQ(list[3].name, "games.sav");
    EXPECT_EQ(list[3].attributes & PLAT_ATTR_FOLDER, PLAT_ATTR_FOLDER);
    EXPECT_EQ(list[0].size, 1u);
    EXPECT_GT(list[0].year, 2000);
    for (auto& e : PlatListFolder(dir.path, "*")) EXPECT_TRUE(e.name != "." && e.name != "..");
}

TEST(Files, MappingIsStableAndRefusesEmptyFiles) {
    TempDir dir;
    Put(dir / "m.bin", "mapped");
    PlatMapping m;
    ASSERT_TRUE(PlatMapFile(dir / "M.bin", m));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.data), m.size), "mapped");
    PlatUnmapFile(m);
    EXPECT_EQ(m.data, nullptr);
    Put(dir / "empty", "");
    EXPECT_FALSE(PlatMapFile(dir / "empty", m));
}
