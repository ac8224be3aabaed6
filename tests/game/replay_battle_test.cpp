// Whole battles of the default data set recorded as they are played, through the paths a player's actions and the
// computer's turns take, then played back from the replay file: the replayed game is the recorded one after every
// turn and at the end, and the game that was running before the playback is back afterwards. Damaged and hostile
// replays are refused with the game as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "saves/SavesFixture.h"

#include "ai/Ai.h"
#include "net/Executors.h"
#include "net/Messages.h"
#include "net/MessagesPending.h"
#include "net/Replay.h"
#include "saves/SaveHooks.h"
#include "world/rules/RulesDriver.h"
#include "world/CompleteMove.h"
#include "world/Hex.h"
#include "world/Path.h"
#include "world/Spot.h"
#include "world/Supply.h"
#include "world/Support.h"
#include "world/Unit.h"

namespace {
using rules_driver::Decided;
using rules_driver::FirstTarget;
using rules_driver::NearestStepToward;

// What a replay must reproduce: the units (but for the sprite object number, which is this run's, the facing,
// which no message carries, and the computer player's own notes on its units, which its planning writes and
// playback does not plan), the scenario record with its hex bits, prestige and the dice.
std::string BattleState(bool withSpotting = true) {
    std::string out;
    auto add = [&](const void* p, size_t n) { out.append(static_cast<const char*>(p), n); };
    for (int p = 0; p < kMaxPlayers; p++)
        for (int s = 0; s < kMaxUnits; s++) {
            UnitRecord u = gUnitTable[p][s];
            if (!u.state) continue;
            u.mapObject = 0;
            u.facing = 0;
            u.aiOrder = 0;
            u.aiTargetX = u.aiTargetY = 0;
            if (!withSpotting) u.flags &= ~uint32_t(UNIT_SPOTTED);
            add(&u, sizeof u);
        }
    ScenarioRecord scenario = gScenario;
    if (!withSpotting)
        for (auto& row : scenario.hexes)
            for (ScenarioHex& h : row) h.bits &= ~(3u << HEX_SEEN_SHIFT);
    add(&scenario, sizeof scenario);
    add(gPrestige, sizeof gPrestige);
    const uint32_t dice = withSpotting ? GetRandomState() : 0;
    add(&dice, sizeof dice);
    return out;
}

// Where two states first differ, for the failure message.
std::string WhereDiffers(const std::string& a, const std::string& b) {
    if (a == b) return "";
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) at++;
    const size_t units = (a.size() - sizeof gScenario - sizeof gPrestige - 4) / sizeof(UnitRecord);
    if (at < units * sizeof(UnitRecord)) {
        const size_t i = at / sizeof(UnitRecord);
        UnitRecord x, y;
        std::memcpy(&x, a.data() + i * sizeof x, sizeof x);
        std::memcpy(&y, b.data() + i * sizeof y, sizeof y);
        return "unit record " + std::to_string(i) + " (player " + std::to_string(x.player) + " slot " +
               std::to_string(x.slot) + ") at byte " + std::to_string(at % sizeof(UnitRecord)) + ", flags " +
               std::to_string(x.flags) + " against " + std::to_string(y.flags) +
               (a.size() != b.size() ? " (unit counts differ)" : "");
    }
    return "after the units, at byte " + std::to_string(at - units * sizeof(UnitRecord));
}

bool PickGoal(const UnitRecord* u, int* gx, int* gy) {
    int best = 1 << 30;
    const int side = u->side;
    for (int i = 0; i < gVictoryHexCount[side]; i++) {
        const VictoryHex& v = gVictoryHexes[side][i];
        if (GetPlayerSide(GetHexOwner(v.vhX, v.vhY)) == side) continue;
        const int d = GetHexDistance(u->x, u->y, v.vhX, v.vhY);
        if (d < best) best = d, *gx = v.vhX, *gy = v.vhY;
    }
    return best < (1 << 30);
}

// An attack as the map click makes it.
void Attack(UnitRecord* u) {
    UnitRecord* target = FirstTarget(u);
    if (!target || !(u->flags & UNIT_MAY_ATTACK)) return;
    if (!AttackUnit(u, target, GetHexDistance(u->x, u->y, target->x, target->y), false, false, false, false)) return;
    if (u->state >= 2) FinishUnitMove(u, false, false);
}

