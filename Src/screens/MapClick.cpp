// The map area of the main screen: a left click selects, moves, attacks, lands or blows a bridge; a right click
// opens the unit panel or arms the demolition; the hover shows the hex and the unit under the mouse and predicts
// an attack. The rules called here record and send their own messages; this module only chooses the rule.
#include "screens/MapClick.h"

#include <cstdio>
#include <cstring>

#include "screens/MainScreen.h"
#include "screens/UnitPanel.h"
#include "view/MapView.h"
#include "view/Object.h"
#include "view/Sprite.h"
#include "view/UnitIcons.h"
#include "shell/Button.h"
#include "shell/Cursor.h"
#include "shell/Font.h"
#include "shell/Hooks.h"
#include "shell/Loop.h"
#include "shell/State.h"
#include "shell/Text.h"
#include "shell/Trace.h"
#include "world/Combat.h"
#include "world/CompleteMove.h"
#include "world/Equipment.h"
#include "world/Hex.h"
#include "world/Map.h"
#include "world/Move.h"
#include "world/Phase.h"
#include "world/Scenario.h"
#include "world/Spot.h"
#include "world/Transport.h"
#include "world/Unit.h"
#include "platform/Banned.h"

uint8_t gBridgeMode = 0;

namespace {
constexpr int kCursorArrow = 0;
constexpr int kCursorMountSide1 = 11;
constexpr int kCursorMountSide0 = 12;
constexpr int kCursorBridge = 29;
constexpr int kCursorWait = 30;
constexpr int kStatusBox = 2;
constexpr int kAirTransportsText = 410;
constexpr int kSeaTransportsText = 411;

// What the hover last handled: the hex, the unit whose details are shown, and whether an attack was predicted.
struct HoverMemory {
    int column = -1, row = -1;
    int player = -1, slot = -1;
    bool detailsShown = false;
    bool attackPredicted = false;
};
HoverMemory sHover;
char sStatusLine[256];

// Raised while a click's move, attack, landing or demolition runs: those pump the frame loop, and a hover
// taken meanwhile must not predict into the fight's slots or read units halfway along their routes.
int sRulesRunning = 0;
struct RulesRunning {
    RulesRunning() { sRulesRunning++; }
    ~RulesRunning() { sRulesRunning--; }
    RulesRunning(const RulesRunning&) = delete;
    RulesRunning& operator=(const RulesRunning&) = delete;
};

UnitRecord* ActiveUnit() {
    UnitRecord* u = gActivePlayer >= 0 && gActiveUnit >= 0 ? GetUnit(gActivePlayer, gActiveUnit) : nullptr;
    return u && u->state >= 2 ? u : nullptr;
}

bool OnMap(int x, int y) { return x >= 0 && y >= 0 && x < gGameMap.width && y < gGameMap.height; }

// The hex under a screen point; the partial strips at the picture's edges are no hex.
bool MapHexAt(int sx, int sy, int* x, int* y) { return ScreenToHex(sx, sy, x, y) && OnMap(*x, *y); }

bool InAirLayer(const UnitRecord* u) { return GetUnitEquipment(u)->medium == 1; }

// The unit the player sees on a hex with the given preference, and the unit of the other layer there (null
// when there is none or the viewing side does not see it).
struct HexUnits {
    UnitRecord* unit = nullptr;
    UnitRecord* other = nullptr;
};
HexUnits FindUnits(int x, int y, bool attackPreference) {
    HexUnits found;
    int player = -1, slot = -1;
    if (!GetUnitAtHex(x, y, attackPreference, false, &player, &slot)) return found;
    found.unit = GetUnit(player, slot);
    UnitRecord* other = gHexUnitSurface == found.unit ? gHexUnitAir : gHexUnitSurface;
    if (other && other != found.unit && IsUnitVisible(other)) found.other = other;
    return found;
}

bool ObjectHidden(const UnitRecord* u) {
    return u->mapObject >= 0 && u->mapObject < kMaxMapObjects && (gMapObjects[u->mapObject].flags & OBJ_HIDDEN);
}

// No message carries a demolition, so a peer over the network would keep the bridge and its roads; an e-mail
// game sends the whole state with the turn and keeps it.
bool DemolitionAllowedInThisGame() { return !gNetworkGame || IsEmailGame(); }

// An engineer that has not acted yet, standing next to the hex.
bool CanBlowBridgeAt(const UnitRecord* u, int x, int y) {
    if (!DemolitionAllowedInThisGame() || (u->flags & UNIT_ATTACKED)) return false;
    if (GetHexDistance(u->x, u->y, x, y) != 1) return false;
    const EquipmentRecord* e = GetUnitEquipment(u);
    return e->equipClass == CLASS_INFANTRY && (e->flags & EQUIP_IGNORES_ENTRENCH);
}

int IntactBridgeAt(int x, int y) {
    const int bridge = FindMapObjectAt(x, y);
    return bridge >= 0 && bridge < kMaxBridges && !gBridgeBlown[bridge] ? bridge : -1;
}

void DropSelection() {
    BuildOccupancyGrid();
    gActiveUnit = -1;
    DrawAllObjectsOnMap(0, 1);
}

void LeaveStrategicMap() {
    ToggleStrategicMap();
    UpdateMainButtons();
    RedrawAll(false);
}

// 0 the target cannot be attacked, 1 the attack was made, 2 it was allowed and then refused.
int TryAttack(UnitRecord* active, UnitRecord* target) {
    const int distance = GetHexDistance(active->x, active->y, target->x, target->y);
    if (!CanAttack(active, target, distance, true, false, false)) return 0;
    if (InAirLayer(active) == InAirLayer(target)) FaceEachOther(active, target);
    if (!AttackUnit(active, target, distance, false, false, true, false)) return 2;
    UpdateMainButtons();
    FinishUnitMove(active, false, false);
    return 1;
}

bool LandAt(UnitRecord* active, int x, int y) {
    if (!active || !DisembarkAtHex(active, x, y)) return false;
    SpotHexesAround(GetSpottingRange(active), active->x, active->y, active->side);
    UpdateSpottedFlags(active->side);
    ComputeMoveRange(active, 255, 255);
    SetGameState(STATE_MAP, false);
    DrawAllObjectsOnMap(0, 1);
    RedrawAll(true);
    return true;
}

void BlowBridgeFrom(UnitRecord* active, int x, int y) {
    const int bridge = IntactBridgeAt(x, y);
    if (bridge >= 0) {
        SetCursorShape(kCursorWait);
        gBridgeBlown[bridge] = 1;
        AnimateBridgeExplosion(bridge);
        ClearBridgeRoads(x, y);
        active->flags |= UNIT_ATTACKED;
        active->flags &= ~uint32_t(UNIT_MAY_ATTACK);
        SetCursorShape(kCursorArrow);
    }
    gBridgeMode = 0;
    DropSelection();
    UpdateMainButtons();
}

void SelectUnitOnHex(const HexUnits& found) {
    UnitRecord* chosen = nullptr;
    if (SetUnitActive(found.unit->player, found.unit->slot, false))
        chosen = found.unit;
    else if (found.other && !ObjectHidden(found.other) && SetUnitActive(found.other->player, found.other->slot, false))
        chosen = found.other;
    if (!chosen) return;
    ForgetHoverAndUpdate();
    if (InAirLayer(chosen) != (gAirLayer != 0)) {
        gAirLayer = gAirLayer ? 0 : 1;
        SetMapLayer(gAirLayer);
    }
    ComputeMoveRange(chosen, 255, 255);
}

// The click on a hex; true when it is done with, false when the buttons still want refreshing.
bool ClickOnHex(int x, int y) {
    UnitRecord* active = ActiveUnit();
    if (gGameMode == STATE_MAP_DISEMBARK) {
        RulesRunning running;
        LandAt(active, x, y);
        return true;
    }
    const HexUnits target = FindUnits(x, y, true);
    if (!target.unit && active && gBridgeMode && CanBlowBridgeAt(active, x, y)) {
        RulesRunning running;
        BlowBridgeFrom(active, x, y);
        return true;
    }
    if (target.unit && active) {
        RulesRunning running;
        int result = TryAttack(active, target.unit);
        if (result == 0 && target.other) result = TryAttack(active, target.other);
        if (result == 1) return true;
    }
    const HexUnits found = FindUnits(x, y, false);
    active = ActiveUnit();
    const bool friendInShownLayer =
        found.unit && active && InAirLayer(found.unit) == (gAirLayer != 0) && found.unit->side == active->side;
    bool moved = false;
    if (active && !friendInShownLayer && !(active->x == x && active->y == y)) {
        RulesRunning running;
        ComputeMoveRange(active, 255, 255);
        int mount = 0;
        if (NeedsMountChangeForHex(active, x, y, &mount)) ChangeMount(active, mount, true);
        moved = MoveUnitComplete(active, x, y, false) != 0;
    }
    if (!moved && found.unit && !ObjectHidden(found.unit)) {
        if (found.unit == ActiveUnit())
            DropSelection();
        else
            SelectUnitOnHex(found);
    }
    return false;
}

// Predicts an attack on the target into scratch slots of its own and shows it on the cursor; false when the
// active unit cannot attack it.
bool PredictAttack(UnitRecord* active, UnitRecord* target) {
    const int distance = GetHexDistance(active->x, active->y, target->x, target->y);
    if (!CanAttack(active, target, distance, true, false, false)) return false;
    CombatInfo saved[3];
    std::memcpy(saved, gCombatInfo, sizeof saved);
    const uint8_t savedEntrenched = gPredictDefenderEntrenched;
    const bool predicted = AttackUnit(active, target, distance, false, true, true, false) != 0;
    if (predicted) DrawAttackCursor(active, target);
    std::memcpy(gCombatInfo, saved, sizeof saved);
    gPredictDefenderEntrenched = savedEntrenched;
    return predicted;
}

bool MayPredict() {
    return gGameMode == STATE_MAP && CanLocalUserAct() && !gTankIsMoving && sRulesRunning == 0 && !IsCombatPredicting();
}

void ShowStatusLine(int x, int y) {
    if (gFullScreenMap) return;
    const int name = GetScenarioHex(x, y)->hexName;
    if (!gUnitsHidden && name != 0) {
        std::snprintf(sStatusLine, sizeof sStatusLine, " %s (%d,%d)", GetText(TEXT_SCENARIO, name - 1), x, y);
    } else {
        const int terrain = GetHexTerrain(x, y);
        const char* terrainName = GetText(TEXT_MISC, terrain);
        const bool player = gActivePlayer >= 0 && gActivePlayer < kMaxPlayers;
        if (terrain == TERRAIN_AIRFIELD)
            std::snprintf(sStatusLine, sizeof sStatusLine, " %s (%d,%d) %s %d", terrainName, x, y,
                          GetText(TEXT_GUI, kAirTransportsText),
                          player ? int(gScenario.players[gActivePlayer].airTransports) : 0);
        else if (terrain == TERRAIN_PORT)
            std::snprintf(sStatusLine, sizeof sStatusLine, " %s (%d,%d) %s %d", terrainName, x, y,
                          GetText(TEXT_GUI, kSeaTransportsText),
                          player ? int(gScenario.players[gActivePlayer].seaTransports) : 0);
        else
            std::snprintf(sStatusLine, sizeof sStatusLine, " %s (%d,%d)", terrainName, x, y);
    }
    PrintTextBox(kStatusBox, 15, 227, "%s", sStatusLine);
}

void HoverNewHex(int x, int y) {
    gBridgeMode = 0;
    HideHelpText();
    sHover.column = x;
    sHover.row = y;
    sHover.attackPredicted = false;
    const HexUnits found = FindUnits(x, y, true);
    if (!found.unit) {
        if (sHover.detailsShown) {
            RepaintTextBox(4);
            RepaintTextBox(5);
            RepaintTextBox(6);
            sHover.detailsShown = false;
        }
    } else {
        sHover.detailsShown = true;
        UnitRecord* details = found.unit;
        UnitRecord* active = ActiveUnit();
        if (active && MayPredict()) {
            if (PredictAttack(active, found.unit)) {
                sHover.attackPredicted = true;
            } else {
                if (found.other && PredictAttack(active, found.other)) sHover.attackPredicted = true;
                const HexUnits plain = FindUnits(x, y, false);
                if (plain.unit) details = plain.unit;
            }
        }
        if (details->player != sHover.player || details->slot != sHover.slot) {
            if (!sHover.attackPredicted) ShowUnitStatus(details, false, false);
            sHover.player = details->player;
            sHover.slot = details->slot;
        }
    }
    ShowStatusLine(x, y);
}

void HoverCursor(bool onHex) {
    // Over no hex there is nothing the attack cursor could still be about.
    if (!onHex) sHover.attackPredicted = false;
    if (!sHover.attackPredicted) {
        const UnitRecord* active = ActiveUnit();
        int mount = 0;
        if (onHex && active && NeedsMountChangeForHex(active, sHover.column, sHover.row, &mount)) {
            const bool side0 =
                gActivePlayer >= 0 && gActivePlayer < kMaxPlayers && gPlayerSlots[gActivePlayer].side == 0;
            SetCursorShape(side0 ? kCursorMountSide0 : kCursorMountSide1);
        } else {
            SetCursorShape(kCursorArrow);
        }
    }
    if (!sHover.detailsShown) sHover.player = sHover.slot = -1;
}
}  // namespace

