// Data-set step: the game palette "game.pal" from the designed ramps.
#include "Build.h"
#include "shell/Palette.h"
#include "platform/Banned.h"

namespace {
bool BuildPalette(BuildContext& context) {
    DdPaletteEntry palette[256];
    BuildDesignedPalette(palette);
    context.archive["game.pal"] = EncodePaletteFile(palette);
    return true;
}
}  // namespace

VK_BUILD_STEP(palette, 100, BuildPalette);
