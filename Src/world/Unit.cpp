// The unit table: slots, creating, preparing and destroying units, the turn resets, undo and the active unit.
#include "world/Unit.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/Text.h"
#include "shell/Trace.h"
#include "world/Hooks.h"
#include "world/Equipment.h"
#include "world/Hex.h"
#include "world/Map.h"
#include "world/Move.h"
#include "world/Path.h"
#include "world/Spot.h"
#include "world/Support.h"
#include "world/Combat.h"
#include "world/CombatPending.h"
#include "shell/Loop.h"
#include "world/WorldPending.h"
#include "world/Phase.h"
#include "world/Scenario.h"
#include "world/Leader.h"
#include "world/Place.h"
#include "world/Supply.h"
#include "world/Transport.h"
#include "world/Victory.h"
#include "platform/Banned.h"

// Keeps the units of all players in one fixed table and takes them through creation, turns, moves,
// undo and destruction. Player and slot address a unit; state 0 is a free slot, 1 a unit off the
// map, 2 or more a unit on it. SetUnitActive selects a unit and saves its snapshot, FinishUnitMove
// settles flags, points, spotting and capture after an action, and AbortUnitMove returns to the
// snapshot. There is one snapshot, for the active unit, so selection has to come before the move
// it may undo.
UnitRecord gUnitTable[kMaxPlayers][kMaxUnits];
int16_t gActiveUnit = -1;
UndoSnapshot gUndoSnapshot;
uint8_t gUndoAllowed = 0;

void ClearUnitTable() {
    // The objects of the units swept away go back to the pool, or every game after this one has fewer.
    for (auto& row : gUnitTable)
        for (UnitRecord& u : row)
            if (u.state != 0 && u.mapObject >= 0) FreeMapObject(u.mapObject);
    // A zeroed record has mapObject 0, which looks like a real object number, so state has to be
    // read first.
    std::memset(gUnitTable, 0, sizeof gUnitTable);
}

// Null means only that the numbers are out of range. A free slot gives a record too, so callers
// who need a living unit must check state.
UnitRecord* GetUnit(int player, int slot) {
    if (player < 0 || player >= kMaxPlayers || slot < 0 || slot >= kMaxUnits) return nullptr;
    return &gUnitTable[player][slot];
}

// Gives a record in every case: no unit or an id out of range yields record 0.
const EquipmentRecord* GetUnitEquipment(const UnitRecord* unit) {
    if (!unit || unit->currentEquipment >= kMaxEquipment) return &gEquipment[0];
    return &gEquipment[unit->currentEquipment];
}

// Clears the slot but does not reserve it: state stays 0 until the caller sets it, and a second
// call before that returns the same slot.
int AllocUnitSlot(int player) {
    if (player < 0 || player >= kMaxPlayers) return -1;
    for (int s = 0; s < kMaxUnits; s++)
        if (gUnitTable[player][s].state == 0) {
            std::memset(&gUnitTable[player][s], 0, sizeof(UnitRecord));
            return s;
        }
    return -1;
}

// Tries the wanted slot first and falls back to the lowest free one, so the caller must use the
// returned number. Only the fallback clears the record.
int AllocUnitSlotAt(int player, int slot) {
    if (player < 0 || player >= kMaxPlayers) return -1;
    if (slot >= 0 && slot < kMaxUnits && gUnitTable[player][slot].state == 0) return slot;
    return AllocUnitSlot(player);
}

namespace {
int SideOfPlayer(int player) { return (player >= 0 && player < 4) ? gPlayerSlots[player].side : 0; }

// Reads the current equipment for the size and player, slot and facing for the object, so those
// must be set before the call. On failure mapObject keeps the -1 the callers put there.
bool GiveMapObject(UnitRecord* u) {
    int w = 0, h = 0;
    GetUnitShapeSize(u->currentEquipment, &w, &h);
    const int object = AllocMapObject(w, h);
    if (object < 0) {
        DebugMessageBox("too many objects on map \n");
        return false;
    }
    u->mapObject = int16_t(object);
    SetUnitObject(object, u->player, u->slot, u->facing);
    return true;
}
}  // namespace

