// Builds the default data set into the game folder.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "Build.h"
#include "platform/Files.h"
#include "saves/Campaign.h"

namespace {
// Every campaign script of data/campaigns/ into the scenario folder as "<name>.cam", by the game's own compiler;
// a refused script fails the build with the compiler's message. A scenario the campaign names that the data set
// lacks is warned about (the campaign tests fail on it): the compiler itself never asks whether files exist.
bool CompileCampaigns(BuildContext& context) {
    const std::string folder = context.dataDir + "campaigns/";
    if (!PlatIsFolder(folder)) return true;
    for (const PlatDirEntry& entry : PlatListFolder(folder, "*.txt")) {
        if (entry.attributes & PLAT_ATTR_FOLDER) continue;
        std::string name = entry.name.substr(0, entry.name.size() - 4);
        for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
        const std::string script = folder + entry.name;
        const std::string image = context.outDir + "scenario/" + name + ".cam";
        if (!CompileCampaignScriptFile(script.c_str(), image.c_str())) {
            std::fprintf(stderr, "vk_databuild: %s: %s\n", script.c_str(), LastCampaignError());
            return false;
        }
        for (int b = 0; b < gCampaignImage.blockCount; b++) {
            const char* scenario = gCampaignImage.blocks[b].scenario;
            if (!PlatFileExists(context.outDir + "scenario/" + scenario)) {
                std::fprintf(stderr,
                             "vk_databuild: warning: %s: block %d names scenario %s, which the data set lacks\n",
                             script.c_str(), b, scenario);
            }
        }
    }
    return true;
}
}  // namespace

VK_BUILD_STEP(campaigns, 900, CompileCampaigns);

int main(int argc, char** argv) {
    BuildContext context;
    for (int i = 1; i + 1 < argc; i++) {
        if (std::strcmp(argv[i], "--data") == 0)
            context.dataDir = argv[++i];
        else if (std::strcmp(argv[i], "--out") == 0)
            context.outDir = argv[++i];
    }
    if (context.dataDir.empty() || context.outDir.empty()) {
        std::fprintf(stderr, "usage: vk_databuild --data DIR --out DIR\n");
        return 2;
    }
    if (context.dataDir.back() != '/') context.dataDir += '/';
    if (context.outDir.back() != '/') context.outDir += '/';
    return RunBuildSteps(context) ? 0 : 1;
}
