// The default data set's world: its equipment table, maps and scenarios load, and their battles run turn by turn.
#include <gtest/gtest.h>

#include <set>

#include "WorldFixture.h"
#include "world/DefaultData.h"
#include "WorldGen.h"
#include "world/WorldPending.h"
#include "world/Leader.h"
#include "world/Victory.h"
#include "shell/Shape.h"
#include <algorithm>

// Runs each test on the default data set with an empty unit table, cleared player slots and no
// active player. The tests load maps and scenarios themselves into the shared globals, so a loop's
// next load replaces what the previous round left there.
struct DefaultContent : OnDefaultData<::testing::Test> {
    void SetUp() override {
        EnterDefaultData();
        // A fatal assertion inside a called function only leaves that function, so SetUp has to
        // ask for the failure itself before it touches the tables.
        if (HasFatalFailure()) return;
        ClearUnitTable();
        ClearPlayerSlots();
        gActivePlayer = -1;
        gCampaignIx = 0;
    }
    void TearDown() override {
        ClearUnitTable();
        FreeScenarioText();
    }
    // Adds up the active values themselves, so the sum is a head count only while each one is 0 or
    // 1.
    static int Taking() {
        int n = 0;
        for (const PlayerSlot& s : gPlayerSlots) n += s.active;
        return n;
    }
};

TEST_F(DefaultContent, EquipmentCoversEveryClassAndTheMajorNations) {
    EXPECT_GE(gNumEquipment, 151);
    std::set<int> classes;
    int hidden = 0, bridging = 0, airborne = 0, towed = 0;
    std::set<int> years;
    // Starts at 1: entry 0 is not held to the in-use and name checks.
    for (int id = 1; id < gNumEquipment; id++) {
        const EquipmentRecord& e = gEquipment[id];
        ASSERT_TRUE(e.flags & EQUIP_IN_USE) << id;
        ASSERT_NE(gEquipmentNames[e.nameIndex], nullptr) << id;
        classes.insert(e.equipClass);
        years.insert(e.firstYear);
        // A record with either flag, or with both, counts once, because the comparison turns the
        // mask into 0 or 1.
        hidden += (e.flags & (EQUIP_NOT_FOR_PLAYERS | EQUIP_NOT_FOR_COMPUTER)) != 0;
        bridging += (e.flags & EQUIP_BRIDGING) != 0;
        airborne += e.transportable == 3;
        towed += e.moveMode == 4;
    }
    for (int c = 1; c <= 21; c++) EXPECT_TRUE(classes.count(c)) << "class " << c;
    // firstYear is compared as two digits. Other years may occur too; only a gap between 39 and 45
    // fails.
    for (int y = 39; y <= 45; y++) EXPECT_TRUE(years.count(y)) << "year " << y;
    EXPECT_GT(hidden, 0);
    EXPECT_GT(bridging, 0);
    EXPECT_GT(airborne, 0);
    EXPECT_GT(towed, 0);
    // Every fighting nation has its own air and sea transport.
    for (int nation : {7, 8, 10, 13, 16, 20, 23, 6, 18, 11}) {
        EXPECT_GT(gAirTransportOfCountry[nation], 0) << nation;
        EXPECT_GT(gSeaTransportOfCountry[nation], 0) << nation;
    }
    EXPECT_STREQ(gEquipmentNames[0], "None");
}

