// Data-set step: the equipment table, imported from data/equipment.tsv into "equip97.eqp" and its names file.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Build.h"
#include "WorldGen.h"
#include "world/Parse.h"
#include "shell/Gamefile.h"
#include "shell/Text.h"
#include "world/Equipment.h"
#include "platform/Banned.h"

bool ImportDefaultEquipment(const std::string& tsvPath) {
    std::memset(gEquipment, 0, sizeof gEquipment);
    for (char*& name : gEquipmentNames) {
        std::free(name);
        name = nullptr;
    }
    gNumEquipment = 1;
    gEquipIxHighest = 0;
    // Slot 0 is never equipment, but its line keeps the names file's indexes in step.
    gEquipmentNames[0] = static_cast<char*>(std::malloc(5));
    if (!gEquipmentNames[0]) return false;
    std::memcpy(gEquipmentNames[0], "None", 5);
    gEquipmentNameCount = 1;
    int imported = 0;
    if (!ImportEquipmentFile(tsvPath.c_str(), &imported) || imported == 0) {
        std::fprintf(stderr, "vk_databuild: cannot import %s\n", tsvPath.c_str());
        return false;
    }
    for (int i = 1; i < gNumEquipment; i++)
        if (!(gEquipment[i].flags & EQUIP_IN_USE)) {
            std::fprintf(stderr, "vk_databuild: equipment %d is missing from %s\n", i, tsvPath.c_str());
            return false;
        }
    return true;
}

bool BuildWorldData(const std::string& dataDir, const std::string& gameDir) {
    PlatSetProgramFolder(gameDir);
    if (!InitDataFolders()) return false;
    for (const char* folder : {"scenario", "userscen"}) PlatMakeFolder(gameDir + folder);
    if (!ImportDefaultEquipment(dataDir + "equipment.tsv")) return false;
    char path[260];
    MakeProgramPath("equip97.eqp", path);
    if (!SaveEquipFile(gNumEquipment, path)) return false;
    // Read back the way the game does, so that the scenarios are built on what it will see.
    if (!LoadEquipFile(path)) return false;
    return WriteDefaultMaps() && WriteDefaultScenarios(dataDir) && WriteCampaignScenarios(dataDir);
}

namespace {
bool BuildWorld(BuildContext& context) {
    if (BuildWorldData(context.dataDir, context.outDir)) return true;
    std::fprintf(stderr, "vk_databuild: the world data could not be built\n");
    return false;
}
}  // namespace

VK_BUILD_STEP(world, 200, BuildWorld);
