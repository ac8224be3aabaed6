// The action messages as the rules send them: each real action on a small battle is recorded, and the records
// carried out on a second copy of the battle (the same start, as another machine or a replay has it) give the
// same world. Also the bodies' bytes, and what goes to the replay and to the network in and outside network games.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "MessagesFuzz.h"
#include "net/Executors.h"
#include "net/Messages.h"
#include "net/MessagesPending.h"
#include "net/Replay.h"
#include "world/Combat.h"
#include "world/CompleteMove.h"
#include "world/Hooks.h"
#include "world/Leader.h"
#include "world/Transport.h"
#include "world/rules/RulesFixture.h"

namespace {

struct Record {
    int type;
    std::vector<uint8_t> body;
};

// The records in the replay recording, oldest first.
std::vector<Record> Recorded() {
    std::vector<Record> out;
    for (int at = 0; at + 13 <= gReplayRecordFill;) {
        int16_t type, size;
        std::memcpy(&type, gReplayRecordBuffer + at, 2);
        std::memcpy(&size, gReplayRecordBuffer + at + 2, 2);
        for (int i = 4; i < 13; i++) EXPECT_EQ(gReplayRecordBuffer[at + i], 0) << "header byte " << i;
        out.push_back({type, {gReplayRecordBuffer + at + 13, gReplayRecordBuffer + at + 13 + size}});
        at += 13 + size;
    }
    return out;
}

std::vector<int> Types(const std::vector<Record>& records) {
    std::vector<int> t;
    for (const Record& r : records) t.push_back(r.type);
    return t;
}

struct Messages : RulesWorld {
    void SetUp() override {
        RulesWorld::SetUp();
        HookUpMessages();
        gCombatPauses = 0;
        gFogOfWar = 0;
        gTurn = 2;
        gPrestige[0] = 1000;
        gReplayRecordFill = 0;
        gSendLength = 0;
        gNetworkGame = 0;
        ClearMessageRefusal();
    }
    void TearDown() override {
        ResetWorldHooks();
        gNetworkGame = 0;
        gReplayRecordFill = 0;
        RulesWorld::TearDown();
    }
};

// Runs the action on the battle as it stands, then the records it left on the same battle again: the two worlds
// must agree, and carrying the records out records and sends nothing.
void RoundTrip(const char* what, const std::function<void()>& action, const std::vector<int>& types) {
    SCOPED_TRACE(what);
    gReplayRecordFill = 0;
    ClearRuleMessages();
    const msgfuzz::Picture start = msgfuzz::Picture::Take();
    const msgfuzz::Picture startShared = msgfuzz::Picture::TakeShared();
    action();
    const msgfuzz::Picture acted = msgfuzz::Picture::TakeShared();
    const std::vector<Record> records = Recorded();
    ASSERT_EQ(Types(records), types);
    ASSERT_NE(acted.Differs(startShared, true), nullptr) << "the action changed nothing";

    start.Restore();
    for (const Record& r : records)
        ASSERT_TRUE(ExecuteGameMessage(r.type, int(r.body.size()), r.body.data(), false))
            << MessageTypeName(r.type) << ": " << LastMessageRefusal();
    const msgfuzz::Picture replayed = msgfuzz::Picture::TakeShared();
    const char* differs = replayed.Differs(acted, true);
    EXPECT_EQ(differs, nullptr) << "the copy differs in its " << differs;
    EXPECT_EQ(gReplayRecordFill, 0) << "executing recorded again";
    EXPECT_EQ(gRuleMessageCount, 0) << "executing sent again";
}

TEST_F(Messages, EveryRecordedActionGivesTheSameWorldWhenCarriedOutOnACopy) {
    // Selecting and moving a tank.
    {
        UnitRecord* tank = Put(0, EQ_PANZER, 5, 5);
        RoundTrip("move",
                  [&] {
                      ASSERT_TRUE(SetUnitActive(0, tank->slot, false));
                      ASSERT_EQ(MoveUnitComplete(tank, 8, 6, false), 1);
                  },
                  {MSG_SET_ACTIVE_UNIT, MSG_MOVE_UNIT});
    }
    // An attack as the map click makes it: the seed goes with it, so the dice agree.
    SetUp();
    {
        UnitRecord* tank = Put(0, EQ_PANZER, 5, 5);
        UnitRecord* rifles = Put(1, EQ_RIFLES, 6, 5);
        RoundTrip("attack",
                  [&] {
                      ASSERT_TRUE(SetUnitActive(0, tank->slot, false));
                      ASSERT_NE(AttackUnit(tank, rifles, 1, false, false, false, false), 0);
                      FinishUnitMove(tank, false, false);
                  },
                  {MSG_SET_ACTIVE_UNIT, MSG_ATTACK_UNIT});
    }
    // A move into reach of a watcher that reacts: its mark of the reaction used comes from no message of its own.
    SetUp();
    {
        gEquipment[EQ_PANZER].softAttack = gEquipment[EQ_PANZER].hardAttack = 8;
        gEquipment[EQ_PANZER].groundDefence = 6;
        UnitRecord* tank = Put(0, EQ_PANZER, 5, 5);
        UnitRecord* watcher = Put(1, EQ_PANZER, 9, 6);
        gLeaderSlots[1][0] = LeaderSlot{1, {}, 0, 31, 0};
        watcher->LeaderIx = 1;
        // Not the clock's seed of the attack before, so that the reaction's attack seeds afresh.
        gSeed = 0;
        RoundTrip("move under reaction fire",
                  [&] {
                      ASSERT_TRUE(SetUnitActive(0, tank->slot, false));
                      ASSERT_EQ(MoveUnitComplete(tank, 8, 6, false), 1);
                      EXPECT_TRUE(watcher->flags & UNIT_REACTION_USED);
                  },
                  {MSG_SET_ACTIVE_UNIT, MSG_MOVE_UNIT, MSG_ATTACK_UNIT});
        gLeaderSlots[1][0] = LeaderSlot{};
    }
    // A move taken back.
    SetUp();
    {
        UnitRecord* tank = Put(0, EQ_PANZER, 5, 5);
        RoundTrip("move and undo",
                  [&] {
                      ASSERT_TRUE(SetUnitActive(0, tank->slot, false));
                      ASSERT_EQ(MoveUnitComplete(tank, 7, 7, false), 1);
                      ASSERT_TRUE(AbortUnitMove(tank, false));
                  },
                  {MSG_SET_ACTIVE_UNIT, MSG_MOVE_UNIT, MSG_ABORT_MOVE});
    }
    // Onto the truck.
    SetUp();
    {
        UnitRecord* rifles = Put(0, EQ_RIFLES, 5, 5, EQ_TRUCK);
        // As the unit panel's button does it: the unit is made active afterwards.
        RoundTrip("mount",
                  [&] {
                      ChangeMount(rifles, 1, true);
                      ASSERT_TRUE(SetUnitActive(0, rifles->slot, false));
                  },
                  {MSG_CHANGE_MOUNT, MSG_SET_ACTIVE_UNIT});
    }
    // Paratroopers into the air at an airfield, and out again beside it.
    SetUp();
    {
        gAirTransportOfCountry[kGerman] = EQ_AIRLIFT;
        gScenario.players[0].airTransports = 2;
        Terrain(6, 6, TERRAIN_AIRFIELD);
        Owner(6, 6, 1);
        BuildAirfieldList();
        UnitRecord* paras = Put(0, EQ_PARAS, 6, 6);
        RoundTrip("embark", [&] { ASSERT_TRUE(Embark(paras, false)); }, {MSG_EMBARK});
        BuildOccupancyGrid();
        RoundTrip("disembark", [&] { ASSERT_TRUE(DisembarkAtHex(paras, 6, 5)); }, {MSG_DISEMBARK});
    }
    // Replacements and supply for a worn tank.
    SetUp();
    {
        UnitRecord* tank = Put(0, EQ_PANZER, 9, 9);
        tank->strength = 7;
        tank->fuel = 10;
        RoundTrip("replacements", [&] { ASSERT_TRUE(ApplyReplacements(tank, false)); }, {MSG_REPLACEMENTS});
    }
    SetUp();
    {
        UnitRecord* tank = Put(0, EQ_PANZER, 9, 9);
        tank->fuel = 10;
        RoundTrip("supply", [&] { ASSERT_TRUE(ApplyResupply(tank, false)); }, {MSG_SUPPLY});
    }
    // Buying a unit, placing it at the supply source and taking it back.
    SetUp();
    {
        gPrestige[0] = 500;
        gGameMode = STATE_DEPLOY;
        Owner(8, 8, 1);
        Bit(8, 8, HEX_SUPPLY_SHIFT + 0);
        int slot = -1;
        RoundTrip("purchase", [&] { ASSERT_GE(slot = BuyUnit(EQ_RIFLES, EQ_TRUCK, 0, false, false), 0); },
                  {MSG_PURCHASE});
        UnitRecord* bought = GetUnit(0, slot);
        // As the deployment click does it: re-armed with full moves, placed, the grid rebuilt.
        RoundTrip("place",
                  [&] {
                      bought->flags &= ~uint32_t(UNIT_ATTACKED | UNIT_MOVED | UNIT_DONE);
                      bought->flags |= UNIT_MAY_ATTACK | UNIT_MAY_ACT;
                      bought->movesLeft = GetUnitEquipment(bought)->maxMove;
                      ASSERT_TRUE(PlaceUnit(8, 7, bought, false, true, false));
                      BuildOccupancyGrid();
                  },
                  {MSG_PLACE_UNIT});
        RoundTrip("pick up", [&] { ASSERT_TRUE(PickUpUnit(bought, false)); }, {MSG_PICKUP_UNIT});
    }
}

TEST_F(Messages, BodiesAreLaidOutByteForByte) {
    // Unit 7 of player 2 gets 3 strength points for 36 prestige.
    UnitRecord& u = gUnitTable[2][7];
    u.player = 2;
    u.slot = 7;
    MessageReplacements(&u, 3, 36);
    std::vector<Record> r = Recorded();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].type, MSG_REPLACEMENTS);
    EXPECT_EQ(r[0].body, (std::vector<uint8_t>{0x02, 0x03, 0x07, 0x00, 0x24, 0x00}));

    // A move: player, slot, column and row as int16 each.
    gReplayRecordFill = 0;
    UnitRecord* tank = Put(1, EQ_PANZER, 3, 3);
    MessageMoveUnit(1, tank->slot, 0x0102, 0x0304);
    r = Recorded();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].body, (std::vector<uint8_t>{0x01, 0x00, uint8_t(tank->slot), 0x00, 0x02, 0x01, 0x04, 0x03}));

    // The abort carries the unit and the undo snapshot byte for byte.
    gReplayRecordFill = 0;
    UndoSnapshot snap{};
    snap.x = 0x1122;
    snap.flags = 0xAABBCCDD;
    MessageAbortMove(1, tank->slot, snap);
    r = Recorded();
    ASSERT_EQ(r.size(), 1u);
    ASSERT_EQ(r[0].body.size(), 42u);
    EXPECT_EQ(r[0].body[0], 1);
    EXPECT_EQ(std::memcmp(r[0].body.data() + 3, &snap, sizeof snap), 0);
    EXPECT_EQ(r[0].body[3 + 14], 0x22);
    EXPECT_EQ(r[0].body[3 + 29], 0xDD);
}

