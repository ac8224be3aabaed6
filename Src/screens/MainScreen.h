// The main map screen: its button bar and command dispatcher, the panels that slide over the map, the volume
// sliders and the end of a turn in each play mode.
#pragma once

#include <cstdint>

#include "shell/Hotspot.h"
#include "view/Sprite.h"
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
bool DrawMainFrame();
bool DrawMainFrameIfDirty();
void DrawMainButtonBackground(int index);
void CloseChatPanelAndLoop();
void RefreshHoverAfterPanel();
// The map window and the map area record fitted to the panels now open.
void FitViewportToPanels();
bool CentreViewOnStrategicPoint(int x, int y);
bool StrategicPointToHex(int x, int y, int* column, int* row);
// Installs the button refresh and the play-mode questions the rules ask.
void HookUpMainScreen();

// The battle is played by e-mail turn files (set by the start screen; not saved).
extern uint8_t gEmailGame;
// The full-screen map's own table: the strategic map, back to the frame, and the map under the rest.
extern Hotspot gFullScreenMapButtons[4];
// Slider levels 0..10 of the music and the effects.
extern int16_t gMusicLevel, gEffectsLevel;

enum : uint16_t { PANEL_OPTIONS = 1, PANEL_SOUND = 2, PANEL_REPLAY = 4, PANEL_CHAT = 8 };
enum : int { SIDE_OPTIONS = 0, SIDE_SOUND = 1, SIDE_REPLAY = 2 };

// The routines the rules reach through their hooks as UpdateMainButtons and IsEmailGame.
void ScreenUpdateMainButtons();
bool ScreenIsEmailGame();
// The end-turn command of the bar (button 12), in each play mode.
void EndTurnCommand();

void ToggleSidePanel(int panel);
void ToggleChatPanel();
void CloseSidePanels();
void EnablePanelButtons();
void ShowOptionsPanelButtons(bool show);
void ShowSoundPanelButtons(bool show);
void ShowReplayPanelButtons(bool show);
void ShowChatPanelButtons(bool show);
void ToggleFloatingUnitInfo();
void ToggleUnitsHidden();
bool CanDeployUnits();
void DrawChatRecipientFlag(int index);

// Volume sliders.
void ClickVolumeTrack();
void DragVolumeThumb();
int MusicThumbToLevel();
int EffectsThumbToLevel();
void SetVolumeThumbsFromLevels();

// Offered, called by nothing: leaves for the start screen (in it, ends the program).
void QuitToStartScreen();
