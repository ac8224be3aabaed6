// An e-mail game between two program folders, standing for two machines: each turn is played on one, saved as a
// turn file through the save screen, copied to the other's save folder, loaded there through the start screen's
// e-mail panel and the load screen, and handed on after the next player typed the seat's name.
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BattleScreen.h"
#include "ai/Ai.h"
#include "net/Messages.h"
#include "net/Replay.h"
#include "saves/Saves.h"
#include "screens/MainScreen.h"
#include "screens/ScenarioSelect.h"
#include "screens/StartScreen.h"
#include "shell/Gui.h"
#include "shell/Hotspot.h"
#include "shell/Text.h"
#include "world/EmailTurn.h"
#include "world/Weather.h"

namespace {
namespace fs = std::filesystem;

// Everything a turn file carries, by named part: the units (without the sprite number each machine gives them),
// the scenario record with its hex bits, the seats, prestige, the dice and the rest of the game's state.
struct Picture {
    std::vector<std::pair<std::string, std::string>> parts;
    void Add(const std::string& name, const void* p, size_t n) {
        parts.emplace_back(name, std::string(static_cast<const char*>(p), n));
    }
};
std::string Difference(const Picture& a, const Picture& b) {
    if (a.parts.size() != b.parts.size())
        return "part count " + std::to_string(a.parts.size()) + " against " + std::to_string(b.parts.size());
    for (size_t i = 0; i < a.parts.size(); i++) {
        if (a.parts[i].first != b.parts[i].first) return a.parts[i].first + " against " + b.parts[i].first;
        const std::string &x = a.parts[i].second, &y = b.parts[i].second;
        if (x == y) continue;
        size_t at = 0;
        while (at < x.size() && at < y.size() && x[at] == y[at]) at++;
        return a.parts[i].first + " at byte " + std::to_string(at);
    }
    return "";
}
Picture GamePicture() {
    Picture out;
    for (int p = 0; p < kMaxPlayers; p++)
        for (int s = 0; s < kMaxUnits; s++) {
            UnitRecord u = gUnitTable[p][s];
            if (!u.state) continue;
            u.mapObject = 0;
            out.Add("unit " + std::to_string(p) + "/" + std::to_string(s), &u, sizeof u);
        }
    out.Add("scenario record", &gScenario, sizeof gScenario);
    out.Add("player slots", gPlayerSlots, sizeof gPlayerSlots);
    out.Add("active player", &gActivePlayer, sizeof gActivePlayer);
    out.Add("active unit", &gActiveUnit, sizeof gActiveUnit);
    out.Add("turn", &gTurn, sizeof gTurn);
    out.Add("prestige", gPrestige, sizeof gPrestige);
    out.Add("weather", &gWeather, sizeof gWeather);
    out.Add("blown bridges", gBridgeBlown, sizeof gBridgeBlown);
    out.Add("e-mail names", gEmailPlayerNames, sizeof gEmailPlayerNames);
    out.Add("view side", &gViewSide, sizeof gViewSide);
    const uint32_t dice = GetRandomState();
    out.Add("dice", &dice, sizeof dice);
    out.Add("seed", &gSeed, sizeof gSeed);
    out.Add("result", &gVictoryResult, sizeof gVictoryResult);
    return out;
}

std::string ReadFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!PlatReadWholeFile(path, bytes)) return "";
    return std::string(bytes.begin(), bytes.end());
}

std::string WritablePath(const char* name) {
    char path[260];
    MakeWritablePath(name, path);
    return PlatResolvePath(path);
}

// Where each unit stands and what it has left: what a replay must show of the turn it holds.
Picture Forces() {
    Picture out;
    for (int p = 0; p < kMaxPlayers; p++)
        for (int s = 0; s < kMaxUnits; s++) {
            const UnitRecord& u = gUnitTable[p][s];
            if (!u.state) continue;
            const int fields[] = {u.state, u.x, u.y, u.strength, u.currentEquipment, u.experience, u.fuel, u.ammo};
            out.Add("unit " + std::to_string(p) + "/" + std::to_string(s), fields, sizeof fields);
        }
    out.Add("prestige", gPrestige, sizeof gPrestige);
    return out;
}

