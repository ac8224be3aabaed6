// Placeholder for the deployment list until the deployment screen lands.
#include "screens/DeployPending.h"

#include "world/RulesPending.h"
#include "world/Unit.h"
#include "platform/Banned.h"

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
