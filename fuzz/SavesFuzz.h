// One fuzz input through the saved-game reader: the first byte says which blocks the caller expects (e-mail,
// replay tail, followed by more bytes), the rest is the file. A refused file must leave the game exactly as it was;
// an accepted one must have become a game the writer writes back.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "saves/SaveGame.h"
#include "shell/Gamefile.h"
#include "shell/Text.h"
#include "world/Equipment.h"
#include "world/Leader.h"
#include "world/Map.h"
#include "world/Move.h"
#include "world/Phase.h"
#include "world/Random.h"
#include "world/Scenario.h"
#include "world/Unit.h"
#include "world/Victory.h"
#include "world/WorldPending.h"

namespace savesfuzz {

inline std::string& Folder() {
    static std::string folder;
    return folder;
}

inline bool NoReplay(std::vector<uint8_t>& out) {
    out.assign({'r', 'p', 'y'});
    return true;
}
// A replay tail is checked like the rest and then handed over; the handing over is the replay module's.
inline bool TakeTail(const uint8_t*, size_t) { return true; }

// A small world: seven kinds of equipment, a 20 x 15 map in the scenario folder, two players with three units.
inline bool Setup() {
    if (!Folder().empty()) return true;
    char templ[] = "/tmp/vksavefuzz-XXXXXX";
    if (!mkdtemp(templ)) return false;
    Folder() = std::string(templ) + "/";
    static const std::string made = Folder();
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(made, ec);
    });
    PlatSetProgramFolder(Folder());
    if (!InitDataFolders()) return false;
    PlatMakeFolder(Folder() + "scenario");
    PlatMakeFolder(Folder() + "save");
    gLanguage = 9;
    std::memset(gEquipment, 0, sizeof gEquipment);
    for (int i = 1; i < 8; i++) {
        EquipmentRecord& e = gEquipment[i];
        e.flags = EQUIP_IN_USE;
        e.equipClass = uint8_t(i);
        e.maxMove = 4;
        e.nameIndex = uint16_t(i);
        SetEquipCountry(e, 8);
        std::memcpy(e.iconName, "unit", 5);
    }
    gNumEquipment = 8;
    std::memset(&gGameMap, 0, sizeof gGameMap);
    gGameMap.mapNumber = 1;
    gGameMap.width = 20;
    gGameMap.height = 15;
    gGameMap.hexes[3][4].roads = 0x11;
    char path[260];
    MakeScenarioPath("fix.map", path);
    if (!SaveMapFile(path)) return false;
    gSaveReplayHooks = {NoReplay, TakeTail};
    return true;
}

// The game the seed image holds.
inline void MakeGame() {
    ClearUnitsForScenario(false);
    ClearPlayerSlots();
    std::memset(&gScenario, 0, sizeof gScenario);
    gScenario.day = 3;
    gScenario.month = 6;
    gScenario.year = 41;
    std::snprintf(gScenario.mapName, sizeof gScenario.mapName, "fix.map");
    gScenario.players[0].nations[0] = 8;
    gScenario.players[1].nations[0] = 11;
    gScenario.players[1].side = 1;
    LoadMapFile("fix.map", true);
    SetPlayerSlot(0, 0, 0);
    SetPlayerSlot(1, 1, 0);
    FreeScenarioText();
    for (int i : {0, 2}) {
        gTextAreas[TEXT_SCENARIO].slots[i] = static_cast<char*>(std::calloc(12, 1));
        std::snprintf(gTextAreas[TEXT_SCENARIO].slots[i], 12, "town %d", i);
    }
    gActivePlayer = 0;
    gTurn = 2;
    for (int k = 0; k < 3; k++) {
        const int player = k == 2 ? 1 : 0;
        const int slot = CreateUnit(player, 1 + k, -1, false);
        UnitRecord* u = GetUnit(player, slot);
        if (!u) continue;
        u->x = uint16_t(2 + 3 * k);
        u->y = uint16_t(4 + k);
        u->state = 2;
        InitUnit(player, slot, true);
        if (k == 0) SetPrivateUnitName(u, "Spearhead");
    }
    gActiveUnit = 0;
    gBridgeBlown[0] = 1;
    std::snprintf(gEmailPlayerNames[1], 21, "Bert");
    std::snprintf(gSaveDescription, 250, "seed");
    BuildOccupancyGrid();
}

inline std::vector<uint8_t> SeedImage(const SaveFlags& flags) {
    MakeGame();
    std::vector<uint8_t> image;
    WriteSaveGameImage(image, flags);
    return image;
}

inline std::string Picture() {
    std::string out;
    auto add = [&out](const void* p, size_t n) { out.append(static_cast<const char*>(p), n); };
    for (const auto& player : gUnitTable)
        for (UnitRecord u : player)
            if (u.state) {
                u.mapObject = 0;
                add(&u, sizeof u);
            }
    add(&gScenario, sizeof gScenario);
    add(&gGameMap, sizeof gGameMap);
    add(gPlayerSlots, sizeof gPlayerSlots);
    add(gPrestige, sizeof gPrestige);
    add(gDossiers, sizeof gDossiers);
    add(gLeaderSlots, sizeof gLeaderSlots);
    add(gBridgeBlown, sizeof gBridgeBlown);
    add(gEmailPlayerNames, sizeof gEmailPlayerNames);
    add(gSaveDescription, sizeof gSaveDescription);
    add(&gActivePlayer, 2);
    add(&gActiveUnit, 2);
    add(&gTurn, 2);
    const uint32_t dice = GetRandomState();
    add(&dice, 4);
    for (int area : {TEXT_SCENARIO, TEXT_UNITNAMES})
        for (int i = 0; i < kTextSlots; i++) {
            const char* s = gTextAreas[area].slots[i];
            out += s ? s : "\x01";
            out += '\0';
        }
    return out;
}

// Runs one input; answers whether the reader took it.
inline bool RunOne(const uint8_t* data, size_t size) {
    if (!Setup() || size < 1) return false;
    const SaveFlags flags{false, (data[0] & 1) != 0, (data[0] & 2) != 0};
    const bool followed = data[0] & 4;
    const std::vector<uint8_t> body(data + 1, data + size);
    const std::string before = Picture();
    size_t used = 0;
    std::string why;
    const bool ok = LoadGameImage(body.data(), body.size(), flags, followed ? &used : nullptr, &why);
    if (!ok) {
        if (Picture() != before) {
            std::fprintf(stderr, "a refused saved game changed the game (%s)\n", why.c_str());
            std::abort();
        }
        if (why.empty()) {
            std::fprintf(stderr, "a saved game was refused without a reason\n");
            std::abort();
        }
        return false;
    }
    if (followed && used > body.size()) std::abort();
    // What was taken is a game the checker takes again.
    std::vector<uint8_t> again;
    const SaveFlags back{gIsCampaign != 0, flags.email && !gIsCampaign, false};
    if (!WriteSaveGameImage(again, back) || !CheckGameImage(again.data(), again.size(), back, nullptr, &why)) {
        std::fprintf(stderr, "a loaded saved game does not save back: %s\n", why.c_str());
        std::abort();
    }
    return true;
}

}  // namespace savesfuzz
