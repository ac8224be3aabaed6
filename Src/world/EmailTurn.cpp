// The end of an e-mail turn: the done mark stands only with a written turn file.
#include "world/EmailTurn.h"

#include "world/Phase.h"
#include "platform/Banned.h"

bool WriteEmailTurn(bool (*write)(void* context), void* context) {
    if (!write) return false;
    if (gActivePlayer < 0 || gActivePlayer > 3) return write(context);
    PlayerSlot& slot = gPlayerSlots[gActivePlayer];
    const uint8_t was = slot.done;
    slot.done = 1;
    const bool written = write(context);
    if (!written) slot.done = was;
    return written;
}
