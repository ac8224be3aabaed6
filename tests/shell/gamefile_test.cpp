// Data folders, whole-file loading, name helpers and listings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "shell/Fastfile.h"
#include "shell/Gamefile.h"
#include "shell/Init.h"
#include "shell/Text.h"

namespace {

// Exercises the file helpers on real files: each fixture test gets its own temporary directory,
// makes it the program folder and has InitDataFolders fill the global folder strings. Loads and
// listings are then checked by what they return for files the test has just written. The folder
// strings, the language, the archive byte total and the open archive are shared by the whole
// process, so later steps see what earlier ones set. The program folder test works without the
// fixture, because it needs folder names of an exact length rather than real directories.
struct Folders : ::testing::Test {
    TempDir dir;
    void SetUp() override {
        PlatSetProgramFolder(dir.path);
        ASSERT_TRUE(InitDataFolders());
    }
};
}  // namespace

TEST_F(Folders, FoldersComeFromTheProgramFolderOrTheDataDrive) {
    EXPECT_EQ(std::string(gSaveFolder), dir.path + "save\\");
    EXPECT_EQ(std::string(gScenarioDir), dir.path + "scenario\\");
    EXPECT_EQ(std::string(gSfxFolder), "C:\\sfx\\");  // no local bank, no CD-ROM drive
    EXPECT_EQ(std::string(gTalkFolder), ".\\sound\\");
    std::filesystem::create_directories(dir / "sfx");
    std::filesystem::create_directories(dir / "MAP");
    Put(dir / "sfx/bank1.bnk", "b");
    Put(dir / "MAP/map000.SHP", "m");
    // The folders have to be worked out again, since SetUp ran before these two existed. The map
    // folder is MAP on disk, yet the expected string has it in lower case.
    InitDataFolders();
    EXPECT_EQ(std::string(gSfxFolder), dir.path + "sfx\\");
    EXPECT_EQ(std::string(gMapFolder), dir.path + "map\\");
}

TEST_F(Folders, WholeFilesComeBackWithATrailingZeroAndMembersWithExactlyTheirSize) {
    std::filesystem::create_directories(dir / "scenario");
    Put(dir / "scenario/ten.txt", "0123456789");
    int32_t size = 0;
    // With a null buffer the loader allocates the block and the caller frees it. The upper-case
    // name must still find ten.txt.
    uint8_t* data = LoadWholeFile("TEN.TXT", FOLDER_SCENARIO, &size, nullptr);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, 10);
    EXPECT_EQ(data[10], 0);
    std::free(data);
    Put(dir / "empty.txt", "");
    // The odd value shows that a failed load leaves size alone. An empty file gives null, just
    // like a missing one.
    size = -7;
    EXPECT_EQ(LoadWholeFile("empty.txt", FOLDER_PROGRAM, &size, nullptr), nullptr);
    EXPECT_EQ(size, -7);
    EXPECT_EQ(LoadWholeFile("nothing", FOLDER_PROGRAM, &size, nullptr), nullptr);
    uint8_t buffer[16];
    // A buffer passed in is filled and returned itself, so there is nothing to free. Its 16 bytes
    // hold the ten characters and a trailing zero.
    EXPECT_EQ(LoadWholeFile((dir / "scenario/ten.txt").c_str(), 0, &size, buffer), buffer);

    std::vector<uint8_t> image;
    ASSERT_TRUE(BuildArchiveImage({{"m.shp", {1, 2, 3}}, {"z.shp", {}}}, image));
    PlatWriteWholeFile(dir / "a.dat", image.data(), image.size());
    ASSERT_TRUE(FFOpenArchive((dir / "a.dat").c_str(), 10));
    int64_t before = gArchiveBytesLoaded;
    data = LoadArchiveMember("M.SHP", &size, nullptr);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, 3);
    EXPECT_EQ(gArchiveBytesLoaded - before, 3);
    std::free(data);
    // The running total passes 2 GiB in a long run without turning negative.
    gArchiveBytesLoaded = INT32_MAX - 1;
    std::free(LoadArchiveMember("m.shp", &size, nullptr));
    // The load adds 3 to INT32_MAX - 1, which makes INT32_MAX + 2. The cast comes first so that
    // the expected sum is itself done in 64 bits.
    EXPECT_EQ(gArchiveBytesLoaded, int64_t(INT32_MAX) + 2);
    EXPECT_EQ(LoadArchiveMember("z.shp", &size, nullptr), nullptr);  // empty counts as missing
    FFCloseArchive();
}

