// Units from creation to destruction, selection with undo, turn resets, and the turn sequence with arrivals and
// prestige.
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "shell/Loop.h"
#include "world/EmailTurn.h"
#include "world/Hex.h"
#include "world/WorldPending.h"
#include "world/Path.h"
#include "world/Place.h"
#include "world/Transport.h"
#include "world/Victory.h"

struct Units : WorldFolder {
    void SetUp() override {
        WorldFolder::SetUp();
        MakeMap();
        SetPlayerSlot(0, 0, 0);
        SetPlayerSlot(1, 1, 0);
        gActivePlayer = 0;
        gViewSide = 0;
    }
    static UnitRecord* Placed(int player, int equipment, int x, int y) {
        const int slot = CreateUnit(player, equipment, -1, false);
        EXPECT_GE(slot, 0);
        UnitRecord* u = GetUnit(player, slot);
        EXPECT_TRUE(PlaceUnit(x, y, u, true, false, false));
        return u;
    }
};

TEST_F(Units, CreateFillsTheRecordFromItsEquipment) {
    gEquipment[EQ_PANZER].maxFuel = 50;
    gEquipment[EQ_PANZER].maxAmmo = 7;
    const int slot = CreateUnit(0, EQ_PANZER, -1, true);
    ASSERT_EQ(slot, 0);
    const UnitRecord& u = gUnitTable[0][0];
    EXPECT_EQ(+(u.state), 1);
    EXPECT_EQ(+(u.strength), 10);
    EXPECT_EQ(+(u.fullStrength), 10);
    EXPECT_EQ(+(u.fuel), 50);
    EXPECT_EQ(+(u.ammo), 14);
    EXPECT_EQ(+(u.ownEquipment), EQ_PANZER);
    EXPECT_EQ(+(u.currentEquipment), EQ_PANZER);
    EXPECT_EQ(+(u.nameRef), EQ_PANZER);
    EXPECT_TRUE(u.flags & UNIT_SCENARIO);
    EXPECT_GE(+(u.mapObject), 0);
    EXPECT_EQ(GetUnitClass(&u), CLASS_TANK);
    EXPECT_EQ(GetCurrentEquipmentSlot(&u), 0);
    EXPECT_EQ(GetUnit(4, 0), nullptr);
    EXPECT_EQ(GetUnit(0, 100), nullptr);
    EXPECT_EQ(GetUnit(0, -1), nullptr);
    // Ammunition is counted in half shots: a load too big for the byte stops at its top, as other fields do.
    for (auto [shots, halves] : {std::pair{127, 254}, {128, 255}, {200, 255}}) {
        gEquipment[EQ_PANZER].maxAmmo = uint8_t(shots);
        const UnitRecord* big = GetUnit(0, CreateUnit(0, EQ_PANZER, -1, false));
        ASSERT_NE(big, nullptr);
        EXPECT_EQ(+big->ammo, halves) << shots;
    }
}

TEST_F(Units, TableFullAnswersMinusOne) {
    for (int i = 0; i < kMaxUnits; i++) gUnitTable[1][i].state = 1;
    EXPECT_EQ(CreateUnit(1, EQ_RIFLES, -1, false), -1);
    EXPECT_EQ(AllocUnitSlot(1), -1);
    gUnitTable[1][37].state = 0;
    EXPECT_EQ(AllocUnitSlotAt(1, 37), 37);
    EXPECT_EQ(AllocUnitSlotAt(1, 12), 37);  // taken: the first free instead
    EXPECT_EQ(AllocUnitSlotAt(5, 37), -1);
}

TEST_F(Units, PrepareFromAFileRecord) {
    struct Case {
        uint8_t fullStrength, strength;
        uint16_t embarked;
        uint8_t expectStrength;
        uint16_t expectCurrent;
    } cases[] = {{0, 4, 0, 10, EQ_RIFLES}, {8, 3, 0, 8, EQ_RIFLES}, {10, 10, EQ_SHIP, 10, EQ_SHIP}};
    for (const Case& c : cases) {
        ClearUnitTable();
        UnitRecord& u = AddUnit(0, EQ_RIFLES, 3, 3, 2, 0, true);
        u.fullStrength = c.fullStrength;
        u.strength = c.strength;
        u.embarkedTransport = c.embarked;
        ASSERT_TRUE(InitUnit(0, u.slot, false));
        EXPECT_EQ(+(u.strength), +(c.expectStrength));
        EXPECT_EQ(+(u.currentEquipment), +(c.expectCurrent));
        EXPECT_EQ(+(u.country), 8);  // lowest country of the equipment in use
        EXPECT_EQ(+(u.side), 0);
    }
}