// A turn's replay: its START, the saved game it begins with (as `start` holds it), then only the records of
// actions, no end of turn and no other saved game. Answers the number of records.
int CheckTurnReplay(const std::string& replay, const std::vector<uint8_t>& start) {
    int16_t type = -1, size = -1;
    EXPECT_GE(replay.size(), size_t(kReplayHeaderSize) + start.size());
    if (replay.size() < size_t(kReplayHeaderSize) + start.size()) return -1;
    std::memcpy(&type, replay.data(), 2);
    std::memcpy(&size, replay.data() + 2, 2);
    EXPECT_EQ(type, MSG_START);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(std::memcmp(replay.data() + kReplayHeaderSize, start.data(), start.size()), 0)
        << "the replay begins with the game as the turn began";
    int records = 0;
    for (size_t at = kReplayHeaderSize + start.size(); at < replay.size(); records++) {
        if (at + kReplayHeaderSize > replay.size()) {
            ADD_FAILURE() << "a record cut at byte " << at;
            return records;
        }
        std::memcpy(&type, replay.data() + at, 2);
        std::memcpy(&size, replay.data() + at + 2, 2);
        EXPECT_TRUE(IsRecordedMessageType(type)) << "record " << records << " type " << type;
        EXPECT_NE(type, MSG_END_OF_TURN);
        if (size < 0 || size > kReplayBodyMax) {
            ADD_FAILURE() << "record " << records << " size " << size;
            return records;
        }
        at += kReplayHeaderSize + size_t(size);
    }
    return records;
}

struct EmailGame : BattleScreen {
    // The second machine: a folder of its own with the whole game in it.
    static inline GameFolder* other = nullptr;
    static inline std::vector<Picture> loaded;
    // The replay files of the machine that loaded the turn file, as the load left them.
    static inline std::string lastReplay;
    static inline bool recordingLeft = false;
    static inline std::vector<Picture> played;
    // What the game installed for a loaded turn file.
    static inline void (*installed)() = nullptr;

    static void SetUpTestSuite() {
        BattleScreen::SetUpTestSuite();
        if (!other) {
            other = new GameFolder;
            std::atexit([] {
                if (chdir("/") == 0) delete other;
            });
        }
    }
    void SetUp() override {
        BattleScreen::SetUp();
        installed = gContinueEmailTurnHook;
        for (GameFolder* machine : {game, other}) ClearMachine(machine->dir.path);
        UseMachine(game->dir.path);
    }
    void TearDown() override {
        UseMachine(game->dir.path);
        gContinueEmailTurnHook = installed;
        gEmailGame = 0;
        for (GameFolder* machine : {game, other}) ClearMachine(machine->dir.path);
        SetGameState(STATE_START, true);
        Pump();
    }
    // The turn files and replays a machine holds.
    static void ClearMachine(const std::string& folder) {
        for (const auto& e : fs::directory_iterator(fs::path(folder) / "save")) fs::remove(e.path());
        for (const char* name : {"vornak2.rpy", "v2last.rpy", "vk2.tmp"}) fs::remove(fs::path(folder) / name);
    }
    // The game now runs from this folder: its save folder, its replay files.
    static void UseMachine(const std::string& folder) {
        PlatSetProgramFolder(folder);
        ASSERT_EQ(chdir(folder.c_str()), 0);
        ASSERT_TRUE(InitDataFolders());
    }
    // Between two turns a machine keeps nothing of the battle in memory: another battle stands there, with
    // other names and other dice.
    static void ForgetTheBattle() {
        char path[260];
        MakeScenarioPath("coast.scn", path);
        ASSERT_EQ(LoadScenario(path, false, true), 1);
        std::memset(gEmailPlayerNames, 'x', sizeof gEmailPlayerNames);
        for (auto& name : gEmailPlayerNames) name[20] = 0;
        for (uint16_t& p : gPrestige) p = 7;
        gSeed = 0;
        SetSeed(4242, __LINE__, __FILE__);
    }

