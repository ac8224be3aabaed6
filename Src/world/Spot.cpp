// Spotting and fog of war: per-side seen bits of the scenario hexes and the visibility flag of the units.
#include "world/Spot.h"

#include "shell/Hooks.h"
#include "world/CombatPending.h"
#include "world/Equipment.h"
#include "world/Hooks.h"
#include "world/Hex.h"
#include "world/Map.h"
#include "world/WorldPending.h"
#include "world/Phase.h"
#include "world/Scenario.h"
#include "world/Unit.h"
#include "world/Victory.h"
#include "world/Weather.h"
#include "world/Leader.h"
#include "platform/Banned.h"

// The fog-of-war rule option, on unless an editor turns it off.
uint8_t gFogOfWar = 1;

namespace {
constexpr int kWeatherCloudy = 1, kWeatherRain = 2, kWeatherSnow = 3;

// Loops here index gScenario.hexes with these bounds, so a map that claims to be larger is cut to
// the fixed limits.
int MapWidth() { return gGameMap.width < kMapMaxWidth ? gGameMap.width : kMapMaxWidth; }
int MapHeight() { return gGameMap.height < kMapMaxHeight ? gGameMap.height : kMapMaxHeight; }
bool OnMap(int x, int y) { return x >= 0 && y >= 0 && x < MapWidth() && y < MapHeight(); }

// Player slot that the next CycleSpottingPreview call will show; it keeps its value between calls.
int sPreviewPlayer = 0;
}  // namespace

// Each side has one seen bit in the hex word: bit 12 for side 0 and bit 13 for side 1. A hex off
// the map or another side number counts as unseen.
bool IsHexSeenBy(int x, int y, int side) {
    if (!OnMap(x, y) || side < 0 || side > 1) return false;
    return (gScenario.hexes[y][x].bits >> (HEX_SEEN_SHIFT + side)) & 1;
}

// The clipped box only narrows the search and the hex distance then trims its corners. With range
// 2 at x = 1 the columns run from 0 to 3. Old seen bits are not cleared here; InitSpotting does
// that before it calls this.
void SpotHexesAround(int range, int x, int y, int side) {
    if (side < 0 || side > 1) return;
    const int x0 = x - range < 0 ? 0 : x - range;
    const int x1 = x + range > MapWidth() - 1 ? MapWidth() - 1 : x + range;
    const int y0 = y - range < 0 ? 0 : y - range;
    const int y1 = y + range > MapHeight() - 1 ? MapHeight() - 1 : y + range;
    for (int cx = x0; cx <= x1; cx++)
        for (int cy = y0; cy <= y1; cy++)
            if (GetHexDistance(x, y, cx, cy) <= range) MarkHexSpotted(cx, cy, side);
}

// Leader bonuses are added before the weather cut, so they shrink with it. A ground unit with
// range 3 and ability 3 has 5, and 5 / 2 = 2 in rain; an aircraft in rain drops to 1 whatever its
// bonuses. Clouds halve aircraft only, and the result is at least 1.
int GetSpottingRange(const UnitRecord* unit) {
    if (!unit) return 1;
    const EquipmentRecord* e = GetUnitEquipment(unit);
    int r = e->spotRange;
    if (HasLeaderAbility(unit, 3)) r += 2;
    if (HasLeaderAbility(unit, 23)) r += 1;
    if (gWeatherRule) {
        const bool air = e->equipClass >= CLASS_FIGHTER && e->equipClass <= CLASS_AIRTRANS;
        const bool wet = gWeather == kWeatherRain || gWeather == kWeatherSnow;
        if (air && gWeather == kWeatherCloudy)
            r /= 2;
        else if (air && wet)
            r = 1;
        else if (!air && wet)
            r /= 2;
    }
    return r < 1 ? 1 : r;
}

