// The scenario selection reached as a player reaches it, driven by clicks at screen positions: the list, the
// seats and the prestige percentages, the start of the chosen battle, and a damaged file in the user folder.
#include <cstring>
#include <vector>

#include "BattleScreen.h"
#include "../ReferencePicture.h"
#include "screens/ScenarioSelect.h"
#include "shell/Font.h"
#include "shell/Gui.h"
#include "shell/Text.h"

namespace {
// Screen positions of the controls, from the screen's button table.
constexpr int kRowX = 100;
int RowY(int k) { return 244 + 23 * k + 11; }
struct SeatControls {
    int computerX, humanX, seatY, stepX, raiseY, lowerY;
};
constexpr SeatControls kSeat[2] = {{486, 516, 271, 436, 252, 287}, {486, 516, 323, 432, 304, 340}};
constexpr int kStartX = 591, kStartY = 443, kBackX = 591, kBackY = 406;

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    PlatReadWholeFile(path, bytes);
    return bytes;
}

struct ScenarioSelect : BattleScreen {
    static void Open() {
        SetGameState(STATE_SCEN_SELECT, true);
        Pump();
        Move(2, 477);
    }
    static int RowOf(const char* fileName) {
        for (int i = 0; i < gNumScenarios; ++i)
            if (gScenarioList[i].fileName && std::strcmp(gScenarioList[i].fileName, fileName) == 0) return i;
        return -1;
    }
    // A copy of a game scenario in the user folder under another name and title.
    static void CopyToUserFolder(const std::string& from, const std::string& to, const std::string& title) {
        char source[260], target[260];
        MakeScenarioPath((from + ".scn").c_str(), source);
        MakeUserScenarioPath((to + ".scn").c_str(), target);
        const std::vector<uint8_t> bytes = ReadBytes(source);
        ASSERT_FALSE(bytes.empty());
        ASSERT_TRUE(PlatWriteWholeFile(target, bytes.data(), bytes.size()));
        MakeUserScenarioPath((to + ".txt").c_str(), target);
        const std::string text = title + "\r\n";
        ASSERT_TRUE(PlatWriteWholeFile(target, text.data(), text.size()));
        sMade.push_back(to);
    }
    static inline std::vector<std::string> sMade;
    void TearDown() override {
        for (const std::string& name : sMade)
            for (const char* ext : {".scn", ".txt"}) {
                char path[260];
                MakeUserScenarioPath((name + ext).c_str(), path);
                PlatDeleteFile(path);
            }
        sMade.clear();
        if (gLanguage != 9) {
            gLanguage = 9;
            LoadFont();
            InitGlobalText();
        }
    }
};

// The two-player scenarios of both folders, by title whatever the case; the three- and four-player ones are not
// offered for a single battle.
TEST_F(ScenarioSelect, TheListHoldsTheTwoPlayerScenariosOfBothFoldersInTitleOrder) {
    CopyToUserFolder("steppe", "zulu", "Zulu Ridge");
    CopyToUserFolder("bridgehead", "alpine", "alpine Pass");
    CopyToUserFolder("tripoint", "three", "Also Three Sides");
    Open();
    ASSERT_EQ(gGameMode, STATE_SCEN_SELECT);
    const char* expected[] = {"alpine Pass", "Bridgehead on the Meuse", "Summer Storm on the Steppe", "Zulu Ridge"};
    ASSERT_EQ(gNumScenarios, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_STREQ(gScenarioList[i].title, expected[i]) << i;
        EXPECT_EQ(+gScenarioList[i].fromUserFolder, i == 0 || i == 3 ? 1 : 0) << i;
    }
    // Nothing chosen: start and the description's arrows do nothing.
    Click(kStartX, kStartY);
    EXPECT_EQ(gGameMode, STATE_SCEN_SELECT);
    Click(337, 217);
    EXPECT_EQ(gScenarioDescriptionLine, 0);
    EXPECT_EQ(gScenarioSelected, -1);
    // Fewer than eight rows: the list does not move.
    Click(337, 430);
    EXPECT_EQ(gScenarioFirstRow, 0);
    // The back button returns to the start screen.
    Click(kBackX, kBackY);
    EXPECT_EQ(gGameMode, STATE_START);
    // A user scenario loads from the user folder.
    Open();
    Click(kRowX, RowY(0));
    Click(kStartX, kStartY);
    EXPECT_EQ(gGameMode, STATE_TURN_START);
    EXPECT_EQ(gTurn, 1);
}

