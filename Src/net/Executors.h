// The message executors: one received or replayed action message carried out on this machine through the same
// rules the acting machine ran, with their quiet or from-message flags, so nothing is recorded or sent again.
// Every message is untrusted: it is checked whole before anything changes, and a refused one changes nothing.
#pragma once

#include <cstdint>

#include "net/Messages.h"

// True only when the two sizes are equal.
bool IsMessageSize(int size, int expected);
// The check every executor runs first: nullptr when the message may be carried out, else what is wrong with it
// ("body size 7, MOVE_UNIT needs 8", "unit [1][42] is not on the map", ...). Reads the world, changes nothing.
const char* CheckGameMessage(int type, int size, const void* body);
// What the last refused message was refused for ("" when none was refused since the last clear).
const char* LastMessageRefusal();
void ClearMessageRefusal();

// Each takes the body size, the body and the show flag (centre the view on a visible unit and redraw) and answers
// whether the message was carried out.
bool PlayStartMsg(int size, const uint8_t* body, bool show);
bool PlayMoveUnit(int size, const uint8_t* body, bool show);
// The turn step of END_OF_TURN; the replay loads the saved game after the record itself.
bool PlayEndOfTurn(int size, const uint8_t* body, bool show);
bool PlayAttackUnit(int size, const uint8_t* body, bool show);
bool PlaySetSeed(int size, const uint8_t* body, bool show);
bool PlayChangeMount(int size, const uint8_t* body, bool show);
bool PlayDisembark(int size, const uint8_t* body, bool show);
bool PlayEmbark(int size, const uint8_t* body, bool show);
bool PlaySupply(int size, const uint8_t* body, bool show);
bool PlayPurchase(int size, const uint8_t* body, bool show);
bool PlayPlaceUnit(int size, const uint8_t* body, bool show);
bool PlayPickUpUnit(int size, const uint8_t* body, bool show);
bool PlayReplacement(int size, const uint8_t* body, bool show);
bool PlayDestroyUnit(int size, const uint8_t* body, bool show);
bool PlaySetActive(int size, const uint8_t* body, bool show);
bool PlayAbortMove(int size, const uint8_t* body, bool show);
bool PlaySetPlayer(int size, const uint8_t* body, bool show);
bool PlaySetScenario(int size, const uint8_t* body, bool show);
bool PlayChat(int size, const uint8_t* body, bool show);
bool PlayIncCounter(int size, const uint8_t* body, bool show);
bool PlaySellUnit(int size, const uint8_t* body, bool show);
bool PlaySwapPlayer(int size, const uint8_t* body, bool show);
bool PlaySetPrestige(int size, const uint8_t* body, bool show);
bool PlayPlayerQuit(int size, const uint8_t* body, bool show);
bool PlayPlayerTimeLimit(int size, const uint8_t* body, bool show);
bool PlayReceipt(int size, const uint8_t* body, bool show);

// The executor of a type (START as the network's PlayStartMsg; RESEND is never executed and answers false).
// The replay calls it for the recorded types and END_OF_TURN, the network receive path for all but RESEND.
bool ExecuteGameMessage(int type, int size, const void* body, bool show);
