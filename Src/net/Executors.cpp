// The message executors. Each one checks the whole message against the world first (CheckGameMessage) and only
// then calls the rules, quietly, so a refused message leaves everything as it was and nothing is ever echoed.
#include "net/Executors.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "net/MessagesPending.h"
#include "net/Net.h"
#include "shell/Button.h"
#include "shell/Gamefile.h"
#include "shell/Gui.h"
#include "shell/Hooks.h"
#include "shell/State.h"
#include "shell/Text.h"
#include "shell/Trace.h"
#include "world/Buying.h"
#include "world/Combat.h"
#include "world/CompleteMove.h"
#include "world/Equipment.h"
#include "world/Hex.h"
#include "world/Hooks.h"
#include "world/Leader.h"
#include "world/Map.h"
#include "world/Move.h"
#include "world/Phase.h"
#include "world/Place.h"
#include "world/Random.h"
#include "world/Scenario.h"
#include "world/Spot.h"
#include "world/Supply.h"
#include "world/Transport.h"
#include "world/Unit.h"
#include "world/Victory.h"
#include "platform/Banned.h"

namespace {
// Turns a message type and its body into a change of the game world. ExecuteGameMessage picks a
// routine by type; the routine passes the message to Accept, which asks CheckGameMessage for null
// or the text of the first mismatch. Past that check the body is copied into its structure and
// handed to the rules. A false result leaves its reason in gLastRefusal where the message was
// refused, while true means it was taken, even if the rule then had no effect. The text buffers
// and scratch tables are shared statics, so messages must be handled one at a time.
char gWhy[200];
// Larger than gWhy to leave room for the message name in front. An accepted message does not clear
// it, so a reader who wants the reason for one message clears it beforehand.
char gLastRefusal[240];

// The attribute lets the compiler compare the arguments with the format.
const char* Why(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Returns the shared buffer, so a reason is good only until the next call. The checks fit this by
// passing the first reason straight up. Text beyond 199 characters is cut off.
const char* Why(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(gWhy, sizeof gWhy, format, args);
    va_end(args);
    return gWhy;
}

// Copies instead of casting, because a body is a run of bytes with no promised alignment. The body
// must hold at least sizeof(T) bytes, which CheckGameMessage has established for the fixed-size
// types.
template <typename T>
T Read(const void* body) {
    T t;
    std::memcpy(&t, body, sizeof t);
    return t;
}

// Tests the loaded map's size and also the fixed maximum, so a position that passes fits both.
bool OnMapHex(int x, int y) {
    return x >= 0 && y >= 0 && x < gGameMap.width && y < gGameMap.height && x < kMapMaxWidth && y < kMapMaxHeight;
}

// Id 0 stands for no equipment, and gNumEquipment is itself outside the range: with 400 the ids 1
// to 399 qualify, if marked as in use. The range is tested before the table is read.
bool KnownEquipment(int id) {
    return id > 0 && id < gNumEquipment && id < kMaxEquipment && (gEquipment[id].flags & EQUIP_IN_USE);
}

// A player of the battle: 0..3 and taking part.
const char* CheckPlayer(int player, const char* role) {
    // The range test must precede the slot lookup below, which uses the number as an index.
    if (player < 0 || player >= kMaxPlayers) return Why("%s player %d is not 0..3", role, player);
    if (!gPlayerSlots[player].active) return Why("%s player %d takes no part", role, player);
    return nullptr;
}

// state 1: waiting to be placed; 2: on the map.
const char* CheckUnit(int player, int slot, int state, const char* role) {
    // Comes first because the player number is half of the index into gUnitTable.
    if (const char* why = CheckPlayer(player, role)) return why;
    if (slot < 0 || slot >= kMaxUnits) return Why("%s unit slot %d is not 0..99", role, slot);
    const UnitRecord& u = gUnitTable[player][slot];
    // A required state of 2 takes 2 and above, 1 takes exactly 1, and 0 takes whatever exists. A
    // unit in state 1 thus passes for 0 and 1 and fails for 2.
    if (state >= 2 && u.state < 2) return Why("%s unit [%d][%d] is not on the map", role, player, slot);
    if (state == 1 && u.state != 1) return Why("%s unit [%d][%d] is not waiting to be placed", role, player, slot);
    if (state == 0 && u.state == 0) return Why("%s unit [%d][%d] does not exist", role, player, slot);
    // Lets callers use the unit's current equipment as an index into gEquipment without testing it
    // again.
    if (!KnownEquipment(u.currentEquipment)) return Why("%s unit [%d][%d] has no equipment", role, player, slot);
    return nullptr;
}

const char* CheckHex(int x, int y, const char* role) {
    if (!OnMapHex(x, y)) return Why("%s hex %d,%d is off the map", role, x, y);
    return nullptr;
}

// The unit's layer of the hex is free, or it is the unit itself that stands there.
bool LayerFreeFor(const UnitRecord& u, int x, int y, int layer) {
    // The first byte is a player and the second a slot; a player number of kMaxPlayers or more
    // marks an empty place. The position must have passed CheckHex before this is called.
    const uint8_t* at = GetOccupancyLayer(x, y, layer);
    return at[0] >= kMaxPlayers || (at[0] == u.player && at[1] == uint8_t(u.slot));
}
int LayerOf(const UnitRecord& u) { return GetUnitEquipment(&u)->medium == 1 ? 1 : 0; }

// A text field holds its terminator.
bool Terminated(const char* field, size_t room) { return std::memchr(field, 0, room) != nullptr; }

// A file name that names no folder: printable, no separators or drive, not "." or "..".
bool IsPlainName(const char* name, size_t length) {
    if (length == 0) return false;
    // Refuses exactly one or two dots; a longer name that starts with a dot goes on to the
    // character test.
    if (length <= 2 && name[0] == '.' && (length == 1 || name[1] == '.')) return false;
    for (size_t i = 0; i < length; i++) {
        // Unsigned, since a plain char may be negative: a letter above 0x7F would otherwise count
        // as below 0x20 and be refused.
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':') return false;
    }
    return true;
}

// Whether the move rules find a route for the unit to (x, y), asked on the side: the grid, the queue and the
// unit's own record are put back, so the check changes nothing.
bool MoveReachable(UnitRecord& u, int x, int y) {
    // Static to keep these large copies off the stack, so the function must not be entered again
    // while it runs. The size must match gMoveGrid, as the copies below use sizeof grid.
    static MoveGridCell grid[50][50];
    static MoveQueueEntry queue[kMoveQueueSize];
    std::memcpy(grid, gMoveGrid, sizeof grid);
    std::memcpy(queue, gMoveQueue, sizeof queue);
    const uint16_t queueCount = gMoveQueueCount;
    const int16_t startPoints = gMoveStartPoints;
    const int16_t bounds[4] = {gMoveBoundsLeft, gMoveBoundsTop, gMoveBoundsRight, gMoveBoundsBottom};
    // ComputeMoveRange gets the live record and may write to it, so a full copy is kept to put
    // back.
    const UnitRecord saved = u;
    ComputeMoveRange(&u, 255, 255);
    // The grid has two halves. The second is read when the unit is riding its own transport, that
    // is, when its current equipment is a nonzero organicTransport.
    const int half = u.organicTransport != 0 && u.organicTransport == u.currentEquipment ? 1 : 0;
    // 255 means the hex was not reached. This must be read before the old grid is copied back over
    // the result.
    const bool reachable = GetMovePointsAt(half, x, y) != 255;
    u = saved;
    std::memcpy(gMoveGrid, grid, sizeof grid);
    std::memcpy(gMoveQueue, queue, sizeof queue);
    gMoveQueueCount = queueCount;
    gMoveStartPoints = startPoints;
    gMoveBoundsLeft = bounds[0], gMoveBoundsTop = bounds[1], gMoveBoundsRight = bounds[2];
    gMoveBoundsBottom = bounds[3];
    return reachable;
}

// START is the type whose length varies: what follows the slot bytes is the name, without a
// terminator. With 24 slot bytes a body of 36 carries a name of 12. A size below 25 is refused
// before the body is touched.
const char* CheckStart(int size, const uint8_t* body) {
    const int n = size - int(sizeof(StartBodyFixed));
    if (n < 1 || n >= kNetScenarioNameRoom)
        return Why("body size %d, START needs 24 slot bytes and a name of 1..%d characters", size,
                   kNetScenarioNameRoom - 1);
    const auto* name = reinterpret_cast<const char*>(body + sizeof(StartBodyFixed));
    // The length is passed along because the name has no terminator here.
    if (!IsPlainName(name, size_t(n))) return "the scenario name is not a plain file name";
    const StartBodyFixed fixed = Read<StartBodyFixed>(body);
    // PlayStartMsg copies these bytes over gPlayerSlots as they are, so the flags and the side
    // must be 0 or 1 by then.
    for (int p = 0; p < 4; p++) {
        const PlayerSlot& s = fixed.slots[p];
        if (s.active > 1 || s.done > 1 || s.computer > 1 || s.side > 1)
            return Why("player slot %d is damaged (%d %d %d side %d)", p, s.active, s.done, s.computer, s.side);
    }
    return nullptr;
}

// Returns null or the first reason found. Tests run from the index outward: a player and slot are
// checked before the record they name is read, and a hex before its layer or distance is asked
// for.
const char* CheckBody(int type, int size, const uint8_t* body) {
    switch (type) {
        case MSG_START: return CheckStart(size, body);
        case MSG_MOVE_UNIT: {
            const auto b = Read<MoveUnitBody>(body);
            if (const char* why = CheckUnit(b.player, b.slot, 2, "moving")) return why;
            if (b.player != gActivePlayer)
                return Why("player %d moves while player %d is active", b.player, gActivePlayer);
            if (const char* why = CheckHex(b.x, b.y, "destination")) return why;
            UnitRecord& u = gUnitTable[b.player][b.slot];
            // A move to the hex the unit already stands on passes without the costly route search.
            if ((u.x != b.x || u.y != b.y) && !MoveReachable(u, b.x, b.y))
                return Why("unit [%d][%d] has no route to %d,%d", b.player, b.slot, b.x, b.y);
            return nullptr;
        }
        case MSG_END_OF_TURN:
            if (gActivePlayer < 0 || gActivePlayer >= kMaxPlayers) return "no turn is being played";
            return nullptr;
        case MSG_ATTACK_UNIT: {
            const auto b = Read<AttackUnitBody>(body);
            if (const char* why = CheckUnit(b.attacker.player, b.attacker.slot, 2, "attacking")) return why;
            if (const char* why = CheckUnit(b.defender.player, b.defender.slot, 2, "defending")) return why;
            if (gUnitTable[b.attacker.player][b.attacker.slot].side ==
                gUnitTable[b.defender.player][b.defender.slot].side)
                return "attacker and defender are on one side";
            // No distance on the largest map reaches width plus height, so this only catches
            // numbers that cannot be a range.
            if (b.range < 0 || b.range >= kMapMaxWidth + kMapMaxHeight) return Why("range %d is out of reach", b.range);
            if (b.support > 1 || b.show > 1) return "the support or show flag is not 0 or 1";
            return nullptr;
        }
        // Any value can seed the generator, so there is nothing beyond the size to test.
        case MSG_SET_SEED: return nullptr;
        case MSG_CHANGE_MOUNT: {
            // Deployment embarks a unit before it is placed, so a waiting unit may change its mount too.
            const auto b = Read<ChangeMountBody>(body);
            if (const char* why = CheckUnit(b.unit.player, b.unit.slot, 0, "mounting")) return why;
            if (b.slot > 2) return Why("equipment slot %d is not 0..2", b.slot);
            if (!KnownEquipment(b.equipment)) return Why("equipment %d is not in the table", b.equipment);
            const UnitRecord& u = gUnitTable[b.unit.player][b.unit.slot];
            // The sender mounts what the slot holds; only the embarked transport is chosen just before.
            const uint16_t held = b.slot == 0 ? u.ownEquipment : u.organicTransport;
            if (b.slot < 2 && b.equipment != held)
                return Why("equipment %d is not what slot %d of unit [%d][%d] holds", b.equipment, b.slot, u.player,
                           u.slot);
            // Reading the class needs no further range test, as KnownEquipment has passed the
            // number above.
            const int cls = gEquipment[b.equipment].equipClass;
            if (b.slot == 2 && cls != CLASS_AIRTRANS && cls != CLASS_SEA_TRANS)
                return Why("equipment %d is no air or sea transport", b.equipment);
            return nullptr;
        }
        case MSG_DISEMBARK: {
            const auto b = Read<DisembarkBody>(body);
            if (const char* why = CheckUnit(b.unit.player, b.unit.slot, 2, "landing")) return why;
            const UnitRecord& u = gUnitTable[b.unit.player][b.unit.slot];
            // Both parts are needed: a unit may have a transport recorded without riding in it at
            // the moment.
            if (!u.embarkedTransport || u.currentEquipment != u.embarkedTransport)
                return Why("unit [%d][%d] is not embarked", u.player, u.slot);
            if (const char* why = CheckHex(b.x, b.y, "landing")) return why;
            // Distance 0 passes too, so a unit may land on the hex it is over.
            if (GetHexDistance(u.x, u.y, b.x, b.y) > 1)
                return Why("landing hex %d,%d is not next to the unit", b.x, b.y);
            // Landing is tested on layer 0, even if the transport itself occupies the other layer.
            if (!LayerFreeFor(u, b.x, b.y, 0)) return Why("landing hex %d,%d is taken", b.x, b.y);
            return nullptr;
        }
        case MSG_EMBARK:
        case MSG_SUPPLY:
        case MSG_PICKUP_UNIT: {
            // These three messages carry nothing but the unit, so one check serves them.
            const auto b = Read<UnitRef>(body);
            return CheckUnit(b.player, b.slot, 2, "named");
        }
        case MSG_PURCHASE: {
            const auto b = Read<PurchaseBody>(body);
            if (const char* why = CheckPlayer(b.player, "buying")) return why;
            if (!KnownEquipment(b.equipment)) return Why("equipment %d is not in the table", b.equipment);
            // A transport of 0 means none was bought and is not looked up.
            if (b.transport != 0 && !KnownEquipment(b.transport))
                return Why("transport %d is not in the table", b.transport);
            if (b.auxiliary > 1) return "the auxiliary flag is not 0 or 1";
            return nullptr;
        }
        case MSG_PLACE_UNIT: {
            const auto b = Read<PlaceUnitBody>(body);
            if (const char* why = CheckUnit(b.unit.player, b.unit.slot, 0, "placed")) return why;
            if (const char* why = CheckHex(b.x, b.y, "placing")) return why;
            const UnitRecord& u = gUnitTable[b.unit.player][b.unit.slot];
            // A unit already on the map passes only for the hex it stands on; PlayPlaceUnit then
            // accepts the message and does nothing.
            if (u.state >= 2 && (u.x != b.x || u.y != b.y))
                return Why("unit [%d][%d] is not waiting to be placed", u.player, u.slot);
            if (!LayerFreeFor(u, b.x, b.y, LayerOf(u))) return Why("hex %d,%d is taken", b.x, b.y);
            return nullptr;
        }
        case MSG_REPLACEMENTS: {
            const auto b = Read<ReplacementsBody>(body);
            if (const char* why = CheckUnit(b.player, b.slot, 2, "replaced")) return why;
            const UnitRecord& u = gUnitTable[b.player][b.slot];
            // The ceiling is full strength plus level. With strength 8, full strength 10 and level
            // 2 it is 12, so 1 to 4 points pass and 5 are refused.
            if (b.strength < 1 || u.strength + b.strength > u.fullStrength + u.level)
                return Why("%d points would take unit [%d][%d] past its strength", b.strength, b.player, b.slot);
            if (b.cost < 0) return Why("cost %d is negative", b.cost);
            return nullptr;
        }
        case MSG_DESTROY_UNIT: {
            const auto b = Read<DestroyUnitBody>(body);
            // State 0 is asked for, so a unit still waiting to be placed can be destroyed as well.
            return CheckUnit(b.unit.player, b.unit.slot, 0, "destroyed");
        }
        case MSG_SET_ACTIVE_UNIT: {
            // A unit that cannot be made active is acknowledged and has no effect: only the numbers are checked.
            const auto b = Read<SetActiveUnitBody>(body);
            if (b.player >= kMaxPlayers) return Why("player %d is not 0..3", b.player);
            if (b.slot < 0 || b.slot >= kMaxUnits) return Why("unit slot %d is not 0..99", b.slot);
            return nullptr;
        }
        case MSG_ABORT_MOVE: {
            const auto b = Read<AbortMoveBody>(body);
            if (const char* why = CheckUnit(b.unit.player, b.unit.slot, 2, "undone")) return why;
            if (b.unit.player != gActivePlayer)
                return Why("player %d undoes while player %d is active", b.unit.player, gActivePlayer);
            const UndoSnapshot& s = b.snapshot;
            const UnitRecord& u = gUnitTable[b.unit.player][b.unit.slot];
            if (const char* why = CheckHex(s.x, s.y, "undo")) return why;
            // Slot 0 must name real equipment, while slots 1 and 2 may be 0 for none, as the loop
            // below allows.
            if (!KnownEquipment(s.equipmentSlots[0]))
                return Why("undo equipment %d is not in the table", s.equipmentSlots[0]);
            for (int i = 1; i < 3; i++)
                if (s.equipmentSlots[i] != 0 && !KnownEquipment(s.equipmentSlots[i]))
                    return Why("undo equipment %d is not in the table", s.equipmentSlots[i]);
            // Zero is refused separately, because an empty slot is also 0 and would otherwise
            // match it.
            if (s.currentEquipment == 0 ||
                (s.currentEquipment != s.equipmentSlots[0] && s.currentEquipment != s.equipmentSlots[1] &&
                 s.currentEquipment != s.equipmentSlots[2]))
                return Why("undo equipment in use %d is none of the unit's", s.currentEquipment);
            // The layer comes from the equipment the unit will return to, not from what it uses
            // now; the two may lie on different layers.
            if (!LayerFreeFor(u, s.x, s.y, gEquipment[s.currentEquipment].medium == 1 ? 1 : 0))
                return Why("undo hex %d,%d is taken", s.x, s.y);
            if (s.captured > 1) return "the capture mark is not 0 or 1";
            if (s.captured) {
                if (const char* why = CheckHex(s.capturedX, s.capturedY, "captured")) return why;
                ScenarioHex before;
                std::memcpy(&before, s.capturedHex, sizeof before);
                // The name index ties the saved record to its coordinates, so a record taken from
                // another hex with a different name is not written over this one.
                if (before.hexName != GetScenarioHex(s.capturedX, s.capturedY)->hexName)
                    return "the captured hex's record is not that hex's";
            }
            return nullptr;
        }
        case MSG_SET_PLAYER: {
            const auto b = Read<SetPlayerBody>(body);
            if (b.seat >= 4) return Why("seat %d is not 0..3", b.seat);
            if (b.numPlayers < 2 || b.numPlayers > 4) return Why("%d players in the game is not 2..4", b.numPlayers);
            if (!Terminated(b.name, sizeof b.name)) return "the player name is not terminated";
            if (!b.name[0]) return "the player name is empty";
            return nullptr;
        }
        case MSG_SET_SCENARIO: {
            const auto b = Read<SetScenarioBody>(body);
            if (!Terminated(b.name, sizeof b.name)) return "the scenario name is not terminated";
            // strlen relies on the terminator test just above.
            if (!IsPlainName(b.name, std::strlen(b.name))) return "the scenario name is not a plain file name";
            return nullptr;
        }
        case MSG_CHAT: {
            const auto b = Read<ChatBody>(body);
            if (!Terminated(b.text, sizeof b.text)) return "the chat text is not terminated";
            // PlayChat sends 4 to the chat of the map and anything else to the multiplayer set-up,
            // so the two ids are pinned down here.
            if (b.screen != 4 && b.screen != 18) return Why("chat screen %d is neither 4 nor 18", b.screen);
            if (b.sender >= 4) return Why("chat sender %d is not 0..3", b.sender);
            return nullptr;
        }
        case MSG_INC_COUNTER:
            // The upper limit is 4, one more than for a seat.
            if (Read<IncCounterBody>(body).player > 4) return "the counter's player is not 0..4";
            return nullptr;
        case MSG_RESEND: return nullptr;
        case MSG_SELL_UNIT: {
            const auto b = Read<SellUnitBody>(body);
            if (const char* why = CheckUnit(b.player, b.slot, 0, "sold")) return why;
            if (b.refund < 0) return Why("refund %d is negative", b.refund);
            // Prestige is kept in 16 bits. With 65000 in hand a refund of 535 still fits and 536
            // is refused, so the sum in PlaySellUnit cannot wrap.
            if (gPrestige[b.player] + b.refund > 0xFFFF) return Why("refund %d overflows the prestige", b.refund);
            return nullptr;
        }
        case MSG_SWAP_PLAYERS: {
            const auto b = Read<SwapPlayersBody>(body);
            if (b.a >= 4 || b.b >= 4) return Why("seats %d and %d are not both 0..3", b.a, b.b);
            return nullptr;
        }
        case MSG_SET_PRESTIGE: {
            const auto b = Read<SetPrestigeBody>(body);
            if (b.seat >= 4) return Why("seat %d is not 0..3", b.seat);
            if (b.percent < 50 || b.percent > 300) return Why("prestige percent %d is not 50..300", b.percent);
            return nullptr;
        }
        case MSG_PLAYER_QUIT:
            if (Read<PlayerQuitBody>(body).seat >= 4) return "the quitting seat is not 0..3";
            return nullptr;
        case MSG_TIME_LIMIT: {
            const int minutes = Read<TimeLimitBody>(body).minutes;
            if (minutes < 0 || minutes > 59) return Why("time limit %d is not 0..59 minutes", minutes);
            return nullptr;
        }
        case MSG_RECEIPT:
            if (Read<ReceiptBody>(body).counter < 0) return "the receipt's counter is negative";
            return nullptr;
        default: return Why("message type %d is not 0..26", type);
    }
}

// The check, and the trace line of a refusal.
bool Accept(int type, int size, const uint8_t* body) {
    // The reason may lie in gWhy, so it is copied into gLastRefusal before another check can
    // overwrite it.
    const char* why = CheckGameMessage(type, size, body);
    if (!why) return true;
    std::snprintf(gLastRefusal, sizeof gLastRefusal, "%s refused: %s", MessageTypeName(type), why);
    DebugLog("Play : %s \n", gLastRefusal);
    return false;
}

// Meant for references that have passed CheckUnit; it makes no test of its own.
UnitRecord* UnitOf(const UnitRef& r) { return GetUnit(r.player, r.slot); }

// The visibility test keeps the view from jumping to a unit the local player cannot see, which
// would give its position away.
void CentreIfShown(const UnitRecord* u, bool show) {
    if (show && IsUnitVisible(u)) gWorldHooks.centreViewOnHex(u->x, u->y);
}
void RedrawObjectsIfShown(const UnitRecord* u, bool show) {
    if (show && IsUnitVisible(u)) DrawAllObjectsOnMap(0, 1);
}
}  // namespace

