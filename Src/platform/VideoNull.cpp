// The headless video backend: input from a timed script on a virtual clock, message boxes answered by the script.
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/Clock.h"
#include "platform/NullVideo.h"
#include "platform/Script.h"
#include "platform/Window.h"
#include "platform/Banned.h"

namespace {
// Stands in for a display: pages go to a watching callback, input comes from a script, and message
// boxes are answered at once and recorded. Pump drives it all by delivering due steps and moving
// the clock to the next one or to the end of the wait. The records and the callback are globals,
// so they outlast any one backend.
std::vector<NullBoxRecord> gBoxes;
NullPresentWatch gPresentWatch = nullptr;

class NullVideo : public VideoBackend {
public:
    explicit NullVideo(const std::string& params) {
        std::stringstream ss(params);
        std::string item, scriptPath;
        bool realtime = false;
        while (std::getline(ss, item, ',')) {
            if (item.rfind("script=", 0) == 0)
                scriptPath = item.substr(7);
            else if (item == "realtime")
                realtime = true;
            else if (item == "hold")
                script_.hold = true;
        }
        // Time is virtual unless "realtime" is given, so a script's waits need not take real time.
        PlatClockSetVirtual(!realtime);
        PlatClockFollowRealTime(false);
        if (!scriptPath.empty()) script_.Load(scriptPath);
    }

    bool OpenWindow(const char*) override {
        open_ = true;
        script_.Start(PlatTime());
        return true;
    }
    void CloseWindow() override { open_ = false; }
    void Present(const uint8_t* pixels, const DdPaletteEntry* palette) override {
        if (gPresentWatch) gPresentWatch(pixels, palette);
    }
    bool IsHeadless() const override { return true; }

    void Pump(uint32_t waitMs) override {
        PollSingleInstance();
        // Returns as soon as a step has run, so the caller can react to the input before time
        // moves on.
        if (open_ && script_.Deliver(PlatTime())) return;
        if (waitMs == 0) return;
        uint32_t target = PlatTime() + waitMs;
        uint32_t due;
        bool more = open_ && script_.NextDue(due);
        // Stops early for a step inside the wait: at 1000 with waitMs 100 the target is 1100, but
        // a step due at 1040 makes it 1040.
        if (more && int32_t(due - target) < 0) target = due;
        // A held script that has run out leaves nothing to jump ahead to: from here on time is real.
        if (open_ && script_.loaded() && script_.hold && !more) PlatClockFollowRealTime(true);
        PlatClockWaitUntil(target);
        if (open_) script_.Deliver(PlatTime());
    }

    int MessageBox(const char* text, const char* caption, int type) override {
        // The default stands when no scripted answer is queued. Retry boxes get Cancel, so a
        // caller that repeats on Retry comes to an end.
        int answer = type == MB_YESNO ? IDYES : (type == MB_RETRYCANCEL ? IDCANCEL : IDOK);
        TakeScriptedAnswer(answer);
        gBoxes.push_back(NullBoxRecord{caption, text, type, answer});
        std::fprintf(stderr, "[message box] %s: %s\n", caption, text);
        return answer;
    }

private:
    ScriptPlayer script_;
    bool open_ = false;
};
}  // namespace

std::unique_ptr<VideoBackend> MakeNullVideo(const std::string& params) { return std::make_unique<NullVideo>(params); }

const std::vector<NullBoxRecord>& NullVideoBoxes() { return gBoxes; }
void NullVideoWatchPresents(NullPresentWatch watch) { gPresentWatch = watch; }

#ifndef VK_HAVE_SDL
// A null backend makes PlatStartup report "sdl" as unavailable.
std::unique_ptr<VideoBackend> MakeSdlVideo(const std::string&) { return nullptr; }
#endif
