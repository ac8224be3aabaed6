// Placeholders for the chat until it lands: no history is kept and nothing is typed or sent.
#include "screens/ChatPending.h"

#include "screens/MainScreen.h"
#include "shell/Button.h"
#include "shell/Hotspot.h"
#include "platform/Banned.h"

uint8_t gChatEntryDone = 0;
void ScrollChatUp() {}
void ScrollChatDown() {}
void ToggleChatRecipient() {}
void MainMenuGetChat() {}
void CloseChatPanel() { ToggleChatPanel(); }
