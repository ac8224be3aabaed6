// Placeholders for the game screens until their screens land: each sets up nothing and draws nothing.
#include "screens/Screens.h"
#include "shell/Hotspot.h"
#include "shell/State.h"
#include "platform/Banned.h"

void InitNewEquipmentScreen() {}
void DrawNewEquipmentScreen() {}
void CloseNewEquipmentScreen() { SetGameState(STATE_MAP, true); }
