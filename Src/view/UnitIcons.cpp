// Unit pictures drawn by the kit's layers: the unit icons on buttons, the attack cursor, and the icon-name table.
#include "view/UnitIcons.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "platform/Clock.h"
#include "shell/Button.h"
#include "shell/Cursor.h"
#include "shell/Draw.h"
#include "shell/Init.h"
#include "shell/Shape.h"
#include "world/Combat.h"
#include "world/Equipment.h"
#include "world/Unit.h"
#include "platform/Banned.h"

// Draws unit pictures on buttons and the attack cursor, and keeps the sorted name table through
// which equipment finds its picture sheet. A row of gIconNames and the gUnitShapes entry with the
// same index belong together, and the equipment's shape field stores that index. So the table must
// be complete before the sheets are filled by index, and AssignEquipmentIcons comes last, because
// it tests whether a sheet has a file.
char gIconNames[kMaxIconNames][6];
int16_t gIconNameCount = 0;
int16_t gBridgeIconShape = 0;

void DrawUnitButtonIcon(int level, bool hasLeader, bool moved, bool hasTransport, int equipment, const Hotspot* r) {
    if (!r) return;
    DrawLockGuard guard(DrawLock());
    // A checked or pressed button shifts the whole drawing one pixel right and down, so d is part
    // of every coordinate.
    const int d = (r->flags & (HS_CHECKED | HS_PRESSED)) ? 1 : 0;
    // Levels 1 to 5 take frames 5 down to 1 (level 2 gives 6 - 2 = 4), and a higher level stays on
    // frame 1.
    if (level >= 1)
        DrawShapeFrame(&gScreenPane, &gViewUnitShapes, level <= 5 ? 6 - level : 1, r->x1 + d + 3, r->y1 + d + 5);
    else
        DrawShapeFrame(&gScreenPane, &gForcesShapes, 15, r->x1 + d + 3, r->y1 + d + 5);
    if (hasLeader) DrawShapeFrame(&gScreenPane, &gViewUnitShapes, 6, r->x1 + d + 3, r->y2 + d - 23);
    if (moved) DrawShapeFrame(&gScreenPane, &gViewUnitShapes, 7, r->x2 + d - 18, r->y1 + d + 4);
    if (hasTransport) DrawShapeFrame(&gScreenPane, &gViewUnitShapes, 8, r->x2 + d - 18, r->y2 + d - 23);
    if (equipment < 0 || equipment >= kMaxEquipment) return;
    const EquipmentRecord& e = gEquipment[equipment];
    if (e.shape >= 1001) return;
    const ShapeSheet* sheet = &gUnitShapes[e.shape];
    int w, h;
    GetFrameSize(4, sheet, &w, &h);
    // Centres the frame in the button: x1 = 100, x2 = 160 and w = 40 give 100 + 30 - 20 = 110.
    int x = r->x1 + (r->x2 - r->x1) / 2 - w / 2, y = r->y1 + (r->y2 - r->y1) / 2 - h / 2;
    if (e.equipClass == 10 || e.equipClass == 11)
        y += 10;
    else if (e.equipClass >= 14 && e.equipClass <= 21)
        y -= 25;
    else
        y -= 7;
    DrawShapeFrame(&gScreenPane, sheet, 4, x + d, y + d);
}

void DrawUnitButtonIcon(const UnitRecord* unit, const Hotspot* record) {
    if (!unit || !record) return;
    DrawUnitButtonIcon(unit->level, unit->LeaderIx != 0, (unit->flags & UNIT_MOVED) != 0, unit->organicTransport != 0,
                       unit->ownEquipment, record);
}

