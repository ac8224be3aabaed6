// The replay panel of the main map screen: a turn recorded as the battle is played, then played back with the
// panel's buttons pressed at their screen positions (play to the end of the turn, stop, the next turn), the
// battle on the map the same afterwards.
#include "BattleScreen.h"

#include <cstring>
#include <string>
#include <vector>

#include "net/Messages.h"
#include "net/Replay.h"
#include "saves/SaveGame.h"
#include "screens/MainScreen.h"
#include "shell/Hotspot.h"
#include "world/CompleteMove.h"
#include "world/Move.h"
#include "world/Path.h"

namespace {
std::string BattleState() {
    std::string out;
    for (const auto& player : gUnitTable)
        for (UnitRecord u : player)
            if (u.state) {
                u.mapObject = 0;
                out.append(reinterpret_cast<const char*>(&u), sizeof u);
            }
    out.append(reinterpret_cast<const char*>(&gScenario), sizeof gScenario);
    out.append(reinterpret_cast<const char*>(gPrestige), sizeof gPrestige);
    const uint32_t dice = GetRandomState();
    out.append(reinterpret_cast<const char*>(&dice), sizeof dice);
    return out;
}

struct Played {
    int type;
    int activePlayer;
    int turn;
};
std::vector<Played> gPlayed;
void NotePlayed(int type, bool afterSnapshot) {
    if (type == MSG_END_OF_TURN && !afterSnapshot) return;
    gPlayed.push_back({type, gActivePlayer, gReplayTurn});
}

struct ReplayPanel : BattleScreen {
    int first = -1, second = -1;

    void SetUp() override {
        BattleScreen::SetUp();
        StartBattle("bridgehead");
        // As the scenario selection does once the battle has started.
        NewReplay();
        ToMap();
        first = gActivePlayer;
        MoveSomeUnit();
        Press(12);
        ToMap();
        second = gActivePlayer;
        ASSERT_NE(first, second);
        MoveSomeUnit();
        gPlayed.clear();
        gReplayRecordPlayed = NotePlayed;
        ToggleSidePanel(SIDE_REPLAY);
        Pump();
        ASSERT_TRUE(gOpenPanels & PANEL_REPLAY);
    }
    void TearDown() override {
        gReplayRecordPlayed = nullptr;
        if (gOpenPanels & PANEL_REPLAY) ToggleSidePanel(SIDE_REPLAY);
        Pump();
    }
    static void ToMap() {
        if (gGameMode == STATE_TURN_START) Key(VK_ESCAPE);
        if (gGameMode != STATE_MAP) SetGameState(STATE_MAP, true);
        Pump();
    }
    static void Press(int index) {
        const Hotspot& h = gMainButtons[index];
        Click((h.x1 + h.x2) / 2, (h.y1 + h.y2) / 2);
    }
    static void Queue(int index) {
        const Hotspot& h = gMainButtons[index];
        InputMouseMove((h.x1 + h.x2) / 2, (h.y1 + h.y2) / 2);
        InputMouseButton(false, true);
        InputMouseButton(false, false);
    }
    // The active player's first unit that can go somewhere, chosen and sent to a hex on screen by a click.
    void MoveSomeUnit() {
        for (UnitRecord& u : gUnitTable[gActivePlayer]) {
            if (u.state < 2 || !(u.flags & UNIT_MAY_ACT) || !SetUnitActive(u.player, u.slot, false)) continue;
            ComputeMoveRange(&u, 255, 255);
            for (int y = 0; y < gGameMap.height; y++)
                for (int x = 0; x < gGameMap.width; x++) {
                    int sx = 0, sy = 0;
                    if ((x == u.x && y == u.y) || GetMovePointsAt(0, x, y) == 255 || !HexOnScreen(x, y, &sx, &sy))
                        continue;
                    const int ux = u.x, uy = u.y;
                    Click(sx, sy);
                    if (u.x != ux || u.y != uy) return;
                }
        }
        FAIL() << "no unit of player " << gActivePlayer << " could be moved on screen";
    }
    int Count(int type) const {
        int n = 0;
        for (const Played& p : gPlayed) n += p.type == type;
        return n;
    }
};
}  // namespace

TEST_F(ReplayPanel, PlayShowsTheFirstTurnToItsEndAndPutsTheBattleBack) {
    const std::string before = BattleState();
    const int16_t active = gActivePlayer, unit = gActiveUnit;
    Press(36);
    EXPECT_STREQ(LastReplayRefusal(), "");
    ASSERT_FALSE(gPlayed.empty());
    EXPECT_EQ(gPlayed.front().type, MSG_START);
    EXPECT_EQ(gPlayed.front().activePlayer, first);
    EXPECT_GE(Count(MSG_MOVE_UNIT), 1);
    // Up to the end of the first turn, and no further.
    EXPECT_EQ(gPlayed.back().type, MSG_END_OF_TURN);
    EXPECT_EQ(Count(MSG_END_OF_TURN), 1);
    EXPECT_EQ(gReplayPlaying, 0);
    EXPECT_EQ(gGameMode, STATE_MAP);
    EXPECT_EQ(BattleState(), before);
    EXPECT_EQ(gActivePlayer, active);
    EXPECT_EQ(gActiveUnit, unit);
}

