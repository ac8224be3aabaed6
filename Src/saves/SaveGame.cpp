// The saved-game file: the writer puts the blocks in order from the globals; the reader stages every block into
// copies, checks them and the map they name, and only then makes them the game.
#include "saves/SaveGame.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/Files.h"
#include "saves/Campaign.h"
#include "shell/Gamefile.h"
#include "shell/Loop.h"
#include "shell/Text.h"
#include "shell/Trace.h"
#include "world/Equipment.h"
#include "world/Hooks.h"
#include "world/Leader.h"
#include "world/Map.h"
#include "world/Move.h"
#include "world/Phase.h"
#include "world/Random.h"
#include "world/Scenario.h"
#include "world/Unit.h"
#include "world/Victory.h"
#include "world/Weather.h"
#include "world/WorldPending.h"
#include "platform/Banned.h"

// Turns the running game into one byte image and back. Writing appends raw copies of the globals
// in a fixed order, then strings, units and optional tails, and opens the file only once the image
// is complete. Loading runs Stage, which fills a Staged object and refuses at the first problem,
// and then Commit, which moves that object into the globals. Between the two, LoadGameImage loads
// the campaign file and writes out the replay, the last steps that can fail. Writer and reader
// must change together, since the fixed blocks carry no names or sizes.
char gSaveDescription[kSaveDescriptionSize];
char gSaveSignature[kSaveSignatureSize];
char gEmailPlayerNames[4][21] = {};
uint8_t gCampaignState[kCampaignStateSize];

namespace {
std::string gLastError;
// The largest file the blocks can make: every string at its longest, every unit, both tails.
constexpr uint64_t kSaveFileMax = kSaveFixedSize + 2 * (2 + uint64_t(kTextSlots) * (4 + kSavedStringMax)) + 2 +
                                  65 * 400 + 2 + kCampaignStateSize + 84 + 4 + kSavedReplayMax;

// The position is the kind's number: SaveKindOfName returns it and SaveKindExtension indexes by
// it, so the order must stay.
const char kExtensions[kSaveKindCount][10] = {".sav", ".csv", ".msv", ".eml", ".rpy", ".scn"};

// The reserved block carries what the fixed blocks leave out and a continued game needs: the dice, and from the
// second version on the computer player's idle counts. A file whose reserved block does not start with the mark
// (one written without it) leaves them as they are; a first-version file leaves the counts.
constexpr char kExtraMark[4] = {'V', 'K', 'S', 'G'};
constexpr uint8_t kExtraVersion = 2;
// Mark, version, random state and seed come first: 4 + 1 + 4 + 4 = 13. The 22 two-byte counts then
// take offsets 13 to 56.
constexpr size_t kExtraIdleAt = 13;

bool DefaultTakeReplay(std::vector<uint8_t>& out) {
    char path[260];
    MakeWritablePath("vornak2.rpy", path);
    out.clear();
    // No replay recorded yet gives an empty tail.
    if (!PlatFileExists(path)) return true;
    // A replay over the limit fails the save, because Stage would refuse a tail of that length.
    return PlatReadWholeFile(PlatResolvePath(path), out) && out.size() <= kSavedReplayMax;
}

bool DefaultExtractReplay(const uint8_t* data, size_t size) {
    char path[260];
    MakeWritablePath("v2last.rpy", path);
    FileHandle f = CreateNewFile(path);
    if (!f) return false;
    // An empty tail skips the write but still makes the file, with nothing in it.
    if (size && !PlatWrite(f, data, size)) {
        PlatAbandon(f);
        return false;
    }
    return CloseFile(f);
}

// Appends the value as it lies in memory, so the type's width, byte order and padding are the file
// format. A wider type would shift whatever follows it. T must be plain data, since a pointer
// would mean nothing when read back.
template <class T>
void Put(std::vector<uint8_t>& out, const T& value) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&value);
    out.insert(out.end(), p, p + sizeof value);
}
void PutBytes(std::vector<uint8_t>& out, const void* data, size_t size) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    out.insert(out.end(), p, p + size);
}

// Every occupied slot of a text area in index order: count, then index, length and the characters.
void PutStrings(std::vector<uint8_t>& out, int area) {
    // The count goes out before the loop and must equal the number of slots the loop writes, or
    // the reader would take string bytes for the next block. A three-letter string in slot 7 takes
    // 2 + 2 + 3 = 7 bytes; no terminator is written.
    Put(out, uint16_t(CountTextStrings(area)));
    for (int i = 0; i < kTextSlots; i++) {
        const char* s = gTextAreas[area].slots[i];
        if (!s) continue;
        const size_t n = std::strlen(s);
        Put(out, int16_t(i));
        Put(out, int16_t(n));
        PutBytes(out, s, n);
    }
}

