// Complete moves through the routines a player's move, a peer's move and the computer's take: the order of the
// end-of-move rules and reaction fire, and the animation they wait for.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Clock.h"
#include "shell/Hooks.h"
#include "shell/draw/DrawFixture.h"
#include "view/Animate.h"
#include "view/Object.h"
#include "world/CompleteMove.h"
#include "world/Hooks.h"
#include "world/RulesPending.h"
#include "world/combat/CombatFixture.h"

namespace {
struct Field : Battlefield {
    void TestBody() override {}
};

// What the hooks saw, in order.
struct HookLog {
    std::vector<int> sounds;
    int faced = 0;
    bool capturedBeforeFire = false;
    int moverAtFire = -1;
    int receives = 0;
    int steps = 0;
    int receivesWhileMoving = 0;
    int skipAfter = -1;
};
HookLog gSeen;

struct CompleteMoves : DrawScreen {
    Field field;
    UnitRecord* mover = nullptr;
    UnitRecord* enemy = nullptr;
    void SetUp() override {
        DrawScreen::SetUp();
        field.SetUp();
        ResetWorldHooks();
        ResetShellHooks();
        ClearRuleMessages();
        gSeen = HookLog{};
        gShellHooks.playSoundEffect = [](int s) { gSeen.sounds.push_back(s); };
        gShellHooks.receiveNetworkMessages = [] { gSeen.receives++; };
        gWorldHooks.faceEachOther = [](UnitRecord* a, UnitRecord* b) {
            gSeen.faced++;
            gSeen.capturedBeforeFire = GetHexOwner(6, 5) == 0;
            gSeen.moverAtFire = b->x * 100 + b->y;
            (void)a;
        };
        gEquipment[EQ_TANK].moveSound = 7;
        // A tank heads east along row 5 into the enemy-held hex (6,5), next to an enemy tank at (7,5).
        mover = Battlefield::Put(0, 0, EQ_TANK, 2, 5);
        enemy = Battlefield::Put(1, 0, EQ_TANK, 7, 5);
        Battlefield::SetOwner(6, 5, 1);
        gActivePlayer = 0;
        ASSERT_TRUE(SetUnitActive(0, 0, true));
        PlatClockSetVirtual(true);
    }
    void TearDown() override {
        PlatClockSetVirtual(false);
        for (int s = 0; s < kMovePathSlots; s++) ClearMovePath(s);
        std::memset(gMapObjects, 0, sizeof gMapObjects);
        for (int16_t& e : gActiveObjectList) e = -1;
        ResetWorldHooks();
        ResetShellHooks();
        field.TearDown();
        DrawScreen::TearDown();
    }
};

TEST_F(CompleteMoves, ReactionFireFollowsTheCaptureOnlyAfterAMoveThatWasNotQuiet) {
    struct Case {
        bool noShow, quiet, reactor;
        int faced, messages, sounds;
    };
    const Case cases[] = {
        {false, false, true, 1, 1, 1},  // the player's move: message, sound, capture, then the enemy reacts
        {true, false, true, 1, 0, 0},   // the computer's move: the same rules, no message or sound
        {false, true, true, 0, 0, 1},   // a peer's move: its reaction fire comes as a message of its own
        {true, true, true, 0, 0, 0},
        {false, false, false, 0, 1, 1},  // no enemy with the reaction ability: nothing fires
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.noShow * 100 + c.quiet * 10 + c.reactor);
        ClearUnitTable();
        mover = Battlefield::Put(0, 0, EQ_TANK, 2, 5);
        enemy = Battlefield::Put(1, 0, EQ_TANK, 7, 5);
        if (c.reactor) Battlefield::GiveLeader(enemy, 31);
        Battlefield::SetOwner(6, 5, 1);
        ClearRuleMessages();
        gSeen = HookLog{};
        ASSERT_TRUE(SetUnitActive(0, 0, true));
        const int answer =
            c.noShow ? MoveUnitCompleteNoShow(mover, 6, 5, c.quiet) : MoveUnitComplete(mover, 6, 5, c.quiet);
        EXPECT_EQ(answer, 1);
        EXPECT_EQ(mover->x * 100 + mover->y, 605);
        EXPECT_EQ(GetHexOwner(6, 5), 0);  // the end-of-move rules captured
        EXPECT_EQ(+gUndoSnapshot.captured, 1);
        EXPECT_EQ(gSeen.faced, c.faced);
        EXPECT_EQ((enemy->flags & UNIT_REACTION_USED) != 0, c.faced == 1);
        if (c.faced) {
            EXPECT_TRUE(gSeen.capturedBeforeFire);
            EXPECT_EQ(gSeen.moverAtFire, 605);
        }
        // The move's own message first; the reaction fire sends its attack after it.
        int moves = 0, attacks = 0;
        for (int i = 0; i < gRuleMessageCount; i++) {
            moves += gRuleMessages[i].type == 1;
            attacks += gRuleMessages[i].type == 3;
        }
        EXPECT_EQ(moves, c.messages);
        EXPECT_EQ(attacks, c.faced);
        if (c.messages) {
            EXPECT_EQ(gRuleMessages[0].type, 1);
            EXPECT_EQ(gRuleMessages[0].a * 100 + gRuleMessages[0].b, 605);
        }
        EXPECT_EQ(gSeen.sounds, std::vector<int>(size_t(c.sounds), 1007));
        EXPECT_EQ(+gTankIsMoving, 0);
        EXPECT_TRUE(mover->flags & UNIT_MOVED);
    }
    // A move to where the unit stands succeeds at once; no unit, or no route, does not.
    EXPECT_EQ(MoveUnitComplete(mover, mover->x, mover->y, false), 1);
    EXPECT_EQ(MoveUnitComplete(nullptr, 1, 1, false), 0);
    EXPECT_EQ(MoveUnitCompleteNoShow(mover, 19, 15, false), 0);
    EXPECT_EQ(mover->x * 100 + mover->y, 605);
}

