// The range flood against a plain rendering of its rule: the same grid, byte for byte, tie order included, on many
// random battlefields; and the queue against a sorted array.
#include <algorithm>
#include <random>
#include <tuple>
#include <vector>

#include "CombatFixture.h"

namespace ref {
// The queue as a sorted array (ascending points, taken from the end; a new entry goes before its equals).
struct Queue {
    // Among equal points the oldest entry sits nearest the end and leaves first: pushes 5a, 7, 5b
    // give [5b, 5a, 7] and pop as 7, 5a, 5b. The flood's choice between equally good routes rests
    // on this.
    std::vector<MoveQueueEntry> e;
    int half = 0;
    bool Push(int x, int y, int points) {
        if (x < 0 || y < 0 || x >= 50 || y >= 50) return false;
        points = std::clamp(points, 0, 255);
        // Only a full queue is swept. An entry pushed with 3 goes if its hex now holds 5; one that
        // equals its hex stays. The order of the rest is kept, which the tie order needs.
        if (e.size() >= size_t(kMoveQueueSize))
            std::erase_if(
                e, [&](const MoveQueueEntry& q) { return q.points < (gMoveGrid[q.y][q.x].half[half].state & 0xFF); });
        if (e.size() >= size_t(kMoveQueueSize)) return false;
        auto at =
            std::lower_bound(e.begin(), e.end(), points, [](const MoveQueueEntry& q, int p) { return q.points < p; });
        e.insert(at, MoveQueueEntry{uint8_t(x), uint8_t(y), uint8_t(points)});
        return true;
    }
    bool Pop(int* x, int* y, int* points) {
        if (e.empty()) return false;
        *x = e.back().x, *y = e.back().y, *points = e.back().points;
        e.pop_back();
        return true;
    }
};

bool OnMap(int x, int y) {
    return x >= 0 && y >= 0 && x < std::min<int>(gGameMap.width, kMapMaxWidth) &&
           y < std::min<int>(gGameMap.height, kMapMaxHeight);
}
const EquipmentRecord* ById(int id) { return id > 0 && id < gNumEquipment ? &gEquipment[id] : nullptr; }
bool Big(const EquipmentRecord* e) {
    return e && (e->equipClass == CLASS_BATTLESHIP || e->equipClass == CLASS_CARRIER);
}
// Zero has to be ruled out first: with both fields 0 the comparison alone would call the unit
// embarked.
bool Embarked(const UnitRecord* u) { return u->embarkedTransport != 0 && u->embarkedTransport == u->currentEquipment; }
void Mark(int half, int x, int y, uint16_t v) {
    for (int d : kHexNeighbourDirs) {
        int16_t nx = int16_t(x), ny = int16_t(y);
        if (GetNeighbourHex(d, &nx, &ny) && OnMap(nx, ny)) gMoveGrid[ny][nx].half[half].state |= v;
    }
}

// Fills the grid that Flood then walks, terrain first and units on top. The answer only says
// whether the unit may move, so a unit that is done still leaves blocked hexes and occupants
// behind.
bool BuildCosts(UnitRecord* unit, int ip, int is) {
    ClearMoveGrid();
    const int w = std::min<int>(gGameMap.width, kMapMaxWidth), h = std::min<int>(gGameMap.height, kMapMaxHeight);
    const bool mayMove = !(unit->flags & (UNIT_MOVED | UNIT_DONE)) && (unit->flags & UNIT_MAY_ACT);
    for (int half = 0; half < 2; half++) {
        // An embarked unit has one half, filled from what carries it. Otherwise a missing
        // transport ends the loop and half 1 keeps its cleared state.
        const int id = Embarked(unit) ? unit->currentEquipment
                       : half == 0    ? unit->ownEquipment
                                      : unit->organicTransport;
        const EquipmentRecord* eq = ById(id);
        if (!eq) break;
        const int mode = eq->moveMode;
        std::vector<std::pair<int, int>> blocked;
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                int t = GetHexTerrain(x, y);
                if (IgnoresRoughTerrain(unit, t)) t = TERRAIN_CLEAR;
                const bool b = x == 0 || y == 0 || x == w - 1 || y == h - 1 ||
                               GetMoveCost(t, mode, gGroundCondition) == kCostImpassable;
                gMoveGrid[y][x].half[half].state = b ? MOVE_BLOCKED : MOVE_UNREACHED;
                if (b) blocked.push_back({x, y});
            }
        // The ring round blocked hexes waits until the scan is over, because the scan assigns
        // states and would overwrite early marks. Only the hexes blocked by the scan are listed,
        // so the closing goes one hex out and no further.
        if (Big(eq))
            for (auto [x, y] : blocked) Mark(half, x, y, MOVE_BLOCKED);
        for (int j = 0; j < 4; j++) {
            if (!gPlayerSlots[j].active) continue;
            for (int k = 0; k < kMaxUnits; k++) {
                const UnitRecord& o = gUnitTable[j][k];
                if ((j == ip && k == is) || o.state < 2 || !OnMap(o.x, o.y)) continue;
                const EquipmentRecord* oe = GetUnitEquipment(&o);
                // Occupants are recorded before the tests below, so a unit that leaves no mark on
                // the state is still listed. When two units of one layer share a hex, the later
                // player and slot wins.
                MoveGridHalf& c = gMoveGrid[o.y][o.x].half[half];
                (oe->medium == 1 ? c.airPlayer : c.surfacePlayer) = uint8_t(j);
                (oe->medium == 1 ? c.airSlot : c.surfaceSlot) = uint8_t(k);
                const bool big = Big(eq) || Big(oe);
                const bool apart = oe->moveMode != mode && (oe->moveMode == kMoveModeAir || mode == kMoveModeAir);
                if (gPlayerSlots[j].side != gPlayerSlots[unit->player].side) {
                    if (apart) continue;
                    // A seen enemy replaces the whole state and wipes marks of earlier units; a
                    // hidden one only adds a bit, so the flood can still enter its hex.
                    const bool seen = (o.flags & UNIT_SPOTTED) || !gFogOfWar;
                    if (seen)
                        c.state = MOVE_BLOCKED;
                    else
                        c.state |= MOVE_HIDDEN_ENEMY;
                    const uint16_t hex = seen ? MOVE_BLOCKED : MOVE_HIDDEN_ENEMY;
                    // Ability 28 of the moving unit lifts seen and hidden zones alike, but not the
                    // stronger mark that the neighbours take when either unit is a battleship or
                    // carrier.
                    const uint16_t zone = HasLeaderAbility(unit, 28) ? 0 : seen ? MOVE_ZOC : MOVE_HIDDEN_ZOC;
                    Mark(half, o.x, o.y, big ? hex : zone);
                } else if (!apart || &o == unit) {
                    c.state |= MOVE_FRIEND;
                    if (big) Mark(half, o.x, o.y, MOVE_FRIEND);
                }
            }
        }
        if (Embarked(unit)) break;
    }
    return mayMove;
}

