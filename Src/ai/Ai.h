// The computer opponent: a whole turn in one call, planned from objectives, clusters and targets, then acted out
// through the same blocking moves and attacks a person's clicks make.
#pragma once

#include <cstdint>

struct UnitRecord;

// ---- The turn ------------------------------------------------------------------------------------------------

// Actions left in the current computer turn; every loop stops at 0.
extern uint16_t gAiActionBudget;
constexpr uint16_t kAiTurnBudget = 10000;

// Takes one action from the budget, never below 0.
void SpendAiAction();
// True when the battle is decided (`gVictoryResult` is not 255).
bool IsBattleDecided();

void RunAiTurn(int player);
void PlanObjectives(int player);
void PlanTargets(int player);
void PlanIdleUnits(int player);
void DismountAiUnits(int player);
void DisembarkAiUnits(int player);

// ---- Objectives, clusters and threat maps ----------------------------------------------------------------------

constexpr int kMaxAiObjectives = 30;
constexpr int kMaxAiClusters = 4;
constexpr int kObjectiveUnits = 5;
constexpr uint8_t kNoIndex = 255;

struct AiObjective {
    int16_t x, y;
    uint8_t heldSupply;
    uint8_t score;
    uint8_t wanted;
    uint8_t assigned;
    uint8_t nearestEnemy;
    uint8_t enemyCount;
    UnitRecord* units[kObjectiveUnits];
    const uint8_t* priorities;  // one of the class priority tables, by own class 0..21
};
struct AiCluster {
    int16_t x, y, density;
};

extern AiObjective gAiObjectives[kMaxAiObjectives];
extern uint8_t gAiObjectiveCount;
extern AiCluster gEnemyClusters[kMaxAiClusters];
extern uint8_t gEnemyClusterCount;
extern AiCluster gFriendlyClusters[kMaxAiClusters];
extern uint8_t gFriendlyClusterCount;

// Class priority tables, by the class of a unit's own equipment.
extern const uint8_t gCloseTerrainPriority[22];
extern const uint8_t gOpenTerrainPriority[22];
extern const uint8_t gReinforcePriority[22];

int ClassifyHexForAi(int x, int y, int player, bool ownSide);
void FindAiObjectives(int player);
int InsertAiObjective(int x, int y, int score, int player);
void RateObjectiveThreats(int player);
void SetObjectiveNeeds(int player);
bool IsEnemyClusterNear(const AiObjective& objective);
void AssignObjectiveDefenders(int player);
void AssignAdjacentUnits(AiObjective& objective, int side, bool onePass);
void AssignObjectiveReinforcements(int player);
bool GetObjectiveStatus(int objective, int* onHexIx, int* bestIx, int* onHexPrio, int* bestPrio);
void BuildAiDensityMaps(int player);
int EnemyClusterThreshold();
int FriendlyClusterThreshold();
int AddEnemyCluster(int x, int y, int density);
int AddFriendlyCluster(int x, int y, int density);
void DefendObjectives(int player);
void ReinforceObjectives(int player);
void CaptureEnemyHexes(int player, int score);
int PickUnitForHex(UnitRecord* const* units, const uint8_t* priorities, int count, const UnitRecord* exclude, int x,
                   int y);
void SetUnitsOrder(UnitRecord* const* units, int count, int order);
int PickBetterUnitForHex(UnitRecord* const* units, int count, const UnitRecord* unit, const uint8_t* priorities);

// ---- Targets and unit orders -----------------------------------------------------------------------------------

enum AiOrder : uint8_t {
    AI_ORDER_NONE = 0,
    AI_ORDER_HOLD = 1,  // the hold tests accept 1..3; only 1 is given
    AI_ORDER_GO = 4,
    AI_ORDER_RESUPPLY = 5,
    AI_ORDER_REFUEL = 6,
};

constexpr int kMaxAiTargets = 30;
struct AiTarget {
    int16_t x, y;
    int16_t tiedUnits;
    int16_t directionHits;
    uint8_t naval;
};
extern AiTarget gAiTargets[kMaxAiTargets];
extern uint8_t gAiTargetCount;
extern uint8_t gTargetTies[4][100];

void SetResupplyOrders(int player);
void SetRefuelOrders(int player);
bool FindAirfield(UnitRecord* unit, bool rankSurface);
bool IsUnitAtTarget(const UnitRecord* unit);
void BuildAiTargets(int player);
void AssignTargetsToUnits(int player);
void CountIdleUnits(int player);
bool SendAirTransportToAirfield(UnitRecord* unit);
void AssignIdleUnitsToTargets(int player);
void ResupplyOrderedUnits(int player);
void RefuelOrderedUnits(int player);
void ClearUnitsAtTarget(int player);
void MoveUnitsToTargets(int player);
void MoveRemainingUnits(int player);

// ---- Purchases -------------------------------------------------------------------------------------------------

extern const uint8_t gPurchaseClassByRoll[2][10];
void AiPurchaseUnits(int player);
// A variant nothing calls: buys for every held supply source without the needs test.
void AiPurchaseForAllSupplySources(int player);
int PickStrongerEquipment(int equipA, int equipB, int stance);

// ---- Attack choice ---------------------------------------------------------------------------------------------

struct AttackEval {
    UnitRecord* attacker;
    UnitRecord* defender;
    uint8_t attackerGrade;
    uint8_t defenderGrade;
    int16_t range;
    uint8_t noStandBonus;
    uint8_t attackMode;  // 0, 1, 2 or 4
    uint8_t victoryBits;
};
extern const uint8_t gAttackAcceptance[7][5];  // by defender grade and mode 0..4 (mode 3 unused)
extern const int8_t gAttackLayerOfClass[22];   // -1: no search
extern const int8_t gAttackWaveOfClass[22];    // -1: never

bool EvaluateAttack(AttackEval& eval);
UnitRecord* FindBestAttackTarget(UnitRecord* unit, bool noStandBonus, int attackMode, int* attackerGrade,
                                 int* defenderGrade);
UnitRecord* FindAttackPosition(UnitRecord* unit, int attackMode);
void AiAttackFromHere(UnitRecord* unit);
void AiAttackAll(int player);
void AiAttackRounds(int player);

// ---- Movement --------------------------------------------------------------------------------------------------

void AiSwitchMount(UnitRecord* unit, int slot, bool sendMessage);
bool AiMoveUnitTo(UnitRecord* unit, int x, int y);
bool AiWithdrawUnit(UnitRecord* unit);
void FindUnspottedHex(UnitRecord* unit, int* x, int* y, bool mounted);
bool IsHexSpottedByEnemy(int x, int y, int side, bool wide);
bool EnemySpotsHexFrom(int hx, int hy, int x, int y, int side, bool checkRange, int layer);
bool AiMoveTowardTarget(UnitRecord* unit);
void FindHexTowardTarget(UnitRecord* unit, int tx, int ty, int* x, int* y, bool mounted);
bool IsAiMoveHexOk(int x, int y, int side, bool checkSpotted);
bool AiMoveOntoTarget(UnitRecord* unit);