TEST_F(Messages, OutsideNetworkGamesOnlyTheReplayGetsThemInOneBothDo) {
    UnitRecord* tank = Put(0, EQ_PANZER, 5, 5);
    MessageEmbark(tank);
    MessagePlayerQuit(0);
    MessageSetPrestige(1, 150);
    EXPECT_EQ(Types(Recorded()), std::vector<int>{MSG_EMBARK});
    EXPECT_EQ(gSendLength, 0);

    gNetworkGame = 1;
    gLocalPlayer = 1;
    gReplayRecordFill = 0;
    const int32_t counter = gMessageCount;
    MessageSupply(tank);
    EXPECT_EQ(Types(Recorded()), std::vector<int>{MSG_SUPPLY});
    ASSERT_EQ(gSendLength, 13 + 3);
    GameMessageHeader h;
    std::memcpy(&h, gSendBuffer, sizeof h);
    EXPECT_EQ(h.type, MSG_SUPPLY);
    EXPECT_EQ(h.size, 3);
    EXPECT_EQ(h.counter, counter);
    EXPECT_EQ(h.seat, 1);
    EXPECT_EQ(h.checksum, int32_t(tank->player) + int32_t(tank->slot));
    EXPECT_EQ(gMessageCount, counter + 1);
    // A quit is not recorded, but goes out.
    gReplayRecordFill = 0;
    MessagePlayerQuit(1);
    EXPECT_TRUE(Recorded().empty());
    std::memcpy(&h, gSendBuffer, sizeof h);
    EXPECT_EQ(h.type, MSG_PLAYER_QUIT);
    EXPECT_EQ(gSendBuffer[13], 1);
}

