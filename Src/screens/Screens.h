// The game screens the state machine sets up and draws.
#pragma once

#include <cstdint>

#include "screens/StartScreen.h"
#include "screens/ScenarioSelect.h"
#include "screens/Purchase.h"
#include "screens/Dossier.h"
#include "screens/Inspect.h"
#include "screens/Roster.h"
#include "screens/Deploy.h"
#include "screens/MainScreen.h"
#include "screens/MapClick.h"
#include "screens/StatusPanel.h"
#include "screens/UnitPanel.h"
#include "screens/NewEquipment.h"
#include "screens/CampaignSelect.h"
#include "screens/HighScoreScreen.h"
#include "world/Hooks.h"

struct UnitRecord;
// Installs every screen's routines the rules call.
void HookUpScreens();
