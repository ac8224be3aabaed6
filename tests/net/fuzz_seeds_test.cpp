// The checked-in seeds of the message fuzz target, run through it as the fuzzer does: none may fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "MessagesFuzz.h"
#include "world/Hooks.h"

TEST(MessagesFuzzSeeds, EverySeedRunsWithoutFault) {
    HookUpMessages();
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(VK_MESSAGES_CORPUS)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> data{std::istreambuf_iterator<char>(in), {}};
        SCOPED_TRACE(entry.path().filename().string());
        msgfuzz::RunOne(data.data(), data.size());
        seeds++;
    }
    ResetWorldHooks();
    EXPECT_GT(seeds, 0) << "no seeds were read";
}
