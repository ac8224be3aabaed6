// The saved-game writer and reader as the replay reaches them: through the world's table, with the flags the
// replay's own files use (never a replay tail inside a replay).
#include "saves/SaveHooks.h"

#include "saves/SaveGame.h"
#include "world/Hooks.h"
#include "platform/Banned.h"

void HookUpSaves() {
    gWorldHooks.writeGameImage = [](std::vector<uint8_t>& out, bool campaign, bool email) {
        return WriteSaveGameImage(out, SaveFlags{campaign, email, false});
    };
    gWorldHooks.loadGameImage = [](const uint8_t* data, size_t size, bool email, size_t* used, std::string* why) {
        return LoadGameImage(data, size, SaveFlags{false, email, false}, used, why);
    };
    gWorldHooks.checkGameImage = [](const uint8_t* data, size_t size, bool email, size_t* used, std::string* why) {
        return CheckGameImage(data, size, SaveFlags{false, email, false}, used, why);
    };
    gWorldHooks.saveGameToPath = [](const char* path, bool campaign, bool email) {
        return SaveGameToPath(path, campaign, email, false);
    };
    gWorldHooks.loadGameFromPath = [](const char* path, bool email) { return LoadGameFromPath(path, email, false); };
    gWorldHooks.lastSaveGameError = [] { return LastSaveGameError(); };
    if (gWorldHooks.takeReplayForSave) gSaveReplayHooks.takeReplay = gWorldHooks.takeReplayForSave;
    if (gWorldHooks.extractReplayFromSave) gSaveReplayHooks.extractReplay = gWorldHooks.extractReplayFromSave;
}
