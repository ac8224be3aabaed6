// Placeholders for what the cursor layer asks of modules that come later (the combat prediction).
#include "shell/Cursor.h"
#include "world/Unit.h"
#include "platform/Banned.h"

// Until the combat module predicts fights there is no prediction: the attack cursor shows no losses.
int GetPredictedStrength(int slot) {
    (void)slot;
    return 255;
}
