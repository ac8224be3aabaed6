// Placeholders for deployment: the panel over the map where waiting units are placed and picked up again.
#include "screens/Deploy.h"
#include "shell/State.h"
#include "platform/Banned.h"

void InitDeployScreen(int) {}
void CloseDeployPanel() { SetGameState(STATE_MAP, true); }
int16_t gPlaceSelected = -1;
int16_t gPlaceFacing = 0;
