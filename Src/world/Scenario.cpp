// Scenario files: the record and its units, loaded through a checked staging copy; strings, descriptions, the list.
#include "world/Scenario.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <vector>

#include "world/Hooks.h"
#include "shell/Gamefile.h"
#include "shell/State.h"
#include "shell/Text.h"
#include "shell/Cursor.h"
#include "shell/Trace.h"
#include "sound/Sound.h"
#include "world/Equipment.h"
#include "world/Map.h"
#include "world/Move.h"
#include "world/WorldPending.h"
#include "world/Phase.h"
#include "world/Unit.h"
#include "world/Leader.h"
#include "world/Victory.h"
#include "platform/Banned.h"

// Loads, checks, saves and lists scenario files, and keeps the one in play in shared globals.
// LoadScenario reads everything into local copies, tests them with the two Problem functions, and
// only then replaces the world: units first cleared, then record, map, strings and units.
// SaveScenario goes the other way, packing the string table before it writes the record, the units
// and the strings file. The selection list is built separately from the first bytes of each file,
// and its entries own their text until FreeScenarioList or a rebuild frees it.
ScenarioRecord gScenario;
uint8_t gScenarioLoaded = 0;
uint8_t gGroundCondition = 0;
uint8_t gWeather = 0;
ScenarioListEntry gScenarioList[kMaxScenarioList];
int16_t gNumScenarios = 0;

// Accepts a bare name only, with no folder or drive part, because names found inside scenario
// files are used to open other files. The terminator must lie within capacity bytes, and that is
// tested first so that the string calls after it cannot run past the field.
bool IsPlainFileName(const char* name, int capacity) {
    if (!name || !std::memchr(name, 0, size_t(capacity)) || !name[0]) return false;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
    for (const char* p = name; *p; p++)
        if (*p == '/' || *p == '\\' || *p == ':' || uint8_t(*p) < 0x20) return false;
    return true;
}

namespace {
constexpr size_t kRecordSize = sizeof(ScenarioRecord);
constexpr size_t kUnitSize = sizeof(UnitRecord);

// Logs the reason and returns false, which becomes 0 in LoadScenario, so a failing check can be
// written as one return statement.
bool Fail(const char* path, const char* why) {
    DebugLog("error in LoadScenario %s \n", path);
    DebugLog("LoadScenario : %s : %s \n", path, why);
    return false;
}

// Id 0 stands for no equipment and passes only where the caller allows it. Other ids must lie
// inside both the loaded count and the table size before the table is indexed for its in-use flag.
bool EquipmentIdOk(int id, bool zeroAllowed) {
    if (id == 0) return zeroAllowed;
    return id > 0 && id < gNumEquipment && id < kMaxEquipment && (gEquipment[id].flags & EQUIP_IN_USE);
}

bool CheckRecord(const ScenarioRecord& r, const char* path, bool needMap) {
    if (const char* why = ScenarioRecordProblem(r, needMap)) return Fail(path, why);
    return true;
}

bool CheckUnit(const UnitRecord& u, int width, int height) { return UnitRecordProblem(u, width, height) == nullptr; }

// Owns the parsed strings until LoadScenario hands them over. An early return frees them here; a
// slot already handed over has been set to null, and freeing null does nothing.
struct StagedStrings {
    char* slots[kTextSlots] = {};
    ~StagedStrings() {
        for (char*& s : slots) std::free(s);
    }
};
}  // namespace

