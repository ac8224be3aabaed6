// The data-set builder's step registry, its file writer, the game folders and the archive step.
#include "Build.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "shell/Fastfile.h"

namespace {
// Collects build steps that static registrar objects add before main, then runs them by ascending
// order until one fails. The folders come at 0 and the archive at 1000, so steps in between can
// fill context.archive before it is packed. Output files go through WriteFile.
struct Step {
    const char* name;
    int order;
    BuildStepFn fn;
};
// A function-local static is built on first use, so registrars in other source files can add steps
// whatever order the files are initialised in.
std::vector<Step>& Steps() {
    static std::vector<Step> steps;
    return steps;
}

// For "a/b/c.dat" this makes "a" and then "a/b". Results of mkdir are ignored, as a folder may
// already exist; a real failure shows when the file is opened.
bool MakeFolders(const std::string& path) {
    for (size_t i = 1; i < path.size(); i++)
        if (path[i] == '/') mkdir(path.substr(0, i).c_str(), 0755);
    return true;
}

// The folders the program expects beside it.
bool LayOutFolders(BuildContext& context) {
    for (const char* folder : {"save", "userscen", "scenario", "sfx", "map", "sound", "smack"})
        if (mkdir((context.outDir + folder).c_str(), 0755) != 0 && errno != EEXIST) {
            std::fprintf(stderr, "vk_databuild: cannot make %s%s\n", context.outDir.c_str(), folder);
            return false;
        }
    return true;
}

bool WriteArchive(BuildContext& context) {
    std::vector<uint8_t> image;
    if (!BuildArchiveImage(context.archive, image)) {
        std::fprintf(stderr, "vk_databuild: an archive member name is empty, too long or given twice\n");
        return false;
    }
    return context.WriteFile("vornak2.dat", image);
}
}  // namespace

VK_BUILD_STEP(folders, 0, LayOutFolders);
VK_BUILD_STEP(archive, 1000, WriteArchive);

BuildStepRegistrar::BuildStepRegistrar(const char* name, int order, BuildStepFn fn) {
    Steps().push_back(Step{name, order, fn});
}

// Writes to a ".part" file and renames it at the end, so a failed write leaves an earlier file at
// that path untouched.
bool BuildContext::WriteFile(const std::string& relativePath, const std::vector<uint8_t>& bytes) const {
    std::string path = outDir + relativePath;
    MakeFolders(path);
    std::string temp = path + ".part";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "vk_databuild: cannot write %s\n", path.c_str());
        return false;
    }
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closes even after a failed write, and counts its result because buffered bytes may only fail
    // to reach the disk here.
    ok = (std::fclose(f) == 0) && ok;
    if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        std::remove(temp.c_str());
        std::fprintf(stderr, "vk_databuild: cannot write %s\n", path.c_str());
    }
    return ok;
}

bool BuildContext::WriteFile(const std::string& relativePath, const std::string& text) const {
    return WriteFile(relativePath, std::vector<uint8_t>(text.begin(), text.end()));
}

bool RunBuildSteps(BuildContext& context) {
    std::vector<Step> steps = Steps();
    // Stable, so steps of equal order keep the order in which they registered.
    std::stable_sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) { return a.order < b.order; });
    mkdir(context.outDir.c_str(), 0755);
    for (const Step& s : steps) {
        if (!s.fn(context)) {
            std::fprintf(stderr, "vk_databuild: step %s failed\n", s.name);
            return false;
        }
    }
    return true;
}
