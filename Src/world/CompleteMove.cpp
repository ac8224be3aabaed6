// Complete moves. The animation belongs to the view and is reached through the rules' hooks; headless a move
// completes at once and the same rules run in the same order.
#include "world/CompleteMove.h"

#include "platform/Clock.h"
#include "shell/Gui.h"
#include "shell/Hooks.h"
#include "shell/Init.h"
#include "shell/Loop.h"
#include "shell/Trace.h"
#include "world/Equipment.h"
#include "world/Hooks.h"
#include "world/Move.h"
#include "world/Path.h"
#include "world/Phase.h"
#include "world/RulesPending.h"
#include "world/Scenario.h"
#include "world/Support.h"
#include "world/Unit.h"
#include "world/Weather.h"
#include "platform/Banned.h"

uint8_t gSkipMoveAnimation = 0;
uint32_t gFrameTime = 0;

namespace {
// Activates the unit's object unless it already animates; true when this call activated it.
bool ActivateUnitObject(const UnitRecord* unit) {
    if (unit->mapObject < 0 || IsObjectActive(unit->mapObject)) return false;
    return AddActiveObject(unit->mapObject, false);
}

void DeactivateIfOurs(const UnitRecord* unit, bool activated) {
    if (activated) RemoveActiveObject(unit->mapObject);
}

// The record the caller passed may be a combat copy: it follows the real unit.
void TakeRealPosition(UnitRecord* unit) {
    if (const UnitRecord* real = GetUnit(unit->player, unit->slot)) {
        unit->x = real->x;
        unit->y = real->y;
    }
}

void RecomputeSelectedRange() {
    if (UnitRecord* active = GetUnit(gActivePlayer, gActiveUnit)) ComputeMoveRange(active, 255, 255);
}

void Select(const UnitRecord* unit) {
    if (gActiveUnit != unit->slot) gActiveUnit = unit->slot;
}

void ReactAtSelected() {
    if (UnitRecord* active = GetUnit(gActivePlayer, gActiveUnit)) ReactionFire(active);
}

// The end both complete moves share: the end-of-move rules, the redraw, then reaction fire; false when the move
// cost the unit its place on the map.
bool EndCompleteMove(UnitRecord* unit, bool activated, bool quiet) {
    TakeRealPosition(unit);
    FinishUnitMove(unit, true, quiet);
    if (unit->state < 2) {
        DeactivateIfOurs(unit, activated);
        return false;
    }
    TakeRealPosition(unit);
    DeactivateIfOurs(unit, activated);
    gMapMoved = 1;
    RecomputeSelectedRange();
    DrawAllObjectsOnMap(0, 1);
    if (!quiet) ReactAtSelected();
    return true;
}

void TraceAllUnitsAndEnd() {
    for (int p = 0; p < kMaxPlayers; p++) {
        DebugLog("------------------------------\n");
        DebugLog("------------------------------\n");
        for (int s = 0; s < kMaxUnits; s++) {
            const UnitRecord& u = gUnitTable[p][s];
            if (u.state >= 2) DebugLog("Unit[%d][%d] %s at %d,%d \n", p, s, GetUnitName(&u), u.x, u.y);
        }
    }
    DebugLog("MoveUnit function failed \n");
    ExitError("MoveUnit function failed \n");
}
}  // namespace

int MoveUnitDirect(UnitRecord* unit, int x, int y) {
    if (!unit) return 0;
    const bool activated = ActivateUnitObject(unit);
    MoveUnit(unit->player, unit->slot, x, y, true, true);
    gTankIsMoving = 1;
    if (unit->mapObject >= 0) ClearObjectSaved(unit->mapObject);
    for (;;) {
        gTankIsMoving = StepMovePaths();
        if (!gTankIsMoving) break;
        WaitMilliseconds(15, false);
        gFrameTime = PlatTime();
    }
    gTankIsMoving = 0;
    TakeRealPosition(unit);
    unit->entrenchLevel = 0;
    unit->entrenchProgress = 0;
    DeactivateIfOurs(unit, activated);
    if (GetUnit(gActivePlayer, gActiveUnit)) {
        RecomputeSelectedRange();
        gMapMoved = 1;
        DrawAllObjectsOnMap(0, 1);
    }
    return unit->x == x && unit->y == y;
}

int MoveUnitComplete(UnitRecord* unit, int x, int y, bool quiet) {
    gMoveDebug = 0;
    if (!unit) return 0;
    if (unit->x == x && unit->y == y) return 1;
    Select(unit);
    SaveUndoSnapshot(unit);
    gUndoAllowed = 1;
    if (!MoveUnit(unit->player, unit->slot, x, y, false, true)) {
        if (!quiet) return 0;
        // A received or replayed move was legal on the machine that made it: look again, loudly.
        gMoveDebug = 1;
        DebugLog("Failed Move Unit Once %d \n", gPathResult);
        DebugLog("%s %s \n", GetUnitName(unit), GetUnitEquipmentName(unit));
        DebugLog("Unit is at %d,%d and wants to go to %d,%d \n", unit->x, unit->y, x, y);
        DebugLog("The Weather is sky = %d storm = %d \n", gWeather, int(gBadWeatherKind));
        DebugLog("Fuel = %d \n", unit->fuel);
        DebugLog("LeaderIx = %d \n", unit->LeaderIx);
        if (!SetUnitActive(unit->player, unit->slot, true)) {
            DebugLog("Could NOT set this unit active unit = %d,%d \n", unit->player, unit->slot);
            TraceAllUnitsAndEnd();
        }
        SaveUndoSnapshot(unit);
        gUndoAllowed = 1;
        if (!MoveUnit(unit->player, unit->slot, x, y, false, true)) TraceAllUnitsAndEnd();
    }
    const bool activated = ActivateUnitObject(unit);
    if (!quiet) MessageMoveUnit(unit->player, unit->slot, x, y);
    gTankIsMoving = 1;
    if (unit->mapObject >= 0) ClearObjectSaved(unit->mapObject);
    const UnitRecord* real = GetUnit(unit->player, unit->slot);
    const int sound = GetUnitEquipment(real)->moveSound + 1000;
    bool soundPlayed = false;
    if ((real->flags & UNIT_SPOTTED) || !gFogOfWar) {
        PlaySoundEffect(sound);
        soundPlayed = true;
    }
    gSkipMoveAnimation = 0;
    for (;;) {
        gTankIsMoving = StepMovePaths();
        if (!gTankIsMoving) break;
        if (gSkipMoveAnimation) {
            // The stepping puts every running sprite at its path's end in this call.
            StepMovePaths();
            break;
        }
        PumpMessagesAndDraw();
        gFrameTime = PlatTime();
        if (!soundPlayed && (real->flags & UNIT_SPOTTED)) {
            PlaySoundEffect(sound);
            soundPlayed = true;
        }
    }
    gTankIsMoving = 0;
    if (!EndCompleteMove(unit, activated, quiet)) return 0;
    gMoveDebug = 0;
    return 1;
}

int MoveUnitCompleteNoShow(UnitRecord* unit, int x, int y, bool quiet) {
    if (!unit) return 0;
    if (unit->x == x && unit->y == y) {
        DebugLog("pUnit is already there \n");
        return 1;
    }
    Select(unit);
    const bool activated = ActivateUnitObject(unit);
    SaveUndoSnapshot(unit);
    gUndoAllowed = 1;
    if (!MoveUnit(unit->player, unit->slot, x, y, false, true)) {
        DebugLog("MoveUnit function failed already there \n");
        DeactivateIfOurs(unit, activated);
        return 0;
    }
    return EndCompleteMove(unit, activated, quiet);
}
