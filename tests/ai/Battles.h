// Whole battles of the default scenarios on the default data, headless: each seat played by the computer or by
// the rules-only driver, the turns ended as the main loop ends them, the world checked after every computer turn.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "DefaultData.h"
#include "RulesDriver.h"
#include "RulesFixture.h"
#include "ai/Ai.h"
#include "platform/Clock.h"
#include "shell/Gamefile.h"
#include "shell/State.h"
#include "shell/Text.h"

struct BattleOutcome {
    int winnerSide = -1;  // -1 while undecided
    int turns = 0;
    int computerTurns = 0;
    bool broken = false;  // an invariant failed (the failure names it); the battle stopped there
    int kills = 0;        // units destroyed, as the dossiers count them (forts are not counted)
    int hexesTaken = 0;   // hexes captured for the first time
    uint32_t digest = 0;
    std::vector<uint32_t> turnDigests;  // the state after each player's turn, to find where two plays part
    rules_driver::Tally driver;
};

struct AiBattle : OnDefaultData<RulesWorld> {
    void SetUp() override {
        RulesWorld::SetUp();
        EnterDefaultData();
        if (HasFatalFailure()) return;
        gCombatPauses = 0;
        // Shown attacks seed their dice from the calendar: on the virtual clock it is the same in every play.
        PlatClockSetVirtual(true);
    }
    void TearDown() override {
        PlatClockSetVirtual(false);
        gNetworkGame = 0;
        // Through the scenario's clearing, which gives back the units' sprites for the next test's battles.
        ClearUnitsForScenario(false);
        ClearUnitTable();
        FreeScenarioText();
    }

    // The side that won: a loss names the side that lost, and a computer side's win is told as the human's loss.
    static int WinnerSide() {
        if (gVictoryResult == RESULT_UNDECIDED) return -1;
        return gVictoryResult == RESULT_LOST ? 1 - gVictorySide : gVictorySide;
    }

    // Plays a default scenario from a seed to its end. Seats whose bit is set in `computerSeats` are the
    // computer's; the others are played by the driver as a person at this machine would.
    BattleOutcome Play(const std::string& scenario, uint32_t seed, unsigned computerSeats) {
        BattleOutcome out;
        char path[260];
        MakeScenarioPath((scenario + ".scn").c_str(), path);
        ClearPlayerSlots();
        EXPECT_EQ(LoadScenario(path, false, true), 1) << scenario;
        // As the scenario selection starts a battle: no prestige before the first turn's income.
        for (int p = 0; p < 4; p++) {
            gPlayerSlots[p].computer = gPlayerSlots[p].active && ((computerSeats >> p) & 1) ? 1 : 0;
            gPrestige[p] = 0;
            gPrestigeIncomePercent[p] = 100;
        }
        std::memset(gDossiers, 0, sizeof gDossiers);
        gActivePlayer = -1;
        gNetworkGame = 0;
        gLocalPlayer = 255;
        gFogOfWar = 1;
        gQuitWinnerSide = 255;
        gGameMode = STATE_MAP;
        // The start of a battle marks units seen from the side viewing when the last battle ended (the turn's
        // own viewing side comes after): each battle here starts from the value of a program just started.
        gViewSide = 2;
        // The calendar starts at a second that depends on the seed only, whatever ran before.
        PlatClockAdvance(uint32_t(1000u * (100000u + seed * 9973u) - PlatTime()));
        gSeed = ~seed;  // re-seeding with the value in force would not restart the dice
        SetSeed(seed, __LINE__, "test");
        rules_driver::gAttackSeed = seed * 7919u;
        StartGame(false);
        EXPECT_EQ(gTurn, 1);
        const int paidAtStart = PaidHexes();
        const int lastLimit = gScenario.turnLimits[2];
        for (int guard = 0; guard < (lastLimit + 2) * 4 && gVictoryResult == RESULT_UNDECIDED; guard++) {
            const int player = gActivePlayer;
            if (player < 0 || player > 3) {
                ADD_FAILURE() << scenario << " seed " << seed << ": no active player on turn " << gTurn;
                break;
            }
            if (IsComputerPlayer(player)) {
                // The main loop runs the computer only on the map screen.
                if (gGameMode != STATE_MAP) {
                    ADD_FAILURE() << scenario << " seed " << seed << ": turn " << gTurn << " player " << player
                                  << " starts in state " << gGameMode << ", where the main loop would not play it";
                    out.broken = true;
                    break;
                }
                const Before before = Take();
                const uint32_t start = PlatTime();
                RunAiTurn(player);
                out.computerTurns++;
                // Headless, with no animation to watch, a whole turn runs without waiting: the virtual clock
                // moves only when the program sleeps or waits for it.
                const uint32_t waited = PlatTime() - start;
                if (waited >= 1000) {
                    ADD_FAILURE() << scenario << " seed " << seed << ": turn " << gTurn << " player " << player
                                  << " waited " << waited << " ms";
                    out.broken = true;
                    break;
                }
                if (!Holds(before, player, scenario + " seed " + std::to_string(seed))) {
                    out.broken = true;
                    break;
                }
            } else {
                for (int s = 0; s < kMaxUnits && gVictoryResult == RESULT_UNDECIDED; s++)
                    rules_driver::PlayUnit(player, s, out.driver);
            }
            out.turnDigests.push_back(Digest(false));
            if (gVictoryResult != RESULT_UNDECIDED) break;
            // Main loop step 3, and the end-turn button alike.
            if (EndPlayerTurn(false) == -1) StartNewTurn(1, false);
            EXPECT_LE(gTurn, lastLimit + 1) << scenario << " seed " << seed;
        }
        out.winnerSide = WinnerSide();
        out.turns = gTurn;
        for (const Dossier& d : gDossiers)
            for (int k = 0; k < 8; k++) out.kills += int(d.kills[k]);
        out.hexesTaken = PaidHexes() - paidAtStart;
        out.digest = Digest();
        return out;
    }