void HandleMapClick() {
    if (gTankIsMoving) {
        gSkipMoveAnimation = 1;
        return;
    }
    if (!CanLocalUserAct()) return;
    if (gStrategicMap) {
        if (CentreViewOnStrategicPoint(gMouseX, gMouseY)) LeaveStrategicMap();
        return;
    }
    if (gGameMode == STATE_MAP_AFTER_END) return;
    int x = 0, y = 0;
    if (MapHexAt(gMouseX, gMouseY, &x, &y) && ClickOnHex(x, y)) return;
    UpdateMainButtons();
}

void HandleMapRightClick() {
    if (gStrategicMap) {
        if (CentreViewOnStrategicPoint(gMouseX, gMouseY)) LeaveStrategicMap();
        return;
    }
    if (gGameMode == STATE_MAP_DISEMBARK) return;
    int x = 0, y = 0;
    if (MapHexAt(gMouseX, gMouseY, &x, &y)) {
        const HexUnits found = FindUnits(x, y, false);
        UnitRecord* active = ActiveUnit();
        if (found.unit) {
            OpenUnitInfoPanel(found.unit);
        } else if (active && CanLocalUserAct()) {
            // The selection and the demolition belong to the player whose turn it is, not to a watcher.
            if (CanBlowBridgeAt(active, x, y)) {
                const int bridge = IntactBridgeAt(x, y);
                if (bridge >= 0) {
                    DebugLog("bridgeIx = %d \n", bridge);
                    SetCursorShape(kCursorBridge);
                    gBridgeMode = 1;
                    return;
                }
            }
            DropSelection();
            UpdateMainButtons();
        }
    }
    SetCursorShape(kCursorArrow);
}

void UpdateMapHover() {
    SetHighlightedButton(-1);
    int x = -1, y = -1;
    bool onHex = false;
    if (gStrategicMap)
        onHex = StrategicPointToHex(gMouseX, gMouseY, &x, &y) && OnMap(x, y);
    else
        onHex = MapHexAt(gMouseX, gMouseY, &x, &y);
    if (!onHex) {
        sHover.column = sHover.row = -1;
    } else if (x != sHover.column || y != sHover.row) {
        HoverNewHex(x, y);
    }
    HoverCursor(onHex);
}

void ForgetHoverAndUpdate() {
    sHover.column = sHover.row = -1;
    // Asked for by the end-of-move rules whatever screen is up: only the map screen's own states show the hover.
    if (gGameMode == STATE_MAP || gGameMode == STATE_MAP_DISEMBARK || gGameMode == STATE_MAP_AFTER_END)
        UpdateMapHover();
}

const char* GetMapStatusLine() { return sStatusLine; }

void HookUpMapClick() { gWorldHooks.refreshMapHover = ForgetHoverAndUpdate; }
