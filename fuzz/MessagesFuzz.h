// One fuzz input through the message executors on a small battle: the first byte picks the type, the rest is the
// body. A refused message must leave the world exactly as it was; an accepted one must not crash or end the
// program, and must send and record nothing (but for the turn change's own announcement). The world is put back
// before every input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "net/Executors.h"
#include "net/MessagesPending.h"
#include "net/Replay.h"
#include "shell/Button.h"
#include "world/Combat.h"
#include "world/Equipment.h"
#include "world/Hooks.h"
#include "world/Leader.h"
#include "world/Map.h"
#include "world/Move.h"
#include "world/Phase.h"
#include "world/Random.h"
#include "world/RulesPending.h"
#include "world/Scenario.h"
#include "world/Unit.h"
#include "world/Victory.h"

namespace msgfuzz {

// Everything an executor may change, as bytes: what the comparison reads and what Restore writes back.
struct Region {
    void* at;
    size_t size;
};
inline const std::vector<Region>& Regions() {
    static const std::vector<Region> regions = {
        {gUnitTable, sizeof gUnitTable},
        {&gScenario, sizeof gScenario},
        {&gGameMap, sizeof gGameMap},
        {gPrestige, sizeof gPrestige},
        {gPrestigeIncomePercent, sizeof gPrestigeIncomePercent},
        {&gSeed, sizeof gSeed},
        {gPlayerSlots, sizeof gPlayerSlots},
        {&gActivePlayer, sizeof gActivePlayer},
        {&gActiveUnit, sizeof gActiveUnit},
        {&gTurn, sizeof gTurn},
        {&gUndoSnapshot, sizeof gUndoSnapshot},
        {&gUndoAllowed, sizeof gUndoAllowed},
        {gMoveGrid, sizeof gMoveGrid},
        {gPlaceTable, sizeof gPlaceTable},
        {&gPlaceCount, sizeof gPlaceCount},
        {gLeaderSlots, sizeof gLeaderSlots},
        {gDossiers, sizeof gDossiers},
        {&gVictoryResult, sizeof gVictoryResult},
        {&gQuitWinnerSide, sizeof gQuitWinnerSide},
        {gNetPlayers, sizeof gNetPlayers},
        {&gNumPlayersInGame, sizeof gNumPlayersInGame},
        {&gMPlayTimeLimit, sizeof gMPlayTimeLimit},
        {gReceiptSlots, sizeof gReceiptSlots},
        {&gGotChatMessage, sizeof gGotChatMessage},
        {gReplayRecordBuffer, sizeof gReplayRecordBuffer},
        {&gReplayRecordFill, sizeof gReplayRecordFill},
        {&gSendLength, sizeof gSendLength},
        {&gRuleMessageCount, sizeof gRuleMessageCount},
    };
    return regions;
}

// The regions up to the quit winner are the world's.
constexpr size_t kWorldRegions = 19;

struct Picture {
    std::vector<uint8_t> bytes;
    static Picture Take() {
        Picture p;
        for (const Region& r : Regions()) {
            const auto* b = static_cast<const uint8_t*>(r.at);
            p.bytes.insert(p.bytes.end(), b, b + r.size);
        }
        return p;
    }
    // The same without what is only this machine's: the sprite object numbers of the units.
    static Picture TakeShared() {
        Picture p = Take();
        for (size_t i = 0; i < sizeof gUnitTable / sizeof(UnitRecord); i++) {
            const size_t at = i * sizeof(UnitRecord) + offsetof(UnitRecord, mapObject);
            std::memset(p.bytes.data() + at, 0, sizeof(int16_t));
        }
        return p;
    }
    void Restore() const {
        size_t at = 0;
        for (const Region& r : Regions()) {
            std::memcpy(r.at, bytes.data() + at, r.size);
            at += r.size;
        }
    }
    // The first region that differs, or nullptr; worldOnly leaves out the seats, receipts, chat and what was
    // recorded and sent.
    const char* Differs(const Picture& other, bool worldOnly = false) const {
        static const char* const names[] = {"units",
                                            "scenario",
                                            "map",
                                            "prestige",
                                            "prestige percent",
                                            "dice",
                                            "player slots",
                                            "active player",
                                            "active unit",
                                            "turn",
                                            "undo",
                                            "undo allowed",
                                            "move grid",
                                            "place table",
                                            "place count",
                                            "leaders",
                                            "dossiers",
                                            "victory",
                                            "quit winner",
                                            "net players",
                                            "players in game",
                                            "time limit",
                                            "receipts",
                                            "chat light",
                                            "replay records",
                                            "replay fill",
                                            "sent",
                                            "rule messages"};
        size_t at = 0;
        const size_t count = worldOnly ? kWorldRegions : Regions().size();
        for (size_t i = 0; i < count; i++) {
            const size_t n = Regions()[i].size;
            if (std::memcmp(bytes.data() + at, other.bytes.data() + at, n) != 0) return names[i];
            at += n;
        }
        return nullptr;
    }
};

enum : int { EQ_RIFLES = 1, EQ_PARAS, EQ_PANZER, EQ_TRUCK, EQ_FIGHTER, EQ_AIRLIFT, EQ_COUNT };

inline EquipmentRecord Equipment(int cls, int mode, int medium, int move, int fuel, int country) {
    EquipmentRecord e = {};
    e.equipClass = uint8_t(cls);
    e.moveMode = uint8_t(mode);
    e.medium = uint8_t(medium);
    e.maxMove = uint8_t(move);
    e.maxFuel = uint8_t(fuel);
    e.maxAmmo = 6;
    e.gunRange = 1;
    e.spotRange = 1;
    e.firstMonth = 1;
    e.firstYear = 39;
    e.prestigeCost = 12;
    e.flags = EQUIP_IN_USE;
    SetEquipCountry(e, country);
    return e;
}

inline void PutUnit(int player, int slot, int equipment, int x, int y, int state, int transport = 0) {
    UnitRecord& u = gUnitTable[player][slot];
    u = UnitRecord{};
    u.ownEquipment = u.currentEquipment = uint16_t(equipment);
    u.organicTransport = uint16_t(transport);
    u.x = uint16_t(x);
    u.y = uint16_t(y);
    u.state = uint8_t(state);
    u.player = uint8_t(player);
    u.slot = int16_t(slot);
    u.side = gPlayerSlots[player].side;
    u.country = uint8_t(LowestEquipCountry(gEquipment[equipment]));
    u.strength = 7;
    u.fullStrength = 10;
    u.ammo = 6;
    u.fuel = gEquipment[equipment].maxFuel;
    u.mapObject = -1;
    u.movesLeft = gEquipment[equipment].maxMove;
    u.flags = UNIT_MAY_ATTACK | UNIT_MAY_ACT;
}

// Two players on a 20 x 15 clear map with an airfield, player 0 to move: infantry with a truck, a tank, a
// fighter, paratroopers in the air beside the airfield, infantry below them and a unit waiting to be placed;
// player 1 has infantry and a tank in front of them.
inline void MakeWorld() {
    ClearUnitTable();
    ClearPlayerSlots();
    ClearMoveGrid();
    std::memset(gEquipment, 0, sizeof gEquipment);
    std::memset(&gGameMap, 0, sizeof gGameMap);
    std::memset(&gScenario, 0, sizeof gScenario);
    std::memset(gLeaderSlots, 0, sizeof gLeaderSlots);
    std::memset(gDossiers, 0, sizeof gDossiers);
    std::memset(gNetPlayers, 0, sizeof gNetPlayers);
    std::memset(gReceiptSlots, 0, sizeof gReceiptSlots);
    constexpr int kGerman = 8, kBritish = 23;
    gEquipment[EQ_RIFLES] = Equipment(CLASS_INFANTRY, 3, 0, 3, 0, kGerman);
    gEquipment[EQ_RIFLES].transportable = 1;
    gEquipment[EQ_PARAS] = Equipment(CLASS_INFANTRY, 3, 0, 3, 0, kGerman);
    gEquipment[EQ_PARAS].transportable = 3;
    gEquipment[EQ_PANZER] = Equipment(CLASS_TANK, 0, 0, 6, 50, kBritish);
    gEquipment[EQ_TRUCK] = Equipment(CLASS_TRUCK, 2, 0, 8, 40, kGerman);
    gEquipment[EQ_FIGHTER] = Equipment(CLASS_FIGHTER, 5, 1, 9, 60, kGerman);
    gEquipment[EQ_AIRLIFT] = Equipment(CLASS_AIRTRANS, 5, 1, 10, 0, kGerman);
    for (int i = 0; i < EQ_COUNT; i++) gEquipment[i].nameIndex = uint16_t(i);
    gNumEquipment = EQ_COUNT;
    gAirTransportOfCountry[kGerman] = EQ_AIRLIFT;
    gGameMap.mapNumber = 1;
    gGameMap.width = 20;
    gGameMap.height = 15;
    gGameMap.hexes[6][6].terrain = TERRAIN_AIRFIELD;
    gScenario.players[0].nations[0] = kGerman;
    gScenario.players[1].nations[0] = kBritish;
    gScenario.players[1].side = 1;
    gScenario.players[0].airTransports = 2;
    gScenario.month = 6;
    gScenario.year = 41;
    gScenario.day = 1;
    SetPlayerSlot(0, 0, 0);
    SetPlayerSlot(1, 1, 0);
    gPrestige[0] = 500;
    gPrestige[1] = 300;
    gPrestigeIncomePercent[0] = gPrestigeIncomePercent[1] = 100;
    gActivePlayer = 0;
    gActiveUnit = -1;
    gViewSide = 0;
    gTurn = 2;
    gNetworkGame = 0;
    gLocalPlayer = 0;
    gFogOfWar = 0;
    gCombatPauses = 0;
    gPlaceCount = 0;
    gQuitWinnerSide = 255;
    gVictoryResult = 255;
    PutUnit(0, 0, EQ_RIFLES, 5, 5, 2, EQ_TRUCK);
    PutUnit(0, 1, EQ_PANZER, 6, 8, 2);
    PutUnit(0, 2, EQ_FIGHTER, 4, 4, 2);
    PutUnit(0, 3, EQ_PARAS, 7, 6, 2);
    gUnitTable[0][3].embarkedTransport = gUnitTable[0][3].currentEquipment = EQ_AIRLIFT;
    PutUnit(0, 4, EQ_RIFLES, kMapMaxWidth, kMapMaxHeight, 1);
    gPlaceTable[0] = UnitSortEntry{4, 0};
    gPlaceCount = 1;
    PutUnit(0, 5, EQ_RIFLES, 7, 7, 2);
    PutUnit(1, 0, EQ_RIFLES, 8, 5, 2);
    PutUnit(1, 1, EQ_PANZER, 8, 8, 2);
    BuildOccupancyGrid();
    SetSeed(1234, __LINE__, __FILE__);
    gReplayRecordFill = 0;
    gSendLength = 0;
    ClearRuleMessages();
    ClearMessageRefusal();
}

inline const Picture& StartPicture() {
    static const Picture start = [] {
        MakeWorld();
        return Picture::Take();
    }();
    return start;
}

inline void RunOne(const uint8_t* data, size_t size) {
    if (size < 1 || size > 200) return;
    // The units of the last input give their sprite objects back (the battle's own have none).
    for (auto& player : gUnitTable)
        for (UnitRecord& u : player)
            if (u.mapObject >= 0) FreeMapObject(u.mapObject);
    StartPicture().Restore();
    const int type = data[0] % kGameMessageTypes;
    const std::vector<uint8_t> body(data + 1, data + size);
    const int n = int(body.size());
    const Picture before = Picture::Take();
    const bool refused = CheckGameMessage(type, n, body.data()) != nullptr;
    // START loads a scenario file: only its check runs here.
    if (type == MSG_START) return;
    const bool done = ExecuteGameMessage(type, n, body.data(), false);
    const Picture after = Picture::Take();
    if (refused && done) {
        std::fprintf(stderr, "a refused %s was carried out\n", MessageTypeName(type));
        std::abort();
    }
    if (refused) {
        if (const char* what = before.Differs(after)) {
            std::fprintf(stderr, "a refused %s changed the %s\n", MessageTypeName(type), what);
            std::abort();
        }
    }
    // The turn change announces the next player's active unit on every machine, by the rules.
    if (type != MSG_END_OF_TURN && (gReplayRecordFill != 0 || gSendLength != 0)) {
        std::fprintf(stderr, "executing %s recorded or sent a message\n", MessageTypeName(type));
        std::abort();
    }
}

}  // namespace msgfuzz
