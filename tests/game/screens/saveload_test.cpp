// The quit menu and the save and load screen driven as a player drives them: saving a new game with a name and a
// description, replacing and overwriting it, loading it back over a changed game, and the pictures of the three
// screens in each language.
#include <filesystem>

#include "BattleScreen.h"
#include "../ReferencePicture.h"
#include "saves/Saves.h"
#include "screens/MainScreen.h"
#include "shell/Font.h"
#include "shell/Gui.h"
#include "shell/Hotspot.h"
#include "shell/Text.h"

namespace {
namespace fs = std::filesystem;

// Plays the quit menu and the save and load screens with made-up mouse and key input, then checks
// the global game state, the save folder and the screen pictures. ToMap brings up a battle on the
// map, and OpenQuitMenu and Choose lead from there to a screen. Press handles its click before it
// returns, while the Queue helpers only store input. Where a name entry or a message box will
// open, its answers must therefore be queued in order before the Pump that works through them. The
// fixture empties the save folder around each test, so the tests can count on exact list lengths
// and row numbers.
struct SaveLoadScreen : BattleScreen {
    // The language is set before the font and the texts are loaded for it. An ASSERT that fails in
    // a helper like this one returns from the helper only, and the calling test goes on.
    static void UseLanguage(int language) {
        gLanguage = language;
        ASSERT_TRUE(LoadFont());
        ASSERT_TRUE(InitGlobalText());
    }
    void SetUp() override {
        BattleScreen::SetUp();
        for (const auto& e : fs::directory_iterator(game->dir / "save")) fs::remove(e.path());
    }
    void TearDown() override {
        gNetworkGame = 0;
        // The picture test ends in language 12, and language, font and texts are global, so all
        // three are put back for the tests that follow.
        UseLanguage(9);
        // The suites after this one find the save folder as the game left it.
        for (const auto& e : fs::directory_iterator(game->dir / "save")) fs::remove(e.path());
    }
    static void ToMap() {
        StartBattle("bridgehead");
        ASSERT_EQ(gGameMode, STATE_TURN_START);
        ClickThrough(320, 240);
        ASSERT_EQ(gGameMode, STATE_MAP);
    }
    static void Press(const Hotspot& h) { Click((h.x1 + h.x2) / 2, (h.y1 + h.y2) / 2); }
    // Queues a click without running the loop, for input a modal entry takes.
    static void QueueClick(const Hotspot& h) {
        InputMouseMove((h.x1 + h.x2) / 2, (h.y1 + h.y2) / 2);
        InputMouseButton(false, true);
        InputMouseButton(false, false);
    }
    // One InputChar for each byte; the cast keeps a byte above 127 from arriving as a negative
    // number.
    static void QueueText(const std::string& text) {
        for (char c : text) InputChar(uint8_t(c));
    }
    static void QueueKey(uint32_t vk) {
        InputKey(vk, true, false);
        InputKey(vk, false, false);
    }
    // The message box that follows a save: any click closes it.
    static void QueueBoxClick() {
        InputMouseMove(320, 100);
        InputMouseButton(false, true);
        InputMouseButton(false, false);
    }
    static void OpenQuitMenu() {
        Press(gMainButtons[13]);
        ASSERT_EQ(gGameMode, STATE_QUIT_MENU);
    }
    // Rows 0 to 3 are the start screen, load, save and leaving the program. Button 4 is OK, which
    // stays disabled until a row is chosen, so the row has to be pressed first.
    static void Choose(int row) {
        Press(gQuitMenuButtons[row]);
        Press(gQuitMenuButtons[4]);
    }
    // Parks the pointer near the lower left corner, so that a picture does not depend on where the
    // last press left it.
    static void Rest() { Move(2, 477); }
    // Takes the name with its extension, whereas SaveAs takes it without: "Meuse" typed there
    // becomes Meuse.sav here.
    static std::string SaveFile(const std::string& name) { return game->dir / ("save/" + name); }
    // Saves the game under a new name through the new-file row, with a description.
    static void SaveAs(const std::string& name, const std::string& description) {
        OpenQuitMenu();
        Choose(2);
        ASSERT_EQ(gGameMode, STATE_SAVE);
        ASSERT_TRUE(gSaveList[0].newFile);
        // The click on the new-file row opens the name entry, so everything it will read is queued
        // first: the name, Return, the description, Return, and the click that closes the message
        // box. One Pump then plays it all; a missing step would leave an entry or the box waiting
        // for input.
        QueueClick(gSaveLoadButtons[0]);
        QueueText(name);
        QueueKey(VK_RETURN);
        QueueText(description);
        QueueKey(VK_RETURN);
        QueueBoxClick();
        Pump();
    }
};
}  // namespace