TEST_F(Units, SelectionWalksAndWrapsAndSkipsTheIdle) {
    UnitRecord* a = Placed(0, EQ_RIFLES, 2, 2);
    UnitRecord* b = Placed(0, EQ_PANZER, 3, 2);
    UnitRecord* c = Placed(0, EQ_TRUCK, 4, 2);
    StartUnitsTurn(0);
    b->flags |= UNIT_SKIPPED;
    gActiveUnit = -1;
    EXPECT_EQ(SelectNextUnit(), +(a->slot));  // from 99 wrapping to 0
    gActiveUnit = a->slot;
    EXPECT_EQ(SelectNextUnit(), +(c->slot));
    gActiveUnit = c->slot;
    EXPECT_EQ(SelectNextUnit(), +(a->slot));
    EXPECT_EQ(SelectPreviousUnit(), +(a->slot));
    gActiveUnit = a->slot;
    EXPECT_EQ(SelectPreviousUnit(), +(c->slot));
    EXPECT_TRUE(HasUnitWithOrders());
    a->flags &= ~UNIT_MAY_ACT;
    c->flags &= ~UNIT_MAY_ACT;
    gActiveUnit = 5;
    EXPECT_EQ(SelectNextUnit(), -1);  // one full circle, nothing able to act
    EXPECT_EQ(SelectPreviousUnit(), -1);
    EXPECT_EQ(gActiveUnit, -1);
    EXPECT_FALSE(HasUnitWithOrders());
    // With nothing selected the last slot is a candidate too; a selected unit never answers itself.
    gUnitTable[0][99] = *b;
    gUnitTable[0][99].slot = 99;
    gUnitTable[0][99].flags = UNIT_MAY_ACT;
    gActiveUnit = -1;
    EXPECT_EQ(SelectNextUnit(), 99);
    gActiveUnit = -1;
    EXPECT_EQ(SelectPreviousUnit(), 99);
    gActiveUnit = 99;
    EXPECT_EQ(SelectNextUnit(), -1);
    EXPECT_EQ(SelectPreviousUnit(), -1);
}

TEST_F(Units, ActiveUnitTakesAnUndoSnapshotThatRestores) {
    UnitRecord* u = Placed(0, EQ_PANZER, 6, 6);
    StartUnitsTurn(0);
    EXPECT_FALSE(SetUnitActive(1, u->slot, true));  // not the active player
    EXPECT_FALSE(SetUnitActive(0, -1, true));
    ASSERT_TRUE(SetUnitActive(0, u->slot, true));
    EXPECT_EQ(gActiveUnit, +(u->slot));
    EXPECT_EQ(+(gUndoSnapshot.x), 6);
    EXPECT_EQ(+(gUndoSnapshot.movesLeft), 6);
    const uint32_t flags = u->flags;
    u->x = 9;
    u->y = 7;
    u->movesLeft = 1;
    u->fuel = 3;
    u->flags |= UNIT_MOVED;
    gUndoSnapshot.captured = 1;
    gUndoSnapshot.capturedX = 8;
    gUndoSnapshot.capturedY = 7;
    gUndoSnapshot.capturePrestige = 30;
    std::memset(gUndoSnapshot.capturedHex, 0, 6);
    gScenario.hexes[7][8].bits = 1u << HEX_OWNER_SHIFT;
    gPrestige[0] = 20;
    gMapMoved = 0;
    ASSERT_TRUE(AbortUnitMove(u, true));
    EXPECT_EQ(gMapMoved, 1);
    EXPECT_EQ(+(gUndoSnapshot.captured), 0);
    EXPECT_EQ(+(u->x), 6);
    EXPECT_EQ(+(u->y), 6);
    EXPECT_EQ(+(u->movesLeft), 6);
    EXPECT_EQ(+(u->fuel), 40);
    EXPECT_EQ(+(u->flags), flags);
    EXPECT_EQ(+(gScenario.hexes[7][8].bits), 0u);
    EXPECT_EQ(gPrestige[0], 0);  // not below 0
    EXPECT_EQ(gUndoAllowed, 0);
    EXPECT_FALSE(AbortUnitMove(nullptr, true));
}

