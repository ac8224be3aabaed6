// Where the game writes: beside a program folder that takes files, else in the user's XDG folders.
#include "ScopedEnv.h"
#include "SavesFixture.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "platform/UserFolders.h"

// Fixture for tests that move the program folder and the XDG variables, call InitDataFolders() and
// read the folder globals it fills. Those globals outlive a test, so TearDown points them back.
struct WritableFolders : SavedGames {
    void TearDown() override {
        SavedGames::TearDown();
        // Back to the suite's own folder for the tests after this one.
        PlatSetProgramFolder(game->path);
        // The test body's ScopedEnv objects are already destroyed when TearDown runs, so they have
        // no part in this lookup.
        InitDataFolders();
    }
};

TEST_F(WritableFolders, AReadOnlyProgramFolderSendsSavesAndSettingsToTheUsersFolders) {
    StartMidBattle();
    ASSERT_FALSE(HasFatalFailure());
    TempDir program, home;
    std::filesystem::create_directories(program / "save");
    ASSERT_EQ(chmod(program.path.c_str(), 0555), 0);
    // Creating a file needs write permission on the folder that holds it, so the parent's mode
    // alone would not close "save".
    ASSERT_EQ(chmod((program / "save").c_str(), 0555), 0);
    ScopedEnv data("XDG_DATA_HOME", home / "data");
    ScopedEnv config("XDG_CONFIG_HOME", home / "config");
    PlatSetProgramFolder(program.path);
    ASSERT_TRUE(InitDataFolders());
    const std::string userData = home / "data/vornak/";
    EXPECT_STREQ(gWritableFolder, userData.c_str());
    // The save and scenario folders end in a backslash while the part before it uses slashes; both
    // forms are expected here.
    EXPECT_EQ(std::string(gSaveFolder), userData + "save\\");
    EXPECT_EQ(std::string(gUserScenarioDir), userData + "userscen\\");
    EXPECT_STREQ(gSettingsFolder, (home / "config/vornak/").c_str());
    char path[260];
    MakeSettingsPath("vk2.int", path);
    EXPECT_EQ(std::string(path), home / "config/vornak/vk2.int");

    // The automatic save lands there, whole.
    ASSERT_TRUE(AutoSaveGame()) << LastSaveGameError();
    EXPECT_TRUE(std::filesystem::is_empty(program / "save"));
    // The third flag adds the replay tail, which the automatic save carries too; without it the
    // bytes would differ.
    const std::vector<uint8_t> image = SaveImage(SaveFlags{false, false, true});
    EXPECT_TRUE(Get(userData + "save/autosave.sav") == std::string(image.begin(), image.end()));
    // Entries can be deleted only from a folder with write permission, so both modes go back
    // before the temporary folders are cleared.
    chmod((program / "save").c_str(), 0755);
    chmod(program.path.c_str(), 0755);
}

TEST_F(WritableFolders, AWritableProgramFolderKeepsEverythingBesideTheProgram) {
    TempDir program, home;
    ScopedEnv data("XDG_DATA_HOME", home / "data");
    ScopedEnv config("XDG_CONFIG_HOME", home / "config");
    PlatSetProgramFolder(program.path);
    ASSERT_TRUE(InitDataFolders());
    EXPECT_STREQ(gWritableFolder, program.path.c_str());
    EXPECT_STREQ(gSettingsFolder, program.path.c_str());
    EXPECT_EQ(std::string(gSaveFolder), program.path + "save\\");
    EXPECT_FALSE(std::filesystem::exists(home / "data")) << "nothing is made in the user's folders";
}

TEST_F(WritableFolders, WithoutXdgVariablesTheHomeFoldersAreUsed) {
    TempDir home;
    ScopedEnv homeVar("HOME", home.path);
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(PlatUserDataFolder("vornak"), home.path + ".local/share/vornak/");
    EXPECT_EQ(PlatUserConfigFolder("vornak"), home.path + ".config/vornak/");
    // Taken as it stands, this would depend on the current directory; the lookup falls back to
    // HOME instead.
    ScopedEnv relative("XDG_DATA_HOME", "relative/path");
    EXPECT_EQ(PlatUserDataFolder("vornak"), home.path + ".local/share/vornak/") << "a relative path is ignored";
    EXPECT_TRUE(PlatFolderWritable(home.path));
    ASSERT_EQ(chmod(home.path.c_str(), 0555), 0);
    EXPECT_FALSE(PlatFolderWritable(home.path));
    chmod(home.path.c_str(), 0755);
}
