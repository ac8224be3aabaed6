// Data-set step: the interface, leader-name and misc texts of the three languages, copied into the game folder.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "Build.h"
#include "platform/Banned.h"

namespace {
// Pairs each base name with each language suffix, reads that file whole from the data directory's
// text folder and hands it to the context under the same name. The first missing source or failed
// write ends the step with false, after earlier files have already been handed over.
bool CopyTexts(BuildContext& context) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(context.dataDir) / "text";
    int copied = 0;
    for (const char* base : {"gui97", "names", "misc"}) {
        for (const char* suffix : {".txt", ".deu", ".fra"}) {
            const std::string name = std::string(base) + suffix;
            // Binary mode keeps line endings and accented characters byte for byte.
            std::ifstream in(dir / name, std::ios::binary);
            if (!in) {
                std::fprintf(stderr, "texts: %s is missing from %s\n", name.c_str(), dir.string().c_str());
                return false;
            }
            const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
            if (!context.WriteFile(name, bytes)) return false;
            ++copied;
        }
    }
    // Three bases times three suffixes make 9; a name or suffix added to the lists must change
    // this number too, or the step fails after copying everything.
    return copied == 9;
}
}  // namespace

VK_BUILD_STEP(texts, 130, CopyTexts);
