// Builds the default data set into the game folder.
#include <cstdio>
#include <cstring>
#include <string>

#include "Build.h"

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