// Returns the new slot or -1. The unit starts in state 1, off the map.
int CreateUnit(int player, int equipment, int listRow, bool auxiliary) {
    const int slot = AllocUnitSlot(player);
    if (slot < 0) {
        DebugMessageBox("too many units for %d \n", player);
        DebugLog("too many units for %d \n", player);
        return -1;
    }
    // Tested before anything is written, so a bad equipment id leaves the slot free.
    if (equipment < 0 || equipment >= kMaxEquipment) return -1;
    UnitRecord* u = &gUnitTable[player][slot];
    const EquipmentRecord& e = gEquipment[equipment];
    u->ownEquipment = u->currentEquipment = uint16_t(equipment);
    u->nameRef = int16_t(e.nameIndex);
    u->player = uint8_t(player);
    u->slot = int16_t(slot);
    u->side = uint8_t(SideOfPlayer(player));
    u->state = 1;
    u->strength = u->fullStrength = 10;
    u->fuel = e.maxFuel;
    // Half shots: a full load of more than 127 shots stops at the byte's top instead of wrapping to a few.
    u->ammo = uint8_t(e.maxAmmo * 2 > 255 ? 255 : e.maxAmmo * 2);
    u->country = uint8_t(LowestEquipCountry(e));
    u->mapObject = -1;
    if (!GiveMapObject(u)) return -1;
    if (listRow != -1) RecordArmyListSlot(player, listRow, slot, auxiliary);
    // This flag separates scenario units from core units: ClearUnitsForScenario does not carry
    // them over, and CountScenarioUnits counts them apart.
    if (auxiliary) u->flags |= UNIT_SCENARIO;
    return slot;
}

bool InitUnit(int player, int slot, bool keepState) {
    UnitRecord* u = GetUnit(player, slot);
    if (!u) return false;
    // Without keepState the unit is brought to full strength: 7 of 12 becomes 12, and a full
    // strength of 0 becomes 10 for both. A unit with an embarked transport starts in it.
    if (!keepState) {
        if (u->fullStrength == 0)
            u->fullStrength = u->strength = 10;
        else
            u->strength = u->fullStrength;
        u->currentEquipment = u->embarkedTransport ? u->embarkedTransport : u->ownEquipment;
    }
    const EquipmentRecord* e = GetUnitEquipment(u);
    u->player = uint8_t(player);
    u->slot = int16_t(slot);
    u->country = uint8_t(LowestEquipCountry(*e));
    u->side = uint8_t(SideOfPlayer(player));
    // A private or scenario name is kept; nameRef then points into another text table, and the
    // equipment's index would be wrong there.
    if (!(u->flags & (UNIT_PRIVATE_NAME | UNIT_SCENARIO_NAME))) u->nameRef = int16_t(e->nameIndex);
    u->mapObject = -1;
    if (!GiveMapObject(u)) return false;
    DebugLog("4 objectIx = %d hotX = %d,%d \n", u->mapObject, u->x, u->y);
    // A unit due on turn 5 is held in state 1 on turn 3, so the next line does not place it.
    if (gTurn < u->arrivalTurn) u->state = 1;
    if (u->state >= 2) PlaceUnit(u->x, u->y, u, true, false, false);
    return true;
}

void InitAllUnits() {
    // Passes keepState as true, so strength and mounts stay as they are in the table.
    for (int p = 0; p < kMaxPlayers; p++)
        for (int s = 0; s < kMaxUnits; s++)
            if (gUnitTable[p][s].state) InitUnit(p, s, true);
}

