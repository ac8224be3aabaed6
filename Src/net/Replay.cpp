// The replay file: recorded through a buffer of its own and appended to the file, played back from a copy of the
// file in memory, each record checked by the executors before it changes anything, the running game kept aside
// in memory and in "vk2.tmp" and put back whatever happens.
#include "net/Replay.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "net/Executors.h"
#include "net/Messages.h"
#include "platform/Files.h"
#include "platform/Window.h"
#include "shell/Gamefile.h"
#include "shell/Gui.h"
#include "shell/Hooks.h"
#include "shell/State.h"
#include "shell/Trace.h"
#include "world/Hooks.h"
#include "world/Phase.h"
#include "world/Random.h"
#include "world/WorldPending.h"
#include "platform/Banned.h"

char gReplayFileName[260] = "";
uint8_t gReplayRecording = 1;
uint8_t gReplayRecordBuffer[kReplayRecordBufferSize];
int16_t gReplayRecordFill = 0;
uint8_t gReplayPlaying = 0;
uint8_t gReplayAbort = 0;
int16_t gReplayRecordCount = 0;
int16_t gReplayTurn = 0;
void (*gReplayRecordPlayed)(int type, bool afterSnapshot) = nullptr;

namespace {
// ---- Recording ----
// Bytes at the start of the current file known to be whole (-1: not known, the file is taken as it is). An append
// that failed part-way leaves more; the next one cuts them away first.
int64_t gReplayWhole = -1;
// The current file could not be made: nothing is added to the old one of that name until the next new replay.
bool gReplayBroken = false;
// Asked for inside a turn step, done at its end.
bool gPendingEndOfTurn = false;
bool gPendingNewReplay = false;
// The defender of the attack recorded last, while no other record followed it.
UnitRef gLastAttacked{0xFF, -1};

const char* CurrentReplayPath() {
    if (!gReplayFileName[0]) MakeWritablePath(kReplayFile, gReplayFileName);
    return gReplayFileName;
}

// A record header: the type and the size, the other nine bytes zero.
void MakeHeader(uint8_t (&h)[kReplayHeaderSize], int type, int size) {
    std::memset(h, 0, sizeof h);
    const int16_t t = int16_t(type), n = int16_t(size);
    std::memcpy(h, &t, 2);
    std::memcpy(h + 2, &n, 2);
}
void PutHeader(std::vector<uint8_t>& out, int type, int size) {
    uint8_t h[kReplayHeaderSize];
    MakeHeader(h, type, size);
    out.insert(out.end(), h, h + sizeof h);
}

bool WriteWholeFile(const char* path, const void* data, size_t size) {
    FileHandle f = PlatOpen(path, PlatOpenMode::Create);
    if (!f) return false;
    if (size && !PlatWrite(f, data, size)) {
        PlatAbandon(f);
        return false;
    }
    return CloseFile(f);
}

// The whole part of the file and the new bytes, written as a new file that replaces the old one only when whole.
bool RewriteReplayWith(const char* path, const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes;
    if (!PlatReadWholeFile(PlatResolvePath(path), bytes)) return false;
    if (gReplayWhole >= 0 && bytes.size() > size_t(gReplayWhole)) bytes.resize(size_t(gReplayWhole));
    bytes.insert(bytes.end(), data, data + size);
    if (bytes.size() > kReplayFileMax || !WriteWholeFile(path, bytes.data(), bytes.size())) return false;
    gReplayWhole = int64_t(bytes.size());
    return true;
}

// Adds bytes to the end of the current file.
bool AppendToReplayFile(const uint8_t* data, size_t size) {
    const char* path = CurrentReplayPath();
    FileHandle f = OpenFileAppend(path);
    if (!f) return false;
    const int64_t had = PlatFileSize(f);
    if (had < 0 || uint64_t(had) + size > kReplayFileMax) {
        CloseFile(f);
        DebugLog("the replay file %s is full \n", path);
        return false;
    }
    if (gReplayWhole >= 0 && had != gReplayWhole) {
        CloseFile(f);
        return RewriteReplayWith(path, data, size);
    }
    bool ok = PlatWrite(f, data, size);
    ok = CloseFile(f) && ok;
    if (ok)
        gReplayWhole = had + int64_t(size);
    else if (gReplayWhole < 0)
        gReplayWhole = had;
    return ok;
}

void WriteEndOfTurn() {
    if (gReplayBroken) return;
    if (!FlushReplayBuffer()) {
        DebugLog("the end of turn is not recorded: the replay file cannot be written \n");
        return;
    }
    std::vector<uint8_t> record;
    PutHeader(record, MSG_END_OF_TURN, 0);
    if (!gWorldHooks.writeGameImage(record, gIsCampaign != 0, IsEmailGame()) ||
        !AppendToReplayFile(record.data(), record.size()))
        DebugLog("the end of turn is not recorded \n");
}

void StartReplayFile() {
    // Records still buffered belong to the game before: they go to its file, never into the new one.
    FlushReplayBuffer();
    gReplayRecordFill = 0;
    MakeWritablePath(kReplayFile, gReplayFileName);
    std::vector<uint8_t> image;
    PutHeader(image, MSG_START, 0);
    if (!gWorldHooks.writeGameImage(image, gIsCampaign != 0, IsEmailGame()) ||
        !WriteWholeFile(gReplayFileName, image.data(), image.size())) {
        DebugLog("NEW REPLAY FAILED \n");
        gReplayBroken = true;
        gReplayWhole = -1;
        return;
    }
    gReplayBroken = false;
    gReplayWhole = int64_t(image.size());
    gReplayRecording = 1;
}

// ---- Playback ----
struct Playback {
    bool open = false;
    bool email = false;
    std::vector<uint8_t> file;
    size_t at = 0;
    size_t afterStart = 0;  // where the first record after the START saved game begins
};
Playback gPlay;
std::string gRefusal;
// The running game, kept in memory as well as in "vk2.tmp".
std::vector<uint8_t> gAside;

bool Refuse(const char* format, ...) __attribute__((format(printf, 1, 2)));
bool Refuse(const char* format, ...) {
    char text[400];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (gRefusal.empty()) gRefusal = text;
    DebugLog("replay refused: %s \n", text);
    return false;
}

// Loads the saved game at the position; on success the position is after it. The saved game carries what each
// side has seen: spotting it again would make the replayed game differ from the recorded one.
bool LoadSnapshotAt(size_t at, const char* what) {
    size_t used = 0;
    std::string why;
    if (at > gPlay.file.size() ||
        !gWorldHooks.loadGameImage(gPlay.file.data() + at, gPlay.file.size() - at, gPlay.email, &used, &why))
        return Refuse("the saved game %s (byte %zu) is damaged: %s", what, at, why.c_str());
    gPlay.at = at + used;
    return true;
}

bool PlayReplayStart() {
    const uint8_t viewSide = gViewSide;
    if (!LoadSnapshotAt(kReplayHeaderSize, "at the start")) return false;
    gViewSide = viewSide;
    gPlay.afterStart = gPlay.at;
    return true;
}

enum class Step { Next, EndOfTurn, End, Refused };

struct Header {
    int type, size;
};

// Reads a record header and its body (bounded before it is read); checks what can be checked without the game.
Step ReadRecord(Header* h, const uint8_t** body, size_t* recordAt) {
    const size_t at = gPlay.at, left = gPlay.file.size() - at;
    *recordAt = at;
    if (left == 0) return Step::End;
    if (left < size_t(kReplayHeaderSize)) {
        Refuse("the replay is cut off in the header of record %d (byte %zu)", gReplayRecordCount + 1, at);
        return Step::Refused;
    }
    int16_t type, size;
    std::memcpy(&type, gPlay.file.data() + at, 2);
    std::memcpy(&size, gPlay.file.data() + at + 2, 2);
    if (type < 0 || type >= kGameMessageTypes) {
        DebugLog("bad message %d \n", type);
        Refuse("record %d (byte %zu) has the unknown type %d", gReplayRecordCount + 1, at, type);
        return Step::Refused;
    }
    if (size < 0 || size > kReplayBodyMax) {
        Refuse("record %d (byte %zu, %s) claims a body of %d bytes; none is longer than %d", gReplayRecordCount + 1, at,
               MessageTypeName(type), size, kReplayBodyMax);
        return Step::Refused;
    }
    if (left - kReplayHeaderSize < size_t(size)) {
        Refuse("the replay is cut off in the body of record %d (byte %zu, %s)", gReplayRecordCount + 1, at,
               MessageTypeName(type));
        return Step::Refused;
    }
    h->type = type;
    h->size = size;
    *body = gPlay.file.data() + at + kReplayHeaderSize;
    gPlay.at = at + kReplayHeaderSize + size_t(size);
    return Step::Next;
}

Step PlayOneRecord(bool show) {
    Header h{};
    const uint8_t* body = nullptr;
    size_t at = 0;
    const Step read = ReadRecord(&h, &body, &at);
    if (read != Step::Next) return read;
    const int n = gReplayRecordCount + 1;
    if (h.type == MSG_START) {
        Refuse("record %d (byte %zu) is a second START: START comes only first", n, at);
        return Step::Refused;
    }
    if (h.type == MSG_END_OF_TURN) {
        if (h.size != 0) {
            Refuse("record %d (byte %zu) is an END_OF_TURN with a body of %d bytes", n, at, h.size);
            return Step::Refused;
        }
        // The saved game after it is checked before the turn step changes anything.
        std::string why;
        size_t used = 0;
        if (!gWorldHooks.checkGameImage(gPlay.file.data() + gPlay.at, gPlay.file.size() - gPlay.at, gPlay.email, &used,
                                        &why)) {
            Refuse("the saved game after end of turn %d (record %d) is damaged: %s", gReplayTurn + 1, n, why.c_str());
            return Step::Refused;
        }
        ClearMessageRefusal();
        if (!ExecuteGameMessage(MSG_END_OF_TURN, 0, nullptr, show)) {
            Refuse("record %d, END_OF_TURN, was refused: %s", n, LastMessageRefusal());
            return Step::Refused;
        }
        if (gReplayRecordPlayed) gReplayRecordPlayed(MSG_END_OF_TURN, false);
        if (!LoadSnapshotAt(gPlay.at, "after an end of turn")) return Step::Refused;
        gReplayTurn++;
        gReplayRecordCount++;
        if (gReplayRecordPlayed) gReplayRecordPlayed(MSG_END_OF_TURN, true);
        return Step::EndOfTurn;
    }
    if (!IsRecordedMessageType(h.type)) {
        Refuse("record %d (byte %zu) is a %s message, which a replay does not hold", n, at, MessageTypeName(h.type));
        return Step::Refused;
    }
    ClearMessageRefusal();
    if (!ExecuteGameMessage(h.type, h.size, body, show)) {
        const char* why = LastMessageRefusal();
        Refuse("record %d (byte %zu, %s) was refused: %s", n, at, MessageTypeName(h.type),
               why && *why ? why : "it could not be carried out");
        return Step::Refused;
    }
    gReplayRecordCount++;
    if (gReplayRecordPlayed) gReplayRecordPlayed(h.type, false);
    return Step::Next;
}

// Puts the running game back: from "vk2.tmp", or from the copy in memory when the file cannot be read.
void ReplayClose(const char* asidePath, uint8_t localPlayer) {
    DebugLog("in replay close \n");
    if (!gPlay.open) {
        DebugLog("Exit ReplayClose \n");
        return;
    }
    gPlay.open = false;
    gPlay.file.clear();
    gPlay.file.shrink_to_fit();
    bool restored = gWorldHooks.loadGameFromPath(asidePath, gPlay.email);
    if (!restored) {
        DebugLog("could not load %s: %s \n", asidePath, gWorldHooks.lastSaveGameError());
        std::string why;
        restored = gWorldHooks.loadGameImage(gAside.data(), gAside.size(), gPlay.email, nullptr, &why);
        if (!restored) DebugLog("the game kept in memory did not load either: %s \n", why.c_str());
    }
    // The saved game holds what each side has seen: spotting again would not give the same game back.
    gLocalPlayer = localPlayer;
    DrawAllObjectsOnMap(1, 1);
    RedrawAll(true);
    DebugLog("Exit ReplayClose \n");
}
}  // namespace