TEST_F(DefaultContent, MapsHaveEveryTerrainRoadsAndBridgesOverRivers) {
    std::set<int> terrains;
    for (const DefaultMapInfo& info : kDefaultMaps) {
        ASSERT_EQ(LoadMapFile(info.fileName, true), 1) << info.fileName;
        EXPECT_EQ(+(gGameMap.width), +(info.width));
        EXPECT_EQ(+(gGameMap.height), +(info.height));
        int roads = 0;
        for (int y = 0; y < gGameMap.height; y++)
            for (int x = 0; x < gGameMap.width; x++) {
                // The set is shared by all the maps, so a terrain has to appear on just one of
                // them to count towards the 18 expected after the loop.
                terrains.insert(gGameMap.hexes[y][x].terrain);
                roads += gGameMap.hexes[y][x].roads != 0;
            }
        EXPECT_GT(roads, +(info.width));
        // Each bridge of the table stands on a river hex that a road crosses.
        const BridgeEntry* b = GetBridgeTable(info.mapNumber);
        // Advances together with i, so it ends as the number of bridges in the table, which the
        // sheet's shape count must match.
        int bridges = 0;
        for (int i = 0; b[i].picX >= 0 && i < kMaxBridges; i++, bridges++) {
            int hx, hy;
            // The sample point is moved 15 pixels along both axes from the stored picture position
            // before it is turned into a hex.
            MapPixelToHex(b[i].picX + 15, b[i].picY + 15, &hx, &hy);
            EXPECT_EQ(GetHexTerrain(hx, hy), TERRAIN_RIVER) << info.fileName << " bridge " << i;
            EXPECT_TRUE(HexHasRoad(hx, hy));
        }
        EXPECT_GT(bridges, 1);
        const auto sheet = MakeBridgeSheet(info.mapNumber);
        EXPECT_EQ(GetShapeCount(sheet.data(), int32_t(sheet.size())), bridges);
    }
    EXPECT_EQ(terrains.size(), 18u);
    // The largest map fills the largest picture, 3 x 4 tiles: the hex of its pixel (1919, 1919) plus one.
    EXPECT_EQ(+(kDefaultMaps[3].width), 44);
    EXPECT_EQ(+(kDefaultMaps[3].height), 39);
}

TEST_F(DefaultContent, ScenariosLoadWithBothSidesGoalsAndReinforcements) {
    // Expected player counts, in the order of kDefaultScenarios.
    const int players[] = {2, 3, 4, 2};
    for (int i = 0; i < 4; i++) {
        char path[260], file[40];
        std::snprintf(file, sizeof file, "%s.scn", kDefaultScenarios[i]);
        MakeScenarioPath(file, path);
        // Slots filled by the previous scenario must not reach Taking(): after the third one's 4
        // players, the fourth has to give 2.
        ClearPlayerSlots();
        ASSERT_EQ(LoadScenario(path, false, true), 1) << file;
        EXPECT_EQ(Taking(), players[i]) << file;
        EXPECT_EQ(std::strchr(gScenario.mapName, '/'), nullptr);
        int victory[2] = {}, supply = 0, deploy = 0, airfields = 0, ports = 0, named = 0;
        for (int y = 0; y < gGameMap.height; y++)
            for (int x = 0; x < gGameMap.width; x++) {
                const ScenarioHex& h = gScenario.hexes[y][x];
                victory[0] += IsVictoryHexForSide(x, y, 0);
                victory[1] += IsVictoryHexForSide(x, y, 1);
                // The mask is applied before the ?: choice, so a hex counts once however many of
                // bits 8 to 11 are set: bits of 0x300 give 3, which adds 1. The next line does the
                // same with bits 26 to 29.
                supply += (h.bits >> 8) & 0xF ? 1 : 0;
                deploy += (h.bits >> 26) & 0xF ? 1 : 0;
                airfields += (h.bits & HEX_AIRFIELD) != 0;
                ports += GetHexTerrain(x, y) == TERRAIN_PORT;
                if (h.hexName) {
                    named++;
                    // hexName is one-based, with 0 for a hex without a name, so a value of 1 reads
                    // text 0.
                    EXPECT_STRNE(GetText(TEXT_SCENARIO, h.hexName - 1), "");
                }
            }
        EXPECT_GT(victory[0], 0) << file;
        EXPECT_GT(victory[1], 0) << file;
        EXPECT_GT(supply, 0);
        EXPECT_GT(deploy, 0);
        EXPECT_GT(airfields, 0);
        EXPECT_GT(ports, 0);
        EXPECT_GT(named, 0);
        int waiting = 0;
        for (int p = 0; p < 4; p++)
            for (const UnitRecord& u : gUnitTable[p]) waiting += u.state == 1 && u.arrivalTurn > 0;
        EXPECT_GT(waiting, 0) << file;
        EXPECT_GE(+(gScenario.month), 1);
        EXPECT_GT(+(gScenario.turnLimits[0]), 0);
        EXPECT_STRNE(GetText(TEXT_SCENARIO, 0), "");
        // The other two languages carry the same number of lines.
        for (const char* suffix : {".deu", ".fra"}) {
            std::vector<uint8_t> a, b;
            ASSERT_TRUE(PlatReadWholeFile(game->path + "scenario/" + kDefaultScenarios[i] + ".txt", a));
            ASSERT_TRUE(PlatReadWholeFile(game->path + "scenario/" + kDefaultScenarios[i] + suffix, b));
            // Only newline characters are compared, so the wording is free to differ.
            EXPECT_EQ(std::count(a.begin(), a.end(), '\n'), std::count(b.begin(), b.end(), '\n'));
        }
        uint8_t isPly = 0;
        char* text = LoadScenarioDescription(path, &isPly);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(isPly, 1);
        EXPECT_GT(std::strlen(text), 50u);
        // The description belongs to the caller. The checks after the null test are non-fatal, so
        // a failing one still reaches this call.
        std::free(text);
    }
    int large = 0;
    // The table still holds the last scenario loaded, the fourth. Units waiting to arrive have
    // state 1 and are counted too.
    for (const UnitRecord& u : gUnitTable[0]) large += u.state != 0;
    EXPECT_GE(large, 90);  // the large battle: close to 100 units a player
}

