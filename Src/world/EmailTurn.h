// The e-mail turn: the turn file carries the seat that just played as done and still active; the machine that
// loads it hands the turn on once its player has proved to be the next seat's.
#pragma once

// End Turn in an e-mail game: the active player is done (nothing else changes until the file is loaded elsewhere).
void MarkEmailTurnDone();
// Writes the turn file: the active seat counts as done in it whatever led to the save; the writer's answer.
bool WriteEmailTurn(bool (*write)(void* context), void* context);
// The seat the name is asked for after a turn file was loaded: the one FindEmailActivePlayer answers, or, when
// that seat takes no part (no seat left to play this game turn and seat 0 empty), the first seat that does,
// which is the one the new game turn starts with.
int EmailSeatToIdentify();
// The loaded turn goes on: the previous player's turn ends (with recording, so a new replay begins) and the next
// seat not yet done plays; after the last seat a new game turn starts with its panel. The seat now active.
int BeginEmailTurn();
