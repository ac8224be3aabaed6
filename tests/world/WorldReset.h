// The one start of every rule, combat and world test and of the benchmarks: empty world tables with the switches
// a new game has, and one way to make a fixture equipment record.
#pragma once

#include <cstring>

#include "world/Equipment.h"
#include "world/Leader.h"
#include "world/Map.h"
#include "world/Move.h"
#include "world/Phase.h"
#include "world/Scenario.h"
#include "world/Spot.h"
#include "world/Supply.h"
#include "world/Unit.h"
#include "world/Weather.h"
#include "world/WorldPending.h"

// A record in use of a class, move mode, medium and move allowance (their order in the record), with six rounds
// of ammunition and range 1, on sale from January 1939; the fixtures set what their cases need.
inline EquipmentRecord FixtureEquipment(int equipClass, int moveMode, int medium, int maxMove) {
    EquipmentRecord e = {};
    e.equipClass = uint8_t(equipClass);
    e.moveMode = uint8_t(moveMode);
    e.medium = uint8_t(medium);
    e.maxMove = uint8_t(maxMove);
    e.maxAmmo = 6;
    e.gunRange = 1;
    e.firstMonth = 1;
    e.firstYear = 39;
    e.flags = EQUIP_IN_USE;
    return e;
}

// No units, players, equipment, map, scenario, leaders or prestige; no active player or unit, turn 0, no network
// game; the supply, weather and fog-of-war rules on; not a campaign; fair weather on dry ground.
inline void ResetWorld() {
    ClearUnitTable();
    ClearPlayerSlots();
    ClearMoveGrid();
    std::memset(gEquipment, 0, sizeof gEquipment);
    gNumEquipment = 0;
    std::memset(&gGameMap, 0, sizeof gGameMap);
    std::memset(&gScenario, 0, sizeof gScenario);
    std::memset(gLeaderSlots, 0, sizeof gLeaderSlots);
    std::memset(gPrestige, 0, sizeof gPrestige);
    gActivePlayer = -1;
    gActiveUnit = -1;
    gTurn = 0;
    gNetworkGame = 0;
    gLocalPlayer = 0xFF;
    gSupplyRule = 1;
    gWeatherRule = 1;
    gFogOfWar = 1;
    gIsCampaign = 0;
    gWeather = 0;
    gGroundCondition = 0;
}
