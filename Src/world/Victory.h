// Victory hexes and airfields, the victory and turn-limit tests, dossier tallies and new-equipment offers.
#pragma once

#include <cstdint>

struct UnitRecord;

#pragma pack(push, 1)
struct VictoryHex {
    int16_t vhX;
    int16_t vhY;
    uint8_t vhValue;
};
struct AirfieldEntry {
    int16_t afX, afY;
    int16_t ownerX, ownerY;
};
struct Dossier {
    char commanderName[50];
    uint8_t reservedA[2];
    uint8_t commanderCountry;
    uint8_t reservedB[39];
    uint32_t losses[8];
    uint32_t kills[8];
    int16_t resultCounts[4];
    uint8_t blockResults[50];
};
#pragma pack(pop)
static_assert(sizeof(VictoryHex) == 5);
static_assert(sizeof(AirfieldEntry) == 8);
static_assert(sizeof(Dossier) == 214);

constexpr int kMaxVictoryHexes = 50;
constexpr int kMaxAirfields = 100;

enum VictoryGrade : uint8_t {
    RESULT_BRILLIANT = 0,
    RESULT_VICTORY = 1,
    RESULT_MINOR = 2,
    RESULT_LOST = 3,
    RESULT_UNDECIDED = 255,
};

extern VictoryHex gVictoryHexes[2][kMaxVictoryHexes];
extern uint16_t gVictoryHexCount[2];
extern AirfieldEntry gAirfields[kMaxAirfields];
extern int16_t gAirfieldCount;
extern uint8_t gVictoryResult;
extern uint8_t gVictorySide;
extern uint8_t gQuitWinnerSide;
extern uint8_t gQuitResult;
extern Dossier gDossiers[4];
static_assert(sizeof(gDossiers) == 856);
extern int16_t gNewEquipChance;
extern const uint8_t gNewEquipClasses[7];
extern const int16_t gDossierCategoryOfClass[22];

// The owning player 0..3 of a hex, or -1: owner values that name no player (5..7) count as no owner.
int GetHexOwner(int x, int y);
// The side of a player 0..3 (its run-time slot), or -1.
int GetPlayerSide(int player);

void BuildVictoryHexLists();
// The victory hex lists as the scenario load builds them.
void BuildVictoryLists();
void BuildAirfieldList();
bool IsOwnSideAirfield(int x, int y, int player);
// When the last unit of a side leaves the map: the first taking-part player of the other side takes
// the owned hexes of its own victory list that carry a brilliant or normal bit.
void ConcedeVictoryHexes(int losingSide);
// The grade 0..3, or 255 while undecided.
int EvaluateVictory(int side);
bool CheckTurnLimit();
bool ShowScenarioEnd();
void UpdateDossier(UnitRecord* killer, UnitRecord* victim);
int OfferNewEquipment();
