// The default battle played to its end by a scripted player, once straight through and once saved and loaded at
// every end of turn (through memory and through the save folder): both end in the same state.
#include "SavesFixture.h"

#include "world/CompleteMove.h"
#include "world/Hex.h"
#include "world/Path.h"
#include "world/Spot.h"
#include "world/Support.h"
#include "world/Transport.h"

namespace {
UnitRecord* FirstTarget(UnitRecord* u) {
    const int range = GetUnitRange(u);
    for (int p = 0; p < 4; p++) {
        if (!gPlayerSlots[p].active || gPlayerSlots[p].side == u->side) continue;
        for (UnitRecord& e : gUnitTable[p]) {
            if (e.state < 2 || !IsUnitVisible(&e)) continue;
            const int d = GetHexDistance(u->x, u->y, e.x, e.y);
            if (d <= (range < 1 ? 1 : range) && CanAttack(u, &e, d, true, false, false)) return &e;
        }
    }
    return nullptr;
}

bool PickGoal(const UnitRecord* u, int* gx, int* gy) {
    int best = 1 << 30;
    const int side = u->side;
    for (int i = 0; i < gVictoryHexCount[side]; i++) {
        const VictoryHex& v = gVictoryHexes[side][i];
        if (GetPlayerSide(GetHexOwner(v.vhX, v.vhY)) == side) continue;
        const int d = GetHexDistance(u->x, u->y, v.vhX, v.vhY);
        if (d < best) best = d, *gx = v.vhX, *gy = v.vhY;
    }
    if (best < (1 << 30)) return true;
    for (int p = 0; p < 4; p++)
        for (const UnitRecord& e : gUnitTable[p]) {
            if (e.state < 2 || e.side == side || !gPlayerSlots[p].active) continue;
            const int d = GetHexDistance(u->x, u->y, e.x, e.y);
            if (d < best) best = d, *gx = e.x, *gy = e.y;
        }
    return best < (1 << 30);
}

bool Decided() { return gVictoryResult != 255; }

// The dice of the whole battle come from the one generator, which the saved game carries.
void Attack(UnitRecord* u) {
    UnitRecord* target = FirstTarget(u);
    if (!target || !(u->flags & UNIT_MAY_ATTACK)) return;
    AttackUnit(u, target, GetHexDistance(u->x, u->y, target->x, target->y), false, false, false, true);
    if (u->state >= 2) FinishUnitMove(u, false, true);
    BuildOccupancyGrid();
}

void PlayUnit(int player, int slot) {
    UnitRecord* u = GetUnit(player, slot);
    if (!u || u->state < 2 || !(u->flags & UNIT_MAY_ACT)) return;
    if (!SetUnitActive(player, slot, true)) return;
    const EquipmentRecord& own = gEquipment[u->ownEquipment];
    if (u->strength <= 7 && CanReplaceUnit(u) && ApplyReplacements(u, false)) return;
    if ((u->ammo < own.maxAmmo || (own.maxFuel && u->fuel < own.maxFuel / 2)) && CanResupplyUnit(u) &&
        ApplyResupply(u, false))
        return;
    Attack(u);
    if (Decided() || u->state < 2 || (u->flags & UNIT_DONE)) return;
    int gx = 0, gy = 0;
    if (!PickGoal(u, &gx, &gy)) return;
    const int half = u->organicTransport && u->currentEquipment == u->organicTransport ? 1 : 0;
    ComputeMoveRange(u, 255, 255);
    int bx = -1, by = -1, bestD = GetHexDistance(u->x, u->y, gx, gy);
    for (int y = 0; y < gGameMap.height; y++)
        for (int x = 0; x < gGameMap.width; x++) {
            if (GetMovePointsAt(half, x, y) == 255 || (x == u->x && y == u->y)) continue;
            const int d = GetHexDistance(x, y, gx, gy);
            if (d < bestD) bestD = d, bx = x, by = y;
        }
    if (bx < 0) return;
    MoveUnitCompleteNoShow(u, bx, by, false);
    BuildOccupancyGrid();
    if (!Decided() && u->state >= 2) Attack(u);
}

enum class Saving { Never, InMemory, ThroughAFile };
}  // namespace

struct SavedBattle : SavedGames {
    void SetUp() override {
        SavedGames::SetUp();
        // Ambush and reaction fire seed from the calendar; the virtual clock makes it the same in every play.
        PlatClockSetVirtual(true);
    }
    void TearDown() override {
        PlatClockSetVirtual(false);
        SavedGames::TearDown();
    }

    // Plays the battle to its end; the picture of the end and of every turn's end.
    std::vector<Picture> Play(uint32_t seed, Saving saving) {
        std::vector<Picture> turns;
        Start("bridgehead");
        for (int p = 0; p < 4; p++) gPrestige[p] = 200;
        gVictoryResult = 255;
        gQuitWinnerSide = 255;
        SetSeed(seed, __LINE__, "test");
        PlatClockAdvance((1000 - PlatTime() % 1000) % 1000);
        char path[260];
        MakeSavePath("turn.sav", path);
        for (int guard = 0; guard < 200 && !Decided(); guard++) {
            const int player = gActivePlayer;
            if (player < 0) break;
            for (int s = 0; s < kMaxUnits && !Decided(); s++) PlayUnit(player, s);
            if (Decided()) break;
            if (EndPlayerTurn(true) == -1 && !StartNewTurn(1, true)) break;
            if (saving == Saving::InMemory) {
                std::vector<uint8_t> image = SaveImage();
                // Between the save and the load the machine may do anything: here it starts another battle.
                Start("coast");
                std::string why;
                EXPECT_TRUE(LoadGameImage(image.data(), image.size(), SaveFlags{}, nullptr, &why)) << why;
            } else if (saving == Saving::ThroughAFile) {
                EXPECT_TRUE(SaveGameToPath(path, false, false, true)) << LastSaveGameError();
                Start("steppe");
                EXPECT_TRUE(LoadGameFromPath(path, false, true)) << LastSaveGameError();
            }
            turns.push_back(GamePicture());
        }
        turns.push_back(GamePicture());
        turns.back().Add("result", &gVictoryResult, 1);
        PlatDeleteFile(path);
        return turns;
    }
};

TEST_F(SavedBattle, SavedAndLoadedAtEveryTurnTheBattleEndsAsTheOneNeverSaved) {
    for (uint32_t seed : {3u, 11u}) {
        SCOPED_TRACE(seed);
        const std::vector<Picture> straight = Play(seed, Saving::Never);
        ASSERT_GT(straight.size(), 4u) << "the battle runs several turns";
        EXPECT_NE(gVictoryResult, 255);
        for (Saving saving : {Saving::InMemory, Saving::ThroughAFile}) {
            const std::vector<Picture> saved = Play(seed, saving);
            ASSERT_EQ(saved.size(), straight.size());
            for (size_t t = 0; t < saved.size(); t++) EXPECT_EQ(Difference(saved[t], straight[t]), "") << "turn " << t;
        }
    }
}
