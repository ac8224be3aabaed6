// The purchase screen driven by clicks: from the map's purchase button, buying, refusing, upgrading and selling.
#include "BattleScreen.h"
#include "../ReferencePicture.h"
#include "shell/Font.h"
#include "shell/Text.h"
#include "screens/Purchase.h"
#include "world/Buying.h"
#include "world/Equipment.h"
#include "world/RulesPending.h"
#include "world/Supply.h"
#include "shell/Init.h"
#include "shell/Shape.h"
#include "view/UnitIcons.h"

namespace {
// Drives the purchase and upgrade screens with mouse clicks on the rectangles in gPurchaseButtons
// and reads the outcome from the game's globals: prestige, the unit table, the placement table and
// the rule messages. A purchase is a click on an equipment row (10 and up) followed by button 17;
// the new unit then stands last in gPlaceTable, which is where the tests find its slot. Selling
// picks the unit's row (51 and up), then presses 57 and answers a message box; 58 leaves the
// screen. The globals are shared, so most expectations compare with values taken just before the
// click under test.
struct PurchaseScreen : BattleScreen {
    static void Press(int index, bool right = false) {
        const Hotspot& h = gPurchaseButtons[index];
        Click((h.x1 + h.x2) / 2, (h.y1 + h.y2) / 2, right);
    }
    // Clicks a button and then the message box's Yes, queued before the box's loop runs.
    static void PressAndAnswerYes(int index) {
        const Hotspot& h = gPurchaseButtons[index];
        // Both clicks go into the input queue before the single Pump, so the box opened by the
        // first finds its answer waiting. Pumping between them would leave the box's loop without
        // an answer. The second position has to lie on the box's Yes.
        InputMouseMove((h.x1 + h.x2) / 2, (h.y1 + h.y2) / 2);
        InputMouseButton(false, true);
        InputMouseButton(false, false);
        InputMouseMove(430, 123);
        InputMouseButton(false, true);
        InputMouseButton(false, false);
        Pump();
    }
    static bool Enabled(int index) { return (gPurchaseButtons[index].flags & HS_DISABLED) == 0; }
    // The battle on the map, then the map's purchase button.
    void OpenFromMap(int prestige) {
        StartBattle("bridgehead");
        ClickThrough(320, 240);
        ASSERT_EQ(gGameMode, STATE_MAP);
        gPrestige[gActivePlayer] = uint16_t(prestige);
        // The messages are cleared before the screen opens, so a test can expect exactly one after
        // its first purchase.
        ClearRuleMessages();
        const Hotspot& buy = gMainButtons[3];
        Click((buy.x1 + buy.x2) / 2, (buy.y1 + buy.y2) / 2);
        ASSERT_EQ(gGameMode, STATE_PURCHASE);
    }
    static int Units(int player) {
        int n = 0;
        // Any state but 0 counts, including 1, the state of a bought unit still waiting to be
        // placed. So a purchase raises the result by one at once.
        for (int s = 0; s < kMaxUnits; s++) n += gUnitTable[player][s].state != 0;
        return n;
    }
    static int NationShown() { return gScenario.players[gActivePlayer].nations[0]; }
};

TEST_F(PurchaseScreen, BuyingTheDearestTankPaysItsPriceAndListsTheUnit) {
    OpenFromMap(5000);
    // The screen opens on the tank tab with the nation's tanks of the scenario's date, dearest first.
    const int count = BuildEquipmentList(CLASS_TANK, NationShown(), gScenario.year, gScenario.month, false);
    ASSERT_GT(count, 0);
    // Row button 10 shows gCandidates[0] as long as the list is not scrolled, so this is the
    // equipment that the press on 10 chooses.
    const int dearest = gCandidates[0];
    EXPECT_NE(gPurchaseButtons[7].flags & HS_CHECKED, 0);
    EXPECT_FALSE(Enabled(17));  // nothing chosen yet
    const int player = gActivePlayer, before = Units(player), waiting = gPlaceCount;
    Press(10);
    ASSERT_TRUE(Enabled(17));
    Press(17);
    // Prices are prestigeCost times 12: a cost of 10 takes 120 and leaves 4880 of the 5000.
    const int price = gEquipment[dearest].prestigeCost * 12;
    EXPECT_EQ(gPrestige[player], 5000 - price);
    EXPECT_EQ(Units(player), before + 1);
    ASSERT_EQ(gPlaceCount, waiting + 1);
    const UnitRecord* u = GetUnit(player, +gPlaceTable[gPlaceCount - 1].slot);
    EXPECT_EQ(+u->ownEquipment, dearest);
    EXPECT_EQ(+u->state, 1);
    ASSERT_EQ(gRuleMessageCount, 1);
    // A purchase is message type 9 with the equipment id in a; a sale, tested further down, is
    // type 21 with the slot and the refund.
    EXPECT_EQ(gRuleMessages[0].type, 9);
    EXPECT_EQ(+gRuleMessages[0].a, dearest);
    // Back leaves for deployment, where the bought unit waits.
    Press(58);
    EXPECT_EQ(gGameMode, STATE_DEPLOY);
}

TEST_F(PurchaseScreen, ARefusedPurchaseSendsNothingAndChangesNothing) {
    StartBattle("bridgehead");
    // The price has to be known before the prestige is set, so the list is built here first and
    // the screen is opened by hand instead of through OpenFromMap.
    const int count =
        BuildEquipmentList(CLASS_TANK, gScenario.players[0].nations[0], gScenario.year, gScenario.month, false);
    ASSERT_GT(count, 0);
    const int price = gEquipment[gCandidates[0]].prestigeCost * 12;
    ClickThrough(320, 240);
    // One point short: for a price of 120 the player holds 119. The row can still be clicked, but
    // the buy button must stay disabled.
    gPrestige[gActivePlayer] = uint16_t(price - 1);
    ClearRuleMessages();
    const Hotspot& buy = gMainButtons[3];
    Click((buy.x1 + buy.x2) / 2, (buy.y1 + buy.y2) / 2);
    ASSERT_EQ(gGameMode, STATE_PURCHASE);
    const int player = gActivePlayer, before = Units(player), waiting = gPlaceCount;
    Press(10);
    EXPECT_FALSE(Enabled(17));
    Press(17);
    EXPECT_EQ(gPrestige[player], price - 1);
    EXPECT_EQ(Units(player), before);
    EXPECT_EQ(gPlaceCount, waiting);
    EXPECT_EQ(gRuleMessageCount, 0);
    // With nothing bought, back returns to the map.
    Press(58);
    EXPECT_EQ(gGameMode, STATE_MAP);
}

TEST_F(PurchaseScreen, AnEmptyRowChoosesNothing) {
    OpenFromMap(5000);
    // The fighter tab, then scroll down until a row stands empty.
    Press(8);
    const int count = gNumCandidates;
    // Six rows show at a time, row i on button 10 + i. With four candidates the first empty row is
    // i = 4, button 14, and no scrolling is needed.
    int empty = -1;
    for (int i = 0; i < 6 && empty < 0; i++)
        if (i >= count) empty = 10 + i;
    // With six or more candidates, button 23 scrolls down until a row has a negative text, the
    // mark of an empty one. The guard makes a list that never shows an empty row fail at the
    // assertion below instead of looping for ever.
    for (int guard = 0; empty < 0 && guard < 500; guard++) {
        Press(23);
        for (int i = 0; i < 6 && empty < 0; i++)
            if (gPurchaseButtons[10 + i].text < 0) empty = 10 + i;
    }
    ASSERT_GE(empty, 0);
    Press(empty);
    EXPECT_EQ(gPurchaseButtons[empty].flags & HS_CHECKED, 0);
    EXPECT_FALSE(Enabled(17));
    Press(17);
    EXPECT_EQ(gRuleMessageCount, 0);
}

TEST_F(PurchaseScreen, SellingRefundsTheUnitsValueAndSendsTheSale) {
    OpenFromMap(5000);
    const int player = gActivePlayer;
    Press(10);
    Press(17);
    ASSERT_EQ(gRuleMessageCount, 1);
    const int slot = gPlaceTable[gPlaceCount - 1].slot;
    const UnitRecord* u = GetUnit(player, slot);
    // The refund is the full price of the equipment and of its transport, if it has one: costs of
    // 10 and 2 give 120 + 24 = 144.
    const int value = gEquipment[u->ownEquipment].prestigeCost * 12 +
                      (u->organicTransport ? gEquipment[u->organicTransport].prestigeCost * 12 : 0);
    const int afterBuy = gPrestige[player], waiting = gPlaceCount;
    // The unit rows follow the placement table, so the newest unit is on button 51 + gPlaceCount -
    // 1. This holds for up to six entries, since 57 is already the sell button.
    Press(51 + gPlaceCount - 1);
    ASSERT_TRUE(Enabled(57));
    PressAndAnswerYes(57);
    EXPECT_EQ(gPrestige[player], afterBuy + value);
    EXPECT_EQ(gPlaceCount, waiting - 1);
    EXPECT_EQ(+GetUnit(player, slot)->state, 0);
    ASSERT_EQ(gRuleMessageCount, 2);
    EXPECT_EQ(gRuleMessages[1].type, 21);
    EXPECT_EQ(+gRuleMessages[1].slot, slot);
    EXPECT_EQ(+gRuleMessages[1].a, value);
    // The screen is as the box found it: the list still chooses and buys.
    Press(10);
    EXPECT_NE(gPurchaseButtons[10].flags & HS_CHECKED, 0);
    EXPECT_TRUE(Enabled(17));
}

TEST_F(PurchaseScreen, AGunThatCannotMoveGetsTheFirstTruckAndPressingItAgainDropsIt) {
    OpenFromMap(5000);
    // The dearest gun of the artillery tab made one that cannot move by itself.
    Press(4);
    ASSERT_GT(gNumCandidates, 0);
    const int row = 10;
    // The equipment table outlives the test. The destructor puts the record back even when a
    // failed assertion returns early, and the copy is taken before the changes below.
    struct Restore {
        EquipmentRecord saved;
        int id;
        ~Restore() { gEquipment[id] = saved; }
    } restore{gEquipment[gCandidates[0]], gCandidates[0]};
    // The record changes after the tab has built its list, so the gun keeps its row and the press
    // on that row is what meets a gun without movement.
    gEquipment[gCandidates[0]].maxMove = 0;
    gEquipment[gCandidates[0]].moveMode = 4;
    const int gun = gCandidates[row - 10];
    Press(row);
    ASSERT_GT(gNumTransportCandidates, 0);
    EXPECT_NE(gPurchaseButtons[18].flags & HS_CHECKED, 0);
    const int truck = gTransportCandidates[0];
    // Gun and truck are priced together: costs of 30 and 4 give 34 * 12 = 408.
    EXPECT_EQ(GetChoiceCost(gun, truck, 0), (gEquipment[gun].prestigeCost + gEquipment[truck].prestigeCost) * 12);
    Press(18);  // the truck again: off
    EXPECT_EQ(gPurchaseButtons[18].flags & HS_CHECKED, 0);
    const int player = gActivePlayer, before = gPrestige[player];
    // The third state of the toggle: choosing the gun set the truck, the last press dropped it,
    // and this one sets it again so that the purchase includes it.
    Press(18);
    Press(17);
    EXPECT_EQ(gPrestige[player], before - (gEquipment[gun].prestigeCost + gEquipment[truck].prestigeCost) * 12);
    const UnitRecord* u = GetUnit(player, +gPlaceTable[gPlaceCount - 1].slot);
    EXPECT_EQ(+u->organicTransport, truck);
}

TEST_F(PurchaseScreen, UpgradingAUnitPaysTheDifference) {
    // A core unit bought on the screen: the second dearest tank.
    OpenFromMap(5000);
    const int player = gActivePlayer;
    ASSERT_GT(gNumCandidates, 1);
    Press(11);
    Press(17);
    ASSERT_GT(gPlaceCount, 0);
    const int slot = gPlaceTable[gPlaceCount - 1].slot;
    UnitRecord* u = GetUnit(player, slot);
    const int oldEquipment = u->ownEquipment;
    ASSERT_EQ(oldEquipment, gCandidates[1]);
    // A round sum and an empty message list separate the upgrade's cost and messages from those of
    // the purchase above.
    gPrestige[player] = 3000;
    ClearRuleMessages();
    OpenUpgradeScreen(slot);
    Pump();
    ASSERT_EQ(gGameMode, STATE_UPGRADE);
    EXPECT_FALSE(Enabled(2));  // no class tabs for an upgrade
    ASSERT_GT(gNumCandidates, 0);
    const int pick = gCandidates[0];
    EXPECT_EQ(gEquipment[pick].equipClass, gEquipment[oldEquipment].equipClass);
    Press(10);
    ASSERT_TRUE(Enabled(17));
    Press(17);
    const int oldCost = gEquipment[oldEquipment].prestigeCost, newCost = gEquipment[pick].prestigeCost;
    // A dearer replacement costs its own price less half the old one, times the strength but at
    // least 12. From 20 to 30 at strength 10 that is (30 - 10) * 12 = 240, at strength 13 it is
    // 260. The half is rounded down, and an equal or cheaper replacement is free.
    const int factor = u->strength > 12 ? u->strength : 12;
    int cost = newCost > oldCost ? (newCost - oldCost / 2) * factor : 0;
    EXPECT_EQ(+u->ownEquipment, pick);
    EXPECT_EQ(gPrestige[player], 3000 - cost);
    EXPECT_EQ(gRuleMessageCount, 0);
}
}  // namespace