// ---- Recording ------------------------------------------------------------------------------------------------

void NetNewReplay() {
    if (gReplayPlaying) return;
    if (gTurnStepDepth > 0) {
        gPendingNewReplay = true;
        return;
    }
    StartReplayFile();
}

void AppendReplayRecord(int type, int size, const void* body) {
    if (!gReplayRecording || gReplayPlaying || gReplayBroken) return;
    if (size < 0 || size > kReplayBodyMax || (size > 0 && !body)) return;
    // A turn step's own records (the new player's unit made active, reinforcements placed, idle units supplied):
    // the END_OF_TURN record repeats the whole step, and the saved game taken at its end holds what they did.
    if (gTurnStepDepth > 0) return;
    if (gPendingEndOfTurn || gPendingNewReplay) CompleteReplayTurnStep();
    // The defender's dismount an attack sends is the attack's own: playing the attack dismounts it again, and
    // the defender may not live to have it repeated.
    const UnitRef attacked = gLastAttacked;
    gLastAttacked = UnitRef{0xFF, -1};
    if (type == MSG_ATTACK_UNIT && size == int(sizeof(AttackUnitBody))) {
        AttackUnitBody b;
        std::memcpy(&b, body, sizeof b);
        gLastAttacked = b.defender;
    } else if (type == MSG_CHANGE_MOUNT && size == int(sizeof(ChangeMountBody))) {
        ChangeMountBody b;
        std::memcpy(&b, body, sizeof b);
        if (b.slot == 0 && b.unit.player == attacked.player && b.unit.slot == attacked.slot) return;
    }
    if (size + gReplayRecordFill + kReplayHeaderSize >= kReplayRecordBufferSize) {
        if (!FlushReplayBuffer()) return;
        if (gReplayRecordFill != 0) {
            DebugLog("gReplayBufferIx not 0 this is extremely bad %d \n", int(gReplayRecordFill));
            return;
        }
    }
    uint8_t header[kReplayHeaderSize];
    MakeHeader(header, type, size);
    uint8_t* to = gReplayRecordBuffer + gReplayRecordFill;
    std::memcpy(to, header, sizeof header);
    if (size > 0) std::memcpy(to + kReplayHeaderSize, body, size_t(size));
    if (type == MSG_ATTACK_UNIT && size == int(sizeof(AttackUnitBody))) {
        // Outside network games an attack in the same second as the one before does not re-seed: its dice go on
        // from wherever the computer's own draws left them, which playback does not repeat. The attack is
        // recorded with the dice it rolls from (its builder runs just before the first roll), so that the replay
        // rolls the same.
        const int32_t dice = int32_t(GetRandomState());
        std::memcpy(to + kReplayHeaderSize + offsetof(AttackUnitBody, seed), &dice, sizeof dice);
    }
    gReplayRecordFill = int16_t(gReplayRecordFill + kReplayHeaderSize + size);
}

