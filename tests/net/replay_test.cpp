// The replay's recording on its own floor: the buffer and its flushes into the file, whole appends, what is kept
// out (a turn step's own records, an attack's dismount of its defender, anything while a replay plays), when the
// end of turn's saved game is taken, and the dice an attack is recorded with.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "TempDir.h"
#include "net/Messages.h"
#include "net/Replay.h"
#include "platform/Files.h"
#include "shell/Gamefile.h"
#include "world/Hooks.h"
#include "world/Random.h"

namespace {
std::vector<uint8_t> Header(int type, int size) {
    std::vector<uint8_t> h(13, 0);
    const int16_t t = int16_t(type), n = int16_t(size);
    std::memcpy(&h[0], &t, 2);
    std::memcpy(&h[2], &n, 2);
    return h;
}
std::vector<uint8_t> Record(int type, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> r = Header(type, int(body.size()));
    r.insert(r.end(), body.begin(), body.end());
    return r;
}
std::vector<uint8_t> Bytes(const std::string& path) {
    std::vector<uint8_t> out;
    PlatReadWholeFile(path, out);
    return out;
}
std::vector<uint8_t> Cat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A stand-in for the saved-game writer that notes when it was asked: the turn step's depth then, and a byte of
// the game (the active player), so that a test sees which state the saved game would hold.
int gWriterDepth = -1;
bool NoteWriter(std::vector<uint8_t>& out, bool, bool) {
    gWriterDepth = gTurnStepDepth;
    out.push_back(uint8_t(0xA0 + gActivePlayer));
    return true;
}
}  // namespace

struct ReplayRecording : ::testing::Test {
    TempDir dir;
    char cwd[4096] = {};
    std::string file;
    void SetUp() override {
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        ASSERT_EQ(chdir(dir.path.c_str()), 0);
        ResetWorldHooks();
        HookUpReplay();
        gReplayPlaying = 0;
        gReplayRecording = 1;
        // Recording goes on into a replay taken from a saved game: here an empty one.
        ASSERT_TRUE(ExtractReplayFromSave(nullptr, 0));
        file = PlatResolvePath(gReplayFileName);
        ASSERT_EQ(gReplayRecordFill, 0);
    }
    void TearDown() override {
        ResetWorldHooks();
        gReplayRecordFill = 0;
        gReplayPlaying = 0;
        ASSERT_EQ(chdir(cwd), 0);
    }
};

TEST_F(ReplayRecording, ARecordThatWouldFillTheBufferFlushesItFirst) {
    const std::vector<uint8_t> body36(36, 0x11), body8(8, 0x22);
    std::vector<uint8_t> expected;
    for (int i = 0; i < 20; i++) {
        AppendReplayRecord(MSG_CHANGE_MOUNT, 36, body36.data());
        expected = Cat(expected, Record(MSG_CHANGE_MOUNT, body36));
    }
    ASSERT_EQ(gReplayRecordFill, 980);
    EXPECT_TRUE(Bytes(file).empty()) << "nothing written while the buffer has room";
    // 980 + 8 + 13 reaches 1000: the buffer goes to the file and starts again with the new record.
    AppendReplayRecord(MSG_MOVE_UNIT, 8, body8.data());
    EXPECT_EQ(gReplayRecordFill, 21);
    EXPECT_EQ(Bytes(file), expected);
    ASSERT_TRUE(FlushReplayBuffer());
    EXPECT_EQ(Bytes(file), Cat(expected, Record(MSG_MOVE_UNIT, body8)));
    EXPECT_EQ(gReplayRecordFill, 0);
}

