// libFuzzer entry for the replay reader.
#include "ReplayFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    replayfuzz::RunOne(data, size);
    return 0;
}