TEST_F(SaveLoadScreen, AGameSavedThroughTheScreenLoadsBackOverAChangedGame) {
    ToMap();
    // A blown bridge: its roads are gone from the map, though the map file keeps them.
    ASSERT_GT(gNumBridges, 0);
    const int bx = gBridges[0].hexX, by = gBridges[0].hexY;
    ASSERT_NE(gGameMap.hexes[by][bx].roads, 0);
    // The flag and the map's roads are changed together because a load has to bring back both: the
    // flag at 1 and no roads on the bridge's hex.
    gBridgeBlown[0] = 1;
    ClearBridgeRoads(bx, by);
    gPrestige[0] = 321;
    // A copy rather than the pointer, since the record behind GetUnit is changed and then loaded
    // over before the comparison.
    const UnitRecord unit = *GetUnit(0, 1);

    SaveAs("Meuse", "Crossing at dawn");
    ASSERT_EQ(gGameMode, STATE_MAP) << "back to the map after the save";
    ASSERT_TRUE(fs::exists(SaveFile("Meuse.sav")));
    char* description = ReadSaveDescription(SaveFile("Meuse.sav").c_str());
    ASSERT_NE(description, nullptr);
    EXPECT_STREQ(description, "Crossing at dawn");
    // The description comes back in a buffer the caller owns and releases with free.
    std::free(description);

    // The game goes on and changes; loading puts the saved one back.
    gPrestige[0] = 5;
    GetUnit(0, 1)->strength = 2;
    OpenQuitMenu();
    Choose(1);
    ASSERT_EQ(gGameMode, STATE_LOAD);
    ASSERT_EQ(gSaveListCount, 1);
    EXPECT_STREQ(gSaveList[0].file.name, "Meuse.sav");
    // On the load screen a press on a row only chooses it and shows its description; the loading
    // waits for OK, button 14.
    Press(gSaveLoadButtons[0]);
    EXPECT_EQ(gSaveListChosen, 0);
    EXPECT_STREQ(gSaveDescription, "Crossing at dawn");
    Press(gSaveLoadButtons[14]);
    ASSERT_EQ(gGameMode, STATE_MAP);
    EXPECT_EQ(gPrestige[0], 321);
    EXPECT_EQ(int(GetUnit(0, 1)->strength), int(unit.strength));
    EXPECT_EQ(int(GetUnit(0, 1)->x), int(unit.x));
    EXPECT_EQ(gBridgeBlown[0], 1);
    EXPECT_EQ(gGameMap.hexes[by][bx].roads, 0) << "the loaded game's blown bridge has no roads";
}

