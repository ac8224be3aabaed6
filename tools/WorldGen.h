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
