// Placeholders for the commander dossier screen.
#include "screens/Dossier.h"
#include "shell/State.h"
#include "platform/Banned.h"

void InitDossierScreen() {}
void DrawDossierScreen() {}
void ExitDossierScreen() { SetGameState(STATE_MAP, true); }