// Returns the reason a record is refused, or null when it is acceptable. It changes nothing, and
// the loader relies on it for every count and index it uses later without a test of its own.
const char* ScenarioRecordProblem(const ScenarioRecord& r, bool needMap) {
    if (r.startWeather > 3 || r.latitude > 3 || r.groundCondition > 1) return "weather, latitude or ground";
    if (r.month < 1 || r.month > 12 || r.day < 1 || r.day > 31 || r.year < 0 || r.year > 99) return "date out of range";
    if (r.nameTextIndex < -1 || r.nameTextIndex >= kTextSlots) return "name string index";
    for (const ScenarioPlayer& p : r.players) {
        for (uint8_t n : p.nations)
            if (n >= kCountryCount) return "nation out of range";
        if (p.side > 1 || p.stance > 1) return "side or stance";
        // Negative counts must be refused here, because the loader converts them to size_t when it
        // works out the file length.
        if (p.coreUnitCount < 0 || p.coreUnitCount > kMaxUnits || p.scenarioUnitCount < 0 ||
            p.scenarioUnitCount > kMaxUnits)
            return "unit count out of range";
    }
    for (int y = 0; y < 40; y++)
        for (int x = 0; x < 45; x++) {
            const ScenarioHex& h = r.hexes[y][x];
            // The owner field is one-based, with 0 for no owner and 1 to 4 for players 0 to 3.
            // hexName is also one-based, slot plus 1 with 0 for no name, which is why kTextSlots
            // itself is still a valid value.
            if ((h.bits & HEX_NATION_MASK) >= kCountryCount || ((h.bits & HEX_OWNER_MASK) >> HEX_OWNER_SHIFT) > 4 ||
                h.hexName < 0 || h.hexName > kTextSlots)
                return "hex cell out of range";
        }
    if (!std::memchr(r.mapName, 0, sizeof r.mapName) || !std::memchr(r.descName, 0, sizeof r.descName))
        return "unterminated name";
    // A map name that is present must be a plain file name in either case; an empty one is a fault
    // only when the map is to be loaded.
    if (r.mapName[0] ? !IsPlainFileName(r.mapName, sizeof r.mapName) : needMap) return "map name";
    if (r.descName[0] && !IsPlainFileName(r.descName, sizeof r.descName)) return "description name";
    if (r.descIsPly > 1) return "description kind";
    return nullptr;
}

// Returns the reason a unit is refused, or null. The width and height are those of the map the
// unit will stand on, so the map has to be read before the units are checked.
const char* UnitRecordProblem(const UnitRecord& u, int width, int height) {
    if (u.state == 0) return "unit slot not in use";
    if (!EquipmentIdOk(u.ownEquipment, false) || !EquipmentIdOk(u.organicTransport, true) ||
        !EquipmentIdOk(u.embarkedTransport, true) || !EquipmentIdOk(u.fourthEquipment, true))
        return "unit equipment id";
    if (u.LeaderIx > 15 || u.level > 5 || u.facing < 0 || u.facing > 15) return "unit leader, level or facing";
    // The computer player walks to its target hex without asking whether the order is still live.
    if (u.aiTargetX >= 45 || u.aiTargetY >= 40) return "unit target hex";
    // Either name flag makes nameRef an index into a text table, so the range matters only when
    // one of them is set.
    if ((u.flags & (UNIT_PRIVATE_NAME | UNIT_SCENARIO_NAME)) && (u.nameRef < 0 || u.nameRef >= kTextSlots))
        return "unit name index";
    // The pair 45, 40 lies just outside the grid and marks a unit that is not on the map.
    const bool offMap = u.x == 45 && u.y == 40;
    // A unit on the map, or one with an arrival turn, needs a hex inside the actual map. Others
    // may hold the off-map pair or any cell of the full grid. On a map 30 wide, a unit at 35, 10
    // passes with state 1 and no arrival turn, but fails with state 2.
    const bool wantsHex = u.state >= 2 || u.arrivalTurn != 0;
    if (wantsHex) return u.x < width && u.y < height ? nullptr : "unit hex off the map";
    return offMap || (u.x < 45 && u.y < 40) ? nullptr : "unit hex off the map";
}