TEST_F(SaveLoadScreen, ReplacingAFileWritesTheNewOneBeforeTheOldGoesAndASecondClickOverwrites) {
    ToMap();
    SaveAs("Meuse", "First");
    ASSERT_TRUE(fs::exists(SaveFile("Meuse.sav")));

    // A replacement whose write fails leaves the chosen file where it was.
    OpenQuitMenu();
    Choose(2);
    // The new-file row is entry 0 here, so the one saved game stands at entry 1. The load screen
    // has no such row and starts with the files.
    ASSERT_EQ(gSaveListCount, 2);
    PlatInjectCreateFailure(1);
    QueueClick(gSaveLoadButtons[1]);
    // The name entry starts with the chosen file's name, so five backspaces clear the five letters
    // of "Meuse" before the new name is typed.
    for (int i = 0; i < 5; i++) QueueKey(VK_BACK);
    QueueText("Lost");
    QueueKey(VK_RETURN);
    // The second Return accepts the description as it stands, taken over from the chosen file.
    QueueKey(VK_RETURN);
    QueueBoxClick();
    Pump();
    EXPECT_EQ(gGameMode, STATE_SAVE) << "the screen stays after a failed write";
    EXPECT_TRUE(fs::exists(SaveFile("Meuse.sav")));
    EXPECT_FALSE(fs::exists(SaveFile("Lost.sav")));
    Press(gSaveLoadButtons[15]);
    ASSERT_EQ(gGameMode, STATE_MAP);

    // Choosing the file and typing another name replaces it.
    OpenQuitMenu();
    Choose(2);
    ASSERT_EQ(gSaveListCount, 2);
    ASSERT_STREQ(gSaveList[1].file.name, "Meuse.sav");
    QueueClick(gSaveLoadButtons[1]);
    for (int i = 0; i < 5; i++) QueueKey(VK_BACK);
    QueueText("Ardennes");
    QueueKey(VK_RETURN);
    QueueKey(VK_RETURN);
    QueueBoxClick();
    Pump();
    ASSERT_EQ(gGameMode, STATE_MAP);
    EXPECT_TRUE(fs::exists(SaveFile("Ardennes.sav")));
    EXPECT_FALSE(fs::exists(SaveFile("Meuse.sav")));
    char* description = ReadSaveDescription(SaveFile("Ardennes.sav").c_str());
    ASSERT_NE(description, nullptr);
    EXPECT_STREQ(description, "First") << "the description typed starts from the chosen file's";
    std::free(description);

    // Escape leaves the file chosen; a second click on it writes over it at once, with its description.
    gPrestige[1] = 777;
    OpenQuitMenu();
    Choose(2);
    QueueClick(gSaveLoadButtons[1]);
    QueueKey(VK_ESCAPE);
    Pump();
    ASSERT_EQ(gGameMode, STATE_SAVE);
    EXPECT_EQ(gSaveListChosen, 1);
    // Neither text nor Return is queued this time: the second click on the chosen row asks for no
    // name and no description, and only the message box needs its click.
    QueueClick(gSaveLoadButtons[1]);
    QueueBoxClick();
    Pump();
    ASSERT_EQ(gGameMode, STATE_MAP);
    // Changed after the save, so that the 777 checked below can only come from the file.
    gPrestige[1] = 1;
    ASSERT_TRUE(LoadGameFromPath(SaveFile("Ardennes.sav").c_str(), false, true)) << LastSaveGameError();
    EXPECT_EQ(gPrestige[1], 777);
    description = ReadSaveDescription(SaveFile("Ardennes.sav").c_str());
    ASSERT_NE(description, nullptr);
    EXPECT_STREQ(description, "First");
    std::free(description);
}

TEST_F(SaveLoadScreen, ADamagedFileIsRefusedOnTheScreenAndTheGameGoesOn) {
    ToMap();
    SaveAs("Meuse", "Good");
    std::string bytes = Get(SaveFile("Meuse.sav"));
    // Cuts the last 30 bytes, so the file still starts like a real save but ends too early. The
    // save has to be longer than 30 bytes, or the unsigned subtraction would wrap round to a huge
    // size.
    bytes.resize(bytes.size() - 30);
    Put(SaveFile("Broken.sav"), bytes);
    gPrestige[0] = 99;
    OpenQuitMenu();
    Choose(1);
    ASSERT_EQ(gSaveListCount, 2);
    ASSERT_STREQ(gSaveList[0].file.name, "Broken.sav");
    Press(gSaveLoadButtons[0]);
    // Queued rather than pressed, because the refusal opens a message box that needs the next
    // click to close it.
    QueueClick(gSaveLoadButtons[14]);
    QueueBoxClick();
    Pump();
    EXPECT_EQ(gGameMode, STATE_LOAD) << "a file that cannot be loaded leaves the screen up";
    EXPECT_STRNE(LastSaveGameError(), "") << "the refusal says why";
    // The 99 was set after Meuse was saved, so it would not survive if the damaged copy's prestige
    // had been taken over before the refusal.
    EXPECT_EQ(gPrestige[0], 99);
    Press(gSaveLoadButtons[15]);
    EXPECT_EQ(gGameMode, STATE_MAP);
}