// One unit's turn as a person plays it: chosen, then replacements, supply, an attack, a move toward the nearest
// objective not held and another attack, each through the rule the panel or the click calls.
void PlayUnit(int player, int slot) {
    UnitRecord* u = GetUnit(player, slot);
    if (!u || u->state < 2 || !(u->flags & UNIT_MAY_ACT)) return;
    if (!SetUnitActive(player, slot, false)) return;
    const EquipmentRecord& own = gEquipment[u->ownEquipment];
    if (u->strength <= 7 && CanReplaceUnit(u) && ApplyReplacements(u, false)) return;
    if ((u->ammo < own.maxAmmo || (own.maxFuel && u->fuel < own.maxFuel / 2)) && CanResupplyUnit(u) &&
        ApplyResupply(u, false))
        return;
    Attack(u);
    if (Decided() || u->state < 2 || (u->flags & UNIT_DONE)) return;
    int gx = 0, gy = 0;
    if (!PickGoal(u, &gx, &gy)) return;
    int bx = -1, by = -1;
    if (!NearestStepToward(u, gx, gy, &bx, &by)) return;
    MoveUnitComplete(u, bx, by, false);
    if (!Decided() && u->state >= 2) Attack(u);
}

std::vector<uint8_t> ReadFile(const char* path) {
    std::vector<uint8_t> bytes;
    PlatReadWholeFile(PlatResolvePath(path), bytes);
    return bytes;
}
bool WriteFile(const char* path, const std::vector<uint8_t>& bytes) {
    return PlatWriteWholeFile(PlatResolvePath(path), bytes.data(), bytes.size());
}

// The records of a replay file: where each starts, its type and size (a saved game after START and END_OF_TURN
// is passed over with the saved-game reader's own count).
struct FileRecord {
    size_t at;
    int type, size;
};
std::vector<FileRecord> Records(const std::vector<uint8_t>& file) {
    std::vector<FileRecord> out;
    size_t at = 0;
    while (at + 13 <= file.size()) {
        int16_t type, size;
        std::memcpy(&type, &file[at], 2);
        std::memcpy(&size, &file[at + 2], 2);
        out.push_back({at, type, size});
        at += 13 + size_t(size);
        if (type == MSG_START || type == MSG_END_OF_TURN) {
            size_t used = 0;
            if (!CheckGameImage(file.data() + at, file.size() - at, SaveFlags{}, &used)) break;
            at += used;
        }
    }
    return out;
}
}  // namespace

struct ReplayBattle : SavedGames {
    std::string asidePath, replayPath;
    std::vector<std::string> recordedTurns, recordedRules;  // after every turn step, whole and without spotting
    std::string recordedEnd;

    void SetUp() override {
        SavedGames::SetUp();
        if (HasFatalFailure()) return;
        ResetWorldHooks();
        HookUpMessages();
        HookUpReplay();
        HookUpSaves();
        PlatClockSetVirtual(true);
        gNetworkGame = 0;
        char path[260];
        MakeWritablePath(kReplayAsideFile, path);
        asidePath = path;
        MakeWritablePath(kReplayFile, path);
        replayPath = path;
        gReplayRecordFill = 0;
        gReplayRecordPlayed = nullptr;
        // What the battle before left of the last unit chosen.
        gUndoSnapshot = UndoSnapshot{};
        gUndoAllowed = 0;
    }
    void TearDown() override {
        gReplayRecordPlayed = nullptr;
        ResetWorldHooks();
        ResetSaveReplayHooks();
        PlatClockSetVirtual(false);
        for (const char* name : {kReplayFile, kLastReplayFile, kReplayAsideFile}) {
            char path[260];
            MakeWritablePath(name, path);
            PlatDeleteFile(path);
        }
        SavedGames::TearDown();
    }

    // A new battle as the scenario selection starts it, its replay begun; computer seats where asked.
    void Begin(const char* scenario, uint32_t seed, bool computer) {
        char path[260];
        MakeScenarioPath((std::string(scenario) + ".scn").c_str(), path);
        ClearPlayerSlots();
        ASSERT_EQ(LoadScenario(path, false, true), 1) << scenario;
        for (int p = 0; p < 4; p++) {
            gPrestige[p] = computer ? 0 : 200, gPrestigeIncomePercent[p] = 100;
            if (computer && gPlayerSlots[p].active) gPlayerSlots[p].computer = 1;
        }
        std::memset(gDossiers, 0, sizeof gDossiers);
        gActivePlayer = -1;
        gVictoryResult = 255;
        gQuitWinnerSide = 255;
        gSeed = 0;
        SetSeed(seed, __LINE__, "test");
        StartGame(true);
        NewReplay();
        ASSERT_EQ(gTurn, 1);
    }

