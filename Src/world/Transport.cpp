// Mounting, dismounting, embarking and disembarking, landing hexes and a country's transports.
#include "world/Transport.h"

#include "shell/Trace.h"
#include "world/Equipment.h"
#include "world/Hex.h"
#include "world/Hooks.h"
#include "world/Map.h"
#include "world/Move.h"
#include "world/Path.h"
#include "world/RulesPending.h"
#include "world/Scenario.h"
#include "world/Unit.h"
#include "world/Victory.h"
#include "platform/Banned.h"

// Moves units between their own equipment, an organic transport and the sea and air transports
// counted per player. Embark takes one transport from the player's count and makes it the unit's
// current equipment; Disembark returns it, sets the unit down and lets FinishUnitMove settle the
// turn. FindLandingHexes refills the shared gLandingHexes list on each call, so the list describes
// just the last unit asked about. Equipment ids index gEquipment, and 0 means none.
int16_t gLandingHexes[kMaxLandingHexes][2];
uint8_t gLandingHexCount = 0;

namespace {
// An id out of range reads record 0, so callers can use the result without a test of their own.
const EquipmentRecord& Equip(int id) { return gEquipment[id > 0 && id < kMaxEquipment ? id : 0]; }

bool IsEmbarked(const UnitRecord* u) { return u->embarkedTransport && u->currentEquipment == u->embarkedTransport; }

// Layer 0 is the surface and layer 1 the air. The first byte is the holder's player number, and 4
// or more, such as the 0xFF that FreeLayer writes, means nobody.
bool LayerFree(int x, int y, int layer) { return GetOccupancyLayer(x, y, layer)[0] >= 4; }

bool CanEnter(int equipment, int x, int y) {
    return GetMoveCost(GetHexTerrain(x, y), Equip(equipment).moveMode, gGroundCondition) != kCostImpassable;
}

bool OnMap(int x, int y) { return x >= 0 && y >= 0 && x < gGameMap.width && y < gGameMap.height && x < 45 && y < 40; }

// Leaves out the border: on a map 20 hexes wide, x runs from 1 to 18.
bool InnerHex(int x, int y) { return x > 0 && y > 0 && x < gGameMap.width - 1 && y < gGameMap.height - 1; }

void AddLandingHex(int x, int y) {
    if (gLandingHexCount >= kMaxLandingHexes) return;
    gLandingHexes[gLandingHexCount][0] = int16_t(x);
    gLandingHexes[gLandingHexCount][1] = int16_t(y);
    gLandingHexCount++;
}

// Frees the unit's mark in one layer of its hex, both halves, when the mark is its own.
void FreeLayer(const UnitRecord* u, int layer) {
    if (!OnMap(u->x, u->y)) return;
    for (MoveGridHalf& h : gMoveGrid[u->y][u->x].half) {
        uint8_t& p = layer == 1 ? h.airPlayer : h.surfacePlayer;
        uint8_t& s = layer == 1 ? h.airSlot : h.surfaceSlot;
        // The grid keeps the slot as one byte, so the unit's slot is cut to a byte before the
        // comparison. Another unit's mark stays.
        if (p == u->player && s == uint8_t(u->slot)) p = s = 0xFF;
    }
}
}  // namespace

// Makes the switch without asking whether it is allowed; CanSwitchEquipment answers that. The unit
// gets the full movement of the new equipment, whatever it had spent before.
void ChangeMount(UnitRecord* unit, int slot, bool sendMessage) {
    if (!unit || slot < 0 || slot > 3) return;
    const uint16_t ids[4] = {unit->ownEquipment, unit->organicTransport, unit->embarkedTransport,
                             unit->fourthEquipment};
    const uint16_t id = ids[slot];
    if (id == 0 || id >= kMaxEquipment) return;
    if (sendMessage) MessageChangeMount(unit, uint8_t(slot), int16_t(id));
    unit->currentEquipment = id;
    unit->movesLeft = gEquipment[id].maxMove;
    SetUnitSpritePicture(unit);
}

