// Unit icon sheets of the data set: nine facings of a top-down silhouette per icon name of the equipment.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct UnitIconEntry {
    std::string icon;     // sheet name without ".shp", lower case
    std::string country;  // country code of the equipment table ("germany", "uk", ...), empty for neutral
    std::string cls;      // class code ("tk", "inf", "zftr", ...)
    std::string name;     // equipment name, which tells variants of one class apart
    int move = 0;         // movement points: a gun that moves itself is self-propelled
};

// The nine facing frames (0 south, 4 east, 8 north), 60 x 50 each, hot spot at the top-left corner, transparent
// (skipped) round the silhouette.
std::vector<uint8_t> BuildUnitIconSheet(const UnitIconEntry& entry);

// One "<icon>.shp" per icon name of the equipment table, plus the fallback icons and "bridg"; false when the table
// cannot be read.
bool AddUnitIconSheets(const std::string& equipmentTsv, std::map<std::string, std::vector<uint8_t>>& archive);
