// libFuzzer entry for the message executors' checks.
#include "MessagesFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    msgfuzz::RunOne(data, size);
    return 0;
}