// Prices one step from (x,y) in direction d. The road bit is read from the hex being left, so a
// road can work one way only.
int Cost(UnitRecord* unit, int half, int mode, int x, int y, int d, int nx, int ny) {
    const int t = GetHexTerrain(nx, ny);
    if (mode != kMoveModeAir) {
        bool road = (gGameMap.hexes[y][x].roads >> d) & 1;
        const MoveGridHalf& c = gMoveGrid[ny][nx].half[half];
        // A bridging unit of the active player in the ford or stream turns the step into a road
        // step. An empty hex holds a player number of 4 or more, which must not reach GetUnit.
        if (!road && (t == TERRAIN_RIVER_FORD || t == TERRAIN_STREAM) && c.surfacePlayer < 4 &&
            c.surfacePlayer == gActivePlayer) {
            const UnitRecord* b = GetUnit(c.surfacePlayer, c.surfaceSlot);
            road = (GetUnitEquipment(b)->flags & EQUIP_BRIDGING) || HasLeaderAbility(b, 21);
        }
        // A mode that the road row calls impassable falls through to the terrain cost, which is
        // how a ship leaves a port along a road.
        if (road && GetRoadMoveCost(mode, gGroundCondition) != kCostImpassable)
            return GetRoadMoveCost(mode, gGroundCondition);
    }
    int tt = t;
    if (IgnoresRoughTerrain(unit, t))
        tt = TERRAIN_CLEAR;
    else if (t == TERRAIN_RIVER_FORD && HasLeaderAbility(unit, 33))
        tt = TERRAIN_ROUGH;
    return GetMoveCost(tt, mode, gGroundCondition);
}