bool EquipmentIdInUse(int id) {
    // Both upper bounds are tested before the table is indexed, and id 0 does not count as
    // equipment.
    return id > 0 && id < gNumEquipment && id < kMaxEquipment && (gEquipment[id].flags & EQUIP_IN_USE);
}

// Copying this copies only the pointer. Commit gives the text to a text area and sets the pointer
// to null, so that it is not freed twice.
struct StagedString {
    int index;
    char* text;  // owned until committed
};

// Everything a saved game holds, read and checked, waiting to become the game.
struct Staged {
    char description[kSaveDescriptionSize];
    int16_t activePlayer, activeUnit;
    PlayerSlot slots[4];
    ScenarioRecord scenario;
    int16_t scrollX, scrollY;
    uint8_t viewSide, isCampaign;
    uint16_t turn;
    int32_t weather, badWeather;
    int16_t spellTurns;
    uint16_t prestige[4];
    int32_t income[4];
    uint8_t bridges[kMaxBridges];
    LeaderSlot leaders[4][kLeaderSlots];
    Dossier dossiers[4];
    uint8_t rosterBeforeStart;
    // Tell Commit which parts the reserved block supplied. The idle counts have no starting value,
    // so they may be used only when haveIdle is set.
    bool haveDice = false, haveIdle = false;
    uint32_t randomState = 0, seed = 0;
    int16_t idleCounts[22];
    std::vector<StagedString> strings[2];  // text area 5, then 1
    std::vector<UnitRecord> units;
    int16_t campaignIx = 0;
    uint8_t campaignState[kCampaignStateSize];
    char emailNames[4][21];
    // Points into the caller's image and is no copy, so the image must stay alive until the replay
    // has been extracted.
    const uint8_t* replay = nullptr;
    uint32_t replaySize = 0;
    GameMap map;
    // Frees the strings still held here, as after a refusal half way. After Commit the pointers
    // are null and this does nothing.
    ~Staged() {
        for (auto& list : strings)
            for (StagedString& s : list) std::free(s.text);
    }
};

