// Data-set pictures of the map sprites' effects: unit plates and marks, firing flashes and explosions.
#pragma once

#include <cstdint>
#include <vector>

// The frames of "unitfire.shp", "explode.shp" and "unitinfo.shp", in sheet order.
std::vector<std::vector<uint8_t>> UnitFireFrames();
std::vector<std::vector<uint8_t>> ExplodeFrames();
std::vector<std::vector<uint8_t>> UnitInfoFrames();
