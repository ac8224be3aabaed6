// The trace channels (silent unless a sink is set), DirectDraw error names and tracked allocation.
#include "shell/Trace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include <dirent.h>
#include <unistd.h>

#include "platform/Window.h"
#include "shell/Cursor.h"
#include "shell/Draw.h"
#include "shell/Font.h"
#include "platform/Banned.h"

// Formats diagnostic text for a trace file, stderr or a capture string, and adds debug boxes,
// counted allocation and a thread report. DebugLog and MessageLog format inside Emit, which holds
// gSinkLock and drops the message when no output is on. DebugOutputf, the boxes and PrintToHelpBox
// format into gDebugText first, so each of these calls replaces the text of the one before. The
// thread report reads /proc and goes out through DebugLog.
char gDebugText[1000];
// Grows with each successful tracked request. Blocks are released with std::free, which does not
// lower it, so it is a running total and not the memory in use.
int64_t gAllocatedBytes = 0;

namespace {
std::mutex gSinkLock;
FILE* gSink = nullptr;
bool gCapture = false;
std::string gCaptured;

__attribute__((format(printf, 1, 0))) void Emit(const char* format, va_list args) {
    std::lock_guard<std::mutex> lock(gSinkLock);
    // Tested under the lock, so SetTraceSink cannot close the file between this test and the
    // write.
    if (!gSink && !gCapture) return;
    // A message is cut at 2047 characters.
    char text[2048];
    std::vsnprintf(text, sizeof text, format, args);
    if (gCapture) gCaptured += text;
    if (gSink) {
        std::fputs(text, gSink);
        // Flushed per message, so the trace is complete up to the last message even if the process
        // dies.
        std::fflush(gSink);
    }
}

__attribute__((format(printf, 1, 0))) void FormatDebugText(const char* format, va_list args) {
    std::vsnprintf(gDebugText, sizeof gDebugText, format, args);
}
}  // namespace

bool SetTraceSink(const char* where) {
    std::lock_guard<std::mutex> lock(gSinkLock);
    // The old file is closed before the new one is opened, so a failed open leaves no sink at all.
    // stderr is not ours to close.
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
    // fdopen runs last, so gSink is set only for a regular file. On failure no stream owns the
    // descriptor, and it has to be closed by hand.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !(gSink = fdopen(fd, "a"))) {
        close(fd);
        errno = EINVAL;
        return false;
    }
    return true;
}

void SetTraceCapture(bool on) {
    std::lock_guard<std::mutex> lock(gSinkLock);
    // Switching capture off keeps the text gathered so far; ClearTraceCapture drops it.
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
    // Passed as an argument, not as the format, so a percent sign in the finished text is not
    // interpreted again.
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
    // Hides the cursor only when ShowSystemCursor returned true, whereas DebugMessageBox hides it
    // each time.
    if (wasHidden) HideSystemCursor();
    return answer;
}

// A result without a name is logged as its number. The text ends in a line break, so the line
// number and file appear on the next line of the trace.
void OutputError(DdResult result, int line, const char* file) {
    char text[64];
    if (const char* name = DdErrorName(result))
        std::snprintf(text, sizeof text, "%s\n", name);
    else
        std::snprintf(text, sizeof text, "Confused = %i \n", int(result));
    DebugLog("OutputError : %s at %d from %s\n", text, line, file ? file : "");
}

void* TrackedMalloc(size_t size, int line, const char* file) {
    // A null result with nothing logged means a request for zero bytes, not a lack of memory.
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
    // Tests by division because the product itself could wrap: with 64-bit sizes, 2^33 items of
    // 2^32 bytes would multiply to 0. The zero test above keeps the divisor valid.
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

void PrintToHelpBox(const char* format, ...) {
    if (!format) return;
    va_list args;
    va_start(args, format);
    FormatDebugText(format, args);  // a longer text is cut at 999 characters
    va_end(args);
    PrintTextBox(2, 15, 227, "%s", gDebugText);
}

namespace {
// Linux lists a process's threads under /proc/self/task, one folder per thread id.
const char kTaskFolder[] = "/proc/self/task";

// ok tells a folder that could not be opened from an empty list. The ids are sorted because
// readdir promises no order.
std::vector<long> ListThreads(bool& ok) {
    std::vector<long> ids;
    DIR* dir = opendir(kTaskFolder);
    ok = dir != nullptr;
    if (!dir) return ids;
    while (const dirent* e = readdir(dir)) {
        char* end = nullptr;
        const long id = std::strtol(e->d_name, &end, 10);
        // Accepts a name only when all of it parses as a number, which drops the "." and ".."
        // entries.
        if (end != e->d_name && *end == 0) ids.push_back(id);
    }
    closedir(dir);
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The kernel's priority and nice value of one thread (fields 18 and 19 of its stat line); false when the thread
// has ended since the listing.
bool ReadThreadPriority(long id, long& priority, long& nice) {
    char path[64];
    std::snprintf(path, sizeof path, "%s/%ld/stat", kTaskFolder, id);
    FILE* f = std::fopen(path, "r");
    if (!f) return false;
    char line[1024];
    const bool read = std::fgets(line, sizeof line, f) != nullptr;
    std::fclose(f);
    if (!read) return false;
    // The command name in parentheses may hold spaces and parentheses: the fields start after the last ')'.
    const char* p = std::strrchr(line, ')');
    if (!p) return false;
    // The first field after the name is field 3, the state letter, so field n lands at index n -
    // 3: 18 at 15 and 19 at 16. That is why 17 entries are enough.
    long fields[17];
    int n = 0;
    for (++p; n < 17;) {
        while (*p == ' ') ++p;
        if (!*p) break;
        char* end = nullptr;
        fields[n++] = std::strtol(p, &end, 10);  // the state letter reads as 0
        // strtol leaves end at p when it finds no number, as on the state letter; stepping one
        // character on keeps the loop moving.
        p = end == p ? p + 1 : end;
        while (*p && *p != ' ') ++p;
    }
    if (n < 17) return false;
    priority = fields[15];
    nice = fields[16];
    return true;
}
}  // namespace

// Loads nothing: it only reports whether the thread folder can be listed, which LogProcessThreads
// depends on.
bool LoadToolhelpFunctions() {
    bool ok = false;
    ListThreads(ok);
    return ok;
}

bool LogProcessThreads() {
    bool ok = false;
    const std::vector<long> ids = ListThreads(ok);
    if (!ok) return false;
    int count = 0;
    for (long id : ids) {
        long priority = 0, nice = 0;
        // A thread may end between the listing and this read. It is then left out of the count as
        // well, so the total can be lower than the number of ids.
        if (!ReadThreadPriority(id, priority, nice)) continue;
        DebugLog("ThreadId = %d \n", int(id));
        DebugLog("ProcessIdOwner = %d \n", int(getpid()));
        DebugLog("Delta Priority = %d \n", int(nice));
        DebugLog("Base Priority = %d \n", int(priority));
        ++count;
    }
    DebugLog("\n thread count = %d \n", count);
    return true;
}
