// The world part of the default data set: equipment from its text table, generated maps and the scenarios on them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct GameMap;

struct DefaultMapInfo {
    const char* fileName;
    int mapNumber;
    int width, height;
    int riverColumn;
};
constexpr int kDefaultMapCount = 4;
extern const DefaultMapInfo kDefaultMaps[kDefaultMapCount];
extern const char* const kDefaultScenarios[4];
// The default campaign's own grounds, drawn by the same painter; map index kDefaultMapCount + i in a plan.
constexpr int kCampaignMapCount = 6;
extern const DefaultMapInfo kCampaignMaps[kCampaignMapCount];
// A map of either table: the default maps first, then the campaign's.
const DefaultMapInfo& WorldMapInfo(int which);
void MakeWorldMap(int which, GameMap& out);
void MakeCampaignMap(int which, GameMap& out);
bool WriteCampaignMaps();

// A scenario as the generator lays it out: forces per player, placed nearest the front column of its map.
struct Force {
    const char* cls;
    int count;
    int arrivalTurn;  // 0: on the map from the start
};
struct PlayerPlan {
    int nation;
    int side;
    int stance;
    int firstColumn, lastColumn;  // the player's zone
    int firstRow, lastRow;
    int incomeFirst, incomePerTurn;
    std::vector<Force> forces;
    // A campaign's player 0: its core army, each unit on a deployment hex and without the scenario flag, so
    // that the first battle keeps it and later battles put the carried army in its place.
    std::vector<Force> core = {};
};
struct ScenarioPlan {
    const char* name;
    int map;  // WorldMapInfo index
    int day, month, year, latitude, weather;
    int limits[3];
    int turnsPerDay;
    std::vector<PlayerPlan> players;
    // Campaign battles stay out of the single-battle list and take their description from language files.
    bool campaign = false;
};
// Lays out, saves and writes the strings of one planned scenario into the scenario folder.
bool BuildPlannedScenario(const ScenarioPlan& plan, const std::string& dataDir);
// The default campaign's battles.
std::vector<ScenarioPlan> CampaignPlans();
bool WriteCampaignScenarios(const std::string& dataDir);
// Speaks the campaign's English opening and result texts into "<name>.raw" (raw 16-bit mono, 22050 Hz) in the
// game folder's talk folder. Without espeak-ng the voices stay silent, as a missing voice does: still true.
bool WriteCampaignVoices(const std::string& dataDir, const std::string& gameDir);

// Imports the tab-separated table into an empty equipment table (slot 0 named "None").
bool ImportDefaultEquipment(const std::string& tsvPath);
// Terrain, roads, rivers with bridges, coasts and ports, airfields and cities for one of the default maps.
void MakeDefaultMap(int which, GameMap& out);
// The blown-bridge sheet of a map: one 30 x 30 frame per bridge of its table.
std::vector<uint8_t> MakeBridgeSheet(int mapNumber);
// Writes the maps and scenarios into the game folder the data folders point at (equipment already loaded).
bool WriteDefaultMaps();
bool WriteDefaultScenarios(const std::string& dataDir);
// Everything above into a fresh game folder: "equip97.eqp" with its names, maps, scenarios and descriptions.
bool BuildWorldData(const std::string& dataDir, const std::string& gameDir);