bool IsMessageSize(int size, int expected) { return size == expected; }

const char* CheckGameMessage(int type, int size, const void* body) {
    // Comes before the size and name lookups, which take the type as their key.
    if (type < 0 || type >= kGameMessageTypes) return Why("message type %d is not 0..26", type);
    // A negative size means the length varies, and the exact comparison is skipped; CheckStart
    // then judges the length of START itself.
    const int expected = MessageBodySize(type);
    if (expected >= 0 && !IsMessageSize(size, expected))
        return Why("body size %d, %s needs %d", size, MessageTypeName(type) + 7, expected);
    // A body of no bytes may be null; one with a size may not.
    if (size > 0 && !body) return "the body is missing";
    return CheckBody(type, size, static_cast<const uint8_t*>(body));
}

const char* LastMessageRefusal() { return gLastRefusal; }
void ClearMessageRefusal() { gLastRefusal[0] = 0; }

bool PlayStartMsg(int size, const uint8_t* body, bool show) {
    if (!Accept(MSG_START, size, body)) return false;
    // Zero-filled, and the check has limited the name to one character less than the room, so the
    // copy below always ends in a terminator.
    char name[kNetScenarioNameRoom] = {};
    std::memcpy(name, body + sizeof(StartBodyFixed), size_t(size) - sizeof(StartBodyFixed));
    DebugLog("PlayStartMsg = %s I am = %d\n", name, gLocalPlayer);
    char path[260];
    MakeScenarioPath(name, path);
    if (!LoadScenario(path, false, true)) {
        // Accept has already passed the message, so this later failure writes its own reason in
        // the same form.
        std::snprintf(gLastRefusal, sizeof gLastRefusal, "%s refused: scenario %s cannot be loaded",
                      MessageTypeName(MSG_START), name);
        DebugLog("Play : %s \n", gLastRefusal);
        return false;
    }
    PlayScenarioMusic();
    // Follows the load so that the sender's slots replace whatever the load left there, and
    // precedes StartGame, which then runs with them.
    std::memcpy(gPlayerSlots, body, sizeof(StartBodyFixed));
    StartGame(show);
    return true;
}

