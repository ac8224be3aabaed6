// The action messages' builders: a body filled from the action, appended to the replay recording for the types a
// replay repeats and, in a network game, handed to the transport.
#include "net/Messages.h"

#include <cstring>

#include "net/MessagesPending.h"
#include "net/Replay.h"
#include "shell/Trace.h"
#include "world/Hooks.h"
#include "world/Unit.h"
#include "platform/Banned.h"

// Fills packed bodies in local variables and passes them on by two separate routes. Record goes
// first and does not depend on gNetworkGame, so a single-player game is recorded too; the log
// lines and SendToAll come after the network test. SendGameMessage then calls back into
// BuildGameMessage to put the header before the body and takes the counter and seat from shared
// globals. The world's rules reach their builders through the hook table, so HookUpMessages has to
// run before their actions can arrive here. The tables and lookups at the top are indexed by
// message type.
const char gMessageTypeNames[kGameMessageTypes][30] = {
    "Replay START",        "Replay MOVE_UNIT",    "Replay END_OF_TURN",
    "Replay ATTACK_UNIT",  "Replay SET_SEED",     "Replay CHANGE_MOUNT",
    "Replay DISEMBARK",    "Replay EMBARK",       "Replay SUPPLY",
    "Replay PURCHASE",     "Replay PLACE_UNIT",   "Replay PICKUP_UNIT",
    "Replay REPLACEMENTS", "Replay DESTROY_UNIT", "Replay SET_ACTIVE_UNIT",
    "Replay ABORT_MOVE",   "Replay SET_PLAYER",   "Replay SET SCENARIO",
    "Replay CHAT",         "Replay Inc Counter",  "Replay Resend Message",
    "Replay Sell Unit",    "Replay Swap Players", "Replay Set Prestige Mod",
    "Replay Player Quit",  "Replay Time Limit",   "Replay Receipt",
};

namespace {
// Indexed by type, so the order must follow the enum and the sizes must match the packed structs:
// entry 3 is 14 for AttackUnitBody (3 + 3 + 2 + 1 + 4 + 1). START has -1 because its length
// depends on the file name.
constexpr int16_t kBodySizes[kGameMessageTypes] = {-1, 8,  0,  14, 4,   6, 7, 3, 3, 7, 8, 3, 6, 4,
                                                   3,  42, 36, 30, 102, 1, 5, 5, 2, 5, 1, 2, 5};

// A unit is named by its player and slot, since a pointer means nothing on another machine or in a
// file. The pointer is read without a test, so callers check for null first.
UnitRef RefOf(const UnitRecord* unit) { return UnitRef{unit->player, unit->slot}; }

// A recorded type: into the replay recording, and to every other player of a network game.
void Record(int type, int size, const void* body) {
    // Only the recording is served here; the builder sends separately. AppendReplayRecord has
    // further tests of its own and drops the record during playback or inside a turn step.
    if (gReplayRecording) AppendReplayRecord(type, size, body);
}
void SendToAll(int type, int size, const void* body) { SendGameMessage(0, type, size, body); }

// A plain file name: printable, no folder, no parent, no drive.
bool IsPlainName(const char* name, size_t length) {
    if (length == 0) return false;
    // Refuses exactly "." and "..". A longer name that starts with dots, such as "..a", gets past
    // this line and is judged by its characters below.
    if (length <= 2 && name[0] == '.' && (length == 1 || name[1] == '.')) return false;
    for (size_t i = 0; i < length; i++) {
        // Without the unsigned cast, a byte from 0x80 up would be negative where char is signed
        // and would be refused as a control character.
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':') return false;
    }
    return true;
}
}  // namespace

const char* MessageTypeName(int type) {
    return type >= 0 && type < kGameMessageTypes ? gMessageTypeNames[type] : "bad message type";
}

// END_OF_TURN gives 0, which is a valid size, so a caller has to test for -1 and not for zero.
int MessageBodySize(int type) { return type >= 0 && type < kGameMessageTypes ? kBodySizes[type] : -1; }

// PlayOneRecord refuses a replay record whose type is not accepted here, so a type newly passed to
// Record must be added. END_OF_TURN is left out because playback handles it apart, together with
// the saved game that follows it.
bool IsRecordedMessageType(int type) { return type == 1 || (type >= 3 && type <= 15) || type == 21; }

