// A battle of the default data set in progress, and a picture of everything a saved game holds, to compare a game
// with itself after a save and a load, or with what it was before a refused load.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "world/rules/RulesFixture.h"
#include "world/DefaultData.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "saves/Saves.h"
#include "shell/Gamefile.h"
#include "shell/Loop.h"
#include "shell/Text.h"
#include "world/Combat.h"
#include "world/Hooks.h"
#include "world/Random.h"
#include "world/WorldPending.h"

// Everything the saved game holds and rebuilds, byte for byte: the units, the scenario record with its hex bits,
// the seats, prestige, weather, leaders, dossiers, the strings and private names, the dice, the map with its roads.
// Compared as named parts, so that a difference says where it is.
struct Picture {
    std::vector<std::pair<std::string, std::string>> parts;
    void Add(const char* name, const void* p, size_t n) {
        parts.emplace_back(name, std::string(static_cast<const char*>(p), n));
    }
    bool operator==(const Picture& o) const { return parts == o.parts; }
    bool operator!=(const Picture& o) const { return parts != o.parts; }
};
inline std::ostream& operator<<(std::ostream& os, const Picture& p) {
    size_t bytes = 0;
    for (const auto& part : p.parts) bytes += part.second.size();
    return os << "a game picture of " << bytes << " bytes";
}
// "" when equal, else the first part that differs and where.
inline std::string Difference(const Picture& a, const Picture& b) {
    for (size_t i = 0; i < a.parts.size() && i < b.parts.size(); i++) {
        const std::string &x = a.parts[i].second, &y = b.parts[i].second;
        if (a.parts[i].first != b.parts[i].first) return a.parts[i].first + " against " + b.parts[i].first;
        if (x == y) continue;
        size_t at = 0;
        while (at < x.size() && at < y.size() && x[at] == y[at]) at++;
        return a.parts[i].first + " at byte " + std::to_string(at);
    }
    return a.parts.size() == b.parts.size() ? "" : "part count";
}
#define EXPECT_SAME_GAME(a, b) EXPECT_EQ(Difference((a), (b)), "")

inline Picture GamePicture() {
    Picture out;
    // The units in use (a free slot keeps whatever its last unit left); a unit's map object is a number of this
    // run, given anew at every load.
    for (int p = 0; p < kMaxPlayers; p++)
        for (int s = 0; s < kMaxUnits; s++) {
            UnitRecord u = gUnitTable[p][s];
            if (!u.state) continue;
            u.mapObject = 0;
            out.Add(("unit of player " + std::to_string(p) + " slot " + std::to_string(s)).c_str(), &u, sizeof u);
        }
    out.Add("scenario record", &gScenario, sizeof gScenario);
    out.Add("player slots", gPlayerSlots, sizeof gPlayerSlots);
    out.Add("active player", &gActivePlayer, sizeof gActivePlayer);
    out.Add("active unit", &gActiveUnit, sizeof gActiveUnit);
    out.Add("turn", &gTurn, sizeof gTurn);
    out.Add("prestige", gPrestige, sizeof gPrestige);
    out.Add("prestige income", gPrestigeIncomePercent, sizeof gPrestigeIncomePercent);
    out.Add("weather", &gWeather, sizeof gWeather);
    out.Add("bad weather kind", &gBadWeatherKind, sizeof gBadWeatherKind);
    out.Add("weather spell", &gWeatherSpellTurns, sizeof gWeatherSpellTurns);
    out.Add("blown bridges", gBridgeBlown, sizeof gBridgeBlown);
    out.Add("leaders", gLeaderSlots, sizeof gLeaderSlots);
    out.Add("dossiers", gDossiers, sizeof gDossiers);
    out.Add("roster flag", &gRosterBeforeStart, sizeof gRosterBeforeStart);
    out.Add("view side", &gViewSide, sizeof gViewSide);
    out.Add("campaign flag", &gIsCampaign, sizeof gIsCampaign);
    out.Add("campaign battle", &gCampaignIx, sizeof gCampaignIx);
    out.Add("campaign state", gCampaignState, sizeof gCampaignState);
    out.Add("e-mail names", gEmailPlayerNames, sizeof gEmailPlayerNames);
    out.Add("scroll x", &gMapScrollX, sizeof gMapScrollX);
    out.Add("scroll y", &gMapScrollY, sizeof gMapScrollY);
    out.Add("local player", &gLocalPlayer, sizeof gLocalPlayer);
    out.Add("description", gSaveDescription, sizeof gSaveDescription);
    out.Add("map", &gGameMap, sizeof gGameMap);
    const uint32_t dice = GetRandomState();
    out.Add("dice", &dice, sizeof dice);
    out.Add("seed", &gSeed, sizeof gSeed);
    for (int area : {TEXT_SCENARIO, TEXT_UNITNAMES}) {
        std::string texts;
        for (int i = 0; i < kTextSlots; i++) {
            const char* t = gTextAreas[area].slots[i];
            texts += std::to_string(i) + (t ? std::string("=") + t : std::string("-")) + '\n';
        }
        out.Add(area == TEXT_SCENARIO ? "scenario strings" : "unit names", texts.data(), texts.size());
    }
    return out;
}