// The result says that the message was accepted. A move that the rules then turn down is only
// logged, and true is still returned.
bool PlayMoveUnit(int size, const uint8_t* body, bool show) {
    if (!Accept(MSG_MOVE_UNIT, size, body)) return false;
    const auto b = Read<MoveUnitBody>(body);
    UnitRecord* u = GetUnit(b.player, b.slot);
    DebugLog("Play : Move Unit[%d][%d] to %d,%d \n", b.player, b.slot, b.x, b.y);
    // The unit is made active before it moves, so the move runs with it as the active one.
    SetUnitActive(b.player, b.slot, true);
    if (show) {
        if (!MoveUnitComplete(u, b.x, b.y, true)) DebugLog("MoveUnitComplete Failed \n");
    } else if (!MoveUnitCompleteNoShow(u, b.x, b.y, true)) {
        DebugLog("MoveUnitCompleteNoShow Failed \n");
    }
    return true;
}

bool PlayEndOfTurn(int size, const uint8_t* body, bool show) {
    if (!Accept(MSG_END_OF_TURN, size, body)) return false;
    DebugLog("Play : End Of Turn [%d] \n", gActivePlayer);
    // The same pair of calls ends a computer's turn in the main loop: -1 from the first is the
    // sign to begin a new turn. Here `show` decides the first argument.
    if (EndPlayerTurn(true) == -1) StartNewTurn(show ? 1 : 0, true);
    return true;
}

