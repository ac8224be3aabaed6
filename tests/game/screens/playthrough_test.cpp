// A person plays the default two-player battle with the mouse and the keys at screen positions: a unit is
// selected and moved along its shaded range, another attacks with the prediction shown by the hover, the unit
// panel resupplies a unit, keyboard commands act, and both players end their turns through the turn-start panel
// until the scenario-end panel shows the result. The same run plays in a real window under a virtual X server
// (VK_BATTLE_VIDEO=sdl, see this folder's CMakeLists.txt).
#include <cstring>

#include "BattleScreen.h"
#include "screens/MainScreen.h"
#include "screens/StatusPanel.h"
#include "screens/UnitPanel.h"
#include "shell/Cursor.h"
#include "shell/Font.h"
#include "view/Shading.h"
#include "world/Equipment.h"
#include "world/Move.h"
#include "world/RulesPending.h"

namespace {
struct PlayThrough : BattleScreen {
    // The centre of a main-screen button's rectangle.
    static void Press(int button) {
        const Hotspot& b = gMainButtons[button];
        Click((b.x1 + b.x2) / 2, (b.y1 + b.y2) / 2);
    }
    static void ClickHex(int column, int row, bool right = false) {
        int x = 0, y = 0;
        ASSERT_TRUE(HexOnScreen(column, row, &x, &y)) << column << "," << row << " is not in the map window";
        Click(x, y, right);
    }
    static void HoverHex(int column, int row) {
        int x = 0, y = 0;
        ASSERT_TRUE(HexOnScreen(column, row, &x, &y)) << column << "," << row << " is not in the map window";
        Move(x, y);
    }
    // Through the turn-start panel to the map, as a click anywhere does.
    static void ContinueToMap() {
        ASSERT_EQ(gGameMode, STATE_TURN_START);
        ClickThrough(320, 240);
        ASSERT_EQ(gGameMode, STATE_MAP);
    }
    static int Logged(int type) {
        int n = 0;
        for (int i = 0; i < gRuleMessageCount; i++) n += gRuleMessages[i].type == type;
        return n;
    }
};

TEST_F(PlayThrough, APersonPlaysTheDefaultBattleToItsEnd) {
    StartBattle("bridgehead");
    ASSERT_EQ(gActivePlayer, 0);
    ContinueToMap();
    ClearRuleMessages();

    // Select an infantry unit and move it one hex east, inside its shaded range.
    UnitRecord* mover = GetUnit(0, 2);
    ASSERT_EQ(+mover->x, 9);
    ASSERT_EQ(+mover->y, 6);
    CentreViewOnHex(9, 6);
    Pump();
    ClickHex(9, 6);
    ASSERT_EQ(gActiveUnit, 2) << "the click on the unit selected it";
    EXPECT_LT(GetMovePointsAt(0, 10, 6), 255) << "the hex east of it lies in its range";
    ClickHex(10, 6);
    EXPECT_EQ(+mover->x, 10);
    EXPECT_EQ(+mover->y, 6);
    EXPECT_EQ(Logged(1), 1) << "the move went out as one message";

    // The infantry at 9,3 attacks the enemy infantry next to it at 8,3; the hover shows the prediction first.
    UnitRecord* attacker = GetUnit(0, 1);
    UnitRecord* defender = GetUnit(1, 0);
    ASSERT_EQ(GetHexDistance(attacker->x, attacker->y, defender->x, defender->y), 1);
    CentreViewOnHex(9, 3);
    Pump();
    ClickHex(9, 3);
    ASSERT_EQ(gActiveUnit, 1);
    const uint8_t before[2] = {attacker->strength, defender->strength};
    HoverHex(8, 3);
    EXPECT_EQ(gCursorShape, 1) << "the attack cursor with the predicted losses";
    EXPECT_EQ(+attacker->strength, before[0]) << "a prediction changes nothing";
    EXPECT_EQ(+defender->strength, before[1]);
    ClickHex(8, 3);
    EXPECT_LT(attacker->strength + defender->strength, before[0] + before[1]) << "the attack cost someone";
    EXPECT_TRUE(attacker->flags & UNIT_ATTACKED);

    // Keyboard commands: the next unit, the hex grid on and off, the air layer and back.
    const int16_t was = gActiveUnit;
    Key('N');
    EXPECT_NE(gActiveUnit, was);
    const uint8_t grid = gHexGridOn;
    Key('7');
    EXPECT_NE(gHexGridOn, grid);
    Key('7');
    EXPECT_EQ(gHexGridOn, grid);
    Key('A');
    EXPECT_EQ(gAirLayer, 1);
    Key('A');
    EXPECT_EQ(gAirLayer, 0);

    // End the turn; the second player's turn starts with its panel.
    Press(12);
    ASSERT_EQ(gActivePlayer, 1);
    ContinueToMap();
    Press(12);
    ASSERT_EQ(gActivePlayer, 0);
    ASSERT_EQ(gTurn, 2);
    ContinueToMap();

    // Turn 2: the unit that moved has used fuel; its panel (right click) resupplies it.
    ASSERT_LT(+mover->fuel, 50);
    const uint8_t fuel = mover->fuel;
    CentreViewOnHex(mover->x, mover->y);
    Pump();
    ClickHex(mover->x, mover->y, true);
    ASSERT_EQ(gGameMode, STATE_UNIT_INFO);
    ASSERT_EQ(gInfoPanelUnit, mover);
    Click(303, 396);  // resupply
    EXPECT_GT(+mover->fuel, fuel);
    EXPECT_EQ(gGameMode, STATE_MAP) << "the panel closed after the command";

    // Both players end their turns until the last deadline has passed and the battle is decided.
    for (int guard = 0; guard < 40 && gGameMode != STATE_SCENARIO_END; guard++) {
        if (gGameMode == STATE_TURN_START) ClickThrough(320, 240);
        if (gGameMode == STATE_MAP) Press(12);
    }
    ASSERT_EQ(gGameMode, STATE_SCENARIO_END);
    EXPECT_NE(gVictoryResult, 255);
    EXPECT_TRUE(gStatusPanelShown);
    Click(320, 240);
    EXPECT_EQ(gGameMode, STATE_START) << "outside a campaign the start screen follows";
}
}  // namespace
