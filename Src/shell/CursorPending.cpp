// Placeholders for what the drawing layer calls before the chat module lands.
#include "shell/Button.h"
#include "shell/Font.h"
#include "shell/Hotspot.h"
#include "platform/Banned.h"

uint8_t gGotChatMessage = 0;
