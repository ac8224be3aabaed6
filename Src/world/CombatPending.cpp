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
bool CentreViewOnTwoObjects(UnitRecord*, UnitRecord*) { return false; }
void AnimateUnitFiring(UnitRecord*) {}
void ShowCombatPreview(UnitRecord*, UnitRecord*, int, int) {}
void SetMapLayer(int) {}
void DrawHexOverlay(int, int) {}
int gObjectBackgroundRestores = 0;
int gMapHoverRefreshes = 0;
void RestoreObjectBackgrounds() { gObjectBackgroundRestores++; }
void RefreshMapHover() { gMapHoverRefreshes++; }
void ShadeUnseenHexes(int) {}
void MessageAttack(UnitRecord*, UnitRecord*, int, int, int32_t, int) {}