int32_t ComputeMessageChecksum(int size, const void* body) {
    if (!body || size < 1) return 0;
    // The signedness is part of the format: the bytes 0x01 and 0xFF add up to 0 here, but would
    // give 256 if read as unsigned.
    const int8_t* b = static_cast<const int8_t*>(body);
    int32_t sum = 0;
    for (int i = 0; i < size; i++) sum += b[i];
    return sum;
}

// A success is at least the 13 header bytes, so 0 can only mean failure. A MOVE_UNIT gives 13 + 8
// = 21. The size is not compared with the type's entry in kBodySizes.
int BuildGameMessage(int type, int size, const void* body, int32_t counter, uint8_t seat, uint8_t* out, int room) {
    if (type < 0 || type >= kGameMessageTypes || size < 0 || (size > 0 && !body) || !out) return 0;
    // Tested before the first write, so a message that does not fit leaves out untouched.
    if (size + int(sizeof(GameMessageHeader)) > room) return 0;
    const GameMessageHeader h{int16_t(type), int16_t(size), ComputeMessageChecksum(size, body), counter, seat};
    std::memcpy(out, &h, sizeof h);
    // END_OF_TURN arrives with a null body, and memcpy must not be given a null pointer even for
    // zero bytes.
    if (size > 0) std::memcpy(out + sizeof h, body, size_t(size));
    return int(sizeof h) + size;
}

void NetMessageMoveUnit(int player, int slot, int x, int y) {
    const UnitRecord* unit = GetUnit(player, slot);
    if (!unit) return;
    // This body holds player and slot as two 16-bit values, not as the 3-byte UnitRef most other
    // unit messages use.
    const MoveUnitBody body{int16_t(player), int16_t(slot), int16_t(x), int16_t(y)};
    Record(MSG_MOVE_UNIT, sizeof body, &body);
    if (!gNetworkGame) return;
    // The starting hex is read from the unit as it stands at this moment and goes only into the
    // log; the message carries just the destination.
    MessageLog("SEND : MoveUnit[%d][%d] at %d,%d to %d,%d \n", player, slot, unit->x, unit->y, x, y);
    MessageLog("Unit name = %s \n", GetUnitName(unit));
    MessageLog("Equip = [%d] [%d] [%d] \n", unit->ownEquipment, unit->organicTransport, unit->embarkedTransport);
    MessageLog("Fuel = [%d] [%d] \n", unit->fuel, unit->movesLeft);
    SendToAll(MSG_MOVE_UNIT, sizeof body, &body);
}

void NetMessageEndTurn() {
    // Does not go through Record, because the end of turn is stored with a whole saved game behind
    // it. Inside a turn step RecordReplayEndOfTurn only notes the request, and
    // CompleteReplayTurnStep writes it later.
    if (gReplayRecording && !IsEmailGame()) RecordReplayEndOfTurn();
    if (!gNetworkGame) return;
    MessageLog("SEND : EndTurn \n");
    SendToAll(MSG_END_OF_TURN, 0, nullptr);
}

void NetMessageAttack(const UnitRecord* attacker, const UnitRecord* defender, int range, int support, int32_t seed,
                      int show) {
    if (!attacker || !defender) return;
    const AttackUnitBody body{RefOf(attacker), RefOf(defender), int16_t(range), uint8_t(support), seed, uint8_t(show)};
    // The recorded copy may differ from the sent one: AppendReplayRecord overwrites its seed with
    // the current random state. This must therefore run before the attack's first roll, or the
    // replay would roll other dice.
    Record(MSG_ATTACK_UNIT, sizeof body, &body);
    if (!gNetworkGame) return;
    MessageLog("SEND : Attack [%d][%d] attacks [%d][%d] at range %d, seed = %d \n", attacker->player, attacker->slot,
               defender->player, defender->slot, range, seed);
    SendToAll(MSG_ATTACK_UNIT, sizeof body, &body);
}

void MessageSetSeed(int32_t seed) {
    const SetSeedBody body{seed};
    Record(MSG_SET_SEED, sizeof body, &body);
    if (!gNetworkGame) return;
    MessageLog("SEND : Save Seed %d \n", seed);
    SendToAll(MSG_SET_SEED, sizeof body, &body);
}

void NetMessageChangeMount(const UnitRecord* unit, uint8_t slot, int16_t equipment) {
    if (!unit) return;
    const ChangeMountBody body{RefOf(unit), slot, equipment};
    // A change to slot 0 for the defender of the attack recorded just before is dropped from the
    // recording, since playing the attack repeats it. The network message below still goes out.
    Record(MSG_CHANGE_MOUNT, sizeof body, &body);
    if (!gNetworkGame) return;
    MessageLog("SEND : Change Mount for [%d][%d] \n", unit->player, unit->slot);
    SendToAll(MSG_CHANGE_MOUNT, sizeof body, &body);
}