void Flood(UnitRecord* unit, int half) {
    const int start = std::min(GetMovePoints(unit), kMaxStartPoints);
    gMoveStartPoints = int16_t(start);
    // Assigning drops the marks on the start hex, the zone bit among them. With that bit kept, a
    // unit starting in an enemy zone would be skipped at the first pop and never leave.
    gMoveGrid[unit->y][unit->x].half[half].state = uint16_t(start);
    gMoveGrid[unit->y][unit->x].half[half].backDir = kBackDirStart;
    Queue q;
    q.half = half;
    q.Push(unit->x, unit->y, start);
    const int mode = GetUnitEquipment(unit)->moveMode;
    int x, y, p;
    while (q.Pop(&x, &y, &p)) {
        const uint16_t here = gMoveGrid[y][x].half[half].state;
        const int m = here & 0xFF;
        // An entry below its hex's points is stale, as a better route came later. A hex with 0
        // points or in a seen zone can be entered but not left.
        if (p < m || m == 0 || (here & MOVE_ZOC)) continue;
        for (int d : kHexNeighbourDirs) {
            int16_t nx = int16_t(x), ny = int16_t(y);
            if (!GetNeighbourHex(d, &nx, &ny) || !OnMap(nx, ny)) continue;
            MoveGridHalf& n = gMoveGrid[ny][nx].half[half];
            if (n.state == MOVE_BLOCKED || (n.state & 0xFF) >= m) continue;
            const int cost = Cost(unit, half, mode, x, y, d, nx, ny);
            int left;
            // A hex dearer than the whole allowance may still be entered from the start, for all
            // points. With start 3 and cost 254 the neighbour gets 0; from a hex with 2 left the
            // step fails, as 2 < 254.
            if (cost > start && m == start) {
                left = 0;
            } else {
                if (m < cost || m - cost < (n.state & 0xFF)) continue;
                left = m - cost;
            }
            // An unreached hex accepts even 0 points, a reached one only strictly more, so on a
            // tie the first route keeps its back direction.
            if (!(n.state & MOVE_UNREACHED) && left <= (n.state & 0xFF)) continue;
            n.state = uint16_t((n.state & 0xFE00) | left);
            // Turns d by half of the 8 direction codes: 5 gives 1, and 1 gives -3 & 7 = 5.
            n.backDir = uint8_t((d - 4) & 7);
            if (left > 0) q.Push(nx, ny, left);
        }
    }
}

void ComputeRange(UnitRecord* u, int ip, int is) {
    if (u->state < 2 || !OnMap(u->x, u->y) || !BuildCosts(u, ip, is)) return;
    auto half = [](const UnitRecord* v) {
        return v->organicTransport != 0 && v->organicTransport == v->currentEquipment ? 1 : 0;
    };
    // These units get one flood with the moves they have left, in the half of the equipment in
    // use. The others are flooded at full move, once on their own equipment and once on their
    // transport.
    if (Embarked(u) || (u->flags & (UNIT_MOVED | UNIT_OVERRUN)) || HasLeaderAbility(u, 24) ||
        GetUnitEquipment(u)->equipClass == CLASS_RECON) {
        Flood(u, half(u));
        return;
    }
    const uint16_t current = u->currentEquipment;
    const EquipmentRecord* own = ById(u->ownEquipment);
    if (!own) return;
    u->currentEquipment = u->ownEquipment;
    u->movesLeft = own->maxMove;
    Flood(u, 0);
    if (const EquipmentRecord* t = ById(u->organicTransport)) {
        u->currentEquipment = u->organicTransport;
        u->movesLeft = t->maxMove;
        Flood(u, 1);
    }
    // Only the equipment is put back. movesLeft keeps the full move of the last equipment flooded,
    // and the test compares whole records, so this change is part of the rule.
    u->currentEquipment = current;
}
}  // namespace ref

namespace {
struct MoveOrder : Battlefield {
    // The seed is fixed so that a failing world comes up again; an added or removed Roll shifts
    // the worlds after it.
    std::mt19937 rng{12345};
    int Roll(int n) { return int(rng() % uint32_t(n)); }

