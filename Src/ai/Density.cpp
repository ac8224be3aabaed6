// Where the ground forces mass: a count per hex for each side, boiled down to the four densest enemy and friendly
// clusters. The counts borrow the movement grid's state words (half 0 enemy, half 1 friendly) while they are built.
#include "ai/Ai.h"
#include "world/Equipment.h"
#include "world/Hex.h"
#include "world/Map.h"
#include "world/Move.h"
#include "world/Phase.h"
#include "world/Unit.h"
#include "platform/Banned.h"

// Turns unit positions into two short lists of crowded spots, one for the player's own side and
// one for its opponents. BuildAiDensityMaps zeroes the counts, lets each qualifying unit raise
// those around it, then scans both halves and offers the high counts to the lists. The counts sit
// in the shared movement grid, so whatever its state words held before the call is lost.
AiCluster gEnemyClusters[kMaxAiClusters];
uint8_t gEnemyClusterCount = 0;
AiCluster gFriendlyClusters[kMaxAiClusters];
uint8_t gFriendlyClusterCount = 0;

namespace {

constexpr int kEnemyHalf = 0, kFriendlyHalf = 1;
constexpr int kBaseThreshold = 2;

int Width() { return gGameMap.width < kMapMaxWidth ? gGameMap.width : kMapMaxWidth; }
int Height() { return gGameMap.height < kMapMaxHeight ? gGameMap.height : kMapMaxHeight; }
bool OnTheMap(int x, int y) { return x >= 0 && y >= 0 && x < Width() && y < Height(); }

// Class 0 stands for a missing or out-of-range equipment id; the caller's class test then drops
// the unit.
int OwnClass(const UnitRecord& unit) {
    const int id = unit.ownEquipment;
    return id > 0 && id < kMaxEquipment && id < gNumEquipment ? gEquipment[id].equipClass : 0;
}

MoveGridHalf& Cell(int half, int x, int y) { return gMoveGrid[y][x].half[half]; }
int Count(int half, int x, int y) { return Cell(half, x, y).state; }

void Bump(int half, int x, int y) {
    if (OnTheMap(x, y)) Cell(half, x, y).state++;
}

// The unit's hex and every hex within two steps: each neighbour, then from it one more step the same way and one
// step the next way clockwise. A neighbour off the map ends its direction.
void AddFootprint(int half, int x, int y) {
    // Clockwise order matters: the next entry, wrapping from 7 to 0, gives the sideways step. Away
    // from the edges a unit thus adds one to 19 different hexes: 1 + 6 + 12.
    static constexpr int kDirs[6] = {0, 1, 3, 4, 5, 7};
    Bump(half, x, y);
    for (int i = 0; i < 6; i++) {
        int16_t nx = int16_t(x), ny = int16_t(y);
        if (!GetNeighbourHex(kDirs[i], &nx, &ny) || !OnTheMap(nx, ny)) continue;
        Bump(half, nx, ny);
        int16_t ax = nx, ay = ny;
        if (GetNeighbourHex(kDirs[i], &ax, &ay)) Bump(half, ax, ay);
        int16_t bx = nx, by = ny;
        if (GetNeighbourHex(kDirs[(i + 1) % 6], &bx, &by)) Bump(half, bx, by);
    }
}

// While a slot is free a hex needs a count of at least 3; with four entries it must beat the
// fourth, so densities 9, 7, 6, 4 let a 5 through.
int Threshold(const AiCluster* list, int count) { return count < kMaxAiClusters ? kBaseThreshold : list[3].density; }

// Returns the index used, or kMaxAiClusters when the candidate is refused.
int AddCluster(AiCluster* list, uint8_t& count, int x, int y, int density) {
    for (int i = 0; i < count; i++) {
        const int dx = x - list[i].x, dy = y - list[i].y;
        if (dx < -5 || dx > 5 || dy < -5 || dy > 5) continue;
        // An equal count keeps the earlier hex: with 5 stored at (10,10), a 5 at (13,12) is
        // refused, but a 6 takes over that entry.
        if (list[i].density >= density) return kMaxAiClusters;
        list[i] = {int16_t(x), int16_t(y), int16_t(density)};
        return i;
    }
    int pos = 0;
    while (pos < count && list[pos].density >= density) pos++;
    if (pos >= kMaxAiClusters) return kMaxAiClusters;
    // A full list starts shifting at index 3, so the fourth entry drops out and nothing is written
    // past the array: 7 put into 9, 7, 6, 4 gives 9, 7, 7, 6.
    const int last = count < kMaxAiClusters ? count : kMaxAiClusters - 1;
    for (int i = last; i > pos; i--) list[i] = list[i - 1];
    list[pos] = {int16_t(x), int16_t(y), int16_t(density)};
    if (count < kMaxAiClusters) count++;
    return pos;
}

void FindClusters(int half, int (*threshold)(), int (*add)(int, int, int)) {
    int t = threshold();
    for (int x = 0; x < Width(); x++)
        for (int y = 0; y < Height(); y++) {
            const int c = Count(half, x, y);
            // Only an accepted hex can change the list, so the threshold is read again only then.
            if (c > t && add(x, y, c) != kMaxAiClusters) t = threshold();
        }
}

}  // namespace

int EnemyClusterThreshold() { return Threshold(gEnemyClusters, gEnemyClusterCount); }
int FriendlyClusterThreshold() { return Threshold(gFriendlyClusters, gFriendlyClusterCount); }
int AddEnemyCluster(int x, int y, int density) { return AddCluster(gEnemyClusters, gEnemyClusterCount, x, y, density); }
int AddFriendlyCluster(int x, int y, int density) {
    return AddCluster(gFriendlyClusters, gFriendlyClusterCount, x, y, density);
}

void BuildAiDensityMaps(int player) {
    // An invalid or inactive player leaves the previous clusters in place.
    if (player < 0 || player >= kMaxPlayers || !gPlayerSlots[player].active) return;
    gEnemyClusterCount = gFriendlyClusterCount = 0;
    for (int y = 0; y < Height(); y++)
        for (int x = 0; x < Width(); x++) Cell(kEnemyHalf, x, y).state = Cell(kFriendlyHalf, x, y).state = 0;
    const int side = gPlayerSlots[player].side;
    for (int p = 0; p < kMaxPlayers; p++) {
        if (!gPlayerSlots[p].active) continue;
        const int half = gPlayerSlots[p].side == side ? kFriendlyHalf : kEnemyHalf;
        for (int s = 0; s < kMaxUnits; s++) {
            const UnitRecord& u = gUnitTable[p][s];
            // Judged by own equipment, so a mounted unit still counts as what it carries.
            const int cls = OwnClass(u);
            if (u.state < 2 || cls < 1 || cls > 9 || cls == CLASS_FORT || !OnTheMap(u.x, u.y)) continue;
            AddFootprint(half, u.x, u.y);
        }
    }
    FindClusters(kEnemyHalf, EnemyClusterThreshold, AddEnemyCluster);
    FindClusters(kFriendlyHalf, FriendlyClusterThreshold, AddFriendlyCluster);
    // Must follow both searches, which read their counts from the grid.
    BuildOccupancyGrid();
}