// Returns 1 when the scenario is in place and 0 when it was refused, in which case the running
// world is as it was. carryOver applies the rules for core units, and loadMap false keeps the map
// that is already loaded.
uint8_t LoadScenario(const char* path, bool carryOver, bool loadMap) {
    if (!path) return 0;
    int32_t size = 0;
    uint8_t* data = LoadWholeFile(path, 0, &size, nullptr);
    if (!data) {
        DebugLog("could not load %s scenario file \n", path);
        return 0;
    }
    // The copy in a vector releases itself on each of the early returns below.
    std::vector<uint8_t> file(data, data + size);
    std::free(data);
    // The wait cursor runs from the opened file to the end of the load, whichever way the load ends.
    struct WaitCursorScope {
        WaitCursorScope() { StartWaitCursor(); }
        ~WaitCursorScope() { SetCursorShape(0); }
    } waitCursor;
    if (file.size() < kRecordSize) return Fail(path, "file too short");
    ScenarioRecord staged;
    std::memcpy(&staged, file.data(), kRecordSize);
    if (!CheckRecord(staged, path, loadMap)) return 0;
    size_t units = 0;
    // The header's counts must account for the file exactly, neither short nor long. This also
    // keeps the unit loop below from reading past the end.
    for (const ScenarioPlayer& p : staged.players) units += size_t(p.scenarioUnitCount) + size_t(p.coreUnitCount);
    if (file.size() < kRecordSize + units * kUnitSize) return Fail(path, "file too short for its units");
    if (file.size() > kRecordSize + units * kUnitSize) return Fail(path, "file longer than its units");

    // The map is read into a local too, since a unit or strings error further down must still
    // leave the current map alone.
    GameMap map;
    if (loadMap && !ReadMapFile(staged.mapName, true, map)) {
        DebugLog("ERROR in load scenario map = [%s] at line %d in file %s \n", staged.mapName, __LINE__, "Scenario");
        return Fail(path, "map");
    }
    // With no map read, the limits fall back to the full 45 by 40 grid.
    const int width = loadMap ? map.width : 45, height = loadMap ? map.height : 40;
    // Units in file order: first list (players 0..3), then second list; each tagged with its player.
    std::vector<std::pair<int, UnitRecord>> list;
    size_t at = kRecordSize;
    // SaveScenario writes the units in this same order: the scenario units of all four players,
    // then the core units of all four. A change to one order needs the same change in the other.
    for (int pass = 0; pass < 2; pass++)
        for (int p = 0; p < 4; p++) {
            const int n = pass == 0 ? staged.players[p].scenarioUnitCount : staged.players[p].coreUnitCount;
            for (int i = 0; i < n; i++, at += kUnitSize) {
                UnitRecord u;
                // Copied out byte by byte because the offset in the file need not suit the
                // alignment of a UnitRecord.
                std::memcpy(&u, file.data() + at, kUnitSize);
                if (!CheckUnit(u, width, height)) return Fail(path, "unit record out of range");
                list.emplace_back(p, u);
            }
        }

    // LocalizeFileName rewrites its argument in place, so it works on a copy of the caller's path.
    char textPath[260];
    std::snprintf(textPath, sizeof textPath, "%s", path);
    LocalizeFileName(textPath);
    StagedStrings strings;
    {
        int32_t textSize = 0;
        uint8_t* text = LoadWholeFile(textPath, 0, &textSize, nullptr);
        const bool ok = text && ParseTextInto(strings.slots, kTextSlots, text, textSize, nullptr);
        std::free(text);
        if (!ok) {
            DebugLog("%s %serror in load scenario at line %d in file %s \n", path, textPath, __LINE__, "Scenario");
            return Fail(path, "strings file");
        }
    }

    // Everything is checked: from here the world changes and nothing can fail.
    const bool keepCore = carryOver && gCampaignIx != 0;
    ClearUnitsForScenario(keepCore);
    ClearMoveGrid();
    gScenario = staged;
    // Before the first turn: a turn count left from the last battle must not bring reinforcements in at load.
    gTurn = 0;
    // A first nation of 0 means that the player takes no part, the same test BuildScenarioList
    // uses to count players.
    for (int p = 0; p < 4; p++)
        if (gScenario.players[p].nations[0]) SetPlayerSlot(p, gScenario.players[p].side, gScenario.players[p].stance);
    if (loadMap) {
        std::memset(gBridgeBlown, 0, sizeof gBridgeBlown);
        CommitMapFile(map);
    }
    // The old strings must go before the loop below overwrites their pointers, or they would leak.
    FreeScenarioText();
    for (int i = 0; i < kTextSlots; i++) {
        gTextAreas[TEXT_SCENARIO].slots[i] = strings.slots[i];
        // Clearing the staged pointer passes ownership to the text area; otherwise the destructor
        // would free a string still in use.
        strings.slots[i] = nullptr;
    }
    for (auto& [p, record] : list) {
        bool becomesCore = false;
        // On a carry-over, a unit standing on its own player's deployment hex is a special case.
        // It is dropped for a computer player or during a campaign, and otherwise joins the
        // player's core. The coordinate test comes first because off-map units carry 45, 40, which
        // would index outside the hex array.
        if (carryOver && record.x < 45 && record.y < 40 &&
            ((gScenario.hexes[record.y][record.x].bits >> (HEX_DEPLOY_SHIFT + p)) & 1)) {
            if (IsComputerPlayer(p) || gCampaignIx != 0) {
                DebugLog("no unit %d,%d \n", record.x, record.y);
                continue;
            }
            DebugLog("change to core unit at %d,%d \n", record.x, record.y);
            becomesCore = true;
        }
        const int slot = AllocUnitSlot(p);
        // A player without a free slot loses the unit, and the load goes on.
        if (slot < 0) continue;
        record.mapObject = -1;
        // The stored leader number only says that the unit has a leader. It is cleared before the
        // unit is set up, and AwardLeader is then tried up to ten times until the unit holds one,
        // so the number may differ from the file's.
        const uint8_t leader = record.LeaderIx;
        record.LeaderIx = 0;
        UnitRecord& u = gUnitTable[p][slot];
        u = record;
        if (!InitUnit(p, slot, false)) {
            // State 0 marks the slot as not in use, so a unit that failed to set up leaves no
            // half-made entry behind.
            u.state = 0;
            continue;
        }
        // The flag is set afresh for each unit from the file, and SaveScenario later sorts the
        // units into its two lists by it.
        if (becomesCore)
            u.flags &= ~UNIT_SCENARIO;
        else
            u.flags |= UNIT_SCENARIO;
        for (int tries = 0; leader && tries < 10 && !u.LeaderIx; tries++) AwardLeader(&u);
    }
    // Core units outlive this scenario, but its strings are freed at the next load. Names that
    // human players' core units take from the scenario text are therefore copied into the unit
    // name area.
    if (carryOver) {
        for (int p = 0; p < 4; p++) {
            if (!gPlayerSlots[p].active || IsComputerPlayer(p)) continue;
            for (UnitRecord& u : gUnitTable[p]) {
                if (!u.state || !(u.flags & UNIT_SCENARIO_NAME) || (u.flags & UNIT_SCENARIO)) continue;
                u.flags &= ~UNIT_SCENARIO_NAME;
                const char* name =
                    (u.nameRef >= 0 && u.nameRef < kTextSlots) ? gTextAreas[TEXT_SCENARIO].slots[u.nameRef] : nullptr;
                // The slot holds 21 bytes, so a name is cut to 20 characters and its terminator.
                const int slot = name ? AllocTextSlot(TEXT_UNITNAMES, 21) : -1;
                if (slot >= 0) {
                    std::snprintf(gTextAreas[TEXT_UNITNAMES].slots[slot], 21, "%s", name);
                    u.nameRef = int16_t(slot);
                    u.flags |= UNIT_PRIVATE_NAME;
                } else {
                    // With no string or no free slot, the unit falls back to the name of its
                    // equipment; both name flags must then be clear, as nameRef no longer points
                    // to a scenario string.
                    u.nameRef = int16_t(GetUnitEquipment(&u)->nameIndex);
                }
            }
        }
    }
    gScenarioLoaded = 1;
    BuildVictoryLists();
    BuildAirfieldList();
    // Needs both the new hex owners and the map's terrain, so it has to follow the record and the
    // map.
    SetPortSupplyBits();
    gGroundCondition = gScenario.groundCondition;
    gWeather = gScenario.startWeather;
    return 1;
}