bool PlayAttackUnit(int size, const uint8_t* body, bool show) {
    if (!Accept(MSG_ATTACK_UNIT, size, body)) return false;
    const auto b = Read<AttackUnitBody>(body);
    DebugLog("Play : Attack Unit[%d][%d] attacks Unit[%d][%d] at range %d seed = %d \n", b.attacker.player,
             b.attacker.slot, b.defender.player, b.defender.slot, b.range, b.seed);
    // Set directly before the attack, so the random draws start from the sender's number and the
    // battle comes out the same here.
    SetSeed(uint32_t(b.seed), __LINE__, __FILE__);
    UnitRecord* attacker = UnitOf(b.attacker);
    UnitRecord* defender = UnitOf(b.defender);
    // A fire on the mover is reaction fire when its unit could react; the sender then marked the reaction used
    // after the attack, outside the attack itself, so no message carries the mark.
    const bool reaction = b.support != 0 && defender->state >= 2 && !(defender->flags & UNIT_REACTION_USED) &&
                          HasLeaderAbility(defender, 31);
    // Whether this was a reaction was worked out before the attack, which can change the
    // defender's state and flags. The mark is added only if the attack took place.
    if (AttackUnit(attacker, defender, b.range, b.support != 0, false, b.show && show, true) && reaction)
        defender->flags |= UNIT_REACTION_USED;
    // A battle can change what blocks the way, so the active unit's range is computed anew.
    // Without an active unit this is skipped.
    if (UnitRecord* active = GetUnit(gActivePlayer, gActiveUnit)) ComputeMoveRange(active, 255, 255);
    if (show) SetMapLayer(gAirLayer);
    FinishUnitMove(attacker, false, true);
    return true;
}

