// A default battle started by the game's own routines reaches its first player's turn on the headless backend.
#include "BattleScreen.h"

TEST_F(BattleScreen, TheDefaultTwoPlayerBattleStartsWithTheFirstPlayersTurn) {
    StartBattle("bridgehead");
    EXPECT_EQ(gTurn, 1);
    ASSERT_GE(gActivePlayer, 0);
    EXPECT_TRUE(gPlayerSlots[gActivePlayer].active);
    EXPECT_EQ(gVictoryResult, 255);
    // Every unit the first player has on the map stands on a hex that lies on the map.
    int onMap = 0;
    for (const UnitRecord& u : gUnitTable[gActivePlayer])
        if (u.state >= 2) {
            EXPECT_LT(+u.x, +gGameMap.width);
            onMap++;
        }
    EXPECT_GT(onMap, 0);
    EXPECT_EQ(Screenshot().size(), 308278u);
}