// Returns 1 on success and 0 on the first failure. The path is changed in place to the name of the
// strings file, so the caller's buffer must be writable and no longer holds the scenario's path
// afterwards.
uint8_t SaveScenario(char* path, bool writePly) {
    if (!path) return 0;
    DebugLog("save this scenario %s \n", path);
    // Packing renumbers the name references in the record and the units, so it must come before
    // either is written.
    CompactScenarioStrings();
    FileHandle f = CreateNewFile(path);
    if (!f) return 0;
    for (int p = 0; p < 4; p++) {
        int core = 0, scenario = 0;
        CountScenarioUnits(p, &core, &scenario);
        // The counts are refreshed from the unit table because LoadScenario refuses a file whose
        // length does not match them.
        gScenario.players[p].coreUnitCount = int16_t(core);
        gScenario.players[p].scenarioUnitCount = int16_t(scenario);
    }
    bool ok = PlatWrite(f, &gScenario, sizeof gScenario);
    for (int pass = 0; pass < 2 && ok; pass++)
        for (int p = 0; p < 4 && ok; p++)
            for (const UnitRecord& u : gUnitTable[p]) {
                // The first pass writes units with the scenario flag, the second those without it.
                if (!u.state || bool(u.flags & UNIT_SCENARIO) != (pass == 0)) continue;
                UnitRecord out = u;
                // What only means something in this run goes out blank.
                out.equipment = 0;
                out.mapObject = -1;
                if (!(ok = PlatWrite(f, &out, sizeof out))) break;
            }
    if (!ok) {
        PlatAbandon(f);
        return 0;
    }
    if (!CloseFile(f)) return 0;
    LocalizeFileName(path);
    DebugLog("before save scenario File %s \n", path);
    if (!SaveScenarioText(path)) return 0;
    if (!writePly) return 1;
    char name[40], plyPath[260];
    std::snprintf(name, sizeof name, "%s.ply", gScenario.descName);
    MakeUserScenarioPath(name, plyPath);
    return WriteDescriptionFile(plyPath) ? 1 : 0;
}