    // A battlefield of random size, terrain, roads, weather, players, leaders and units.
    void RandomWorld() {
        ClearUnitTable();
        std::memset(gLeaderSlots, 0, sizeof gLeaderSlots);
        std::memset(&gGameMap.hexes, 0, sizeof gGameMap.hexes);
        SetMapSize(Roll(4) == 0 ? 3 + Roll(10) : 30 + Roll(16), Roll(4) == 0 ? 3 + Roll(10) : 25 + Roll(16));
        const int w = std::min<int>(gGameMap.width, kMapMaxWidth), h = std::min<int>(gGameMap.height, kMapMaxHeight);
        const int clearShare = Roll(10);
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                // clearShare is the share of Clear in tenths. Of the other hexes 1 in 40 gets a
                // code from 18 to 20, beyond the cost table, which has to count as impassable.
                const int t = Roll(10) < clearShare ? TERRAIN_CLEAR
                              : Roll(40) == 0       ? 18 + Roll(3)
                                                    : Roll(kTerrainCount);
                SetTerrain(x, y, t);
                if (Roll(4) == 0) gGameMap.hexes[y][x].roads = uint8_t(rng());
            }
        gGroundCondition = uint8_t(Roll(2));
        gFogOfWar = uint8_t(Roll(2));
        gSupplyRule = uint8_t(Roll(2));
        for (int p = 0; p < 4; p++) {
            // Players 0 and 1 are always active and on opposite sides, which gives the unit loop
            // below an active player to fall back on.
            gPlayerSlots[p].active = p < 2 || Roll(2);
            gPlayerSlots[p].side = uint8_t(p < 2 ? p : Roll(2));
        }
        gActivePlayer = int16_t(Roll(4));
        for (int e = 1; e < EQ_COUNT; e++) {
            // Cleared first because the equipment table outlives a world; otherwise the flag would
            // gather on more equipment with each call.
            gEquipment[e].flags &= ~uint32_t(EQUIP_ROUGH_AS_CLEAR);
            if (Roll(6) == 0) gEquipment[e].flags |= EQUIP_ROUGH_AS_CLEAR;
            gEquipment[e].maxFuel = uint8_t(Roll(3) == 0 ? 0 : 20 + Roll(40));
        }
        static constexpr int kAbilities[] = {2, 17, 21, 22, 24, 28, 33, 5, 9};
        for (int p = 0; p < 4; p++)
            for (int i = 0; i < kLeaderSlots; i++)
                gLeaderSlots[p][i] = LeaderSlot{1, {}, 0, uint8_t(kAbilities[Roll(9)]), uint8_t(kAbilities[Roll(9)])};
        static constexpr int kKinds[] = {EQ_INF,       EQ_TANK,     EQ_TRUCK,      EQ_ARTY,      EQ_FIGHTER,
                                         EQ_LVLBOMBER, EQ_FLAK,     EQ_BATTLESHIP, EQ_UBOAT,     EQ_RECON,
                                         EQ_DESTROYER, EQ_FORT,     EQ_BRIDGER,    EQ_MODE0 + 2, EQ_MODE0 + 7,
                                         EQ_MODE0 + 8, EQ_MODE0 + 9};
        const int units = 2 + Roll(Roll(3) == 0 ? 150 : 40);
        for (int i = 0; i < units; i++) {
            int p = Roll(4);
            if (!gPlayerSlots[p].active) p = Roll(2);
            const int eq = kKinds[Roll(int(std::size(kKinds)))];
            // Now and then off the map, to be left out.
            UnitRecord* u = Put(p, Roll(kMaxUnits), eq, Roll(w + (Roll(20) == 0 ? 5 : 0)), Roll(h));
            if (Roll(4) == 0) u->state = uint8_t(Roll(2));
            if (Roll(3) == 0) u->organicTransport = uint16_t(Roll(2) ? EQ_TRUCK : EQ_MODE0 + Roll(kMoveModeCount));
            if (u->organicTransport && Roll(2)) u->currentEquipment = u->organicTransport;
            if (Roll(8) == 0)
                u->embarkedTransport = u->currentEquipment = uint16_t(Roll(2) ? EQ_DESTROYER : EQ_LVLBOMBER);
            // About 51 in 100 units get UNIT_MAY_ACT and neither MOVED nor DONE (0.8 * 0.8 * 0.8).
            // UNIT_SPOTTED is listed twice below, which lifts its chance from 20 to 36 percent.
            u->flags = Roll(5) ? uint32_t(UNIT_MAY_ACT) : 0u;
            for (uint32_t f : {UNIT_SPOTTED, UNIT_SPOTTED, UNIT_MOVED, UNIT_DONE, UNIT_OVERRUN})
                if (Roll(5) == 0) u->flags |= f;
            u->movesLeft = uint8_t(Roll(14));
            u->fuel = uint8_t(Roll(12));
            if (Roll(3) == 0) u->LeaderIx = uint8_t(1 + Roll(kLeaderSlots));
        }
    }
};