void DestroyUnit(UnitRecord* unit, bool showExplosion) {
    if (!unit) return;
    if (showExplosion) ShowUnitExplosion(unit);
    // Remembered now because the next line clears state, and state has to be 0 before
    // CountSideUnitsOnMap runs or the dying unit would still count.
    const bool wasOnMap = unit->state >= 2;
    unit->state = 0;
    FreeLeaderSlot(unit);
    if (wasOnMap) {
        // The hex it stood on is free again.
        for (int layer = 0; layer < 2; layer++) {
            uint8_t* entry = GetOccupancyLayer(unit->x, unit->y, layer);
            if (entry[0] == unit->player && entry[1] == uint8_t(unit->slot)) entry[0] = entry[1] = 0xFF;
        }
    }
    // Only a loss shown with an explosion can end the scenario. ClearUnitsForScenario passes
    // false, so sweeping a side away does not concede its hexes.
    if (showExplosion && CountSideUnitsOnMap(unit->side) == 0) {
        ConcedeVictoryHexes(unit->side);
        ShowScenarioEndPanel();
    }
    // If the active unit is the one destroyed, the selection is dropped. Otherwise its range is
    // worked out again, as the freed hex may open a way.
    if (gActiveUnit != -1) {
        UnitRecord* active = GetUnit(gActivePlayer, gActiveUnit);
        if (active == unit) {
            gActiveUnit = -1;
            RebuildOccupancy();
        } else if (active) {
            ComputeMoveRange(active, 255, 255);
        }
    }
    DrawAllObjectsOnMap(0, 1);
    FreeMapObject(unit->mapObject);
    unit->mapObject = -1;
}

void ClearUnitsForScenario(bool carryOver) {
    for (int p = 0; p < kMaxPlayers; p++)
        for (int s = 0; s < kMaxUnits; s++) {
            UnitRecord* u = &gUnitTable[p][s];
            if (!u->state) continue;
            // Carried over are units of human players without the scenario flag. They go to state
            // 1, off the map, and keep their slots.
            if (carryOver && !(u->flags & UNIT_SCENARIO) && !IsComputerPlayer(p))
                u->state = 1;
            else
                DestroyUnit(u, false);
        }
    gActiveUnit = -1;
}

void StartUnitsTurn(int player) {
    if (player < 0 || player >= kMaxPlayers || !gPlayerSlots[player].active) return;
    for (int s = 0; s < kMaxUnits; s++) {
        UnitRecord* u = &gUnitTable[player][s];
        if (u->state < 2) continue;
        u->flags &= ~(UNIT_ATTACKED | UNIT_MOVED | UNIT_DONE | UNIT_EXTRA_ATTACK_USED | UNIT_OVERRUN | UNIT_SKIPPED);
        u->flags |= UNIT_MAY_ATTACK | UNIT_MAY_ACT;
        u->movesLeft = GetUnitEquipment(u)->maxMove;
        if (gPlayerSlots[player].side == gViewSide) u->flags |= UNIT_SPOTTED;
        // Under the supply rule a unit without ammunition loses the attack it was given just
        // above.
        if (gSupplyRule && u->ammo == 0) u->flags &= ~UNIT_MAY_ATTACK;
        // Cleared here and not in EndUnitsTurn, so suppression lasts through the other players'
        // turns.
        u->suppression = 0;
        // A mounted unit begins the turn dismounted, with no message sent. ChangeMount sets
        // movesLeft again, so it gets its own equipment's movement, not the transport's from
        // above.
        if (u->organicTransport && u->currentEquipment == u->organicTransport) ChangeMount(u, 0, false);
    }
    InitSpotting(player);
}

void EndUnitsTurn(int player) {
    if (player < 0 || player >= kMaxPlayers || !gPlayerSlots[player].active) return;
    for (int s = 0; s < kMaxUnits; s++) {
        UnitRecord* u = &gUnitTable[player][s];
        if (u->state < 2) continue;
        u->timesAttacked = 0;
        // UNIT_DONE is not in this list; it stays until the player's next StartUnitsTurn.
        u->flags &= ~(UNIT_SPOTTED | UNIT_MOVED | UNIT_REACTION_USED | UNIT_ATTACKED | UNIT_EXTRA_ATTACK_USED |
                      UNIT_OVERRUN | UNIT_PLACED_NOW);
        u->flags |= UNIT_MAY_ATTACK | UNIT_MAY_ACT;
        u->movesLeft = GetUnitEquipment(u)->maxMove;
    }
}

