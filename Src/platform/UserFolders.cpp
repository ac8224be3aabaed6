// The XDG folders of the user, and whether a folder takes new files.
#include "platform/UserFolders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/Files.h"
#include "platform/Banned.h"

namespace {
// Finds the user's data and config folders from the environment, and tests or creates folders on
// disk. UnderHome serves both lookups: it trims trailing slashes from the base and ends the result
// in one, so a base of "/data//" gives "/data/<game>/". The lookups create nothing; that is left
// to PlatMakeFolders.
std::string UnderHome(const char* variable, const char* fallback, const std::string& game) {
    std::string base;
    const char* xdg = std::getenv(variable);
    // The XDG rules ignore a relative path.
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/') return std::string();
        base = home;
        while (base.size() > 1 && base.back() == '/') base.pop_back();
        base += fallback;
    }
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    base += '/';
    return base + game + '/';
}
}  // namespace

std::string PlatUserDataFolder(const std::string& game) { return UnderHome("XDG_DATA_HOME", "/.local/share", game); }

std::string PlatUserConfigFolder(const std::string& game) { return UnderHome("XDG_CONFIG_HOME", "/.config", game); }

bool PlatFolderWritable(const std::string& folder) {
    const std::string host = PlatResolvePath(folder);
    struct stat st;
    if (stat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
    // Making a file in a folder needs search permission as well as write permission.
    return access(host.c_str(), W_OK | X_OK) == 0;
}

bool PlatMakeFolders(const std::string& folder) {
    if (folder.empty()) return false;
    std::string path;
    // Runs one past the end so that a last part without a slash is made too: "/a/b" makes "/a",
    // then "/a/b".
    for (size_t i = 0; i <= folder.size(); i++) {
        if (i == folder.size() || folder[i] == '/') {
            if (!path.empty() && path != "/") {
                struct stat st;
                if (stat(path.c_str(), &st) != 0) {
                    // EEXIST is no failure: someone else may have made the folder since the stat.
                    if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) return false;
                } else if (!S_ISDIR(st.st_mode)) {
                    return false;
                }
            }
        }
        if (i < folder.size()) path += folder[i];
    }
    struct stat st;
    return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
