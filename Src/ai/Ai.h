// The computer opponent.
#pragma once

void RunAiTurn(int player);
