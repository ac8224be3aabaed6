// Placeholders for the hall of fame's dossiers and the campaign's commander-name text.
#include "saves/HallOfFamePending.h"

#include "world/Victory.h"
#include "platform/Banned.h"

char gCommanderNameText[kCommanderNameText] = "";

const Dossier* GetHallOfFameDossier(int entry) {
    (void)entry;
    return nullptr;
}
