// libFuzzer entry for the sound library's bank and sample loaders.
#include <cstdio>
#include <cstdlib>

#include "BankFuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The refusals' traces go to the standard output; the fuzzer's own report goes to the error output.
    if (std::freopen("/dev/null", "w", stdout) == nullptr) return 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string fault = bankfuzz::RunOne(data, size);
    if (!fault.empty()) {
        std::fprintf(stderr, "bank fuzz: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
