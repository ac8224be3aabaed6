// Thin stand-ins for the routines of other modules that movement and combat call, until those modules land
// (each goes when its real routine is written, so a twin is a link error, never a silent choice); none of them
// draws from the dice.
#include "world/CombatPending.h"

#include "world/Move.h"
#include "world/Path.h"
#include "world/Unit.h"
#include "world/Victory.h"
#include "platform/Banned.h"

void RecordCareerLevel(int, int) {}
// The move animation stand-in places the unit at once: the rule's result is the same with or without pictures.
int MoveUnitDirect(UnitRecord* unit, int x, int y) {
    if (!unit) return 0;
    MoveUnit(unit->player, unit->slot, x, y, true, false);
    return unit->x == x && unit->y == y;
}
void TurnToFace(UnitRecord*, UnitRecord*) {}
void FaceEachOther(UnitRecord*, UnitRecord*) {}
int FindFreeMovePath() { return 0; }
void BuildUnitMovePath(UnitRecord*, int) {}
bool CentreViewOnTwoObjects(UnitRecord*, UnitRecord*) { return false; }
void ShowCombatPreview(UnitRecord*, UnitRecord*, int, int) {}
void SetMapLayer(int) {}
void DrawHexOverlay(int, int) {}
int gObjectBackgroundRestores = 0;
int gMapHoverRefreshes = 0;
void RestoreObjectBackgrounds() { gObjectBackgroundRestores++; }
void RefreshMapHover() { gMapHoverRefreshes++; }
void ShadeUnseenHexes(int) {}
void MessageAttack(UnitRecord*, UnitRecord*, int, int, int32_t, int) {}
