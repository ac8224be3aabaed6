// The equipment table and the equipment file.
#pragma once

#include <cstdint>

#pragma pack(push, 1)
struct EquipmentRecord {
    uint16_t nameIndex;
    uint8_t equipClass;
    uint8_t softAttack;
    uint8_t hardAttack;
    uint8_t airAttack;
    uint8_t navalAttack;
    uint8_t groundDefence;
    uint8_t airDefence;
    uint8_t closeDefence;
    uint8_t targetType;
    uint8_t initiative;
    uint8_t gunRange;
    uint8_t spotRange;
    uint8_t rangeDefenceBonus;
    uint8_t medium;
    uint8_t moveMode;
    uint8_t maxMove;
    uint8_t maxFuel;
    uint8_t maxAmmo;
    uint8_t maxStrength;
    uint8_t prestigeCost;
    uint16_t shape;
    uint16_t reserved1;
    uint8_t firstMonth;
    uint8_t firstYear;
    uint8_t lastYear;
    uint8_t transportable;
    uint8_t countryMask[4];
    uint32_t flags;
    uint8_t bomberSize;
    char iconName[6];
    uint16_t fireSound;
    uint16_t moveSound;
    uint16_t hitSound;
    uint8_t reserved2[22];
};
#pragma pack(pop)
static_assert(sizeof(EquipmentRecord) == 73);

enum EquipClass : uint8_t {
    CLASS_ALL = 0,
    CLASS_INFANTRY = 1,
    CLASS_TANK = 2,
    CLASS_RECON = 3,
    CLASS_ANTITANK = 4,
    CLASS_FLAK = 5,
    CLASS_FORT = 6,
    CLASS_TRUCK = 7,
    CLASS_ARTILLERY = 8,
    CLASS_AIR_DEFENSE = 9,
    CLASS_FIGHTER = 10,
    CLASS_TAC_BOMBER = 11,
    CLASS_LVL_BOMBER = 12,
    CLASS_AIRTRANS = 13,
    CLASS_UBOAT = 14,
    CLASS_DESTROYER = 15,
    CLASS_BATTLESHIP = 16,
    CLASS_CARRIER = 17,
    CLASS_SEA_TRANS = 18,
    CLASS_BATTLE_CRUISER = 19,
    CLASS_CRUISER = 20,
    CLASS_LIGHT_CRUISER = 21,
};

enum : uint32_t {
    EQUIP_IN_USE = 0x1,
    EQUIP_IGNORES_ENTRENCH = 0x4,
    EQUIP_BRIDGING = 0x8,
    EQUIP_SOFT_DEFENCE_ONLY = 0x10,
    EQUIP_HARD_DEFENCE_ONLY = 0x20,
    EQUIP_AIR_DEFENCE_ONLY = 0x40,
    EQUIP_NOT_FOR_PLAYERS = 0x80,
    EQUIP_NOT_FOR_COMPUTER = 0x100,
    EQUIP_ROUGH_AS_CLEAR = 0x200,
};

constexpr int kMaxEquipment = 1000;
constexpr int kCountryCount = 27;
constexpr int kClassCount = 22;
constexpr int kMoveModeCount = 11;

extern EquipmentRecord gEquipment[kMaxEquipment];
extern uint16_t gNumEquipment;
extern int16_t gAirTransportOfCountry[kCountryCount];
extern int16_t gSeaTransportOfCountry[kCountryCount];
// The table as last loaded or saved, for the editor's unsaved-changes test.
extern EquipmentRecord gEquipmentCopy[kMaxEquipment];
extern uint16_t gNumEquipmentCopy;
extern uint8_t gEquipModified;

// Reads an ".eqp" file and its names file; a refused file leaves the table as it was.
uint8_t LoadEquipFile(const char* path);
// Checks an ".eqp" image; false (with the reason in why, 120 bytes) when it must not be loaded.
bool CheckEquipImage(const uint8_t* data, int32_t size, char* why);
// Writes the count and count records, then the names beside them; false leaves the old files whole.
bool SaveEquipFile(int count, const char* path);
// The names file of an equipment file, in place; path must hold 260 bytes. Null when the result would not fit.
char* ReplaceExtWithTxt(char* path, const char* ext);
bool EquipHasCountry(const EquipmentRecord& e, int country);
void SetEquipCountry(EquipmentRecord& e, int country);
// The lowest country set in the mask, 0 when none.
int LowestEquipCountry(const EquipmentRecord& e);