// Settles a unit after a move, or after another action when moved is false. The moved part reads
// the route in gBestPath and the points in gMoveGrid, so both must still belong to this move. Then
// come the overrun and attack flags, the new range, capture and victory, and last a waiting
// ambush. A null unit only refreshes the display.
void FinishUnitMove(UnitRecord* unit, bool moved, bool quiet) {
    DrawAllObjectsOnMap(0, 1);
    if (unit) {
        const EquipmentRecord* e = GetUnitEquipment(unit);
        if (moved) {
            // Bridging holds only where the last move ended: on a ford or stream without a road,
            // for bridging equipment or a leader with ability 21.
            unit->flags &= ~UNIT_BRIDGING;
            const int t = GetHexTerrain(unit->x, unit->y);
            if (((e->flags & EQUIP_BRIDGING) || HasLeaderAbility(unit, 21)) &&
                (t == TERRAIN_RIVER_FORD || t == TERRAIN_STREAM) && !HexHasRoad(unit->x, unit->y))
                unit->flags |= UNIT_BRIDGING;
            unit->flags &= ~UNIT_OVERRUN;
            gMapMoved = 1;
            // Spotting along the move: aircraft look around where they end, everything else along the route.
            const int range = GetSpottingRange(unit);
            if (e->medium == 1 || gBestPathCount <= 0) {
                SpotHexesAround(range, unit->x, unit->y, unit->side);
            } else {
                // The route is stored backwards with the destination at entry 0, and the count is
                // itself an index: a count of 3 covers entries 3, 2, 1 and 0. The cap keeps the
                // first index inside the array.
                for (int i = gBestPathCount < kBestPathSize ? gBestPathCount : kBestPathSize - 1; i >= 0; i--)
                    SpotHexesAround(range, gBestPath[i].x, gBestPath[i].y, unit->side);
            }
            // Undo is offered only if the move revealed nothing; otherwise a player could look and
            // step back.
            gUndoAllowed = UpdateSpottedFlags(unit->side) ? 0 : 1;
            // Points left come from the grid at the route's destination.
            const int dx = gBestPathCount >= 0 && gBestPath[0].x < 50 ? gBestPath[0].x : unit->x;
            const int dy = gBestPathCount >= 0 && gBestPath[0].y < 50 ? gBestPath[0].y : unit->y;
            // The low byte is the points left plus one: 5 leaves 4, 1 leaves none, and 0 also
            // counts as none.
            int p = gMoveGrid[dy < 50 ? dy : 0][dx < 50 ? dx : 0].half[0].state & 0xFF;
            bool nothingLeft = p < 1;
            if (!nothingLeft) {
                if (!HasLeaderAbility(unit, 24)) {
                    unit->movesLeft = uint8_t(p - 1);
                    nothingLeft = p - 1 < 1;
                } else {
                    // With ability 24 the byte is taken as it is, unless it equals the points the
                    // unit had: 5 before and 5 in the grid gives 4, so such a move still costs a
                    // point.
                    if (unit->movesLeft == p) p--;
                    nothingLeft = p < 1;
                    unit->movesLeft = uint8_t(p < 0 ? 0 : p);
                }
            }
            if (!nothingLeft) {
                // Recon units and leaders with ability 24 may go on with the points they have
                // left. Any other unit is marked as moved even with points to spare.
                if (GetUnitClass(unit) == CLASS_RECON || HasLeaderAbility(unit, 24)) {
                    if (!(unit->flags & UNIT_DONE)) unit->flags |= UNIT_MAY_ACT;
                } else {
                    unit->flags |= UNIT_MOVED;
                    unit->flags &= ~UNIT_MAY_ACT;
                }
            } else {
                unit->movesLeft = 0;
                unit->flags |= UNIT_MOVED;
                unit->flags &= ~UNIT_MAY_ACT;
            }
        }
        // A move clears this flag above, so the branch serves calls with moved false. The overrun
        // gives the attack back and lets the unit move on if it has points. Saving the snapshot
        // here makes a later undo stop after the overrun, not before it.
        if (unit->flags & UNIT_OVERRUN) {
            if (unit->movesLeft)
                unit->flags = (unit->flags & ~UNIT_MOVED) | UNIT_MAY_ACT;
            else
                unit->flags = (unit->flags | UNIT_MOVED) & ~UNIT_MAY_ACT;
            unit->flags &= ~(UNIT_DONE | UNIT_ATTACKED);
            if (gSupplyRule && unit->ammo == 0)
                unit->flags &= ~UNIT_MAY_ATTACK;
            else
                unit->flags |= UNIT_MAY_ATTACK;
            SaveUndoSnapshot(unit);
        }
        // Having attacked and moved, the unit is done and the move cannot be undone. If the
        // snapshot already shows the attack, this step is skipped.
        if ((unit->flags & UNIT_ATTACKED) && (unit->flags & UNIT_MOVED) && !(gUndoSnapshot.flags & UNIT_ATTACKED)) {
            unit->flags |= UNIT_DONE;
            unit->flags &= ~UNIT_MAY_ATTACK;
            gUndoAllowed = 0;
        }
        if (unit->flags & UNIT_MOVED) unit->flags &= ~UNIT_MAY_ACT;
        const int cls = GetUnitClass(unit);
        // Artillery and air defence may attack or move but not move first and then attack, unless
        // the leader has ability 6.
        if ((cls == CLASS_ARTILLERY || cls == CLASS_AIR_DEFENSE) && !HasLeaderAbility(unit, 6) &&
            (unit->flags & UNIT_MOVED))
            unit->flags &= ~UNIT_MAY_ATTACK;
        // Worked out only once flags and movesLeft are final; earlier it would start from the old
        // values.
        ComputeMoveRange(unit, 255, 255);
        RefreshMapHover();
        // Taking an enemy hex may complete the side's hold at once.
        if (CaptureHex(unit) && EvaluateVictory(unit->side) != 255) {
            ShowScenarioEndPanel();
            return;
        }
        if (gAmbushed && !quiet) {
            UnitRecord* ambusher = GetUnit(gAmbusherPlayer, gAmbusherSlot);
            // The ambusher must still be on the map and able to attack. A quiet call leaves the
            // fight out.
            if (ambusher && ambusher->state >= 2 && CanAttack(ambusher, unit, 0, true, true, false)) {
                FaceEachOther(ambusher, unit);
                if (AttackUnit(unit, ambusher, 0, true, false, true, false)) {
                    UpdateMainButtons();
                    // Read again after the fight, because the moving unit may have been destroyed:
                    // DestroyUnit then sets gActiveUnit to -1 and GetUnit returns null.
                    UnitRecord* active = GetUnit(gActivePlayer, gActiveUnit);
                    if (active) ComputeMoveRange(active, 255, 255);
                }
            }
        }
    }
    UpdateMainButtons();
    DrawAllObjectsOnMap(0, 1);
    // Cleared at the end so that one ambush does not set off another fight at the next call.
    gAmbushed = 0;
}

