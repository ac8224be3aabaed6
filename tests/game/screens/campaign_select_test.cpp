// The campaign selection screen, driven as a player drives it from the start screen: the campaigns found in the
// scenario folder (compiled images made for the case), the choice and its description, the income percent, back
// and start; and its pictures in each language.
#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "BattleScreen.h"
#include "../ReferencePicture.h"
#include "saves/Campaign.h"
#include "saves/SaveGame.h"
#include "screens/Campaign.h"
#include "screens/CampaignSelect.h"
#include "screens/ScenarioSelect.h"
#include "screens/StartScreen.h"
#include "shell/Font.h"
#include "shell/Gamefile.h"
#include "shell/Gui.h"
#include "shell/Hotspot.h"
#include "shell/Text.h"
#include "world/WorldPending.h"

namespace {
namespace fs = std::filesystem;

// A campaign of one battle on the bridgehead: every outcome ends it.
std::string Script(const std::string& description) {
    std::string s =
        "start_prestige 300\ndescription " + description + "\nbegin_campaign first\nscenario bridgehead.scn\n";
    for (const char* outcome : {"brilliant_victory", "victory", "minor_victory"})
        s += std::string(outcome) + "\ngame_over_won won.smk\nend\n";
    return s + "lost\ngame_over_lost lost.smk\nend\nend_campaign\n";
}

struct CampaignSelect : BattleScreen {
    char savedDir[260] = {};
    fs::path folder;

    void SetUp() override {
        BattleScreen::SetUp();
        // A scenario folder of the case's own: the game's scenarios and maps without its campaigns, and the
        // campaigns made below.
        std::memcpy(savedDir, gScenarioDir, sizeof savedDir);
        folder = game->dir / "camptest";
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (const auto& e : fs::directory_iterator(game->dir / "scenario")) {
            std::string ext = e.path().extension().string();
            for (char& c : ext) c = char(std::tolower(uint8_t(c)));
            if (ext != ".cam") fs::copy(e.path(), folder / e.path().filename());
        }
        std::snprintf(gScenarioDir, sizeof gScenarioDir, "%scamptest\\", gProgramFolder);
        SetGameState(STATE_START, true);
        Pump();
    }
    void TearDown() override {
        std::memcpy(gScenarioDir, savedDir, sizeof savedDir);
        FreeCampaignList();
        gNetworkGame = 0;
        gIsCampaign = 0;
        SetGameState(STATE_START, true);
        Pump();
        fs::remove_all(folder);
    }
    // A compiled campaign and its description in the three languages (first line the title).
    void Make(const std::string& file, const std::string& descName, const std::string& title,
              const std::string& body = "A short campaign.\n") {
        const std::string script = Script(descName);
        ASSERT_TRUE(CompileCampaignText(script.c_str(), script.size())) << LastCampaignError();
        ASSERT_TRUE(SaveCampaignImageTo((folder / file).string().c_str()));
        if (title.empty()) return;
        for (const char* ext : {".txt", ".deu", ".fra"}) Put((folder / (descName + ext)).string(), title + "\n" + body);
    }
    static void Press(int record) {
        const Hotspot& h = gCampaignButtons[record];
        Click((h.x1 + h.x2) / 2, (h.y1 + h.y2) / 2);
    }
    static void OpenFromStartScreen() {
        ASSERT_EQ(gGameMode, STATE_START);
        const Hotspot& h = gStartButtons[1];
        Click((h.x1 + h.x2) / 2, (h.y1 + h.y2) / 2);
        ASSERT_EQ(gGameMode, STATE_CAMPAIGN);
    }
    static std::vector<std::string> Titles() {
        std::vector<std::string> t;
        for (int i = 0; i < gNumCampaigns; ++i) t.push_back(gCampaignList[i].title);
        return t;
    }
    static bool Enabled(int record) { return gCampaignButtons[record].flags & HS_ENABLED; }
    static bool Shown(int record) { return gCampaignButtons[record].flags & HS_VISIBLE; }
    static void UseLanguage(int language) {
        gLanguage = language;
        ASSERT_TRUE(LoadFont());
        ASSERT_TRUE(InitGlobalText());
    }
};
}  // namespace

TEST_F(CampaignSelect, TheListHoldsTheCampaignsThatReadWholeWithTheirDescriptionByTitleWhateverTheCase) {
    Make("b.cam", "bdesc", "beta");
    Make("a.cam", "adesc", "Alpha");
    Make("G.CAM", "gdesc", "gamma");
    Make("nodesc.cam", "ndesc", "");  // its description file is missing
    Put((folder / "broken.cam").string(), std::string(500, 'x'));
    // A name the campaign state could not keep, so a saved game could not find the campaign again.
    Make("a_name_far_too_long_to_keep.cam", "ldesc", "Aardvark");
    OpenFromStartScreen();
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Alpha", "beta", "gamma"}));
    EXPECT_STREQ(gCampaignList[2].fileName, "G.CAM");
    EXPECT_EQ(gCampaignChosen, -1);
    for (int r = 0; r < 8; ++r) {
        EXPECT_EQ(Enabled(r), r < 3) << r;
        EXPECT_EQ(Shown(r), r < 3) << r;
    }

    // Choosing a row marks it alone and shows its description.
    Press(1);
    EXPECT_EQ(gCampaignChosen, 1);
    EXPECT_TRUE(gCampaignButtons[1].flags & HS_CHECKED);
    Press(2);
    EXPECT_EQ(gCampaignChosen, 2);
    EXPECT_FALSE(gCampaignButtons[1].flags & HS_CHECKED);
    EXPECT_STREQ(gCampaignList[2].description, "A short campaign.\n") << "the rest after the title line";

    // Back to the start screen lets the list go.
    Press(12);
    EXPECT_EQ(gGameMode, STATE_START);
    EXPECT_EQ(gNumCampaigns, 0);
}