// Walks the image with a bounds check before each step. The position never passes the size, so the
// remainder cannot wrap, and comparing that remainder with n avoids the overflow a sum could have.
// A read that does not fit leaves the position where it was.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Take(void* out, size_t n) {
        if (size_ - at_ < n) return false;
        std::memcpy(out, data_ + at_, n);
        at_ += n;
        return true;
    }
    // Gives a pointer into the image instead of copying. For n = 0 it is still not null, so null
    // means only that the bytes ran out.
    const uint8_t* Skip(size_t n) {
        if (size_ - at_ < n) return nullptr;
        const uint8_t* p = data_ + at_;
        at_ += n;
        return p;
    }
    size_t At() const { return at_; }
    size_t Left() const { return size_ - at_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// A refusal: the step number the trace has always used, and what was wrong.
bool Refuse(std::string* why, int step, const std::string& text) {
    DebugLog("error in LoadGame at %d \n", step);
    DebugLog("LoadGame : %s \n", text.c_str());
    if (why) *why = text;
    // The constant false lets ReadStrings return a refusal directly; Stage drops it and returns
    // null instead.
    return false;
}

bool Terminated(const char* s, size_t capacity) { return std::memchr(s, 0, capacity) != nullptr; }

bool ReadStrings(Reader& in, std::vector<StagedString>& out, bool unitNames, std::string* why) {
    const char* block = unitNames ? "unit names" : "scenario strings";
    // The step is the base for the count, then one more for the index, the length, the characters
    // and the memory: 6 to 10 for scenario strings, 11 to 15 for unit names. The units go on at
    // 16.
    const int base = unitNames ? 11 : 6;
    uint16_t count = 0;
    if (!in.Take(&count, 2)) return Refuse(why, base, std::string(block) + ": the count is cut off");
    if (count > kTextSlots)
        return Refuse(
            why, base,
            std::string(block) + ": " + std::to_string(count) + " strings, more than " + std::to_string(kTextSlots));
    const int maxLength = unitNames ? kUnitNameLength : kSavedStringMax;
    // Starting at -1 lets slot 0 come first. Strictly rising indexes also mean no slot is filled
    // twice, which would lose the first string's block in Commit.
    int last = -1;
    for (int k = 0; k < count; k++) {
        int16_t index = 0, length = 0;
        if (!in.Take(&index, 2)) return Refuse(why, base + 1, std::string(block) + ": an index is cut off");
        if (index < 0 || index >= kTextSlots)
            return Refuse(why, base + 1, std::string(block) + ": index " + std::to_string(index) + " out of range");
        // The writer goes through the slots in order: anything else is a damaged or made-up file.
        if (index <= last)
            return Refuse(why, base + 1, std::string(block) + ": index " + std::to_string(index) + " out of order");
        last = index;
        if (!in.Take(&length, 2)) return Refuse(why, base + 2, std::string(block) + ": a length is cut off");
        if (length < 0 || length > maxLength)
            return Refuse(why, base + 2,
                          std::string(block) + ": string " + std::to_string(index) + " has length " +
                              std::to_string(length) + ", the most is " + std::to_string(maxLength));
        const uint8_t* bytes = in.Skip(size_t(length));
        if (!bytes)
            return Refuse(why, base + 3, std::string(block) + ": string " + std::to_string(index) + " is cut off");
        // Strings are measured up to their first zero, so an inner one would cut the text short
        // and the next save would write another length.
        if (std::memchr(bytes, 0, size_t(length)))
            return Refuse(why, base + 3,
                          std::string(block) + ": string " + std::to_string(index) + " holds a zero byte");
        // The writer stores an empty string with length 0. It gets no block here, so its slot is
        // null after loading.
        if (length == 0) continue;
        // A private name keeps a whole name's block, as renaming the unit expects.
        const size_t room = unitNames ? size_t(kUnitNameLength + 1) : size_t(length) + 1;
        char* text = static_cast<char*>(TrackedCalloc(room, 1, __LINE__, "SaveGame"));
        if (!text) return Refuse(why, base + 4, std::string(block) + ": no memory for a string");
        std::memcpy(text, bytes, size_t(length));
        // From here the list owns the block, and a later refusal frees it with the staging copy.
        out.push_back({index, text});
    }
    return true;
}

// Reads and checks the whole image into a staging copy; reads the map it names (without taking it).
std::unique_ptr<Staged> Stage(const uint8_t* data, size_t size, const SaveFlags& flags, size_t* used,
                              std::string* why) {
    // What follows fills only this object. A refusal returns null and the object goes with it, so
    // the running game is left as it was.
    auto s = std::make_unique<Staged>();
    Reader in(data, size);
    char signature[kSaveSignatureSize];
    if (!in.Take(signature, sizeof signature) || !in.Take(s->description, sizeof s->description)) {
        Refuse(why, -1, "the file is shorter than its first blocks");
        return nullptr;
    }
    if (!Terminated(s->description, sizeof s->description)) {
        Refuse(why, -1, "the description is not terminated");
        return nullptr;
    }
    if (!in.Take(&s->activePlayer, 2)) return Refuse(why, 1, "the active player is cut off"), nullptr;
    if (!in.Take(&s->activeUnit, 2)) return Refuse(why, 2, "the active unit is cut off"), nullptr;
    if (!in.Take(s->slots, sizeof s->slots)) return Refuse(why, 3, "the player slots are cut off"), nullptr;
    if (!in.Take(&s->scenario, sizeof s->scenario)) return Refuse(why, 4, "the scenario record is cut off"), nullptr;
    // The chain stops at the first short read, and its order is the file's order. The weather
    // takes 4 bytes here although the game keeps it in one, because the writer widens it.
    bool ok = in.Take(&s->scrollX, 2) && in.Take(&s->scrollY, 2) && in.Take(&s->viewSide, 1) &&
              in.Take(&s->isCampaign, 1) && in.Take(&s->turn, 2) && in.Take(&s->weather, 4) &&
              in.Take(&s->badWeather, 4) && in.Take(&s->spellTurns, 2);
    if (!ok) return Refuse(why, -1, "the game globals are cut off"), nullptr;
    ok = in.Take(s->prestige, sizeof s->prestige) && in.Take(s->income, sizeof s->income) &&
         in.Take(s->bridges, sizeof s->bridges) && in.Take(s->leaders, sizeof s->leaders) &&
         in.Take(s->dossiers, sizeof s->dossiers) && in.Take(&s->rosterBeforeStart, 1);
    const uint8_t* reserved = ok ? in.Skip(kSaveReservedSize) : nullptr;
    if (!reserved) return Refuse(why, 5, "the blocks from the prestige to the reserved block are cut off"), nullptr;

    // The fixed blocks, each within what the game can hold.
    auto bad = [&](int step, const std::string& text) {
        Refuse(why, step, text);
        return nullptr;
    };
    if (s->activePlayer < -1 || s->activePlayer > 3)
        return bad(1, "active player " + std::to_string(s->activePlayer) + " is not a seat");
    if (s->activeUnit < -1 || s->activeUnit >= kMaxUnits)
        return bad(2, "active unit " + std::to_string(s->activeUnit) + " is not a unit slot");
    // Commit looks the active unit up under the active player, so the unit needs a seat. A player
    // without an active unit is fine.
    if (s->activeUnit >= 0 && s->activePlayer < 0) return bad(2, "an active unit without an active player");
    for (int p = 0; p < 4; p++) {
        const PlayerSlot& slot = s->slots[p];
        if (slot.active > 1 || slot.done > 1 || slot.computer > 1 || slot.side > 1 || slot.stance > 1)
            return bad(3, "player slot " + std::to_string(p) + " holds values out of range");
    }
    if (s->activePlayer >= 0 && !s->slots[s->activePlayer].active)
        return bad(3, "the active player " + std::to_string(s->activePlayer) + " takes no part");
    if (const char* problem = ScenarioRecordProblem(s->scenario, true))
        return bad(4, std::string("scenario record: ") + problem);
    if (s->viewSide > 2 || s->isCampaign > 1 || s->weather < 0 || s->weather > 3 || s->badWeather < 0 ||
        s->badWeather > 3)
        return bad(-1, "the view side, campaign flag or weather is out of range");
    for (int p = 0; p < 4; p++)
        if (s->income[p] < 0 || s->income[p] > 10000)
            return bad(5, "prestige income of player " + std::to_string(p) + " is out of range");
    for (uint8_t b : s->bridges)
        if (b > 1) return bad(5, "a bridge's blown flag is neither 0 nor 1");
    for (int p = 0; p < 4; p++)
        for (const LeaderSlot& l : s->leaders[p])
            if (l.leaderName < -1 || l.leaderName >= kTextSlots)
                return bad(5, "a leader's name index of player " + std::to_string(p) + " is out of range");
    for (int p = 0; p < 4; p++) {
        const Dossier& d = s->dossiers[p];
        if (!Terminated(d.commanderName, sizeof d.commanderName))
            return bad(5, "the commander's name of dossier " + std::to_string(p) + " is not terminated");
        if (d.commanderCountry >= kCountryCount)
            return bad(5, "the country of dossier " + std::to_string(p) + " is out of range");
    }
    if (s->rosterBeforeStart > 1) return bad(5, "the roster flag is neither 0 nor 1");
    // A version byte of 0 or above 2 is treated like a missing mark: the block is ignored, not
    // refused. Version 1 sets haveDice alone, version 2 sets both flags.
    if (std::memcmp(reserved, kExtraMark, sizeof kExtraMark) == 0 && reserved[4] >= 1 && reserved[4] <= kExtraVersion) {
        s->haveDice = true;
        std::memcpy(&s->randomState, reserved + 5, 4);
        std::memcpy(&s->seed, reserved + 9, 4);
        if (reserved[4] >= 2) {
            s->haveIdle = true;
            std::memcpy(s->idleCounts, reserved + kExtraIdleAt, sizeof s->idleCounts);
            for (int c = 0; c < 22; c++)
                if (s->idleCounts[c] < 0)
                    return bad(5, "the computer player's idle count of class " + std::to_string(c) + " is negative");
        }
    }

    if (!ReadStrings(in, s->strings[0], false, why) || !ReadStrings(in, s->strings[1], true, why)) return nullptr;

    // The map the scenario record names: its size bounds the units' hexes.
    if (!ReadMapFile(s->scenario.mapName, true, s->map))
        return bad(-1, std::string("the map ") + s->scenario.mapName + " could not be read");

    uint16_t count = 0;
    if (!in.Take(&count, 2)) return bad(16, "units: the count is cut off");
    if (count > kMaxPlayers * kMaxUnits)
        return bad(
            16, "units: " + std::to_string(count) + " records, more than " + std::to_string(kMaxPlayers * kMaxUnits));
    int last = -1;
    for (int k = 0; k < count; k++) {
        UnitRecord u;
        if (!in.Take(&u, sizeof u)) return bad(17, "units: record " + std::to_string(k) + " is cut off");
        const std::string which = "units: record " + std::to_string(k);
        if (u.player >= kMaxPlayers) return bad(17, which + " is for player " + std::to_string(u.player));
        if (u.slot < 0 || u.slot >= kMaxUnits) return bad(17, which + " names slot " + std::to_string(u.slot));
        // Player order, then slot order, every slot once.
        const int key = u.player * kMaxUnits + u.slot;
        // The key numbers the slots across the players: player 1's slot 0 gets kMaxUnits, one more
        // than player 0's last slot. One comparison thus covers player order, slot order and
        // repeats.
        if (key <= last) return bad(17, which + " is out of order or repeats a slot");
        last = key;
        if (!s->slots[u.player].active) return bad(17, which + " belongs to a player who takes no part");
        // The bounds are those of the staged map, since the map in the game is still the old one
        // at this point.
        if (const char* problem = UnitRecordProblem(u, s->map.width, s->map.height))
            return bad(17, which + ": " + problem);
        if (!EquipmentIdInUse(u.currentEquipment)) return bad(17, which + ": unit equipment id");
        s->units.push_back(u);
    }
    if (s->activeUnit >= 0) {
        // A number in range is not enough: the slot may be empty in this file, and Commit would
        // then find no record for it.
        bool found = false;
        for (const UnitRecord& u : s->units) found = found || (u.player == s->activePlayer && u.slot == s->activeUnit);
        if (!found) return bad(2, "the active unit is not among the units");
    }

    // The flag stored in the file decides, not flags.campaign. A campaign game therefore has no
    // e-mail block, even when flags.email is set.
    if (s->isCampaign) {
        if (!in.Take(&s->campaignIx, 2) || !in.Take(s->campaignState, sizeof s->campaignState))
            return bad(-1, "the campaign block is cut off");
        if (s->campaignIx < 0 || s->campaignIx >= 50) return bad(-1, "the campaign block's battle is out of range");
        // The first 25 bytes of the campaign state are the campaign's file name. An empty name
        // passes here; LoadGameImage is where it is turned down.
        const char* cam = reinterpret_cast<const char*>(s->campaignState);
        if (!Terminated(cam, 25) || (cam[0] && !IsPlainFileName(cam, 25)))
            return bad(-1, "the campaign file name is not a plain, terminated name");
    } else if (flags.email) {
        if (!in.Take(s->emailNames, sizeof s->emailNames)) return bad(-1, "the e-mail block is cut off");
        for (const auto& name : s->emailNames)
            if (!Terminated(name, sizeof name)) return bad(-1, "an e-mail player name is not terminated");
    }
    if (flags.withReplay) {
        int32_t n = 0;
        if (!in.Take(&n, 4)) return bad(-1, "the replay tail is cut off");
        if (n < 0 || uint32_t(n) > kSavedReplayMax || size_t(n) > in.Left())
            return bad(-1, "the replay tail's length " + std::to_string(n) + " is out of range");
        // The length was held against the bytes left, so this is not null, even for a tail of
        // length 0. LoadGameImage takes the pointer as the sign that a tail was read.
        s->replay = in.Skip(size_t(n));
        s->replaySize = uint32_t(n);
    }
    // A caller that passes used may have more data behind the game and learns where it starts: for
    // a 1000-byte game in a 1020-byte buffer it gets 1000. Without it, one byte too many is a
    // refusal. After a refusal used is not set.
    if (used)
        *used = in.At();
    else if (in.Left())
        return bad(-1, std::to_string(in.Left()) + " bytes follow the last block");
    return s;
}

// The slots must be null afterwards, because Commit fills only those the file names and the rest
// have to count as empty.
void FreeArea(int area) {
    for (char*& slot : gTextAreas[area].slots) {
        std::free(slot);
        slot = nullptr;
    }
}

// Makes a checked staging copy the game; nothing here can fail.
void Commit(Staged& s, const SaveFlags& flags) {
    // The old game goes first. The loop over the staged strings overwrites slot pointers without
    // freeing them, so both text areas must be emptied before it.
    ClearUnitsForScenario(false);
    ClearMoveGrid();
    FreeArea(TEXT_SCENARIO);
    FreeArea(TEXT_UNITNAMES);
    std::memcpy(gSaveDescription, s.description, sizeof gSaveDescription);
    std::memcpy(gPlayerSlots, s.slots, sizeof gPlayerSlots);
    gScenario = s.scenario;
    gMapScrollX = s.scrollX;
    gMapScrollY = s.scrollY;
    gViewSide = s.viewSide;
    gIsCampaign = s.isCampaign;
    gTurn = s.turn;
    gWeather = uint8_t(s.weather);
    gBadWeatherKind = s.badWeather;
    gWeatherSpellTurns = s.spellTurns;
    std::memcpy(gPrestige, s.prestige, sizeof gPrestige);
    std::memcpy(gPrestigeIncomePercent, s.income, sizeof gPrestigeIncomePercent);
    std::memcpy(gLeaderSlots, s.leaders, sizeof gLeaderSlots);
    std::memcpy(gDossiers, s.dossiers, sizeof gDossiers);
    gRosterBeforeStart = s.rosterBeforeStart;
    // With the saved seed and state the dice go on from where the game was saved; without them the
    // current ones simply run on.
    if (s.haveDice) {
        gSeed = s.seed;
        SetRandomState(s.randomState);
    }
    if (s.haveIdle) std::memcpy(gIdleUnitCounts, s.idleCounts, sizeof gIdleUnitCounts);
    for (int a = 0; a < 2; a++) {
        const int area = a == 0 ? TEXT_SCENARIO : TEXT_UNITNAMES;
        for (StagedString& str : s.strings[a]) {
            // The text area takes over the block itself, with no copy, and the null below keeps
            // the staging copy from freeing it.
            gTextAreas[area].slots[str.index] = str.text;
            str.text = nullptr;
        }
    }
    // The map before the units, whose placing reads it; the map file keeps the roads of intact bridges.
    CommitMapFile(s.map);
    std::memcpy(gBridgeBlown, s.bridges, sizeof gBridgeBlown);
    ClearBlownBridgeRoads();
    DrawBlownBridgesOnMap();
    for (UnitRecord& record : s.units) {
        const int p = record.player;
        const int slot = AllocUnitSlotAt(p, record.slot);
        // The saved object number belonged to the game that was saved. It is cleared here,
        // InitUnit gives the unit a new one, and that one is carried over the second copy of the
        // record.
        record.mapObject = -1;
        UnitRecord& u = gUnitTable[p][slot];
        u = record;
        if (!InitUnit(p, slot, true)) DebugLog("LoadGame : unit %d,%d has no map object \n", p, slot);
        // Placing a unit rebuilt its object, sprite and hex; the record itself stays as it was saved (its spotted
        // mark, its state, the country it was bought with).
        const int16_t object = u.mapObject;
        u = record;
        u.slot = int16_t(slot);
        u.mapObject = object;
    }
    if (s.isCampaign) {
        gCampaignIx = s.campaignIx;
        std::memcpy(gCampaignState, s.campaignState, sizeof gCampaignState);
    } else if (flags.email) {
        std::memcpy(gEmailPlayerNames, s.emailNames, sizeof gEmailPlayerNames);
    }
    // With humans in seats 0 and 2 the local player becomes 255, with one in seat 2 alone it
    // becomes 2. Without a human the old value stays.
    int humans = 0, human = -1;
    for (int p = 0; p < 4; p++)
        if (gPlayerSlots[p].active && !gPlayerSlots[p].computer) {
            humans++;
            human = p;
        }
    if (humans > 1)
        gLocalPlayer = 255;
    else if (humans == 1)
        gLocalPlayer = uint8_t(human);
    gActivePlayer = s.activePlayer;
    gActiveUnit = s.activeUnit;
    // Has to follow the loop over the units, which puts the loaded record where this looks for it.
    UnitRecord* active = gActiveUnit >= 0 ? GetUnit(gActivePlayer, gActiveUnit) : nullptr;
    if (!active || active->state < 2) {
        BuildOccupancyGrid();
    } else {
        // A unit in state 2 or above gets its move range worked out again and a fresh undo
        // snapshot, as neither is in the file. Without such a unit only the occupancy grid is
        // built.
        ComputeMoveRange(active, 255, 255);
        SaveUndoSnapshot(active);
    }
    gGroundCondition = gScenario.groundCondition;
    gScenarioLoaded = 1;
    // The two lists are not saved, so they are built again from the map and scenario now in place.
    BuildVictoryLists();
    BuildAirfieldList();
    PlayScenarioMusic();
}

bool IsScenarioName(const char* path) {
    // Only the text from the last dot counts, in either case: "north.SCN" is a scenario, while
    // null or a name without a dot is not.
    const char* dot = path ? std::strrchr(path, '.') : nullptr;
    return dot && strcasecmp(dot, ".scn") == 0;
}
}  // namespace

