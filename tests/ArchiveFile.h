// A data archive of the given members, written by the game's own writer into a test folder.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/Files.h"
#include "shell/Fastfile.h"

inline std::string WriteArchive(const TempDir& dir, const std::map<std::string, std::vector<uint8_t>>& members) {
    std::vector<uint8_t> image;
    EXPECT_TRUE(BuildArchiveImage(members, image));
    std::string path = dir / "vornak2.dat";
    PlatWriteWholeFile(path, image.data(), image.size());
    return path;
}
