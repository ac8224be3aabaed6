// libFuzzer entry for the shape sheets, fonts, palette and texts that start-up reads.
#include "StartFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    startfuzz::RunOne(data, size);
    return 0;
}