inline std::vector<uint8_t> SaveImage(const SaveFlags& flags = {}) {
    std::vector<uint8_t> image;
    EXPECT_TRUE(WriteSaveGameImage(image, flags));
    return image;
}

struct SavedGames : OnDefaultData<RulesWorld> {
    void SetUp() override {
        RulesWorld::SetUp();
        EnterDefaultData();
        if (HasFatalFailure()) return;
        InitGlobalText();
        ResetSaveReplayHooks();
        gCombatPauses = 0;
    }
    void TearDown() override {
        ClearUnitTable();
        FreeScenarioText();
        for (char*& s : gTextAreas[TEXT_UNITNAMES].slots) {
            std::free(s);
            s = nullptr;
        }
    }

    // A default scenario at its first turn, as the selection starts it.
    void Start(const char* scenario) {
        char path[260];
        MakeScenarioPath((std::string(scenario) + ".scn").c_str(), path);
        ClearPlayerSlots();
        ASSERT_EQ(LoadScenario(path, false, true), 1) << scenario;
        for (int p = 0; p < 4; p++) gPrestige[p] = 0, gPrestigeIncomePercent[p] = 100;
        std::memset(gDossiers, 0, sizeof gDossiers);
        gActivePlayer = -1;
        // The same dice for every start, whatever the test before left (re-seeding with the seed in use would not
        // restart them).
        gSeed = 0;
        SetSeed(1997, __LINE__, "test");
        StartGame(false);
        ASSERT_EQ(gTurn, 1);
    }

    static UnitRecord* FirstUnit(int player) {
        for (UnitRecord& u : gUnitTable[player])
            if (u.state >= 2) return &u;
        return nullptr;
    }

    // The bridgehead battle a few steps in: names, prestige, a blown bridge, a chosen unit, dice rolled.
    void StartMidBattle() {
        Start("bridgehead");
        if (HasFatalFailure()) return;
        UnitRecord* u = FirstUnit(0);
        ASSERT_NE(u, nullptr);
        ASSERT_TRUE(SetPrivateUnitName(u, "Iron Fist"));
        gPrestige[0] = 345;
        gPrestige[1] = 123;
        gPrestigeIncomePercent[1] = 150;
        std::snprintf(gSaveDescription, sizeof gSaveDescription, "Before the river");
        std::snprintf(gDossiers[0].commanderName, sizeof gDossiers[0].commanderName, "Hartmann");
        gWeatherSpellTurns = 3;
        gBadWeatherKind = WEATHER_RAIN;
        gMapScrollX = 90;
        gMapScrollY = 50;
        // Without the bridge pictures of the archive the map has no bridges here: the flag travels all the same.
        gBridgeBlown[0] = 1;
        for (int i = 0; i < 17; i++) DrawRandom();
        ASSERT_TRUE(SetUnitActive(u->player, u->slot, true));
    }
};
