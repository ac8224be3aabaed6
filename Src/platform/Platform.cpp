// Backend choice by name at start, as options taken out of the command line, and the process end.
#include "platform/Platform.h"

#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/AudioMixer.h"
#include "platform/Backend.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Window.h"
#include "platform/Banned.h"

namespace {
// Turns the environment and command line into backend choices, builds the chosen video backend and
// tears the layer down again. PlatParseCommandLine fills a PlatOptions; PlatStartup keeps a copy
// in gOptions and puts the backend in gVideo, which CurrentVideo lends out without giving up
// ownership. CurrentVideo answers null before a successful start and after PlatShutdown. Stop
// signals take a separate path: the handler writes one byte to a pipe, and a detached thread reads
// it and requests the stop.
PlatOptions gOptions;
std::unique_ptr<VideoBackend> gVideo;

// The name must be followed directly by '='. "--video=null" gives "null", while a bare "--video"
// or "--videos=1" is not taken and stays among the game's own arguments.
bool TakeOption(const char* arg, const char* name, std::string& value) {
    size_t n = std::strlen(name);
    if (std::strncmp(arg, name, n) != 0) return false;
    if (arg[n] == '=') {
        value = arg + n + 1;
        return true;
    }
    return false;
}

int gStopPipe[2] = {-1, -1};
volatile sig_atomic_t gStopSignals = 0;

// Only hands the signal on: the game ends in order on its own thread. A second one, while the first is still
// being seen to, ends the program at once.
void OnStopSignal(int sig) {
    // The signal is blocked while its handler runs, so the raised one stays pending and takes its
    // default action once the handler returns.
    if (gStopSignals) {
        signal(sig, SIG_DFL);
        raise(sig);
        return;
    }
    gStopSignals = 1;
    // write may change errno under the code the signal interrupted, so the old value is put back.
    int saved = errno;
    const char b = char(sig);
    ssize_t ignored = write(gStopPipe[1], &b, 1);
    (void)ignored;
    errno = saved;
}

// Has a thread of its own because a signal handler may call only async-signal-safe functions. End
// of file, or an error other than EINTR, ends it.
void WatchStopSignals() {
    for (;;) {
        char b;
        ssize_t n = read(gStopPipe[0], &b, 1);
        if (n == 1)
            PlatRequestStop();
        else if (n < 0 && errno == EINTR)
            continue;
        else
            return;
    }
}

}  // namespace

void PlatInstallStopSignals() {
    static bool installed = false;
    // Without a pipe no handler is installed, the signals keep their former action, and a later
    // call may try again.
    if (installed || pipe2(gStopPipe, O_CLOEXEC) != 0) return;
    installed = true;
    struct sigaction sa {};
    sa.sa_handler = OnStopSignal;
    sigemptyset(&sa.sa_mask);
    sigaddset(&sa.sa_mask, SIGTERM);
    sigaddset(&sa.sa_mask, SIGINT);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    std::thread(WatchStopSignals).detach();
}

VideoBackend* CurrentVideo() { return gVideo.get(); }
const PlatOptions& PlatCurrentOptions() { return gOptions; }

std::string PlatParseCommandLine(int argc, char** argv, PlatOptions& options) {
    // The environment is read first, so arguments override it. Arguments apply in order:
    // "--video=sdl" counts after "--headless" but is overwritten when it comes before.
    if (const char* env = std::getenv("VORNAK_HEADLESS"); env && *env == '1') {
        options.video = options.sound = "null";
        options.net = "loopback";
        options.movie = "null";
    }
    if (const char* env = std::getenv("VORNAK_TRACE")) options.trace = env;
    std::string rest;
    for (int i = 1; i < argc; i++) {
        const char* a = argv[i];
        std::string v;
        if (std::strcmp(a, "--headless") == 0) {
            options.video = options.sound = "null";
            options.net = "loopback";
            options.movie = "null";
        } else if (TakeOption(a, "--video", v)) {
            options.video = v;
        } else if (TakeOption(a, "--audio", v) || TakeOption(a, "--sound", v)) {
            options.sound = v;
        } else if (TakeOption(a, "--net", v)) {
            options.net = v;
        } else if (TakeOption(a, "--movie", v)) {
            options.movie = v;
        } else if (TakeOption(a, "--script", v)) {
            options.script = v;
        } else if (TakeOption(a, "--trace", v)) {
            options.trace = v;
        } else {
            if (!rest.empty()) rest += ' ';
            rest += a;
        }
    }
    // The program moves into its own folder before the trace opens: a relative name means the folder the user
    // started in, so it is made absolute now.
    if (!options.trace.empty() && options.trace != "-" && options.trace[0] != '/') {
        char here[PATH_MAX];
        if (getcwd(here, sizeof here)) options.trace = std::string(here) + "/" + options.trace;
    }
    // Steps over the five characters of ":wav=". Started in /tmp, "null:wav=a.wav" becomes
    // "null:wav=/tmp/a.wav".
    if (size_t at = options.sound.find(":wav=");
        at != std::string::npos && options.sound.size() > at + 5 && options.sound[at + 5] != '/') {
        char here[PATH_MAX];
        if (getcwd(here, sizeof here)) options.sound.insert(at + 5, std::string(here) + "/");
    }
    return rest;
}

bool PlatStartup(const PlatOptions& options) {
    gOptions = options;
    MarkUiThread();
    std::string name = options.video, params;
    if (size_t colon = name.find(':'); colon != std::string::npos) {
        params = name.substr(colon + 1);
        name = name.substr(0, colon);
    }
    // The script goes last, where the SDL backend needs it: "null:realtime" with the script t.txt
    // gives the parameters "realtime,script=t.txt".
    if (!options.script.empty()) params += (params.empty() ? "script=" : ",script=") + options.script;
    if (name == "null")
        gVideo = MakeNullVideo(params);
    else if (name == "sdl")
        gVideo = MakeSdlVideo(params);
    if (!gVideo) {
        std::fprintf(stderr, "vornak: unknown or unavailable video backend \"%s\"\n", name.c_str());
        return false;
    }
    // Sound starts later, with the sound library; only the choice is made here.
    std::string sound = options.sound.empty() ? (name == "null" ? "null" : "sdl") : options.sound, wav;
    if (size_t colon = sound.find(':'); colon != std::string::npos) {
        std::string soundParams = sound.substr(colon + 1);
        sound = sound.substr(0, colon);
        if (sound != "null" || soundParams.rfind("wav=", 0) != 0 || soundParams.size() == 4) {
            std::fprintf(stderr, "vornak: the sound backend takes no parameter \"%s\" (null takes wav=FILE)\n",
                         soundParams.c_str());
            // The video backend already exists by now, and a refused start must not leave it
            // behind.
            gVideo.reset();
            return false;
        }
        wav = soundParams.substr(4);
    }
    if (sound != "sdl" && sound != "null") {
        std::fprintf(stderr, "vornak: unknown sound backend \"%s\" (it is sdl or null)\n", sound.c_str());
        gVideo.reset();
        return false;
    }
    PlatAudioChooseBackend(sound, wav);
    return true;
}

// The video backend goes last, so CurrentVideo() still answers while the audio shuts down.
void PlatShutdown() {
    PlatReleaseSingleInstance();
    PlatAudioShutdown();
    PlatAudioChooseBackend("null", "");
    gVideo.reset();
}

void PlatExitProcess(int code) {
    std::fflush(stdout);
    std::fflush(stderr);
    PlatShutdown();
    // std::exit also destroys globals; gVideo is already empty then, so the display is let go
    // before that begins.
    std::exit(code);
}