struct SetUpCase {
    const char* file;
    uint8_t computer[2];
    int steps[2];  // raise clicks when positive, lower clicks when negative
    int32_t percent[2];
};
// A single battle offers the two-player scenarios: bridgehead and steppe of the default four.
const SetUpCase kCases[] = {
    {"bridgehead.scn", {0, 1}, {2, -1}, {150, 75}},
    {"bridgehead.scn", {0, 0}, {-3, 9}, {50, 300}},
    {"steppe.scn", {1, 0}, {8, -2}, {300, 50}},
    {"steppe.scn", {0, 1}, {0, 1}, {100, 125}},
};

TEST_F(ScenarioSelect, EachDefaultScenarioStartsWithTheChosenSeatsAndPrestige) {
    for (const SetUpCase& c : kCases) {
        SCOPED_TRACE(c.file);
        Open();
        const int row = RowOf(c.file);
        ASSERT_GE(row, 0);
        ASSERT_LT(row, 8);
        Click(kRowX, RowY(row));
        ASSERT_EQ(gScenarioSelected, row);
        EXPECT_TRUE(gScenarioSelectButtons[row].flags & HS_CHECKED);
        for (int p = 0; p < 2; ++p) {
            const SeatControls& s = kSeat[p];
            Click(c.computer[p] ? s.computerX : s.humanX, s.seatY);
            for (int k = 0; k < c.steps[p]; ++k) Click(s.stepX, s.raiseY);
            for (int k = 0; k < -c.steps[p]; ++k) Click(s.stepX, s.lowerY);
        }
        Click(kStartX, kStartY);
        // The scenario file's own map name is the one the battle now holds.
        char path[260];
        MakeScenarioPath(c.file, path);
        const std::vector<uint8_t> file = ReadBytes(path);
        ASSERT_GE(file.size(), sizeof(ScenarioRecord));
        EXPECT_EQ(std::memcmp(gScenario.mapName, file.data() + offsetof(ScenarioRecord, mapName), 20), 0);
        for (int p = 0; p < 2; ++p) {
            EXPECT_TRUE(gPlayerSlots[p].active) << p;
            EXPECT_EQ(+gPlayerSlots[p].computer, +c.computer[p]) << p;
            EXPECT_EQ(gPrestigeIncomePercent[p], c.percent[p]) << p;
        }
        EXPECT_FALSE(gPlayerSlots[2].active);
        EXPECT_EQ(gTurn, 1);
        const int humans = (c.computer[0] ? 0 : 1) + (c.computer[1] ? 0 : 1);
        EXPECT_EQ(+gLocalPlayer, humans == 2 ? 255 : c.computer[0] ? 1 : 0);
        if (!c.computer[0]) {
            EXPECT_EQ(gActivePlayer, 0);
            EXPECT_EQ(gGameMode, STATE_TURN_START);
            ClickThrough(320, 240);
            EXPECT_EQ(gGameMode, STATE_MAP);
        }
        SetGameState(STATE_START, true);
        Pump();
    }
}

TEST_F(ScenarioSelect, PercentsStayBetweenFiftyAndThreeHundred) {
    Open();
    for (int k = 0; k < 12; ++k) Click(kSeat[0].stepX, kSeat[0].raiseY);
    EXPECT_EQ(gPrestigeIncomePercent[0], 300);
    for (int k = 0; k < 12; ++k) Click(kSeat[1].stepX, kSeat[1].lowerY);
    EXPECT_EQ(gPrestigeIncomePercent[1], 50);
    EXPECT_EQ(gPrestigeIncomePercent[2], 100);
    EXPECT_EQ(gPlayerTypeChoice[1], 1);  // the second side starts as the computer
    EXPECT_EQ(gPlayerTypeChoice[0], 0);
}

