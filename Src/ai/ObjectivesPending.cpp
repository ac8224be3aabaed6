// Placeholder for the computer's objectives until they land: it finds none.
#include "ai/Ai.h"
#include "platform/Banned.h"

// Provides empty lists and neutral answers: counts are zero, insertions return the capacity to say
// nothing was stored, pickers return kNoIndex, and the assignment and action passes leave units
// untouched.
AiObjective gAiObjectives[kMaxAiObjectives];
uint8_t gAiObjectiveCount = 0;
AiCluster gEnemyClusters[kMaxAiClusters];
uint8_t gEnemyClusterCount = 0;
AiCluster gFriendlyClusters[kMaxAiClusters];
uint8_t gFriendlyClusterCount = 0;
const uint8_t gCloseTerrainPriority[22] = {};
const uint8_t gOpenTerrainPriority[22] = {};
const uint8_t gReinforcePriority[22] = {};
// Grade 0 for each hex also means that the order phases see no victory-grade hex to hold, so weak
// units there may be withdrawn.
int ClassifyHexForAi(int, int, int, bool) { return 0; }
void FindAiObjectives(int) { gAiObjectiveCount = 0; }
int InsertAiObjective(int, int, int, int) { return kMaxAiObjectives; }
void RateObjectiveThreats(int) {}
void SetObjectiveNeeds(int) {}
bool IsEnemyClusterNear(const AiObjective&) { return false; }
void AssignObjectiveDefenders(int) {}
void AssignAdjacentUnits(AiObjective&, int, bool) {}
void AssignObjectiveReinforcements(int) {}
// The outputs are written even though the result is false, so a caller may read all four.
bool GetObjectiveStatus(int, int* a, int* b, int* c, int* d) {
    *a = *b = 5;
    *c = *d = 0;
    return false;
}
// Clearing both counts is enough, since readers of the cluster arrays stop at them.
void BuildAiDensityMaps(int) { gEnemyClusterCount = gFriendlyClusterCount = 0; }
int EnemyClusterThreshold() { return 2; }
int FriendlyClusterThreshold() { return 2; }
int AddEnemyCluster(int, int, int) { return kMaxAiClusters; }
int AddFriendlyCluster(int, int, int) { return kMaxAiClusters; }
void DefendObjectives(int) {}
void ReinforceObjectives(int) {}
void CaptureEnemyHexes(int, int) {}
int PickUnitForHex(UnitRecord* const*, const uint8_t*, int, const UnitRecord*, int, int) { return kNoIndex; }
void SetUnitsOrder(UnitRecord* const*, int, int) {}
int PickBetterUnitForHex(UnitRecord* const*, int, const UnitRecord*, const uint8_t*) { return kNoIndex; }
