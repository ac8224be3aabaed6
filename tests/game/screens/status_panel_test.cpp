// The turn-start and scenario-end panels over the map, driven through the game: the battle's start opens the
// turn-start panel, a click goes on, the turn sequence moves the deadlines and ends the battle at the last one.
#include <clocale>
#include <cstring>
#include <string>
#include <vector>

#include "BattleScreen.h"
#include "shell/Hotspot.h"
#include "platform/Clock.h"
#include "net/Replay.h"
#include "saves/Campaign.h"
#include "screens/Campaign.h"
#include "screens/StatusPanel.h"
#include "shell/Draw.h"
#include "shell/Font.h"
#include "shell/Init.h"
#include "shell/Shape.h"
#include "shell/Text.h"
#include "world/CompleteMove.h"
#include "world/Equipment.h"
#include "world/Place.h"
#include "world/RulesPending.h"
#include "world/WorldPending.h"

namespace {
struct StatusPanelScreen : BattleScreen {
    void TearDown() override {
        gNetworkGame = 0;
        gLocalPlayer = 255;
        gIsCampaign = 0;
        gCampaignIx = 0;
        gReplayPlaying = 0;
        if (gLanguage != 9) SwitchLanguage(9);
        if (gStatusPanelShown) SlideStatusPanel();
    }

    // As the game's start picks the language from its command line, then reads that language's texts and font.
    static void SwitchLanguage(int language) {
        gLanguage = 9;
        SetLanguageFromCommandLine(language == 7 ? "1" : language == 12 ? "2" : "");
        if (language == 9) std::setlocale(LC_CTYPE, "C");
        ASSERT_TRUE(InitGlobalText());
        ASSERT_TRUE(LoadFont());
    }

    static std::vector<uint8_t> Screen() {
        std::vector<uint8_t> pixels(640 * 480);
        DrawLockGuard guard(DrawLock());
        EXPECT_TRUE(LockMainBuffer());
        std::memcpy(pixels.data(), gMainBufferWindow.pixels, pixels.size());
        UnlockMainBuffer();
        return pixels;
    }
    static bool SameIn(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int x0, int y0, int x1, int y1) {
        for (int y = y0; y <= y1; y++)
            for (int x = x0; x <= x1; x++)
                if (a[size_t(y) * 640 + size_t(x)] != b[size_t(y) * 640 + size_t(x)]) return false;
        return true;
    }

    // The box as the panel left it is the bare panel with exactly this text printed into it (shadow 0, ink 19).
    static void ExpectBoxShows(int box, const std::string& text) {
        const TextBox& b = gTextBoxes[box];
        const std::vector<uint8_t> shown = Screen();
        RepaintTextBox(box);
        const std::vector<uint8_t> bare = Screen();
        PrintTextBox(box, 0, 19, "%s", text.c_str());
        const std::vector<uint8_t> expected = Screen();
        EXPECT_FALSE(SameIn(shown, bare, b.x1, b.y1, b.x2, b.y2)) << "box " << box << " is empty";
        EXPECT_TRUE(SameIn(shown, expected, b.x1, b.y1, b.x2, b.y2)) << "box " << box << " does not read " << text;
    }

    // The scenario end's panel as it should stand: the plate's `frame` at (40, 303) and the one line centred on
    // x 320 at y 340 over its band.
    static void ExpectWinnerLine(const std::string& text, int frame = 1) {
        const std::vector<uint8_t> shown = Screen();
        {
            DrawLockGuard guard(DrawLock());
            const RasterPane plate{&gMainBufferWindow, 40, 303, 599, 438};
            ASSERT_TRUE(DrawShapeFrame(&plate, &gTurnPlateShapes, frame, 0, 0));
        }
        const int x = 320 - GetTextWidth(text.c_str()) / 2;
        SetTextColour(0);
        PrintTextAt(x + 1, 341, &gScreenPane, "%s", text.c_str());
        SetTextColour(232);
        PrintTextAt(x, 340, &gScreenPane, "%s", text.c_str());
        EXPECT_TRUE(SameIn(shown, Screen(), 40, 303, 599, 438))
            << "the panel is not plate " << frame << " reading " << text;
    }

    static void ExpectDeadlines(const char* brilliant, const char* normal, const char* minor) {
        ExpectBoxShows(225, "Brilliant Victory");
        ExpectBoxShows(226, "Victory");
        ExpectBoxShows(227, "Minor Victory");
        ExpectBoxShows(228, brilliant);
        ExpectBoxShows(229, normal);
        ExpectBoxShows(230, minor);
    }

