// The process entry: picks the backends, makes the program folder current and hands over to the game.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <cstdio>
#include <string>

#include "platform/Files.h"
#include "platform/Platform.h"
#include "game/Startup.h"
#include "shell/Trace.h"
#include "platform/Banned.h"

int main(int argc, char** argv) {
    PlatOptions options;
    std::string commandLine = PlatParseCommandLine(argc, argv, options);
    char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    std::string folder = n > 0 ? std::string(exe, size_t(n)) : std::string(argv[0]);
    folder = folder.substr(0, folder.find_last_of('/') + 1);
    PlatSetProgramFolder(folder.empty() ? "./" : folder);
    // The talk and movie folders and the file choosers are relative to the current folder.
    if (chdir(PlatProgramFolder().c_str()) != 0)
        std::fprintf(stderr, "vornak: cannot enter %s\n", PlatProgramFolder().c_str());
    if (!SetTraceSink(options.trace.c_str())) {
        int error = errno;
        const char* why = error == ELOOP    ? "a symbolic link is in its place, and it is not followed"
                          : error == EINVAL ? "something other than a regular file is in its place"
                                            : std::strerror(error);
        std::fprintf(stderr, "vornak: cannot write the trace to %s: %s\n", options.trace.c_str(), why);
    }
    PlatInstallStopSignals();
    if (!PlatStartup(options)) return 1;
    int code = WinMain(commandLine.c_str());
    PlatShutdown();
    return code;
}