// A user scenario whose head reads but whose body is cut short: the list shows it, the start refuses it naming
// the file, and the screen stays with its list whole.
TEST_F(ScenarioSelect, ADamagedUserScenarioIsRefusedByName) {
    char source[260];
    MakeScenarioPath("bridgehead.scn", source);
    std::vector<uint8_t> bytes = ReadBytes(source);
    ASSERT_GT(bytes.size(), 2000u);
    bytes.resize(1200);
    char broken[260];
    MakeUserScenarioPath("broken.scn", broken);
    ASSERT_TRUE(PlatWriteWholeFile(broken, bytes.data(), bytes.size()));
    sMade.push_back("broken");
    // The title comes from the scenario's text file, which the copy shares.
    char text[260], copy[260];
    MakeScenarioPath("bridgehead.txt", text);
    MakeUserScenarioPath("broken.txt", copy);
    const std::vector<uint8_t> title = ReadBytes(text);
    ASSERT_TRUE(PlatWriteWholeFile(copy, title.data(), title.size()));
    Open();
    const int row = RowOf("broken.scn");
    ASSERT_GE(row, 0);
    ASSERT_LT(row, 8);
    const int count = gNumScenarios;
    Click(kRowX, RowY(row));
    ClickThrough(kStartX, kStartY);
    EXPECT_NE(std::strstr(gMessageBoxText, "broken.scn"), nullptr) << gMessageBoxText;
    EXPECT_EQ(gGameMode, STATE_SCEN_SELECT);
    EXPECT_EQ(gNumScenarios, count);
    EXPECT_GE(RowOf("bridgehead.scn"), 0);
}

// With more than eight scenarios the list moves a row at a time, never past its last eight, and a click on the
// track sets the first row from the thumb's place; a row then chooses the entry it shows.
TEST_F(ScenarioSelect, ALongListScrollsByRowsAndByTheTrack) {
    for (int k = 0; k < 9; ++k)
        CopyToUserFolder("bridgehead", "extra" + std::to_string(k), "Extra " + std::to_string(k));
    Open();
    ASSERT_EQ(gNumScenarios, 11);  // the two default ones and the nine copies
    const int listDownX = 337, listDownY = 413, listUpY = 256;
    Click(listDownX, listDownY);
    EXPECT_EQ(gScenarioFirstRow, 1);
    EXPECT_GT(+gScenarioSelectButtons[24].y1, 268);
    for (int k = 0; k < 5; ++k) Click(listDownX, listDownY);
    EXPECT_EQ(gScenarioFirstRow, 3);
    Click(kRowX, RowY(2));
    EXPECT_EQ(gScenarioSelected, 5);
    EXPECT_STREQ(gScenarioList[5].title, "Extra 4");  // after the bridgehead and Extra 0..3
    for (int k = 0; k < 5; ++k) Click(listDownX, listUpY);
    EXPECT_EQ(gScenarioFirstRow, 0);
    Click(337, 400);
    EXPECT_EQ(gScenarioFirstRow, 3);
    Click(337, 280);
    EXPECT_EQ(gScenarioFirstRow, 0);
}