    // A click on the map where the panel leaves it (and on the arrival notice the map may show next).
    static void ClickPanel() { ClickThrough(320, 150); }
    // The end-turn button of the map screen.
    static void EndTurn() {
        const Hotspot& b = gMainButtons[12];
        Click((b.x1 + b.x2) / 2, (b.y1 + b.y2) / 2);
    }
    // Plays on (every player ending at once) until the turn-start panel of player 0 at `turn` is up.
    static void PlayToTurn(int turn) {
        while (gTurn < turn || gActivePlayer != 0) {
            ASSERT_EQ(gGameMode, STATE_TURN_START);
            ClickPanel();
            ASSERT_EQ(gGameMode, STATE_MAP);
            EndTurn();
        }
        ASSERT_EQ(gGameMode, STATE_TURN_START);
    }
    // A reinforcement of the player made a unit that waits off the map from the start.
    static void MakeReserveUnit(int player) {
        for (UnitRecord& u : gUnitTable[player])
            if (u.state == 1 && u.arrivalTurn > 1) {
                u.arrivalTurn = 0;
                return;
            }
        FAIL() << "player " << player << " has no later reinforcement";
    }
    static void OwnVictoryHexes(int side, int player) {
        for (int i = 0; i < gVictoryHexCount[side]; i++) {
            ScenarioHex& h = gScenario.hexes[gVictoryHexes[side][i].vhY][gVictoryHexes[side][i].vhX];
            h.bits = (h.bits & ~uint32_t(HEX_OWNER_MASK)) | (uint32_t(player + 1) << HEX_OWNER_SHIFT);
        }
    }
};
}  // namespace

TEST_F(StatusPanelScreen, TheBattlesStartShowsTheTurnPanelWithTheBattleAsItStands) {
    StartBattle("bridgehead");
    ASSERT_EQ(gGameMode, STATE_TURN_START);
    EXPECT_TRUE(gStatusPanelShown);
    EXPECT_TRUE(gTurnStartDeploy);
    // The map window ends where the panel begins.
    EXPECT_EQ(gViewRect.bottom, 302);
    // Bridgehead on the Meuse: player 0 is Germany, 14 May 1940, fair weather, deadlines at turns 8, 10 and 12.
    ExpectBoxShows(221, "Bridgehead on the Meuse");
    ExpectBoxShows(222, "Germany Turn 1");
    ExpectBoxShows(223, "Tuesday, May 14, 1940");
    ExpectBoxShows(224, "Weather : Fair");
    ExpectDeadlines("8 turns", "10 turns", "12 turns");
    // A click anywhere: the map of the first player, the panel gone and the map window whole again.
    ClickPanel();
    EXPECT_EQ(gGameMode, STATE_MAP);
    EXPECT_FALSE(gStatusPanelShown);
    EXPECT_EQ(gViewRect.bottom, 438);
    // The next player's turn opens the panel with its own country.
    EndTurn();
    ASSERT_EQ(gGameMode, STATE_TURN_START);
    EXPECT_EQ(gActivePlayer, 1);
    ExpectBoxShows(222, "France Turn 1");
    // Escape goes on as a click does.
    Key(VK_ESCAPE);
    EXPECT_EQ(gGameMode, STATE_MAP);
}

TEST_F(StatusPanelScreen, TheDeadlinesCountDownToThisTurnThenShowAsPassed) {
    StartBattle("bridgehead");
    PlayToTurn(8);
    ExpectDeadlines("Deadline reached this turn", "3 turns", "5 turns");
    PlayToTurn(9);
    ExpectDeadlines("-", "2 turns", "4 turns");
    ExpectBoxShows(222, "Germany Turn 9");
    // A limit of 0 names no deadline: it reads as passed (the panel shown again from the options panel).
    ClickPanel();
    gScenario.turnLimits[1] = 0;
    ShowTurnInfoPanel();
    ExpectDeadlines("-", "-", "4 turns");
    gScenario.turnLimits[1] = 10;
    PlayToTurn(12);
    ExpectDeadlines("-", "-", "Deadline reached this turn");
    // Turn 13 dawns past the last deadline: the battle is decided and the scenario-end panel comes up in its place.
    ClickPanel();
    EndTurn();
    ClickPanel();
    EndTurn();
    ASSERT_EQ(gGameMode, STATE_SCENARIO_END);
    EXPECT_TRUE(gStatusPanelShown);
    // Axis (player 0) did not hold its victory hexes in time: the result is the axis side's defeat.
    EXPECT_EQ(gVictoryResult, RESULT_LOST);
    EXPECT_EQ(gVictorySide, 0);
    ExpectWinnerLine("Axis Defeat");
    // Outside a campaign a click returns to the start screen.
    ClickPanel();
    EXPECT_EQ(gGameMode, STATE_START);
    EXPECT_FALSE(gStatusPanelShown);
}