TEST_F(Folders, NameHelpers) {
    char name[32] = "camp1.scn";
    gLanguage = 7;
    LocalizeFileName(name);
    EXPECT_STREQ(name, "camp1.deu");
    std::snprintf(name, sizeof name, "nodot");
    gLanguage = 12;
    LocalizeFileName(name);
    EXPECT_STREQ(name, "nodot.fra");
    // The language is global and outlives this test, so it is set back to 9 after the German and
    // French cases.
    gLanguage = 9;
    char out[64];
    EXPECT_TRUE(GetFileNamePart("C:\\game\\scenario\\map12.map", out));
    EXPECT_STREQ(out, "map12.map");
    EXPECT_TRUE(GetFileNamePart("map12.map", out));
    EXPECT_STREQ(out, "map12.map");
    EXPECT_FALSE(GetFileNamePart(nullptr, out));
    std::snprintf(name, sizeof name, "a.b.c");
    StripExtension(name);
    EXPECT_STREQ(name, "a.b");
    // A folder path goes up one folder per cut; a path with one separator stays as it is.
    char path[260] = "C:\\games\\vornak\\";
    CutToParentFolder(path);
    EXPECT_STREQ(path, "C:\\games\\");
    std::snprintf(path, sizeof path, "/home/u/vornak/save.sav");
    // The cut falls after the last separator but one, so a file name and its folder go together
    // here, while a path ending in a separator loses just one folder.
    CutToParentFolder(path);
    EXPECT_STREQ(path, "/home/u/");
    std::snprintf(path, sizeof path, "top\\");
    CutToParentFolder(path);
    EXPECT_STREQ(path, "top\\");
    AppendFolder(path, "save");
    EXPECT_STREQ(path, "top\\save\\");
    // A folder that does not fit 260 bytes is not appended cut short: the path stays as it was.
    std::string full(250, 'x');
    std::snprintf(path, sizeof path, "%s", full.c_str());
    // 250 characters, 18 for the name, a separator and the terminator would need 270 bytes.
    AppendFolder(path, "a-long-folder-name");
    EXPECT_EQ(std::string(path), full);
    // Here 250 + 8 + 1 + 1 comes to exactly 260, the largest result that fits.
    AppendFolder(path, "12345678");
    EXPECT_EQ(std::string(path), full + "12345678\\");
}

TEST(ProgramFolder, OneTooLongForTheGamesPathsIsRefusedWithTheReason) {
    // The two slashes count too, so this folder has exactly kMaxProgramFolder characters, the most
    // that is accepted; the one refused below has one more.
    std::string shortest = "/" + std::string(kMaxProgramFolder - 2, 'a') + "/";
    PlatSetProgramFolder(shortest);
    EXPECT_TRUE(InitDataFolders());
    EXPECT_STREQ(DataFolderError(), "");
    EXPECT_EQ(std::string(gProgramFolder), shortest);
    // The longest name beside the longest subfolder still fits a path buffer.
    char path[260];
    MakeUserScenarioPath("12345678.scn", path);
    EXPECT_EQ(std::string(path), shortest + "userscen\\12345678.scn");
    std::string longer = "/" + std::string(kMaxProgramFolder - 1, 'a') + "/";
    PlatSetProgramFolder(longer);
    EXPECT_FALSE(InitDataFolders());
    EXPECT_NE(std::strstr(DataFolderError(), longer.c_str()), nullptr);
    EXPECT_NE(std::strstr(DataFolderError(), "characters long"), nullptr);
}

TEST_F(Folders, ListingsSkipDotEntriesAndCanKeepOnlyFolders) {
    std::filesystem::create_directories(dir / "save/old.sav");
    Put(dir / "save/one.sav", "1");
    Put(dir / "save/two.SAV", "22");
    SaveListEntry entries[8] = {};
    // The pattern ignores case, so two.SAV counts, and old.sav is a folder that matches by its
    // name.
    int n = ListDirectory(entries, 8, gSaveFolder, "*.sav", false);
    ASSERT_EQ(n, 3);
    EXPECT_STREQ(entries[0].name, "old.sav");
    EXPECT_TRUE(entries[0].attributes & 0x10);
    EXPECT_EQ(entries[2].sizeLow, 2u);
    // The entries are released before the array is filled again.
    FreeDirectoryList(entries, n);
    n = ListDirectory(entries, 8, gSaveFolder, "*.sav", true);
    EXPECT_EQ(n, 1);
    FreeDirectoryList(entries, n);
    // Three entries match but the array has room for two, so the listing stops at its capacity.
    EXPECT_EQ(ListDirectory(entries, 2, gSaveFolder, "*.sav", false), 2);
    FreeDirectoryList(entries, 2);
    EXPECT_EQ(ListDirectory(entries, 8, gSaveFolder, "*.none", false), 0);
    EXPECT_EQ(ListDirectory(entries, 8, nullptr, "*", false), 0);
}