void SaveUndoSnapshot(UnitRecord* unit) {
    // A call for a unit that is not active does nothing, so it cannot overwrite the active unit's
    // snapshot.
    if (!unit || unit != GetUnit(gActivePlayer, gActiveUnit)) return;
    // Also clears the record of a captured hex, so a capture made before this point can no longer
    // be undone.
    std::memset(&gUndoSnapshot, 0, sizeof gUndoSnapshot);
    gUndoSnapshot.objX = int16_t(GetHexCenterX(unit->x));
    gUndoSnapshot.objY = int16_t(GetHexCenterY(unit->x, unit->y));
    gUndoSnapshot.objFacing = unit->facing;
    gUndoSnapshot.currentEquipment = unit->currentEquipment;
    gUndoSnapshot.equipmentSlots[0] = unit->ownEquipment;
    gUndoSnapshot.equipmentSlots[1] = unit->organicTransport;
    gUndoSnapshot.equipmentSlots[2] = unit->embarkedTransport;
    gUndoSnapshot.x = unit->x;
    gUndoSnapshot.y = unit->y;
    gUndoSnapshot.fuel = unit->fuel;
    gUndoSnapshot.movesLeft = unit->movesLeft;
    gUndoSnapshot.entrenchLevel = unit->entrenchLevel;
    gUndoSnapshot.entrenchProgress = unit->entrenchProgress;
    gUndoSnapshot.flags = unit->flags;
}

