// The move animation's routine for the object table until it lands.
#include "view/Object.h"
#include "platform/Banned.h"

void SetObjectFacing(int, int) {}
