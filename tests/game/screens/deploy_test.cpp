// Deployment driven by clicks: the turn-start panel of turn 1 opens the panel over the map, units go onto
// deployment hexes, turn, come back into the list and go elsewhere; refused clicks change nothing; a unit set
// down on the sea takes a transport and gives it back when picked up; done returns to the map.
#include <string>
#include <vector>

#include "BattleScreen.h"
#include "../ReferencePicture.h"
#include "screens/Deploy.h"
#include "screens/UnitPanel.h"
#include "shell/Font.h"
#include "shell/Hotspot.h"
#include "shell/Text.h"
#include "view/Shading.h"
#include "world/Equipment.h"
#include "world/Move.h"
#include "world/Place.h"
#include "world/RulesPending.h"
#include "world/Transport.h"

namespace {
struct DeployScreen : BattleScreen {
    void TearDown() override {
        if (gGameMode == STATE_DEPLOY) Key(VK_ESCAPE);
        gDeployFromTurnStart = 0;
        if (gLanguage != 9) UseLanguage(9);
    }
    static void UseLanguage(int language) {
        gLanguage = language;
        ASSERT_TRUE(LoadFont());
        ASSERT_TRUE(InitGlobalText());
    }
    static void Rest() { Move(2, 477); }

    // Later reinforcements of player 0 made units that wait off the map from the start: answers their slots.
    static std::vector<int> MakeReserveUnits(int count) {
        std::vector<int> slots;
        for (UnitRecord& u : gUnitTable[0])
            if (u.state == 1 && u.arrivalTurn > 1 && int(slots.size()) < count) {
                u.arrivalTurn = 0;
                slots.push_back(u.slot);
            }
        EXPECT_EQ(int(slots.size()), count) << "player 0 has too few later reinforcements";
        return slots;
    }
    // From the battle's start through the turn-start panel into deployment, with `count` units waiting.
    static std::vector<int> OpenDeployment(int count) {
        StartBattle("bridgehead");
        std::vector<int> slots = MakeReserveUnits(count);
        EXPECT_EQ(gGameMode, STATE_TURN_START);
        ClickThrough(320, 150);
        EXPECT_EQ(gGameMode, STATE_DEPLOY);
        return slots;
    }
    static UnitRecord* Picked() { return gPlaceSelected >= 0 ? GetUnit(0, gPlaceSelected) : nullptr; }

    // Hexes on screen where the picked unit may go by the placement rule, nearest the view's top left first.
    static std::vector<std::pair<int, int>> FreeDeployHexes() {
        std::vector<std::pair<int, int>> hexes;
        const UnitRecord* u = Picked();
        if (!u) return hexes;
        for (int y = 1; y < gGameMap.height - 1; y++)
            for (int x = 1; x < gGameMap.width - 1; x++) {
                int sx = 0, sy = 0;
                if (!((gScenario.hexes[y][x].bits >> (HEX_DEPLOY_SHIFT + 0)) & 1)) continue;
                if (!HexOnScreen(x, y, &sx, &sy) || sx > gViewRect.right - 20 || sy > gViewRect.bottom - 20) continue;
                if (IsHexOpenForPlacing(x, y, u)) hexes.push_back({x, y});
            }
        return hexes;
    }
    static void ClickHex(int x, int y, bool right = false) {
        int sx = 0, sy = 0;
        ASSERT_TRUE(HexOnScreen(x, y, &sx, &sy)) << x << "," << y;
        Click(sx, sy, right);
    }
    static void ClickRecord(int index) {
        const Hotspot& b = gDeployButtons[index];
        Click((b.x1 + b.x2) / 2, (b.y1 + b.y2) / 2);
    }
    // What a refused click must leave as it was.
    struct Snapshot {
        int count, selected, messages, air, sea;
        std::vector<uint8_t> states;
        static Snapshot Take() {
            Snapshot s{gPlaceCount,
                       gPlaceSelected,
                       gRuleMessageCount,
                       gScenario.players[0].airTransports,
                       gScenario.players[0].seaTransports,
                       {}};
            for (const UnitRecord& u : gUnitTable[0]) s.states.push_back(u.state);
            return s;
        }
        void ExpectSame(const char* what) const {
            const Snapshot now = Take();
            EXPECT_EQ(now.count, count) << what;
            EXPECT_EQ(now.selected, selected) << what;
            EXPECT_EQ(now.messages, messages) << what;
            EXPECT_EQ(now.air, air) << what;
            EXPECT_EQ(now.sea, sea) << what;
            EXPECT_EQ(now.states, states) << what;
        }
    };
};
}  // namespace