// Writes the snapshot into the given unit without checking whose it is, so the caller must pass
// the unit it was saved for. It does not recompute the range; AbortUnitMove does.
void RestoreUndoSnapshot(UnitRecord* unit) {
    if (!unit) return;
    // The saved pictures go back first, while every object still stands where they were saved.
    RestoreObjectBackgrounds();
    unit->x = gUndoSnapshot.x;
    unit->y = gUndoSnapshot.y;
    unit->fuel = gUndoSnapshot.fuel;
    unit->entrenchLevel = gUndoSnapshot.entrenchLevel;
    unit->entrenchProgress = gUndoSnapshot.entrenchProgress;
    unit->flags = gUndoSnapshot.flags;
    unit->ownEquipment = gUndoSnapshot.equipmentSlots[0];
    unit->organicTransport = gUndoSnapshot.equipmentSlots[1];
    unit->embarkedTransport = gUndoSnapshot.equipmentSlots[2];
    unit->movesLeft = gUndoSnapshot.movesLeft;
    unit->currentEquipment = gUndoSnapshot.currentEquipment;
    unit->facing = gUndoSnapshot.objFacing;
    // The map object has its own facing, so it is set again from the restored record.
    SetUnitObject(unit->mapObject, unit->player, unit->slot, unit->facing);
    // The hex record is put back whole and its prestige is taken from the active player, never
    // below 0: with 30 in hand and 50 for the capture, 0 remains.
    if (gUndoSnapshot.captured) {
        ScenarioHex* hex = GetScenarioHex(gUndoSnapshot.capturedX, gUndoSnapshot.capturedY);
        std::memcpy(hex, gUndoSnapshot.capturedHex, sizeof(ScenarioHex));
        if (gActivePlayer >= 0 && gActivePlayer < 4) {
            uint16_t& prestige = gPrestige[gActivePlayer];
            prestige =
                prestige > gUndoSnapshot.capturePrestige ? uint16_t(prestige - gUndoSnapshot.capturePrestige) : 0;
        }
    }
}

bool AbortUnitMove(UnitRecord* unit, bool quiet) {
    if (!unit) {
        DebugLog("abort unit falied \n");
        return false;
    }
    RestoreUndoSnapshot(unit);
    CentreViewOnActiveUnit();
    ComputeMoveRange(unit, 255, 255);
    // The hex has its old owner again, so its overlay is redrawn before the objects go on top.
    if (gUndoSnapshot.captured) {
        RestoreObjectBackgrounds();
        DrawHexOverlay(gUndoSnapshot.capturedX, gUndoSnapshot.capturedY);
    }
    DrawAllObjectsOnMap(0, 1);
    // Peers and replays undo the capture from the snapshot they receive, so it goes out before the mark is cleared.
    if (!quiet) MessageAbortMove(unit->player, unit->slot, gUndoSnapshot);
    gUndoSnapshot.captured = 0;
    gMapMoved = 1;
    // An undo can be used once; the next needs a new move that FinishUnitMove allows to be undone.
    gUndoAllowed = 0;
    return true;
}

bool SetUnitActive(int player, int slot, bool quiet) {
    if (player != gActivePlayer || slot == -1 || !GetUnit(player, slot)) {
        DebugLog("SetUnitActive FAILED for unit[%d][%d] \n", player, slot);
        return false;
    }
    if (!quiet) MessageSetActiveUnit(player, slot);
    gActiveUnit = int16_t(slot);
    UnitRecord* u = GetUnit(player, slot);
    // gActiveUnit must be set before this, because SaveUndoSnapshot ignores any unit but the
    // active one.
    SaveUndoSnapshot(u);
    ComputeMoveRange(u, 255, 255);
    // The view follows human players on the viewing side only, so a computer's or opponent's
    // selection does not move it.
    if (!IsComputerPlayer(player) && gPlayerSlots[player].side == gViewSide) CentreViewOnActiveUnit();
    DrawAllObjectsOnMap(0, 1);
    // Nothing has moved since the snapshot, so there is nothing to undo yet.
    gUndoAllowed = 0;
    return true;
}