// Frees the strings nothing refers to and moves the rest down to close the gaps, correcting each
// reference on the way. Works directly on the live scenario, so slot numbers held elsewhere may be
// out of date afterwards.
void CompactScenarioStrings() {
    DebugLog("gGameMap.max = %d, %d vs %d,%d \n", gGameMap.width, gGameMap.height, 45, 40);
    char** slots = gTextAreas[TEXT_SCENARIO].slots;
    bool used[kTextSlots] = {};
    // Slot 0 is always kept and never moved, which is why the loops below begin at 1.
    used[0] = true;
    // The name the header dialog gave the scenario may live in any slot; it must survive the save like the others.
    const int nameIx = gScenario.nameTextIndex;
    if (nameIx > 0 && nameIx < kTextSlots) used[nameIx] = true;
    for (int p = 0; p < 4; p++)
        for (const UnitRecord& u : gUnitTable[p])
            if (u.state && (u.flags & UNIT_SCENARIO_NAME) && u.nameRef >= 0 && u.nameRef < kTextSlots)
                used[u.nameRef] = true;
    for (int y = 0; y < 40; y++)
        for (int x = 0; x < 45; x++) {
            ScenarioHex& h = gScenario.hexes[y][x];
            // Hexes beyond the map's edge lose their names, so these cannot keep a string alive.
            if (x >= gGameMap.width || y >= gGameMap.height)
                h.hexName = 0;
            else if (h.hexName > 0 && h.hexName <= kTextSlots)
                used[h.hexName - 1] = true;
        }
    for (int i = 1; i < kTextSlots; i++)
        if (!used[i] && slots[i]) {
            std::free(slots[i]);
            slots[i] = nullptr;
        }
    // Each string moves to the lowest empty slot below it. With 1, 3 and 4 filled, 3 moves to 2,
    // and then 4 moves to the freed 3. Since targets lie below i and i only rises, a corrected
    // reference is never matched a second time.
    for (int i = 1; i < kTextSlots; i++) {
        if (!slots[i]) continue;
        int j = 1;
        while (j < i && slots[j]) j++;
        if (j >= i) continue;
        slots[j] = slots[i];
        slots[i] = nullptr;
        if (gScenario.nameTextIndex == i) gScenario.nameTextIndex = int16_t(j);
        for (int p = 0; p < 4; p++)
            for (UnitRecord& u : gUnitTable[p])
                if (u.state && (u.flags & UNIT_SCENARIO_NAME) && u.nameRef == i) u.nameRef = int16_t(j);
        for (auto& row : gScenario.hexes)
            for (ScenarioHex& h : row)
                if (h.hexName == i + 1) h.hexName = int16_t(j + 1);
    }
}