bool FlushReplayBuffer() {
    if (!gReplayRecording || gReplayBroken) return false;
    if (gReplayRecordFill <= 0) return true;
    if (!AppendToReplayFile(gReplayRecordBuffer, size_t(gReplayRecordFill))) {
        DebugLog("the replay records could not be added to %s \n", CurrentReplayPath());
        return false;
    }
    gReplayRecordFill = 0;
    return true;
}

void RecordReplayEndOfTurn() {
    if (!gReplayRecording || gReplayPlaying) return;
    if (gTurnStepDepth > 0) {
        // What came before the turn change goes before its record.
        FlushReplayBuffer();
        gPendingEndOfTurn = true;
        return;
    }
    WriteEndOfTurn();
}

void CompleteReplayTurnStep() {
    if (gReplayPlaying) return;
    if (gPendingEndOfTurn) {
        gPendingEndOfTurn = false;
        WriteEndOfTurn();
    }
    if (gPendingNewReplay) {
        gPendingNewReplay = false;
        StartReplayFile();
    }
}

bool AppendReplayToSave(std::vector<uint8_t>& out) {
    out.clear();
    if (gReplayBroken) return true;
    const char* path = CurrentReplayPath();
    DebugLog("SAVE THIS STUFF = %s \n", path);
    // No replay file (none recorded yet, or it went) gives an empty one: the save itself must not fail for it.
    if (!PlatFileExists(path)) return true;
    if (!FlushReplayBuffer()) return false;
    if (!PlatReadWholeFile(PlatResolvePath(path), out) || out.size() > kReplayFileMax) {
        out.clear();
        return false;
    }
    if (gReplayWhole >= 0 && out.size() > size_t(gReplayWhole)) out.resize(size_t(gReplayWhole));
    return true;
}