    // The state: every unit record (less its sprite), the scenario record with its hexes, prestige, the result
    // and the dice. Mid-battle the dice are left alone, since reading the generator's state draws from it.
    static uint32_t Digest(bool withDice = true) {
        uint32_t h = 2166136261u;
        auto mix = [&h](const void* p, size_t n) {
            for (size_t i = 0; i < n; i++) h = (h ^ static_cast<const uint8_t*>(p)[i]) * 16777619u;
        };
        // Free slots keep what their last unit left there until a new one takes them: only units count.
        for (int p = 0; p < 4; p++)
            for (int s = 0; s < kMaxUnits; s++) {
                UnitRecord c = gUnitTable[p][s];
                if (!c.state) continue;
                c.mapObject = 0;
                mix(&s, sizeof s);
                mix(&c, sizeof c);
            }
        mix(&gScenario, sizeof gScenario);
        mix(gPrestige, sizeof gPrestige);
        mix(&gTurn, sizeof gTurn);
        mix(&gVictoryResult, sizeof gVictoryResult);
        // The winner's side means nothing while the battle is undecided (it keeps the last battle's).
        if (gVictoryResult != RESULT_UNDECIDED) mix(&gVictorySide, sizeof gVictorySide);
        mix(&gSeed, sizeof gSeed);
        if (withDice) {
            const int next = DrawRandom();  // the generator's state, read by its next draw
            mix(&next, sizeof next);
        }
        return h;
    }

    // ---- The invariants ---------------------------------------------------------------------------------------

    struct Before {
        uint16_t prestige[4];
        int units[4];
        int paidHexes;
        int transports[4][2];  // air and sea: those in the pool and those carrying a unit
    };

    static int Layer(const UnitRecord& u) { return GetUnitEquipment(&u)->medium == 1 ? 1 : 0; }
    static int Units(int p) {
        int n = 0;
        for (const UnitRecord& u : gUnitTable[p]) n += u.state != 0;
        return n;
    }
    static int PaidHexes() {
        int n = 0;
        for (int y = 0; y < 40; y++)
            for (int x = 0; x < 45; x++) n += (gScenario.hexes[y][x].bits & HEX_CAPTURE_PAID) != 0;
        return n;
    }
    // Units of the player riding a pooled transport: 0 air, 1 sea.
    static int Carried(int p, int kind) {
        int n = 0;
        for (const UnitRecord& u : gUnitTable[p]) {
            if (u.state < 2 || !u.embarkedTransport || u.embarkedTransport >= kMaxEquipment) continue;
            const int c = gEquipment[u.embarkedTransport].equipClass;
            n += kind == 0 ? c == CLASS_AIRTRANS : c == CLASS_SEA_TRANS;
        }
        return n;
    }
    static int Transports(int p, int kind) {
        const ScenarioPlayer& sp = gScenario.players[p];
        return (kind == 0 ? sp.airTransports : sp.seaTransports) + Carried(p, kind);
    }
    static Before Take() {
        Before b{};
        for (int p = 0; p < 4; p++) b.prestige[p] = gPrestige[p], b.units[p] = Units(p);
        b.paidHexes = PaidHexes();
        for (int p = 0; p < 4; p++)
            for (int kind = 0; kind < 2; kind++) b.transports[p][kind] = Transports(p, kind);
        return b;
    }

