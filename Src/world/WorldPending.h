// Routines of later tasks that the world's loaders and turn sequence call; WorldPending.cpp holds them thin for now.
#pragma once

#include <cstdint>

struct UnitRecord;
struct UndoSnapshot;

// Map objects (unit sprites).
int AllocMapObject(int width, int height);
void FreeMapObject(int index);
void SetUnitObject(int index, int player, int slot, int facing);
void SetObjectHidden(int index, bool hidden);
// The pictures saved under the objects belong to the old map image.
void ForgetObjectBackgrounds();
// Unit picture frame 0 size of an equipment.
void GetUnitShapeSize(int equipment, int* width, int* height);
// Screens.
void ShowTurnStartPanel(bool noRecord);
void ShowScenarioEndPanel();
// Messages and replays.
void MessageEndTurn();
void MessageSetActiveUnit(int player, int slot);
void MessageAbortMove(int player, int slot, const UndoSnapshot& snapshot);
void NewReplay();
void StartNetworkTurnClock();
// Campaigns and the army editor.
extern int16_t gCampaignIx;
extern uint8_t gIsCampaign;
void RecordArmyListSlot(int player, int listRow, int slot, bool auxiliary);