TEST_F(ReplayPanel, StopEndsThePlaybackAfterTheRecordBeingPlayed) {
    const std::string before = BattleState();
    Queue(36);
    Queue(37);
    Pump();
    EXPECT_STREQ(LastReplayRefusal(), "");
    // The start and the one record played while the stop was taken.
    ASSERT_EQ(gPlayed.size(), 2u);
    EXPECT_EQ(gPlayed.front().type, MSG_START);
    EXPECT_EQ(Count(MSG_END_OF_TURN), 0);
    EXPECT_EQ(gReplayPlaying, 0);
    EXPECT_EQ(BattleState(), before);
}

TEST_F(ReplayPanel, NextTurnGoesOnFromTheSavedGameOfTheTurnsEnd) {
    const std::string before = BattleState();
    Queue(36);
    Queue(38);
    Pump();
    EXPECT_STREQ(LastReplayRefusal(), "");
    // After the first record the playback stands at the first end of turn: the second player's move follows.
    ASSERT_GE(gPlayed.size(), 3u);
    EXPECT_EQ(Count(MSG_END_OF_TURN), 0) << "the end of turn was gone to, not played";
    EXPECT_EQ(gPlayed.back().activePlayer, second);
    EXPECT_EQ(gPlayed.back().turn, 1);
    EXPECT_GE(Count(MSG_MOVE_UNIT), 1);
    EXPECT_EQ(gReplayPlaying, 0);
    EXPECT_EQ(BattleState(), before);
}

namespace {
std::vector<int> gModes;
void NoteMode(int type, bool afterSnapshot) {
    if (type == MSG_END_OF_TURN && !afterSnapshot) gModes.push_back(gGameMode);
}
}  // namespace

// A replayed battle that ended on its turn limit: its end shows and goes, the map screen stays (no start screen,
// no campaign step), and the battle being played is the same afterwards.
TEST_F(BattleScreen, AReplayedBattleEndLeavesNothingAndTheMapScreenStays) {
    StartBattle("bridgehead");
    if (gGameMode == STATE_TURN_START) Key(VK_ESCAPE);
    if (gGameMode != STATE_MAP) SetGameState(STATE_MAP, true);
    Pump();
    // Turn 1 is the last: the second player's end of turn ends the battle.
    for (uint8_t& limit : gScenario.turnLimits) limit = 1;
    NewReplay();
    char kept[260];
    MakeWritablePath("before-the-end.sav", kept);
    auto at = [](int index, bool queueOnly) {
        const Hotspot& h = gMainButtons[index];
        InputMouseMove((h.x1 + h.x2) / 2, (h.y1 + h.y2) / 2);
        InputMouseButton(false, true);
        InputMouseButton(false, false);
        if (!queueOnly) Pump();
    };
    // A unit chosen: a record before the first end of turn.
    for (const UnitRecord& u : gUnitTable[gActivePlayer])
        if (u.state >= 2 && SetUnitActive(u.player, u.slot, false)) break;
    at(12, false);
    if (gGameMode == STATE_TURN_START) Key(VK_ESCAPE);
    if (gGameMode != STATE_MAP) SetGameState(STATE_MAP, true);
    Pump();
    ASSERT_TRUE(SaveGameToPath(kept, false, false, false));
    at(12, false);
    ASSERT_EQ(gGameMode, STATE_SCENARIO_END);
    // Back to the battle before its end, on the map, with the replay panel.
    ASSERT_TRUE(LoadGameFromPath(kept, false, false));
    gVictoryResult = 255;
    SetGameState(STATE_MAP, true);
    Pump();
    ToggleSidePanel(SIDE_REPLAY);
    Pump();
    const std::string before = BattleState();
    gModes.clear();
    gReplayRecordPlayed = NoteMode;
    // Play, and at once on to the first end of turn: the playback goes on to the battle's end.
    at(36, true);
    at(38, true);
    Pump();
    gReplayRecordPlayed = nullptr;
    EXPECT_STREQ(LastReplayRefusal(), "");
    ASSERT_EQ(gModes.size(), 1u) << "the battle's end was played";
    EXPECT_EQ(gModes[0], STATE_MAP) << "the replayed battle's end did not leave the map screen";
    EXPECT_EQ(gGameMode, STATE_MAP);
    EXPECT_EQ(BattleState(), before);
    if (gOpenPanels & PANEL_REPLAY) ToggleSidePanel(SIDE_REPLAY);
    Pump();
    PlatDeleteFile(kept);
}