namespace {
bool CanBeSelected(const UnitRecord& u) {
    return u.state >= 2 && (u.flags & UNIT_MAY_ACT) && !(u.flags & UNIT_SKIPPED);
}
}  // namespace

int SelectNextUnit() {
    if (gActivePlayer < 0 || gActivePlayer >= kMaxPlayers) return -1;
    // With nothing selected the walk starts at 99, and 99 itself is a candidate too, examined last.
    const bool noneSelected = gActiveUnit < 0 || gActiveUnit >= kMaxUnits;
    if (noneSelected) gActiveUnit = 99;
    const int start = gActiveUnit;
    // Goes upward and wraps at the table's end: from slot 4 it tests 5, 6 and so on, then 0 to 3.
    // The selected unit is not tested, and the result is a slot number that SetUnitActive still
    // has to select.
    for (int s = (start + 1) % kMaxUnits; s != start; s = (s + 1) % kMaxUnits)
        if (CanBeSelected(gUnitTable[gActivePlayer][s])) return s;
    if (noneSelected && CanBeSelected(gUnitTable[gActivePlayer][start])) return start;
    return -1;
}

int SelectPreviousUnit() {
    if (gActivePlayer < 0 || gActivePlayer >= kMaxPlayers) return -1;
    const bool noneSelected = gActiveUnit < 0 || gActiveUnit >= kMaxUnits;
    if (noneSelected) gActiveUnit = 99;
    const int start = gActiveUnit;
    // Adding kMaxUnits - 1 steps back by one without a negative remainder: slot 0 leads to the
    // last slot.
    for (int s = (start + kMaxUnits - 1) % kMaxUnits; s != start; s = (s + kMaxUnits - 1) % kMaxUnits)
        if (CanBeSelected(gUnitTable[gActivePlayer][s])) return s;
    if (noneSelected && CanBeSelected(gUnitTable[gActivePlayer][start])) return start;
    // With no candidate found, the selection itself is dropped, even if a unit was selected
    // before.
    gActiveUnit = -1;
    return -1;
}

// Leaves the active unit out: the question is whether another unit still waits for orders.
bool HasUnitWithOrders() {
    if (gActivePlayer < 0 || gActivePlayer >= kMaxPlayers) return false;
    for (int s = 0; s < kMaxUnits; s++)
        if (s != gActiveUnit && CanBeSelected(gUnitTable[gActivePlayer][s])) return true;
    return false;
}

// Counts units off the map as well as on it. Either pointer may be null if that number is not
// wanted.
void CountScenarioUnits(int player, int* core, int* scenario) {
    int c = 0, a = 0;
    if (player >= 0 && player < kMaxPlayers)
        for (const UnitRecord& u : gUnitTable[player])
            if (u.state) (u.flags & UNIT_SCENARIO) ? a++ : c++;
    if (core) *core = c;
    if (scenario) *scenario = a;
}

// Counts only units on the map and only for active players, which is how DestroyUnit learns that a
// side has nothing left.
int CountSideUnitsOnMap(int side) {
    int n = 0;
    for (int p = 0; p < kMaxPlayers; p++) {
        if (!gPlayerSlots[p].active || gPlayerSlots[p].side != side) continue;
        for (const UnitRecord& u : gUnitTable[p])
            if (u.state >= 2) n++;
    }
    return n;
}

// Any state but 0 counts, so units waiting off the map are included.
int CountPlayerUnits(int player) {
    int n = 0;
    if (player >= 0 && player < kMaxPlayers)
        for (const UnitRecord& u : gUnitTable[player])
            if (u.state) n++;
    return n;
}

int CountAllUnits() {
    int n = 0;
    for (int p = 0; p < kMaxPlayers; p++) n += CountPlayerUnits(p);
    return n;
}

