// Placeholders for the routines of later tasks that the world calls, until they land: each does the least the
// loaders, the unit life cycle and the turn sequence need.
#include <cstring>

#include "world/Equipment.h"
#include "world/Hex.h"
#include "world/Move.h"
#include "world/Pending.h"
#include "world/Phase.h"
#include "world/Unit.h"
#include "world/Victory.h"
#include "platform/Banned.h"

// Placement: the hex's layer must be free unless forced.
bool PlaceUnit(int x, int y, UnitRecord* unit, bool force, bool, bool) {
    if (!unit || x < 0 || y < 0 || x >= 45 || y >= 40) return false;
    const int layer = GetUnitEquipment(unit)->medium == 1 ? 1 : 0;
    uint8_t* entry = GetOccupancyLayer(x, y, layer);
    if (!force && entry[0] < 4) return false;
    entry[0] = unit->player;
    entry[1] = uint8_t(unit->slot);
    unit->x = uint16_t(x);
    unit->y = uint16_t(y);
    unit->state = 2;
    return true;
}

// Spotting and fog of war.
uint8_t gFogOfWar = 1;

// The map screen's layer choice.
uint8_t gAirLayer = 0;

// Transports: the country's default sea or air transport.
int FindTransport(int country, int, bool sea) {
    if (country < 0 || country >= kCountryCount) return 0;
    return sea ? gSeaTransportOfCountry[country] : gAirTransportOfCountry[country];
}
void ChangeMount(UnitRecord* unit, int mount, bool) {
    if (!unit) return;
    const uint16_t slots[3] = {unit->ownEquipment, unit->organicTransport, unit->embarkedTransport};
    if (mount >= 0 && mount < 3 && slots[mount]) unit->currentEquipment = slots[mount];
}

// Supply and entrenchment.
void FillUnitsAtScenarioStart(int) {}
void AutoResupplyIdleUnits(int) {}
void EntrenchPlayerUnits(int) {}

// Screens.
void ShowTurnStartPanel(bool) {}
void ShowScenarioEndPanel() {}

// Messages, replays and the network turn clock.
void MessageEndTurn() {}
void MessageSetActiveUnit(int, int) {}
void MessageAbortMove(int, int, const UndoSnapshot&) {}
void NewReplay() {}
void StartNetworkTurnClock() {}

// Leaders.
bool AwardLeader(UnitRecord*) { return false; }
void FreeLeaderSlot(UnitRecord* unit) {
    if (unit) unit->LeaderIx = 0;
}
bool HasLeaderAbility(const UnitRecord*, int) { return false; }

// Weather and calendar.
void InitWeather() {}
void UpdateWeather() {}
void AdvanceCalendar() { gTurn++; }

// Victory.
uint8_t gVictoryResult = 255;
uint8_t gQuitWinnerSide = 255;
bool CheckTurnLimit() { return false; }
void BuildVictoryLists() {}
void BuildAirfieldList() {}
void ConcedeVictoryHexes(int) {}

// Campaigns and the army editor.
int16_t gCampaignIx = 0;
uint8_t gIsCampaign = 0;
void RecordArmyListSlot(int, int, int, bool) {}

// Map objects: a free-list of 400 indexes until the object table lands.
namespace {
bool gObjectTaken[400];
}
int AllocMapObject(int, int) {
    for (int i = 0; i < 400; i++)
        if (!gObjectTaken[i]) {
            gObjectTaken[i] = true;
            return i;
        }
    return -1;
}
void FreeMapObject(int index) {
    if (index >= 0 && index < 400) gObjectTaken[index] = false;
}
void SetUnitObject(int, int, int, int) {}
void SetObjectHidden(int, bool) {}
void ShowUnitExplosion(const UnitRecord*) {}
void ForgetObjectBackgrounds() {}
void GetUnitShapeSize(int, int* width, int* height) {
    if (width) *width = 60;
    if (height) *height = 50;
}