// Reads the seen bits, so these must be up to date first. The side passed in is the one that
// watches: the flags of its opponents' units are rewritten. Only a change from hidden to spotted
// is reported; a unit lost from sight is cleared silently.
bool UpdateSpottedFlags(int side) {
    bool newly = false;
    for (int p = 0; p < kMaxPlayers; p++) {
        if (!gPlayerSlots[p].active || gPlayerSlots[p].side == side) continue;
        for (int s = 0; s < kMaxUnits; s++) {
            UnitRecord& u = gUnitTable[p][s];
            if (u.state < 2) continue;
            if (IsHexSeenBy(u.x, u.y, u.side == 0 ? 1 : 0)) {
                if (!(u.flags & UNIT_SPOTTED)) newly = true;
                u.flags |= UNIT_SPOTTED;
            } else {
                u.flags &= ~uint32_t(UNIT_SPOTTED);
            }
        }
    }
    return newly;
}

// Rebuilds the sight of the player's whole side, allies included, in a fixed order: clear the
// side's bits, mark around its places, mark around its units, then refresh the enemy flags from
// the result.
void InitSpotting(int player) {
    if (player < 0 || player >= kMaxPlayers || !gPlayerSlots[player].active) return;
    const int side = gPlayerSlots[player].side;
    // Only two seen bits exist. Side 2 would shift to bit 14, which is HEX_AIRFIELD, and the
    // clearing loop would wipe it.
    if (side > 1) return;
    const uint32_t seen = 1u << (HEX_SEEN_SHIFT + side);
    for (int y = 0; y < MapHeight(); y++)
        for (int x = 0; x < MapWidth(); x++) gScenario.hexes[y][x].bits &= ~seen;
    // Owned towns, airfields and ports see themselves and their neighbours.
    for (int y = 0; y < MapHeight(); y++) {
        for (int x = 0; x < MapWidth(); x++) {
            const int owner = GetHexOwner(x, y);
            // A negative owner has to be ruled out before it is used as an index.
            if (owner < 0 || gPlayerSlots[owner].side != side) continue;
            const int terrain = GetHexTerrain(x, y);
            if (terrain != TERRAIN_CITY && terrain != TERRAIN_AIRFIELD && terrain != TERRAIN_PORT) continue;
            MarkHexSpotted(x, y, side);
            for (int d : kHexNeighbourDirs) {
                // The coordinates are passed by pointer, so each direction starts again from the
                // centre hex.
                int16_t nx = int16_t(x), ny = int16_t(y);
                if (GetNeighbourHex(d, &nx, &ny) && OnMap(nx, ny)) MarkHexSpotted(nx, ny, side);
            }
        }
    }
    for (int p = 0; p < kMaxPlayers; p++) {
        if (!gPlayerSlots[p].active || gPlayerSlots[p].side != side) continue;
        for (int s = 0; s < kMaxUnits; s++) {
            const UnitRecord& u = gUnitTable[p][s];
            if (u.state < 2 || !OnMap(u.x, u.y)) continue;
            SpotHexesAround(GetSpottingRange(&u), u.x, u.y, u.side);
        }
    }
    UpdateSpottedFlags(side);
}

// Relies on the flag left by the last UpdateSpottedFlags and does not look at the hex bits itself.
bool IsUnitVisible(const UnitRecord* unit) {
    if (!unit) return false;
    return !gFogOfWar || unit->side == gViewSide || (unit->flags & UNIT_SPOTTED);
}

// Works on the live seen bits and unit flags, since it calls InitSpotting for the player shown.
void CycleSpottingPreview() {
    const int player = sPreviewPlayer;
    InitSpotting(player);
    if (player >= 0 && player < kMaxPlayers) ShadeUnseenHexes(gPlayerSlots[player].side);
    RedrawAll(true);
    sPreviewPlayer = player + 1;
    // The first inactive slot ends the round: with slots 0 and 1 active and 2 inactive the order
    // is 0, 1, 0.
    if (sPreviewPlayer > 3 || !gPlayerSlots[sPreviewPlayer].active) sPreviewPlayer = 0;
}
