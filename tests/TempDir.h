// A temporary folder for one test, removed at the end.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// Small file helpers for fixtures written by hand.
inline void Put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
inline std::string Get(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