TEST_F(SaveLoadScreen, TheQuitMenuOffersWhatThePlayAllowsAndLeavingNeedsAYes) {
    ToMap();
    OpenQuitMenu();
    for (int row = 0; row < 4; row++) EXPECT_TRUE(gQuitMenuButtons[row].flags & HS_ENABLED) << row;
    EXPECT_FALSE(gQuitMenuButtons[4].flags & HS_ENABLED) << "OK waits for a choice";
    // Leaving the program asks first; No keeps the game.
    Press(gQuitMenuButtons[3]);
    QueueClick(gQuitMenuButtons[4]);
    // Button 1 of the message box is No. It is queued together with OK because the question opens
    // while OK is being handled.
    QueueClick(gMessageBoxButtons[1]);
    Pump();
    EXPECT_EQ(gGameMode, STATE_QUIT_MENU);
    Press(gQuitMenuButtons[5]);
    EXPECT_EQ(gGameMode, STATE_MAP);
    // A network game offers only the start screen and leaving.
    gNetworkGame = 1;
    OpenQuitMenu();
    EXPECT_TRUE(gQuitMenuButtons[0].flags & HS_ENABLED);
    EXPECT_FALSE(gQuitMenuButtons[1].flags & HS_ENABLED);
    EXPECT_FALSE(gQuitMenuButtons[2].flags & HS_ENABLED);
    EXPECT_TRUE(gQuitMenuButtons[3].flags & HS_ENABLED);
    Press(gQuitMenuButtons[5]);
    gNetworkGame = 0;
    EXPECT_EQ(gGameMode, STATE_MAP);
    // Back to the start screen.
    OpenQuitMenu();
    Choose(0);
    EXPECT_EQ(gGameMode, STATE_START);
}

TEST_F(SaveLoadScreen, TheQuitMenuAndTheScreensLookAsTheirReferencesInEachLanguage) {
    for (const auto& [language, tag] : {std::pair{9, "en"}, std::pair{7, "de"}, std::pair{12, "fr"}}) {
        SCOPED_TRACE(tag);
        UseLanguage(language);
        ToMap();
        // The round before left its own Meuse and Ardennes behind; without clearing them the
        // new-file saves would meet existing names.
        for (const auto& e : fs::directory_iterator(game->dir / "save")) fs::remove(e.path());
        SaveAs("Meuse", "Crossing at dawn");
        SaveAs("Ardennes", "The forest road, second day");
        OpenQuitMenu();
        // Only the row is pressed, not Choose, because the picture shows the menu with its choice
        // made and OK still to come.
        Press(gQuitMenuButtons[2]);
        Rest();
        CompareWithReference(std::string("quit-menu-") + tag + ".bmp", Screenshot());
        Press(gQuitMenuButtons[4]);
        ASSERT_EQ(gGameMode, STATE_SAVE);
        Rest();
        CompareWithReference(std::string("save-screen-") + tag + ".bmp", Screenshot());
        Press(gSaveLoadButtons[15]);
        OpenQuitMenu();
        Choose(1);
        ASSERT_EQ(gGameMode, STATE_LOAD);
        // Ardennes sorts before Meuse, so row 1 is Meuse.
        Press(gSaveLoadButtons[1]);
        EXPECT_EQ(gSaveListChosen, 1);
        EXPECT_FALSE(gSaveLoadButtons[14].flags & HS_DISABLED) << "OK is offered for the chosen file";
        fprintf(stderr, "OK flags %x list %p ours %p\n", gSaveLoadButtons[14].flags, (void*)gHotspotList,
                (void*)gSaveLoadButtons);
        Rest();
        CompareWithReference(std::string("load-screen-") + tag + ".bmp", Screenshot());
        Press(gSaveLoadButtons[15]);
        ASSERT_EQ(gGameMode, STATE_MAP);
    }
}