void NetMessageDisembark(const UnitRecord* unit, int16_t x, int16_t y) {
    if (!unit) return;
    const DisembarkBody body{RefOf(unit), x, y};
    Record(MSG_DISEMBARK, sizeof body, &body);
    if (!gNetworkGame) return;
    MessageLog("SEND : Disembark for [%d][%d] \n", unit->player, unit->slot);
    SendToAll(MSG_DISEMBARK, sizeof body, &body);
}

namespace {
// Shared by the three types whose body is nothing but the UnitRef.
void UnitOnly(int type, const UnitRecord* unit) {
    if (!unit) return;
    const UnitRef body = RefOf(unit);
    Record(type, sizeof body, &body);
    if (!gNetworkGame) return;
    if (type == MSG_PICKUP_UNIT)
        MessageLog("SEND : Pick Up Unit [%d][%d] \n", unit->player, unit->slot);
    else
        MessageLog("SEND : %s for [%d][%d] \n", type == MSG_EMBARK ? "Embark" : "Supply", unit->player, unit->slot);
    SendToAll(type, sizeof body, &body);
}
}  // namespace

void NetMessageEmbark(const UnitRecord* unit) { UnitOnly(MSG_EMBARK, unit); }
void NetMessageSupply(const UnitRecord* unit) { UnitOnly(MSG_SUPPLY, unit); }
void NetMessagePickUpUnit(const UnitRecord* unit) { UnitOnly(MSG_PICKUP_UNIT, unit); }

void NetMessagePurchase(int16_t equipment, int16_t transport, int16_t player, bool auxiliary) {
    const PurchaseBody body{equipment, transport, player, uint8_t(auxiliary ? 1 : 0)};
    Record(MSG_PURCHASE, sizeof body, &body);
    if (!gNetworkGame) return;
    MessageLog("SEND : Purchase equipIx = %d, transIx = %d, player = %d \n", equipment, transport, player);
    SendToAll(MSG_PURCHASE, sizeof body, &body);
}

void NetMessagePlace(int16_t x, int16_t y, const UnitRecord* unit, uint8_t force) {
    if (!unit) return;
    // The values follow the struct's order, position before unit, unlike DisembarkBody where the
    // unit comes first.
    const PlaceUnitBody body{x, y, RefOf(unit), force};
    Record(MSG_PLACE_UNIT, sizeof body, &body);
    if (!gNetworkGame) return;
    MessageLog("SEND : Place(%s) [%d][%d] at %d,%d \n", GetUnitName(unit), unit->player, unit->slot, x, y);
    SendToAll(MSG_PLACE_UNIT, sizeof body, &body);
}

void NetMessageReplacements(const UnitRecord* unit, uint8_t strengthAdded, int16_t cost) {
    if (!unit) return;
    // Strength sits between player and slot, so RefOf cannot be used. Player and strength are both
    // single bytes, and exchanging them would still compile.
    const ReplacementsBody body{unit->player, strengthAdded, unit->slot, cost};
    Record(MSG_REPLACEMENTS, sizeof body, &body);
    if (!gNetworkGame) return;
    MessageLog("SEND : Replacements [%d][%d]\n", unit->player, unit->slot);
    SendToAll(MSG_REPLACEMENTS, sizeof body, &body);
}

void MessageDestroy(const UnitRecord* unit, uint8_t flag) {
    // Player and slot are read from the record itself, so the call has to come while the unit
    // still holds them.
    if (!unit) return;
    const DestroyUnitBody body{RefOf(unit), flag};
    Record(MSG_DESTROY_UNIT, sizeof body, &body);
    if (!gNetworkGame) return;
    MessageLog("SEND : Destroy [%d][%d] \n", unit->player, unit->slot);
    SendToAll(MSG_DESTROY_UNIT, sizeof body, &body);
}

void NetMessageSetActiveUnit(int player, int slot) {
    // The lookup only proves that the unit exists; the message is made from the two numbers.
    if (!GetUnit(player, slot)) return;
    const SetActiveUnitBody body{uint8_t(player), int16_t(slot)};
    Record(MSG_SET_ACTIVE_UNIT, sizeof body, &body);
    if (!gNetworkGame) return;
    MessageLog("SEND : SetUnitActive [%d][%d] \n", player, slot);
    SendToAll(MSG_SET_ACTIVE_UNIT, sizeof body, &body);
}

