// Pictures F11 writes, compared byte for byte with the committed bitmaps of tests/data/reference/.
// VK_UPDATE_REFERENCE=1 writes them there instead of comparing; a mismatch leaves the picture made now in
// VK_REFERENCE_OUT.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/Files.h"

inline void CompareWithReference(const std::string& name, const std::string& actual) {
    namespace fs = std::filesystem;
    ASSERT_EQ(actual.size(), 308278u) << name << ": F11 wrote no picture";
    const std::string reference = std::string(VK_SOURCE_DIR) + "tests/data/reference/" + name;
    if (std::getenv("VK_UPDATE_REFERENCE")) {
        fs::create_directories(fs::path(reference).parent_path());
        Put(reference, actual);
        return;
    }
    const std::string expected = Get(reference);
    if (expected == actual) return;
    fs::create_directories(VK_REFERENCE_OUT);
    const std::string out = std::string(VK_REFERENCE_OUT) + name;
    Put(out, actual);
    size_t first = 0;
    while (first < expected.size() && first < actual.size() && expected[first] == actual[first]) first++;
    ADD_FAILURE() << name << " differs from " << reference << " (first at byte " << first
                  << "); the picture made now is " << out;
}
