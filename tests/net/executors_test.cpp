// Received and replayed messages are untrusted: every damaged or hostile one is refused with a reason that names
// what was wrong, and leaves the battle exactly as it was. Also the executors' own decisions on sound messages.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "MessagesFuzz.h"
#include "net/Executors.h"
#include "net/Messages.h"
#include "shell/Trace.h"
#include "world/Hooks.h"

namespace {

using msgfuzz::Picture;

// Copies the body's memory as it stands, which is the form the executors receive, so T must be a
// plain struct without pointers. The braces in the return build the vector from the pointer range,
// not from two elements.
template <typename T>
std::vector<uint8_t> Bytes(const T& body) {
    const auto* b = reinterpret_cast<const uint8_t*>(&body);
    return {b, b + sizeof body};
}
// Works on its own copy and drops the tail, so that a body is right in all but its length.
std::vector<uint8_t> Cut(std::vector<uint8_t> v, size_t n) {
    v.resize(n);
    return v;
}
// The added byte is zero, so the length is the one thing wrong with the body.
std::vector<uint8_t> Grow(std::vector<uint8_t> v) {
    v.push_back(0);
    return v;
}
// Builds a start message: a head of 24 bytes, then the name without a terminator. The length is
// passed separately so that a name can be empty or hold a zero byte in its middle.
std::vector<uint8_t> Start(const char* name, size_t n) {
    std::vector<uint8_t> v(24 + n, 0);
    v[0] = v[6] = 1;
    for (size_t i = 0; i < n; i++) v[24 + i] = uint8_t(name[i]);
    return v;
}

struct Executors : ::testing::Test {
    // Each test starts from the same battle, built before the message hooks go in.
    void SetUp() override {
        msgfuzz::MakeWorld();
        HookUpMessages();
    }
    // The hooks are global and outlast the fixture; the quit test at the end puts in one that
    // points to a local variable of its own.
    void TearDown() override { ResetWorldHooks(); }
};

// The battle of msgfuzz::MakeWorld: player 0 has rifles with a truck [0][0] at (5,5), a tank [0][1] at (6,8), a
// fighter [0][2] at (4,4), paratroopers in the air [0][3] at (7,6), rifles [0][5] below them at (7,7) and rifles
// [0][4] waiting; player 1 rifles [1][0] at (8,5) and a tank [1][1] at (8,8).
TEST_F(Executors, HostileMessagesAreRefusedAndChangeNothing) {
    // This snapshot agrees with unit [0][0], rifles with a truck at 5,5. Each variant below spoils
    // one thing in a copy of it, so the refusal must come from that.
    UndoSnapshot snap{};
    snap.x = 5;
    snap.y = 5;
    snap.currentEquipment = snap.equipmentSlots[0] = msgfuzz::EQ_RIFLES;
    snap.equipmentSlots[1] = msgfuzz::EQ_TRUCK;
    UndoSnapshot badEquipment = snap;
    badEquipment.equipmentSlots[1] = 999;
    UndoSnapshot offMap = snap;
    // The map is 20 by 15: 19,14 is still on it in the table below, while a column of 20 or a row
    // of 15 is off.
    offMap.y = 15;
    UndoSnapshot onTank = snap;
    // The tank [0][1] stands at 6,8, so the undo would put two ground units on one hex.
    onTank.x = 6;
    onTank.y = 8;
    UndoSnapshot badCapture = snap;
    // The captured place is given together with the flag that says there was a capture; column 50
    // lies beyond the map.
    badCapture.captured = 1;
    badCapture.capturedX = 50;
    SetPlayerBody player{};
    player.seat = 1;
    player.numPlayers = 2;
    // The whole array is filled, which leaves no room for a terminator. Seat and player count are
    // valid, so the name is what gets refused.
    std::memset(player.name, 'a', sizeof player.name);
    SetScenarioBody folder{};
    std::strcpy(folder.name, "../saves/x.scn");
    SetScenarioBody unterminated{};
    std::memset(unterminated.name, 'b', sizeof unterminated.name);
    ChatBody chat{};
    std::memset(chat.text, 'c', sizeof chat.text);
    // Screen 4 is accepted, so this message can fail only for its text. The next one has an empty,
    // terminated text and fails only for its screen.
    chat.screen = 4;
    ChatBody otherScreen{};
    otherScreen.screen = 7;

    // The reason is matched as a part of the refusal, so a row can name just the value or rule
    // that matters and still shows that the right check refused the message, not merely some
    // check.
    struct Case {
        const char* what;
        int type;
        std::vector<uint8_t> body;
        const char* reason;  // a part of the refusal
    } cases[] = {
        {"truncated move", MSG_MOVE_UNIT, Cut(Bytes(MoveUnitBody{0, 1, 6, 9}), 7), "body size 7, MOVE_UNIT needs 8"},
        {"oversized attack", MSG_ATTACK_UNIT, Grow(Bytes(AttackUnitBody{{0, 1}, {1, 1}, 1, 0, 5, 0})), "needs 14"},
        {"empty body", MSG_PLACE_UNIT, {}, "needs 8"},
        {"unknown type", 27, {}, "type 27 is not 0..26"},
        {"seat 4", MSG_MOVE_UNIT, Bytes(MoveUnitBody{4, 1, 6, 9}), "player 4 is not 0..3"},
        {"player not taking part", MSG_MOVE_UNIT, Bytes(MoveUnitBody{2, 1, 6, 9}), "player 2 takes no part"},
        {"slot 100", MSG_MOVE_UNIT, Bytes(MoveUnitBody{0, 100, 6, 9}), "slot 100 is not 0..99"},
        {"negative slot", MSG_SUPPLY, Bytes(UnitRef{0, -1}), "slot -1"},
        {"empty slot", MSG_MOVE_UNIT, Bytes(MoveUnitBody{0, 50, 6, 9}), "[0][50] is not on the map"},
        {"waiting unit moves", MSG_MOVE_UNIT, Bytes(MoveUnitBody{0, 4, 6, 9}), "[0][4] is not on the map"},
        {"the other player moves", MSG_MOVE_UNIT, Bytes(MoveUnitBody{1, 1, 9, 9}), "while player 0 is active"},
        {"move off the map", MSG_MOVE_UNIT, Bytes(MoveUnitBody{0, 1, 20, 3}), "20,3 is off the map"},
        {"move out of reach", MSG_MOVE_UNIT, Bytes(MoveUnitBody{0, 0, 19, 14}), "no route to 19,14"},
        {"attack own side", MSG_ATTACK_UNIT, Bytes(AttackUnitBody{{0, 1}, {0, 0}, 1, 0, 5, 0}), "on one side"},
        {"attack an empty slot", MSG_ATTACK_UNIT, Bytes(AttackUnitBody{{0, 1}, {1, 9}, 1, 0, 5, 0}),
         "defending unit [1][9] is not on the map"},
        {"attack range", MSG_ATTACK_UNIT, Bytes(AttackUnitBody{{0, 1}, {1, 1}, -3, 0, 5, 0}), "range -3"},
        {"mount slot 3", MSG_CHANGE_MOUNT, Bytes(ChangeMountBody{{0, 0}, 3, msgfuzz::EQ_TRUCK}), "slot 3 is not 0..2"},
        {"mount unknown equipment", MSG_CHANGE_MOUNT, Bytes(ChangeMountBody{{0, 0}, 1, 999}),
         "equipment 999 is not in the table"},
        {"mount negative equipment", MSG_CHANGE_MOUNT, Bytes(ChangeMountBody{{0, 0}, 1, -2}), "equipment -2"},
        {"mount a truck the unit lacks", MSG_CHANGE_MOUNT, Bytes(ChangeMountBody{{0, 1}, 1, msgfuzz::EQ_TRUCK}),
         "is not what slot 1 of unit [0][1] holds"},
        {"turn infantry into a tank", MSG_CHANGE_MOUNT, Bytes(ChangeMountBody{{0, 0}, 0, msgfuzz::EQ_PANZER}),
         "is not what slot 0"},
        {"embark on a fighter", MSG_CHANGE_MOUNT, Bytes(ChangeMountBody{{0, 0}, 2, msgfuzz::EQ_FIGHTER}),
         "no air or sea transport"},
        {"mount an empty slot", MSG_CHANGE_MOUNT, Bytes(ChangeMountBody{{1, 30}, 0, msgfuzz::EQ_RIFLES}),
         "does not exist"},
        {"end of turn with a body", MSG_END_OF_TURN, {0}, "body size 1, END_OF_TURN needs 0"},
        {"land a unit not carried", MSG_DISEMBARK, Bytes(DisembarkBody{{0, 1}, 6, 9}), "[0][1] is not embarked"},
        {"land off the map", MSG_DISEMBARK, Bytes(DisembarkBody{{0, 3}, -1, 6}), "-1,6 is off the map"},
        {"land far away", MSG_DISEMBARK, Bytes(DisembarkBody{{0, 3}, 12, 6}), "not next to the unit"},
        {"land on a unit", MSG_DISEMBARK, Bytes(DisembarkBody{{0, 3}, 7, 7}), "7,7 is taken"},
        {"buy equipment 0", MSG_PURCHASE, Bytes(PurchaseBody{0, 0, 0, 0}), "equipment 0 is not in the table"},
        {"buy past the table", MSG_PURCHASE, Bytes(PurchaseBody{5000, 0, 0, 0}), "equipment 5000"},
        {"buy a bad truck", MSG_PURCHASE, Bytes(PurchaseBody{msgfuzz::EQ_RIFLES, 77, 0, 0}), "transport 77"},
        {"buy for seat 7", MSG_PURCHASE, Bytes(PurchaseBody{msgfuzz::EQ_RIFLES, 0, 7, 0}), "player 7"},
        {"place a unit on the map elsewhere", MSG_PLACE_UNIT, Bytes(PlaceUnitBody{9, 9, {0, 1}, 0}), "not waiting"},
        {"place an empty slot", MSG_PLACE_UNIT, Bytes(PlaceUnitBody{9, 9, {0, 70}, 0}), "does not exist"},
        {"place on a unit", MSG_PLACE_UNIT, Bytes(PlaceUnitBody{8, 5, {0, 4}, 0}), "8,5 is taken"},
        {"place off the map", MSG_PLACE_UNIT, Bytes(PlaceUnitBody{45, 40, {0, 4}, 0}), "45,40 is off the map"},
        {"replace past full strength", MSG_REPLACEMENTS, Bytes(ReplacementsBody{0, 9, 1, 10}), "past its strength"},
        {"replace for a refund", MSG_REPLACEMENTS, Bytes(ReplacementsBody{0, 2, 1, -50}), "cost -50"},
        {"destroy an empty slot", MSG_DESTROY_UNIT, Bytes(DestroyUnitBody{{1, 40}, 0}), "does not exist"},
        {"activate slot 300", MSG_SET_ACTIVE_UNIT, Bytes(SetActiveUnitBody{0, 300}), "slot 300"},
        {"undo onto unknown equipment", MSG_ABORT_MOVE, Bytes(AbortMoveBody{{0, 0}, badEquipment}), "999"},
        {"undo off the map", MSG_ABORT_MOVE, Bytes(AbortMoveBody{{0, 0}, offMap}), "5,15 is off the map"},
        {"undo onto another unit", MSG_ABORT_MOVE, Bytes(AbortMoveBody{{0, 0}, onTank}), "6,8 is taken"},
        {"undo a capture off the map", MSG_ABORT_MOVE, Bytes(AbortMoveBody{{0, 0}, badCapture}), "off the map"},
        {"seat name unterminated", MSG_SET_PLAYER, Bytes(player), "not terminated"},
        {"scenario with folders", MSG_SET_SCENARIO, Bytes(folder), "not a plain file name"},
        {"scenario unterminated", MSG_SET_SCENARIO, Bytes(unterminated), "not terminated"},
        {"chat unterminated", MSG_CHAT, Bytes(chat), "not terminated"},
        {"chat for no screen", MSG_CHAT, Bytes(otherScreen), "screen 7"},
        {"start without a name", MSG_START, Start("", 0), "name of 1..19"},
        {"start name too long", MSG_START, Start("twenty-characters.sc", 20), "name of 1..19"},
        {"start name with a folder", MSG_START, Start("up/sea.scn", 10), "not a plain file name"},
        {"start name with a terminator", MSG_START, Start("sea\0.scn", 8), "not a plain file name"},
        {"start parent folder", MSG_START, Start("..", 2), "not a plain file name"},
        {"start slots damaged", MSG_START,
         [] {
             // A message that is otherwise right, with one byte of the head changed; the refusal
             // names the slot that byte lies in.
             auto v = Start("sea.scn", 7);
             v[4] = 9;
             return v;
         }(),
         "slot 0"},
        {"sell an empty slot", MSG_SELL_UNIT, Bytes(SellUnitBody{0, 60, 10}), "does not exist"},
        {"sell for a charge", MSG_SELL_UNIT, Bytes(SellUnitBody{0, 4, -10}), "refund -10"},
        {"swap seat 5", MSG_SWAP_PLAYERS, Bytes(SwapPlayersBody{0, 5}), "not both 0..3"},
        {"prestige percent", MSG_SET_PRESTIGE, Bytes(SetPrestigeBody{1, 10}), "percent 10"},
        {"quit seat 9", MSG_PLAYER_QUIT, Bytes(PlayerQuitBody{9}), "not 0..3"},
        {"time limit an hour", MSG_TIME_LIMIT, Bytes(TimeLimitBody{60}), "60"},
        {"receipt negative", MSG_RECEIPT, Bytes(ReceiptBody{1, -4}), "negative"},
    };
    SetTraceCapture(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The battle is rebuilt for each row, so a message that wrongly got through cannot spoil
        // the rows after it. The captured trace is cleared after that and holds what this message
        // wrote.
        msgfuzz::MakeWorld();
        ClearTraceCapture();
        // Taken after the rebuild and before the message, so a difference can come only from the
        // message.
        const Picture before = Picture::Take();
        // An empty body is passed as null, so the size must be checked before the body is read.
        const uint8_t* body = c.body.empty() ? nullptr : c.body.data();
        EXPECT_FALSE(ExecuteGameMessage(c.type, int(c.body.size()), body, false));
        // Null means no difference; otherwise it names the part that changed. The text after the
        // check is put together only on failure, when the pointer is not null.
        const char* changed = Picture::Take().Differs(before);
        EXPECT_EQ(changed, nullptr) << "changed the " << changed;
        EXPECT_NE(std::string(LastMessageRefusal()).find(c.reason), std::string::npos) << LastMessageRefusal();
        // The refusal given to the caller must also stand in the trace, in the same words after
        // "Play : ".
        EXPECT_NE(std::string(TraceCaptured()).find(std::string("Play : ") + LastMessageRefusal()), std::string::npos);
    }
    SetTraceCapture(false);
}

// The move rules end the program on a received move without a route (the machines have diverged): a message
// that asks for one is refused before it gets there, shown or not.
TEST_F(Executors, AMoveWithoutARouteIsRefusedAndTheProgramGoesOn) {
    const Picture before = Picture::Take();
    for (bool show : {false, true}) {
        // The target 19,0 is on the map, so the check for coordinates lets it pass and the search
        // for a route must refuse it.
        const MoveUnitBody move{0, 1, 19, 0};
        EXPECT_FALSE(ExecuteGameMessage(MSG_MOVE_UNIT, sizeof move, &move, show));
        const char* changed = Picture::Take().Differs(before);
        EXPECT_EQ(changed, nullptr) << "changed the " << changed;
    }
    // Within reach it goes.
    const MoveUnitBody near{0, 1, 7, 10};
    // The counterpart to the refusals: the same unit and message type go through when the target
    // can be reached, and the picture taken above no longer applies.
    ASSERT_TRUE(ExecuteGameMessage(MSG_MOVE_UNIT, sizeof near, &near, true));
    // The plus makes a promoted copy of the field, so the check does not bind a reference into the
    // record and prints a number, not a character.
    EXPECT_EQ(+gUnitTable[0][1].x, 7);
    EXPECT_EQ(+gUnitTable[0][1].y, 10);
}

// True here means the message was accepted, not that a unit became active. That is the difference
// from a slot outside 0..99, which is refused with false.
TEST_F(Executors, ActivatingAUnitThatCannotBeActiveIsAcknowledgedAndDoesNothing) {
    const Picture before = Picture::Take();
    // An empty slot of the active player, a waiting unit, and a unit of the player not to move.
    for (SetActiveUnitBody b : {SetActiveUnitBody{0, 60}, SetActiveUnitBody{0, 4}, SetActiveUnitBody{1, 0}}) {
        EXPECT_TRUE(ExecuteGameMessage(MSG_SET_ACTIVE_UNIT, 3, &b, false));
        const char* changed = Picture::Take().Differs(before);
        EXPECT_EQ(changed, nullptr) << b.player << "/" << b.slot << " changed the " << changed;
    }
    // A unit of the active player that is on the map does become active, which shows that the
    // three above were passed over for what they are.
    const SetActiveUnitBody tank{0, 1};
    EXPECT_TRUE(ExecuteGameMessage(MSG_SET_ACTIVE_UNIT, 3, &tank, false));
    EXPECT_EQ(gActiveUnit, 1);
}

// The steps share one battle and their order matters: the sale below removes the tank that the
// purchase puts into slot [1][2].
TEST_F(Executors, TheExecutorsOwnDecisions) {
    // Replacements are taken from the body; a price above the prestige leaves none.
    gPrestige[0] = 20;
    // The fields are player, number, slot and cost. 36 is charged against a prestige of 20, which
    // stops at 0 and does not go to -16.
    const ReplacementsBody r{0, 3, 1, 36};
    ASSERT_TRUE(ExecuteGameMessage(MSG_REPLACEMENTS, sizeof r, &r, false));
    EXPECT_EQ(+gUnitTable[0][1].strength, 10);
    EXPECT_EQ(gPrestige[0], 0);
    // Taking replacements uses up the unit's turn: it is marked done and loses both permissions.
    EXPECT_TRUE(gUnitTable[0][1].flags & UNIT_DONE);
    EXPECT_FALSE(gUnitTable[0][1].flags & (UNIT_MAY_ATTACK | UNIT_MAY_ACT));

    // A placement is forced: no placement rule is asked, the unit is re-armed with full moves.
    UnitRecord& waiting = gUnitTable[0][4];
    // The flags and moves are spoiled first, so the values checked below must come from the
    // placement and not from how the battle was built.
    waiting.flags = UNIT_DONE | UNIT_MOVED | UNIT_ATTACKED;
    waiting.movesLeft = 0;
    const PlaceUnitBody p{12, 12, {0, 4}, 0};
    ASSERT_TRUE(ExecuteGameMessage(MSG_PLACE_UNIT, sizeof p, &p, false));
    // State 1 is a unit that waits, 2 one that is on the map, and 0 an empty slot, as the purchase
    // and the sale below show.
    EXPECT_EQ(+waiting.state, 2);
    EXPECT_EQ(+waiting.x, 12);
    // Of the five flags in the mask just the two permissions may be left; other flags are not
    // looked at.
    EXPECT_EQ(waiting.flags & (UNIT_DONE | UNIT_MOVED | UNIT_ATTACKED | UNIT_MAY_ATTACK | UNIT_MAY_ACT),
              uint32_t(UNIT_MAY_ATTACK | UNIT_MAY_ACT));
    EXPECT_EQ(+waiting.movesLeft, 3);
    // The map grid must be kept in step with the unit's own position: the hex now names slot 4.
    EXPECT_EQ(+gMoveGrid[12][12].half[0].surfaceSlot, 4);

    // A purchase goes through whatever the prestige: the price is charged down to nothing.
    gPrestige[1] = 5;
    const PurchaseBody buy{msgfuzz::EQ_PANZER, 0, 1, 0};
    ASSERT_TRUE(ExecuteGameMessage(MSG_PURCHASE, sizeof buy, &buy, false));
    // Slots 0 and 1 of player 1 are taken, so the new unit goes into slot 2, the first free one,
    // and waits there to be placed.
    EXPECT_EQ(+gUnitTable[1][2].state, 1);
    EXPECT_EQ(+gUnitTable[1][2].ownEquipment, msgfuzz::EQ_PANZER);

    // A sale pays the refund and the unit goes.
    const SellUnitBody sell{1, 2, 40};
    // Read after the purchase, so the check covers the refund of 40 alone and does not rest on
    // what the purchase left.
    const int prestige = gPrestige[1];
    ASSERT_TRUE(ExecuteGameMessage(MSG_SELL_UNIT, sizeof sell, &sell, false));
    EXPECT_EQ(gPrestige[1], prestige + 40);
    EXPECT_EQ(+gUnitTable[1][2].state, 0);

    // The seed travels with its own message too.
    const SetSeedBody seed{987654};
    ASSERT_TRUE(ExecuteGameMessage(MSG_SET_SEED, sizeof seed, &seed, false));
    EXPECT_EQ(gSeed, 987654u);
    // Nothing executed went out again.
    EXPECT_EQ(gReplayRecordFill, 0);
    EXPECT_EQ(gRuleMessageCount, 0);
}

TEST_F(Executors, AUnitDeployedAtSeaTakesItsTransportFromThePool) {
    // The deploying machine took an air transport from the pool and sent the mount before the placement.
    const ChangeMountBody mount{{0, 4}, 2, msgfuzz::EQ_AIRLIFT};
    ASSERT_TRUE(ExecuteGameMessage(MSG_CHANGE_MOUNT, sizeof mount, &mount, false));
    const UnitRecord& u = gUnitTable[0][4];
    EXPECT_EQ(+u.embarkedTransport, msgfuzz::EQ_AIRLIFT);
    EXPECT_EQ(+u.currentEquipment, msgfuzz::EQ_AIRLIFT);
    EXPECT_EQ(+gScenario.players[0].airTransports, 1);
    // Taking the transport a unit already flies in costs nothing more.
    const ChangeMountBody again{{0, 3}, 2, msgfuzz::EQ_AIRLIFT};
    ASSERT_TRUE(ExecuteGameMessage(MSG_CHANGE_MOUNT, sizeof again, &again, false));
    EXPECT_EQ(+gScenario.players[0].airTransports, 1);
}

TEST_F(Executors, TheEndOfTurnGivesTheTurnOnWithoutRecordingItAgain) {
    ASSERT_TRUE(ExecuteGameMessage(MSG_END_OF_TURN, 0, nullptr, false));
    EXPECT_EQ(gActivePlayer, 1);
    // Passing the turn on may queue other messages, so the test looks for this type and does not
    // ask for an empty queue.
    for (int i = 0; i < gRuleMessageCount; i++) EXPECT_NE(+gRuleMessages[i].type, MSG_END_OF_TURN);
}

TEST_F(Executors, SessionMessagesSetTheSeatsTheClockAndTheReceipts) {
    // Zeroed first, so the name copied in below is followed by a terminator and passes the check
    // that refuses an unterminated one.
    SetPlayerBody seat{};
    seat.seat = 2;
    seat.numPlayers = 3;
    seat.playerId = 4242;
    std::strcpy(seat.name, "Harriet");
    ASSERT_TRUE(ExecuteGameMessage(MSG_SET_PLAYER, sizeof seat, &seat, true));
    EXPECT_EQ(+gNetPlayers[2].used, 1);
    EXPECT_STREQ(gNetPlayers[2].name, "Harriet");
    EXPECT_EQ(gNetPlayers[2].id, 4242);
    EXPECT_EQ(+gNumPlayersInGame, 3);

    const TimeLimitBody limit{12};
    ASSERT_TRUE(ExecuteGameMessage(MSG_TIME_LIMIT, sizeof limit, &limit, true));
    EXPECT_EQ(gMPlayTimeLimit, 12);
    // 250 is accepted where the table above has 10 refused.
    const SetPrestigeBody percent{1, 250};
    ASSERT_TRUE(ExecuteGameMessage(MSG_SET_PRESTIGE, sizeof percent, &percent, true));
    EXPECT_EQ(gPrestigeIncomePercent[1], 250);

    // A receipt marks its seat in the slot awaiting that counter; the last mark completes it.
    gReceiptSlots[3] = ReceiptSlot{1, 0, {1, 0, 1, 1}, 17};
    gReceiptSlots[4] = ReceiptSlot{1, 0, {1, 0, 1, 1}, 18};
    const ReceiptBody receipt{1, 17};
    ASSERT_TRUE(ExecuteGameMessage(MSG_RECEIPT, sizeof receipt, &receipt, true));
    EXPECT_EQ(gReceiptSlots[3].complete, 1);
    EXPECT_EQ(gReceiptSlots[4].complete, 0);
    // From a seat beyond the four: acknowledged and ignored.
    const ReceiptBody stranger{6, 18};
    EXPECT_TRUE(ExecuteGameMessage(MSG_RECEIPT, sizeof stranger, &stranger, true));
    EXPECT_EQ(gReceiptSlots[4].received[1], 0);
    // INC_COUNTER has no effect and RESEND is never executed.
    const IncCounterBody inc{1};
    // The body is well formed, so false here does not mean a damaged message.
    EXPECT_FALSE(ExecuteGameMessage(MSG_INC_COUNTER, sizeof inc, &inc, true));
    const ResendBody resend{3, 1};
    EXPECT_FALSE(ExecuteGameMessage(MSG_RESEND, sizeof resend, &resend, true));
}

TEST_F(Executors, AQuitDuringABattleGivesTheOtherSideABrilliantVictory) {
    int ended = 0;
    // The lambda captures nothing and so cannot reach the local counter; a static pointer needs no
    // capture. It is set anew on each run.
    static int* sEnded = nullptr;
    sEnded = &ended;
    // Winner and result are checked inside the hook because they hold just while the panel is
    // shown: afterwards the winner is back at 255. Player 1 quits, so side 0 wins.
    gWorldHooks.showScenarioEndPanel = [] {
        EXPECT_EQ(+gQuitWinnerSide, 0);
        EXPECT_EQ(+gQuitResult, +RESULT_BRILLIANT);
        ++*sEnded;
    };
    const PlayerQuitBody quit{1};
    ASSERT_TRUE(ExecuteGameMessage(MSG_PLAYER_QUIT, sizeof quit, &quit, true));
    // Exactly one call: a quit must not show the end of the scenario twice.
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(+gQuitWinnerSide, 255);
}

}  // namespace