TEST_F(DeployScreen, TheTurnOnePanelOpensDeploymentWithTheFirstUnitPicked) {
    const std::vector<int> slots = OpenDeployment(3);
    EXPECT_TRUE(gDeployPanelOpen);
    EXPECT_EQ(gHotspotList, gDeployButtons);
    EXPECT_EQ(gPlaceCount, 3);
    EXPECT_EQ(gPlaceSelected, +gPlaceTable[0].slot);
    EXPECT_TRUE(gDeployButtons[8].flags & HS_CHECKED);
    // The panel's left edge ends the map window.
    EXPECT_EQ(gViewRect.right, 466);
    EXPECT_EQ(+gDeployButtons[0].x2, 466);
    // Three rows filled, the rest empty and hidden.
    for (int row = 8; row <= 15; row++) {
        EXPECT_EQ((gDeployButtons[row].flags & HS_ENABLED) != 0, row < 11) << row;
        EXPECT_EQ((gDeployButtons[row].flags & HS_VISIBLE) != 0, row < 11) << row;
    }
    for (int slot : slots) EXPECT_TRUE(gUnitTable[0][slot].flags & UNIT_PLACED_NOW) << slot;
}

TEST_F(DeployScreen, UnitsArePlacedTurnedTakenBackAndPlacedElsewhere) {
    OpenDeployment(3);
    std::vector<std::pair<int, int>> hexes = FreeDeployHexes();
    ASSERT_GE(hexes.size(), 3u);
    // Two presses of + turn the units placed from now on.
    const int facing = gPlaceFacing;
    Key(VK_ADD);
    Key(VK_ADD);
    EXPECT_EQ(gPlaceFacing, (facing + 2) % 16);
    UnitRecord* first = Picked();
    ASSERT_TRUE(first);
    const int firstSlot = first->slot;
    const int nextSlot = gPlaceTable[1].slot;
    ClearRuleMessages();
    ClickHex(hexes[0].first, hexes[0].second);
    EXPECT_EQ(+first->state, 2);
    EXPECT_EQ(+first->x, hexes[0].first);
    EXPECT_EQ(+first->y, hexes[0].second);
    EXPECT_EQ(+first->facing, (facing + 2) % 16);
    EXPECT_EQ(gPlaceCount, 2);
    // The entry that moved into its place is picked.
    EXPECT_EQ(gPlaceSelected, nextSlot);
    ASSERT_EQ(gRuleMessageCount, 1);
    EXPECT_EQ(gRuleMessages[0].type, 10);
    EXPECT_EQ(gRuleMessages[0].slot, firstSlot);
    // - turns back.
    Key(VK_SUBTRACT);
    EXPECT_EQ(gPlaceFacing, (facing + 1) % 16);

    // Clicking it again takes it back to the list's end, picked.
    ClickHex(hexes[0].first, hexes[0].second);
    EXPECT_EQ(+first->state, 1);
    EXPECT_EQ(gPlaceCount, 3);
    EXPECT_EQ(+gPlaceTable[2].slot, firstSlot);
    EXPECT_EQ(gPlaceSelected, firstSlot);
    EXPECT_TRUE(gDeployButtons[10].flags & HS_CHECKED);
    EXPECT_FALSE(gDeployButtons[8].flags & HS_CHECKED);
    ASSERT_EQ(gRuleMessageCount, 2);
    EXPECT_EQ(gRuleMessages[1].type, 11);
    // The occupancy grid has the hex free again.
    EXPECT_GE(GetOccupancyLayer(hexes[0].first, hexes[0].second, 0)[0], 4);

    ClickHex(hexes[1].first, hexes[1].second);
    EXPECT_EQ(+first->state, 2);
    EXPECT_EQ(+first->x, hexes[1].first);
    EXPECT_EQ(+first->facing, (facing + 1) % 16);
    EXPECT_EQ(gPlaceCount, 2);
    // Removing the last entry picks the one before it.
    EXPECT_EQ(gPlaceSelected, +gPlaceTable[1].slot);

    // Clicking the picked row drops the pick: a click on a free hex then places nothing.
    ClickRecord(9);
    EXPECT_EQ(gPlaceSelected, -1);
    const Snapshot before = Snapshot::Take();
    ClickHex(hexes[2].first, hexes[2].second);
    before.ExpectSame("a click with nothing picked");
}