TEST_F(MoveOrder, TheFloodLeavesTheGridTheRuleGivesOnRandomBattlefields) {
    int compared = 0, flooded = 0, reached = 0;
    for (int world = 0; world < 300; world++) {
        RandomWorld();
        for (int p = 0; p < 4; p++)
            for (int s = 0; s < kMaxUnits; s++) {
                UnitRecord* u = &gUnitTable[p][s];
                if (u->state < 2) continue;
                // Mostly nobody left out; sometimes the unit itself or another one.
                const int ip = Roll(3) == 0 ? Roll(4) : 255, is = ip == 255 ? 255 : Roll(3) ? s : Roll(kMaxUnits);
                const UnitRecord before = *u;
                ClearMoveGrid();
                ref::ComputeRange(u, ip, is);
                std::vector<uint8_t> want(reinterpret_cast<uint8_t*>(gMoveGrid),
                                          reinterpret_cast<uint8_t*>(gMoveGrid) + sizeof gMoveGrid);
                const int16_t wantStart = gMoveStartPoints;
                const UnitRecord wantUnit = *u;
                *u = before;
                // Both versions write the same globals. Without this clear and the -1, a function
                // that did nothing could pass on what the reference left behind.
                ClearMoveGrid();
                gMoveStartPoints = -1;
                ComputeMoveRange(u, ip, is);
                SCOPED_TRACE(testing::Message() << "world " << world << " unit " << p << "," << s);
                ASSERT_EQ(std::memcmp(want.data(), gMoveGrid, sizeof gMoveGrid), 0);
                ASSERT_EQ(std::memcmp(&wantUnit, u, sizeof *u), 0);
                // The start hex answers 255 in both halves when no flood ran. The reference then
                // never set gMoveStartPoints, so its saved value is an older one and is not
                // compared.
                if (GetMovePointsAt(0, u->x, u->y) != 255 || GetMovePointsAt(1, u->x, u->y) != 255) {
                    flooded++;
                    for (int y = 0; y < kMapMaxHeight; y++)
                        for (int x = 0; x < kMapMaxWidth; x++) reached += GetMovePointsAt(0, x, y) != 255;
                    ASSERT_EQ(gMoveStartPoints, wantStart);
                }
                compared++;
            }
    }
    // The worlds must exercise the flood, not only the refusals.
    EXPECT_GT(flooded, compared / 2);
    EXPECT_GT(reached, flooded * 10);
}

TEST_F(MoveOrder, TheQueueTakesWhatASortedArrayTakes) {
    // Both halves hold the same points, so the sweep of a full queue agrees whichever half
    // PushMoveQueue looks at.
    for (int y = 0; y < 50; y++)
        for (int x = 0; x < 50; x++) gMoveGrid[y][x].half[0].state = gMoveGrid[y][x].half[1].state = uint16_t(Roll(6));
    for (int round = 0; round < 20; round++) {
        ref::Queue want;
        gMoveQueueCount = 0;
        // Long runs of pushes fill the queue, so that full pushes drop the outgrown entries or are refused.
        const int pushShare = round % 2 ? 9 : 6;
        for (int step = 0; step < 20000; step++) {
            if (Roll(10) < pushShare) {
                const int x = Roll(52) - 1, y = Roll(52) - 1, points = Roll(12) - 1;
                ASSERT_EQ(PushMoveQueue(x, y, points), want.Push(x, y, points)) << step;
            } else {
                // The two sets begin with different values, so an output left unwritten by a
                // successful pop cannot compare equal.
                int x = -1, y = -1, p = -1, wx = -2, wy = -2, wp = -2;
                const bool got = PopMoveQueue(&x, &y, &p);
                ASSERT_EQ(got, want.Pop(&wx, &wy, &wp)) << step;
                if (got) {
                    ASSERT_EQ(std::tie(x, y, p), std::tie(wx, wy, wp)) << step;
                }
            }
            ASSERT_EQ(gMoveQueueCount, want.e.size()) << step;
        }
    }
}
}  // namespace
