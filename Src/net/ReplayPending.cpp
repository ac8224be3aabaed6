// Placeholders for the replay file until it lands: nothing is played, and the records wait in the recording
// buffer, which starts again when full because there is no file to flush it to yet.
#include "net/ReplayPending.h"

#include <cstring>

#include "net/ReplayStatePending.h"
#include "shell/Trace.h"
#include "platform/Banned.h"

uint8_t gReplayAbort = 0;
bool PlayReplay(const char*, bool, bool) { return false; }
void ReplayNextTurn() {}
void ReplayPreviousTurn() {}

uint8_t gReplayRecording = 1;
uint8_t gReplayRecordBuffer[kReplayRecordBufferSize];
int16_t gReplayRecordFill = 0;

void AppendReplayRecord(int type, int size, const void* body) {
    if (!gReplayRecording || gReplayPlaying || size < 0 || (size > 0 && !body)) return;
    if (size + 13 >= kReplayRecordBufferSize) return;
    if (gReplayRecordFill + size + 13 >= kReplayRecordBufferSize) {
        DebugLog("replay records dropped: no replay file to flush %d bytes to \n", int(gReplayRecordFill));
        gReplayRecordFill = 0;
    }
    uint8_t* at = gReplayRecordBuffer + gReplayRecordFill;
    std::memset(at, 0, 13);
    const int16_t t = int16_t(type), n = int16_t(size);
    std::memcpy(at, &t, 2);
    std::memcpy(at + 2, &n, 2);
    if (size > 0) std::memcpy(at + 13, body, size_t(size));
    gReplayRecordFill = int16_t(gReplayRecordFill + 13 + size);
}

void RecordReplayEndOfTurn() {}