TEST_F(Units, TurnStartAndEndResets) {
    UnitRecord* u = Placed(0, EQ_PANZER, 6, 6);
    UnitRecord* riding = Placed(0, EQ_RIFLES, 7, 6);
    riding->organicTransport = EQ_TRUCK;
    riding->currentEquipment = EQ_TRUCK;
    u->flags = UNIT_DONE | UNIT_MOVED | UNIT_ATTACKED | UNIT_SKIPPED | UNIT_PLACED_NOW | UNIT_REACTION_USED;
    u->movesLeft = 0;
    u->suppression = 3;
    u->ammo = 0;
    u->timesAttacked = 2;
    StartUnitsTurn(0);
    EXPECT_EQ(u->flags & (UNIT_DONE | UNIT_MOVED | UNIT_ATTACKED | UNIT_SKIPPED), 0u);
    EXPECT_TRUE(u->flags & UNIT_MAY_ACT);
    EXPECT_FALSE(u->flags & UNIT_MAY_ATTACK);  // supply rule: no ammunition, no attack
    EXPECT_TRUE(u->flags & UNIT_SPOTTED);
    EXPECT_EQ(+(u->movesLeft), 6);
    EXPECT_EQ(+(u->suppression), 0);
    EXPECT_EQ(+(riding->currentEquipment), EQ_RIFLES);  // dismounted
    u->flags |= UNIT_DONE | UNIT_SKIPPED | UNIT_PLACED_NOW | UNIT_REACTION_USED;
    u->movesLeft = 1;
    EndUnitsTurn(0);
    EXPECT_EQ(+(u->timesAttacked), 0);
    EXPECT_TRUE(u->flags & UNIT_DONE);  // kept
    EXPECT_TRUE(u->flags & UNIT_SKIPPED);
    EXPECT_FALSE(u->flags & (UNIT_PLACED_NOW | UNIT_REACTION_USED | UNIT_SPOTTED));
    EXPECT_TRUE(u->flags & UNIT_MAY_ATTACK);
    EXPECT_EQ(+(u->movesLeft), 6);
}

TEST_F(Units, FinishingAMoveSpendsThePointsOfTheGrid) {
    struct Case {
        int equipment, gridPoints;
        uint8_t movesLeft;
        bool mayAct, moved;
    } cases[] = {{EQ_PANZER, 1, 0, false, true},
                 {EQ_PANZER, 4, 3, false, true},
                 {EQ_RECON, 4, 3, true, false},
                 {EQ_RECON, 0, 0, false, true}};
    for (const Case& c : cases) {
        ClearUnitTable();
        ClearMoveGrid();
        UnitRecord* u = Placed(0, c.equipment, 5, 5);
        StartUnitsTurn(0);
        u->movesLeft = 3;
        gMoveGrid[5][5].half[0].state = uint16_t(0x0100 | c.gridPoints);
        gBestPath[0] = {5, 5, 8};  // the route ends here
        gBestPathCount = 0;
        FinishUnitMove(u, true, true);
        EXPECT_EQ(+(u->movesLeft), +(c.movesLeft)) << c.equipment << "/" << c.gridPoints;
        EXPECT_EQ(bool(u->flags & UNIT_MAY_ACT), +(c.mayAct)) << c.equipment << "/" << c.gridPoints;
        EXPECT_EQ(bool(u->flags & UNIT_MOVED), +(c.moved)) << c.equipment << "/" << c.gridPoints;
    }
}

TEST_F(Units, MovedThenAttackedIsDone) {
    UnitRecord* u = Placed(0, EQ_PANZER, 5, 5);
    StartUnitsTurn(0);
    ASSERT_TRUE(SetUnitActive(0, u->slot, true));
    u->flags |= UNIT_MOVED | UNIT_ATTACKED;
    FinishUnitMove(u, false, true);
    EXPECT_TRUE(u->flags & UNIT_DONE);
    EXPECT_FALSE(u->flags & UNIT_MAY_ATTACK);
    // Attacked first (the snapshot has it), then moved: not made done by that rule.
    UnitRecord* v = Placed(0, EQ_PANZER, 7, 5);
    StartUnitsTurn(0);
    v->flags |= UNIT_ATTACKED;
    ASSERT_TRUE(SetUnitActive(0, v->slot, true));
    v->flags |= UNIT_MOVED;
    FinishUnitMove(v, false, true);
    EXPECT_FALSE(v->flags & UNIT_DONE);
}