TEST_F(Messages, NetworkTextsAreCutAndTerminatedAndNamesMustBePlain) {
    gNetworkGame = 1;
    // A chat of 150 characters travels as its first 99 and a terminator; bytes count signed in the checksum.
    std::string text(150, 'x');
    text[0] = char(0xE9);
    ASSERT_TRUE(MessageChat(text.c_str(), 1, 4, 0));
    ASSERT_EQ(gSendLength, 13 + 102);
    ChatBody chat;
    std::memcpy(&chat, gSendBuffer + 13, sizeof chat);
    EXPECT_EQ(std::strlen(chat.text), 99u);
    EXPECT_EQ(chat.screen, 4);
    EXPECT_EQ(chat.sender, 1);
    GameMessageHeader h;
    std::memcpy(&h, gSendBuffer, sizeof h);
    EXPECT_EQ(h.checksum, -23 + 98 * 'x' + 4 + 1);

    // START: the slot block, then the name without a terminator.
    gPlayerSlots[1].computer = 1;
    ASSERT_TRUE(MessageStart("sea.scn"));
    std::memcpy(&h, gSendBuffer, sizeof h);
    EXPECT_EQ(h.type, MSG_START);
    EXPECT_EQ(h.size, 31);
    EXPECT_EQ(std::memcmp(gSendBuffer + 13, gPlayerSlots, 24), 0);
    EXPECT_EQ(std::memcmp(gSendBuffer + 13 + 24, "sea.scn", 7), 0);
    // Names that do not fit the receiver or name a folder are not sent.
    gSendLength = 0;
    EXPECT_FALSE(MessageStart("a-name-of-twenty-chr"));
    EXPECT_FALSE(MessageStart("../sea.scn"));
    EXPECT_FALSE(MessageSetScenario("maps/sea.scn"));
    EXPECT_FALSE(MessageSetPlayer(1, 7, ""));
    EXPECT_EQ(gSendLength, 0);
    // A long player name is cut to 29 characters.
    ASSERT_TRUE(MessageSetPlayer(2, 77, std::string(40, 'n').c_str()));
    SetPlayerBody player;
    std::memcpy(&player, gSendBuffer + 13, sizeof player);
    EXPECT_EQ(std::strlen(player.name), 29u);
    EXPECT_EQ(int(player.playerId), 77);  // a packed field, read by value
}

TEST_F(Messages, TheTraceNamesFollowTheTypes) {
    EXPECT_STREQ(MessageTypeName(MSG_START), "Replay START");
    EXPECT_STREQ(MessageTypeName(MSG_SET_SCENARIO), "Replay SET SCENARIO");
    EXPECT_STREQ(MessageTypeName(MSG_RECEIPT), "Replay Receipt");
    EXPECT_STREQ(MessageTypeName(27), "bad message type");
    const std::vector<int> recorded = {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 21};
    for (int t = -1; t <= kGameMessageTypes; t++) {
        bool want = false;
        for (int r : recorded) want |= r == t;
        EXPECT_EQ(IsRecordedMessageType(t), want) << t;
    }
}

}  // namespace