TEST_F(StatusPanelScreen, TheScenarioEndsButtonLeavesThePanelToLookAtTheMap) {
    StartBattle("bridgehead");
    // The allies hold every victory hex of theirs on the first turn: they win brilliantly.
    OwnVictoryHexes(1, 1);
    ShowScenarioEnd();
    ASSERT_EQ(gGameMode, STATE_SCENARIO_END);
    EXPECT_EQ(gVictoryResult, RESULT_BRILLIANT);
    ExpectWinnerLine("Allies Brilliant Victory");
    Click(621, 432);
    EXPECT_EQ(gGameMode, STATE_MAP_AFTER_END);
    EXPECT_FALSE(gStatusPanelShown);
    EXPECT_EQ(gViewRect.bottom, 438);
    // From the map after the end, leaving goes where the panel would have gone.
    LeaveScenarioEndMap();
    EXPECT_EQ(gGameMode, STATE_START);
}

TEST_F(StatusPanelScreen, OverTheFullScreenMapThePanelAppearsAndGoesWithoutSliding) {
    StartBattle("bridgehead");
    ClickPanel();
    const ViewRect before = gViewRect;
    gFullScreenMap = 1;
    ShowTurnInfoPanel();
    EXPECT_EQ(gGameMode, STATE_TURN_START);
    EXPECT_TRUE(gStatusPanelShown);
    EXPECT_EQ(gViewRect.bottom, before.bottom);
    ExpectBoxShows(222, "Germany Turn 1");
    ClickPanel();
    EXPECT_EQ(gGameMode, STATE_MAP);
    EXPECT_FALSE(gStatusPanelShown);
    EXPECT_EQ(gViewRect.bottom, before.bottom);
    gFullScreenMap = 0;
}

TEST_F(StatusPanelScreen, AtTurnOneWaitingUnitsAreDeployedFirst) {
    StartBattle("bridgehead");
    MakeReserveUnit(0);
    gDeployFromTurnStart = 0;
    ClickPanel();
    EXPECT_EQ(gGameMode, STATE_DEPLOY);
    EXPECT_EQ(gDeployFromTurnStart, 1);
    EXPECT_EQ(gPlaceCount, 1);
    gDeployFromTurnStart = 0;
}

TEST_F(StatusPanelScreen, WaitingUnitsGoToTheMapWhenTheyAreNotThisTurnOnesToDeploy) {
    struct Case {
        const char* situation;
        void (*arrange)();
    } cases[] = {
        {"the panel opened again from the options panel",
         [] {
             ClickPanel();
             ShowTurnInfoPanel();
         }},
        {"a network game whose active player is another machine's",
         [] {
             gNetworkGame = 1;
             gLocalPlayer = 1;
         }},
        {"the active player played by the computer", [] { gPlayerSlots[0].computer = 1; }},
    };
    for (const Case& c : cases) {
        StartBattle("bridgehead");
        MakeReserveUnit(0);
        c.arrange();
        ASSERT_EQ(gGameMode, STATE_TURN_START) << c.situation;
        EXPECT_TRUE(gStatusPanelShown) << c.situation;
        gDeployFromTurnStart = 0;
        const bool computer = gPlayerSlots[0].computer;
        ClickPanel();
        // On the map the computer plays its whole turn at once and ends it: the next player's panel is up.
        EXPECT_EQ(gGameMode, computer ? STATE_TURN_START : STATE_MAP) << c.situation;
        EXPECT_EQ(gActivePlayer, computer ? 1 : 0) << c.situation;
        EXPECT_EQ(gDeployFromTurnStart, 0) << c.situation;
        gNetworkGame = 0;
        gLocalPlayer = 255;
        gPlayerSlots[0].computer = 0;
    }
    // At a later turn the waiting units stay for the deploy button.
    StartBattle("bridgehead");
    PlayToTurn(2);
    MakeReserveUnit(0);
    ClickPanel();
    EXPECT_EQ(gGameMode, STATE_MAP);
}