// Reads just the head of a scenario file, enough for the selection list. The buffer must hold at
// least 410 bytes, and a shorter file counts as a failure.
bool LoadScenarioInfo(const char* path, uint8_t* buffer) {
    if (!buffer || !path) return false;
    FileHandle f = OpenFileReadWrite(path);
    if (!f) {
        DebugLog("could not load %s scenario info file \n", path);
        return false;
    }
    const bool ok = PlatRead(f, buffer, 410) == 410;
    CloseFile(f);
    return ok;
}

// Returns the description text, which the caller must free, or null. isPly is set to 0 at the
// start and takes the file's flag only when a text was loaded.
char* LoadScenarioDescription(const char* path, uint8_t* isPly) {
    if (isPly) *isPly = 0;
    FileHandle f = path ? OpenFileReadWrite(path) : nullptr;
    if (!f) {
        DebugLog("could not load %s scenario info file \n", path ? path : "");
        return nullptr;
    }
    // One byte longer than what is read and zeroed, so a name that fills all 20 bytes still ends
    // properly.
    char name[21] = {};
    uint8_t flag = 0;
    const bool ok =
        PlatSeek(f, 11230, 0) && PlatRead(f, name, 20) == 20 && PlatSeek(f, 11250, 0) && PlatRead(f, &flag, 1) == 1;
    CloseFile(f);
    if (!ok || !IsPlainFileName(name, sizeof name)) return nullptr;
    // Only the last extension is cut: "a.b.txt" becomes "a.b", and with flag 1 the file looked for
    // is "a.b.ply".
    if (char* dot = std::strrchr(name, '.')) *dot = 0;
    char file[40];
    int32_t size = 0;
    uint8_t* text;
    if (flag == 1) {
        std::snprintf(file, sizeof file, "%s.ply", name);
        text = LoadWholeFile(file, FOLDER_USERSCEN, &size, nullptr);
    } else {
        char local[260];
        MakeLanguageFileName(name, local);
        text = LoadWholeFile(local, FOLDER_SCENARIO, &size, nullptr);
    }
    if (text && isPly) *isPly = flag;
    return reinterpret_cast<char*>(text);
}

// Goes through the whole array and not just the counted entries, since an entry abandoned halfway
// may own text beyond the count. The nulls let BuildScenarioList free the same fields again
// without harm.
void FreeScenarioList() {
    for (ScenarioListEntry& e : gScenarioList) {
        std::free(e.title);
        std::free(e.fileName);
        std::free(e.description);
        e.title = e.fileName = e.description = nullptr;
    }
}

namespace {
char* CopyText(const char* s) {
    const size_t n = std::strlen(s) + 1;
    char* out = static_cast<char*>(TrackedMalloc(n, __LINE__, "Scenario"));
    if (out) std::memcpy(out, s, n);
    return out;
}
}  // namespace

