// The main map screen: its button bar and command dispatcher, the panels that slide over the map, the volume
// sliders and the end of a turn in each play mode.
#pragma once

#include <cstdint>

#include "shell/Hotspot.h"
#include "world/Hooks.h"

struct UnitRecord;

void InitMainScreen();
void DrawMainScreen();
void HandleMainButton();
void InitVolumeThumbs();
bool CanUndoMove();
void ToggleSoundEffects();
void ToggleMusic();
void ToggleFullScreenMap();
extern int32_t gLoadSaveReturnMode;
bool CanToggleMount(const UnitRecord* unit);
bool CanEmbarkOrDisembark(const UnitRecord* unit);
bool CanResupplyOwnUnit(const UnitRecord* unit);
bool CanReplaceOwnUnit(const UnitRecord* unit);
// Shared with the map clicks, the panels and the status panels.
extern uint16_t gOpenPanels;  // 1 options, 2 sound, 4 replay, 8 chat
extern uint8_t gUnitsHidden;
bool DrawMainFrame();
bool DrawMainFrameIfDirty();
void DrawMainButtonBackground(int index);
void CloseChatPanelAndLoop();
void RefreshHoverAfterPanel();
bool CentreViewOnStrategicPoint(int x, int y);
bool StrategicPointToHex(int x, int y, int* column, int* row);
// Installs the button refresh and the play-mode questions the rules ask.
void HookUpMainScreen();