TEST_F(DeployScreen, RefusedPlacementsChangeNothingAndSendNothing) {
    OpenDeployment(2);
    UnitRecord* u = Picked();
    ASSERT_TRUE(u);
    // A hex on screen that is no deployment hex, no supply source and none's neighbour.
    int farX = -1, farY = -1;
    for (int y = 1; y < gGameMap.height - 1 && farX < 0; y++)
        for (int x = 1; x < gGameMap.width - 1 && farX < 0; x++) {
            int sx = 0, sy = 0;
            if (HexOnScreen(x, y, &sx, &sy) && sx < gViewRect.right - 20 && sy < gViewRect.bottom - 20 &&
                IsHexOpenForPlacing(x, y, u) && !CanPlaceUnitAt(x, y, u))
                farX = x, farY = y;
        }
    ASSERT_GE(farX, 0);
    ClearRuleMessages();
    Snapshot before = Snapshot::Take();
    ClickHex(farX, farY);
    before.ExpectSame("not a deployment hex");

    // A deployment hex that an enemy unit holds.
    const UnitRecord* enemy = nullptr;
    for (const UnitRecord& e : gUnitTable[1]) {
        int sx = 0, sy = 0;
        if (e.state >= 2 && GetUnitEquipment(&e)->medium == GetUnitEquipment(u)->medium &&
            HexOnScreen(e.x, e.y, &sx, &sy) && sx < gViewRect.right - 20 && sy < gViewRect.bottom - 20) {
            enemy = &e;
            break;
        }
    }
    if (!enemy) {
        CentreViewOnHex(gUnitTable[1][0].x, gUnitTable[1][0].y);
        Pump();
        enemy = &gUnitTable[1][0];
    }
    gScenario.hexes[enemy->y][enemy->x].bits |= 1u << HEX_DEPLOY_SHIFT;
    before = Snapshot::Take();
    ClickHex(enemy->x, enemy->y);
    before.ExpectSame("a hex an enemy holds");

    // An own unit that stood on the map before the deployment opened is not taken back.
    const UnitRecord* old = nullptr;
    for (const UnitRecord& o : gUnitTable[0])
        if (o.state >= 2 && GetUnitEquipment(&o)->medium == GetUnitEquipment(u)->medium) {
            old = &o;
            break;
        }
    ASSERT_TRUE(old);
    EXPECT_FALSE(old->flags & UNIT_PLACED_NOW);
    CentreViewOnHex(old->x, old->y);
    Pump();
    before = Snapshot::Take();
    ClickHex(old->x, old->y);
    before.ExpectSame("an own unit placed before");
}

TEST_F(DeployScreen, AUnitSetDownOnTheSeaTakesASeaTransportAndGivesItBack) {
    StartBattle("bridgehead");
    // A reserve unit that a ship can carry.
    UnitRecord* u = nullptr;
    for (UnitRecord& r : gUnitTable[0])
        if (r.state == 1 && r.arrivalTurn > 1 && gEquipment[r.ownEquipment].equipClass < CLASS_FIGHTER &&
            (gEquipment[r.ownEquipment].transportable == 1 || gEquipment[r.ownEquipment].transportable == 2)) {
            r.arrivalTurn = 0;
            u = &r;
            break;
        }
    ASSERT_TRUE(u) << "no carriable reinforcement";
    ClickThrough(320, 150);
    ASSERT_EQ(gGameMode, STATE_DEPLOY);
    ASSERT_EQ(gPlaceSelected, u->slot);
    // A free deployment hex on screen turned into sea.
    std::vector<std::pair<int, int>> hexes = FreeDeployHexes();
    ASSERT_FALSE(hexes.empty());
    const auto [x, y] = hexes[0];
    gGameMap.hexes[y][x].terrain = TERRAIN_OCEAN;
    const int ship = FindTransport(u->country, u->side, true);
    ASSERT_GE(ship, 0);

    // With no ship left the sea refuses it.
    gScenario.players[0].seaTransports = 0;
    ClearRuleMessages();
    Snapshot before = Snapshot::Take();
    ClickHex(x, y);
    before.ExpectSame("no sea transport left");
    EXPECT_EQ(+u->embarkedTransport, 0);

    gScenario.players[0].seaTransports = 2;
    ClickHex(x, y);
    ASSERT_EQ(+u->state, 2);
    EXPECT_EQ(+u->embarkedTransport, ship);
    EXPECT_EQ(+u->currentEquipment, ship);
    EXPECT_EQ(+gScenario.players[0].seaTransports, 1);

    // Picked up again it stands in its own equipment and the ship is back in the pool.
    ClickHex(x, y);
    EXPECT_EQ(+u->state, 1);
    EXPECT_EQ(+u->embarkedTransport, 0);
    EXPECT_EQ(u->currentEquipment, u->ownEquipment);
    EXPECT_EQ(+gScenario.players[0].seaTransports, 2);
}