// Rebuilds the list from the scenario folder and the user's folder. A nonzero players value keeps
// only scenarios for that many players and leaves out hidden ones; 0 applies neither filter.
void BuildScenarioList(int players) {
    gNumScenarios = 0;
    const char* folders[2] = {gScenarioDir, gUserScenarioDir};
    // The editor's selection screen starts at the second folder and so offers the user's own
    // scenarios only.
    const int first = gGameMode == STATE_EDIT_SCEN_SELECT ? 1 : 0;
    for (int fi = first; fi < 2; fi++) {
        const auto files = PlatListFolder(folders[fi], "*.scn");
        if (files.empty()) DebugLog("No *.scn files in current directory!\n");
        for (const PlatDirEntry& entry : files) {
            if (gNumScenarios >= kMaxScenarioList) break;
            char path[260];
            std::snprintf(path, sizeof path, "%s%s", folders[fi], entry.name.c_str());
            uint8_t head[410];
            if (!LoadScenarioInfo(path, head)) {
                DebugLog("failed to load scenario description for %s \n", path);
                continue;
            }
            // Only the first 410 bytes are filled in, so no field beyond them may be read from
            // this copy.
            ScenarioRecord info;
            std::memcpy(&info, head, sizeof head);
            // The selection screens draw the players' countries and sides straight from the list.
            bool sane = true;
            for (const ScenarioPlayer& p : info.players) {
                for (uint8_t n : p.nations) sane = sane && n < kCountryCount;
                sane = sane && p.side <= 1 && p.stance <= 1;
            }
            if (!sane) {
                DebugLog("failed to load scenario description for %s \n", path);
                continue;
            }
            if (players) {
                int taking = 0;
                for (const ScenarioPlayer& p : info.players)
                    if (p.nations[0]) taking++;
                // Club mode lifts the match on the number of players, but hidden scenarios are
                // still left out.
                if (taking != players && !IsClubMode()) continue;
                if (info.hidden == 1) {
                    DebugLog("dont show %s = %d \n", path, info.hidden);
                    continue;
                }
            }
            // The entry is filled in place and counted only once it has a title. After a skip the
            // next file reuses it, which is why its old texts are freed first.
            ScenarioListEntry& e = gScenarioList[gNumScenarios];
            std::free(e.title);
            std::free(e.fileName);
            std::free(e.description);
            e.title = e.fileName = e.description = nullptr;
            std::memcpy(e.players, info.players, sizeof e.players);
            char title[256] = {};
            if (!ReadFirstTextLine(path, title) || !title[0]) continue;
            e.title = CopyText(title);
            e.fileName = CopyText(entry.name.c_str());
            e.fromUserFolder = uint8_t(fi == 1);
            e.description = LoadScenarioDescription(path, &e.descIsPly);
            if (e.title) gNumScenarios++;
        }
        // Sorts everything gathered so far, so after the second folder the entries of both are
        // merged into one order.
        SortScenarioList();
    }
}

// Bubble sort by title, ignoring case. Only a strictly greater title is swapped, so equal titles
// keep their order, and swapping whole entries keeps each text with a single owner.
void SortScenarioList() {
    for (int pass = 0; pass < gNumScenarios; pass++)
        for (int i = 0; i + 1 < gNumScenarios - pass; i++) {
            ScenarioListEntry& a = gScenarioList[i];
            ScenarioListEntry& b = gScenarioList[i + 1];
            if (strcasecmp(a.title ? a.title : "", b.title ? b.title : "") > 0) {
                ScenarioListEntry t = a;
                a = b;
                b = t;
            }
        }
}

// Makes each owned port a supply source for its owner. It only adds bits and never removes one, so
// a port that later changes hands keeps the earlier owner's bit.
void SetPortSupplyBits() {
    for (int y = 0; y < gGameMap.height && y < 40; y++)
        for (int x = 0; x < gGameMap.width && x < 45; x++) {
            ScenarioHex& h = gScenario.hexes[y][x];
            const uint32_t owner = (h.bits & HEX_OWNER_MASK) >> HEX_OWNER_SHIFT;
            if (gGameMap.hexes[y][x].terrain == TERRAIN_PORT && owner >= 1 && owner <= 4)
                h.bits |= 1u << (HEX_SUPPLY_SHIFT + owner - 1);
        }
}

void PlayScenarioMusic() {
    gVoicePlaying = 0;
    // The first nation of player 0 alone decides the track, and a number not listed gets track 0.
    switch (gScenario.players[0].nations[0]) {
        case 10: PlayMusicTrack(2); break;
        case 20: PlayMusicTrack(4); break;
        case 23: PlayMusicTrack(6); break;
        default: PlayMusicTrack(0); break;
    }
}
