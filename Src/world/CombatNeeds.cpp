// Thin stand-ins for the routines of other modules that movement and combat call. Each is weak, so the real
// one replaces it when its module is linked; none of them draws from the dice.
#include "world/CombatNeeds.h"

#include "world/Move.h"
#include "world/Path.h"
#include "world/Unit.h"
#include "platform/Banned.h"

#define VK_PLACEHOLDER __attribute__((weak))

VK_PLACEHOLDER void RecordCareerLevel(int, int) {}
// The move animation stand-in places the unit at once: the rule's result is the same with or without pictures.
VK_PLACEHOLDER int MoveUnitDirect(UnitRecord* unit, int x, int y) {
    if (!unit) return 0;
    MoveUnit(unit->player, unit->slot, x, y, true, false);
    return unit->x == x && unit->y == y;
}
VK_PLACEHOLDER void TurnToFace(UnitRecord*, UnitRecord*) {}
VK_PLACEHOLDER void FaceEachOther(UnitRecord*, UnitRecord*) {}
VK_PLACEHOLDER int FindFreeMovePath() { return 0; }
VK_PLACEHOLDER void BuildUnitMovePath(UnitRecord*, int) {}
VK_PLACEHOLDER bool CentreViewOnTwoObjects(UnitRecord*, UnitRecord*) { return false; }
VK_PLACEHOLDER void AnimateUnitFiring(UnitRecord*) {}
VK_PLACEHOLDER void ShowCombatPreview(UnitRecord*, UnitRecord*, int, int) {}
VK_PLACEHOLDER void SetMapLayer(int) {}
VK_PLACEHOLDER void DrawHexOverlay(int, int) {}
VK_PLACEHOLDER void RestoreObjectBackgrounds() {}
VK_PLACEHOLDER void ShadeUnseenHexes(int) {}
VK_PLACEHOLDER void MessageAttack(UnitRecord*, UnitRecord*, int, int, int32_t, int) {}