TEST_F(DeployScreen, TheListIsSortedByClassThenByTheNationsPlaceInThePlayersList) {
    StartBattle("bridgehead");
    gScenario.players[0].nations[0] = 8;
    gScenario.players[0].nations[1] = 3;
    for (int n = 2; n < 5; n++) gScenario.players[0].nations[n] = 0;
    // The first equipment of each class (any nation: the unit's own country decides the nation term).
    auto equipmentOf = [](int equipClass) {
        for (int id = 1; id < gNumEquipment; id++)
            if (gEquipment[id].equipClass == equipClass) return id;
        ADD_FAILURE() << "no equipment of class " << equipClass;
        return 0;
    };
    struct Waiting {
        int equipClass, country;
        int expectedKey;  // class order + 10 x the nation's place; a country outside the list adds nothing
    };
    const Waiting waiting[] = {
        {CLASS_INFANTRY, 8, 6},    {CLASS_TANK, 3, 10},     {CLASS_TANK, 8, 0},       {CLASS_FIGHTER, 8, 7},
        {CLASS_ARTILLERY, 8, 2},   {CLASS_ANTITANK, 3, 11}, {CLASS_RECON, 8, 3},      {CLASS_TANK, 8, 0},
        {CLASS_AIR_DEFENSE, 8, 4}, {CLASS_FLAK, 8, 5},      {CLASS_TAC_BOMBER, 8, 8}, {CLASS_TRUCK, 8, -1},
        {CLASS_INFANTRY, 5, 6},
    };
    // Expected order of the slots, worked out from the keys: ascending, equal keys in slot order.
    const int expected[] = {11, 2, 7, 4, 6, 8, 9, 0, 12, 3, 10, 1, 5};
    for (UnitRecord& r : gUnitTable[0])
        if (r.state == 1) r.state = 0;
    for (int i = 0; i < int(std::size(waiting)); i++) {
        UnitRecord& r = gUnitTable[0][i];
        r.state = 1;
        r.arrivalTurn = 0;
        r.ownEquipment = r.currentEquipment = uint16_t(equipmentOf(waiting[i].equipClass));
        r.country = uint8_t(waiting[i].country);
    }
    // A later reinforcement is not listed.
    gUnitTable[0][20].state = 1;
    gUnitTable[0][20].arrivalTurn = 3;
    ASSERT_EQ(BuildPlaceTable(0), int(std::size(waiting)));
    for (int i = 0; i < int(std::size(expected)); i++) {
        EXPECT_EQ(+gPlaceTable[i].slot, expected[i]) << "position " << i;
        EXPECT_EQ(+gPlaceTable[i].key, waiting[expected[i]].expectedKey) << "position " << i;
    }
    EXPECT_EQ(+gPlaceTable[std::size(waiting)].slot, -1);
    // Outside the deployment state nothing is marked for taking back.
    EXPECT_FALSE(gUnitTable[0][0].flags & UNIT_PLACED_NOW);
}

