// The replay: every battle recorded as it is played (a saved game, then the action records in order, and a saved
// game after every end of turn outside e-mail games), and played back on a copy of the game that is put back
// afterwards. A replay file is untrusted: every record is checked before it changes anything, and whatever stops
// the playback, the running game is restored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The files, in the folder the game writes to: the replay being recorded, the one taken out of the last loaded
// saved game (recording goes on into it until the next new replay), and the game kept aside during playback.
constexpr const char* kReplayFile = "vornak2.rpy";
constexpr const char* kLastReplayFile = "v2last.rpy";
constexpr const char* kReplayAsideFile = "vk2.tmp";

// A record: a 13-byte header of which only the type and the body size are set, then the body.
constexpr int kReplayHeaderSize = 13;
// No record body is longer than the longest message body; a larger size is refused before the body is read.
constexpr int kReplayBodyMax = 102;
// The most a replay file may hold (as much as a saved game may carry of it).
constexpr size_t kReplayFileMax = size_t(64) << 20;

// Full path of the file being recorded.
extern char gReplayFileName[260];
// Recording: set from start-up and never cleared.
extern uint8_t gReplayRecording;
// The records not yet written to the replay file, kept apart from what playback reads; it never holds
// kReplayRecordBufferSize bytes.
constexpr int kReplayRecordBufferSize = 1000;
extern uint8_t gReplayRecordBuffer[kReplayRecordBufferSize];
extern int16_t gReplayRecordFill;
// 1 while records are played: the turn panels then go on by themselves, and nothing is recorded or sent.
extern uint8_t gReplayPlaying;
// Set by the replay panel's stop button; the playback ends after the record being played.
extern uint8_t gReplayAbort;
// Records played, and ends of turn passed (by playing or by the last seek).
extern int16_t gReplayRecordCount;
extern int16_t gReplayTurn;

// ---- Recording ------------------------------------------------------------------------------------------------

// A new "vornak2.rpy" holding the game as it stands (the world's NewReplay). Records still buffered belong to the
// file before and go there first. Inside a turn step it waits for the step's end. Nothing while a replay plays.
void NetNewReplay();
// Appends one record of a recorded type to the buffer, flushing first when it would fill it; a record that finds
// no room is dropped. Nothing while a replay plays.
void AppendReplayRecord(int type, int size, const void* body);
// Writes the buffered records to the end of the replay file; false (the records kept) when that failed.
bool FlushReplayBuffer();
// The END_OF_TURN record and the saved game after it. Inside a turn step it is written when the step is done,
// so that the saved game is the state after the whole turn change; the step's own records (the new player's
// active unit, reinforcements stepping aside) are held in that saved game and not recorded again.
void RecordReplayEndOfTurn();
// What waits for the end of the turn step (installed as the world's turnStepDone).
void CompleteReplayTurnStep();
// The replay's part of a saved game: the current replay file, flushed, whole. No replay yet gives an empty one.
bool AppendReplayToSave(std::vector<uint8_t>& out);
// A loaded saved game's replay becomes "v2last.rpy", recorded into from now on; "vornak2.rpy" goes.
bool ExtractReplayFromSave(const uint8_t* data, size_t size);

// ---- Playback -------------------------------------------------------------------------------------------------

// Plays a replay file on a copy of the game (to its first end of turn when asked), drawing after each record
// with show, then restores the running game. True when it played to its end, to the asked end of turn or to the
// stop button; false when it was refused (LastReplayRefusal says why; a message box says so with show).
bool PlayReplay(const char* path, bool stopAtEndTurn, bool show);
// Why the last playback was refused or cut short ("" when it was not).
const char* LastReplayRefusal();
// While a replay plays: go to the state after the given end of turn (0: the start) by the saved games in the
// file, and play on from there. False, back at the start, when the file has not that many.
bool ReplaySeekTurn(int turn);
void ReplayPreviousTurn();
void ReplayNextTurn();

// Called after each record played (after the turn step and again after its saved game for END_OF_TURN, with
// afterSnapshot set the second time); tests compare the replayed game there.
extern void (*gReplayRecordPlayed)(int type, bool afterSnapshot);

// Installs NewReplay, the turn step's end and the replay's part of saved games in the world's table.
void HookUpReplay();
