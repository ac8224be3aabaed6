// The unit table and the unit life cycle.
#pragma once

#include <cstdint>

struct EquipmentRecord;

#pragma pack(push, 1)
struct UnitRecord {
    uint32_t flags;
    uint32_t equipment;  // four opaque bytes in files; the record in use is GetUnitEquipment
    int16_t nameRef;
    uint16_t x;
    uint16_t y;
    int16_t mapObject;
    int16_t slot;
    uint16_t ownEquipment;
    uint16_t organicTransport;
    uint16_t embarkedTransport;
    uint16_t fourthEquipment;
    uint16_t experience;
    uint16_t currentEquipment;
    uint8_t LeaderIx;
    uint8_t leaderChance;
    uint8_t level;
    uint8_t state;
    uint8_t player;
    uint8_t side;
    uint8_t country;
    uint8_t suppression;
    uint8_t strength;
    uint8_t movesLeft;
    uint8_t fuel;
    uint8_t ammo;
    uint8_t entrenchLevel;
    uint8_t entrenchProgress;
    uint8_t aiOrder;
    uint16_t aiTargetX;
    uint16_t aiTargetY;
    uint8_t timesAttacked;
    int16_t facing;
    uint8_t arrivalTurn;
    uint8_t fullStrength;
    uint8_t kills[8];
    uint8_t reserved[3];
};
struct UndoSnapshot {
    int16_t objX;
    int16_t objY;
    int16_t objFacing;
    uint16_t currentEquipment;
    uint16_t equipmentSlots[3];
    uint16_t x;
    uint16_t y;
    uint8_t fuel;
    uint8_t movesLeft;
    uint8_t entrenchLevel;
    uint8_t entrenchProgress;
    uint8_t captured;
    int16_t capturedX;
    int16_t capturedY;
    uint16_t capturePrestige;
    uint32_t flags;
    uint8_t capturedHex[6];
};
#pragma pack(pop)
static_assert(sizeof(UnitRecord) == 65);
static_assert(sizeof(UndoSnapshot) == 39);

enum : uint32_t {
    UNIT_SCENARIO = 0x4,
    UNIT_SPOTTED = 0x8,
    UNIT_DONE = 0x10,
    UNIT_MOVED = 0x20,
    UNIT_ATTACKED = 0x40,
    UNIT_REACTION_USED = 0x80,
    UNIT_PRIVATE_NAME = 0x200,
    UNIT_SCENARIO_NAME = 0x400,
    UNIT_PLACED_NOW = 0x800,
    UNIT_NO_ARMY_VALUE = 0x1000,
    UNIT_MAY_ATTACK = 0x2000,
    UNIT_MAY_ACT = 0x4000,
    UNIT_OVERRUN = 0x8000,
    UNIT_EXTRA_ATTACK_USED = 0x10000,
    UNIT_SKIPPED = 0x20000,
    UNIT_BRIDGING = 0x40000,
};

constexpr int kMaxPlayers = 4;
constexpr int kMaxUnits = 100;

extern UnitRecord gUnitTable[kMaxPlayers][kMaxUnits];
extern int16_t gActiveUnit;
extern UndoSnapshot gUndoSnapshot;
extern uint8_t gUndoAllowed;

// Zeroes the whole 4 x 100 table.
void ClearUnitTable();
UnitRecord* GetUnit(int player, int slot);
// The record of the unit's current equipment (slot 0 for an id beyond the table).
const EquipmentRecord* GetUnitEquipment(const UnitRecord* unit);
int AllocUnitSlot(int player);
int AllocUnitSlotAt(int player, int slot);
int CreateUnit(int player, int equipment, int listRow, bool auxiliary);
bool InitUnit(int player, int slot, bool keepState);
void InitAllUnits();
void DestroyUnit(UnitRecord* unit, bool showExplosion);
void ClearUnitsForScenario(bool carryOver);
void StartUnitsTurn(int player);
void EndUnitsTurn(int player);
void FinishUnitMove(UnitRecord* unit, bool moved, bool quiet);
void SaveUndoSnapshot(UnitRecord* unit);
void RestoreUndoSnapshot(UnitRecord* unit);
bool AbortUnitMove(UnitRecord* unit, bool quiet);
bool SetUnitActive(int player, int slot, bool quiet);
int SelectNextUnit();
int SelectPreviousUnit();
bool HasUnitWithOrders();
void CountScenarioUnits(int player, int* core, int* scenario);
int CountSideUnitsOnMap(int side);
int CountAllUnits();
int CountPlayerUnits(int player);
const char* GetUnitName(const UnitRecord* unit);
// The longest name a player may give a unit.
constexpr int kUnitNameLength = 20;
// Gives the unit a name of its own (at most kUnitNameLength characters, copied as text): a unit that has one
// keeps its slot, which gets a whole name's block; false when no slot or memory is left (nothing changes).
bool SetPrivateUnitName(UnitRecord* unit, const char* name);
const char* GetUnitEquipmentName(const UnitRecord* unit);
const char* GetUnitSlotEquipmentName(const UnitRecord* unit, int slot);
const char* GetClassName(const EquipmentRecord* equipment);
int GetUnitClass(const UnitRecord* unit);
int GetCurrentEquipmentSlot(const UnitRecord* unit);
bool IsSameUnit(const UnitRecord* a, const UnitRecord* b);