    static void Press(const Hotspot& h) { Click((h.x1 + h.x2) / 2, (h.y1 + h.y2) / 2); }
    static void QueueClickAt(int x, int y) {
        InputMouseMove(x, y);
        InputMouseButton(false, true);
        InputMouseButton(false, false);
    }
    static void QueueClick(const Hotspot& h) { QueueClickAt((h.x1 + h.x2) / 2, (h.y1 + h.y2) / 2); }
    static void QueueText(const std::string& text) {
        for (char c : text) InputChar(uint8_t(c));
    }
    static void QueueKey(uint32_t vk) {
        InputKey(vk, true, false);
        InputKey(vk, false, false);
    }
    // The name panel's entry: what an earlier entry left is cleared, the name typed, then OK (or Cancel).
    static void QueueName(const std::string& name, bool cancel = false) {
        for (int i = 0; i < 25; ++i) QueueKey(VK_BACK);
        QueueText(name);
        QueueClick(gStartButtons[cancel ? 18 : 17]);
    }
    static void QueueBoxClick() { QueueClickAt(320, 100); }

    // The first player starts a new e-mail game on this machine: the e-mail panel, the name, the scenario.
    static void StartNewEmailGame(const std::string& name, const char* scenario) {
        SetGameState(STATE_START, true);
        Pump();
        ASSERT_EQ(gGameMode, STATE_START);
        Press(gStartButtons[3]);
        Press(gStartButtons[11]);
        QueueClick(gStartButtons[13]);
        QueueName(name);
        Pump();
        ASSERT_EQ(gGameMode, STATE_SCEN_SELECT);
        ASSERT_EQ(gEmailGame, 1);
        int row = -1;
        for (int i = 0; i < gNumScenarios; ++i)
            if (gScenarioList[i].fileName && std::strcmp(gScenarioList[i].fileName, scenario) == 0) row = i;
        ASSERT_GE(row, 0);
        ASSERT_LT(row, 8) << "the scenario's row is on the first page";
        Click(100, 244 + 23 * row + 11);
        // The same dice for every play of the test, whatever ran before it.
        gSeed = 0;
        SetSeed(1997, __LINE__, __FILE__);
        Click(591, 443);
        ASSERT_EQ(gGameMode, STATE_TURN_START);
        ClickThrough(320, 240);
        ASSERT_EQ(gGameMode, STATE_MAP);
    }

    // The seat's turn played by the computer's planner through the moves and attacks a player's clicks make.
    static void Play() {
        EXPECT_EQ(gGameMode, STATE_MAP);
        RunAiTurn(gActivePlayer);
        Pump();
    }
    // End Turn and the turn file saved through the save screen. Answers the file's path.
    static std::string Send(const std::string& file) {
        EXPECT_EQ(gGameMode, STATE_MAP);
        const int seat = gActivePlayer;
        Press(gMainButtons[12]);
        EXPECT_EQ(gGameMode, STATE_SAVE);
        EXPECT_EQ(gSaveKind, SAVE_KIND_EMAIL);
        EXPECT_TRUE(gSaveList[0].newFile);
        QueueClick(gSaveLoadButtons[0]);
        QueueText(file);
        QueueKey(VK_RETURN);
        QueueText("turn " + std::to_string(gTurn));
        QueueKey(VK_RETURN);
        QueueBoxClick();
        Pump();
        EXPECT_EQ(gGameMode, STATE_START) << "after the turn file the game goes back to the start screen";
        EXPECT_EQ(std::string(gMessageBoxText), file + GetText(TEXT_GUI, 232));
        EXPECT_EQ(gActivePlayer, seat) << "the seat that played stays active in the file";
        EXPECT_TRUE(gPlayerSlots[seat].done);
        char path[260];
        MakeSavePath((file + ".eml").c_str(), path);
        EXPECT_TRUE(fs::exists(PlatResolvePath(path))) << path;
        return PlatResolvePath(path);
    }