bool PlaySetSeed(int size, const uint8_t* body, bool) {
    if (!Accept(MSG_SET_SEED, size, body)) return false;
    const auto b = Read<SetSeedBody>(body);
    DebugLog("Play : Set Seed %d \n", b.seed);
    SetSeed(uint32_t(b.seed), __LINE__, __FILE__);
    return true;
}

bool PlayChangeMount(int size, const uint8_t* body, bool show) {
    if (!Accept(MSG_CHANGE_MOUNT, size, body)) return false;
    const auto b = Read<ChangeMountBody>(body);
    UnitRecord* u = UnitOf(b.unit);
    DebugLog("Play : Change Mount [%d][%d] slot %d equipment %d \n", u->player, u->slot, b.slot, b.equipment);
    CentreIfShown(u, show);
    // A unit deployed at sea takes its transport from the side's pool, as on the deploying machine, where the
    // count went down before the mount was sent.
    if (u->state == 1 && b.slot == 2 && u->embarkedTransport == 0) {
        // Reached only if no transport was recorded yet, so a repeated mount does not draw from
        // the pool twice. CheckBody lets only air and sea transports through for slot 2, so what
        // is not air counts as sea.
        ScenarioPlayer& pool = gScenario.players[u->player];
        uint8_t& count = gEquipment[b.equipment].equipClass == CLASS_AIRTRANS ? pool.airTransports : pool.seaTransports;
        // An empty pool stays at 0; an unsigned byte would wrap to 255.
        if (count > 0) count--;
    }
    // The unit record is packed: its fields are set by name, never through a pointer that may be misaligned.
    const uint16_t equipment = uint16_t(b.equipment);
    // For slots 0 and 1 the check has required the value already held, so these stores change
    // nothing. Slot 2 is where a new value can arrive, and it must be in the record before
    // ChangeMount runs.
    if (b.slot == 0)
        u->ownEquipment = equipment;
    else if (b.slot == 1)
        u->organicTransport = equipment;
    else
        u->embarkedTransport = equipment;
    ChangeMount(u, b.slot, false);
    // The range depends on the equipment in use, which has just changed.
    ComputeMoveRange(u, 255, 255);
    RedrawObjectsIfShown(u, show);
    return true;
}

