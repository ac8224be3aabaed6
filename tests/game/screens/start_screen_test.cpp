// The start screen the program comes up on: its bar's hover help and actions, the e-mail panel, the keyboard
// chart opened and left, the quit that ends the program in order, and the screens' reference pictures.
#include <cstdio>
#include <cstring>

#include "BattleScreen.h"
#include "../ReferencePicture.h"
#include "screens/MainScreen.h"
#include "screens/StartScreen.h"
#include "shell/Button.h"
#include "shell/Font.h"
#include "shell/Gui.h"
#include "shell/Hotspot.h"
#include "shell/Loop.h"
#include "shell/Text.h"

namespace {
struct StartScreenTest : BattleScreen {
    static void UseLanguage(int language) {
        gLanguage = language;
        ASSERT_TRUE(LoadFont());
        ASSERT_TRUE(InitGlobalText());
    }
    static void Rest() { Move(2, 2); }
    void TearDown() override { UseLanguage(9); }
    static void Centre(int record, int* x, int* y) {
        const Hotspot& h = gStartButtons[record];
        *x = (h.x1 + h.x2) / 2;
        *y = (h.y1 + h.y2) / 2;
    }
    static void ClickRecord(int record) {
        int x, y;
        Centre(record, &x, &y);
        Click(x, y);
    }
    static void BackToStart() {
        SetGameState(STATE_START, true);
        Pump();
        ASSERT_EQ(gGameMode, STATE_START);
    }
    // Pixels of a colour inside a rectangle of an 8-bit screenshot (rows stored bottom up).
    static int CountColour(const std::string& bmp, int x1, int y1, int x2, int y2, uint8_t colour) {
        int32_t offset = 0;
        std::memcpy(&offset, &bmp[10], 4);
        int n = 0;
        for (int y = y1; y <= y2; y++)
            for (int x = x1; x <= x2; x++)
                if (uint8_t(bmp[size_t(offset) + size_t(479 - y) * 640 + size_t(x)]) == colour) n++;
        return n;
    }
};

TEST_F(StartScreenTest, TheProgramComesUpOnTheStartScreen) {
    Pump();
    EXPECT_EQ(gGameMode, STATE_START);
    EXPECT_EQ(gHotspotList, gStartButtons);
    // The panels are shut and the whole bar is live, the two buttons the table starts disabled included.
    for (int i = 0; i <= 9; i++) {
        EXPECT_TRUE(gStartButtons[i].flags & HS_ENABLED) << i;
        EXPECT_FALSE(gStartButtons[i].flags & HS_DISABLED) << i;
    }
    for (int i = 10; i <= 18; i++) EXPECT_FALSE(gStartButtons[i].flags & (HS_VISIBLE | HS_ENABLED)) << i;
}

TEST_F(StartScreenTest, EachBarButtonShowsItsHelpAndLeadsWhereItSays) {
    struct Case {
        int record, help, state;
    };
    // Later screens answer with what they have; the movies, with no player, leave the start screen up.
    const Case cases[] = {{0, 156, STATE_SCEN_SELECT}, {1, 155, STATE_CAMPAIGN},      {2, 157, STATE_MPLAY},
                          {4, 302, STATE_HIGH_SCORES}, {5, 159, STATE_SCEN_SETTINGS}, {6, 160, STATE_LOAD},
                          {7, 162, STATE_START},       {8, 158, STATE_START}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        BackToStart();
        int x, y;
        Centre(c.record, &x, &y);
        Move(x, y);
        EXPECT_EQ(gHelpButton, c.record);
        EXPECT_EQ(gStartButtons[c.record].text, c.help);
        gLoadSaveReturnMode = 4;
        Click(x, y);
        EXPECT_EQ(gGameMode, c.state);
        if (c.record == 6) {
            EXPECT_EQ(gLoadSaveReturnMode, STATE_START);
        }
    }
    BackToStart();
}

TEST_F(StartScreenTest, TheEmailPanelOpensOverTheBarAndCancelShutsIt) {
    Pump();
    ASSERT_EQ(gGameMode, STATE_START);
    gEmailGame = 1;
    SetGameState(STATE_HELP, true);
    BackToStart();
    EXPECT_EQ(gEmailGame, 0) << "coming back to the start screen ends an e-mail game";
    ClickRecord(3);
    EXPECT_TRUE(gStartButtons[10].flags & HS_VISIBLE);
    EXPECT_TRUE(gStartButtons[10].flags & HS_PLAIN);
    for (int i = 0; i <= 9; i++) EXPECT_FALSE(gStartButtons[i].flags & HS_ENABLED) << i;
    for (int i = 11; i <= 14; i++) EXPECT_TRUE(gStartButtons[i].flags & HS_ENABLED) << i;
    // A click on the bar under the panel does nothing now.
    ClickRecord(0);
    EXPECT_EQ(gGameMode, STATE_START);
    ClickRecord(12);
    EXPECT_TRUE(gStartButtons[12].flags & HS_CHECKED);
    ClickRecord(11);
    EXPECT_TRUE(gStartButtons[11].flags & HS_CHECKED);
    EXPECT_FALSE(gStartButtons[12].flags & HS_CHECKED);
    ClickRecord(14);
    EXPECT_FALSE(gStartButtons[10].flags & HS_VISIBLE);
    for (int i = 0; i <= 9; i++) EXPECT_TRUE(gStartButtons[i].flags & HS_ENABLED) << i;
    // Continuing an e-mail game goes to the load screen, which reads the turn file.
    ClickRecord(3);
    ClickRecord(12);
    ClickRecord(13);
    EXPECT_EQ(gGameMode, STATE_LOAD);
    EXPECT_EQ(gEmailGame, 1);
    EXPECT_EQ(gLoadSaveReturnMode, STATE_START);
    BackToStart();
}

// Queued for the name entry's own loop: the typing (after clearing what an earlier entry left) and the click
// that ends it, which the entry passes on to the button under it.
void QueueName(const char* typed, int x, int y) {
    for (int i = 0; i < 25; ++i) {
        InputKey(VK_BACK, true, false);
        InputKey(VK_BACK, false, false);
    }
    for (const char* c = typed; *c; ++c) InputChar(uint8_t(*c));
    InputMouseMove(x, y);
    InputMouseButton(false, true);
    InputMouseButton(false, false);
}

TEST_F(StartScreenTest, ANewEmailGameAsksForTheNameAndALoadedTurnMustBeTheSeatsPlayer) {
    Pump();
    ASSERT_EQ(gGameMode, STATE_START);
    // OK with neither choice marked is a new e-mail game: the name panel, then OK leads to the scenario selection.
    // The typed name is the first seat's; names left by a game loaded before are gone.
    std::snprintf(gEmailPlayerNames[0], 21, "Zeno");
    std::snprintf(gEmailPlayerNames[1], 21, "Yuri");
    ClickRecord(3);
    const Hotspot& ok = gStartButtons[13];
    InputMouseMove((ok.x1 + ok.x2) / 2, (ok.y1 + ok.y2) / 2);
    InputMouseButton(false, true);
    InputMouseButton(false, false);
    QueueName("Anna", 288, 226);
    Pump();
    EXPECT_EQ(gGameMode, STATE_SCEN_SELECT);
    EXPECT_EQ(gEmailGame, 1);
    EXPECT_STREQ(gEmailPlayerNames[0], "Anna");
    for (int seat = 1; seat < 4; seat++) EXPECT_STREQ(gEmailPlayerNames[seat], "") << seat;
    BackToStart();

    // A loaded turn: the stored name must be typed again; another name is refused with its message.
    gEmailGame = 1;  // as the load screen leaves it while the turn file is read
    std::snprintf(gEmailPlayerNames[1], 21, "Bert");
    gEmailPlayerNames[2][0] = 0;
    QueueName("Carl", 288, 226);
    InputMouseMove(2, 477);  // answers the message box
    InputMouseButton(false, true);
    InputMouseButton(false, false);
    EXPECT_FALSE(CheckEmailPlayerName(1));
    EXPECT_STREQ(gMessageBoxText, GetText(TEXT_GUI, 420));
    EXPECT_STREQ(gEmailPlayerNames[1], "Bert");
    EXPECT_EQ(gGameMode, STATE_START) << "the name panel's OK does nothing once the e-mail game is set";
    QueueName("Bert", 288, 226);
    EXPECT_TRUE(CheckEmailPlayerName(1));
    // A seat with no name yet takes the one typed.
    QueueName("Dora", 288, 226);
    EXPECT_TRUE(CheckEmailPlayerName(2));
    EXPECT_STREQ(gEmailPlayerNames[2], "Dora");
    // Cancel refuses, and after the e-mail flag was set it leaves everything as it was.
    QueueName("Bert", 320, 226);
    EXPECT_FALSE(CheckEmailPlayerName(1));
    EXPECT_EQ(gEmailGame, 1);
    EXPECT_FALSE(gStartButtons[15].flags & HS_VISIBLE);
    for (int i = 0; i <= 9; i++) EXPECT_TRUE(gStartButtons[i].flags & HS_ENABLED) << i;
}

// Left with Done it goes back to the screen it came from; with Escape too, once a player is at the controls (a
// battle's map: before any player is active the keys wait).
TEST_F(StartScreenTest, TheKeyboardChartOpensAndIsLeftByMouseAndByEscape) {
    Pump();
    ASSERT_EQ(gGameMode, STATE_START);
    for (bool byMouse : {true, false}) {
        SCOPED_TRACE(byMouse ? "Done" : "Escape");
        if (!byMouse) {
            StartBattle("bridgehead");
            ClickThrough(320, 240);
            ASSERT_EQ(gGameMode, STATE_MAP);
        }
        const int32_t from = gGameMode;
        SetGameState(STATE_HELP, true);
        Pump();
        ASSERT_EQ(gGameMode, STATE_HELP);
        Rest();
        const std::string bmp = Screenshot();
        // Every key and label row carries cream lettering; the heading row's spare box stays empty.
        for (int box = 252; box <= 294; box++) {
            const TextBox& b = gTextBoxes[box];
            if (box == 285) {
                EXPECT_EQ(b.x1, -1);
                continue;
            }
            EXPECT_GT(CountColour(bmp, b.x1, b.y1, b.x2, b.y2, 227), 0) << "box " << box;
        }
        if (byMouse) {
            Click(582, 420);
        } else {
            Key(VK_ESCAPE);
        }
        EXPECT_EQ(gGameMode, from);
    }
}

TEST_F(StartScreenTest, TheStartAndHelpScreensLookAsTheirReferencesInEachLanguage) {
    for (const auto& [language, tag] : {std::pair{9, "en"}, std::pair{7, "de"}, std::pair{12, "fr"}}) {
        SCOPED_TRACE(tag);
        UseLanguage(language);
        BackToStart();
        Rest();
        CompareWithReference(std::string("start-start-") + tag + ".bmp", Screenshot());
        SetGameState(STATE_HELP, true);
        Pump();
        Rest();
        CompareWithReference(std::string("start-help-") + tag + ".bmp", Screenshot());
        Key(VK_ESCAPE);
    }
}

TEST_F(StartScreenTest, TheFrenchStartPictureIsFrameTwoAndTheNewBattleButtonHasItsOwn) {
    for (const auto& [language, frame] : {std::pair{9, 0}, std::pair{7, 1}, std::pair{12, 2}}) {
        gLanguage = language;
        EXPECT_EQ(StartPictureFrame(), frame);
    }
    gLanguage = 9;
    ASSERT_TRUE(LoadStartPicture());
    int number = 137;
    ASSERT_EQ(GetButtonShapeSheet(&number), &gStartScreenShapes);
    int w = 0, h = 0;
    GetFrameSize(number, &gStartScreenShapes, &w, &h);
    EXPECT_EQ(w, 25);
    EXPECT_EQ(h, 24);
    EXPECT_EQ(number + gButtonFramePressed, 12);
    GetFrameSize(2, &gStartScreenShapes, &w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
}
}  // namespace

// The quit button ends the real program in order: the settings are written and the end is traced.
TEST(StartScreenProgram, QuitEndsTheProgramInOrder) {
    GameFolder game;
    const std::string trace = game.dir / "trace.txt";
    const std::string script = game.Script("wait 300\nmove 590 442\nwait 50\nclick 590 442\nwait 2000\nhold\n");
    EXPECT_EQ(game.Run({"--headless", "--video=null:script=" + script, "--trace=" + trace}, 30), 0);
    EXPECT_EQ(game.Read("vk2.int").size(), 40u);
    EXPECT_NE(game.Read("trace.txt").find("endgame called"), std::string::npos);
}