TEST_F(StatusPanelScreen, ACampaignGoesOnWithPlayerZerosOutcome) {
    // A campaign of five blocks whose every outcome ends it lost: the brancher's record of the finished block
    // shows what it was given, and nothing more is loaded.
    const CampaignImage saved = gCampaignImage;
    auto campaign = [] {
        std::memset(&gCampaignImage, 0, sizeof gCampaignImage);
        gCampaignImage.blockCount = 5;
        for (CampaignBlock& b : gCampaignImage.blocks) {
            std::snprintf(b.scenario, sizeof b.scenario, "%s", "bridgehead.scn");
            for (auto& branches : b.branches) branches[0].target = kCampaignLost;
        }
        std::memset(gCampaignState, 0, sizeof gCampaignState);
        std::memset(gDossiers, 0, sizeof gDossiers);
    };
    auto given = [](int block) {
        int calls = 0;
        for (int g = 0; g < 4; g++) calls += gDossiers[0].resultCounts[g];
        return std::to_string(calls) + " call, block " + std::to_string(GetCampaignState().visited[block]) +
               ", outcome " + std::to_string(GetCampaignState().lastOutcome[block]);
    };
    struct Case {
        int winningSide;  // -1: the last deadline passes
        int outcome;
    } cases[] = {{0, RESULT_BRILLIANT}, {1, RESULT_LOST}, {-1, RESULT_LOST}};
    for (const Case& c : cases) {
        // A campaign battle after the first would start with the roster: this one is under way.
        gIsCampaign = 0;
        StartBattle("bridgehead");
        gIsCampaign = 1;
        gCampaignIx = 4;
        campaign();
        if (c.winningSide >= 0) {
            OwnVictoryHexes(c.winningSide, c.winningSide);
            ShowScenarioEnd();
        } else {
            PlayToTurn(12);
            ClickPanel();
            EndTurn();
            ClickPanel();
            EndTurn();
        }
        ASSERT_EQ(gGameMode, STATE_SCENARIO_END) << c.winningSide;
        // A campaign reports every result as player 0's.
        EXPECT_EQ(gVictorySide, 0) << c.winningSide;
        ClickPanel();
        EXPECT_EQ(given(4), "1 call, block 1, outcome " + std::to_string(c.outcome)) << c.winningSide;
        EXPECT_EQ(gDossiers[0].resultCounts[c.outcome], 1) << c.winningSide;
        EXPECT_EQ(gGameMode, STATE_START) << "the campaign ended lost";
    }
    // The end-turn button on the map after the end gives the brancher the same outcome.
    gIsCampaign = 0;
    StartBattle("bridgehead");
    gIsCampaign = 1;
    gCampaignIx = 2;
    campaign();
    OwnVictoryHexes(0, 0);
    ShowScenarioEnd();
    Click(621, 432);
    ASSERT_EQ(gGameMode, STATE_MAP_AFTER_END);
    EXPECT_EQ(given(2), "0 call, block 0, outcome 0");
    LeaveScenarioEndMap();
    EXPECT_EQ(given(2), "1 call, block 1, outcome 0");
    EXPECT_EQ(gDossiers[0].resultCounts[RESULT_BRILLIANT], 1);
    gCampaignImage = saved;
}

TEST_F(StatusPanelScreen, DuringReplayPlaybackThePanelGoesOnByItselfAfterASecond) {
    StartBattle("bridgehead");
    ClickPanel();
    gReplayPlaying = 1;
    const uint32_t before = PlatTime();
    if (EndPlayerTurn(true) == -1) StartNewTurn(1, true);
    EXPECT_GE(PlatTime() - before, 1000u);
    EXPECT_EQ(gActivePlayer, 1);
    EXPECT_EQ(gGameMode, STATE_MAP);
    EXPECT_FALSE(gStatusPanelShown);
}

TEST_F(StatusPanelScreen, ThePanelSpeaksTheGamesLanguage) {
    struct Case {
        int language;
        const char *country, *date, *weather, *label, *value;
    } cases[] = {
        {7, "Deutschland Zug 1", "Dienstag, 14. Mai 1940", "Wetter : Klar", "Gl\xE4nzender Sieg", "8 Z\xFCge"},
        {12, "Allemagne Tour 1", "mardi 14 mai 1940", "M\xE9t\xE9o : Beau",
         "Victoire \xE9"
         "clatante",
         "8 tours"},
    };
    for (const Case& c : cases) {
        SwitchLanguage(c.language);
        StartBattle("bridgehead");
        ASSERT_EQ(gGameMode, STATE_TURN_START);
        ExpectBoxShows(222, c.country);
        ExpectBoxShows(223, c.date);
        ExpectBoxShows(224, c.weather);
        ExpectBoxShows(225, c.label);
        ExpectBoxShows(228, c.value);
        ClickPanel();
    }
}