    // Plays the battle to its end (or the given number of player turns), recording; the state after every turn
    // step and at the end.
    void PlayAndRecord(bool computer, int playerTurns) {
        recordedTurns.clear();
        recordedRules.clear();
        for (int guard = 0; guard < playerTurns && !Decided(); guard++) {
            const int player = gActivePlayer;
            if (player < 0 || gTurn > 12) break;
            if (computer) {
                RunAiTurn(player);
            } else {
                for (int s = 0; s < kMaxUnits && !Decided(); s++) PlayUnit(player, s);
            }
            // The clock moves on between turns as a person's would; the dice seed from it.
            PlatClockAdvance(1500);
            if (Decided()) break;
            // The end-turn button, and the main loop after a computer's turn.
            if (EndPlayerTurn(false) == -1) StartNewTurn(1, false);
            recordedTurns.push_back(BattleState());
            recordedRules.push_back(BattleState(false));
        }
        recordedEnd = BattleState();
        ASSERT_TRUE(FlushReplayBuffer());
    }

    struct Seen {
        // After each END_OF_TURN's step (whole and without spotting), and after its saved game.
        std::vector<std::string> stepped, steppedRules, loaded;
        std::string last;
        int records = 0;
    };
    static inline Seen* gSeen = nullptr;
    static void Watch(int type, bool afterSnapshot) {
        if (type == MSG_END_OF_TURN && afterSnapshot) gSeen->loaded.push_back(BattleState());
        if (type == MSG_END_OF_TURN && !afterSnapshot) {
            gSeen->stepped.push_back(BattleState());
            gSeen->steppedRules.push_back(BattleState(false));
        }
        gSeen->last = BattleState();
        gSeen->records++;
    }

    // Plays the recorded battle back over another battle in progress and checks both. Between the saved games of
    // the turns a computer's game is the same but for what each side has seen and the dice: the computer's own
    // draws and looks are not repeated, its moves and attacks are (each attack with the dice it rolled).
    void PlayBackAndCompare(bool show, bool computer) {
        char played[260];
        MakeWritablePath("battle.rpy", played);
        ASSERT_TRUE(WriteFile(played, ReadFile(replayPath.c_str())));
        // Another battle is being played and recorded when the replay is watched.
        Start("coast");
        NewReplay();
        ASSERT_TRUE(FlushReplayBuffer());
        const std::vector<uint8_t> file = ReadFile(replayPath.c_str());
        const Picture running = GamePicture();
        Seen seen;
        gSeen = &seen;
        gReplayRecordPlayed = Watch;
        const int16_t fill = gReplayRecordFill;
        EXPECT_TRUE(PlayReplay(played, false, show)) << LastReplayRefusal();
        gReplayRecordPlayed = nullptr;
        gSeen = nullptr;
        EXPECT_EQ(Difference(GamePicture(), running), "") << "the running game is back";
        EXPECT_EQ(gReplayPlaying, 0);
        EXPECT_EQ(gReplayRecordFill, fill) << "playback records nothing";
        EXPECT_EQ(ReadFile(replayPath.c_str()), file) << "playback adds nothing to the recording";
        ASSERT_EQ(seen.stepped.size(), recordedTurns.size()) << seen.records << " records played";
        ASSERT_EQ(seen.loaded.size(), recordedTurns.size());
        for (size_t t = 0; t < recordedTurns.size(); t++) {
            if (computer)
                EXPECT_EQ(WhereDiffers(seen.steppedRules[t], recordedRules[t]), "") << "turn " << t << ", replayed";
            else
                EXPECT_EQ(WhereDiffers(seen.stepped[t], recordedTurns[t]), "") << "turn " << t << ", replayed";
            EXPECT_EQ(WhereDiffers(seen.loaded[t], recordedTurns[t]), "") << "turn " << t << ", its saved game";
        }
        EXPECT_EQ(WhereDiffers(seen.last, recordedEnd), "") << "the end of the battle";
        PlatDeleteFile(played);
    }
};