TEST_F(DefaultContent, BattlesRunTurnsWithArrivalsAndIncome) {
    const int players[] = {2, 3, 4};
    for (int i = 0; i < 3; i++) {
        char path[260], file[40];
        std::snprintf(file, sizeof file, "%s.scn", kDefaultScenarios[i]);
        MakeScenarioPath(file, path);
        ClearPlayerSlots();
        ASSERT_EQ(LoadScenario(path, false, true), 1);
        // With prestige at zero and income at 100 percent, the final balance can be compared with
        // the plain sum of the scenario's income entries.
        for (int p = 0; p < 4; p++) gPrestige[p] = 0, gPrestigeIncomePercent[p] = 100;
        gActivePlayer = -1;
        StartGame(false);
        int seen = 0, arrived = 0;
        std::vector<int> order;
        for (int turn = 1; turn <= 6; turn++) {
            ASSERT_EQ(gTurn, turn);
            // Plays one round: the active player is noted before his turn is ended, and -1 from
            // EndPlayerTurn says that nobody is left. Only then does StartNewTurn run, and the
            // assertion at the top of the next pass checks that gTurn has moved on by one.
            for (;;) {
                order.push_back(gActivePlayer);
                seen++;
                const int next = EndPlayerTurn(true);
                if (next == -1) break;
            }
            StartNewTurn(0, true);
            for (int p = 0; p < 4; p++) arrived += gArrivals[p].arrived;
        }
        // Six full rounds: 12, 18 and 24 player turns for 2, 3 and 4 players.
        EXPECT_EQ(seen, 6 * players[i]) << file;
        // Checks the first round only; later rounds are covered by the total alone.
        for (int k = 0; k < players[i]; k++) EXPECT_EQ(order[size_t(k)], k);
        EXPECT_GT(arrived, 0) << file;
        // Units due after turn 6 may still wait; those due by then must have left state 1.
        int waiting = 0;
        for (int p = 0; p < 4; p++)
            for (const UnitRecord& u : gUnitTable[p])
                waiting += u.state == 1 && u.arrivalTurn > 0 && u.arrivalTurn <= 6;
        EXPECT_EQ(waiting, 0) << file;
        for (int p = 0; p < players[i]; p++) {
            int expected = 0;
            // Seven entries for six finished rounds, as the last StartNewTurn has already opened
            // turn 7. Prestige was zeroed before StartGame, so whatever that call pays is part of
            // the balance.
            for (int t = 0; t < 7; t++) expected += gScenario.players[p].prestigeIncome[t];
            EXPECT_EQ(gPrestige[p], expected) << file << " player " << p;
        }
    }
}