TEST_F(CampaignSelect, AnEmptyFolderLeavesEveryRowOffAndStartDoesNothing) {
    OpenFromStartScreen();
    EXPECT_EQ(gNumCampaigns, 0);
    for (int r = 0; r < 8; ++r) EXPECT_FALSE(Enabled(r)) << r;
    Press(13);
    EXPECT_EQ(gGameMode, STATE_CAMPAIGN);
}

TEST_F(CampaignSelect, TheIncomeGoesUpInStepsOf25To300AndDownTo50AndTakesATypedValue) {
    Make("a.cam", "adesc", "Alpha");
    gPrestigeIncomePercent[0] = 175;
    OpenFromStartScreen();
    EXPECT_EQ(gPrestigeIncomePercent[0], 100) << "each visit starts at 100";
    std::vector<int> seen;
    for (int k = 0; k < 9; ++k) {
        Press(10);
        seen.push_back(gPrestigeIncomePercent[0]);
    }
    EXPECT_EQ(seen, (std::vector<int>{125, 150, 175, 200, 225, 250, 275, 300, 300}));
    for (int k = 0; k < 11; ++k) Press(11);
    EXPECT_EQ(gPrestigeIncomePercent[0], 50);
    Press(11);
    EXPECT_EQ(gPrestigeIncomePercent[0], 50);

    // The typed entry: a value in range is taken.
    const Hotspot& h = gCampaignButtons[9];
    InputMouseMove((h.x1 + h.x2) / 2, (h.y1 + h.y2) / 2);
    InputMouseButton(false, true);
    InputMouseButton(false, false);
    for (int k = 0; k < 3; ++k) {
        InputKey(VK_BACK, true, false);
        InputKey(VK_BACK, false, false);
    }
    for (char c : std::string("80")) InputChar(uint8_t(c));
    InputKey(VK_RETURN, true, false);
    InputKey(VK_RETURN, false, false);
    Pump();
    EXPECT_EQ(gGameMode, STATE_CAMPAIGN);
    EXPECT_EQ(gPrestigeIncomePercent[0], 80);
}

TEST_F(CampaignSelect, StartingMakesTheSecondPlayerTheComputerAndStartsTheChosenCampaign) {
    Make("first.cam", "fdesc", "First");
    OpenFromStartScreen();
    Press(0);
    ASSERT_EQ(gCampaignChosen, 0);
    gPlayerSlots[0].computer = 1;
    gPlayerSlots[1].computer = 0;
    std::memset(gCampaignState, 0x55, sizeof gCampaignState);
    Press(13);
    EXPECT_EQ(gPlayerSlots[0].computer, 0);
    EXPECT_EQ(gPlayerSlots[1].computer, 1);
    EXPECT_STREQ(GetCampaignState().imageName, "first.cam");
    EXPECT_EQ(gIsCampaign, 1);
    EXPECT_NE(gGameMode, STATE_CAMPAIGN);
    EXPECT_EQ(gNumCampaigns, 0) << "the list is let go";
}

TEST_F(CampaignSelect, TheDescriptionScrollsKeepingItsLastEightLinesInView) {
    std::string body;
    for (int k = 1; k <= 20; ++k) body += "Line " + std::to_string(k) + "\n";
    Make("a.cam", "adesc", "Alpha", body);
    OpenFromStartScreen();
    Press(19);
    EXPECT_EQ(gScenarioDescriptionLine, 0) << "nothing chosen, nothing scrolls";
    Press(0);
    ASSERT_GT(gCampaignDescriptionLines, 8);
    const int most = gCampaignDescriptionLines - 8;
    for (int k = 0; k < most + 3; ++k) Press(19);
    EXPECT_EQ(gScenarioDescriptionLine, most);
    EXPECT_EQ(gCampaignButtons[20].y2, 204) << "the thumb at the bottom of its track";
    for (int k = 0; k < most + 3; ++k) Press(18);
    EXPECT_EQ(gScenarioDescriptionLine, 0);

    // A click on the track itself does nothing; the track routine that no record calls moves the thumb there.
    Click(337, 200);
    EXPECT_EQ(gScenarioDescriptionLine, 0);
    InputMouseMove(337, 200);
    Pump();
    ClickCampaignTextTrack();
    EXPECT_EQ(gScenarioDescriptionLine, most);

    // Dragging the thumb moves the description while the button is held.
    const Hotspot& thumb = gCampaignButtons[20];
    InputMouseMove(337, (thumb.y1 + thumb.y2) / 2);
    InputMouseButton(false, true);
    InputMouseMove(337, 80);
    InputMouseButton(false, false);
    Pump();
    EXPECT_EQ(gScenarioDescriptionLine, 0);
}

TEST_F(CampaignSelect, TheScreenInEachLanguage) {
    std::string body;
    for (int k = 0; k < 3; ++k)
        body += "Six battles from the desert to the river, with the army carried over from one to the next. ";
    Make("b.cam", "bdesc", "The Long Road", body + "\n");
    Make("a.cam", "adesc", "Autumn Storm");
    Make("c.cam", "cdesc", "Winter Line");
    const struct {
        int language;
        const char* name;
    } kLanguages[] = {{9, "campaign-select-en.bmp"}, {7, "campaign-select-de.bmp"}, {12, "campaign-select-fr.bmp"}};
    for (const auto& l : kLanguages) {
        UseLanguage(l.language);
        SetGameState(STATE_START, true);
        Pump();
        OpenFromStartScreen();
        Press(1);
        Press(10);
        Move(436, 250);  // the income's help
        CompareWithReference(l.name, Screenshot());
        Press(12);
    }
    UseLanguage(9);
}
