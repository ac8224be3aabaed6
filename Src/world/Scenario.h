// The scenario record, scenario files and the scenario list.
#pragma once

#include <cstdint>

#pragma pack(push, 1)
struct ScenarioPlayer {
    uint8_t nations[5];
    uint8_t stance;
    uint8_t airTransports;
    uint8_t seaTransports;
    int16_t coreUnitCount;
    int16_t scenarioUnitCount;
    int16_t aiArrival;
    int16_t aiBucket;
    uint8_t side;
    int16_t prestigeIncome[30];
    uint8_t armyCycle;
    uint8_t armyLevel;
    uint8_t armyStrength;
    uint8_t reserved[17];
};
struct ScenarioHex {
    uint32_t bits;
    int16_t hexName;
};
struct ScenarioRecord {
    uint8_t hidden;
    uint8_t reserved0[3];
    int16_t nameTextIndex;
    uint8_t startWeather;
    uint8_t latitude;
    int16_t day;
    int16_t month;
    int16_t year;
    uint8_t turnLimits[3];
    uint8_t victoryCounts[3];
    uint8_t turnsPerDay;
    uint8_t groundCondition;
    ScenarioPlayer players[4];
    ScenarioHex hexes[40][45];
    char mapName[20];
    char descName[20];
    uint8_t descIsPly;
    uint8_t reserved[99];
};
#pragma pack(pop)
static_assert(sizeof(ScenarioPlayer) == 97);
static_assert(sizeof(ScenarioHex) == 6);
static_assert(sizeof(ScenarioRecord) == 11350);

// Hex bit fields.
enum : uint32_t {
    HEX_NATION_MASK = 0x1F,
    HEX_OWNER_SHIFT = 5,
    HEX_OWNER_MASK = 0xE0,
    HEX_SUPPLY_SHIFT = 8,
    HEX_SEEN_SHIFT = 12,
    HEX_AIRFIELD = 0x4000,
    HEX_VICTORY0_SHIFT = 17,
    HEX_VICTORY1_SHIFT = 20,
    HEX_CAPTURE_PAID = 1u << 24,
    HEX_OBJECTIVE = 1u << 25,
    HEX_DEPLOY_SHIFT = 26,
    HEX_NAVAL_TARGET = 1u << 30,
};

struct ScenarioListEntry {
    char* title;
    char* fileName;
    char* description;
    uint8_t players[388];
    uint8_t descIsPly;
    // The file lies in the user-scenario folder, not the game's own.
    uint8_t fromUserFolder;
};

constexpr int kMaxScenarioList = 200;
extern ScenarioRecord gScenario;
extern uint8_t gScenarioLoaded;
extern uint8_t gGroundCondition;
extern uint8_t gWeather;
extern ScenarioListEntry gScenarioList[kMaxScenarioList];
extern int16_t gNumScenarios;

uint8_t LoadScenario(const char* path, bool carryOver, bool loadMap);
// path must hold 260 bytes: it becomes the strings file's name, as the callers expect.
uint8_t SaveScenario(char* path, bool writePly);
bool LoadScenarioInfo(const char* path, uint8_t* buffer);
// An allocated description text (free it) or null; the flag gets the file's descIsPly.
char* LoadScenarioDescription(const char* path, uint8_t* isPly);
void BuildScenarioList(int players);
void SortScenarioList();
void FreeScenarioList();
void CompactScenarioStrings();
void SetPortSupplyBits();
void PlayScenarioMusic();
struct UnitRecord;
// What is wrong with a scenario record read from a file, or null: its ranges and its terminated, plain names.
const char* ScenarioRecordProblem(const ScenarioRecord& r, bool needMap);
// What is wrong with a unit record read from a file for a map of width x height hexes, or null.
const char* UnitRecordProblem(const UnitRecord& u, int width, int height);
// Whether a name field is a plain file name (terminated, not empty, no folder part).
bool IsPlainFileName(const char* name, int capacity);
