// The saved games offered to the floor beside them (the replay) through the world's table.
#pragma once

// Installs the saved-game writer and reader in the world's table and takes the replay's part of a saved game
// from it when the replay is installed (so call it after the net floor's HookUp).
void HookUpSaves();
