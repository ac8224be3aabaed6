// Placement tests per screen state and hex kind, placing a unit on the map and taking it back.
#include "world/Place.h"

#include "world/Hooks.h"
#include "shell/State.h"
#include "shell/Trace.h"
#include "world/Equipment.h"
#include "world/Hex.h"
#include "world/Map.h"
#include "world/Move.h"
#include "world/Phase.h"
#include "world/RulesPending.h"
#include "world/Scenario.h"
#include "world/Spot.h"
#include "world/Unit.h"
#include "world/Victory.h"
#include "platform/Banned.h"

uint8_t gDeployFromTurnStart = 0;

namespace {
int MapWidth() { return gGameMap.width > kMapMaxWidth ? kMapMaxWidth : gGameMap.width; }
int MapHeight() { return gGameMap.height > kMapMaxHeight ? kMapMaxHeight : gGameMap.height; }

// A supply source of the player that the player also owns.
bool IsOwnedSupplyHex(int x, int y, int player) {
    return IsSupplyHexForPlayer(x, y, player) && GetHexOwner(x, y) == player;
}

void ClearUnitMarks(const UnitRecord* u) {
    if (u->x >= kMapMaxWidth || u->y >= kMapMaxHeight) return;
    for (MoveGridHalf& h : gMoveGrid[u->y][u->x].half) {
        if (h.surfacePlayer == u->player && h.surfaceSlot == uint8_t(u->slot)) h.surfacePlayer = h.surfaceSlot = 0xFF;
        if (h.airPlayer == u->player && h.airSlot == uint8_t(u->slot)) h.airPlayer = h.airSlot = 0xFF;
    }
}
}  // namespace

bool IsHexOpenForPlacing(int x, int y, const UnitRecord* unit) {
    if (!unit) return false;
    if (x < 1 || x > MapWidth() - 2 || y < 1 || y > MapHeight() - 2) return false;
    const EquipmentRecord* e = GetUnitEquipment(unit);
    if (GetOccupancyLayer(x, y, e->medium == 1 ? 1 : 0)[0] < 4) return false;
    const int terrain = GetHexTerrain(x, y);
    const bool enterable = GetMoveCost(terrain, e->moveMode, gGroundCondition) != kCostImpassable;
    if (terrain != TERRAIN_OCEAN) return enterable;
    // A land unit that can be carried may be set down on the sea: it will be embarked.
    return enterable || (e->transportable >= 1 && e->transportable <= 3);
}

bool CanPlaceUnitAt(int x, int y, const UnitRecord* unit) {
    if (!IsHexOpenForPlacing(x, y, unit)) return false;
    if (gGameMode == STATE_EDIT_DEPLOY_HEX || gGameMode == STATE_EDIT_DEPLOY_SCEN) return true;
    const int player = unit->player;
    if (player > 3) return false;
    const int c = GetUnitEquipment(unit)->equipClass;
    if (c >= CLASS_FIGHTER && c <= CLASS_AIRTRANS && unit->currentEquipment == unit->ownEquipment)
        return GetHexTerrain(x, y) == TERRAIN_AIRFIELD && IsOwnSideAirfield(x, y, player);
    if (gGameMode == STATE_DEPLOY && gDeployFromTurnStart &&
        (GetScenarioHex(x, y)->bits >> (HEX_DEPLOY_SHIFT + player)) & 1)
        return true;
    if (IsOwnedSupplyHex(x, y, player)) return true;
    for (int d : kHexNeighbourDirs) {
        int16_t nx = int16_t(x), ny = int16_t(y);
        if (GetNeighbourHex(d, &nx, &ny) && IsOwnedSupplyHex(nx, ny, player)) return true;
    }
    return false;
}

bool PlaceUnit(int x, int y, UnitRecord* unit, bool force, bool sendMessage, bool spot) {
    if (!unit) return false;
    // Even a forced placement must land inside the grid.
    if (x < 0 || y < 0 || x >= MapWidth() || y >= MapHeight() || (!force && !CanPlaceUnitAt(x, y, unit))) {
        DebugLog("ERROR PlaceUnit Failed \n");
        return false;
    }
    unit->state = 2;
    unit->x = uint16_t(x);
    unit->y = uint16_t(y);
    PlaceUnitSprite(unit);
    if (unit->side == gViewSide)
        unit->flags |= UNIT_SPOTTED;
    else
        unit->flags &= ~uint32_t(UNIT_SPOTTED);
    const bool air = GetUnitEquipment(unit)->medium == 1;
    for (MoveGridHalf& h : gMoveGrid[y][x].half) {
        (air ? h.airPlayer : h.surfacePlayer) = unit->player;
        (air ? h.airSlot : h.surfaceSlot) = uint8_t(unit->slot);
    }
    if (spot) {
        SpotHexesAround(GetSpottingRange(unit), x, y, unit->side);
        if (gActivePlayer >= 0 && gActivePlayer <= 3) UpdateSpottedFlags(gPlayerSlots[gActivePlayer].side);
    }
    if (sendMessage) MessagePlace(int16_t(x), int16_t(y), unit, force);
    return true;
}

bool PickUpUnit(UnitRecord* unit, bool quiet) {
    if (!unit || unit->player != gActivePlayer) return false;
    // Only a unit on the map can be taken back: an empty slot would become a phantom reserve unit, and one
    // already waiting would be listed twice.
    if (unit->state < 2) {
        DebugLog("PickUpUnit : [%d][%d] is not on the map (state %d) \n", unit->player, unit->slot, unit->state);
        return false;
    }
    // The list has a row for every slot; a full one means it is damaged, and the unit must not get lost.
    if (gPlaceCount < 0 || gPlaceCount >= kPlaceTableSize) {
        DebugLog("PickUpUnit : place table full, [%d][%d] stays \n", unit->player, unit->slot);
        return false;
    }
    if (!quiet) MessagePickUpUnit(unit);
    ClearUnitMarks(unit);
    unit->embarkedTransport = 0;
    unit->currentEquipment = unit->ownEquipment;
    unit->state = 1;
    unit->x = kMapMaxWidth;
    unit->y = kMapMaxHeight;
    SetUnitSpritePicture(unit);
    DrawAllObjectsOnMap(0, 1);
    DropUnitSpriteBackground(unit);
    gPlaceTable[gPlaceCount].slot = unit->slot;
    gPlaceTable[gPlaceCount].key = 0;
    gPlaceCount++;
    return true;
}