// The flags tell which table nameRef points into: private names first, then scenario texts, then
// equipment names. The string belongs to that table, and a private one is freed when
// SetPrivateUnitName replaces it, so do not keep the pointer.
const char* GetUnitName(const UnitRecord* unit) {
    if (!unit) return "";
    if (unit->flags & UNIT_PRIVATE_NAME) return GetText(TEXT_UNITNAMES, unit->nameRef);
    if (unit->flags & UNIT_SCENARIO_NAME) return GetText(TEXT_SCENARIO, unit->nameRef);
    if (unit->nameRef < 0 || unit->nameRef >= 1000 || !gEquipmentNames[unit->nameRef]) return "";
    return gEquipmentNames[unit->nameRef];
}

bool SetPrivateUnitName(UnitRecord* unit, const char* name) {
    if (!unit || !name) return false;
    char** slots = gTextAreas[TEXT_UNITNAMES].slots;
    int slot = -1;
    if ((unit->flags & UNIT_PRIVATE_NAME) && unit->nameRef >= 0 && unit->nameRef < kTextSlots) {
        // The slot may hold a shorter string, or none: it gets a whole name's block.
        char* block = static_cast<char*>(TrackedCalloc(kUnitNameLength + 1, 1, __LINE__, "Unit"));
        if (!block) return false;
        slot = unit->nameRef;
        std::free(slots[slot]);
        slots[slot] = block;
    } else {
        slot = AllocTextSlot(TEXT_UNITNAMES, kUnitNameLength + 1);
        if (slot < 0) return false;
    }
    // Cuts a name longer than kUnitNameLength. The old block is gone by now, so name must not
    // point at the unit's own stored name.
    std::snprintf(slots[slot], kUnitNameLength + 1, "%s", name);
    unit->nameRef = int16_t(slot);
    unit->flags |= UNIT_PRIVATE_NAME;
    return true;
}

namespace {
// Null means no equipment, while an empty string means equipment without a name.
// GetUnitSlotEquipmentName passes the difference on; GetUnitEquipmentName turns both into an empty
// string.
const char* EquipmentName(int id) {
    if (id <= 0 || id >= kMaxEquipment) return nullptr;
    const int n = gEquipment[id].nameIndex;
    return (n < 1000 && gEquipmentNames[n]) ? gEquipmentNames[n] : "";
}
}  // namespace

const char* GetUnitEquipmentName(const UnitRecord* unit) {
    const char* s = unit ? EquipmentName(unit->currentEquipment) : nullptr;
    return s ? s : "";
}

const char* GetUnitSlotEquipmentName(const UnitRecord* unit, int slot) {
    if (!unit) return nullptr;
    switch (slot) {
        case 0: return EquipmentName(unit->ownEquipment);
        case 1: return EquipmentName(unit->organicTransport);
        case 2: return EquipmentName(unit->embarkedTransport);
        default: return nullptr;
    }
}

const char* GetClassName(const EquipmentRecord* equipment) {
    // The class names stand in a row from text 133, so class 3 reads text 136.
    return equipment ? GetText(TEXT_GUI, 133 + equipment->equipClass) : "";
}

// Goes by the own equipment, so a unit keeps its class while mounted or carried. The class of what
// it is using now comes through GetUnitEquipment.
int GetUnitClass(const UnitRecord* unit) {
    if (!unit || unit->ownEquipment >= kMaxEquipment) return 0;
    return gEquipment[unit->ownEquipment].equipClass;
}

// Tested in slot order, so if two slots hold the same id the lower one wins. 3 is the answer for
// anything else, a null unit included.
int GetCurrentEquipmentSlot(const UnitRecord* unit) {
    if (!unit) return 3;
    if (unit->currentEquipment == unit->ownEquipment) return 0;
    if (unit->currentEquipment == unit->organicTransport) return 1;
    if (unit->currentEquipment == unit->embarkedTransport) return 2;
    return 3;
}

// Compares player and slot, not addresses, so a copy of a record matches the unit it was taken
// from. Two null pointers are not the same unit.
bool IsSameUnit(const UnitRecord* a, const UnitRecord* b) {
    return a && b && a->player == b->player && a->slot == b->slot;
}
