// The saved-game file: the whole battle as fixed blocks in a fixed order, written from and read into memory or a
// file. A read checks every block before anything of the game changes, so a refused file leaves it as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// File kinds by extension, as the save and load screen lists them.
enum SaveKind : int {
    SAVE_KIND_BATTLE = 0,    // ".sav"
    SAVE_KIND_CAMPAIGN = 1,  // ".csv", with the campaign block
    SAVE_KIND_LISTED = 2,    // ".msv", listed only
    SAVE_KIND_EMAIL = 3,     // ".eml", with the e-mail block
    SAVE_KIND_REPLAY = 4,    // ".rpy"
    SAVE_KIND_SCENARIO = 5,  // ".scn", the editor's scenario files (never a saved game)
};
constexpr int kSaveKindCount = 6;
// The extension of a kind (a kind out of range counts as 0).
const char* SaveKindExtension(int kind);
// The kind a file name's extension names, or -1.
int SaveKindOfName(const char* name);

constexpr int kSaveDescriptionSize = 250;
constexpr int kSaveDescriptionLength = 200;
constexpr int kCampaignStateSize = 11147;
// Where the blocks of the file lie.
constexpr size_t kSaveSignatureSize = 14;
constexpr size_t kSaveFixedSize = 23304;
constexpr size_t kSaveReservedAt = 13305;
constexpr size_t kSaveReservedSize = 9999;
// The longest string a saved game may carry in the scenario area, and the most bytes of a replay tail.
constexpr int kSavedStringMax = 4000;
constexpr uint32_t kSavedReplayMax = 64u << 20;

// The description typed on the save screen, written as the file's second block.
extern char gSaveDescription[kSaveDescriptionSize];
// The first block: the program's build stamp (set at start-up).
extern char gSaveSignature[kSaveSignatureSize];
// The e-mail block: the players' names of an e-mail game.
extern char gEmailPlayerNames[4][21];
// The campaign block: the campaign's progress (its ".cam" name first), kept as the campaign module reads it.
extern uint8_t gCampaignState[kCampaignStateSize];

// The flags every writer and reader of one file agree on.
struct SaveFlags {
    bool campaign = false;    // the campaign block (written and read by the game's campaign flag, which it must match)
    bool email = false;       // the e-mail block
    bool withReplay = false;  // the replay tail
};

// The whole game as a saved-game image, appended to out. False (traced) when the replay tail could not be had.
bool WriteSaveGameImage(std::vector<uint8_t>& out, const SaveFlags& flags);
// Reads a saved-game image: every block is checked, the map read and the replay tail taken before the game
// changes; only then does the image become the game. With `used` the image may be followed by more bytes (a
// replay's snapshot) and gets the bytes it took; without it the image must fill the buffer. On a refusal the
// game is as it was and `why` (when given) names the block and what was wrong with it.
bool LoadGameImage(const uint8_t* data, size_t size, const SaveFlags& flags, size_t* used = nullptr,
                   std::string* why = nullptr);
// Checks an image as LoadGameImage does without changing anything (the map file is read, not taken).
bool CheckGameImage(const uint8_t* data, size_t size, const SaveFlags& flags, size_t* used = nullptr,
                    std::string* why = nullptr);

// Writes the game to a file: the image is made in memory and written through a temporary that replaces the old
// file only once every byte is written, so a failed write leaves the old file whole. A path naming a scenario file
// (".scn") is refused: a saved game is never written under a scenario's name.
bool SaveGameToPath(const char* path, bool campaign, bool email, bool withReplay);
// Reads a saved game from a file (refusing a scenario file); false leaves the game as it was.
bool LoadGameFromPath(const char* path, bool email, bool withReplay);
// Why the last load or save was refused ("" after a success).
const char* LastSaveGameError();
// A heap copy (free with std::free) of the 250-byte description of a saved-game file, always terminated; null
// when the file cannot be opened or is too short.
char* ReadSaveDescription(const char* path);

// What the replay module gives the saved game: the current replay's bytes for the tail, and making a loaded tail
// the current replay. Until it installs its own, the tail is the current replay file of the writable folder and a
// loaded tail is written to "v2last.rpy" there.
struct SaveReplayHooks {
    bool (*takeReplay)(std::vector<uint8_t>& out);
    bool (*extractReplay)(const uint8_t* data, size_t size);
};
extern SaveReplayHooks gSaveReplayHooks;
void ResetSaveReplayHooks();