void DrawAttackCursor(const UnitRecord* attacker, const UnitRecord* defender) {
    if (!attacker || !defender) return;
    // The prediction left the outcome in the fight's copies of the two units.
    int attackerLosses = int(attacker->strength) - int(gCombatInfo[COMBAT_ATTACKER].unit.strength);
    // A strength of 10 with 7 left in the copy is a loss of 3. This holds only until another fight
    // reloads the slots.
    int defenderLosses = int(defender->strength) - int(gCombatInfo[COMBAT_DEFENDER].unit.strength);
    DrawAttackCursor(attacker->country, defender->country, attackerLosses, defenderLosses);
}

// Binary search that ignores case, over the rows AddIconName keeps sorted. On a miss the index is
// where the name would be inserted; for a null or empty name it is left untouched.
bool FindIconName(const char* name, int* index) {
    if (!name || !*name) return false;
    // lo and hi are one-based and lie just outside the range still searched. With A, C, E and the
    // name D: mid 2 is C, so lo = 2; mid 3 is E, so hi = 3 and the candidate is index 2.
    int lo = 0, hi = gIconNameCount + 1, candidate = 0;
    bool found = false;
    while (hi - lo > 1 && !found) {
        int mid = lo + (hi - lo + 1) / 2;
        int c = strcasecmp(name, gIconNames[mid - 1]);
        if (c < 0) {
            hi = mid;
            candidate = mid - 1;
        } else if (c == 0) {
            found = true;
            candidate = mid - 1;
        } else {
            lo = mid;
            candidate = mid;
        }
    }
    if (index) *index = candidate;
    return found;
}

void AddIconName(const char* name) {
    if (!name || !*name) return;
    int at = 0;
    if (FindIconName(name, &at)) return;
    if (gIconNameCount >= kMaxIconNames) return;
    // The count test above leaves room for the last row to move down. Later rows change their
    // index here, so no index may be kept while names are still being added.
    std::memmove(gIconNames[at + 1], gIconNames[at], size_t(gIconNameCount - at) * sizeof gIconNames[0]);
    std::memset(gIconNames[at], 0, sizeof gIconNames[0]);
    std::memcpy(gIconNames[at], name, std::min<size_t>(std::strlen(name), 5));
    gIconNameCount++;
}

void BuildIconNameTable() {
    std::memset(gIconNames, 0, sizeof gIconNames);
    gIconNameCount = 0;
    for (int i = 0; i < gNumEquipment && i < kMaxEquipment; i++) {
        char name[6];
        std::memcpy(name, gEquipment[i].iconName, 5);
        name[5] = 0;
        AddIconName(name);
    }
    AddIconName("bridg");
}

void AssignEquipmentIcons() {
    int tbd = 0, gp20 = 0, i30 = 0, gen20 = 0, bridge = 0;
    FindIconName("TBD", &tbd);
    FindIconName("GP20", &gp20);
    FindIconName("I30", &i30);
    FindIconName("GEN20", &gen20);
    FindIconName("bridg", &bridge);
    gBridgeIconShape = int16_t(bridge);
    for (int i = 0; i < gNumEquipment && i < kMaxEquipment; i++) {
        EquipmentRecord& e = gEquipment[i];
        char name[6];
        std::memcpy(name, e.iconName, 5);
        name[5] = 0;
        int at = 0;
        bool inTable = FindIconName(name, &at);
        // A listed name whose sheet has no file still falls through to the substitute chosen by
        // class.
        if (inTable && gUnitShapes[at].file) {
            e.shape = uint16_t(at);
            continue;
        }
        int shape = tbd;
        switch (e.equipClass) {
            case CLASS_INFANTRY: shape = i30; break;
            case CLASS_FIGHTER:
            case CLASS_TAC_BOMBER: shape = gp20; break;
            case CLASS_UBOAT:
            case CLASS_DESTROYER:
            case CLASS_BATTLESHIP:
            case CLASS_CARRIER:
            case CLASS_BATTLE_CRUISER:
            case CLASS_CRUISER:
            case CLASS_LIGHT_CRUISER: shape = inTable ? gen20 : tbd; break;
            default: break;
        }
        e.shape = uint16_t(shape);
    }
}