    // Checks the world after a computer turn of `player`; names the first fault found.
    bool Holds(const Before& before, int player, const std::string& where) {
        const std::string at = where + " turn " + std::to_string(gTurn) + " player " + std::to_string(player) + ": ";
        const int width = gGameMap.width, height = gGameMap.height;
        // Who stands where by the unit table, one surface and one air place per hex.
        int16_t byTable[40][45][2];
        std::memset(byTable, 0xFF, sizeof byTable);
        for (int p = 0; p < 4; p++)
            for (int s = 0; s < kMaxUnits; s++) {
                const UnitRecord& u = gUnitTable[p][s];
                if (u.state < 2) continue;
                const std::string unit = "unit " + std::to_string(p) + "/" + std::to_string(s) + " ";
                if (!gPlayerSlots[p].active) {
                    ADD_FAILURE() << at << unit << "stands on the map for a player not in the battle";
                    return false;
                }
                if (u.x >= width || u.y >= height) {
                    ADD_FAILURE() << at << unit << "stands off the map at " << u.x << "," << u.y;
                    return false;
                }
                int16_t& place = byTable[u.y][u.x][Layer(u)];
                if (place >= 0) {
                    ADD_FAILURE() << at << unit << "shares " << u.x << "," << u.y << " layer " << Layer(u)
                                  << " with unit " << place / 100 << "/" << place % 100;
                    return false;
                }
                place = int16_t(p * 100 + s);
                const uint8_t* grid = GetOccupancyLayer(u.x, u.y, Layer(u));
                if (grid[0] != p || grid[1] != s) {
                    ADD_FAILURE() << at << unit << "at " << u.x << "," << u.y
                                  << " is not in the occupancy grid (it has " << int(grid[0]) << "/" << int(grid[1])
                                  << ")";
                    return false;
                }
                const EquipmentRecord& own = gEquipment[u.ownEquipment];
                int fuelCap = own.maxFuel;
                for (uint16_t t : {u.organicTransport, u.embarkedTransport})
                    if (t && t < kMaxEquipment && gEquipment[t].maxFuel > fuelCap) fuelCap = gEquipment[t].maxFuel;
                const int ammoCap = own.maxAmmo * 2 > 255 ? 255 : own.maxAmmo * 2;
                if (u.fuel > fuelCap || u.ammo > ammoCap) {
                    ADD_FAILURE() << at << unit << "has fuel " << +u.fuel << " of " << fuelCap << ", ammunition "
                                  << +u.ammo << " of " << ammoCap;
                    return false;
                }
                if (u.strength < 1 || u.strength > 15) {
                    ADD_FAILURE() << at << unit << "has strength " << +u.strength;
                    return false;
                }
            }
        // And the grid names nobody the table does not put there.
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++)
                for (int layer = 0; layer < 2; layer++) {
                    const uint8_t* grid = GetOccupancyLayer(x, y, layer);
                    if (grid[0] == 0xFF) continue;
                    if (byTable[y][x][layer] != grid[0] * 100 + grid[1]) {
                        ADD_FAILURE() << at << "the occupancy grid puts unit " << int(grid[0]) << "/" << int(grid[1])
                                      << " at " << x << "," << y << " layer " << layer << ", the table does not";
                        return false;
                    }
                }
        // Prestige: the computer spends only its own; only a capture brings any more, at most 400 a hex (a
        // defender that falls back into a hex of the other side takes it too).
        const int gained = (PaidHexes() - before.paidHexes) * 400;
        for (int p = 0; p < 4; p++) {
            if (gPrestige[p] > before.prestige[p] + gained || (p != player && gPrestige[p] < before.prestige[p])) {
                ADD_FAILURE() << at << "player " << p << " prestige went from " << before.prestige[p] << " to "
                              << gPrestige[p] << ", with " << PaidHexes() - before.paidHexes << " hexes taken";
                return false;
            }
            if (p != player && Units(p) > before.units[p]) {
                ADD_FAILURE() << at << "player " << p << " gained units in another player's turn";
                return false;
            }
        }
        // Transports: a unit takes one from its pool to embark and gives it back when it lands; none is made.
        for (int p = 0; p < 4; p++)
            for (int kind = 0; kind < 2; kind++)
                if (Transports(p, kind) > before.transports[p][kind]) {
                    ADD_FAILURE() << at << "player " << p << " has " << Transports(p, kind) << (kind ? " sea" : " air")
                                  << " transports, pooled and carrying, of " << before.transports[p][kind];
                    return false;
                }
        return true;
    }
};
