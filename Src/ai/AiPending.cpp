// Placeholder for the computer opponent until it lands: it passes its turn.
#include "ai/Ai.h"
#include "platform/Banned.h"

void RunAiTurn(int) {}