TEST_F(DeployScreen, DoneReturnsToTheMapWithTheUnitPlacedLastActive) {
    OpenDeployment(2);
    std::vector<std::pair<int, int>> hexes = FreeDeployHexes();
    ASSERT_FALSE(hexes.empty());
    const int slot = gPlaceSelected;
    ClickHex(hexes[0].first, hexes[0].second);
    ASSERT_EQ(+gUnitTable[0][slot].state, 2);
    ClickRecord(7);
    EXPECT_EQ(gGameMode, STATE_MAP);
    EXPECT_FALSE(gDeployPanelOpen);
    EXPECT_EQ(gDeployFromTurnStart, 0);
    EXPECT_EQ(gHotspotList, gMainButtons);
    EXPECT_EQ(gViewRect.right, 599);
    EXPECT_EQ(gActiveUnit, slot);
    // The main screen's deploy button opens it again for the unit still waiting.
    ASSERT_TRUE(gMainButtons[4].flags & HS_ENABLED);
    const Hotspot& b = gMainButtons[4];
    Click((b.x1 + b.x2) / 2, (b.y1 + b.y2) / 2);
    EXPECT_EQ(gGameMode, STATE_DEPLOY);
    EXPECT_EQ(gPlaceCount, 1);
    EXPECT_EQ(gDeployFromTurnStart, 0);
    // The unit placed in the deployment that ended stays on the map.
    CentreViewOnHex(hexes[0].first, hexes[0].second);
    Pump();
    ClickHex(hexes[0].first, hexes[0].second);
    EXPECT_EQ(+gUnitTable[0][slot].state, 2);
    EXPECT_EQ(gPlaceCount, 1);
}

TEST_F(DeployScreen, TheDeploymentPanelLooksAsItsReferenceInEachLanguage) {
    for (const auto& [language, tag] : {std::pair{9, "en"}, std::pair{7, "de"}, std::pair{12, "fr"}}) {
        SCOPED_TRACE(tag);
        UseLanguage(language);
        OpenDeployment(3);
        ASSERT_EQ(gGameMode, STATE_DEPLOY);
        // One unit placed, and the mouse on it: the status lines name it and its hex in the language.
        const std::vector<std::pair<int, int>> hexes = FreeDeployHexes();
        ASSERT_FALSE(hexes.empty());
        // The facing given to placed units lasts the whole game; the picture's unit faces the first way.
        gPlaceFacing = 0;
        ClickHex(hexes[0].first, hexes[0].second);
        ASSERT_EQ(gPlaceCount, 2);
        int sx = 0, sy = 0;
        ASSERT_TRUE(HexOnScreen(hexes[0].first, hexes[0].second, &sx, &sy));
        // Over another hex first: the hover answers a new hex only, and the last language's run left it here.
        Move(sx, sy + 60);
        Move(sx, sy);
        CompareWithReference(std::string("map-deploy-") + tag + ".bmp", Screenshot());
        Key(VK_ESCAPE);
        ASSERT_EQ(gGameMode, STATE_MAP);
    }
}

TEST_F(DeployScreen, TheBarsButtonsToggleTheGridTheLayerAndTheStrategicMapWithTheirMarks) {
    OpenDeployment(1);
    struct Case {
        int record;
        uint8_t* flag;
    } cases[] = {{6, &gHexGridOn}, {4, &gAirLayer}, {5, &gStrategicMap}};
    for (const Case& c : cases) {
        const uint8_t before = *c.flag;
        ClickRecord(c.record);
        EXPECT_EQ(*c.flag, before ? 0 : 1) << c.record;
        EXPECT_EQ((gDeployButtons[c.record].flags & HS_CHECKED) != 0, *c.flag != 0) << c.record;
        ClickRecord(c.record);
        EXPECT_EQ(*c.flag, before) << c.record;
        EXPECT_EQ((gDeployButtons[c.record].flags & HS_CHECKED) != 0, before != 0) << c.record;
    }
    EXPECT_EQ(gGameMode, STATE_DEPLOY);
    // The editor's next-player and entrenchment buttons are not offered during play.
    for (int record : {1, 2}) EXPECT_FALSE(gDeployButtons[record].flags & (HS_ENABLED | HS_VISIBLE)) << record;
}

TEST_F(DeployScreen, TheListScrollsByItsButtonsAndItsTrackWithTheThumbFollowing) {
    StartBattle("bridgehead");
    // Twelve units waiting: four rows beyond the eight shown, a thumb step of 350 / 4 pixels.
    int made = 0;
    for (UnitRecord& u : gUnitTable[0])
        if (u.state == 0 && made < 12) {
            u = gUnitTable[0][0];
            u.slot = int16_t(&u - gUnitTable[0]);
            u.state = 1;
            u.arrivalTurn = 0;
            u.flags = 0;
            made++;
        }
    ASSERT_EQ(made, 12);
    ClickThrough(320, 150);
    ASSERT_EQ(gGameMode, STATE_DEPLOY);
    ASSERT_EQ(gPlaceCount, 12);
    for (int row = 8; row <= 15; row++) EXPECT_TRUE(gDeployButtons[row].flags & HS_ENABLED) << row;
    EXPECT_EQ(+gDeployButtons[18].y1, 62);
    ClickRecord(17);
    EXPECT_EQ(gPlaceFirstRow, 1);
    EXPECT_EQ(+gDeployButtons[18].y1, 62 + 87);
    ClickRecord(16);
    ClickRecord(16);
    EXPECT_EQ(gPlaceFirstRow, 0);
    // The track near its bottom shows the last eight; the thumb then rests at 388.
    Click(585, 405);
    EXPECT_EQ(gPlaceFirstRow, 4);
    EXPECT_EQ(+gDeployButtons[18].y1, 388);
    ClickRecord(17);
    EXPECT_EQ(gPlaceFirstRow, 4);
    // A click in the track's upper part: thumb top 150 lies in row 1's band 106..192.
    Click(585, 150);
    EXPECT_EQ(gPlaceFirstRow, 1);
}