TEST_F(SaveLoadScreen, TheEditorsSaveScreenWritesScenariosNeverSavedGames) {
    ToMap();
    const fs::path user = game->dir / "userscen";
    fs::create_directories(user);
    // The folder holds the shipped scenarios' descriptions: only what this test makes goes afterwards.
    struct Made {
        fs::path folder;
        // Runs on every way out of the test, also when an ASSERT returns early. Removing a file
        // that was never made does no harm, as fs::remove then just returns false.
        ~Made() {
            for (const char* name : {"stray.sav", "Mine.scn", "Mine.txt", "Mine.deu", "Mine.fra", "Mine.ply"})
                fs::remove(folder / name);
        }
    } made{user};
    // A saved game lying among the user's scenarios is not offered.
    Put((user / "stray.sav").string(), "not a scenario");
    SetGameState(STATE_EDIT_SAVE, true);
    ASSERT_EQ(gGameMode, STATE_EDIT_SAVE);
    ASSERT_EQ(gSaveListCount, 1) << "only the new-file row";
    QueueClick(gSaveLoadButtons[0]);
    QueueText("Mine");
    // A single Return: the editor's save asks for a name but for no description.
    QueueKey(VK_RETURN);
    QueueBoxClick();
    Pump();
    EXPECT_EQ(gGameMode, STATE_HEX_EDIT);
    const std::string written = Get((user / "Mine.scn").string());
    // The expected size is the fixed scenario record plus 65 bytes for each core and scenario unit
    // of the four players; 10 units would add 650 bytes.
    size_t units = 0;
    for (int p = 0; p < 4; p++)
        units += size_t(gScenario.players[p].coreUnitCount + gScenario.players[p].scenarioUnitCount);
    EXPECT_EQ(written.size(), sizeof(ScenarioRecord) + 65 * units) << "a scenario file, not a saved game";
    EXPECT_TRUE(fs::is_empty(game->dir / "save"));
    EXPECT_FALSE(LoadGameFromPath((user / "Mine.scn").c_str(), false, true)) << "nor is it read as one";

    // Writing over it by a second click writes the scenario again.
    SetGameState(STATE_MAP, true);
    SetGameState(STATE_EDIT_SAVE, true);
    ASSERT_EQ(gSaveListCount, 2);
    ASSERT_STREQ(gSaveList[1].file.name, "Mine.scn");
    QueueClick(gSaveLoadButtons[1]);
    QueueKey(VK_ESCAPE);
    Pump();
    QueueClick(gSaveLoadButtons[1]);
    QueueBoxClick();
    Pump();
    EXPECT_EQ(gGameMode, STATE_HEX_EDIT);
    EXPECT_EQ(Get((user / "Mine.scn").string()).size(), written.size());
    EXPECT_TRUE(fs::is_empty(game->dir / "save"));
    SetGameState(STATE_MAP, true);
}

TEST_F(SaveLoadScreen, TheListSortsBattlesAndCampaignsTogetherAndScrollingDropsTheChoice) {
    ToMap();
    SaveAs("Meuse", "Good");
    // One real save supplies the bytes for all the names below. Meuse.sav itself is removed so
    // that it does not join the list.
    const std::string image = Get(SaveFile("Meuse.sav"));
    fs::remove(SaveFile("Meuse.sav"));
    for (const char* name : {"b.sav", "A.csv", "c.sav", "d.csv", "e.sav", "f.sav", "!first.sav", "g.eml"})
        Put(SaveFile(name), image);
    OpenQuitMenu();
    Choose(1);
    ASSERT_EQ(gGameMode, STATE_LOAD);
    // The order goes by name and not by extension: d.csv stands between c.sav and e.sav.
    const char* sorted[] = {"!first.sav", "A.csv", "b.sav", "c.sav", "d.csv", "e.sav", "f.sav"};
    ASSERT_EQ(gSaveListCount, 7) << "the e-mail file is not offered outside an e-mail game";
    for (int i = 0; i < 7; i++) EXPECT_STREQ(gSaveList[i].file.name, sorted[i]) << i;
    Press(gSaveLoadButtons[1]);
    ASSERT_EQ(gSaveListChosen, 1);
    Press(gSaveLoadButtons[6]);
    EXPECT_EQ(gSaveListFirst, 1);
    EXPECT_EQ(gSaveListChosen, -1) << "moving the list drops the choice";
    EXPECT_TRUE(gSaveLoadButtons[14].flags & HS_DISABLED);
    Press(gSaveLoadButtons[6]);
    // Seven files in five rows let the first row go no further than 7 - 5 = 2. The three presses
    // on button 6 lead from 0 to 1, to 2, and the last one changes nothing.
    Press(gSaveLoadButtons[6]);
    EXPECT_EQ(gSaveListFirst, 2) << "five rows stay filled";
    EXPECT_EQ(gSaveLoadButtons[7].y2, 195) << "the thumb stands at the bottom of its track";
    Press(gSaveLoadButtons[5]);
    EXPECT_EQ(gSaveListFirst, 1);
    Press(gSaveLoadButtons[15]);

    // Saving lists the new-file row first, whatever sorts before it.
    OpenQuitMenu();
    Choose(2);
    ASSERT_EQ(gGameMode, STATE_SAVE);
    EXPECT_TRUE(gSaveList[0].newFile);
    // "!first.sav" comes before every other file by name, yet it still stands below the new-file
    // row.
    EXPECT_STREQ(gSaveList[1].file.name, "!first.sav");
    Press(gSaveLoadButtons[15]);
    EXPECT_EQ(gGameMode, STATE_MAP);
}
