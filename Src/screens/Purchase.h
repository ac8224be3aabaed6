// Purchase, upgrade and sale of units.
#pragma once

#include <cstdint>

#include "shell/Hotspot.h"
#include "world/Hooks.h"

void InitPurchaseScreen();
void DrawPurchaseScreen();
void LeavePurchaseScreen();

// The screen's buttons: flag, nation, class tabs, equipment rows, buy, transport rows, scroll bars, picture,
// statistic icons, unit rows, sell, back, the whole screen; then the end record.
constexpr int kPurchaseButtonCount = 64;
extern Hotspot gPurchaseButtons[kPurchaseButtonCount + 1];
// 0: the screen buys core units.
extern uint8_t gPurchaseAuxiliary;

void OpenPurchaseScreen();
void OpenUpgradeScreen(int slot);
void OpenEditorPurchaseScreen();
// The upgrade cost of the chosen unit in the upgrade state, else the purchase price.
int GetChoiceCost(int equipment, int transport, int auxiliary);
// The choice is paid for by the active player's prestige (or the editor's) and a unit slot is free.
bool CanAffordChoice();
void ToggleAuxiliaryPurchase();
void RebuildPlaceList();
// The nation whose equipment the screen lists.
int PurchaseNationShown();
