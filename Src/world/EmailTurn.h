// The end of an e-mail turn. The turn file carries the seat that just played as done; here the seat counts as
// done only once that file is written, so a cancelled or failed save leaves the turn open to play on.
#pragma once

// Marks the active player done, runs the writer and takes the mark back when the writer fails; the writer's
// answer. Without an active player nothing is marked.
bool WriteEmailTurn(bool (*write)(void* context), void* context);