bool ExtractReplayFromSave(const uint8_t* data, size_t size) {
    if (gReplayPlaying || size > kReplayFileMax || (size && !data)) return false;
    // The records of the game before belong to its file, which may be the very "v2last.rpy" written here.
    FlushReplayBuffer();
    char path[260];
    MakeWritablePath(kLastReplayFile, path);
    if (!WriteWholeFile(path, data, size)) return false;
    gReplayRecordFill = 0;
    gPendingEndOfTurn = gPendingNewReplay = false;
    std::snprintf(gReplayFileName, sizeof gReplayFileName, "%s", path);
    gReplayWhole = int64_t(size);
    gReplayBroken = false;
    char recorded[260];
    MakeWritablePath(kReplayFile, recorded);
    DebugLog("delete %s \n", recorded);
    if (PlatFileExists(recorded)) PlatDeleteFile(recorded);
    return true;
}

// ---- Playback -------------------------------------------------------------------------------------------------

const char* LastReplayRefusal() { return gRefusal.c_str(); }

bool PlayReplay(const char* path, bool stopAtEndTurn, bool show) {
    if (gReplayPlaying || gPlay.open) return false;
    gRefusal.clear();
    const bool played = [&] {
        if (!path || !*path) return Refuse("no replay file was named");
        CompleteReplayTurnStep();
        FlushReplayBuffer();
        // The whole file is read before anything changes, and refused whole when it does not begin right.
        FileHandle f = OpenFileReadWrite(path);
        const int64_t length = f ? PlatFileSize(f) : -1;
        if (f) CloseFile(f);
        DebugLog("open replay file = %s \n", path);
        if (length < 0) return Refuse("the replay file %s could not be opened", path);
        if (uint64_t(length) > kReplayFileMax)
            return Refuse("the replay file %s is %lld bytes, more than a replay may hold", path, (long long)length);
        gPlay.file.clear();
        if (!PlatReadWholeFile(PlatResolvePath(path), gPlay.file))
            return Refuse("the replay file %s could not be read", path);
        gPlay.email = IsEmailGame();
        if (gPlay.file.size() < size_t(kReplayHeaderSize)) return Refuse("the replay file %s holds no record", path);
        int16_t type, size;
        std::memcpy(&type, gPlay.file.data(), 2);
        std::memcpy(&size, gPlay.file.data() + 2, 2);
        if (type != MSG_START || size != 0) return Refuse("the replay file %s does not begin with its START", path);
        std::string why;
        size_t used = 0;
        if (!gWorldHooks.checkGameImage(gPlay.file.data() + kReplayHeaderSize, gPlay.file.size() - kReplayHeaderSize,
                                        gPlay.email, &used, &why))
            return Refuse("the saved game at the start of the replay is damaged: %s", why.c_str());
        return true;
    }();
    if (!played) {
        gPlay.file.clear();
        if (show) PlatMessageBox(gRefusal.c_str(), "Replay", 0);
        return false;
    }

    // The running game aside: in memory and in "vk2.tmp". Refused, nothing has changed yet.
    const uint8_t viewSide = gViewSide, localPlayer = gLocalPlayer;
    const int32_t mode = gGameMode;
    char recording[sizeof gReplayFileName];
    std::memcpy(recording, gReplayFileName, sizeof recording);
    char aside[260];
    MakeWritablePath(kReplayAsideFile, aside);
    gAside.clear();
    if (!gWorldHooks.writeGameImage(gAside, gIsCampaign != 0, gPlay.email) ||
        !gWorldHooks.saveGameToPath(aside, gIsCampaign != 0, gPlay.email)) {
        Refuse("the running game could not be saved aside to %s: %s", aside, gWorldHooks.lastSaveGameError());
        gPlay.file.clear();
        if (show) PlatMessageBox(gRefusal.c_str(), "Replay", 0);
        return false;
    }

    gPlay.open = true;
    gReplayPlaying = 1;
    gReplayRecordCount = 0;
    gReplayTurn = 0;
    int quitCode = 0;
    bool ok = PlayReplayStart();
    if (ok && gReplayRecordPlayed) gReplayRecordPlayed(MSG_START, true);
    while (ok) {
        gReplayAbort = 0;
        const Step step = PlayOneRecord(show);
        if (step == Step::Refused) ok = false;
        if (step == Step::End || step == Step::Refused) break;
        // The map screen's buttons (stop, the turn seeks) work between records.
        if (show) RedrawAll(false);
        quitCode = PumpMessagesAndDraw();
        if (quitCode) break;
        if (!gPlay.open) break;
        if (step == Step::EndOfTurn && stopAtEndTurn) break;
        if (gReplayAbort) break;
    }
    ReplayClose(aside, localPlayer);
    gReplayPlaying = 0;
    gReplayAbort = 0;
    std::memcpy(gReplayFileName, recording, sizeof recording);
    gReplayRecordCount = 0;
    gReplayTurn = 0;
    gViewSide = viewSide;
    if (gGameMode != mode) SetGameState(mode, true);
    if (quitCode) PlatPostQuitMessage(quitCode);
    if (!ok && show) PlatMessageBox(gRefusal.c_str(), "Replay", 0);
    return ok;
}