namespace {
// The screen in each language with the dearest tank chosen, as F11 writes it.
struct PurchaseReference : PurchaseScreen {
    static void UseLanguage(int language) {
        gLanguage = language;
        ASSERT_TRUE(LoadFont());
        ASSERT_TRUE(InitGlobalText());
    }
    // The language is global, so later tests need English back.
    void TearDown() override { UseLanguage(9); }
};

TEST_F(PurchaseReference, PurchaseScreenLooksAsItsReferenceInEachLanguage) {
    for (const auto& [language, tag] : {std::pair{9, "en"}, std::pair{7, "de"}, std::pair{12, "fr"}}) {
        SCOPED_TRACE(tag);
        UseLanguage(language);
        OpenFromMap(2000);
        Press(10);
        // The pointer is parked in the same corner for each picture, so its position cannot make
        // the pictures differ.
        Move(2, 477);
        CompareWithReference(std::string("purchase-") + tag + ".bmp", Screenshot());
        Press(58);
        // Back leads to deployment when units wait there and to the map otherwise; only the first
        // needs Escape before the next language starts its battle.
        if (gGameMode == STATE_DEPLOY) Key(VK_ESCAPE);
    }
}
}  // namespace

namespace {
// Every equipment a player can buy has a list picture of its own: frame 4 of its unit sheet, no fallback.
TEST_F(PurchaseScreen, EveryBuyableEquipmentHasItsListPicture) {
    StartBattle("bridgehead");
    int buyable = 0;
    for (int id = 1; id < kMaxEquipment; id++) {
        const EquipmentRecord& e = gEquipment[id];
        if (!(e.flags & EQUIP_IN_USE) || (e.flags & EQUIP_NOT_FOR_PLAYERS)) continue;
        buyable++;
        SCOPED_TRACE(id);
        // The shape indexes gUnitShapes and gIconNames below, so a value out of range has to end
        // the test here.
        ASSERT_LT(+e.shape, 1001);
        int w = 0, h = 0;
        GetFrameSize(4, &gUnitShapes[e.shape], &w, &h);
        EXPECT_GT(w, 20);
        EXPECT_GT(h, 20);
        EXPECT_STRCASEEQ(gIconNames[e.shape], e.iconName);
    }
    // Without this floor an empty equipment table would pass, as the loop would check nothing.
    EXPECT_GT(buyable, 100);
}
}  // namespace

