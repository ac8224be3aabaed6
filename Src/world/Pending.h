// Routines of later tasks that the world's loaders and turn sequence call; WorldPending.cpp holds them thin for now.
#pragma once

#include <cstdint>

#include "world/Spot.h"

struct UnitRecord;
struct UndoSnapshot;

// Map objects (unit sprites).
int AllocMapObject(int width, int height);
void FreeMapObject(int index);
void SetUnitObject(int index, int player, int slot, int facing);
void SetObjectHidden(int index, bool hidden);
void ShowUnitExplosion(const UnitRecord* unit);
// The pictures saved under the objects belong to the old map image.
void ForgetObjectBackgrounds();
// Unit picture frame 0 size of an equipment.
void GetUnitShapeSize(int equipment, int* width, int* height);
// Placement rules.
bool PlaceUnit(int x, int y, UnitRecord* unit, bool force, bool message, bool spotting);
// Spotting and fog of war.
void InitSpotting(int player);
bool UpdateSpottedFlags(int side);  // true when a unit became visible (Spot.cpp)
// Transports and mounts.
int FindTransport(int country, int side, bool sea);
void ChangeMount(UnitRecord* unit, int mount, bool message);
// Replacements, resupply, entrenchment.
void FillUnitsAtScenarioStart(int player);
void AutoResupplyIdleUnits(int player);
void EntrenchPlayerUnits(int player);
// Leaders.
bool AwardLeader(UnitRecord* unit);
void FreeLeaderSlot(UnitRecord* unit);
bool HasLeaderAbility(const UnitRecord* unit, int ability);
// Weather and calendar.
void InitWeather();
void UpdateWeather();
void AdvanceCalendar();
// Victory.
bool CheckTurnLimit();
void BuildVictoryLists();
void BuildAirfieldList();
void ConcedeVictoryHexes(int losingSide);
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