// Several battles, each begun where the last left the clock: the computer's turns differ from seed to seed and
// from clock to clock, so between them they reach overruns, mounts and moves after attacks.
TEST_F(ReplayBattle, ABattleOfComputerSeatsPlayedBackIsTheRecordedOneAfterEveryTurnAndAtTheEnd) {
    for (const char* scenario : {"steppe", "bridgehead"})
        for (uint32_t seed : {5u, 6u, 7u}) {
            SCOPED_TRACE(std::string(scenario) + " seed " + std::to_string(seed));
            Begin(scenario, seed, true);
            if (HasFatalFailure()) return;
            PlayAndRecord(true, 24);
            ASSERT_GT(recordedTurns.size(), 3u);
            PlayBackAndCompare(true, true);
            if (HasFailure()) return;
        }
}

TEST_F(ReplayBattle, AHotSeatBattlePlayedBackIsTheRecordedOneAfterEveryTurnAndAtTheEnd) {
    for (uint32_t seed : {3u, 11u}) {
        SCOPED_TRACE(seed);
        Begin("bridgehead", seed, false);
        if (HasFatalFailure()) return;
        PlayAndRecord(false, 24);
        ASSERT_GT(recordedTurns.size(), 3u) << "several turns were played";
        const std::vector<FileRecord> records = Records(ReadFile(replayPath.c_str()));
        ASSERT_FALSE(records.empty());
        EXPECT_EQ(records.front().type, MSG_START);
        int attacks = 0, moves = 0, ends = 0;
        for (const FileRecord& r : records) {
            attacks += r.type == MSG_ATTACK_UNIT;
            moves += r.type == MSG_MOVE_UNIT;
            ends += r.type == MSG_END_OF_TURN;
        }
        EXPECT_GT(attacks, 0);
        EXPECT_GT(moves, 0);
        EXPECT_EQ(size_t(ends), recordedTurns.size());
        PlayBackAndCompare(true, false);
    }
}

namespace {
std::vector<uint8_t> RecordBytes(int type, int size, const void* body, size_t bodyBytes) {
    std::vector<uint8_t> r(13 + bodyBytes, 0);
    const int16_t t = int16_t(type), n = int16_t(size);
    std::memcpy(r.data(), &t, 2);
    std::memcpy(r.data() + 2, &n, 2);
    if (bodyBytes) std::memcpy(r.data() + 13, body, bodyBytes);
    return r;
}
template <class Body>
std::vector<uint8_t> RecordOf(int type, const Body& body) {
    return RecordBytes(type, int(sizeof body), &body, sizeof body);
}
}  // namespace

struct HostileReplays : ReplayBattle {
    std::vector<uint8_t> good;
    std::vector<FileRecord> records;
    char path[260] = {};

    void SetUp() override {
        ReplayBattle::SetUp();
        if (HasFatalFailure()) return;
        Begin("bridgehead", 3, false);
        if (HasFatalFailure()) return;
        PlayAndRecord(false, 3);
        good = ReadFile(replayPath.c_str());
        records = Records(good);
        ASSERT_GT(records.size(), 6u);
        MakeWritablePath("hostile.rpy", path);
        // The game being played while the files are tried, and its own recording.
        Start("coast");
        NewReplay();
        ASSERT_TRUE(FlushReplayBuffer());
    }
    // The first record of a type after the START, or null.
    const FileRecord* First(int type) const {
        for (size_t i = 1; i < records.size(); i++)
            if (records[i].type == type) return &records[i];
        return nullptr;
    }
    // The good file with bytes put in at a place (and as many taken out).
    std::vector<uint8_t> With(size_t at, const std::vector<uint8_t>& put, size_t takeOut = 0) const {
        std::vector<uint8_t> out(good.begin(), good.begin() + long(at));
        out.insert(out.end(), put.begin(), put.end());
        out.insert(out.end(), good.begin() + long(at + takeOut), good.end());
        return out;
    }
};

