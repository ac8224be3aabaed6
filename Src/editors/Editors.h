// The editors' screens.
#pragma once

#include <cstdint>

// Gives each editor screen an init and a draw routine, the map list also leave and scroll
// routines, and the map editor a window procedure that takes raw messages.
void InitMapListScreen();
void DrawMapListScreen();
void LeaveMapListScreen();
void ScrollMapListUp();
void ScrollMapListDown();
void InitScenarioSettingsScreen();
void DrawScenarioSettingsScreen();
void InitPrestigeScreen();
void DrawPrestigeScreen();
void InitArmyEditScreen();
void DrawArmyEditScreen();
void InitHexEditScreen();
void DrawHexEditScreen();
void InitEditMenuScreen();
void DrawEditMenuScreen();
void InitMapEditScreen();
void DrawMapEditScreen();
int32_t MapEditorWndProc(uint32_t message, uint32_t wParam, int32_t lParam);
void InitScenarioEditScreen();
void DrawScenarioEditScreen();
