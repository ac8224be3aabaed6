// Placeholders for deployment: the panel over the map where waiting units are placed and picked up again.
#include "screens/Deploy.h"
#include "shell/State.h"
#include "world/RulesPending.h"
#include "world/Unit.h"
#include "platform/Banned.h"

void InitDeployScreen(int) {}
void CloseDeployPanel() { SetGameState(STATE_MAP, true); }
int16_t gPlaceSelected = -1;
int16_t gPlaceFacing = 0;

// Until deployment lands the list keeps slot order and marks nothing for taking back.
int BuildPlaceTable(int player) {
    gPlaceCount = 0;
    for (UnitSortEntry& e : gPlaceTable) e = UnitSortEntry{-1, 0};
    if (player < 0 || player >= kMaxPlayers) return 0;
    for (int slot = 0; slot < kMaxUnits && gPlaceCount < kPlaceTableSize; slot++) {
        const UnitRecord& u = gUnitTable[player][slot];
        if (u.state == 1 && u.arrivalTurn == 0) gPlaceTable[gPlaceCount++] = UnitSortEntry{int16_t(slot), 0};
    }
    return gPlaceCount;
}