TEST_F(HostileReplays, EachIsRefusedWithWhatIsWrongAndTheRunningGameAsItWas) {
    const FileRecord* move = First(MSG_MOVE_UNIT);
    const FileRecord* attack = First(MSG_ATTACK_UNIT);
    const FileRecord* end = First(MSG_END_OF_TURN);
    ASSERT_TRUE(move && attack && end);
    const size_t afterStart = records[1].at;
    MoveUnitBody moveBody;
    std::memcpy(&moveBody, &good[move->at + 13], sizeof moveBody);
    AttackUnitBody attackBody;
    std::memcpy(&attackBody, &good[attack->at + 13], sizeof attackBody);
    auto withMove = [&](int16_t player, int16_t slot) {
        MoveUnitBody b = moveBody;
        b.player = player;
        b.slot = slot;
        return RecordOf(MSG_MOVE_UNIT, b);
    };
    ChatBody chat{};
    std::snprintf(chat.text, sizeof chat.text, "hello");
    chat.screen = 4;
    uint8_t big[200] = {};
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        const char* says;
    };
    const std::vector<uint8_t> startHeader(good.begin(), good.begin() + 13);
    std::vector<uint8_t> badStartImage = good;
    std::memset(&badStartImage[13 + 264], 0x7F, 2);  // the active player of the saved game
    std::vector<uint8_t> badEndImage = good;
    std::memset(&badEndImage[end->at + 13 + 266], 0x7F, 2);  // the active unit of the end of turn's saved game
    const std::vector<Case> cases = {
        {"empty", {}, "holds no record"},
        {"a header cut short", std::vector<uint8_t>(good.begin(), good.begin() + 7), "holds no record"},
        {"cut in the START saved game", std::vector<uint8_t>(good.begin(), good.begin() + 5000), "damaged"},
        {"cut in a record's header", std::vector<uint8_t>(good.begin(), good.begin() + long(move->at + 6)),
         "cut off in the header"},
        {"cut in a record's body", std::vector<uint8_t>(good.begin(), good.begin() + long(move->at + 16)),
         "cut off in the body"},
        {"cut in an end of turn's saved game",
         std::vector<uint8_t>(good.begin(), good.begin() + long(end->at + 13 + 9000)), "damaged"},
        {"START not first", With(0, withMove(moveBody.player, moveBody.slot)), "does not begin with its START"},
        {"START with a body", With(0, RecordBytes(MSG_START, 24, big, 24), 13), "does not begin with its START"},
        {"a second START", With(afterStart, startHeader), "second START"},
        {"a body larger than any", With(afterStart, RecordBytes(MSG_CHAT, 5000, big, 200)), "claims a body of 5000"},
        {"a body of 103 bytes", With(afterStart, RecordBytes(MSG_CHAT, 103, big, 103)), "claims a body of 103"},
        {"a negative size", With(afterStart, RecordBytes(MSG_MOVE_UNIT, -1, big, 8)), "claims a body of -1"},
        {"type 27", With(afterStart, RecordBytes(27, 8, big, 8)), "unknown type 27"},
        {"type -1", With(afterStart, RecordBytes(-1, 0, big, 0)), "unknown type -1"},
        {"a chat", With(afterStart, RecordOf(MSG_CHAT, chat)), "which a replay does not hold"},
        {"a receipt", With(afterStart, RecordBytes(MSG_RECEIPT, 5, big, 5)), "which a replay does not hold"},
        {"an end of turn with a body", With(end->at, RecordBytes(MSG_END_OF_TURN, 3, big, 3), 13), "with a body"},
        {"a damaged START saved game", badStartImage, "damaged"},
        {"a damaged end of turn saved game", badEndImage, "damaged"},
        {"a move of player 7", With(afterStart, withMove(7, moveBody.slot)), "refused"},
        {"a move of slot 150", With(afterStart, withMove(moveBody.player, 150)), "refused"},
        {"a move of slot -3", With(afterStart, withMove(moveBody.player, -3)), "refused"},
        {"a move of an empty slot", With(afterStart, withMove(moveBody.player, 97)), "refused"},
        {"an attacker of player 9",
         With(
             attack->at,
             [&] {
                 AttackUnitBody b = attackBody;
                 b.attacker.player = 9;
                 return RecordOf(MSG_ATTACK_UNIT, b);
             }(),
             13 + sizeof attackBody),
         "refused"},
        {"a move of the wrong size", With(afterStart, RecordBytes(MSG_MOVE_UNIT, 7, &moveBody, 7)), "needs 8"},
    };
    const std::vector<uint8_t> recording = ReadFile(replayPath.c_str());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteFile(path, c.file));
        const Picture before = GamePicture();
        const std::string state = BattleState();
        EXPECT_FALSE(PlayReplay(path, false, false));
        EXPECT_NE(std::string(LastReplayRefusal()).find(c.says), std::string::npos) << LastReplayRefusal();
        EXPECT_EQ(Difference(GamePicture(), before), "");
        EXPECT_EQ(BattleState(), state);
        EXPECT_EQ(gReplayPlaying, 0);
        EXPECT_EQ(ReadFile(replayPath.c_str()), recording) << "the recording is untouched";
    }
    // The good file plays.
    ASSERT_TRUE(WriteFile(path, good));
    const Picture before = GamePicture();
    EXPECT_TRUE(PlayReplay(path, false, false)) << LastReplayRefusal();
    EXPECT_STREQ(LastReplayRefusal(), "");
    EXPECT_EQ(Difference(GamePicture(), before), "");
    PlatDeleteFile(path);
}