    // The e-mail panel's "continue", then the turn file chosen on the load screen and the name typed; the
    // name's box, when one follows, answered.
    static void Receive(const std::string& file, const std::string& name, bool refused = false, bool cancel = false) {
        SetGameState(STATE_START, true);
        Pump();
        ASSERT_EQ(gGameMode, STATE_START);
        Press(gStartButtons[3]);
        Press(gStartButtons[12]);
        Press(gStartButtons[13]);
        ASSERT_EQ(gGameMode, STATE_LOAD);
        ASSERT_EQ(gSaveKind, SAVE_KIND_EMAIL);
        int row = -1;
        for (int i = 0; i < gSaveListCount; i++)
            if (gSaveList[i].file.name && file + ".eml" == gSaveList[i].file.name) row = i;
        ASSERT_GE(row, 0) << file << " is listed";
        ASSERT_LT(row, kSaveRows);
        Press(gSaveLoadButtons[row]);
        QueueClick(gSaveLoadButtons[14]);
        QueueName(name, cancel);
        if (refused) QueueBoxClick();
        Pump();
    }
};

void NotePlayed(int, bool) { EmailGame::played.push_back(Forces()); }

// The load screen's hook, watched: the game as the turn file brought it, then what the game installed.
void WatchLoad() {
    EmailGame::loaded.push_back(GamePicture());
    EmailGame::lastReplay = ReadFile(WritablePath(kLastReplayFile));
    EmailGame::recordingLeft = fs::exists(WritablePath(kReplayFile));
    if (EmailGame::installed) EmailGame::installed();
}
}  // namespace