bool CanSwitchEquipment(const UnitRecord* unit, int slot) {
    if (!unit || slot < 0 || slot > 2) return false;
    const uint16_t ids[3] = {unit->ownEquipment, unit->organicTransport, unit->embarkedTransport};
    // The equipment in use is accepted before the turn flags are read, so this is true even for a
    // unit that has moved.
    if (ids[slot] == unit->currentEquipment) return true;
    if (unit->flags & (UNIT_MOVED | UNIT_DONE)) return false;
    // An empty slot 2 passes, because Embark picks the transport only after this check.
    if (ids[slot] == 0 && slot != 2) return false;
    if (unit->player > 3) return false;
    const ScenarioPlayer& sp = gScenario.players[unit->player];
    const EquipmentRecord& own = Equip(unit->ownEquipment);
    // Air transport needs transportable 2 or 3, an airfield of the own side and a free air layer;
    // sea transport takes any value but 0.
    if (slot == 2) {
        switch (GetHexTerrain(unit->x, unit->y)) {
            case TERRAIN_AIRFIELD:
                return sp.airTransports > 0 && IsOwnSideAirfield(unit->x, unit->y, unit->player) &&
                       (own.transportable == 2 || own.transportable == 3) && LayerFree(unit->x, unit->y, 1);
            case TERRAIN_PORT: return sp.seaTransports > 0 && own.transportable != 0;
            default: return false;
        }
    }
    // A carried unit can change only if it has somewhere to land. The call refills gLandingHexes
    // as a side effect.
    if (IsEmbarked(unit)) {
        const int c = GetUnitEquipment(unit)->equipClass;
        return (c == CLASS_AIRTRANS || c == CLASS_SEA_TRANS) && FindLandingHexes(unit);
    }
    return CanEnter(ids[slot], unit->x, unit->y);
}

bool Embark(UnitRecord* unit, bool quiet) {
    // CanSwitchEquipment also says yes to a unit already carried, so without the second test a
    // second transport would be taken from the count.
    if (!CanSwitchEquipment(unit, 2) || IsEmbarked(unit)) return false;
    const bool air = GetHexTerrain(unit->x, unit->y) == TERRAIN_AIRFIELD;
    const int country = unit->country < kCountryCount ? unit->country : 0;
    int transport = air ? gAirTransportOfCountry[country] : gSeaTransportOfCountry[country];
    // The country's table entry comes first; the search through the equipment list serves only a
    // country without one.
    if (transport <= 0) transport = FindTransport(country, unit->side, !air);
    // A country without any transport of that kind cannot embark: the unit would be left without equipment.
    if (transport <= 0 || transport >= kMaxEquipment) {
        DebugLog("Embark : no %s transport for country %d \n", air ? "air" : "sea", country);
        return false;
    }
    ScenarioPlayer& sp = gScenario.players[unit->player];
    if (air) {
        // Going by air gives up the organic transport for good; going by sea keeps it.
        unit->organicTransport = 0;
        sp.airTransports--;
    } else {
        sp.seaTransports--;
    }
    unit->embarkedTransport = uint16_t(transport);
    if (!quiet) MessageEmbark(unit);
    unit->currentEquipment = unit->embarkedTransport;
    unit->movesLeft = gEquipment[transport].maxMove;
    SetUnitSpritePicture(unit);
    return true;
}

bool FindLandingHexes(const UnitRecord* unit) {
    gLandingHexCount = 0;
    if (!unit || !IsEmbarked(unit)) return false;
    const bool airborne = Equip(unit->ownEquipment).transportable == 3;
    // Unless its own equipment has transportable 3, a unit in an air transport can leave it only
    // on an airfield, on the hex where it stands.
    if (GetUnitEquipment(unit)->equipClass == CLASS_AIRTRANS && !airborne) {
        if (GetHexTerrain(unit->x, unit->y) == TERRAIN_AIRFIELD && LayerFree(unit->x, unit->y, 0))
            AddLandingHex(unit->x, unit->y);
        return gLandingHexCount > 0;
    }
    auto consider = [&](int x, int y) {
        if (CanEnter(unit->ownEquipment, x, y) && InnerHex(x, y) && LayerFree(x, y, 0)) AddLandingHex(x, y);
    };
    for (int d : kHexNeighbourDirs) {
        int16_t nx = int16_t(unit->x), ny = int16_t(unit->y);
        if (GetNeighbourHex(d, &nx, &ny)) consider(nx, ny);
    }
    // The unit's own hex comes last. An air transport is marked in layer 1, so the surface below
    // it may still be free.
    consider(unit->x, unit->y);
    return gLandingHexCount > 0;
}

