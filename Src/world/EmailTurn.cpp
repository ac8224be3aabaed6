// The e-mail turn's steps on the rules' side: done at End Turn, handed on after the next player's name.
#include "world/EmailTurn.h"

#include "world/Phase.h"
#include "platform/Banned.h"

void MarkEmailTurnDone() {
    if (gActivePlayer >= 0 && gActivePlayer <= 3) gPlayerSlots[gActivePlayer].done = 1;
}

bool WriteEmailTurn(bool (*write)(void* context), void* context) {
    if (!write) return false;
    MarkEmailTurnDone();
    return write(context);
}

int EmailSeatToIdentify() {
    const int seat = FindEmailActivePlayer();
    if (gPlayerSlots[seat].active) return seat;
    for (int p = 0; p < 4; p++)
        if (gPlayerSlots[p].active) return p;
    return seat;
}

int BeginEmailTurn() {
    if (EndPlayerTurn(false) == -1) StartNewTurn(1, false);
    return gActivePlayer;
}