TEST_F(CompleteMoves, ABlockingMoveAnimatesToTheHexWhilePeerMessagesWait) {
    HookUpAnimation();
    // Every pass of the wait loop lets 10 ms go by and tries the receive pump, as a message handler might.
    gWorldHooks.stepMovePaths = []() -> uint8_t {
        ReceiveNetworkMessages();
        PlatClockAdvance(10);
        const uint8_t r = ViewStepMovePaths();
        if (r == 2 && ++gSeen.steps == gSeen.skipAfter) gSkipMoveAnimation = 1;
        return r;
    };
    for (const int skipAfter : {-1, 3}) {
        SCOPED_TRACE(skipAfter);
        ClearUnitTable();
        std::memset(gMapObjects, 0, sizeof gMapObjects);
        mover = Battlefield::Put(0, 0, EQ_TANK, 2, 5);
        enemy = Battlefield::Put(1, 0, EQ_TANK, 7, 5);
        mover->mapObject = 7;
        MapObject& o = gMapObjects[7];
        o.flags = OBJ_IN_USE;
        o.kind = OBJ_KIND_UNIT;
        o.player = 0, o.slot = 0;
        o.facing = 0;
        int cx, cy;
        GetHexCenter(2, 5, &cx, &cy);
        o.centreX = int16_t(cx), o.centreY = int16_t(cy);
        gSeen = HookLog{};
        gSeen.skipAfter = skipAfter;
        ASSERT_TRUE(SetUnitActive(0, 0, true));
        const uint32_t seed = gSeed, spare = gRandomSpareWord;
        ASSERT_EQ(MoveUnitComplete(mover, 6, 5, false), 1);
        // Pictures never touch the dice.
        EXPECT_EQ(gSeed, seed);
        EXPECT_EQ(gRandomSpareWord, spare);
        GetHexCenter(6, 5, &cx, &cy);
        EXPECT_EQ(o.centreX, cx);
        EXPECT_EQ(o.centreY, cy);
        EXPECT_EQ(o.facing, mover->facing);
        EXPECT_EQ(o.facing, gMovePaths[0].heading[gMovePaths[0].steps - 1]);
        if (skipAfter < 0)
            EXPECT_GT(gSeen.steps, 10);
        else
            EXPECT_EQ(gSeen.steps, skipAfter + 1);  // the click's pass puts it at the end
        // The peer's messages waited for the animation, and are taken once it is over.
        EXPECT_EQ(gSeen.receives, 0);
        EXPECT_EQ(+gTankIsMoving, 0);
        ReceiveNetworkMessages();
        EXPECT_EQ(gSeen.receives, 1);
        // The object was activated for the move only.
        EXPECT_EQ(o.flags & OBJ_ACTIVE, 0u);
        for (int16_t e : gActiveObjectList) EXPECT_NE(e, 7);
        EXPECT_EQ(FindFreeMovePath(), 0);
    }
}
}  // namespace

namespace {
TEST_F(CompleteMoves, APeersMoveThatFindsNoRouteEvenAfterARecomputationEndsTheProgram) {
    // A player's move that finds no route only answers 0; a peer's was legal where it was made, so none here
    // means the games have parted.
    EXPECT_EQ(MoveUnitComplete(mover, 19, 15, false), 0);
    EXPECT_EQ(mover->x * 100 + mover->y, 205);
    EXPECT_EXIT(MoveUnitComplete(mover, 19, 15, true), ::testing::ExitedWithCode(1), "MoveUnit function failed");
}
}  // namespace
