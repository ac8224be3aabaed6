// The commander dossier screen.
#pragma once

#include <cstdint>

#include "shell/Hotspot.h"
#include "world/Hooks.h"

struct Dossier;

// -1: the active player's own dossier; 0..4: the one stored in that hall-of-fame entry.
extern int8_t gDossierEntry;
// The dossier on show and its nation (the portrait and medals follow it).
extern const Dossier* gShownDossier;
extern int gShownDossierNation;
// Photo, name, 18 medal places, 16 category boxes, Done, and the end record.
extern Hotspot gDossierButtons[38];

void InitDossierScreen();
void SetUpDossierView();
void DrawDossierScreen();
void DrawDossierNameText(int index);
void DrawDossierButtonBackground(int index);
void DrawDossierNameInput(char* text);
void EditCommanderName();
void ExitDossierScreen();