TEST_F(EmailGame, TwoMachinesPlayTheBattleToItsEndThroughTurnFilesAndEndAlike) {
    const std::string machines[2] = {game->dir.path, other->dir.path};
    const std::string names[2] = {"Anna", "Bert"};
    gContinueEmailTurnHook = WatchLoad;

    StartNewEmailGame(names[0], "bridgehead.scn");
    if (HasFatalFailure()) return;
    ASSERT_EQ(gActivePlayer, 0);
    EXPECT_STREQ(gEmailPlayerNames[0], "Anna");
    EXPECT_STREQ(gEmailPlayerNames[1], "");

    // The game as each turn begins, as a saved game inside a replay holds it.
    std::vector<uint8_t> turnStart;
    ASSERT_TRUE(WriteSaveGameImage(turnStart, SaveFlags{false, true, false}));
    int at = 0;  // the machine whose turn it is
    int turns = 0;
    std::string last;  // the last turn file
    bool refusedOnce[2] = {false, false};
    for (; turns < 80; turns++) {
        SCOPED_TRACE("turn file " + std::to_string(turns));
        const int seat = gActivePlayer;
        const uint16_t turn = gTurn;
        const int date = gScenario.year * 10000 + gScenario.month * 100 + gScenario.day;
        Play();
        if (gVictoryResult != 255) break;
        // Each turn's file sorts before the earlier ones, so the newest is the first row of the list.
        last = "turn" + std::to_string(99 - turns);
        const std::string sent = Send(last);
        if (HasFatalFailure()) return;
        const Picture sender = GamePicture();
        const Picture senderForces = Forces();
        // The turn file carries the turn's own replay, written out before the save took it.
        const std::string replay = ReadFile(WritablePath(kReplayFile));
        EXPECT_GT(CheckTurnReplay(replay, turnStart), 0) << "the turn's actions are recorded";
        const std::string whole = ReadFile(sent);
        ASSERT_GT(whole.size(), replay.size() + 4);
        int32_t tail = -1;
        std::memcpy(&tail, whole.data() + whole.size() - replay.size() - 4, 4);
        EXPECT_EQ(size_t(tail), replay.size());
        EXPECT_EQ(whole.substr(whole.size() - replay.size()), replay) << "the turn file ends with the replay";

        // The file goes to the other machine's save folder; this one forgets the battle.
        const int to = 1 - at;
        const fs::path received = fs::path(machines[to]) / "save" / (last + ".eml");
        fs::copy_file(sent, received, fs::copy_options::overwrite_existing);
        UseMachine(machines[to]);
        ForgetTheBattle();
        const std::string bytes = ReadFile(received);

        // Each player once types a name that is not the seat's: refused, nothing written, the start screen.
        const int next = (seat + 1) % 2;
        if (turns >= 2 && !refusedOnce[next]) {
            refusedOnce[next] = true;
            loaded.clear();
            Receive(last, "Mallory", true);
            EXPECT_EQ(gGameMode, STATE_START);
            EXPECT_EQ(gEmailGame, 0);
            EXPECT_STREQ(gMessageBoxText, GetText(TEXT_GUI, 420));
            EXPECT_EQ(ReadFile(received), bytes) << "the turn file is unchanged";
            EXPECT_STREQ(gEmailPlayerNames[next], names[next].c_str()) << "the stored name stays";
        }

        // A cancelled name entry: the start screen stays, the e-mail game ends here.
        if (turns == 1) {
            gMessageBoxText[0] = 0;
            Receive(last, names[next], false, true);
            EXPECT_EQ(gGameMode, STATE_START);
            EXPECT_EQ(gEmailGame, 0);
            EXPECT_STREQ(gMessageBoxText, "");
            EXPECT_EQ(ReadFile(received), bytes);
        }

        loaded.clear();
        Receive(last, names[next]);
        ASSERT_EQ(loaded.size(), 1u);
        // What the file brought is the game the other machine saved, sprite numbers aside.
        EXPECT_EQ(Difference(loaded[0], sender), "");
        EXPECT_STREQ(gEmailPlayerNames[next], names[next].c_str()) << "the first load stores the name";
        EXPECT_EQ(ReadFile(received), bytes);
        // The load put the file's replay in "v2last.rpy" and took the old recording away; the turn handed on
        // began a new one.
        EXPECT_EQ(lastReplay, replay);
        EXPECT_FALSE(recordingLeft);
        EXPECT_TRUE(fs::exists(WritablePath(kReplayFile)));
        at = to;
        if (gGameMode == STATE_SCENARIO_END) break;
        ASSERT_EQ(gGameMode, STATE_TURN_START);
        ASSERT_EQ(gEmailGame, 1);
        EXPECT_EQ(gActivePlayer, next);
        // The second seat's turn file starts a new game turn: its number and the date go on.
        EXPECT_EQ(gTurn, seat == 1 ? turn + 1 : turn);
        const int now = gScenario.year * 10000 + gScenario.month * 100 + gScenario.day;
        if (seat == 1) {
            EXPECT_GT(now, date);
        } else {
            EXPECT_EQ(now, date);
        }
        turnStart.clear();
        ASSERT_TRUE(WriteSaveGameImage(turnStart, SaveFlags{false, true, false}));
        ClickThrough(320, 240);
        ASSERT_EQ(gGameMode, STATE_MAP);

        // The replay button shows the previous player's turn: from where it began to where it was sent, and
        // the game comes back as it stands.
        const Picture standing = GamePicture();
        played.clear();
        gReplayRecordPlayed = NotePlayed;
        Press(gMainButtons[8]);
        gReplayRecordPlayed = nullptr;
        EXPECT_STREQ(LastReplayRefusal(), "");
        EXPECT_EQ(gGameMode, STATE_MAP);
        ASSERT_FALSE(played.empty());
        EXPECT_EQ(Difference(played.back(), senderForces), "") << "the replay ends where the turn was sent";
        EXPECT_EQ(Difference(GamePicture(), standing), "");
    }
    ASSERT_LT(turns, 80) << "the battle ends";
    EXPECT_GE(turns, 4);
    EXPECT_TRUE(refusedOnce[0] && refusedOnce[1]);
    ASSERT_NE(gVictoryResult, 255) << "the battle is decided";

    // The machine that sent the last turn file, given it again, comes to the same end through the same routines.
    const Picture end = GamePicture();
    const int sender = 1 - at;
    if (!last.empty() && gGameMode == STATE_SCENARIO_END) {
        UseMachine(machines[sender]);
        SetGameState(STATE_START, true);
        Pump();
        ForgetTheBattle();
        char path[260];
        MakeSavePath((last + ".eml").c_str(), path);
        gEmailGame = 1;
        ASSERT_TRUE(LoadGameFromPath(path, true, true)) << LastSaveGameError();
        BeginEmailTurn();
        EXPECT_EQ(Difference(GamePicture(), end), "");
        EXPECT_EQ(gGameMode, STATE_SCENARIO_END);
    }
}

