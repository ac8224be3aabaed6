// The army roster opened with the map's roster button and worked with clicks: the list of the player's units,
// scrolling, picking, the ways to the map, the inspection, the dossier and the purchase screen, and the army
// set-up before a campaign battle's first turn with its replacement points and disbanding.
#include "BattleScreen.h"
#include "../ReferencePicture.h"
#include "screens/Inspect.h"
#include "screens/Roster.h"
#include "shell/Font.h"
#include "shell/Gui.h"
#include "shell/Hotspot.h"
#include "shell/Text.h"
#include "world/Equipment.h"
#include "world/WorldPending.h"

namespace {
struct RosterScreen : BattleScreen {
    static void ClickRecord(const Hotspot& h) { Click((h.x1 + h.x2) / 2, (h.y1 + h.y2) / 2); }
    static void ClickRoster(int index) { ClickRecord(gRosterButtons[index]); }

    // The battle started and its first turn panel answered, then the roster button of the map.
    static void OpenRosterFromMap(const std::string& scenario = "bridgehead") {
        StartBattle(scenario);
        ClickThrough(320, 240);
        ASSERT_EQ(gGameMode, STATE_MAP);
        gActiveUnit = -1;
        ClickRecord(gMainButtons[5]);
        ASSERT_EQ(gGameMode, STATE_ROSTER);
    }
    // The same battle started as a campaign's later battle: the roster opens by itself in set-up mode.
    static void StartCampaignBattle(const std::string& scenario = "bridgehead") {
        gIsCampaign = 1;
        gCampaignIx = 1;
        SetSeed(1997, __LINE__, __FILE__);
        char path[260];
        MakeScenarioPath((scenario + ".scn").c_str(), path);
        ASSERT_EQ(LoadScenario(path, false, true), 1);
        // The army a campaign brings along: core units, not the scenario's own.
        for (auto& player : gUnitTable)
            for (UnitRecord& u : player) u.flags &= ~uint32_t(UNIT_SCENARIO);
        for (PlayerSlot& slot : gPlayerSlots) slot.computer = 0;
        gNetworkGame = 0;
        gLocalPlayer = 255;
        gMapScrollX = gMapScrollY = 0;
        gMapMoved = 1;
        // The campaign hands over with its player's seat active.
        for (int p = 3; p >= 0; --p)
            if (gPlayerSlots[p].active) gActivePlayer = int16_t(p);
        StartGame(true);
        Pump();
    }
    void TearDown() override {
        gIsCampaign = 0;
        gCampaignIx = 0;
        gRosterBeforeStart = 0;
    }

