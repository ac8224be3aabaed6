// libFuzzer entry for the saved-game reader.
#include "SavesFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    savesfuzz::RunOne(data, size);
    return 0;
}