// A description longer than its pane scrolls a line at a time up to its last eight lines, only while chosen.
TEST_F(ScenarioSelect, ALongDescriptionScrollsToItsLastEightLines) {
    char source[260], target[260];
    MakeScenarioPath("bridgehead.scn", source);
    std::vector<uint8_t> bytes = ReadBytes(source);
    ASSERT_GE(bytes.size(), sizeof(ScenarioRecord));
    char descName[20] = "longtext";
    std::memcpy(bytes.data() + offsetof(ScenarioRecord, descName), descName, sizeof descName);
    bytes[offsetof(ScenarioRecord, descIsPly)] = 1;
    MakeUserScenarioPath("longtext.scn", target);
    ASSERT_TRUE(PlatWriteWholeFile(target, bytes.data(), bytes.size()));
    MakeUserScenarioPath("longtext.txt", target);
    ASSERT_TRUE(PlatWriteWholeFile(target, "A Long Account\r\n", 16));
    // Twelve paragraphs of one short line each: twelve lines.
    std::string text;
    for (int k = 0; k < 12; ++k) text += "Line " + std::to_string(k) + "\r\n";
    MakeUserScenarioPath("longtext.ply", target);
    ASSERT_TRUE(PlatWriteWholeFile(target, text.data(), text.size()));
    sMade.push_back("longtext");
    MakeUserScenarioPath("longtext.ply", target);
    Open();
    const int row = RowOf("longtext.scn");
    ASSERT_GE(row, 0);
    const int descDownX = 337, descDownY = 217, descUpY = 63;
    Click(descDownX, descDownY);
    EXPECT_EQ(gScenarioDescriptionLine, 0);  // nothing chosen yet
    Click(kRowX, RowY(row));
    ASSERT_NE(gScenarioList[row].description, nullptr);
    const RasterPane pane{nullptr, 38, 63, 313, 214};
    const int lines = CountWrappedLines(gScenarioList[row].description, &pane);
    ASSERT_GE(lines, 12);
    for (int k = 0; k < lines; ++k) Click(descDownX, descDownY);
    EXPECT_EQ(gScenarioDescriptionLine, lines - 8);
    Click(descDownX, descUpY);
    EXPECT_EQ(gScenarioDescriptionLine, lines - 9);
    Click(337, 90);
    EXPECT_EQ(gScenarioDescriptionLine, 0);
    PlatDeleteFile(target);
}

// The editor's list holds the user folder's scenarios of any player count; a three-player one gives its third
// player a person's seat and opens the scenario settings instead of a battle.
TEST_F(ScenarioSelect, TheEditorsListOpensAThreePlayerScenarioForItsSettings) {
    CopyToUserFolder("tripoint", "three", "Three Sides");
    SetGameState(STATE_EDIT_SCEN_SELECT, true);
    Pump();
    ASSERT_EQ(gNumScenarios, 1);
    EXPECT_EQ(gScenarioSelectButtons[21].text, 434);
    Click(kRowX, RowY(0));
    Click(kSeat[0].computerX, kSeat[0].seatY);
    Click(kStartX, kStartY);
    EXPECT_EQ(gGameMode, STATE_SCEN_SETTINGS);
    EXPECT_EQ(+gPlayerSlots[0].computer, 1);
    EXPECT_EQ(+gPlayerSlots[1].computer, 1);
    EXPECT_TRUE(gPlayerSlots[2].active);
    EXPECT_EQ(+gPlayerSlots[2].computer, 0);
    EXPECT_FALSE(gPlayerSlots[3].active);
    EXPECT_EQ(+gLocalPlayer, 2);
}

// The screen with the first scenario chosen and its sides set, in each language, as F11 writes it.
TEST_F(ScenarioSelect, TheScreenLooksAsItsReferenceInEachLanguage) {
    for (const auto& [language, tag] : {std::pair{9, "en"}, std::pair{7, "de"}, std::pair{12, "fr"}}) {
        SCOPED_TRACE(tag);
        gLanguage = language;
        ASSERT_TRUE(LoadFont());
        ASSERT_TRUE(InitGlobalText());
        Open();
        Click(kRowX, RowY(0));
        Click(kSeat[0].stepX, kSeat[0].raiseY);
        Move(kSeat[1].computerX, kSeat[1].seatY);
        CompareWithReference(std::string("scenario-select-") + tag + ".bmp", Screenshot());
        SetGameState(STATE_START, true);
        Pump();
    }
}
}  // namespace
