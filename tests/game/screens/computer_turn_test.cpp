// The computer's first turn of the default two-player scenario on the map screen: the computer holds the first
// seat and a person the second; the main loop plays the computer's turn once its turn-start panel is gone, and
// the person then finds the map as the computer left it, shown whole-screen without the fog of war, compared
// with the committed picture: the units it bought on its supply sources, the front it moved and fought at.
#include <cstring>

#include "BattleScreen.h"
#include "ai/Ai.h"
#include "platform/Clock.h"
#include "shell/Font.h"
#include "shell/Hotspot.h"
#include "world/Supply.h"
#include "../ReferencePicture.h"

namespace {
struct ComputerTurn : BattleScreen {
    struct Seen {
        uint8_t state[kMaxUnits];
        uint16_t x[kMaxUnits], y[kMaxUnits];
    };
    static Seen Look(int player) {
        Seen s{};
        for (int i = 0; i < kMaxUnits; i++) {
            const UnitRecord& u = gUnitTable[player][i];
            s.state[i] = u.state, s.x[i] = u.x, s.y[i] = u.y;
        }
        return s;
    }
};

TEST_F(ComputerTurn, TheComputerBuysPlacesAndMovesOnItsFirstTurnAndThePersonSeesTheMapItLeft) {
    // The computer's attacks seed their dice from the calendar, and its idle-unit counts live as long as the
    // program: the battle starts on the same second of the virtual clock and with the counts of a program just
    // started, whatever ran before it here. The clock goes forward only, and less than half its range, so that
    // no wait already due reads as one far ahead.
    PlatClockAdvance(uint32_t(1000000000u - PlatTime()));
    std::memset(gIdleUnitCounts, 0, sizeof gIdleUnitCounts);
    gViewSide = 2;
    SetSeed(1997, __LINE__, __FILE__);
    char path[260];
    MakeScenarioPath("bridgehead.scn", path);
    ASSERT_EQ(LoadScenario(path, false, true), 1);
    // As the scenario selection leaves it: the first seat the computer's, the second a person's at this machine,
    // with the first seat's prestige raised to three times the schedule (the first turn's plain income buys
    // nothing the computer's price test accepts).
    for (int p = 0; p < 4; p++) gPrestige[p] = 0, gPrestigeIncomePercent[p] = 100;
    gPrestigeIncomePercent[0] = 300;
    gPlayerSlots[0].computer = 1;
    gPlayerSlots[1].computer = 0;
    gNetworkGame = 0;
    gLocalPlayer = 1;
    gFogOfWar = 0;
    gMapScrollX = gMapScrollY = 0;
    gMapMoved = 1;
    StartGame(true);
    Pump();
    ASSERT_EQ(gActivePlayer, 0);
    ASSERT_EQ(gGameMode, STATE_TURN_START);
    const uint16_t prestige = gPrestige[0];
    ASSERT_GT(prestige, 0);
    const Seen before = Look(0);

    // The computer's panel goes; the next pass of the main loop plays its whole turn and ends it.
    Click(320, 240);
    Pump();
    ASSERT_EQ(gTurn, 1);
    ASSERT_EQ(gActivePlayer, 1);
    const Seen after = Look(0);
    int bought = 0, moved = 0, spent = 0;
    for (int i = 0; i < kMaxUnits; i++) {
        if (before.state[i] == 0 && after.state[i] >= 2) {
            const UnitRecord& u = gUnitTable[0][i];
            bought++;
            spent += GetPurchaseCost(u.ownEquipment, u.organicTransport, 1);
        }
        if (before.state[i] >= 2 && after.state[i] >= 2 && (before.x[i] != after.x[i] || before.y[i] != after.y[i]))
            moved++;
    }
    EXPECT_GT(bought, 0) << "no unit bought and placed";
    // Paid for out of the prestige it had (captures on the way may have brought more since).
    EXPECT_GT(spent, 0);
    EXPECT_LE(spent, prestige);
    EXPECT_GT(moved, 0) << "no unit moved";

    // The person's turn: its panel, then the map.
    ASSERT_EQ(gGameMode, STATE_TURN_START);
    ClickThrough(320, 240);
    ASSERT_EQ(gGameMode, STATE_MAP);
    // The whole-screen map, over the stretch from the river to the supply sources.
    const Hotspot& full = gMainButtons[11];
    Click((full.x1 + full.x2) / 2, (full.y1 + full.y2) / 2);
    ASSERT_TRUE(gFullScreenMap);
    CentreViewOnHex(13, 9);
    Pump();
    Move(2, 477);
    CompareWithReference("map-after-computer-turn.bmp", Screenshot());

    // Back to the framed map, and the seats and prestige as the other tests expect them.
    Click(622, 462);
    EXPECT_FALSE(gFullScreenMap);
    gPlayerSlots[0].computer = 0;
    gPrestigeIncomePercent[0] = 100;
}
}  // namespace
