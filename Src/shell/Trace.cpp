// The trace channels (silent unless a sink is set), DirectDraw error names and tracked allocation.
#include "shell/Trace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/Window.h"
#include "shell/Cursor.h"
#include "shell/Draw.h"
#include "platform/Banned.h"

char gDebugText[1000];
int64_t gAllocatedBytes = 0;

namespace {
std::mutex gSinkLock;
FILE* gSink = nullptr;
bool gCapture = false;
std::string gCaptured;

void Emit(const char* format, va_list args) {
    std::lock_guard<std::mutex> lock(gSinkLock);
    if (!gSink && !gCapture) return;
    char text[2048];
    std::vsnprintf(text, sizeof text, format, args);
    if (gCapture) gCaptured += text;
    if (gSink) {
        std::fputs(text, gSink);
        std::fflush(gSink);
    }
}

void FormatDebugText(const char* format, va_list args) { std::vsnprintf(gDebugText, sizeof gDebugText, format, args); }
}  // namespace

bool SetTraceSink(const char* where) {
    std::lock_guard<std::mutex> lock(gSinkLock);
    if (gSink && gSink != stderr) std::fclose(gSink);
    gSink = nullptr;
    if (!where || !*where) return true;
    if (std::strcmp(where, "-") == 0) {
        gSink = stderr;
        return true;
    }
    // A link planted under the trace's name is not followed, and only a regular file is written: the trace
    // must not become a way to append to someone else's file or to block on a FIFO.
    int fd = open(where, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) return false;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !(gSink = fdopen(fd, "a"))) {
        close(fd);
        errno = EINVAL;
        return false;
    }
    return true;
}

void SetTraceCapture(bool on) {
    std::lock_guard<std::mutex> lock(gSinkLock);
    gCapture = on;
}
const char* TraceCaptured() { return gCaptured.c_str(); }
void ClearTraceCapture() {
    std::lock_guard<std::mutex> lock(gSinkLock);
    gCaptured.clear();
}

void DebugLog(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Emit(format, args);
    va_end(args);
}

void MessageLog(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Emit(format, args);
    va_end(args);
}

void DebugOutputf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    FormatDebugText(format, args);
    va_end(args);
    DebugLog("%s", gDebugText);
}

void DebugMessageBox(const char* format, ...) {
    va_list args;
    va_start(args, format);
    FormatDebugText(format, args);
    va_end(args);
    FlipToGdi();
    ShowSystemCursor();
    PlatMessageBox(gDebugText, "Debug Message", MB_OK);
    HideSystemCursor();
}

int DebugYesNoBox(const char* format, ...) {
    va_list args;
    va_start(args, format);
    FormatDebugText(format, args);
    va_end(args);
    FlipToGdi();
    bool wasHidden = ShowSystemCursor();
    int answer = PlatMessageBox(gDebugText, "Debug Message", MB_YESNO);
    if (wasHidden) HideSystemCursor();
    return answer;
}

void OutputError(DdResult result, int line, const char* file) {
    char text[64];
    if (const char* name = DdErrorName(result))
        std::snprintf(text, sizeof text, "%s\n", name);
    else
        std::snprintf(text, sizeof text, "Confused = %i \n", int(result));
    DebugLog("OutputError : %s at %d from %s\n", text, line, file ? file : "");
}

void* TrackedMalloc(size_t size, int line, const char* file) {
    if (size == 0) return nullptr;
    void* p = std::malloc(size);
    if (!p) {
        DebugLog("we could not malloc %d \n", int(size));
        return nullptr;
    }
    gAllocatedBytes += int64_t(size);
    return p;
}

void* TrackedCalloc(size_t count, size_t size, int line, const char* file) {
    if (count == 0 || size == 0) return nullptr;
    if (count > SIZE_MAX / size) {
        DebugLog("we could not Calloc %d \n", int(count * size));
        return nullptr;
    }
    void* p = std::calloc(count, size);
    if (!p) {
        DebugLog("we could not Calloc %d \n", int(count * size));
        return nullptr;
    }
    gAllocatedBytes += int64_t(count * size);
    return p;
}
