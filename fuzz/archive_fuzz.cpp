// libFuzzer entry for the data archive: any image either is refused at open or reads in bounds.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "shell/Fastfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("vk-archive-fuzz-" + std::to_string(getpid()) + ".dat")).string();
    if (!PlatWriteWholeFile(path, data, size)) return 0;
    if (FFOpenArchive(path.c_str(), 10)) {
        for (const char* name : {"mouse.shp", "game.pal", "a", "fontvk.dat", "textbox.shp"}) {
            FFHandle* h = FFOpenMember(name);
            if (!h) continue;
            std::vector<uint8_t> buffer(h->size + 1);
            FFReadMember(h, buffer.data(), int32_t(h->size));
            FFReadMember(h, buffer.data(), 1);
            FFCloseMember(h);
        }
        FFCloseArchive();
    }
    // The file lives for one input only, so no run leaves one behind in the temporary folder.
    std::remove(path.c_str());
    return 0;
}
