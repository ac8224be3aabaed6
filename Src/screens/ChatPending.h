// The chat of the map screen's chat panel, until it lands.
#pragma once

#include <cstdint>

// Set to end a running chat entry (a panel that slides in takes the screen from it).
extern uint8_t gChatEntryDone;
void ScrollChatUp();
void ScrollChatDown();
void ToggleChatRecipient();
void MainMenuGetChat();
// The chat panel's close button.
void CloseChatPanel();
