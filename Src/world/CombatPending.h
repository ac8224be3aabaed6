// Routines of modules not built yet that movement and combat call; CombatPending.cpp holds thin stand-ins until
// they land.
#pragma once

#include <cstdint>

struct UnitRecord;

// Campaign career table: a core unit of player 0 reached a new level.
void RecordCareerLevel(int slot, int level);
// Move animation.
int MoveUnitDirect(UnitRecord* unit, int x, int y);
void TurnToFace(UnitRecord* unit, UnitRecord* target);
void FaceEachOther(UnitRecord* a, UnitRecord* b);
int FindFreeMovePath();
void BuildUnitMovePath(UnitRecord* unit, int slot);
// Map view, sprites and effects.
bool CentreViewOnTwoObjects(UnitRecord* a, UnitRecord* b);
void ShowCombatPreview(UnitRecord* attacker, UnitRecord* defender, int attackerLosses, int defenderLosses);
void SetMapLayer(int layer);
void DrawHexOverlay(int x, int y);
void RestoreObjectBackgrounds();
// The map screen's hover: forget the hovered hex and show the status and cursor for the new position.
void RefreshMapHover();
// How often the view stand-ins above were asked to act, so that tests can see the rules ask for it.
extern int gObjectBackgroundRestores;
extern int gMapHoverRefreshes;
void ShadeUnseenHexes(int side);
// The attack message (network games and the replay file).
void MessageAttack(UnitRecord* attacker, UnitRecord* defender, int range, int support, int32_t seed, int show);