void NetMessageAbortMove(int player, int slot, const UndoSnapshot& snapshot) {
    if (!GetUnit(player, slot)) return;
    // The snapshot is copied whole into the body: 3 bytes of UnitRef and 39 of snapshot make the
    // 42 the size table expects. A change to UndoSnapshot therefore changes the message and replay
    // format.
    const AbortMoveBody body{UnitRef{uint8_t(player), int16_t(slot)}, snapshot};
    Record(MSG_ABORT_MOVE, sizeof body, &body);
    if (!gNetworkGame) return;
    MessageLog("SEND : MessageAbortMove [%d][%d] \n", player, slot);
    SendToAll(MSG_ABORT_MOVE, sizeof body, &body);
}

void NetMessageSellUnit(uint8_t player, int16_t slot, int16_t refund) {
    // Built from plain numbers without looking the unit up, so it does not depend on the unit
    // still being in its slot.
    const SellUnitBody body{player, slot, refund};
    Record(MSG_SELL_UNIT, sizeof body, &body);
    if (!gNetworkGame) return;
    MessageLog("SEND : Sell Unit [%d][%d] for %d \n", player, slot, refund);
    SendToAll(MSG_SELL_UNIT, sizeof body, &body);
}

// The types below are not recorded: they go out only in a network game.

bool MessageStart(const char* scenarioFileName) {
    const size_t n = scenarioFileName ? std::strlen(scenarioFileName) : 0;
    // A null name has length 0 and is caught by the first test. The limit leaves 19 characters,
    // with one byte of the receiver's room kept for the terminator.
    if (n == 0 || n >= size_t(kNetScenarioNameRoom) || !IsPlainName(scenarioFileName, n)) {
        DebugLog("MessageStart : scenario file name refused \n");
        return false;
    }
    uint8_t body[sizeof(StartBodyFixed) + kNetScenarioNameRoom];
    std::memcpy(body, gPlayerSlots, sizeof(StartBodyFixed));
    std::memcpy(body + sizeof(StartBodyFixed), scenarioFileName, n);
    // The name's length travels only through the body size: a 5-character name gives 24 + 5 = 29,
    // and the longest gives 43. The unused end of the array is never sent.
    const int size = int(sizeof(StartBodyFixed) + n);
    MessageLog("MSG_START TOTAL SIZE = %d\r\n", size);
    // There is no gNetworkGame test in this builder; SendGameMessage makes it, so outside a
    // network game a good name still returns true.
    SendToAll(MSG_START, size, body);
    return true;
}

bool MessageSetPlayer(uint8_t seat, int32_t playerId, const char* playerName) {
    if (!playerName || !*playerName) return false;
    // The name is checked first, so false means a bad argument, while true outside a network game
    // means there was nothing to send.
    if (!gNetworkGame) return true;
    // Zeroed because the whole struct is sent: the bytes after a short name would otherwise be
    // leftover stack contents, and the 29-character copy relies on the last byte being zero.
    SetPlayerBody body{};
    body.seat = seat;
    body.numPlayers = gNumPlayersInGame;
    body.playerId = playerId;
    std::strncpy(body.name, playerName, sizeof body.name - 1);
    MessageLog("SEND : MessageSetPlayer player = %d, playerID = %d , numPlayersInGame= %d \n", seat, playerId,
               gNumPlayersInGame);
    SendToAll(MSG_SET_PLAYER, sizeof body, &body);
    return true;
}

bool MessageSetScenario(const char* scenarioFileName) {
    const size_t n = scenarioFileName ? std::strlen(scenarioFileName) : 0;
    // The receiver keeps it where START puts its name, so the same room holds.
    if (n == 0 || n >= size_t(kNetScenarioNameRoom) || !IsPlainName(scenarioFileName, n)) return false;
    if (!gNetworkGame) return true;
    SetScenarioBody body{};
    // At most 19 characters go into the 30 zeroed bytes, so the name stays terminated for the log
    // line and the receiver.
    std::memcpy(body.name, scenarioFileName, n);
    MessageLog("SEND : SetScenario : %s \n", body.name);
    SendToAll(MSG_SET_SCENARIO, sizeof body, &body);
    return true;
}