namespace {
TEST_F(PurchaseScreen, FiveNationsCycleInTurnAndBackToTheFirst) {
    StartBattle("bridgehead");
    ClickThrough(320, 240);
    ASSERT_EQ(gGameMode, STATE_MAP);
    uint8_t* nations = gScenario.players[gActivePlayer].nations;
    // The nations are part of the shared scenario; they are overwritten for the test and put back
    // at its end.
    const uint8_t saved[5] = {nations[0], nations[1], nations[2], nations[3], nations[4]};
    const uint8_t five[5] = {8, 23, 10, 11, 17};
    for (int i = 0; i < 5; i++) nations[i] = five[i];
    const Hotspot& buy = gMainButtons[3];
    Click((buy.x1 + buy.x2) / 2, (buy.y1 + buy.y2) / 2);
    ASSERT_EQ(gGameMode, STATE_PURCHASE);
    ASSERT_TRUE(Enabled(1));
    EXPECT_EQ(PurchaseNationShown(), 8);
    for (int step = 1; step <= 5; step++) {
        Press(1);
        // The remainder wraps the expectation: step 1 gives 23, step 4 gives 17 and step 5 gives
        // five[0], which is 8 again.
        EXPECT_EQ(PurchaseNationShown(), five[step % 5]) << step;
        // The tank list follows the nation shown.
        const int count = gNumCandidates;
        // The shown list is copied first because BuildEquipmentList writes its result into the
        // same gCandidates.
        std::vector<int16_t> shown(gCandidates, gCandidates + count);
        BuildEquipmentList(CLASS_TANK, five[step % 5], gScenario.year, gScenario.month, false);
        EXPECT_EQ(std::vector<int16_t>(gCandidates, gCandidates + gNumCandidates), shown);
    }
    // Four nations: the first empty entry wraps too.
    Press(58);
    // A zero ends the list early, so from 8 the four presses show 23, 10, 11 and 8 again.
    nations[4] = 0;
    Click((buy.x1 + buy.x2) / 2, (buy.y1 + buy.y2) / 2);
    for (int step = 0; step < 4; step++) Press(1);
    EXPECT_EQ(PurchaseNationShown(), 8);
    for (int i = 0; i < 5; i++) nations[i] = saved[i];
}

TEST_F(PurchaseScreen, SellingInTheEditorRefundsNothingAndSendsNothing) {
    StartBattle("bridgehead");
    ClickThrough(320, 240);
    const int player = gActivePlayer;
    gPrestige[player] = 100;
    // The mode is set before the screen opens and reset at the end of the test, because it is
    // global.
    gEditorMode = 1;
    ClearRuleMessages();
    OpenEditorPurchaseScreen();
    Pump();
    ASSERT_EQ(gGameMode, STATE_EDIT_PURCHASE);
    Press(10);
    ASSERT_TRUE(Enabled(17));
    const int waiting = gPlaceCount;
    Press(17);
    ASSERT_EQ(gPlaceCount, waiting + 1);
    EXPECT_EQ(gPrestige[player], 100);  // free in the editor
    const int slot = gPlaceTable[gPlaceCount - 1].slot;
    Press(51 + gPlaceCount - 1);
    PressAndAnswerYes(57);
    EXPECT_EQ(+GetUnit(player, slot)->state, 0);
    EXPECT_EQ(gPrestige[player], 100);
    // Neither the purchase nor the sale has sent a message.
    EXPECT_EQ(gRuleMessageCount, 0);
    gEditorMode = 0;
}

TEST_F(PurchaseScreen, ChoosingAnotherUnitToUpgradeListsItsClass) {
    OpenFromMap(5000);
    Press(10);  // a tank
    Press(17);
    Press(5);  // infantry
    ASSERT_GT(gNumCandidates, 0);
    Press(10);
    Press(17);
    ASSERT_GE(gPlaceCount, 2);
    // Purchases are appended to the placement table, so the last two entries are the tank and then
    // the infantry.
    const int tank = gPlaceTable[gPlaceCount - 2].slot, infantry = gPlaceTable[gPlaceCount - 1].slot;
    OpenUpgradeScreen(tank);
    Pump();
    ASSERT_EQ(gGameMode, STATE_UPGRADE);
    ASSERT_GT(gNumCandidates, 0);
    EXPECT_EQ(gEquipment[gCandidates[0]].equipClass, CLASS_TANK);
    // The infantry's row in the core-unit list.
    int row = -1;
    for (int i = 0; i < gPlaceCount; i++)
        if (gPlaceTable[i].slot == infantry) row = i;
    ASSERT_GE(row, 0);
    // Only buttons 51 to 56 are unit rows; a row of 6 would press the sell button instead.
    ASSERT_LT(row, 6);
    Press(51 + row);
    ASSERT_GT(gNumCandidates, 0);
    // The whole list is checked, so a tank left over from the first choice would show.
    for (int i = 0; i < gNumCandidates; i++) EXPECT_EQ(gEquipment[gCandidates[i]].equipClass, CLASS_INFANTRY);
}
}  // namespace
