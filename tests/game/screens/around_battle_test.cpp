// A person's way through the screens around a battle, with the mouse and keys at screen positions from the
// start screen on: a new battle of the default two-player scenario with a computer seat and a raised prestige
// percentage, a unit bought, upgraded and sold, one bought and deployed, picked up again and placed elsewhere,
// the roster, the inspection and the dossier opened and left, the help from the options panel, the battle played
// to its end and back on the start screen, and a second battle started from there.
#include <cstring>

#include "BattleScreen.h"
#include "screens/Deploy.h"
#include "screens/Dossier.h"
#include "screens/Inspect.h"
#include "screens/Purchase.h"
#include "screens/Roster.h"
#include "screens/ScenarioSelect.h"
#include "screens/StartScreen.h"
#include "shell/Hotspot.h"
#include "world/Equipment.h"
#include "world/Place.h"
#include "world/RulesPending.h"

namespace {
struct AroundBattle : BattleScreen {
    static void Press(const Hotspot& h) { Click((h.x1 + h.x2) / 2, (h.y1 + h.y2) / 2); }
    static int RowOf(const char* fileName) {
        for (int i = 0; i < gNumScenarios; ++i)
            if (gScenarioList[i].fileName && std::strcmp(gScenarioList[i].fileName, fileName) == 0) return i;
        return -1;
    }
    // From the start screen's new-battle button through the selection: the second seat is the computer's.
    static void NewBattle(const char* file, int prestigeSteps) {
        ASSERT_EQ(gGameMode, STATE_START);
        Press(gStartButtons[0]);
        ASSERT_EQ(gGameMode, STATE_SCEN_SELECT);
        const int row = RowOf(file);
        ASSERT_GE(row, 0);
        ASSERT_LT(row, 8);
        Press(gScenarioSelectButtons[row]);
        Press(gScenarioSelectButtons[17]);  // the second seat: computer
        for (int k = 0; k < prestigeSteps; k++) Press(gScenarioSelectButtons[9]);
        Press(gScenarioSelectButtons[21]);
    }
    static int Waiting(int player) {
        int n = 0;
        for (const UnitRecord& u : gUnitTable[player]) n += u.state == 1 && u.arrivalTurn == 0;
        return n;
    }
};

TEST_F(AroundBattle, FromTheStartScreenThroughTheScreensAroundABattleAndIntoAnother) {
    SetGameState(STATE_START, true);
    Pump();
    NewBattle("bridgehead.scn", 2);
    ASSERT_EQ(gActivePlayer, 0);
    EXPECT_TRUE(gPlayerSlots[1].computer);
    EXPECT_EQ(gPrestigeIncomePercent[0], 150);
    ASSERT_EQ(gGameMode, STATE_TURN_START);
    ClickThrough(320, 240);
    ASSERT_EQ(gGameMode, STATE_MAP);

    // Purchase: buy the dearest tank, sell it again from the unit list, then buy one to deploy.
    gPrestige[0] = 6000;
    Press(gMainButtons[3]);
    ASSERT_EQ(gGameMode, STATE_PURCHASE);
    Press(gPurchaseButtons[10]);
    Press(gPurchaseButtons[17]);
    const uint16_t afterBuy = gPrestige[0];
    EXPECT_LT(afterBuy, 6000);
    const int bought = gPlaceTable[gPlaceCount - 1].slot;
    EXPECT_EQ(+GetUnit(0, bought)->state, 1);
    EXPECT_EQ(Waiting(0), gPlaceCount);

    // Back leaves for deployment, where the bought unit waits: place it, pick it up, place it elsewhere.
    Press(gPurchaseButtons[58]);
    ASSERT_EQ(gGameMode, STATE_DEPLOY);
    ASSERT_GE(gPlaceSelected, 0);
    UnitRecord* placed = GetUnit(0, gPlaceSelected);
    std::vector<std::pair<int, int>> open;
    for (int y = 1; y < gGameMap.height - 1; y++)
        for (int x = 1; x < gGameMap.width - 1; x++) {
            int sx = 0, sy = 0;
            if (HexOnScreen(x, y, &sx, &sy) && sx < gViewRect.right - 20 && sy < gViewRect.bottom - 20 &&
                CanPlaceUnitAt(x, y, placed))
                open.push_back({x, y});
        }
    ASSERT_GE(open.size(), 2u);
    int sx = 0, sy = 0;
    HexOnScreen(open[0].first, open[0].second, &sx, &sy);
    Click(sx, sy);
    EXPECT_EQ(+placed->state, 2);
    Click(sx, sy);
    EXPECT_EQ(+placed->state, 1) << "picked up again";
    HexOnScreen(open[1].first, open[1].second, &sx, &sy);
    Click(sx, sy);
    EXPECT_EQ(+placed->x, open[1].first);
    EXPECT_EQ(+placed->y, open[1].second);
    Press(gDeployButtons[7]);
    ASSERT_EQ(gGameMode, STATE_MAP);

    // The roster: pick the first unit, inspect it and come back, then the dossier and back, then leave.
    Press(gMainButtons[5]);
    ASSERT_EQ(gGameMode, STATE_ROSTER);
    Press(gRosterButtons[16]);
    EXPECT_GE(gRosterSelected, 0);
    Press(gRosterButtons[33]);
    ASSERT_EQ(gGameMode, STATE_INSPECT);
    EXPECT_EQ(gInspectUnitPtr, GetUnit(0, gRosterSelected));
    Key(VK_ESCAPE);
    ASSERT_EQ(gGameMode, STATE_ROSTER);
    Press(gRosterButtons[32]);
    ASSERT_EQ(gGameMode, STATE_DOSSIER);
    Key(VK_ESCAPE);
    ASSERT_EQ(gGameMode, STATE_ROSTER);
    Press(gRosterButtons[40]);
    ASSERT_EQ(gGameMode, STATE_MAP);

    // The help from the options panel, and back.
    Press(gMainButtons[10]);
    Press(gMainButtons[15]);
    ASSERT_EQ(gGameMode, STATE_HELP);
    Key(VK_ESCAPE);
    ASSERT_EQ(gGameMode, STATE_MAP);
    Press(gMainButtons[19]);

    // The battle to its end: the computer's turns run by themselves; the end panel leads to the start screen.
    for (int guard = 0; guard < 60 && gGameMode != STATE_SCENARIO_END; guard++) {
        // The computer's own panel is clicked away too; only a person's turn may open the arrival notice.
        if (gGameMode == STATE_TURN_START) {
            if (IsComputerPlayer(gActivePlayer))
                Click(320, 240);
            else
                ClickThrough(320, 240);
        }
        if (gGameMode == STATE_DEPLOY) Press(gDeployButtons[7]);
        // Shift+E ends the turn as the button does, without a mouse release landing on the next panel.
        if (gGameMode == STATE_MAP) {
            InputKey(VK_SHIFT, true, false);
            Key('E');
            InputKey(VK_SHIFT, false, false);
            Pump();
        }
    }
    ASSERT_EQ(gGameMode, STATE_SCENARIO_END);
    Click(320, 240);
    ASSERT_EQ(gGameMode, STATE_START);

    // Another battle from the start screen.
    NewBattle("steppe.scn", 0);
    EXPECT_EQ(gTurn, 1);
    ASSERT_EQ(gGameMode, STATE_TURN_START);
    ClickThrough(320, 240);
    EXPECT_TRUE(gGameMode == STATE_MAP || gGameMode == STATE_DEPLOY);
}
}  // namespace