bool PlayDisembark(int size, const uint8_t* body, bool show) {
    if (!Accept(MSG_DISEMBARK, size, body)) return false;
    const auto b = Read<DisembarkBody>(body);
    UnitRecord* u = UnitOf(b.unit);
    DebugLog("Play : Disembark [%d][%d] at %d,%d \n", u->player, u->slot, b.x, b.y);
    // The view is centred first, while the unit still has its old position.
    CentreIfShown(u, show);
    Disembark(u, b.x, b.y, true);
    return true;
}

bool PlayEmbark(int size, const uint8_t* body, bool show) {
    if (!Accept(MSG_EMBARK, size, body)) return false;
    UnitRecord* u = UnitOf(Read<UnitRef>(body));
    DebugLog("Play : Embark [%d][%d] \n", u->player, u->slot);
    CentreIfShown(u, show);
    Embark(u, true);
    return true;
}

bool PlaySupply(int size, const uint8_t* body, bool show) {
    if (!Accept(MSG_SUPPLY, size, body)) return false;
    UnitRecord* u = UnitOf(Read<UnitRef>(body));
    DebugLog("Play : Supply [%d][%d] \n", u->player, u->slot);
    CentreIfShown(u, show);
    // Also called by PlayReplacement, which resupplies a unit as part of refilling it.
    ApplyResupply(u, true);
    return true;
}

bool PlayPurchase(int size, const uint8_t* body, bool) {
    if (!Accept(MSG_PURCHASE, size, body)) return false;
    const auto b = Read<PurchaseBody>(body);
    DebugLog("Play : Purchase equipIx = %d, transIx = %d, player = %d \n", b.equipment, b.transport, b.player);
    // The auxiliary byte has been checked to be 0 or 1 and becomes a bool here.
    BuyUnit(b.equipment, b.transport, b.player, b.auxiliary != 0, true);
    return true;
}

bool PlayPlaceUnit(int size, const uint8_t* body, bool show) {
    if (!Accept(MSG_PLACE_UNIT, size, body)) return false;
    const auto b = Read<PlaceUnitBody>(body);
    UnitRecord* u = UnitOf(b.unit);
    DebugLog("Play : PlaceUnit(%s)[%d][%d] at %d,%d \n", GetUnitName(u), u->player, u->slot, b.x, b.y);
    // Arriving reinforcements are placed by every machine's own turn step, which also sends the placement of one
    // that had to step aside: here it already stands there, and placing it again would re-arm it.
    if (u->state >= 2) return true;
    // A waiting unit has no place on the map yet, so the message's hex is used and not the unit's
    // own position, as CentreIfShown would do.
    if (show && IsUnitVisible(u)) gWorldHooks.centreViewOnHex(b.x, b.y);
    if (show) RedrawAll(false);
    // Gives the unit a fresh turn: the marks of finished actions go and the rights to attack and
    // act come back. It happens before PlaceUnit, so the unit already carries these flags when it
    // reaches the map.
    u->flags &= ~uint32_t(UNIT_DONE | UNIT_MOVED | UNIT_ATTACKED);
    u->flags |= UNIT_MAY_ATTACK | UNIT_MAY_ACT;
    u->movesLeft = GetUnitEquipment(u)->maxMove;
    // Spotting waits for the turn's start, as on the deploying machine.
    if (PlaceUnit(b.x, b.y, u, true, false, false)) {
        // Later checks read the occupancy layers, so the new position must be entered before the
        // next message is judged.
        BuildOccupancyGrid();
        if (show) DrawAllObjectsOnMap(0, 1);
    }
    return true;
}

