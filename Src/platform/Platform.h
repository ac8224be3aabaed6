// Backend choice and the start and end of the platform layer.
#pragma once

#include <string>
#include <vector>

struct PlatOptions {
    std::string video = "sdl";  // sdl | null
    std::string sound;          // sdl | null; empty follows the video (null with the null video)
    std::string net = "enet";   // enet | loopback
    std::string movie = "ffmpeg";
    std::string script;  // null video: the input script to play
    std::string trace;   // where the trace channels write ("" none, "-" standard error, else a file)
    bool singleInstanceOff = false;
};

// Takes the backend options out of argv (they never reach the game's command line) and returns what is left
// joined by blanks.
std::string PlatParseCommandLine(int argc, char** argv, PlatOptions& options);
bool PlatStartup(const PlatOptions& options);
void PlatShutdown();
const PlatOptions& PlatCurrentOptions();
// SIGTERM and SIGINT end the game in order (its settings written), as a close request does; a second one ends it
// at once. Installed by the program before the backends start, so the display library keeps them.
void PlatInstallStopSignals();
// Ends the process after the platform let go of the display.
[[noreturn]] void PlatExitProcess(int code);