// WriteSaveGameImage calls the first hook and LoadGameImage the second, without testing for null,
// so a replacement must set both.
SaveReplayHooks gSaveReplayHooks = {DefaultTakeReplay, DefaultExtractReplay};
void ResetSaveReplayHooks() { gSaveReplayHooks = {DefaultTakeReplay, DefaultExtractReplay}; }

// A kind out of range gives ".sav" instead of reading past the table.
const char* SaveKindExtension(int kind) { return kExtensions[kind >= 0 && kind < kSaveKindCount ? kind : 0]; }

int SaveKindOfName(const char* name) {
    const char* dot = name ? std::strrchr(name, '.') : nullptr;
    if (!dot) return -1;
    // Case is ignored: "duel.MSV" gives 2. An extension not in the table gives -1, as does a name
    // without a dot.
    for (int k = 0; k < kSaveKindCount; k++)
        if (strcasecmp(dot, kExtensions[k]) == 0) return k;
    return -1;
}

// The pointer leads into text that the next save or load may change, so copy it if it has to last.
const char* LastSaveGameError() { return gLastError.c_str(); }

bool WriteSaveGameImage(std::vector<uint8_t>& out, const SaveFlags& flags) {
    std::vector<uint8_t> replay;
    // The replay is fetched before anything is appended, so a failure here leaves out as it was.
    if (flags.withReplay && !gSaveReplayHooks.takeReplay(replay)) {
        DebugLog("error in save game \n");
        gLastError = "the replay could not be read";
        return false;
    }
    // The image goes behind whatever out already holds; nothing is cleared.
    out.reserve(out.size() + kSaveFixedSize + 65 * 400 + replay.size());
    PutBytes(out, gSaveSignature, sizeof gSaveSignature);
    char description[kSaveDescriptionSize] = {};
    // The last byte is not copied and stays 0, so the description written is terminated even if
    // the global is not. Stage would refuse it otherwise.
    std::memcpy(description, gSaveDescription, sizeof description - 1);
    PutBytes(out, description, sizeof description);
    // From here many globals go out at their own width, while Stage reads into fields of fixed
    // width. Changing a global's type needs the same change there.
    Put(out, gActivePlayer);
    Put(out, gActiveUnit);
    PutBytes(out, gPlayerSlots, sizeof gPlayerSlots);
    Put(out, gScenario);
    Put(out, gMapScrollX);
    Put(out, gMapScrollY);
    Put(out, gViewSide);
    Put(out, gIsCampaign);
    Put(out, gTurn);
    Put(out, int32_t(gWeather));
    Put(out, gBadWeatherKind);
    Put(out, gWeatherSpellTurns);
    PutBytes(out, gPrestige, sizeof gPrestige);
    PutBytes(out, gPrestigeIncomePercent, sizeof gPrestigeIncomePercent);
    PutBytes(out, gBridgeBlown, sizeof gBridgeBlown);
    PutBytes(out, gLeaderSlots, sizeof gLeaderSlots);
    PutBytes(out, gDossiers, sizeof gDossiers);
    Put(out, gRosterBeforeStart);
    // What is not filled stays zero. The block keeps its full size, so what comes after it does
    // not move.
    uint8_t reserved[kSaveReservedSize] = {};
    std::memcpy(reserved, kExtraMark, sizeof kExtraMark);
    reserved[4] = kExtraVersion;
    const uint32_t state = GetRandomState();
    std::memcpy(reserved + 5, &state, 4);
    std::memcpy(reserved + 9, &gSeed, 4);
    std::memcpy(reserved + kExtraIdleAt, gIdleUnitCounts, sizeof gIdleUnitCounts);
    PutBytes(out, reserved, sizeof reserved);
    PutStrings(out, TEXT_SCENARIO);
    PutStrings(out, TEXT_UNITNAMES);
    // This count must equal the number of records with a nonzero state, which are the ones
    // written. The loop goes by player and then by slot, the order Stage insists on.
    Put(out, uint16_t(CountAllUnits()));
    for (int p = 0; p < kMaxPlayers; p++)
        for (const UnitRecord& u : gUnitTable[p])
            if (u.state) Put(out, u);
    // The reader takes the campaign block by the file's own campaign flag: a caller's flag that disagrees with it
    // would make a file that does not read back, so the flag of the game decides.
    if (flags.campaign != (gIsCampaign != 0))
        DebugLog("WriteSaveGame : campaign flag %d for a game of %d \n", flags.campaign, gIsCampaign);
    if (gIsCampaign) {
        Put(out, gCampaignIx);
        PutBytes(out, gCampaignState, sizeof gCampaignState);
    } else if (flags.email) {
        PutBytes(out, gEmailPlayerNames, sizeof gEmailPlayerNames);
    }
    if (flags.withReplay) {
        Put(out, int32_t(replay.size()));
        PutBytes(out, replay.data(), replay.size());
    }
    return true;
}

