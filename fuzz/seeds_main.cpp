// Writes the start-up and archive seeds into two folders: fuzz_seeds START_DIR ARCHIVE_DIR [GAME_DIR [MAX_LEN]].
#include <cstdio>
#include <string>

#include "StartSeeds.h"

// Writes each seed to a numbered file through one shared lambda, which counts the successes for
// the closing line. The made seeds and those drawn from GAME_DIR share START_DIR, and both number
// from 0, so the stem keeps made-0 and dataset-0 apart. Too few arguments give exit code 2; the
// first failed write gives 1 and leaves the earlier files in place.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s START_DIR ARCHIVE_DIR [GAME_DIR [MAX_LEN]]\n", argv[0]);
        return 2;
    }
    int written = 0;
    auto write = [&](const std::string& dir, const char* stem, size_t i, const startfuzz::Bytes& b) {
        const std::string path = dir + "/" + stem + "-" + std::to_string(i);
        if (!PlatWriteWholeFile(path, b.data(), b.size())) {
            std::fprintf(stderr, "fuzz_seeds : could not write %s\n", path.c_str());
            return false;
        }
        ++written;
        return true;
    };
    const auto start = startfuzz::StartSeeds();
    for (size_t i = 0; i < start.size(); ++i)
        if (!write(argv[1], "made", i, start[i])) return 1;
    const auto archives = startfuzz::ArchiveSeeds();
    for (size_t i = 0; i < archives.size(); ++i)
        if (!write(argv[2], "small", i, archives[i])) return 1;
    if (argc > 3) {
        // The limit matters only when GAME_DIR is given, since the other two sets take none.
        const size_t maxLen = argc > 4 ? size_t(std::stoul(argv[4])) : 200000;
        const auto data = startfuzz::DataSetSeeds(argv[3], maxLen);
        for (size_t i = 0; i < data.size(); ++i)
            if (!write(argv[1], "dataset", i, data[i])) return 1;
    }
    std::printf("fuzz_seeds : %d seeds written\n", written);
    return 0;
}