    // Listed by the rules: in use, already arrived, and of a class the roster sorts.
    static bool Listable(const UnitRecord& u) {
        if (!u.state || u.arrivalTurn) return false;
        switch (gEquipment[u.ownEquipment].equipClass) {
            case CLASS_TANK:
            case CLASS_ANTITANK:
            case CLASS_ARTILLERY:
            case CLASS_RECON:
            case CLASS_AIR_DEFENSE:
            case CLASS_FLAK:
            case CLASS_INFANTRY:
            case CLASS_FIGHTER:
            case CLASS_TAC_BOMBER: return true;
            default: return false;
        }
    }
    static int EntryOfSlot(int slot) {
        for (int i = 0; i < gRosterCount; ++i)
            if (gRosterList[i].slot == slot) return i;
        return -1;
    }
};

TEST_F(RosterScreen, ListsThePlayersUnitsByClassAndPicksARowWithAClick) {
    OpenRosterFromMap();
    int expected = 0;
    for (int s = 0; s < kMaxUnits; ++s) {
        const UnitRecord& u = gUnitTable[gActivePlayer][s];
        const int entry = EntryOfSlot(s);
        if (Listable(u)) {
            ++expected;
            EXPECT_GE(entry, 0) << "slot " << s << " left out";
        } else {
            EXPECT_EQ(entry, -1) << "slot " << s << " listed";
        }
    }
    ASSERT_GT(expected, 0);
    EXPECT_EQ(gRosterCount, expected);
    // Tanks first, then antitank, artillery, recon, air defence, flak, infantry, fighters, tactical bombers.
    const int order[22] = {-1, 6, 0, 3, 1, 5, -1, -1, 2, 4, 7, 8};
    for (int i = 1; i < gRosterCount; ++i) {
        const int a = order[gEquipment[gUnitTable[gActivePlayer][gRosterList[i - 1].slot].ownEquipment].equipClass];
        const int b = order[gEquipment[gUnitTable[gActivePlayer][gRosterList[i].slot].ownEquipment].equipClass];
        if (gUnitTable[gActivePlayer][gRosterList[i - 1].slot].country ==
            gUnitTable[gActivePlayer][gRosterList[i].slot].country) {
            EXPECT_LE(a, b) << "entry " << i;
            if (a == b) {
                EXPECT_LT(+gRosterList[i - 1].slot, +gRosterList[i].slot) << "equal keys keep slot order";
            }
        }
    }
    EXPECT_EQ(gRosterSelected, -1);
    EXPECT_TRUE(gRosterButtons[33].flags & HS_DISABLED);

    ClickRoster(16 + 1);
    EXPECT_EQ(gRosterSelected, +gRosterList[1].slot);
    EXPECT_TRUE(gRosterButtons[17].flags & HS_CHECKED);
    EXPECT_FALSE(gRosterButtons[16].flags & HS_CHECKED);
    EXPECT_TRUE(gRosterButtons[33].flags & HS_ENABLED);
    EXPECT_TRUE(gRosterButtons[34].flags & HS_ENABLED) << "a unit on the map may be shown there";
    EXPECT_EQ(gRosterButtons[1].text,
              133 + gEquipment[gUnitTable[gActivePlayer][gRosterList[1].slot].ownEquipment].equipClass);
    // Outside the set-up the army cannot be changed here.
    EXPECT_TRUE(gRosterButtons[36].flags & HS_DISABLED);
    EXPECT_TRUE(gRosterButtons[37].flags & HS_DISABLED);
    EXPECT_TRUE(gRosterButtons[38].flags & HS_DISABLED);
}

TEST_F(RosterScreen, AnEmptyRowSelectsNothing) {
    OpenRosterFromMap();
    // A smaller army: all but the first three listed units leave the game.
    for (int i = 3; i < gRosterCount; ++i) gUnitTable[gActivePlayer][gRosterList[i].slot].state = 0;
    Key(VK_ESCAPE);
    ClickRecord(gMainButtons[5]);
    ASSERT_EQ(gGameMode, STATE_ROSTER);
    ASSERT_EQ(gRosterCount, 3);
    ClickRoster(16);
    ASSERT_EQ(gRosterSelected, +gRosterList[0].slot);
    ClickRoster(16 + 9);
    EXPECT_EQ(gRosterSelected, +gRosterList[0].slot) << "the click on an empty row changed the pick";
    EXPECT_FALSE(gRosterButtons[25].flags & (HS_CHECKED | HS_PRESSED));
    EXPECT_TRUE(gRosterButtons[25].flags & HS_DISABLED);
    EXPECT_EQ(gRosterButtons[25].text, -1);
}

TEST_F(RosterScreen, ScrollsByRowsOfTwoAndTheFirstRowStaysInRange) {
    OpenRosterFromMap();
    // More units than ten rows: the player's own copies of its first units, as a larger army would have.
    int added = 0;
    for (int s = 0; s < kMaxUnits && added < 9; ++s) {
        UnitRecord& u = gUnitTable[gActivePlayer][s];
        if (u.state) continue;
        u = gUnitTable[gActivePlayer][gRosterList[0].slot];
        u.slot = int16_t(s);
        u.state = 1;  // waiting off the map
        ++added;
    }
    Key(VK_ESCAPE);
    ASSERT_EQ(gGameMode, STATE_MAP);
    ClickRecord(gMainButtons[5]);
    ASSERT_EQ(gGameMode, STATE_ROSTER);
    const int count = gRosterCount;
    ASSERT_GT(count, 12);
    ClickRoster(26);
    EXPECT_EQ(gRosterFirstRow, 0) << "up at the top";
    ClickRoster(27);
    EXPECT_EQ(gRosterFirstRow, 2);
    for (int i = 0; i < 30; ++i) ClickRoster(27);
    const int last = ((count - 10) + 1) / 2 * 2;
    EXPECT_EQ(gRosterFirstRow, last) << "down stops once the last entry shows";
    EXPECT_LT(gRosterFirstRow, count);
    // The last entry is shown in its row, the rows past the end are empty.
    const int shown = count - gRosterFirstRow;
    EXPECT_TRUE(gRosterButtons[16 + shown - 1].flags & HS_ENABLED);
    if (shown < 10) {
        EXPECT_TRUE(gRosterButtons[16 + shown].flags & HS_DISABLED);
    }
    ClickRoster(26);
    EXPECT_EQ(gRosterFirstRow, last - 2);
    // A click at the top of the track takes the list back to its start.
    Click(551, 66);
    EXPECT_EQ(gRosterFirstRow, 0);
    // Picking a row after scrolling picks the entry shown there.
    ClickRoster(27);
    ClickRoster(16 + 3);
    EXPECT_EQ(gRosterSelected, +gRosterList[2 + 3].slot);
}

TEST_F(RosterScreen, ShowOnMapCentresTheViewOnTheUnitAndReturnsToTheMap) {
    OpenRosterFromMap();
    // The listed unit farthest from the map's top left corner, where the view rests.
    int entry = -1, far = -1;
    for (int i = 0; i < gRosterCount; ++i) {
        const UnitRecord& u = gUnitTable[gActivePlayer][gRosterList[i].slot];
        if (u.state >= 2 && int(u.x) + int(u.y) > far) far = int(u.x) + int(u.y), entry = i;
    }
    ASSERT_GE(entry, 0);
    while (entry >= gRosterFirstRow + 10) ClickRoster(27);
    ClickRoster(16 + entry - gRosterFirstRow);
    const UnitRecord& u = gUnitTable[gActivePlayer][gRosterList[entry].slot];
    int x = 0, y = 0;
    ASSERT_FALSE(HexOnScreen(u.x, u.y, &x, &y)) << "the fixture needs a unit off the view";
    ClickRoster(34);
    EXPECT_EQ(gGameMode, STATE_MAP);
    EXPECT_EQ(gActiveUnit, u.slot);
    EXPECT_TRUE(HexOnScreen(u.x, u.y, &x, &y)) << "the unit at " << u.x << "," << u.y << " is off the view";
}

TEST_F(RosterScreen, TheNextNationSlidesItsFlagInAndScrollsToItsFirstUnit) {
    OpenRosterFromMap();
    ASSERT_GT(gRosterCount, 10);
    ScenarioPlayer& player = gScenario.players[gActivePlayer];
    const int first = player.nations[0];
    const int second = first == 3 ? 4 : 3;
    player.nations[1] = uint8_t(second);
    for (int k = 2; k < 5; ++k) player.nations[k] = 0;
    // The last two units of the list serve the second nation, so they sort after every unit of the first.
    const int slotA = gRosterList[gRosterCount - 1].slot, slotB = gRosterList[gRosterCount - 2].slot;
    gUnitTable[gActivePlayer][slotA].country = uint8_t(second);
    gUnitTable[gActivePlayer][slotB].country = uint8_t(second);
    Key(VK_ESCAPE);
    ClickRecord(gMainButtons[5]);
    ASSERT_EQ(gGameMode, STATE_ROSTER);
    EXPECT_EQ(+gRosterCountry, first);
    const int count = gRosterCount;
    EXPECT_EQ(gUnitTable[gActivePlayer][gRosterList[count - 1].slot].country, second);
    EXPECT_EQ(gUnitTable[gActivePlayer][gRosterList[count - 2].slot].country, second);

    ClickRoster(31);
    EXPECT_EQ(+gRosterCountry, second);
    EXPECT_EQ(gRosterFirstRow, (count - 2) & ~1) << "the row of two holding the nation's first unit comes first";
    ClickRoster(16 + (count - 2) - gRosterFirstRow);
    EXPECT_EQ(gUnitTable[gActivePlayer][gRosterSelected].country, second);
    // After the last nation in the list the first one comes back, with the list from its top.
    ClickRoster(31);
    EXPECT_EQ(+gRosterCountry, first);
    EXPECT_EQ(gRosterFirstRow, 0);
}

TEST_F(RosterScreen, InspectDossierPurchaseAndLeavingLeadToTheirScreens) {
    OpenRosterFromMap();
    ClickRoster(16);
    UnitRecord* picked = &gUnitTable[gActivePlayer][gRosterList[0].slot];
    gInspectUnitPtr = nullptr;
    ClickRoster(33);
    EXPECT_EQ(gGameMode, STATE_INSPECT);
    EXPECT_EQ(gInspectUnitPtr, picked);

    for (const auto& [button, state] : {std::pair{32, STATE_DOSSIER}, std::pair{35, STATE_PURCHASE}}) {
        SetGameState(STATE_MAP, true);
        Pump();
        ClickRecord(gMainButtons[5]);
        ASSERT_EQ(gGameMode, STATE_ROSTER);
        ClickRoster(button);
        EXPECT_EQ(gGameMode, state) << "button " << button;
    }
    SetGameState(STATE_MAP, true);
    Pump();
    ClickRecord(gMainButtons[5]);
    ASSERT_EQ(gGameMode, STATE_ROSTER);
    ClickRoster(40);
    EXPECT_EQ(gGameMode, STATE_MAP);
    ClickRecord(gMainButtons[5]);
    ASSERT_EQ(gGameMode, STATE_ROSTER);
    Key(VK_ESCAPE);
    EXPECT_EQ(gGameMode, STATE_MAP) << "Escape leaves as Done does";
}

TEST_F(RosterScreen, ArmySetUpBuysReplacementPointsDisbandsAndStartsTheFirstTurn) {
    StartCampaignBattle();
    ASSERT_EQ(gGameMode, STATE_ROSTER);
    ASSERT_EQ(gRosterBeforeStart, 1);
    for (int i = 0; i < gRosterCount; ++i)
        EXPECT_FALSE(gUnitTable[gActivePlayer][gRosterList[i].slot].flags & UNIT_SCENARIO) << "scenario unit listed";
    ASSERT_GT(gRosterCount, 0) << "the fixture needs core units";
    EXPECT_TRUE(gRosterButtons[37].flags & HS_ENABLED);
    EXPECT_TRUE(gRosterButtons[34].flags & HS_DISABLED);

    // A full unit takes no replacement point.
    UnitRecord& u = gUnitTable[gActivePlayer][gRosterList[0].slot];
    u.organicTransport = 0;
    u.embarkedTransport = 0;
    u.LeaderIx = 0;
    u.strength = u.fullStrength;
    ClickRoster(16);
    EXPECT_TRUE(gRosterButtons[36].flags & HS_DISABLED);

    // Two points short and prestige for both: one click buys one point at the equipment's price.
    const int price = gEquipment[u.ownEquipment].prestigeCost;
    ASSERT_GT(price, 0);
    u.strength = uint8_t(u.fullStrength - 2);
    gPrestige[gActivePlayer] = uint16_t(2 * price + 5);
    ClickRoster(17);
    ClickRoster(16);
    ASSERT_TRUE(gRosterButtons[36].flags & HS_ENABLED);
    ClickRoster(36);
    EXPECT_EQ(+u.strength, u.fullStrength - 1);
    EXPECT_EQ(+gPrestige[gActivePlayer], price + 5);
    // With less prestige than one point costs the button goes dark.
    gPrestige[gActivePlayer] = uint16_t(price - 1);
    ClickRoster(17);
    ClickRoster(16);
    EXPECT_TRUE(gRosterButtons[36].flags & HS_DISABLED);

    // Disbanding asks first; Yes gives back the unit's value and takes it off the list.
    gPrestige[gActivePlayer] = 100;
    const int count = gRosterCount;
    const int slot = u.slot;
    const int value = price * 12;
    InputMouseMove((gRosterButtons[38].x1 + gRosterButtons[38].x2) / 2, (gRosterButtons[38].y1 + 8));
    InputMouseButton(false, true);
    InputMouseButton(false, false);
    const Hotspot& yes = gMessageBoxButtons[0];
    InputMouseMove((yes.x1 + yes.x2) / 2, (yes.y1 + yes.y2) / 2);
    InputMouseButton(false, true);
    InputMouseButton(false, false);
    Pump();
    EXPECT_EQ(gRosterCount, count - 1);
    EXPECT_EQ(EntryOfSlot(slot), -1);
    EXPECT_EQ(+gPrestige[gActivePlayer], 100 + value);
    EXPECT_EQ(gRosterSelected, -1);

    // Done starts turn 1.
    ClickThrough((gRosterButtons[40].x1 + gRosterButtons[40].x2) / 2,
                 (gRosterButtons[40].y1 + gRosterButtons[40].y2) / 2);
    EXPECT_EQ(gRosterBeforeStart, 0);
    EXPECT_EQ(gTurn, 1);
    EXPECT_NE(gGameMode, STATE_ROSTER);
}

TEST_F(RosterScreen, UpgradeInTheSetUpOpensTheUpgradeScreenForThePickedUnit) {
    StartCampaignBattle();
    ASSERT_EQ(gGameMode, STATE_ROSTER);
    ASSERT_GT(gRosterCount, 1);
    ClickRoster(37);
    EXPECT_EQ(gGameMode, STATE_ROSTER) << "no unit picked, nothing to upgrade";
    ClickRoster(17);
    ClickRoster(37);
    EXPECT_EQ(gGameMode, STATE_UPGRADE);
    EXPECT_EQ(gRosterSelected, +gRosterList[1].slot);
}

TEST_F(RosterScreen, LooksAsItsReferenceInEachLanguage) {
    for (const auto& [language, tag] : {std::pair{9, "en"}, std::pair{7, "de"}, std::pair{12, "fr"}}) {
        SCOPED_TRACE(tag);
        gLanguage = language;
        ASSERT_TRUE(LoadFont());
        ASSERT_TRUE(InitGlobalText());
        OpenRosterFromMap();
        ClickRoster(16 + 1);
        Move((gRosterButtons[35].x1 + gRosterButtons[35].x2) / 2, (gRosterButtons[35].y1 + 5));
        CompareWithReference(std::string("roster-") + tag + ".bmp", Screenshot());
        Key(VK_ESCAPE);
    }
    gLanguage = 9;
    ASSERT_TRUE(LoadFont());
    ASSERT_TRUE(InitGlobalText());
}
}  // namespace
