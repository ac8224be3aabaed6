// Campaigns: the script compiler and the compiled image (".cam") that campaign play reads.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>

constexpr int kCampaignBlockMax = 50;
constexpr int kCampaignOutcomeCount = 4;  // brilliant victory, victory, minor victory, lost
constexpr int kCampaignBranchMax = 5;
constexpr int kCampaignNameSize = 20;  // 19 characters and the terminating zero
constexpr int kCampaignNameLength = kCampaignNameSize - 1;
constexpr int kCampaignDescriptionSize = 98;
constexpr int kCampaignKeywordCount = 26;
constexpr int kCampaignKeywordSize = 20;
// Branch targets past the blocks: the campaign ends won or lost.
constexpr int16_t kCampaignWon = 254;
constexpr int16_t kCampaignLost = 255;
constexpr size_t kCampaignImageSize = 31944;
// The file dialog kinds of the editor menu the compiler asks with: a text script, a ".CAM" image.
constexpr int kCampaignScriptDialogKind = 4;
constexpr int kCampaignImageDialogKind = 5;

static_assert(std::endian::native == std::endian::little, "the image is read and written raw, little-endian");

#pragma pack(push, 1)
struct CampaignBranchEntry {
    int16_t target;     // 0 ends the outcome's branches; kCampaignWon / kCampaignLost end the campaign
    int16_t ifBlock;    // 0: no condition
    int16_t elseBlock;  // taken when the if-block was not played
};
static_assert(sizeof(CampaignBranchEntry) == 6);

struct CampaignOutcome {
    int16_t reward;
    char movie[kCampaignNameSize];
    char voice[kCampaignNameSize];
    char text[kCampaignNameSize];
    char gameOverMovie[kCampaignNameSize];
};
static_assert(sizeof(CampaignOutcome) == 82);

struct CampaignBlock {
    int32_t prestigeCap;
    int32_t prestigeMod;  // stored, not used by the game
    char scenario[kCampaignNameSize];
    char openMovie[kCampaignNameSize];
    char openVoice[kCampaignNameSize];
    char openText[kCampaignNameSize];
    CampaignOutcome outcomes[kCampaignOutcomeCount];
    CampaignBranchEntry branches[kCampaignOutcomeCount][kCampaignBranchMax];
    uint8_t unused[100];
};
static_assert(sizeof(CampaignBlock) == 636);

struct CampaignImage {
    int16_t blockCount;
    int16_t startPrestige;
    char genericWinMovie[kCampaignNameSize];
    char genericLossMovie[kCampaignNameSize];  // stored, not used by the game
    CampaignBlock blocks[kCampaignBlockMax];
    char description[kCampaignDescriptionSize];
    uint8_t unused[2];
};
static_assert(sizeof(CampaignImage) == kCampaignImageSize);
#pragma pack(pop)

// The script's keywords, in table order.
enum CampaignKeyword : int {
    CK_START_PRESTIGE = 0,
    CK_GENERIC_WIN_CINE,
    CK_GENERIC_LOSS_CINE,
    CK_DESCRIPTION,
    CK_BEGIN_CAMPAIGN,
    CK_END_CAMPAIGN,
    CK_SCENARIO,
    CK_BRILLIANT_VICTORY,
    CK_VICTORY,
    CK_MINOR_VICTORY,
    CK_LOST,
    CK_END,
    CK_BRANCH,
    CK_REWARD,
    CK_IF,
    CK_ELSE,
    CK_GAME_OVER_WON,
    CK_GAME_OVER_LOST,
    CK_OPEN_CINE,
    CK_OPEN_TEXT,
    CK_OPEN_VOICE,
    CK_VICTORY_CINE,
    CK_VICTORY_TEXT,
    CK_VICTORY_VOICE,
    CK_PRESTIGE_MOD,
    CK_PRESTIGE_CAP,
};
extern const char kCampaignKeywords[kCampaignKeywordCount][kCampaignKeywordSize];

// The campaign being played (or last compiled).
extern CampaignImage gCampaignImage;

// The block labels the compiler's first pass found (heap strings), in block order.
struct CampaignLabels {
    char* names[kCampaignBlockMax];
    int count;
};
extern CampaignLabels gCampaignLabels;

// --- The checked loader the game uses ---

// Reads a ".cam" image (the name is matched without regard to case) and checks it whole; only a sound image
// replaces gCampaignImage. False leaves gCampaignImage as it was, with LastCampaignError saying why.
bool LoadCampaignFile(const char* path);
// A campaign of the scenario folder by its file name (as the selection screen lists it and a campaign save names
// it); a name that is not a plain file name is refused before any file is opened.
bool LoadCampaignByName(const char* name);
// The same for an image in memory.
bool LoadCampaignImage(const void* data, size_t size);
// Checks an image without taking it: exact size, 1..50 blocks, every name terminated in its field and a plain
// file name, every block naming a scenario, every branch, if and else within the blocks (or won/lost).
bool CheckCampaignImage(const void* data, size_t size, std::string* why);
// A name without folders, "..", drive or odd characters: letters, digits, "_", "-" and "." after a first letter
// or digit ("" is plain too). Its length is the field's to check.
bool IsPlainCampaignFileName(const char* name);
// Why the last compile or load was refused ("" after a success).
const char* LastCampaignError();

// --- The compiler ---

// The editor menu's compile: asks for a script (file dialog kind 4) and where to save the image (kind 5).
bool CompileCampaignScript();
// The compile itself: reads the script, parses it into gCampaignImage and writes the image atomically. A script
// with any error is refused (every error named with its line in LastCampaignError) and no image is written.
bool CompileCampaignScriptFile(const char* scriptPath, const char* imagePath);
// The same for a script in memory, into gCampaignImage (nothing is written).
bool CompileCampaignText(const char* text, size_t length);
// Asks for the image's name (file dialog kind 5) and writes gCampaignImage there.
bool SaveCampaignImage();
// Writes gCampaignImage to a path through a temporary, so a failed write leaves an old file whole.
bool SaveCampaignImageTo(const char* path);
// Reads the whole script into the parse buffer of world/Parse.h.
bool ReadCampaignScript(const char* path);
// The two passes over the parse buffer into gCampaignImage (which the caller has cleared).
bool ParseCampaignScript();
bool ParseAllCampaignBlocks();
void ParseCampaignStatement();
void ParseCampaignBlock();
// The next token as a keyword index, or -1.
int ReadCampaignKeyword();
// The next token as a block index among gCampaignLabels, or -1.
int ReadCampaignLabel();
void FreeCampaignLabels();

// The file dialog of the editor menu the compile asks with (kind 4 or 5): fills out (size bytes) with the path
// chosen, false when cancelled. The editors install it; until then the menu's compile has nothing to ask with
// and refuses.
extern bool (*gCampaignFileDialog)(int kind, char* out, size_t size);
