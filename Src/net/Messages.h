// Game-action messages: the 27 types, their packed little-endian bodies (the wire and replay-file format) and the
// builders that record and send an action after the rules carried it out locally.
#pragma once

#include <bit>
#include <cstdint>

#include "world/Phase.h"
#include "world/Unit.h"

static_assert(std::endian::native == std::endian::little, "the bodies are copied as they lie in memory");

enum GameMessageType : int {
    MSG_START = 0,
    MSG_MOVE_UNIT = 1,
    MSG_END_OF_TURN = 2,
    MSG_ATTACK_UNIT = 3,
    MSG_SET_SEED = 4,
    MSG_CHANGE_MOUNT = 5,
    MSG_DISEMBARK = 6,
    MSG_EMBARK = 7,
    MSG_SUPPLY = 8,
    MSG_PURCHASE = 9,
    MSG_PLACE_UNIT = 10,
    MSG_PICKUP_UNIT = 11,
    MSG_REPLACEMENTS = 12,
    MSG_DESTROY_UNIT = 13,
    MSG_SET_ACTIVE_UNIT = 14,
    MSG_ABORT_MOVE = 15,
    MSG_SET_PLAYER = 16,
    MSG_SET_SCENARIO = 17,
    MSG_CHAT = 18,
    MSG_INC_COUNTER = 19,
    MSG_RESEND = 20,
    MSG_SELL_UNIT = 21,
    MSG_SWAP_PLAYERS = 22,
    MSG_SET_PRESTIGE = 23,
    MSG_PLAYER_QUIT = 24,
    MSG_TIME_LIMIT = 25,
    MSG_RECEIPT = 26,
};
constexpr int kGameMessageTypes = 27;
// A message is built in a buffer of this size; no body comes near it.
constexpr int kMessageBufferSize = 1000;
// The receiver's room for a scenario file name travelling in START and SET_SCENARIO, terminator included.
constexpr int kNetScenarioNameRoom = 20;

#pragma pack(push, 1)
struct GameMessageHeader {
    int16_t type;
    int16_t size;      // body bytes after the header
    int32_t checksum;  // the body bytes summed as signed 8-bit values
    int32_t counter;   // the sender's message counter
    uint8_t seat;      // the sender's seat
};
struct UnitRef {
    uint8_t player;
    int16_t slot;
};
struct MoveUnitBody {
    int16_t player;
    int16_t slot;
    int16_t x;
    int16_t y;
};
struct AttackUnitBody {
    UnitRef attacker;
    UnitRef defender;
    int16_t range;
    uint8_t support;
    int32_t seed;
    uint8_t show;
};
struct SetSeedBody {
    int32_t seed;
};
struct ChangeMountBody {
    UnitRef unit;
    uint8_t slot;  // 0 own equipment, 1 organic transport, 2 embarked transport
    int16_t equipment;
};
struct DisembarkBody {
    UnitRef unit;
    int16_t x;
    int16_t y;
};
struct PurchaseBody {
    int16_t equipment;
    int16_t transport;  // 0 none
    int16_t player;
    uint8_t auxiliary;
};
struct PlaceUnitBody {
    int16_t x;
    int16_t y;
    UnitRef unit;
    uint8_t force;  // carried, not used by the receiver
};
struct ReplacementsBody {
    uint8_t player;
    uint8_t strength;  // points added
    int16_t slot;
    int16_t cost;
};
struct DestroyUnitBody {
    UnitRef unit;
    uint8_t flag;  // carried, not used by the receiver
};
struct SetActiveUnitBody {
    uint8_t player;
    int16_t slot;
};
struct AbortMoveBody {
    UnitRef unit;
    UndoSnapshot snapshot;  // the sender's, byte for byte
};
struct SetPlayerBody {
    uint8_t seat;
    uint8_t numPlayers;
    int32_t playerId;
    char name[30];
};
struct SetScenarioBody {
    char name[30];
};
struct ChatBody {
    char text[100];
    uint8_t screen;  // 4 the map screen's chat, 18 the multiplayer set-up screen's
    uint8_t sender;
};
struct IncCounterBody {
    uint8_t player;
};
struct ResendBody {
    int32_t value;
    uint8_t seat;
};
struct SellUnitBody {
    uint8_t player;
    int16_t slot;
    int16_t refund;
};
struct SwapPlayersBody {
    uint8_t a;
    uint8_t b;
};
struct SetPrestigeBody {
    uint8_t seat;
    int32_t percent;
};
struct PlayerQuitBody {
    uint8_t seat;
};
struct TimeLimitBody {
    int16_t minutes;
};
struct ReceiptBody {
    uint8_t seat;
    int32_t counter;
};
// START: the slots block, then the scenario file name without a terminator.
struct StartBodyFixed {
    PlayerSlot slots[4];
};
#pragma pack(pop)