TEST_F(Units, DestroyFreesTheSlotAndTheHex) {
    UnitRecord* u = Placed(0, EQ_PANZER, 5, 5);
    UnitRecord* other = Placed(1, EQ_RECON, 9, 9);
    ASSERT_TRUE(SetUnitActive(0, u->slot, true));
    DestroyUnit(u, false);
    EXPECT_EQ(+(u->state), 0);
    EXPECT_EQ(gActiveUnit, -1);
    EXPECT_EQ(GetOccupancyLayer(5, 5, 0)[0], 0xFF);
    EXPECT_EQ(CountSideUnitsOnMap(0), 0);
    EXPECT_EQ(CountSideUnitsOnMap(1), 1);
    DestroyUnit(nullptr, true);
    EXPECT_EQ(CountAllUnits(), 1);
    ClearUnitsForScenario(false);
    EXPECT_EQ(+(other->state), 0);
    EXPECT_EQ(CountAllUnits(), 0);
}

TEST_F(Units, OnlyASidesLastUnitLostInCombatHandsOverItsVictoryHexes) {
    // A victory hex of side 1 held by player 0: side 1 takes it when side 0 has nothing left on the map.
    gScenario.hexes[3][3].bits = (1u << HEX_VICTORY1_SHIFT) | (1u << HEX_OWNER_SHIFT);
    BuildVictoryHexLists();
    UnitRecord* first = Placed(0, EQ_PANZER, 5, 5);
    UnitRecord* second = Placed(0, EQ_RIFLES, 6, 6);
    Placed(1, EQ_RECON, 9, 9);
    EXPECT_EQ(CountSideUnitsOnMap(0), 2);
    EXPECT_EQ(CountSideUnitsOnMap(1), 1);
    DestroyUnit(first, true);
    EXPECT_EQ(CountSideUnitsOnMap(0), 1);
    EXPECT_EQ(GetHexOwner(3, 3), 0);
    DestroyUnit(second, true);
    EXPECT_EQ(CountSideUnitsOnMap(0), 0);
    EXPECT_EQ(GetHexOwner(3, 3), 1);
}

struct Turns : WorldFolder {
    // Players as given (side per player, -1 = not taking part), one unit each, prestige income 10 * (player + 1).
    void SetupPlayers(std::initializer_list<int> sides) {
        MakeMap();
        std::memset(&gScenario, 0, sizeof gScenario);
        ClearPlayerSlots();
        ClearUnitTable();
        ClearMoveGrid();
        int p = 0;
        for (int side : sides) {
            if (side >= 0) {
                SetPlayerSlot(p, side, 0);
                gScenario.players[p].nations[0] = side ? 23 : 8;
                for (int t = 0; t < 30; t++) gScenario.players[p].prestigeIncome[t] = int16_t(10 * (p + 1));
                UnitRecord* u = GetUnit(p, CreateUnit(p, EQ_RIFLES, -1, true));
                ASSERT_TRUE(PlaceUnit(3 + p, 3, u, true, false, false));
            }
            gPrestige[p] = 0;
            gPrestigeIncomePercent[p] = 100;
            p++;
        }
        gActivePlayer = -1;
    }
    // Plays whole game turns; answers the order in which players became active.
    std::vector<int> Play(int turns) {
        std::vector<int> order;
        StartGame(false);
        order.push_back(gActivePlayer);
        for (int t = 0; t < turns; t++) {
            for (;;) {
                const int next = EndPlayerTurn(true);
                if (next == -1) {
                    StartNewTurn(0, true);
                    order.push_back(gActivePlayer);
                    break;
                }
                order.push_back(next);
            }
        }
        return order;
    }
};

TEST_F(Turns, TwoThreeAndFourPlayersTakeTurnsInOrder) {
    SetupPlayers({0, -1, 1, -1});
    EXPECT_EQ(Play(2), (std::vector<int>{0, 2, 0, 2, 0}));
    EXPECT_EQ(gTurn, 3);
    SetupPlayers({0, 1, 0});
    EXPECT_EQ(Play(1), (std::vector<int>{0, 1, 2, 0}));
    SetupPlayers({0, 1, 0, 1});
    EXPECT_EQ(Play(2), (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3, 0}));
    EXPECT_EQ(gTurn, 3);
    EXPECT_TRUE(gPlayerSlots[3].done == 0);
}