// A turn file is checked whole before anything changes: a damaged one is refused on the load screen with the
// reason, and the game, the names and the replay files stay as they were.
TEST_F(EmailGame, ADamagedTurnFileIsRefusedAndChangesNothing) {
    StartNewEmailGame("Anna", "bridgehead.scn");
    if (HasFatalFailure()) return;
    // A seat's full-length name marks where the e-mail block lies in the image.
    std::snprintf(gEmailPlayerNames[3], 21, "%s", "QQQQQQQQQQQQQQQQQQQQ");
    std::vector<uint8_t> good;
    ASSERT_TRUE(WriteSaveGameImage(good, SaveFlags{false, true, true}));
    const std::string mark(20, 'Q');
    const auto found = std::search(good.begin(), good.end(), mark.begin(), mark.end());
    ASSERT_NE(found, good.end());
    const size_t names = size_t(found - good.begin()) - 3 * 21;
    constexpr size_t kActivePlayerAt = kSaveSignatureSize + kSaveDescriptionSize, kSlotsAt = kActivePlayerAt + 4;

    struct Case {
        const char* what;
        void (*damage)(std::vector<uint8_t>& image, size_t names);
        const char* reason;
    };
    const Case cases[] = {
        {"a name without its end", [](std::vector<uint8_t>& f, size_t n) { f[n + 3 * 21 + 20] = 'Q'; },
         "e-mail player name"},
        {"the e-mail block cut off", [](std::vector<uint8_t>& f, size_t n) { f.resize(n + 40); }, "e-mail block"},
        {"the active player a seat that is not there", [](std::vector<uint8_t>& f, size_t) { f[kActivePlayerAt] = 7; },
         "active player"},
        {"a seat's done byte neither 0 nor 1", [](std::vector<uint8_t>& f, size_t) { f[kSlotsAt + 1] = 9; }, "slot"},
    };
    // What the machine holds before: its game, its names, the replay being recorded.
    std::memset(gEmailPlayerNames, 0, sizeof gEmailPlayerNames);
    std::snprintf(gEmailPlayerNames[0], 21, "Anna");
    gPrestige[0] = 77;
    const fs::path recording = fs::path(game->dir.path) / "vornak2.rpy";
    std::ofstream(recording, std::ios::binary) << "the replay being recorded";
    const std::string recorded = ReadFile(recording);
    const Picture before = GamePicture();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bad = good;
        c.damage(bad, names);
        char path[260];
        MakeSavePath("damaged.eml", path);
        ASSERT_TRUE(PlatWriteWholeFile(PlatResolvePath(path), bad.data(), bad.size()));
        gEmailGame = 1;
        SetGameState(STATE_LOAD, true);
        Pump();
        ASSERT_EQ(gGameMode, STATE_LOAD);
        ASSERT_EQ(gSaveListCount, 1);
        Press(gSaveLoadButtons[0]);
        QueueClick(gSaveLoadButtons[14]);
        QueueBoxClick();
        Pump();
        EXPECT_EQ(gGameMode, STATE_LOAD) << "the load screen stays";
        EXPECT_NE(std::string(gMessageBoxText).find(GetText(TEXT_GUI, 233)), std::string::npos) << gMessageBoxText;
        EXPECT_NE(std::string(gMessageBoxText).find(c.reason), std::string::npos) << gMessageBoxText;
        EXPECT_EQ(Difference(GamePicture(), before), "");
        EXPECT_EQ(ReadFile(recording), recorded) << "the replay being recorded is still there";
        EXPECT_FALSE(fs::exists(fs::path(game->dir.path) / "v2last.rpy"));
        Press(gSaveLoadButtons[15]);
    }
}