bool CheckGameImage(const uint8_t* data, size_t size, const SaveFlags& flags, size_t* used, std::string* why) {
    // Null data counts as an empty image; kNothing only gives the reader an address, and the first
    // block is then refused as cut off.
    if (!data) size = 0;
    static const uint8_t kNothing = 0;
    // The staging copy is dropped at once, so nothing changes in the game. The map is read for the
    // check, but the campaign file is not opened.
    return Stage(data ? data : &kNothing, size, flags, used, why) != nullptr;
}

bool LoadGameImage(const uint8_t* data, size_t size, const SaveFlags& flags, size_t* used, std::string* why) {
    static const uint8_t kNothing = 0;
    std::string reason;
    std::unique_ptr<Staged> staged = Stage(data ? data : &kNothing, data ? size : 0, flags, used, &reason);
    // A campaign battle goes on with its campaign: the image it names is read (and checked) before the game
    // changes, and the one in memory comes back should anything after it fail.
    std::unique_ptr<CampaignImage> before;
    if (staged && staged->isCampaign) {
        const char* cam = reinterpret_cast<const char*>(staged->campaignState);
        char path[260];
        MakeScenarioPath(cam, path);
        // Copied before LoadCampaignFile can change the campaign in memory. For other games it
        // stays null and nothing is put back below.
        before = std::make_unique<CampaignImage>(gCampaignImage);
        if (!cam[0]) {
            Refuse(&reason, -1, "the campaign block names no campaign file");
            staged.reset();
        } else if (!LoadCampaignFile(path)) {
            Refuse(&reason, -1,
                   std::string("the campaign file ") + cam + " could not be loaded: " + LastCampaignError());
            staged.reset();
        }
    }
    // Comes after the campaign file and before Commit, which has no way to report a failure. The
    // pointer is null when no tail was asked for.
    if (staged && staged->replay && !gSaveReplayHooks.extractReplay(staged->replay, staged->replaySize)) {
        Refuse(&reason, -1, "the replay tail could not be written");
        staged.reset();
    }
    if (!staged && before) gCampaignImage = *before;
    if (!staged) {
        gLastError = reason;
        if (why) *why = reason;
        return false;
    }
    Commit(*staged, flags);
    gLastError.clear();
    return true;
}

