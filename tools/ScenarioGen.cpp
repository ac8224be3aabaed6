// The default scenarios: battles laid out by code on the default maps, with their strings in three languages.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "WorldGen.h"
#include "world/Parse.h"
#include "shell/Gamefile.h"
#include "shell/Text.h"
#include "world/Equipment.h"
#include "world/Hex.h"
#include "world/Map.h"
#include "world/Scenario.h"
#include "world/Unit.h"
#include "platform/Banned.h"

// Turns each built-in battle plan into a saved scenario with its string files, using the program's
// global map, scenario record, unit table and text slots as the workspace. A plan gives each
// player a rectangle of map columns and rows, and ownership, goals, deployment hexes and unit
// positions all follow from those rectangles and the terrain. The order matters: the map is made
// first, then hexes are marked, then units are placed by those marks, and the text slots are
// filled before the save. WriteDefaultScenarios runs the plans one by one and puts the caller's
// map back at the end.
const char* const kDefaultScenarios[4] = {"bridgehead", "tripoint", "coast", "steppe"};

namespace {
// An open upper bound for columns and rows, larger than the last index of the maps; the loops over
// the map cut it down to the real edge.
constexpr int kEnd = 99;

// The zones are cut at each map's river column, so moving a river moves the armies with it. The
// river column itself belongs to the western player, and the eastern one starts at the next
// column.
std::vector<ScenarioPlan> Plans() {
    const int r0 = kDefaultMaps[0].riverColumn, r1 = kDefaultMaps[1].riverColumn, r2 = kDefaultMaps[2].riverColumn,
              r3 = kDefaultMaps[3].riverColumn;
    // A force is a class code, a count and an arrival turn: {"tk", 2, 3} is two units due on turn
    // 3, while a turn of 0 puts them on the map from the start. Where two players share a bank
    // they split it by rows, as in "tripoint", where one holds rows 0 to 11 and the other row 12
    // onward.
    return {
        {"bridgehead",
         0,
         14,
         5,
         40,
         2,
         0,
         {8, 10, 12},
         1,
         {{8,
           0,
           1,
           r0 + 1,
           kEnd,
           0,
           kEnd,
           120,
           40,
           {{"inf", 4, 0},
            {"tk", 3, 0},
            {"rcn", 1, 0},
            {"at", 1, 0},
            {"aty", 1, 0},
            {"zftr", 1, 0},
            {"ztb", 1, 0},
            {"tk", 2, 3},
            {"inf", 1, 3}}},
          {7,
           1,
           0,
           2,
           r0,
           0,
           kEnd,
           100,
           30,
           {{"inf", 4, 0},
            {"tk", 2, 0},
            {"at", 2, 0},
            {"aty", 1, 0},
            {"aa", 1, 0},
            {"zftr", 1, 0},
            {"frt", 1, 0},
            {"inf", 2, 4}}}}},
        {"tripoint",
         1,
         6,
         4,
         41,
         1,
         0,
         {10, 12, 15},
         1,
         {{8,
           0,
           1,
           r1 + 1,
           kEnd,
           0,
           11,
           150,
           40,
           {{"inf", 4, 0},
            {"tk", 4, 0},
            {"rcn", 1, 0},
            {"at", 2, 0},
            {"aty", 2, 0},
            {"zftr", 2, 0},
            {"ztb", 1, 0},
            {"tk", 2, 4}}},
          {23,
           1,
           0,
           2,
           r1,
           0,
           kEnd,
           160,
           45,
           {{"inf", 6, 0},
            {"tk", 4, 0},
            {"rcn", 1, 0},
            {"at", 2, 0},
            {"aty", 2, 0},
            {"ad", 1, 0},
            {"zftr", 2, 0},
            {"sdd", 1, 0},
            {"scl", 1, 0},
            {"inf", 2, 3},
            {"tk", 1, 5}}},
          {13,
           0,
           0,
           r1 + 1,
           kEnd,
           12,
           kEnd,
           100,
           30,
           {{"inf", 5, 0}, {"tk", 2, 0}, {"at", 1, 0}, {"aty", 2, 0}, {"aa", 1, 0}, {"zftr", 1, 0}, {"inf", 2, 5}}}}},
        {"coast",
         2,
         10,
         7,
         43,
         1,
         0,
         {12, 14, 16},
         1,
         {{8,
           0,
           0,
           r2 + 1,
           kEnd,
           0,
           15,
           140,
           35,
           {{"inf", 5, 0}, {"tk", 4, 0}, {"at", 2, 0}, {"aty", 2, 0}, {"aa", 1, 0}, {"zftr", 2, 0}, {"tk", 2, 4}}},
          {10,
           1,
           1,
           0,
           r2,
           0,
           15,
           180,
           50,
           {{"inf", 5, 0},
            {"tk", 4, 0},
            {"rcn", 1, 0},
            {"aty", 2, 0},
            {"zftr", 2, 0},
            {"zlb", 1, 0},
            {"sdd", 2, 0},
            {"sbb", 1, 0},
            {"inf", 3, 2},
            {"tk", 2, 3}}},
          {13,
           0,
           0,
           r2 + 1,
           kEnd,
           16,
           kEnd,
           90,
           25,
           {{"inf", 5, 0}, {"tk", 2, 0}, {"at", 2, 0}, {"aty", 1, 0}, {"ad", 1, 0}, {"zftr", 1, 0}, {"sub", 1, 0}}},
          {23,
           1,
           1,
           0,
           r2,
           16,
           kEnd,
           170,
           45,
           {{"inf", 5, 0},
            {"tk", 3, 0},
            {"at", 1, 0},
            {"aty", 2, 0},
            {"zftr", 2, 0},
            {"ztb", 1, 0},
            {"scl", 1, 0},
            {"car", 1, 0},
            {"inf", 2, 2},
            {"tk", 2, 4}}}}},
        {"steppe",
         3,
         5,
         7,
         43,
         3,
         1,
         {16, 18, 20},
         2,
         {{8,
           0,
           1,
           0,
           r3,
           0,
           kEnd,
           300,
           60,
           {{"inf", 24, 0},
            {"tk", 22, 0},
            {"rcn", 5, 0},
            {"at", 10, 0},
            {"aa", 4, 0},
            {"aty", 8, 0},
            {"ad", 3, 0},
            {"zftr", 4, 0},
            {"ztb", 3, 0},
            {"zlb", 2, 0},
            {"tk", 6, 3},
            {"inf", 4, 5}}},
          {20,
           1,
           0,
           r3 + 1,
           kEnd,
           0,
           kEnd,
           280,
           70,
           {{"inf", 30, 0},
            {"tk", 20, 0},
            {"rcn", 3, 0},
            {"at", 10, 0},
            {"aa", 3, 0},
            {"aty", 8, 0},
            {"ad", 3, 0},
            {"frt", 2, 0},
            {"zftr", 4, 0},
            {"ztb", 3, 0},
            {"zlb", 1, 0},
            {"tk", 4, 4},
            {"inf", 4, 6}}}}},
    };
}

// The month counts only in the first year itself: for a battle in month 5 of year 40, a type from
// month 12 of 39 passes and one from month 6 of 40 does not.
bool Available(const EquipmentRecord& e, int month, int year) {
    return e.firstYear < year || (e.firstYear == year && e.firstMonth <= month);
}

// The equipment ids of a class that a nation fields at a date, newest last (hidden types left out).
std::vector<int> Candidates(int nation, int cls, int month, int year) {
    // Ids are gathered in table order and nothing here sorts by date, so "newest last" holds only
    // as far as the equipment table is in date order. The scan starts at 1 because id 0 stands for
    // no equipment, as in TruckOf's result.
    std::vector<int> out;
    for (int id = 1; id < gNumEquipment; id++) {
        const EquipmentRecord& e = gEquipment[id];
        if ((e.flags & EQUIP_IN_USE) && e.equipClass == cls && EquipHasCountry(e, nation) &&
            !(e.flags & (EQUIP_NOT_FOR_PLAYERS | EQUIP_NOT_FOR_COMPUTER)) && Available(e, month, year))
            out.push_back(id);
    }
    return out;
}

// Searches from the newest truck back for one with move mode 2, falls back to the newest truck of
// whatever mode, and gives 0 when the nation has none at that date.
int TruckOf(int nation, int month, int year) {
    const auto trucks = Candidates(nation, CLASS_TRUCK, month, year);
    for (auto it = trucks.rbegin(); it != trucks.rend(); ++it)
        if (gEquipment[*it].moveMode == 2) return *it;
    return trucks.empty() ? 0 : trucks.back();
}

// This test and the next depend on the order of the class constants: the naval classes must stay
// at the end and the air classes in one unbroken run.
bool IsNaval(int cls) { return cls >= CLASS_UBOAT; }
bool IsAir(int cls) { return cls >= CLASS_FIGHTER && cls <= CLASS_AIRTRANS; }
// The terrain on which units other than ships may start and deployment hexes may lie. Aircraft use
// the same hexes, since they are placed from the land lists too.
bool LandOk(int terrain) {
    return terrain != TERRAIN_OCEAN && terrain != TERRAIN_RIVER && terrain != TERRAIN_ESCARPMENT &&
           terrain != TERRAIN_MOUNTAIN && terrain != TERRAIN_FUTURE_USE;
}

// Blank lines are dropped, so an index counts only lines with text. A file that cannot be opened
// gives an empty list, the same as an empty file, and callers test for that.
std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // The file is opened in binary mode, so a carriage return from a CRLF ending can remain
        // and has to be cut off here. This must come before the empty test, or a blank CRLF line
        // would count as text.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

// Writes at most count lines, each ended by a single line feed. A shorter list is written without
// complaint, so the caller checks the length first.
bool WriteLines(const std::string& path, const std::vector<std::string>& lines, size_t count) {
    std::string text;
    for (size_t i = 0; i < count && i < lines.size(); i++) text += lines[i] + "\n";
    return PlatWriteWholeFile(path, text.data(), text.size());
}

}  // namespace