TEST_F(ReplayRecording, ABufferThatCannotBeWrittenKeepsItsRecordsAndDropsTheOneWithoutRoom) {
    const std::vector<uint8_t> body(80, 0x33);
    PlatDeleteFile(file);
    for (int i = 0; i < 10; i++) AppendReplayRecord(MSG_CHANGE_MOUNT, 80, body.data());
    ASSERT_EQ(gReplayRecordFill, 930);
    std::vector<uint8_t> kept(gReplayRecordBuffer, gReplayRecordBuffer + 930);
    EXPECT_FALSE(FlushReplayBuffer());
    AppendReplayRecord(MSG_CHANGE_MOUNT, 80, body.data());
    EXPECT_EQ(gReplayRecordFill, 930);
    EXPECT_EQ(std::vector<uint8_t>(gReplayRecordBuffer, gReplayRecordBuffer + 930), kept);
    // The file back: the kept records go, the dropped one stays dropped.
    ASSERT_TRUE(PlatWriteWholeFile(file, nullptr, 0));
    EXPECT_TRUE(FlushReplayBuffer());
    EXPECT_EQ(Bytes(file), kept);
}

TEST_F(ReplayRecording, APartlyWrittenTailIsCutAwayBeforeTheNextRecords) {
    const std::vector<uint8_t> a(8, 1), b(8, 2);
    AppendReplayRecord(MSG_MOVE_UNIT, 8, a.data());
    ASSERT_TRUE(FlushReplayBuffer());
    // An append cut short (a full disk, a kill) left half a record behind.
    std::vector<uint8_t> spoilt = Cat(Bytes(file), Header(MSG_MOVE_UNIT, 8));
    spoilt.resize(spoilt.size() - 5);
    ASSERT_TRUE(PlatWriteWholeFile(file, spoilt.data(), spoilt.size()));
    AppendReplayRecord(MSG_MOVE_UNIT, 8, b.data());
    ASSERT_TRUE(FlushReplayBuffer());
    EXPECT_EQ(Bytes(file), Cat(Record(MSG_MOVE_UNIT, a), Record(MSG_MOVE_UNIT, b)));
    // A failed write leaves the file as it was and the records waiting.
    PlatInjectWriteFailure(3);
    AppendReplayRecord(MSG_MOVE_UNIT, 8, a.data());
    EXPECT_FALSE(FlushReplayBuffer());
    PlatInjectWriteFailure(-1);
    EXPECT_EQ(Bytes(file), Cat(Record(MSG_MOVE_UNIT, a), Record(MSG_MOVE_UNIT, b)));
    ASSERT_TRUE(FlushReplayBuffer());
    EXPECT_EQ(Bytes(file), Cat(Cat(Record(MSG_MOVE_UNIT, a), Record(MSG_MOVE_UNIT, b)), Record(MSG_MOVE_UNIT, a)));
}

TEST_F(ReplayRecording, NothingIsRecordedWhileAReplayPlaysNorBodiesLongerThanAnyMessage) {
    const std::vector<uint8_t> body(200, 0x44);
    gReplayPlaying = 1;
    AppendReplayRecord(MSG_MOVE_UNIT, 8, body.data());
    RecordReplayEndOfTurn();
    NetNewReplay();
    gReplayPlaying = 0;
    AppendReplayRecord(MSG_CHAT, 103, body.data());
    AppendReplayRecord(MSG_MOVE_UNIT, -1, body.data());
    EXPECT_EQ(gReplayRecordFill, 0);
    ASSERT_TRUE(FlushReplayBuffer());
    EXPECT_TRUE(Bytes(file).empty());
    EXPECT_EQ(PlatResolvePath(gReplayFileName), file) << "the recording file stays";
}

TEST_F(ReplayRecording, ANewReplayThatCannotBeMadeAddsNothingToTheFileOfThatName) {
    // The last battle's replay under the name a new one takes; no saved-game writer, so no new one is made.
    const std::vector<uint8_t> old = Cat(Header(MSG_START, 0), std::vector<uint8_t>(40, 7));
    char path[260];
    MakeWritablePath(kReplayFile, path);
    ASSERT_TRUE(PlatWriteWholeFile(PlatResolvePath(path), old.data(), old.size()));
    NetNewReplay();
    const std::vector<uint8_t> body(8, 5);
    AppendReplayRecord(MSG_MOVE_UNIT, 8, body.data());
    FlushReplayBuffer();
    EXPECT_EQ(Bytes(PlatResolvePath(path)), old);
}

