// Placeholder for the move animation until the map sprites land: moves complete at once, nothing animates.
#include "view/Animate.h"

#include "view/Object.h"
#include "platform/Banned.h"

uint8_t StepMovePaths() { return 0; }
bool AddActiveObject(int object) {
    if (object < 0 || object >= kMaxMapObjects) return false;
    for (int16_t& slot : gActiveObjectList)
        if (slot == -1) {
            slot = int16_t(object);
            gMapObjects[object].flags |= OBJ_ACTIVE;
            return true;
        }
    return false;
}
void RemoveActiveObject(int object) {
    if (object < 0 || object >= kMaxMapObjects) return;
    gMapObjects[object].flags &= ~uint32_t(OBJ_ACTIVE);
    for (int16_t& slot : gActiveObjectList)
        if (slot == object) {
            slot = -1;
            break;
        }
}