bool SaveGameToPath(const char* path, bool campaign, bool email, bool withReplay) {
    if (!path || IsScenarioName(path)) {
        DebugLog("error in save game \n");
        gLastError = "a saved game is not written under a scenario's name";
        return false;
    }
    std::vector<uint8_t> image;
    // The image is complete before the file is touched, so a save that fails here leaves an
    // earlier file alone.
    if (!WriteSaveGameImage(image, SaveFlags{campaign, email, withReplay})) return false;
    // The folder of a new game may not exist yet.
    std::string host = PlatResolvePath(path);
    // For "/saves/a.sav" this makes "/saves"; "a.sav" and "/a.sav" have no folder to make. The
    // result is not looked at, since a missing folder shows when the file cannot be made.
    const size_t slash = host.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !PlatIsFolder(host.substr(0, slash)))
        PlatMakeFolder(host.substr(0, slash));
    FileHandle f = CreateNewFile(path);
    if (!f) {
        gLastError = std::string("the file ") + path + " could not be made";
        return false;
    }
    if (!PlatWrite(f, image.data(), image.size())) {
        PlatAbandon(f);
        DebugLog("error in save game \n");
        gLastError = std::string("the file ") + path + " could not be written";
        return false;
    }
    // Closing can fail as well, so the save counts as done only after it.
    if (!CloseFile(f)) {
        DebugLog("error in save game \n");
        gLastError = std::string("the file ") + path + " could not be written";
        return false;
    }
    gLastError.clear();
    return true;
}

