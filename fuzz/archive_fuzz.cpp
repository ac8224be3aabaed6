// libFuzzer entry for the data archive: any image either is refused at open or reads in bounds.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "shell/Fastfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/vk-archive-fuzz-" + std::to_string(getpid()) + ".dat";
    PlatWriteWholeFile(path, data, size);
    if (!FFOpenArchive(path.c_str(), 10)) return 0;
    for (const char* name : {"mouse.shp", "game.pal", "a", "fontvk.dat", "textbox.shp"}) {
        FFHandle* h = FFOpenMember(name);
        if (!h) continue;
        std::vector<uint8_t> buffer(h->size + 1);
        FFReadMember(h, buffer.data(), int32_t(h->size));
        FFReadMember(h, buffer.data(), 1);
        FFCloseMember(h);
    }
    FFCloseArchive();
    return 0;
}
