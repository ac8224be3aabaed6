// Placeholders for what the drawing layer calls before the cursor, map view, chat and text entry modules land.
#include "shell/Button.h"
#include "shell/Font.h"
#include "shell/Hotspot.h"
#include "platform/Banned.h"

uint8_t gGotChatMessage = 0;
int16_t gTextEntryCaret = 0;

// The hover-help picture is rendered by the cursor module.
void RenderHelpText() {}