bool LoadGameFromPath(const char* path, bool email, bool withReplay) {
    if (!path || IsScenarioName(path)) {
        gLastError = "a scenario file is not a saved game";
        DebugLog("could not open file %s \n", path ? path : "");
        return false;
    }
    std::vector<uint8_t> bytes;
    const std::string host = PlatResolvePath(path);
    // A file that is not a regular file, or larger than any saved game, is not read whole.
    FileHandle f = OpenFileReadWrite(path);
    // The file is opened first just for its size, with -1 when it could not be opened, so that an
    // oversized one is turned away before memory is taken for it.
    const int64_t length = f ? PlatFileSize(f) : -1;
    if (f) CloseFile(f);
    if (!f || length < 0 || uint64_t(length) > kSaveFileMax) {
        DebugLog("could not open file %s \n", path);
        gLastError = std::string("the file ") + path + " could not be opened";
        return false;
    }
    if (!PlatReadWholeFile(host, bytes)) {
        DebugLog("could not open file %s \n", path);
        gLastError = std::string("the file ") + path + " could not be read";
        return false;
    }
    // The false for the campaign has no effect on reading, as the file's own flag decides. No used
    // pointer is passed, so bytes after the last block are refused.
    return LoadGameImage(bytes.data(), bytes.size(), SaveFlags{false, email, withReplay});
}

char* ReadSaveDescription(const char* path) {
    FileHandle f = path ? OpenFileReadWrite(path) : nullptr;
    if (!f) {
        DebugLog("could not open file %s \n", path ? path : "");
        return nullptr;
    }
    // The block goes to the caller, who must free it.
    char* text = static_cast<char*>(TrackedCalloc(kSaveDescriptionSize, 1, __LINE__, "SaveGame"));
    // The description lies right behind the signature, so nothing else is read or checked. A file
    // that ends before the description does fails here.
    const bool ok = text && PlatReadAt(f, kSaveSignatureSize, text, kSaveDescriptionSize) == kSaveDescriptionSize;
    CloseFile(f);
    if (!ok) {
        DebugLog("could not open file %s \n", path);
        std::free(text);
        return nullptr;
    }
    // An unterminated description loses its last character here, where a full load would refuse
    // the file.
    text[kSaveDescriptionSize - 1] = 0;
    return text;
}
