// What the dossier screen reads from the hall of fame and the campaign state, until those land.
#pragma once

#include <cstdint>

struct Dossier;

// The dossier stored in hall-of-fame entry 0..4, or null while the entry holds none (the hall keeps none yet).
const Dossier* GetHallOfFameDossier(int entry);
// The commander-name text the campaign state keeps; the dossier's name entry starts from it.
constexpr int kCommanderNameText = 21;
extern char gCommanderNameText[kCommanderNameText];