static_assert(sizeof(GameMessageHeader) == 13);
static_assert(sizeof(UnitRef) == 3);
static_assert(sizeof(StartBodyFixed) == 24);
static_assert(sizeof(MoveUnitBody) == 8);
static_assert(sizeof(AttackUnitBody) == 14);
static_assert(sizeof(SetSeedBody) == 4);
static_assert(sizeof(ChangeMountBody) == 6);
static_assert(sizeof(DisembarkBody) == 7);
static_assert(sizeof(PurchaseBody) == 7);
static_assert(sizeof(PlaceUnitBody) == 8);
static_assert(sizeof(ReplacementsBody) == 6);
static_assert(sizeof(DestroyUnitBody) == 4);
static_assert(sizeof(SetActiveUnitBody) == 3);
static_assert(sizeof(AbortMoveBody) == 42);
static_assert(sizeof(SetPlayerBody) == 36);
static_assert(sizeof(SetScenarioBody) == 30);
static_assert(sizeof(ChatBody) == 102);
static_assert(sizeof(IncCounterBody) == 1);
static_assert(sizeof(ResendBody) == 5);
static_assert(sizeof(SellUnitBody) == 5);
static_assert(sizeof(SwapPlayersBody) == 2);
static_assert(sizeof(SetPrestigeBody) == 5);
static_assert(sizeof(PlayerQuitBody) == 1);
static_assert(sizeof(TimeLimitBody) == 2);
static_assert(sizeof(ReceiptBody) == 5);

// "Replay START", "Replay MOVE_UNIT", ...: the trace names in type order (30 bytes each, as the table holds them).
extern const char gMessageTypeNames[kGameMessageTypes][30];
// The trace name of a type, "bad message type" outside 0..26.
const char* MessageTypeName(int type);
// The body size of a type (-1 for START, whose size follows its name; -1 outside 0..26).
int MessageBodySize(int type);
// The types a replay repeats (1, 3 to 15 and 21).
bool IsRecordedMessageType(int type);
// The sum of the body bytes taken as signed 8-bit values; 0 without a body or for a size below 1.
int32_t ComputeMessageChecksum(int size, const void* body);
// Writes header and body into out (room bytes); the whole length, or 0 when it does not fit or the type or size
// is bad.
int BuildGameMessage(int type, int size, const void* body, int32_t counter, uint8_t seat, uint8_t* out, int room);

// The builders. The ones the world's rules call (move, end of turn, attack, mounts, transports, supply,
// purchase, placing, picking up, replacements, active unit, abort, sale, quit) are reached as Message* through
// world/Hooks.h, where the rules' names live; HookUpMessages installs the net's versions below.
void NetMessageMoveUnit(int player, int slot, int x, int y);
void NetMessageEndTurn();
void NetMessageAttack(const UnitRecord* attacker, const UnitRecord* defender, int range, int support, int32_t seed,
                      int show);
void NetMessageChangeMount(const UnitRecord* unit, uint8_t slot, int16_t equipment);
void NetMessageDisembark(const UnitRecord* unit, int16_t x, int16_t y);
void NetMessageEmbark(const UnitRecord* unit);
void NetMessageSupply(const UnitRecord* unit);
void NetMessagePurchase(int16_t equipment, int16_t transport, int16_t player, bool auxiliary);
void NetMessagePlace(int16_t x, int16_t y, const UnitRecord* unit, uint8_t force);
void NetMessagePickUpUnit(const UnitRecord* unit);
void NetMessageReplacements(const UnitRecord* unit, uint8_t strengthAdded, int16_t cost);
void NetMessageSetActiveUnit(int player, int slot);
void NetMessageAbortMove(int player, int slot, const UndoSnapshot& snapshot);
void NetMessageSellUnit(uint8_t player, int16_t slot, int16_t refund);
void NetMessagePlayerQuit(int seat);
// The rest are called from the net floor and above (network start, set-up screen, chat, transport).
// False (nothing sent) for a name that is empty, longer than 19 characters or not a plain file name.
bool MessageStart(const char* scenarioFileName);
void MessageSetSeed(int32_t seed);
void MessageDestroy(const UnitRecord* unit, uint8_t flag);
// False for a missing or empty name; a longer name is cut to 29 characters.
bool MessageSetPlayer(uint8_t seat, int32_t playerId, const char* playerName);
bool MessageSetScenario(const char* scenarioFileName);
// The text travels as its first 99 characters; to is a DirectPlay id, 0 all.
bool MessageChat(const char* text, uint8_t senderSeat, uint8_t targetScreen, int32_t to);
bool MessageIncCounter(uint8_t player, int32_t to);
bool MessageResend(int32_t value, int32_t to);
void MessageSwapPlayer(uint8_t a, uint8_t b);
void MessageSetPrestige(uint8_t seat, int32_t percent);
void MessageTimeLimit(uint16_t minutes);
void MessageReceipt(uint8_t seat, int32_t counter, int32_t to);

// Puts the net's builders into the world's hook table.
void HookUpMessages();