bool PlayPickUpUnit(int size, const uint8_t* body, bool show) {
    if (!Accept(MSG_PICKUP_UNIT, size, body)) return false;
    UnitRecord* u = UnitOf(Read<UnitRef>(body));
    DebugLog("Play : Pick Up Unit [%d][%d] \n", u->player, u->slot);
    if (PickUpUnit(u, true)) {
        // Clears the unit's old place from the layers; otherwise LayerFreeFor would go on
        // reporting the hex as taken.
        BuildOccupancyGrid();
        if (show) DrawAllObjectsOnMap(0, 1);
    }
    return true;
}

bool PlayReplacement(int size, const uint8_t* body, bool show) {
    if (!Accept(MSG_REPLACEMENTS, size, body)) return false;
    const auto b = Read<ReplacementsBody>(body);
    UnitRecord* u = GetUnit(b.player, b.slot);
    DebugLog("Play : Replacements [%d][%d] +%d for %d \n", b.player, b.slot, b.strength, b.cost);
    CentreIfShown(u, show);
    // Cannot pass the ceiling of full strength plus level, as CheckBody has tested the sum.
    u->strength = uint8_t(u->strength + b.strength);
    // Stops at zero in place of wrapping: prestige 30 with cost 50 leaves 0, and 80 with cost 50
    // leaves 30.
    gPrestige[b.player] = uint16_t(b.cost >= gPrestige[b.player] ? 0 : gPrestige[b.player] - b.cost);
    // Taking replacements uses up the unit's turn, so it is marked as done and loses its rights to
    // attack and act.
    u->flags |= UNIT_DONE;
    u->flags &= ~uint32_t(UNIT_MAY_ATTACK | UNIT_MAY_ACT);
    ApplyResupply(u, true);
    return true;
}

bool PlayDestroyUnit(int size, const uint8_t* body, bool) {
    if (!Accept(MSG_DESTROY_UNIT, size, body)) return false;
    UnitRecord* u = UnitOf(Read<DestroyUnitBody>(body).unit);
    DebugLog("Play : Destroy [%d][%d] \n", u->player, u->slot);
    DestroyUnit(u, false);
    return true;
}

bool PlaySetActive(int size, const uint8_t* body, bool) {
    if (!Accept(MSG_SET_ACTIVE_UNIT, size, body)) return false;
    const auto b = Read<SetActiveUnitBody>(body);
    DebugLog("Play : SetUnitActive [%d][%d] \n", b.player, b.slot);
    // The rule itself takes any slot of the active player; an empty or waiting one must not become active.
    if (gUnitTable[b.player][b.slot].state >= 2) SetUnitActive(b.player, b.slot, true);
    return true;
}

bool PlayAbortMove(int size, const uint8_t* body, bool) {
    if (!Accept(MSG_ABORT_MOVE, size, body)) return false;
    const auto b = Read<AbortMoveBody>(body);
    UnitRecord* u = UnitOf(b.unit);
    DebugLog("Play : Abort Move [%d][%d] \n", u->player, u->slot);
    // The sender's snapshot replaces the local one before the call, since AbortUnitMove is given
    // only the unit and takes no snapshot as an argument.
    gUndoSnapshot = b.snapshot;
    AbortUnitMove(u, true);
    return true;
}

bool PlaySetPlayer(int size, const uint8_t* body, bool) {
    if (!Accept(MSG_SET_PLAYER, size, body)) return false;
    const auto b = Read<SetPlayerBody>(body);
    DebugLog("Play : Set Player %d = %s \n", b.seat, b.name);
    // The name was found to be terminated and not empty, so it can be passed as an ordinary
    // string.
    SeatPlayer(b.seat, b.playerId, b.name, true);
    gNumPlayersInGame = b.numPlayers;
    return true;
}

bool PlaySetScenario(int size, const uint8_t* body, bool) {
    if (!Accept(MSG_SET_SCENARIO, size, body)) return false;
    const auto b = Read<SetScenarioBody>(body);
    DebugLog("Play : Set Scenario %s \n", b.name);
    MPlaySetScenarioByName(b.name);
    return true;
}

bool PlayChat(int size, const uint8_t* body, bool) {
    if (!Accept(MSG_CHAT, size, body)) return false;
    const auto b = Read<ChatBody>(body);
    DebugLog("Play Chat = %s\n", b.text);
    if (b.screen == 4) {
        // The last argument tells whether the map is the current screen at this moment.
        gWorldHooks.appendChatLine(b.text, b.sender, gGameMode == STATE_MAP);
        gGotChatMessage = 1;
    } else {
        AddMPlayChatLine(b.text, b.sender);
        gGotChatMessage = 0;
    }
    return true;
}

// Runs the check only for its trace of a damaged message. False is returned in both cases, so this
// type never counts as executed.
bool PlayIncCounter(int size, const uint8_t* body, bool) {
    Accept(MSG_INC_COUNTER, size, body);
    return false;
}

bool PlaySellUnit(int size, const uint8_t* body, bool) {
    if (!Accept(MSG_SELL_UNIT, size, body)) return false;
    const auto b = Read<SellUnitBody>(body);
    DebugLog("Play : sell unit[%d][%d] for %d \n", b.player, b.slot, b.refund);
    // The slot leaves the placement list before the unit is destroyed, so the list does not go on
    // naming a unit that is gone.
    gWorldHooks.removeFromPlaceTable(b.slot);
    gPrestige[b.player] = uint16_t(gPrestige[b.player] + b.refund);
    DestroyUnit(GetUnit(b.player, b.slot), false);
    return true;
}

bool PlaySwapPlayer(int size, const uint8_t* body, bool) {
    if (!Accept(MSG_SWAP_PLAYERS, size, body)) return false;
    const auto b = Read<SwapPlayersBody>(body);
    DebugLog("Play : Swap Player [%d][%d] \n", b.a, b.b);
    SwapPlayerSlots(b.a, b.b, true);
    return true;
}