TEST_F(Turns, PrestigeIncomeEachTurnWithThePercentage) {
    SetupPlayers({0, 1});
    gPrestigeIncomePercent[1] = 150;
    gScenario.players[0].prestigeIncome[1] = 7;
    Play(2);  // turns 1, 2 and 3
    EXPECT_EQ(gPrestige[0], 10 + 7 + 10);
    EXPECT_EQ(gPrestige[1], 3 * 30);
    gTurn = 31;
    const uint16_t before = gPrestige[0];
    AddPrestigeIncome(0);  // beyond the schedule: nothing
    EXPECT_EQ(gPrestige[0], before);
    // The 16-bit count neither wraps over the top nor below 0.
    struct Case {
        uint16_t prestige;
        int16_t income;
        int32_t percent;
        uint16_t want;
    } cases[] = {{65000, 9990, 300, 65535}, {20, -50, 100, 0}, {100, -30, 100, 70}, {65500, 35, 100, 65535}};
    gTurn = 4;
    for (const Case& c : cases) {
        gPrestige[0] = c.prestige;
        gScenario.players[0].prestigeIncome[3] = c.income;
        gPrestigeIncomePercent[0] = c.percent;
        AddPrestigeIncome(0);
        EXPECT_EQ(gPrestige[0], c.want) << c.prestige << " + " << c.income;
    }
    gPrestigeIncomePercent[0] = 100;
}

TEST_F(Turns, ReinforcementsArriveOnTheirTurnOrBeside) {
    SetupPlayers({0, 1});
    UnitRecord* late = GetUnit(1, CreateUnit(1, EQ_RIFLES, -1, true));
    late->x = 4;  // player 1's first unit stands there
    late->y = 3;
    late->arrivalTurn = 2;
    UnitRecord* sea = GetUnit(1, CreateUnit(1, EQ_RIFLES, -1, true));
    sea->x = 1;  // the outermost column never takes a placement: an inner ocean hex
    sea->y = 10;
    gGameMap.hexes[10][1].terrain = TERRAIN_OCEAN;
    gEquipment[EQ_RIFLES].transportable = 1;  // only a unit that can be carried goes onto the sea
    sea->country = 23;
    sea->arrivalTurn = 2;
    gSeaTransportOfCountry[23] = EQ_SHIP;
    StartGame(false);
    EXPECT_EQ(+(late->state), 1);
    EndPlayerTurn(true);
    ASSERT_EQ(EndPlayerTurn(true), -1);
    StartNewTurn(0, true);
    ASSERT_EQ(gTurn, 2);
    EXPECT_EQ(+(late->state), 2);
    EXPECT_EQ(GetHexDistance(late->x, late->y, 4, 3), 1);  // the first free neighbour in order
    int16_t nx = 4, ny = 3;
    GetNeighbourHex(DIR_N, &nx, &ny);
    EXPECT_EQ(+(late->x), nx);
    EXPECT_EQ(+(late->y), ny);
    EXPECT_EQ(+(gArrivals[1].arrived), 1);
    EXPECT_EQ(+(gArrivals[1].arrivalSlots[0]), +(late->slot));
    EXPECT_EQ(+(sea->state), 2);
    EXPECT_EQ(+(sea->embarkedTransport), EQ_SHIP);  // landed on the ocean: embarked
    EXPECT_EQ(+(sea->currentEquipment), EQ_SHIP);
}

TEST_F(Turns, ViewingSideAndWhoMayAct) {
    SetupPlayers({0, 1});
    gPlayerSlots[1].computer = 1;
    gFogOfWar = 1;
    UpdateViewingSide(1);
    EXPECT_EQ(gViewSide, 0);  // the only human's side
    gPlayerSlots[0].computer = 1;
    UpdateViewingSide(0);
    EXPECT_EQ(gViewSide, 2);
    EXPECT_EQ(gFogOfWar, 0);
    gFogOfWar = 1;
    gPlayerSlots[0].computer = 0;
    gActivePlayer = 0;
    gGameMode = 4;
    gLocalPlayer = 0xFF;
    EXPECT_TRUE(CanLocalUserAct());
    gActivePlayer = 1;
    EXPECT_FALSE(CanLocalUserAct());  // computer's turn
    gPlayerSlots[1].computer = 0;
    gLocalPlayer = 0;
    EXPECT_FALSE(CanLocalUserAct());  // network: only this seat's turn
    gActivePlayer = 0;
    EXPECT_TRUE(CanLocalUserAct());
    gLocalPlayer = 0xFF;
}

