// Placeholders for purchase, upgrade and sale of units.
#include "screens/Purchase.h"
#include "shell/State.h"
#include "platform/Banned.h"

void InitPurchaseScreen() {}
void DrawPurchaseScreen() {}
void LeavePurchaseScreen() { SetGameState(STATE_MAP, true); }