TEST_F(HostileReplays, AGameKeptAsideThatCannotBeReadBackIsRestoredFromMemory) {
    ASSERT_TRUE(WriteFile(path, good));
    const Picture before = GamePicture();
    // Something spoils "vk2.tmp" while the replay plays.
    static std::string aside;
    aside = asidePath;
    gReplayRecordPlayed = [](int, bool) { PlatWriteWholeFile(PlatResolvePath(aside), "spoilt", 6); };
    EXPECT_TRUE(PlayReplay(path, false, false)) << LastReplayRefusal();
    gReplayRecordPlayed = nullptr;
    EXPECT_EQ(Difference(GamePicture(), before), "");
    PlatDeleteFile(path);
}

TEST_F(HostileReplays, AGameThatCannotBeSavedAsideIsNotPlayedOver) {
    ASSERT_TRUE(WriteFile(path, good));
    const Picture before = GamePicture();
    PlatInjectCreateFailure(1);
    EXPECT_FALSE(PlayReplay(path, false, false));
    PlatInjectCreateFailure(0);
    EXPECT_NE(std::string(LastReplayRefusal()).find("could not be saved aside"), std::string::npos)
        << LastReplayRefusal();
    EXPECT_EQ(Difference(GamePicture(), before), "");
    PlatDeleteFile(path);
}

TEST_F(HostileReplays, PlaybackInANetworkGameSendsNothing) {
    ASSERT_TRUE(WriteFile(path, good));
    gNetworkGame = 1;
    const int32_t sent = gMessageCount;
    EXPECT_TRUE(PlayReplay(path, false, false)) << LastReplayRefusal();
    EXPECT_EQ(gMessageCount, sent) << "the turn change's announcement of the active unit stays here";
    gNetworkGame = 0;
    PlatDeleteFile(path);
}

TEST_F(ReplayBattle, ASavedGameCarriesItsReplayAndRecordingGoesOnInTheOneTakenOutOfIt) {
    Begin("bridgehead", 11, false);
    if (HasFatalFailure()) return;
    PlayAndRecord(false, 3);
    char saved[260], last[260];
    MakeSavePath("replay-tail.sav", saved);
    MakeWritablePath(kLastReplayFile, last);
    ASSERT_TRUE(SaveGameToPath(saved, false, false, true)) << LastSaveGameError();
    const std::vector<uint8_t> tail = ReadFile(replayPath.c_str());
    ASSERT_GT(tail.size(), 13u);
    // Another battle, with a replay of its own, then the saved one loaded.
    Start("coast");
    NewReplay();
    ASSERT_TRUE(LoadGameFromPath(saved, false, true)) << LastSaveGameError();
    EXPECT_FALSE(PlatFileExists(replayPath)) << "the other battle's replay is gone";
    EXPECT_EQ(ReadFile(last), tail);
    EXPECT_EQ(PlatResolvePath(gReplayFileName), PlatResolvePath(last));
    // The battle goes on, recorded after what the saved game brought.
    for (int s = 0; s < kMaxUnits && !Decided(); s++) PlayUnit(gActivePlayer, s);
    const std::string now = BattleState();
    ASSERT_TRUE(FlushReplayBuffer());
    const std::vector<uint8_t> grown = ReadFile(last);
    ASSERT_GT(grown.size(), tail.size());
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), grown.begin()));
    Seen seen;
    gSeen = &seen;
    gReplayRecordPlayed = Watch;
    EXPECT_TRUE(PlayReplay(last, false, false)) << LastReplayRefusal();
    gReplayRecordPlayed = nullptr;
    gSeen = nullptr;
    EXPECT_EQ(WhereDiffers(seen.last, now), "") << "the replay ends where the battle stands";
    EXPECT_EQ(BattleState(), now);
    PlatDeleteFile(saved);
}