TEST_F(Units, UnitAtHexHonoursFogLayersAndTheSelectedUnit) {
    UnitRecord* enemy = Placed(1, EQ_RECON, 8, 8);
    UnitRecord* plane = Placed(0, EQ_FIGHTER, 8, 8);
    gFogOfWar = 1;
    gViewSide = 0;
    gAirLayer = 0;
    enemy->flags &= ~UNIT_SPOTTED;
    int player = -1, slot = -1;
    EXPECT_FALSE(GetUnitAtHex(8, 8, false, false, &player, &slot));  // hidden enemy: no, but named
    EXPECT_EQ(player, 1);
    EXPECT_EQ(slot, enemy->slot);
    EXPECT_EQ(gHexUnitSurface, enemy);
    EXPECT_EQ(gHexUnitAir, plane);
    EXPECT_TRUE(GetUnitAtHex(8, 8, false, true, &player, &slot));
    gAirLayer = 1;
    EXPECT_TRUE(GetUnitAtHex(8, 8, false, false, &player, &slot));
    EXPECT_EQ(player, 0);
    // The selected aircraft asks for the other layer of its own hex.
    gActivePlayer = 0;
    gActiveUnit = plane->slot;
    EXPECT_FALSE(GetUnitAtHex(8, 8, true, false, &player, &slot));
    EXPECT_EQ(player, 1);
    EXPECT_FALSE(GetUnitAtHex(50, 3, false, true, &player, &slot));
    EXPECT_FALSE(GetUnitAtHex(9, 9, false, true, &player, &slot));
    gAirLayer = 0;
    gActiveUnit = -1;
}

TEST_F(Turns, EmailTurnFindsThePlayerAfterTheLastDone) {
    SetupPlayers({0, 1, 0});
    gPlayerSlots[0].done = 1;
    gPlayerSlots[1].done = 1;
    gActivePlayer = 2;
    EXPECT_EQ(FindEmailActivePlayer(), 2);
    EXPECT_EQ(gActivePlayer, 1);
    for (PlayerSlot& s : gPlayerSlots) s.done = s.active;
    EXPECT_EQ(FindEmailActivePlayer(), 0);  // everyone done: 0
    // Nobody done yet: a valid active player stays, and the seat after it plays next.
    for (PlayerSlot& s : gPlayerSlots) s.done = 0;
    gActivePlayer = 1;
    EXPECT_EQ(FindEmailActivePlayer(), 2);
    EXPECT_EQ(gActivePlayer, 1);
    gActivePlayer = 7;  // out of range: taken as 0
    EXPECT_EQ(FindEmailActivePlayer(), 1);
    EXPECT_EQ(gActivePlayer, 0);
}

// The name asked after a turn file is loaded is the seat that then plays: the turn is handed on to it.
TEST_F(Turns, AnEmailTurnAsksTheNameOfTheSeatThatPlaysNext) {
    struct Case {
        std::initializer_list<int> sides;
        uint8_t done;  // bit per seat
        int active, seat;
        bool newTurn;
    };
    const Case cases[] = {
        {{0, 1}, 0b01, 0, 1, false},           // the first seat sent its turn
        {{0, 1}, 0b11, 1, 0, true},            // the second did: a new game turn for the first
        {{0, 1, 0}, 0b011, 1, 2, false},       // three seats: the third is next
        {{-1, 0, 1}, 0b110, 2, 1, true},       // no seat 0: the new game turn starts with seat 1
        {{0, -1, 1, 0}, 0b0101, 2, 3, false},  // an empty seat is passed over
        {{0, 1}, 0b01, 7, 1, false},           // an active player out of range counts as seat 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "done " << int(c.done) << " active " << c.active);
        SetupPlayers(c.sides);
        gTurn = 4;
        for (int p = 0; p < 4; p++) gPlayerSlots[p].done = gPlayerSlots[p].active && (c.done >> p & 1);
        gActivePlayer = int16_t(c.active);
        const int seat = EmailSeatToIdentify();
        EXPECT_EQ(seat, c.seat);
        EXPECT_EQ(BeginEmailTurn(), seat);
        EXPECT_EQ(gActivePlayer, seat);
        EXPECT_EQ(gTurn, c.newTurn ? 5 : 4);
    }
}
