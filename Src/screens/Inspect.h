// The unit inspection screen.
#pragma once

#include <cstdint>

#include "shell/Hotspot.h"
#include "world/Hooks.h"

void InitInspectScreen();
void DrawInspectScreen();
void ExitInspectScreen();
struct UnitRecord;
extern UnitRecord* gInspectUnitPtr;

// The screen's records: pictures, name, portrait, equipment and transport icons, leader powers, five rows of
// five awards, eight kill categories, next unit, done and the whole screen; then the end record.
constexpr int kInspectButtonCount = 68;
extern Hotspot gInspectButtons[kInspectButtonCount + 1];
// Where the icon columns, the award rows and the kill icons start.
constexpr int kInspectColumnX = 28, kInspectAwardX = 524, kInspectAwardY = 200, kInspectKillX = 444;

// The campaign's career table (the block, counted from 1, where a core unit reached a level; 0 none) and a
// block's scenario description; the campaign installs them, and without them no award is shown.
extern int (*gCareerLevelBlock)(int slot, int level);
extern const char* (*gCampaignBlockDescription)(int block);

void DrawInspectEquipmentPanel();
void DrawInspectTransportPanel();
void DrawInspectHotspot(int index);
void DrawInspectButtonBackground(int index);
void SetUpInspectLevelAwards();
void ShowInspectHoverHelp();
void InspectNextUnit();
void RenameInspectedUnit();
void DrawInspectNameInput(char* text);