// Returns false at the first thing that fails, leaving the globals half filled and files already
// written in place; WriteDefaultScenarios clears up the units, text and map. Sides must be 0 or 1,
// because they index the goal flags and the other side is found as 1 minus the side.
bool BuildPlannedScenario(const ScenarioPlan& plan, const std::string& dataDir) {
    const DefaultMapInfo& mapInfo = WorldMapInfo(plan.map);
    MakeWorldMap(plan.map, gGameMap);
    const int w = gGameMap.width, h = gGameMap.height;
    // The hex bits below are only ever added with OR, so the record must start from zero or marks
    // of the previous scenario would show through.
    std::memset(&gScenario, 0, sizeof gScenario);
    ScenarioRecord& s = gScenario;
    s.day = int16_t(plan.day);
    s.month = int16_t(plan.month);
    s.year = int16_t(plan.year);
    s.latitude = uint8_t(plan.latitude);
    s.startWeather = uint8_t(plan.weather);
    for (int i = 0; i < 3; i++) s.turnLimits[i] = uint8_t(plan.limits[i]);
    s.turnsPerDay = uint8_t(plan.turnsPerDay);
    // Text slot 0 holds the title, which is the first line of the strings file.
    s.nameTextIndex = 0;
    std::snprintf(s.mapName, sizeof s.mapName, "%s", mapInfo.fileName);
    // A campaign battle is hidden and its description is in separate files named with "_d", copied
    // at the end of this method. Other battles take theirs from the .ply file.
    if (plan.campaign) {
        s.hidden = 1;
        std::snprintf(s.descName, sizeof s.descName, "%s_d", plan.name);
    } else {
        std::snprintf(s.descName, sizeof s.descName, "%s", plan.name);
        s.descIsPly = 1;
    }
    // Finds the player whose rectangle holds a hex, or -1 for land outside every zone. The first
    // match wins, so if zones overlapped the earlier player would own the hex.
    auto zoneOf = [&](int x, int y) {
        for (size_t p = 0; p < plan.players.size(); p++) {
            const PlayerPlan& pp = plan.players[p];
            if (x >= pp.firstColumn && x <= std::min(pp.lastColumn, w - 1) && y >= pp.firstRow &&
                y <= std::min(pp.lastRow, h - 1))
                return int(p);
        }
        return -1;
    };
    for (size_t p = 0; p < plan.players.size(); p++) {
        const PlayerPlan& pp = plan.players[p];
        ScenarioPlayer& sp = s.players[p];
        sp.nations[0] = uint8_t(pp.nation);
        sp.side = uint8_t(pp.side);
        sp.stance = uint8_t(pp.stance);
        sp.airTransports = 2;
        sp.seaTransports = 2;
        sp.armyStrength = 10;
        // Entry 0 is the opening sum and entries 1 to 29 the steady income: the first player of
        // "bridgehead" gets 120, then 40 each turn.
        sp.prestigeIncome[0] = int16_t(pp.incomeFirst);
        for (int t = 1; t < 30; t++) sp.prestigeIncome[t] = int16_t(pp.incomePerTurn);
    }
    // Hex data: owners and nations by zone; cities are named, supply their owner and are the other side's goals.
    const auto strings = ReadLines(dataDir + "scenarios/" + plan.name + ".txt");
    // Without a first line there is no title to store, so an empty or missing strings file ends
    // the build here.
    if (strings.empty()) {
        std::fprintf(stderr, "vk_databuild: no strings for scenario %s\n", plan.name);
        return false;
    }
    int named = 0;
    // Indexed by the side that has to take the city, not by player, so allies share a single
    // brilliant goal between them.
    bool brilliant[2] = {false, false};
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const int p = zoneOf(x, y);
            const int terrain = gGameMap.hexes[y][x].terrain;
            ScenarioHex& hex = s.hexes[y][x];
            if (p < 0 || terrain == TERRAIN_OCEAN) continue;
            const PlayerPlan& pp = plan.players[size_t(p)];
            // The owner is stored as the player number plus one, which leaves 0 for hexes that
            // belong to nobody.
            hex.bits |= uint32_t(p + 1) << HEX_OWNER_SHIFT;
            // The nation is the flag the map shows: only the places worth holding carry one at the start, so the
            // terrain reads; every hex a unit takes gets the taker's flag as the battle goes on.
            if (terrain == TERRAIN_CITY || terrain == TERRAIN_PORT || terrain == TERRAIN_AIRFIELD)
                hex.bits |= uint32_t(pp.nation) | (1u << (HEX_SUPPLY_SHIFT + p));
            if (terrain == TERRAIN_AIRFIELD) hex.bits |= HEX_AIRFIELD;
            if (terrain == TERRAIN_CITY) {
                // A city is a goal for the side that does not hold it. The scan runs row by row
                // from the top, so the first city found in a side's land gets level 1 and later
                // ones level 0. A city held by side 0 therefore sets a bit counted from
                // HEX_VICTORY1_SHIFT.
                const int other = 1 - pp.side;
                // One city per side is the brilliant-victory goal, the rest are normal goals.
                const int level = brilliant[other] ? 1 : 0;
                brilliant[other] = true;
                hex.bits |= 1u << ((other == 0 ? HEX_VICTORY0_SHIFT : HEX_VICTORY1_SHIFT) + level);
                if (named + 1 < int(strings.size())) {
                    named++;
                    // The stored number is the text slot plus one, so that 0 can mean no name: the
                    // first city's name is in slot 1 and its hex holds 2.
                    hex.hexName = int16_t(named + 1);
                }
            }
        }
    // Deployment hexes: the column of each zone nearest the river. In a campaign only player 0 deploys, on the
    // three columns nearest the front, room for an army grown by purchases; a computer player's units standing
    // on its own deployment hexes would be dropped by the campaign's loading.
    if (plan.campaign) {
        const PlayerPlan& pp = plan.players[0];
        const bool east = pp.firstColumn > mapInfo.riverColumn;
        // With the river at column 20, an eastern zone starting at 21 deploys on columns 22 to 24,
        // one column back from its edge, and a western zone ending at 20 deploys on 18 to 20.
        const int first = east ? pp.firstColumn + 1 : std::min(pp.lastColumn, w - 1) - 2;
        for (int x = std::max(first, 0); x < first + 3 && x < w; x++)
            for (int y = std::max(0, pp.firstRow); y <= std::min(pp.lastRow, h - 1); y++)
                if (LandOk(gGameMap.hexes[y][x].terrain)) s.hexes[y][x].bits |= 1u << HEX_DEPLOY_SHIFT;
    }
    for (size_t p = 0; p < plan.players.size() && !plan.campaign; p++) {
        const PlayerPlan& pp = plan.players[p];
        // Outside a campaign each player gets one column, one step in from the zone's edge, and
        // every second row of it: with the river at 20 that is column 22 in the east and 19 in the
        // west. The player number is added to the shift, so each player has a bit of its own.
        const int x = pp.firstColumn > mapInfo.riverColumn ? pp.firstColumn + 1 : std::min(pp.lastColumn, w - 1) - 1;
        for (int y = std::max(0, pp.firstRow); y <= std::min(pp.lastRow, h - 1); y += 2)
            if (LandOk(gGameMap.hexes[y][x].terrain)) s.hexes[y][x].bits |= 1u << (HEX_DEPLOY_SHIFT + int(p));
    }
    // Units: nearest the river first, spread over the rows; ships on the ocean, aircraft in the air layer.
    ClearUnitTable();
    // Indexed by layer, row and column, so a map may not be larger than 45 by 40 hexes. It is
    // static and keeps its contents between calls, hence the clearing. It is shared by all
    // players, which keeps fleets drawing on the same ocean hexes from being stacked.
    static bool taken[2][40][45];
    std::memset(taken, 0, sizeof taken);
    for (size_t p = 0; p < plan.players.size(); p++) {
        const PlayerPlan& pp = plan.players[p];
        std::vector<std::pair<int, int>> land, sea;
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                const int t = gGameMap.hexes[y][x].terrain;
                const bool rows = y >= pp.firstRow && y <= pp.lastRow;
                // Every fleet sails the one coast, off its own rows of the map.
                if (rows && t == TERRAIN_OCEAN) sea.push_back({x, y});
                const bool mine = x >= pp.firstColumn && x <= pp.lastColumn && rows;
                if (!mine) continue;
                if (t == TERRAIN_OCEAN)
                    continue;
                else if (LandOk(t))
                    land.push_back({x, y});
            }
        // The front is the river column, and the distance counts columns only.
        auto frontDistance = [&](const std::pair<int, int>& a) { return std::abs(a.first - mapInfo.riverColumn); };
        std::stable_sort(land.begin(), land.end(), [&](const auto& a, const auto& b) {
            // The row adds 0, 1 or 2 to the distance, so the line is staggered instead of filling
            // one column from top to bottom: row 2 at distance 1 and row 0 at distance 3 both
            // score 3. Equal scores keep their scan order because the sort is stable, so each run
            // gives the same layout.
            const int da = frontDistance(a) + (a.second * 7 % 3), db = frontDistance(b) + (b.second * 7 % 3);
            return da < db;
        });
        // The core army on the deployment hexes, every other unit off them.
        std::vector<std::pair<int, int>> deploy, rest;
        // Splitting after the sort keeps both lists nearest the front first. The test reads this
        // player's own deployment bit, so the marks must already be set.
        for (const auto& spot : land)
            ((s.hexes[spot.second][spot.first].bits >> (HEX_DEPLOY_SHIFT + int(p))) & 1 ? deploy : rest)
                .push_back(spot);
        const int truck = TruckOf(pp.nation, plan.month, plan.year);
        int rotate = 0;
        std::vector<std::pair<Force, bool>> all;
        // The core goes first, so it has the first pick of equipment in the rotation and of free
        // hexes.
        for (const Force& f : pp.core) all.push_back({f, true});
        for (const Force& f : pp.forces) all.push_back({f, false});
        for (const auto& [f, isCore] : all) {
            const int cls = FindClassCode(f.cls);
            const auto ids = Candidates(pp.nation, cls, plan.month, plan.year);
            // A class the nation cannot field at this date fails the whole scenario instead of
            // quietly making the army smaller. It also guarantees at least one id for the
            // remainder below.
            if (ids.empty()) {
                std::fprintf(stderr, "vk_databuild: %s has no %s for nation %d\n", plan.name, f.cls, pp.nation);
                return false;
            }
            for (int n = 0; n < f.count; n++) {
                // The newest types most often, older ones beside them.
                const int id = ids[ids.size() - 1 - size_t((rotate++ % 3) % int(ids.size()))];
                const EquipmentRecord& e = gEquipment[id];
                // Aircraft have their own layer, so one may stand over a ground unit on the same
                // hex.
                const int layer = IsAir(cls) ? 1 : 0;
                // In a campaign the other units must stay off the deployment hexes; elsewhere they
                // may use all the player's land, deployment hexes included.
                const auto& spots = IsNaval(cls) ? sea : isCore ? deploy : plan.campaign ? rest : land;
                int px = -1, py = -1;
                for (const auto& [x, y] : spots)
                    if (!taken[layer][y][x]) {
                        px = x, py = y;
                        break;
                    }
                if (px < 0) {
                    std::fprintf(stderr, "vk_databuild: %s: no room for player %d\n", plan.name, int(p));
                    return false;
                }
                // Units due later take their hex now as well, so a reinforcement never shares its
                // place with a unit of the same layer set down here.
                taken[layer][py][px] = true;
                const int slot = AllocUnitSlot(int(p));
                if (slot < 0) return false;
                UnitRecord& u = gUnitTable[p][slot];
                u.ownEquipment = u.currentEquipment = uint16_t(id);
                // Only move modes 3 and 4 are given a truck, and only if the nation has one at
                // this date.
                if ((e.moveMode == 3 || e.moveMode == 4) && truck) u.organicTransport = uint16_t(truck);
                u.x = uint16_t(px);
                u.y = uint16_t(py);
                u.state = f.arrivalTurn ? 1 : 2;
                u.arrivalTurn = uint8_t(f.arrivalTurn);
                u.player = uint8_t(p);
                u.slot = int16_t(slot);
                u.side = uint8_t(pp.side);
                u.strength = u.fullStrength = 10;
                u.fuel = e.maxFuel;
                // Ammunition is kept at twice the equipment's figure, so a maximum of 6 is stored
                // as 12. The field is one byte, which limits the figure to 127.
                u.ammo = uint8_t(e.maxAmmo * 2);
                u.facing = int16_t(px > mapInfo.riverColumn ? 12 : 4);
                u.mapObject = -1;
                u.country = uint8_t(pp.nation);
                u.nameRef = int16_t(e.nameIndex);
                // Spreads experience without random numbers: the units of a force get 0, 37, 74,
                // 111, 148, 185, 22 and so on. The level is the whole hundreds, so here it is 0 or
                // 1.
                u.experience = uint16_t((n * 37) % 200);
                u.level = uint8_t(u.experience / 100);
                u.flags = isCore ? 0u : uint32_t(UNIT_SCENARIO);
            }
        }
    }
    // Strings: the title and as many city names as the map has cities, in the three languages.
    FreeScenarioText();
    for (int i = 0; i <= named; i++) {
        const int slot = AllocTextSlot(TEXT_SCENARIO, int(strings[size_t(i)].size()) + 1);
        // The title index and the hex names were fixed before these slots existed, so each line
        // must land in the slot of its own number; otherwise cities would show the wrong names.
        if (slot != i) return false;
        std::memcpy(gTextAreas[TEXT_SCENARIO].slots[slot], strings[size_t(i)].c_str(), strings[size_t(i)].size() + 1);
    }
    if (!plan.campaign) {
        const auto ply = ReadLines(dataDir + "scenarios/" + plan.name + ".ply");
        std::string description;
        // Lines are joined with single spaces into one paragraph, which is cut to the size of the
        // buffer. A missing .ply file leaves the description empty and does not stop the build.
        for (const auto& line : ply) description += (description.empty() ? "" : " ") + line;
        std::memset(gScenarioDescText, 0, sizeof gScenarioDescText);
        std::snprintf(gScenarioDescText, sizeof gScenarioDescText, "%s", description.c_str());
    }
    char path[260];
    char file[40];
    std::snprintf(file, sizeof file, "%s.scn", plan.name);
    MakeScenarioPath(file, path);
    const int32_t savedLanguage = gLanguage;
    gLanguage = 9;
    const bool saved = SaveScenario(path, !plan.campaign);
    // Put back before the result is looked at, so that a failed save does not leave the program in
    // the other language.
    gLanguage = savedLanguage;
    if (!saved) return false;
    for (const char* suffix : {".deu", ".fra"}) {
        const auto lines = ReadLines(dataDir + "scenarios/" + plan.name + suffix);
        // Translations are matched to the .txt file by position: the title, then the cities in the
        // order of the map scan. With four named cities five lines are needed; extra ones are left
        // out of the written file.
        if (lines.size() < size_t(named + 1)) {
            std::fprintf(stderr, "vk_databuild: %s%s has too few lines\n", plan.name, suffix);
            return false;
        }
        std::snprintf(file, sizeof file, "%s%s", plan.name, suffix);
        if (!WriteLines(PlatProgramFolder() + "scenario/" + file, lines, size_t(named + 1))) return false;
    }
    // A campaign battle's description in the three languages, copied byte for byte.
    for (const char* suffix : {".txt", ".deu", ".fra"}) {
        if (!plan.campaign) break;
        // Built from the name in the record, so that the files on disk match what the saved
        // scenario refers to.
        const std::string name = std::string(s.descName) + suffix;
        std::vector<uint8_t> bytes;
        if (!PlatReadWholeFile(dataDir + "scenarios/" + name, bytes) || bytes.empty() ||
            !PlatWriteWholeFile(PlatProgramFolder() + "scenario/" + name, bytes.data(), bytes.size())) {
            std::fprintf(stderr, "vk_databuild: no description %s for scenario %s\n", name.c_str(), plan.name);
            return false;
        }
    }
    return true;
}

bool WriteDefaultScenarios(const std::string& dataDir) {
    // A full copy, because each build overwrites the global map.
    const GameMap savedMap = gGameMap;
    bool ok = true;
    for (const ScenarioPlan& plan : Plans())
        if (!(ok = BuildPlannedScenario(plan, dataDir))) {
            // The first failure ends the run, and scenarios finished before it stay on disk.
            std::fprintf(stderr, "vk_databuild: scenario %s could not be built\n", plan.name);
            break;
        }
    // Runs after success and failure alike. Only the map gets its earlier contents back; units and
    // scenario text are left empty, so call this when no battle is loaded.
    ClearUnitTable();
    FreeScenarioText();
    gGameMap = savedMap;
    return ok;
}