bool ReplaySeekTurn(int turn) {
    DebugLog("seek to %d \n", turn);
    if (!gPlay.open) {
        DebugLog("gReplayHFile is null \n");
        return false;
    }
    if (turn < 0) return false;
    // From the start, the saved game of each end of turn in order; the records between are passed over.
    gPlay.at = gPlay.afterStart;
    int passed = 0;
    bool reached = turn == 0;
    std::string why;
    while (!reached) {
        Header h{};
        const uint8_t* body = nullptr;
        size_t at = 0;
        if (ReadRecord(&h, &body, &at) != Step::Next) break;
        if (h.type != MSG_END_OF_TURN) {
            if (h.type == MSG_START) break;
            continue;
        }
        passed++;
        if (passed < turn) {
            size_t used = 0;
            if (!gWorldHooks.checkGameImage(gPlay.file.data() + gPlay.at, gPlay.file.size() - gPlay.at, gPlay.email,
                                            &used, &why))
                break;
            gPlay.at += used;
            continue;
        }
        reached = LoadSnapshotAt(gPlay.at, "after an end of turn");
        break;
    }
    // A refusal met while seeking stops nothing: the playback goes on from the start.
    gRefusal.clear();
    if (reached && turn == 0) reached = PlayReplayStart();
    if (reached) {
        gReplayTurn = int16_t(turn);
        return true;
    }
    if (!PlayReplayStart()) {
        Refuse("the replay could not go back to its start");
        gReplayAbort = 1;
    }
    gReplayTurn = 0;
    return false;
}

void ReplayPreviousTurn() {
    if (gReplayTurn > 0) ReplaySeekTurn(gReplayTurn - 1);
}

void ReplayNextTurn() { ReplaySeekTurn(gReplayTurn + 1); }

void HookUpReplay() {
    gWorldHooks.newReplay = NetNewReplay;
    gWorldHooks.turnStepDone = CompleteReplayTurnStep;
    gWorldHooks.takeReplayForSave = AppendReplayToSave;
    gWorldHooks.extractReplayFromSave = ExtractReplayFromSave;
}