bool PlaySetPrestige(int size, const uint8_t* body, bool) {
    if (!Accept(MSG_SET_PRESTIGE, size, body)) return false;
    const auto b = Read<SetPrestigeBody>(body);
    DebugLog("Play : Set Prestige [%d] = %d \n", b.seat, b.percent);
    gPrestigeIncomePercent[b.seat] = b.percent;
    // Brings the screen in line with the new percentage.
    RedrawAll(false);
    return true;
}

bool PlayPlayerQuit(int size, const uint8_t* body, bool) {
    if (!Accept(MSG_PLAYER_QUIT, size, body)) return false;
    const int seat = Read<PlayerQuitBody>(body).seat;
    DebugLog("Play : Player Quit [%d] \n", seat);
    char text[160];
    // Built before the session is closed, while the seat still has its name in gNetPlayers.
    std::snprintf(text, sizeof text, "%s %s ", gNetPlayers[seat].name, GetText(TEXT_GUI, 422));
    ShowCentredTextBox(text);
    CloseNetworkSession();
    // In the multiplayer set-up there is no battle to decide, so the player goes back to the start
    // screen and no result is shown.
    if (gGameMode == STATE_MPLAY) {
        SetGameState(STATE_START, true);
        return true;
    }
    // The side other than the quitter's wins: side 0 gives 1 and side 1 gives 0. It is stored
    // before ShowScenarioEnd, which receives no arguments.
    gQuitWinnerSide = uint8_t(1 - (gPlayerSlots[seat].side & 1));
    gQuitResult = RESULT_BRILLIANT;
    ShowScenarioEnd();
    // Back to 255, so that a later scenario end does not take this winner for its own.
    gQuitWinnerSide = 255;
    return true;
}

bool PlayPlayerTimeLimit(int size, const uint8_t* body, bool) {
    if (!Accept(MSG_TIME_LIMIT, size, body)) return false;
    gMPlayTimeLimit = uint16_t(Read<TimeLimitBody>(body).minutes);
    DebugLog("Play : Time Limit %d \n", gMPlayTimeLimit);
    return true;
}

bool PlayReceipt(int size, const uint8_t* body, bool) {
    if (!IsMessageSize(size, int(sizeof(ReceiptBody)))) {
        DebugLog("Receipt Message size is bad \n");
        // Called for its side effect: it records the refusal, which the separate size test above
        // would otherwise bypass.
        Accept(MSG_RECEIPT, size, body);
        return false;
    }
    if (!Accept(MSG_RECEIPT, size, body)) return false;
    const auto b = Read<ReceiptBody>(body);
    // Must come before the seat is used as an index. Such a receipt is accepted and marks nothing.
    if (b.seat >= 4) {
        DebugLog("player is greater than max players \n");
        return true;
    }
    DebugLog("Receipt is from %d message %d \n", b.seat, b.counter);
    for (ReceiptSlot& r : gReceiptSlots) {
        // The loop does not stop at the first match, so each slot in use with this counter is
        // marked.
        if (!r.inUse || r.counter != b.counter) continue;
        r.received[b.seat] = 1;
        // A slot is complete once the four seats are marked, in whatever order the receipts come.
        // A repeated receipt sets the same mark again and does no harm.
        if (r.received[0] && r.received[1] && r.received[2] && r.received[3]) r.complete = 1;
    }
    return true;
}

// The one entry by type number. Size and content are not looked at here; the chosen routine does
// that before it changes anything.
bool ExecuteGameMessage(int type, int size, const void* body, bool show) {
    const auto* b = static_cast<const uint8_t*>(body);
    switch (type) {
        case MSG_START: return PlayStartMsg(size, b, show);
        case MSG_MOVE_UNIT: return PlayMoveUnit(size, b, show);
        case MSG_END_OF_TURN: return PlayEndOfTurn(size, b, show);
        case MSG_ATTACK_UNIT: return PlayAttackUnit(size, b, show);
        case MSG_SET_SEED: return PlaySetSeed(size, b, show);
        case MSG_CHANGE_MOUNT: return PlayChangeMount(size, b, show);
        case MSG_DISEMBARK: return PlayDisembark(size, b, show);
        case MSG_EMBARK: return PlayEmbark(size, b, show);
        case MSG_SUPPLY: return PlaySupply(size, b, show);
        case MSG_PURCHASE: return PlayPurchase(size, b, show);
        case MSG_PLACE_UNIT: return PlayPlaceUnit(size, b, show);
        case MSG_PICKUP_UNIT: return PlayPickUpUnit(size, b, show);
        case MSG_REPLACEMENTS: return PlayReplacement(size, b, show);
        case MSG_DESTROY_UNIT: return PlayDestroyUnit(size, b, show);
        case MSG_SET_ACTIVE_UNIT: return PlaySetActive(size, b, show);
        case MSG_ABORT_MOVE: return PlayAbortMove(size, b, show);
        case MSG_SET_PLAYER: return PlaySetPlayer(size, b, show);
        case MSG_SET_SCENARIO: return PlaySetScenario(size, b, show);
        case MSG_CHAT: return PlayChat(size, b, show);
        case MSG_INC_COUNTER: return PlayIncCounter(size, b, show);
        case MSG_SELL_UNIT: return PlaySellUnit(size, b, show);
        case MSG_SWAP_PLAYERS: return PlaySwapPlayer(size, b, show);
        case MSG_SET_PRESTIGE: return PlaySetPrestige(size, b, show);
        case MSG_PLAYER_QUIT: return PlayPlayerQuit(size, b, show);
        case MSG_TIME_LIMIT: return PlayPlayerTimeLimit(size, b, show);
        case MSG_RECEIPT: return PlayReceipt(size, b, show);
        // No routine exists for the type, so Accept is called just to record the reason, and the
        // message counts as refused.
        default: Accept(type, size, body ? b : nullptr); return false;
    }
}
