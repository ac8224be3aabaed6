// The data-set builder's steps: each writer registers one, and the builder runs them in order.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct BuildContext {
    std::string dataDir;  // the human-editable sources (data/)
    std::string outDir;   // the game folder, ending with '/'
    // Members of "vornak2.dat", by name; written by the last step.
    std::map<std::string, std::vector<uint8_t>> archive;
    // Writes a file under the game folder (relative path with '/'), creating folders; false on failure.
    bool WriteFile(const std::string& relativePath, const std::vector<uint8_t>& bytes) const;
    bool WriteFile(const std::string& relativePath, const std::string& text) const;
};

using BuildStepFn = bool (*)(BuildContext&);
struct BuildStepRegistrar {
    BuildStepRegistrar(const char* name, int order, BuildStepFn fn);
};
// Steps run by ascending order; the archive is written at order 1000.
#define VK_BUILD_STEP(name, order, fn) static BuildStepRegistrar vkBuildStep_##name(#name, order, fn)

bool RunBuildSteps(BuildContext& context);
