// Placeholder for the computer's attack choice until it lands: it attacks nothing.
#include "ai/Ai.h"
#include "platform/Banned.h"

const uint8_t gAttackAcceptance[7][5] = {};
const int8_t gAttackLayerOfClass[22] = {};
const int8_t gAttackWaveOfClass[22] = {};
bool EvaluateAttack(AttackEval&) { return false; }
UnitRecord* FindBestAttackTarget(UnitRecord*, bool, int, int*, int*) { return nullptr; }
UnitRecord* FindAttackPosition(UnitRecord*, int) { return nullptr; }
void AiAttackFromHere(UnitRecord*) {}
void AiAttackAll(int) {}
void AiAttackRounds(int) {}
