// The new-equipment offer between campaign battles (state 31): what became available to the nation since
// the previous battle's date, over the next battle's map.
#pragma once

#include <cstdint>

#include "shell/Hotspot.h"

struct EquipmentRecord;

// The finished battle's date and the next battle's date the campaign keeps for the offer.
extern int16_t gOfferFromYear, gOfferFromMonth, gOfferToYear, gOfferToMonth;

extern uint8_t gNewEquipNation;
extern int16_t gNewEquipId;                     // 0 none
extern const EquipmentRecord* gNewEquipRecord;  // the picked equipment, null none
extern int16_t gNewEquipFirstRow;               // the first list entry shown

// Picture 0, statistic icons 1..15, list rows 16..19, up 20, down 21, thumb 22, track 23, Done 24; then the
// end record.
constexpr int kNewEquipButtonCount = 25;
extern Hotspot gNewEquipButtons[kNewEquipButtonCount + 1];

// Lists the equipment (into gCandidates/gNumCandidates), then shows it; with nothing new the battle starts.
void ShowNewEquipmentScreen(int nation, int fromYear, int fromMonth, int toYear, int toMonth);
// Every equipment the nation may buy whose first date lies after the from date and not after the to date,
// earliest first, equal dates in id order. Returns the count.
int BuildNewEquipmentList(int nation, int fromYear, int fromMonth, int toYear, int toMonth);

void InitNewEquipmentScreen();
void DrawNewEquipmentScreen();
// Done and Escape: player 1 is the computer unless a network game runs; the battle starts with a new replay.
void CloseNewEquipmentScreen();
void SelectNewEquipmentRow(int row, bool redraw);
void ClickNewEquipmentRow();
void ScrollNewEquipmentUp();
void ScrollNewEquipmentDown();
void DragNewEquipmentThumb();
void ClickNewEquipmentTrack();
void DrawNewEquipmentStats();
