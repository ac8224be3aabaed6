// Replay playback the map screen's buttons start, and the recording the action messages feed, until the replay
// module lands.
#pragma once

#include <cstdint>

// Set by the replay panel's stop button; the playback ends at its next record.
extern uint8_t gReplayAbort;
// Plays a replay file, up to its first end of turn when asked; answers the recording flag.
bool PlayReplay(const char* path, bool stopAtEndTurn, bool show);
void ReplayNextTurn();
void ReplayPreviousTurn();

// Recording. Set from start-up and never cleared.
extern uint8_t gReplayRecording;
// The records not yet written to the replay file (13-byte header with type and size, then the body), kept apart
// from any buffer playback reads through; it never holds kReplayRecordBufferSize bytes.
constexpr int kReplayRecordBufferSize = 1000;
extern uint8_t gReplayRecordBuffer[kReplayRecordBufferSize];
extern int16_t gReplayRecordFill;
// Appends one record of a recorded type; nothing while a replay plays.
void AppendReplayRecord(int type, int size, const void* body);
// The end of a turn outside e-mail games: the buffered records, an END_OF_TURN header and a whole saved game go
// to the replay file.
void RecordReplayEndOfTurn();