TEST_F(DeployScreen, AnAirborneUnitOnTheSeaIsAskedForAnAirTransportAndNoGivesItAShip) {
    struct Case {
        const char* answer;
        int x, y;  // the message box's Yes or No button
        bool air;
    } cases[] = {{"No", 468, 123, false}, {"Yes", 430, 123, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        StartBattle("bridgehead");
        UnitRecord* u = nullptr;
        for (UnitRecord& r : gUnitTable[0])
            if (r.state == 1 && r.arrivalTurn > 1 && gEquipment[r.ownEquipment].equipClass < CLASS_FIGHTER) {
                r.arrivalTurn = 0;
                u = &r;
                break;
            }
        ASSERT_TRUE(u);
        EquipmentRecord& own = gEquipment[u->ownEquipment];
        const uint8_t transportable = own.transportable;
        own.transportable = 3;
        ClickThrough(320, 150);
        ASSERT_EQ(gGameMode, STATE_DEPLOY);
        const std::vector<std::pair<int, int>> hexes = FreeDeployHexes();
        ASSERT_FALSE(hexes.empty());
        const auto [x, y] = hexes[0];
        gGameMap.hexes[y][x].terrain = TERRAIN_OCEAN;
        gScenario.players[0].airTransports = 1;
        gScenario.players[0].seaTransports = 1;
        const int plane = FindTransport(u->country, u->side, false);
        const int ship = FindTransport(u->country, u->side, true);
        ASSERT_GE(plane, 0);
        ASSERT_GE(ship, 0);
        // The click on the sea, then the answer the box waits for.
        int sx = 0, sy = 0;
        ASSERT_TRUE(HexOnScreen(x, y, &sx, &sy));
        InputMouseMove(sx, sy);
        InputMouseButton(false, true);
        InputMouseButton(false, false);
        InputMouseMove(c.x, c.y);
        InputMouseButton(false, true);
        InputMouseButton(false, false);
        Pump();
        own.transportable = transportable;
        EXPECT_EQ(gGameMode, STATE_DEPLOY);
        EXPECT_EQ(gHotspotList, gDeployButtons);
        ASSERT_EQ(+u->state, 2);
        EXPECT_EQ(+u->embarkedTransport, c.air ? plane : ship);
        EXPECT_EQ(+gScenario.players[0].airTransports, c.air ? 0 : 1);
        EXPECT_EQ(+gScenario.players[0].seaTransports, c.air ? 1 : 0);
    }
}

TEST_F(DeployScreen, ARightClickOnARowShowsTheUnitsPanelAndClosingItReturnsToTheListAsItWas) {
    OpenDeployment(3);
    const Hotspot& row = gDeployButtons[9];
    Click((row.x1 + row.x2) / 2, (row.y1 + row.y2) / 2, true);
    ASSERT_EQ(gGameMode, STATE_UNIT_INFO);
    EXPECT_EQ(gInfoPanelUnit, GetUnit(0, +gPlaceTable[1].slot));
    Key(VK_ESCAPE);
    EXPECT_EQ(gGameMode, STATE_DEPLOY);
    EXPECT_EQ(gHotspotList, gDeployButtons);
    EXPECT_TRUE(gDeployPanelOpen);
    EXPECT_EQ(gPlaceCount, 3);
    EXPECT_EQ(gPlaceSelected, +gPlaceTable[1].slot);
    EXPECT_TRUE(gDeployButtons[9].flags & HS_CHECKED);
    EXPECT_EQ(gViewRect.right, 466);
}
