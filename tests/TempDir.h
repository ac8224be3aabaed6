// A temporary folder for one test, removed at the end.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

struct TempDir {
    std::string path;
    TempDir() {
        char templ[] = "/tmp/vktest-XXXXXX";
        path = mkdtemp(templ);
        path += '/';
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string operator/(const std::string& name) const { return path + name; }
};