TEST_F(ReplayRecording, AnEndOfTurnTakesItsSavedGameOnceTheTurnStepIsDoneAndTheStepsOwnRecordsStayOut) {
    gWorldHooks.writeGameImage = NoteWriter;
    const std::vector<uint8_t> before(8, 1), inStep(3, 2), after(8, 3);
    AppendReplayRecord(MSG_MOVE_UNIT, 8, before.data());
    gActivePlayer = 0;
    {
        const TurnStepScope step;
        gActivePlayer = 1;
        RecordReplayEndOfTurn();
        // The records before the turn change are in the file already, the saved game is not.
        EXPECT_EQ(Bytes(file), Record(MSG_MOVE_UNIT, before));
        AppendReplayRecord(MSG_SET_ACTIVE_UNIT, 3, inStep.data());
        // Income and the weather still to come in the step.
        gActivePlayer = 2;
    }
    EXPECT_EQ(gWriterDepth, 0);
    AppendReplayRecord(MSG_MOVE_UNIT, 8, after.data());
    ASSERT_TRUE(FlushReplayBuffer());
    std::vector<uint8_t> expected = Record(MSG_MOVE_UNIT, before);
    expected = Cat(expected, Header(MSG_END_OF_TURN, 0));
    expected.push_back(0xA2);
    expected = Cat(expected, Record(MSG_MOVE_UNIT, after));
    EXPECT_EQ(Bytes(file), expected);
    gActivePlayer = 0;
}

TEST_F(ReplayRecording, AnAttackIsRecordedWithTheDiceItRollsFromAndItsDismountOfTheDefenderIsItsOwn) {
    AttackUnitBody attack{};
    attack.attacker = UnitRef{0, 3};
    attack.defender = UnitRef{1, 7};
    attack.seed = 12345;
    SetRandomState(0x01020304u);
    AppendReplayRecord(MSG_ATTACK_UNIT, sizeof attack, &attack);
    ChangeMountBody dismount{UnitRef{1, 7}, 0, 9};
    AppendReplayRecord(MSG_CHANGE_MOUNT, sizeof dismount, &dismount);
    // A mount of anyone else, or after another record, is recorded.
    ChangeMountBody other{UnitRef{1, 8}, 0, 9};
    AppendReplayRecord(MSG_CHANGE_MOUNT, sizeof other, &other);
    AppendReplayRecord(MSG_CHANGE_MOUNT, sizeof dismount, &dismount);
    ASSERT_TRUE(FlushReplayBuffer());
    AttackUnitBody recorded = attack;
    recorded.seed = 0x01020304;
    std::vector<uint8_t> expected = Header(MSG_ATTACK_UNIT, sizeof attack);
    const auto* a = reinterpret_cast<const uint8_t*>(&recorded);
    expected.insert(expected.end(), a, a + sizeof recorded);
    for (const ChangeMountBody* m : {&other, &dismount}) {
        expected = Cat(expected, Header(MSG_CHANGE_MOUNT, sizeof *m));
        const auto* b = reinterpret_cast<const uint8_t*>(m);
        expected.insert(expected.end(), b, b + sizeof *m);
    }
    EXPECT_EQ(Bytes(file), expected);
}

TEST_F(ReplayRecording, ANewReplayBeginsWithItsSavedGameAloneAndTheRecordsBeforeGoToTheFileBefore) {
    gWorldHooks.writeGameImage = NoteWriter;
    const std::vector<uint8_t> body(8, 9);
    gActivePlayer = 1;
    // A battle left mid-turn: its last records still buffered when the next battle starts its replay.
    AppendReplayRecord(MSG_MOVE_UNIT, 8, body.data());
    NetNewReplay();
    EXPECT_EQ(Bytes(file), Record(MSG_MOVE_UNIT, body));
    std::vector<uint8_t> fresh = Header(MSG_START, 0);
    fresh.push_back(0xA1);
    EXPECT_EQ(Bytes(PlatResolvePath(gReplayFileName)), fresh);
    EXPECT_NE(PlatResolvePath(gReplayFileName), file);
    ASSERT_TRUE(FlushReplayBuffer());
    EXPECT_EQ(Bytes(PlatResolvePath(gReplayFileName)), fresh);
    gActivePlayer = 0;
}
