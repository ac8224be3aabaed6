// Placeholder for the computer's purchases until they land: it buys nothing.
#include "ai/Ai.h"
#include "platform/Banned.h"

const uint8_t gPurchaseClassByRoll[2][10] = {};
void AiPurchaseUnits(int) {}
void AiPurchaseForAllSupplySources(int) {}
int PickStrongerEquipment(int a, int, int) { return a; }
