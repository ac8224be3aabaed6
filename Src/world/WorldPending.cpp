// Placeholders for the world's routines that start-up and the main loop call, until the world lands.
#include <cstring>

#include "world/Equipment.h"
#include "world/Move.h"
#include "world/Phase.h"
#include "world/Random.h"
#include "world/Scenario.h"
#include "world/Unit.h"
#include "world/Victory.h"
#include "platform/Banned.h"

EquipmentRecord gEquipment[kMaxEquipment];
uint16_t gNumEquipment = 0;
int16_t gActivePlayer = -1;
uint8_t gNetworkGame = 0;
uint8_t gVictoryResult = 255;
uint8_t gQuitWinnerSide = 255;

uint8_t LoadEquipFile(const char*) { return 1; }
void ClearPlayerSlots() {}
bool CanLocalUserAct() { return gActivePlayer >= 0; }
bool IsComputerPlayer(int) { return false; }
int EndPlayerTurn(bool) { return 0; }
void StartNewTurn(int, bool) {}
void SeedRandomFromTime() {}
void FreeScenarioList() {}
void ClearUnitTable() {}
void ClearMoveGrid() {}
