// The deployment list the turn-start panel asks for, until the deployment screen lands.
#pragma once

// Lists the player's units that wait off the map to be deployed (not later reinforcements) in gPlaceTable and
// answers their count. Until deployment lands the list keeps slot order and marks nothing for taking back.
int BuildPlaceTable(int player);