bool MessageChat(const char* text, uint8_t senderSeat, uint8_t targetScreen, int32_t to) {
    if (!text) return false;
    if (!gNetworkGame) return true;
    ChatBody body{};
    // strncpy writes no terminator when the text has 99 characters or more; the next line makes
    // sure of one. An empty text is accepted and sent.
    std::strncpy(body.text, text, 99);
    body.text[99] = 0;
    body.screen = targetScreen;
    body.sender = senderSeat;
    MessageLog("SEND : Chat : %s \n", body.text);
    SendGameMessage(to, MSG_CHAT, sizeof body, &body);
    return true;
}

bool MessageIncCounter(uint8_t player, int32_t to) {
    if (player > 4) return false;
    if (!gNetworkGame) return true;
    const IncCounterBody body{player};
    MessageLog("SEND : Inc Counter ");
    // SendGameMessage does not advance gMessageCount for this type, nor for RECEIPT, so these two
    // use up no message number.
    SendGameMessage(to, MSG_INC_COUNTER, sizeof body, &body);
    return true;
}

bool MessageResend(int32_t value, int32_t to) {
    if (value < 0 || value > 27) return false;
    if (!gNetworkGame) return true;
    // The local seat goes into the body beside the value, in addition to the seat in the header.
    const ResendBody body{value, gLocalPlayer};
    MessageLog("SEND : Resend \n");
    SendGameMessage(to, MSG_RESEND, sizeof body, &body);
    return true;
}

void MessageSwapPlayer(uint8_t a, uint8_t b) {
    if (!gNetworkGame) return;
    // SwapPlayerSlots calls this after it has exchanged the seats and updated gLocalPlayer, so the
    // header already carries the sender's new seat.
    const SwapPlayersBody body{a, b};
    MessageLog("SEND : Swap Player [%d][%d] \n", a, b);
    SendToAll(MSG_SWAP_PLAYERS, sizeof body, &body);
}

void MessageSetPrestige(uint8_t seat, int32_t percent) {
    if (!gNetworkGame) return;
    const SetPrestigeBody body{seat, percent};
    MessageLog("SEND : Set Prestige player = [%d] prestige = [%d] \n", seat, percent);
    SendToAll(MSG_SET_PRESTIGE, sizeof body, &body);
}

void NetMessagePlayerQuit(int seat) {
    if (!gNetworkGame) return;
    const PlayerQuitBody body{uint8_t(seat)};
    MessageLog("SEND : Player Quit = [%d] \n", seat);
    SendToAll(MSG_PLAYER_QUIT, sizeof body, &body);
}

void MessageTimeLimit(uint16_t minutes) {
    if (!gNetworkGame) return;
    // The narrowing to a signed 16-bit value loses nothing for the 0 to 59 minutes a time limit
    // can have.
    const TimeLimitBody body{int16_t(minutes)};
    MessageLog("SEND : Time Limit Quit = [%d] \n", minutes);
    SendToAll(MSG_TIME_LIMIT, sizeof body, &body);
}

void MessageReceipt(uint8_t seat, int32_t counter, int32_t to) {
    if (!gNetworkGame) return;
    // This counter is the caller's and is separate from the header's, which SendGameMessage fills
    // from gMessageCount.
    const ReceiptBody body{seat, counter};
    MessageLog("SEND : Receipt = [%d] \n", counter);
    SendGameMessage(to, MSG_RECEIPT, sizeof body, &body);
}

// Only builders the world's rules call are installed. Others, such as MessageSetSeed,
// MessageDestroy and MessageChat, have no entry here and are called directly.
void HookUpMessages() {
    gWorldHooks.messageMoveUnit = NetMessageMoveUnit;
    gWorldHooks.messageEndTurn = NetMessageEndTurn;
    gWorldHooks.messageAttack = NetMessageAttack;
    gWorldHooks.messageChangeMount = NetMessageChangeMount;
    gWorldHooks.messageDisembark = NetMessageDisembark;
    gWorldHooks.messageEmbark = NetMessageEmbark;
    gWorldHooks.messageSupply = NetMessageSupply;
    gWorldHooks.messagePurchase = NetMessagePurchase;
    gWorldHooks.messagePlace = NetMessagePlace;
    gWorldHooks.messagePickUpUnit = NetMessagePickUpUnit;
    gWorldHooks.messageReplacements = NetMessageReplacements;
    gWorldHooks.messageSetActiveUnit = NetMessageSetActiveUnit;
    gWorldHooks.messageAbortMove = NetMessageAbortMove;
    gWorldHooks.messageSellUnit = NetMessageSellUnit;
    gWorldHooks.messagePlayerQuit = NetMessagePlayerQuit;
}
