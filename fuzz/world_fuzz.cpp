// libFuzzer entry for the world's loaders.
#include "WorldFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    worldfuzz::RunOne(data, size);
    return 0;
}