TEST_F(StatusPanelScreen, TakingTheLastVictoryHexEndsTheBattleWithTheTakersVictory) {
    StartBattle("bridgehead");
    ClickPanel();
    ASSERT_EQ(gGameMode, STATE_MAP);
    // Axis holds every victory hex of its list but one; an infantry unit stands next to that one.
    OwnVictoryHexes(0, 0);
    const VictoryHex last = gVictoryHexes[0][gVictoryHexCount[0] - 1];
    ScenarioHex& target = gScenario.hexes[last.vhY][last.vhX];
    target.bits = (target.bits & ~uint32_t(HEX_OWNER_MASK)) | (2u << HEX_OWNER_SHIFT);
    int player = -1, slot = -1;
    ASSERT_FALSE(GetUnitAtHex(last.vhX, last.vhY, false, true, &player, &slot)) << "the hex is taken";
    UnitRecord* taker = nullptr;
    for (UnitRecord& u : gUnitTable[0])
        if (u.state >= 2 && GetUnitClass(&u) == CLASS_INFANTRY && !u.embarkedTransport) {
            taker = &u;
            break;
        }
    ASSERT_NE(taker, nullptr);
    bool placed = false;
    for (int d : kHexNeighbourDirs) {
        int16_t x = last.vhX, y = last.vhY;
        if (!GetNeighbourHex(d, &x, &y) || !IsHexOpenForPlacing(x, y, taker)) continue;
        ASSERT_TRUE(PickUpUnit(taker, true));
        ASSERT_TRUE(PlaceUnit(x, y, taker, true, false, true));
        placed = true;
        break;
    }
    ASSERT_TRUE(placed);
    ASSERT_TRUE(SetUnitActive(0, taker->slot, true));
    ASSERT_EQ(gVictoryResult, RESULT_UNDECIDED);
    // The move a map click makes: on arrival the hex is taken and the side's hold is complete on turn 1.
    ASSERT_TRUE(MoveUnitComplete(taker, last.vhX, last.vhY, false));
    Pump();
    ASSERT_EQ(gGameMode, STATE_SCENARIO_END);
    EXPECT_TRUE(gStatusPanelShown);
    EXPECT_EQ(gVictoryResult, RESULT_BRILLIANT);
    EXPECT_EQ(gVictorySide, 0);
    ExpectWinnerLine("Axis Brilliant Victory");
    ClickPanel();
    EXPECT_EQ(gGameMode, STATE_START);
}

TEST_F(StatusPanelScreen, TheScenarioEndHasAPlateOfItsOwnAndOlderSheetsShowTheTurnPlate) {
    StartBattle("bridgehead");
    const ShapeSheet loaded = gTurnPlateShapes;
    // The turn plate of the loaded sheet, as a frame of its own.
    std::vector<uint8_t> pixels(560 * 136, 255);
    RasterWindow window{pixels.data(), 559, 135, 0, 0};
    const RasterPane pane{&window, 0, 0, 559, 135};
    ASSERT_TRUE(DrawShapeFrame(&pane, &loaded, 0, 0, 0));
    const std::vector<uint8_t> turnPlate = EncodeShapeBlock(pixels.data(), 560, 136, 560, 255, 0, 0);
    const uint8_t filler = 220;
    struct Case {
        const char* sheet;
        std::vector<std::vector<uint8_t>> frames;  // empty: the data set's own
        int shown;
    } cases[] = {
        {"the data set's sheet", {}, 1},
        {"an older sheet of one frame", {turnPlate}, 0},
        {"an older sheet whose frame 1 is a one-pixel filler",
         {turnPlate, EncodeShapeBlock(&filler, 1, 1, 1, 255, 0, 0)},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet);
        std::vector<uint8_t> file;
        if (!c.frames.empty()) {
            file = BuildShapeFile(c.frames);
            gTurnPlateShapes =
                ShapeSheet{file.data(), GetShapeCount(file.data(), int32_t(file.size())), int32_t(file.size())};
        }
        StartBattle("bridgehead");
        Move(320, 150);
        OwnVictoryHexes(1, 1);
        ShowScenarioEnd();
        ASSERT_EQ(gGameMode, STATE_SCENARIO_END);
        ExpectWinnerLine("Allies Brilliant Victory", c.shown);
        ClickPanel();
        EXPECT_EQ(gGameMode, STATE_START);
        gTurnPlateShapes = loaded;
    }
}