// Checks only that the unit is carried and the hex is on the map. Whether it is a legal landing
// hex is for DisembarkAtHex to test.
bool Disembark(UnitRecord* unit, int x, int y, bool quiet) {
    if (!unit) return false;
    if (!unit->embarkedTransport || !OnMap(x, y)) {
        DebugLog("Disembark : refused for [%d][%d] at %d,%d \n", unit->player, unit->slot, x, y);
        return false;
    }
    if (!quiet) MessageDisembark(unit, int16_t(x), int16_t(y));
    ScenarioPlayer& sp = gScenario.players[unit->player < 4 ? unit->player : 0];
    // The class comes from the current equipment, so the transport is returned before that is
    // reset below. The count stops at 255, where one more would wrap to 0.
    if (GetUnitEquipment(unit)->equipClass == CLASS_SEA_TRANS) {
        if (sp.seaTransports < 255) sp.seaTransports++;
        // The old mark is found through the unit's x and y, so it is freed before they change.
        FreeLayer(unit, 0);
    } else {
        if (sp.airTransports < 255) sp.airTransports++;
        FreeLayer(unit, 1);
    }
    unit->x = uint16_t(x);
    unit->y = uint16_t(y);
    unit->flags |= UNIT_DONE;
    unit->flags &= ~uint32_t(UNIT_MAY_ATTACK);
    for (MoveGridHalf& h : gMoveGrid[y][x].half) {
        h.surfacePlayer = unit->player;
        h.surfaceSlot = uint8_t(unit->slot);
    }
    unit->embarkedTransport = 0;
    unit->currentEquipment = unit->ownEquipment;
    SetUnitSpritePicture(unit);
    MoveUnitSpriteToHex(unit);
    // The end-of-move rules read the route: the landing is a route of one hex, not the last unit's move.
    gBestPath[0] = PathStep{uint16_t(x), uint16_t(y), kBackDirStart};
    // With a count of 0, FinishUnitMove spots around the unit's hex and reads entry 0 as the
    // destination.
    gBestPathCount = 0;
    FinishUnitMove(unit, true, quiet);
    // Has to follow FinishUnitMove, which sets movesLeft from the move grid.
    unit->movesLeft = 0;  // landed and done: nothing is left this turn
    BuildOccupancyGrid();
    return true;
}

bool DisembarkAtHex(UnitRecord* unit, int x, int y) {
    if (!FindLandingHexes(unit)) return false;
    for (int i = 0; i < gLandingHexCount; i++)
        if (gLandingHexes[i][0] == x && gLandingHexes[i][1] == y) return Disembark(unit, x, y, false);
    return false;
}

int FindTransport(int country, int side, bool sea) {
    const int cls = sea ? CLASS_SEA_TRANS : CLASS_AIRTRANS;
    auto lowest = [cls](int c) {
        for (int id = 1; id < kMaxEquipment; id++)
            if (gEquipment[id].equipClass == cls && EquipHasCountry(gEquipment[id], c)) return id;
        return -1;
    };
    int id = country >= 0 && country < kCountryCount ? lowest(country) : -1;
    // A country with no such transport borrows from country 10 on side 1, or country 8 on any
    // other side. If that fails too, the result is -1.
    if (id < 0) id = lowest(side == 1 ? 10 : 8);
    return id;
}

bool CanTakeOrganicTransport(int player, int slot) {
    UnitRecord* u = GetUnit(player, slot);
    if (!u) return false;
    // More than a question: a unit using other equipment is switched back to its own, and the
    // message is sent, whatever the answer.
    if (u->currentEquipment != u->ownEquipment) ChangeMount(u, 0, true);
    const int mode = Equip(u->ownEquipment).moveMode;
    return mode == 3 || mode == 4 || mode == 11;
}

bool NeedsMountChangeForHex(const UnitRecord* unit, int x, int y, int* mode) {
    if (!unit || x < 0 || y < 0 || x > 49 || y > 49) return false;
    const bool riding = unit->organicTransport && unit->currentEquipment == unit->organicTransport;
    const int cur = riding ? 1 : 0;
    const uint16_t here = gMoveGrid[y][x].half[cur].state, there = gMoveGrid[y][x].half[1 - cur].state;
    constexpr uint16_t kNo = MOVE_UNREACHED | MOVE_FRIEND;
    // True only where the present equipment cannot stop and the other can. For a mounted unit cur
    // is 1: if half 1 is unreached and half 0 is open, mode becomes 0.
    if (!(here & kNo) || (there & kNo)) return false;
    if (mode) *mode = riding ? 0 : 1;
    return true;
}

// Goes by the current equipment, so a ground unit counts as an air unit while an air transport
// carries it.
bool IsAirUnit(const UnitRecord* unit) {
    if (!unit) return false;
    const int c = GetUnitEquipment(unit)->equipClass;
    return c >= CLASS_FIGHTER && c <= CLASS_AIRTRANS;
}
