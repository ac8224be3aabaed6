// The campaign script compiler and the checked loader of compiled images. The compiler stops at the first error
// and names its line: a script that would compile into a campaign the player cannot finish is never written.
#include "saves/Campaign.h"

#include <strings.h>

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "shell/Gamefile.h"
#include "shell/Hooks.h"
#include "shell/Trace.h"
#include "world/Parse.h"
#include "platform/Banned.h"

// Compiles campaign script text into a fixed-size image, and checks, loads and saves such images.
// Compiling makes two passes over the shared parse buffer: the first collects the block labels,
// the second fills gCampaignImage, so a branch can name a block further down. The first refusal
// stores its text in gLastError and sets gFailed, which stops both passes. Loading and saving go
// through the same check, and a failed compile or load leaves the previous image in place. All
// this state is global, so only one compile can run at a time. Keywords are known by their index
// in this table, so its order must match the CK_ constants.
const char kCampaignKeywords[kCampaignKeywordCount][kCampaignKeywordSize] = {"start_prestige",
                                                                             "generic_win_cine",
                                                                             "generic_loss_cine",
                                                                             "description",
                                                                             "begin_campaign",
                                                                             "end_campaign",
                                                                             "scenario",
                                                                             "brilliant_victory",
                                                                             "victory",
                                                                             "minor_victory",
                                                                             "lost",
                                                                             "end",
                                                                             "branch",
                                                                             "reward",
                                                                             "if",
                                                                             "else",
                                                                             "game_over_won",
                                                                             "game_over_lost",
                                                                             "open_cine",
                                                                             "open_text",
                                                                             "open_voice",
                                                                             "victory_cine",
                                                                             "victory_text",
                                                                             "victory_voice",
                                                                             "prestige_mod",
                                                                             "prestige_cap"};

// The current campaign. It is saved byte for byte, so its memory layout is the file format.
CampaignImage gCampaignImage;
// The index of a name is its block number in the image. The names are heap copies that live only
// while ParseCampaignScript runs.
CampaignLabels gCampaignLabels;
// Asks for a path and writes it to out; false means none was chosen. It is null until installed,
// and the callers test for that.
bool (*gCampaignFileDialog)(int kind, char* out, size_t size) = nullptr;

namespace {
// Indexed by outcome, which is the keyword less CK_BRILLIANT_VICTORY, so the order must follow the
// keyword table.
const char* const kOutcomeNames[kCampaignOutcomeCount] = {"brilliant_victory", "victory", "minor_victory", "lost"};

std::string gLastError;
// The compile's first error; the passes stop once it is set.
bool gFailed = false;
// The last token read: where it starts, where the blanks before it start, and whether one was there at all.
const char* gTokenAt = nullptr;
const char* gGapAt = nullptr;
// Tells the end of the script from an unknown word, since ReadCampaignKeyword returns -1 for both.
bool gHadToken = false;
// The line of each label's begin_campaign, and the blocks already parsed.
int gLabelLines[kCampaignBlockMax];
bool gBlockParsed[kCampaignBlockMax];

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

int LineAt(const char* at) {
    int line = 1;
    for (const char* p = gParseBuffer; p && p < at && p < gParseEnd; p++)
        if (*p == '\n' || (*p == '\r' && (p + 1 >= gParseEnd || p[1] != '\n'))) line++;
    return line;
}

void Refuse(int line, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Only the first refusal is kept. A caller can therefore refuse again after a helper has done so
// without hiding the more exact message.
void Refuse(int line, const char* format, ...) {
    if (gFailed) return;
    gFailed = true;
    char text[600];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    char full[700];
    std::snprintf(full, sizeof full, "campaign script line %d: %s", line, text);
    gLastError = full;
    DebugLog("%s \n", full);
}

// Refers to the last token read, so callers save the line before they read an argument.
int TokenLine() { return LineAt(gTokenAt); }

// The next token, lowercased, with the blank as an extra delimiter.
const char* ReadToken() {
    // The gap is noted before SkipToAlnum moves the cursor, so GapIsBlank and TypedArgument can
    // still see punctuation that the token itself leaves out.
    gParseEndOfLine = 0;
    gGapAt = gParseCursor;
    SkipToAlnum();
    gTokenAt = gParseCursor;
    const char* t = NextToken(true, ' ');
    gHadToken = t != nullptr;
    return t;
}

// Whether the current line holds another token: an argument is never taken from the next line.
bool ArgumentOnLine() {
    // If the keyword was the last thing on its line the cursor may already be past the line end,
    // so the flag decides before any scanning. Without this test a bare "reward" followed by "end"
    // would take "end" as its number.
    if (gParseEndOfLine || !gParseCursor) return false;
    for (const char* p = gParseCursor; p < gParseEnd; p++) {
        // The cast matters: isalnum is undefined for negative values, which bytes above 127 become
        // where char is signed.
        if (std::isalnum(uint8_t(*p))) return true;
        if (IsLineEnd(*p)) return false;
    }
    return false;
}

// Whether only blanks stood between the keyword and its argument ("-5", "../x" or "/x" would lose their start).
bool GapIsBlank() {
    for (const char* p = gGapAt; p && p < gTokenAt; p++)
        if (*p != ' ' && *p != '\t') return false;
    return true;
}

// The argument's text as typed, from the end of the blanks to the end of the token, for messages.
std::string TypedArgument() {
    // Starts at the first character that is not blank instead of at the token, so for "../x" the
    // message shows "../x" and not just "x".
    const char* from = gGapAt;
    while (from && from < gTokenAt && (*from == ' ' || *from == '\t')) from++;
    const char* to = gTokenAt;
    while (to && to < gParseEnd && *to != ' ' && *to != '\t' && !IsLineEnd(*to)) to++;
    return from ? std::string(from, size_t(to - from)) : std::string();
}

// The index must be a real keyword; the -1 for an unknown word would read before the table.
const char* KeywordName(int keyword) { return kCampaignKeywords[keyword]; }

// A file name argument into a field of `size` bytes; false (refused with the line) when missing or not fit.
bool ReadFileArgument(int keyword, char* field, size_t size) {
    const int line = TokenLine();
    if (!ArgumentOnLine()) {
        DebugLog("Failed to get %s \n", KeywordName(keyword));
        Refuse(line, "%s needs a file name on its line", KeywordName(keyword));
        return false;
    }
    const char* t = ReadToken();
    // The gap is tested as well as the name, because the token for "/x" is a plain "x" and would
    // pass alone. The name is stored in lower case, as ReadToken delivers it.
    if (!t || !GapIsBlank() || !IsPlainCampaignFileName(t)) {
        Refuse(line, "%s \"%s\" is not a plain file name (no folders, no \"..\")", KeywordName(keyword),
               TypedArgument().c_str());
        return false;
    }
    // One byte is kept for the terminator.
    if (std::strlen(t) > size - 1) {
        Refuse(line, "%s \"%s\" is longer than %d characters", KeywordName(keyword), t, int(size - 1));
        return false;
    }
    // Clears the whole field, which terminates the name. It also keeps a shorter name from leaving
    // the tail of an earlier one in the saved image when a keyword is repeated.
    std::memset(field, 0, size);
    std::memcpy(field, t, std::strlen(t));
    return true;
}

// A whole number 0..max; false (refused) when missing, signed, not a number or too large.
bool ReadNumberArgument(int keyword, int64_t max, int64_t* out) {
    const int line = TokenLine();
    if (!ArgumentOnLine()) {
        Refuse(line, "%s needs a number on its line", KeywordName(keyword));
        return false;
    }
    const char* t = ReadToken();
    bool digits = t && GapIsBlank();
    // Each character must be a digit, so "0x10" fails at the x and "12a" at the a.
    for (const char* p = t; digits && *p; p++) digits = std::isdigit(uint8_t(*p)) != 0;
    // Twelve digits always fit in 64 bits, so strtoll cannot overflow and the comparison with max
    // is exact. With no token digits is false, and strlen is not reached.
    if (!digits || std::strlen(t) > 12) {
        Refuse(line, "%s takes a whole number of 0 or more, not \"%s\"", KeywordName(keyword), TypedArgument().c_str());
        return false;
    }
    const int64_t v = std::strtoll(t, nullptr, 10);
    if (v > max) {
        Refuse(line, "%s %lld is more than %lld", KeywordName(keyword), static_cast<long long>(v),
               static_cast<long long>(max));
        return false;
    }
    *out = v;
    return true;
}

// A block label argument as its index; -1 (refused) when missing or unknown.
int ReadLabelArgument(int keyword) {
    // Saved first, because reading the label moves the token position that TokenLine uses.
    const int line = TokenLine();
    if (!ArgumentOnLine()) {
        Refuse(line, "%s needs a block label on its line", KeywordName(keyword));
        return -1;
    }
    const int ix = ReadCampaignLabel();
    if (ix < 0) {
        if (keyword == CK_BRANCH) DebugLog("cannot find label in branch \n");
        if (keyword == CK_IF) DebugLog("cannot find label in if \n");
        if (keyword == CK_ELSE) DebugLog("cannot find label in else \n");
        Refuse(line, "%s \"%s\": no block has that label", KeywordName(keyword), gParseToken);
    }
    return ix;
}

// For errors outside the script text: it has no line number and, unlike Refuse, replaces whatever
// error was there.
void SetError(const std::string& why) {
    gLastError = why;
    DebugLog("%s \n", why.c_str());
}

// Fields from a file may be full to the last byte, so this comes before a field is used as a
// string.
bool IsTerminated(const char* field, size_t size) { return std::memchr(field, 0, size) != nullptr; }

// Termination is tested first because the later tests and messages read the field as a string. A
// block of -1 stands for a campaign-wide name and leaves the block number out of the message.
bool CheckName(const char* field, size_t size, const char* what, int block, bool required, std::string* why) {
    char where[40] = "";
    if (block >= 0) std::snprintf(where, sizeof where, "block %d: ", block);
    if (!IsTerminated(field, size)) {
        if (why) *why = std::string(where) + what + " is not terminated within its field";
        return false;
    }
    if (required && !field[0]) {
        if (why) *why = std::string(where) + what + " is empty";
        return false;
    }
    if (!IsPlainCampaignFileName(field)) {
        if (why) *why = std::string(where) + what + " \"" + field + "\" is not a plain file name";
        return false;
    }
    return true;
}
}  // namespace

// The pointer is into gLastError and holds only until that string changes; copy the text to keep
// it. It is empty after a successful load or save.
const char* LastCampaignError() { return gLastError.c_str(); }

// An empty name passes, since most name fields are optional; callers that need one test for that
// themselves. Otherwise the first character must be a letter or digit, and no slash, colon or
// blank is allowed: "x.cam" passes, ".x" and "a/b" do not.
bool IsPlainCampaignFileName(const char* name) {
    if (!name) return false;
    if (!name[0]) return true;
    if (!std::isalnum(uint8_t(name[0]))) return false;
    for (const char* p = name; *p; p++) {
        const uint8_t c = uint8_t(*p);
        if (!std::isalnum(c) && c != '_' && c != '-' && c != '.') return false;
        // Reading p[1] is within bounds: after the last character it is the terminator. "a..b"
        // fails at its first dot.
        if (c == '.' && p[1] == '.') return false;
    }
    return true;
}

// Setting the count to 0 makes a repeated call do nothing. Block indexes can no longer be turned
// into names afterwards.
void FreeCampaignLabels() {
    for (int i = 0; i < gCampaignLabels.count && i < kCampaignBlockMax; i++) {
        std::free(gCampaignLabels.names[i]);
        gCampaignLabels.names[i] = nullptr;
    }
    gCampaignLabels.count = 0;
}

// Returns -1 both for an unknown word and at the end of the script; gHadToken tells which.
int ReadCampaignKeyword() {
    const char* t = ReadToken();
    if (!t) return -1;
    for (int i = 0; i < kCampaignKeywordCount; i++)
        if (strcasecmp(t, kCampaignKeywords[i]) == 0) return i;
    return -1;
}

// Ignores case and returns the first match, which is the block's number in the image.
int ReadCampaignLabel() {
    const char* t = ReadToken();
    if (!t) return -1;
    for (int i = 0; i < gCampaignLabels.count; i++)
        if (strcasecmp(t, gCampaignLabels.names[i]) == 0) return i;
    return -1;
}

// The first pass. It looks only at the first word of each line, collects the label after each
// begin_campaign and skips the rest; other mistakes are left to the second pass.
bool ParseAllCampaignBlocks() {
    DebugLog("ParseAllCampaignBlocks \n");
    FreeCampaignLabels();
    gParseCursor = gParseBuffer;
    while (!gFailed) {
        const char* t = ReadToken();
        if (!t) break;
        // Must be saved before ArgumentOnLine and the label: each ReadToken resets the flag.
        bool lineEnded = gParseEndOfLine != 0;
        if (std::strcmp(t, kCampaignKeywords[CK_BEGIN_CAMPAIGN]) == 0) {
            const int line = TokenLine();
            if (!ArgumentOnLine()) {
                DebugLog("did not get block \n");
                Refuse(line, "begin_campaign needs a block label on its line");
                break;
            }
            const char* label = ReadToken();
            lineEnded = gParseEndOfLine != 0;
            // Tested before the copy is made, so gLabelLines and the name array are never written
            // past kCampaignBlockMax.
            if (gCampaignLabels.count >= kCampaignBlockMax) {
                Refuse(line, "block \"%s\" is one too many: a campaign holds %d blocks", label, kCampaignBlockMax);
                break;
            }
            const size_t n = std::strlen(label);
            // The label needs its own copy because it must outlast the reading of later tokens.
            char* copy = static_cast<char*>(std::malloc(n + 1));
            if (!copy) {
                DebugLog("error in malloc \n");
                Refuse(line, "out of memory");
                break;
            }
            std::memcpy(copy, label, n + 1);
            gLabelLines[gCampaignLabels.count] = line;
            gCampaignLabels.names[gCampaignLabels.count++] = copy;
        }
        // Skips only when the last token did not end its line; otherwise the whole next line would
        // be lost, perhaps with a begin_campaign on it.
        if (!lineEnded && !SkipLine()) break;
    }
    if (gFailed) return false;
    // Compares each pair without regard to case, as the lookup does. With labels "A" and "a" a
    // lookup would find only the first, and the second block could never be reached.
    for (int i = 0; i < gCampaignLabels.count; i++)
        for (int j = i + 1; j < gCampaignLabels.count; j++)
            if (strcasecmp(gCampaignLabels.names[i], gCampaignLabels.names[j]) == 0) {
                DebugMessageBox("Fatal Error in Script token %s[%d] = token %s[%d] \n", gCampaignLabels.names[i], i,
                                gCampaignLabels.names[j], j);
                // Reports the line of the later label and mentions the earlier one in the text.
                Refuse(gLabelLines[j], "block label \"%s\" is used twice (first on line %d)", gCampaignLabels.names[j],
                       gLabelLines[i]);
                return false;
            }
    for (int i = 0; i < gCampaignLabels.count; i++) DebugLog("campaign block %d = %s \n", i, gCampaignLabels.names[i]);
    return true;
}

// Handles one statement outside the blocks in the second pass. For begin_campaign the call to
// ParseCampaignBlock reads on through the matching end_campaign.
void ParseCampaignStatement() {
    const int keyword = ReadCampaignKeyword();
    // No token means only blanks or punctuation were left in the script, which is a normal end.
    if (!gHadToken) return;
    const int line = TokenLine();
    int64_t v = 0;
    switch (keyword) {
        case -1: Refuse(line, "unknown keyword \"%s\"", gParseToken); return;
        case CK_START_PRESTIGE:
            DebugLog("In ParseCampaignStartPrestige ");
            // The limit is that of the 16-bit field, so 40000 is refused and not stored as -25536.
            if (!ReadNumberArgument(keyword, INT16_MAX, &v)) {
                DebugLog(" fail \n");
                return;
            }
            gCampaignImage.startPrestige = int16_t(v);
            return;
        case CK_GENERIC_WIN_CINE:
            if (!ReadFileArgument(keyword, gCampaignImage.genericWinMovie, kCampaignNameSize)) {
                DebugLog("Failed to get genericWinCine \n");
                return;
            }
            DebugLog("genericWinCine = %s \n", gCampaignImage.genericWinMovie);
            return;
        case CK_GENERIC_LOSS_CINE:
            if (!ReadFileArgument(keyword, gCampaignImage.genericLossMovie, kCampaignNameSize)) {
                DebugLog("Failed to get genericLossCine \n");
                return;
            }
            DebugLog("genericLossCine = %s \n", gCampaignImage.genericLossMovie);
            return;
        case CK_DESCRIPTION:
            if (!ReadFileArgument(keyword, gCampaignImage.description, kCampaignDescriptionSize)) {
                DebugLog("Failed to get campaignDescFName \n");
                return;
            }
            DebugLog("campaignDescFName = %s \n", gCampaignImage.description);
            return;
        case CK_BEGIN_CAMPAIGN: ParseCampaignBlock(); return;
        default:
            DebugLog("error we parsed token %s \n", gParseToken);
            Refuse(line, "\"%s\" belongs inside a block (begin_campaign ... end_campaign)", gParseToken);
            return;
    }
}

// Fills one block, entered just after the begin_campaign token was read. Statements may come in
// any order, apart from the rules for if, else and game over, and the loop ends at end_campaign,
// at a refusal or at the end of the script.
void ParseCampaignBlock() {
    DebugLog("In ParseCampaignBlock \n");
    const int blockLine = TokenLine();
    const int ix = ReadCampaignLabel();
    // The first pass sees a begin_campaign only as the first word of a line. Comparing the line
    // catches one placed after another statement, which would otherwise fill the wrong block or
    // fill one twice.
    if (ix < 0 || gBlockParsed[ix] || gLabelLines[ix] != blockLine) {
        Refuse(blockLine, "begin_campaign must open its own line with the block's label");
        return;
    }
    const char* label = gCampaignLabels.names[ix];
    CampaignBlock& block = gCampaignImage.blocks[ix];
    // The open outcome, 0 to 3, or -1 between outcomes.
    int outcome = -1;
    // How many branch entries the open outcome has used; game_over_won and game_over_lost do not
    // count.
    int branchCount = 0;
    // The keyword of the statement before, which ties an if to its branch and an else to its if.
    int previous = -1;
    bool outcomeSeen[kCampaignOutcomeCount] = {};
    bool gameOver = false;
    while (!gFailed) {
        const int keyword = ReadCampaignKeyword();
        // The script ended inside the block. The message gives the line of begin_campaign, as that
        // is the block left open.
        if (!gHadToken) {
            Refuse(blockLine, "block \"%s\" has no end_campaign", label);
            return;
        }
        const int line = TokenLine();
        int64_t v = 0;
        const bool outcomeOnly = keyword == CK_REWARD || keyword == CK_BRANCH || keyword == CK_IF ||
                                 keyword == CK_ELSE || keyword == CK_GAME_OVER_WON || keyword == CK_GAME_OVER_LOST ||
                                 keyword == CK_VICTORY_CINE || keyword == CK_VICTORY_TEXT ||
                                 keyword == CK_VICTORY_VOICE;
        // This guard is what lets the cases below use out and entries without a null test: those
        // keywords get no further while no outcome is open.
        if (outcomeOnly && outcome < 0) {
            Refuse(line, "%s belongs inside an outcome (brilliant_victory, victory, minor_victory or lost ... end)",
                   KeywordName(keyword));
            return;
        }
        CampaignOutcome* out = outcome >= 0 ? &block.outcomes[outcome] : nullptr;
        CampaignBranchEntry* entries = outcome >= 0 ? block.branches[outcome] : nullptr;
        switch (keyword) {
            case -1: Refuse(line, "unknown keyword \"%s\"", gParseToken); return;
            case CK_START_PRESTIGE:
            case CK_GENERIC_WIN_CINE:
            case CK_GENERIC_LOSS_CINE:
            case CK_DESCRIPTION: Refuse(line, "%s belongs outside the blocks", KeywordName(keyword)); return;
            case CK_BEGIN_CAMPAIGN:
                DebugLog("*** ERROR : GOT ANOTHER BEGIN_CAMPAIGN *** \n");
                Refuse(line, "begin_campaign inside block \"%s\", whose end_campaign is missing", label);
                return;
            case CK_END_CAMPAIGN:
                DebugLog("End Campaign Block \n");
                if (outcome >= 0) {
                    Refuse(line, "end_campaign while %s of block \"%s\" is open (its end is missing)",
                           kOutcomeNames[outcome], label);
                    return;
                }
                // Tested only at the end because the scenario line may stand anywhere in the
                // block.
                if (!block.scenario[0]) {
                    Refuse(blockLine, "block \"%s\" names no scenario", label);
                    return;
                }
                gBlockParsed[ix] = true;
                return;
            case CK_SCENARIO: ReadFileArgument(keyword, block.scenario, kCampaignNameSize); break;
            case CK_OPEN_CINE: ReadFileArgument(keyword, block.openMovie, kCampaignNameSize); break;
            case CK_OPEN_TEXT: ReadFileArgument(keyword, block.openText, kCampaignNameSize); break;
            case CK_OPEN_VOICE: ReadFileArgument(keyword, block.openVoice, kCampaignNameSize); break;
            case CK_PRESTIGE_MOD:
                if (!ReadNumberArgument(keyword, INT32_MAX, &v))
                    DebugLog("Failed to get prestige mod\n");
                else
                    block.prestigeMod = int32_t(v);
                break;
            case CK_PRESTIGE_CAP:
                if (!ReadNumberArgument(keyword, INT32_MAX, &v))
                    DebugLog("Failed to get prestige cap\n");
                else
                    block.prestigeCap = int32_t(v);
                break;
            case CK_BRILLIANT_VICTORY:
            case CK_VICTORY:
            case CK_MINOR_VICTORY:
            case CK_LOST:
                if (outcome >= 0) {
                    DebugLog("*** ERROR : GOT A VICTORY CONDITION BEFORE ENDING PREVIOUS CONDITION \n");
                    Refuse(line, "%s before the end of %s", KeywordName(keyword), kOutcomeNames[outcome]);
                    return;
                }
                // Works because the four outcome keywords are neighbours in the table: lost is 10
                // and brilliant_victory 7, which gives outcome 3.
                outcome = keyword - CK_BRILLIANT_VICTORY;
                if (outcomeSeen[outcome]) {
                    Refuse(line, "%s is given twice in block \"%s\"", KeywordName(keyword), label);
                    return;
                }
                outcomeSeen[outcome] = true;
                // Branch entries and the game-over mark belong to one outcome, so both start
                // afresh here.
                branchCount = 0;
                gameOver = false;
                DebugLog("victory condiion = %d \n", outcome);
                break;
            case CK_END:
                if (outcome < 0) {
                    DebugLog("*** ERROR : WE GOT AN UNEXPECTED END \n");
                    Refuse(line, "end without an open outcome");
                    return;
                }
                DebugLog("End victory condition \n");
                // Closes only the outcome; the block stays open for more outcomes or block
                // statements.
                outcome = -1;
                break;
            case CK_REWARD:
                if (ReadNumberArgument(keyword, INT16_MAX, &v)) {
                    out->reward = int16_t(v);
                    DebugLog("THE PARSED REWARD IS %d \n", int(v));
                }
                break;
            case CK_VICTORY_CINE: ReadFileArgument(keyword, out->movie, kCampaignNameSize); break;
            case CK_VICTORY_TEXT: ReadFileArgument(keyword, out->text, kCampaignNameSize); break;
            case CK_VICTORY_VOICE: ReadFileArgument(keyword, out->voice, kCampaignNameSize); break;
            case CK_GAME_OVER_WON:
            case CK_GAME_OVER_LOST:
                // The end takes the first branch's place, as the brancher reads it first.
                entries[0].target = keyword == CK_GAME_OVER_WON ? kCampaignWon : kCampaignLost;
                // A movie name is required on the line. If it is missing the compile is refused,
                // so the target already written is discarded with the image.
                ReadFileArgument(keyword, out->gameOverMovie, kCampaignNameSize);
                gameOver = true;
                break;
            case CK_BRANCH: {
                const int target = ReadLabelArgument(keyword);
                if (target < 0) break;
                // The image starts as zeros, so a stored 0 could not be told from an unused entry.
                if (target == 0) {
                    Refuse(line,
                           "branch to \"%s\", the first block, cannot be stored (0 ends the branches; an outcome "
                           "without a branch goes back to the first block)",
                           gCampaignLabels.names[0]);
                    break;
                }
                // With no branch stored yet, the next one would go into entry 0, where the
                // game-over mark is. If a branch came before the game over, the count is already 1
                // and the next goes into entry 1.
                if (gameOver && branchCount == 0) {
                    Refuse(line, "branch after %s in %s of block \"%s\" would replace the campaign's end",
                           entries[0].target == kCampaignWon ? "game_over_won" : "game_over_lost",
                           kOutcomeNames[outcome], label);
                    break;
                }
                if (branchCount >= kCampaignBranchMax) {
                    Refuse(line, "more than %d branches in %s of block \"%s\"", kCampaignBranchMax,
                           kOutcomeNames[outcome], label);
                    break;
                }
                entries[branchCount++].target = int16_t(target);
                break;
            }
            case CK_IF: {
                // A branch as the statement before also proves that branchCount is at least 1,
                // since a refused branch ends the loop. The index branchCount - 1 is therefore
                // valid.
                if (previous != CK_BRANCH) {
                    Refuse(line, "if must follow a branch");
                    break;
                }
                const int ifBlock = ReadLabelArgument(keyword);
                if (ifBlock >= 0) entries[branchCount - 1].ifBlock = int16_t(ifBlock);
                break;
            }
            case CK_ELSE: {
                // The count has not changed since the branch, so "branch b", "if c", "else d" fill
                // a single entry with target b, ifBlock c and elseBlock d.
                if (previous != CK_IF) {
                    DebugLog("cannot find label in else \n");
                    Refuse(line, "else must follow an if");
                    break;
                }
                const int elseBlock = ReadLabelArgument(keyword);
                if (elseBlock >= 0) entries[branchCount - 1].elseBlock = int16_t(elseBlock);
                break;
            }
            default: break;
        }
        previous = keyword;
    }
}

// Needs the script in the parse buffer and a cleared gCampaignImage, since only the fields the
// script names are written. False means a refusal, with the reason in gLastError.
bool ParseCampaignScript() {
    gFailed = false;
    std::memset(gBlockParsed, 0, sizeof gBlockParsed);
    bool ok = ParseAllCampaignBlocks();
    // Sets gFailed, so the second pass below is skipped and the result is false.
    if (ok && gCampaignLabels.count == 0) Refuse(1, "the script has no block (begin_campaign label ... end_campaign)");
    if (ok && !gFailed) {
        gCampaignImage.blockCount = int16_t(gCampaignLabels.count);
        // Goes back to the start: the first pass has used up the buffer, and the second reads it
        // again with the labels known.
        gParseCursor = gParseBuffer;
        while (!gFailed && gParseCursor && gParseCursor < gParseEnd) ParseCampaignStatement();
    }
    // Runs after success and refusal alike, so the label copies do not outlive the compile.
    FreeCampaignLabels();
    return ok && !gFailed;
}

// Stops at the first fault and describes it in why, which may be null when only the verdict is
// wanted.
bool CheckCampaignImage(const void* data, size_t size, std::string* why) {
    if (!data || size != kCampaignImageSize) {
        if (why) *why = "it is " + std::to_string(size) + " bytes, not " + std::to_string(kCampaignImageSize);
        return false;
    }
    CampaignImage image;
    // Works on an aligned copy, because data may be any byte address. sizeof image must equal
    // kCampaignImageSize, or this would read a different length from the one just tested.
    std::memcpy(&image, data, sizeof image);
    const int count = image.blockCount;
    // Must come before the loops, which use count as their bound into image.blocks.
    if (count < 1 || count > kCampaignBlockMax) {
        if (why) *why = "block count " + std::to_string(count) + " is not 1.." + std::to_string(kCampaignBlockMax);
        return false;
    }
    if (!CheckName(image.genericWinMovie, kCampaignNameSize, "generic win movie", -1, false, why) ||
        !CheckName(image.genericLossMovie, kCampaignNameSize, "generic loss movie", -1, false, why) ||
        !CheckName(image.description, kCampaignDescriptionSize, "description", -1, false, why))
        return false;
    // With 3 blocks the indexes 0, 1 and 2 pass, and 3 or any negative number fails.
    auto inBlocks = [count](int v) { return v >= 0 && v < count; };
    // Only blocks below the count are checked; what lies in the unused ones is not looked at.
    for (int b = 0; b < count; b++) {
        const CampaignBlock& block = image.blocks[b];
        if (!CheckName(block.scenario, kCampaignNameSize, "scenario", b, true, why) ||
            !CheckName(block.openMovie, kCampaignNameSize, "opening movie", b, false, why) ||
            !CheckName(block.openVoice, kCampaignNameSize, "opening voice", b, false, why) ||
            !CheckName(block.openText, kCampaignNameSize, "opening text", b, false, why))
            return false;
        for (int o = 0; o < kCampaignOutcomeCount; o++) {
            const CampaignOutcome& out = block.outcomes[o];
            const std::string what = std::string(kOutcomeNames[o]) + " ";
            if (!CheckName(out.movie, kCampaignNameSize, (what + "movie").c_str(), b, false, why) ||
                !CheckName(out.voice, kCampaignNameSize, (what + "voice").c_str(), b, false, why) ||
                !CheckName(out.text, kCampaignNameSize, (what + "text").c_str(), b, false, why) ||
                !CheckName(out.gameOverMovie, kCampaignNameSize, (what + "game-over movie").c_str(), b, false, why))
                return false;
            // Unused entries are checked too. They hold 0, which passes because there is at least
            // one block.
            for (int e = 0; e < kCampaignBranchMax; e++) {
                const CampaignBranchEntry& entry = block.branches[o][e];
                // Only a target may hold the won or lost mark; the if and else fields must name a
                // real block.
                const bool targetOk =
                    inBlocks(entry.target) || entry.target == kCampaignWon || entry.target == kCampaignLost;
                if (!targetOk || !inBlocks(entry.ifBlock) || !inBlocks(entry.elseBlock)) {
                    // Names the first bad value in the order target, if, else. Branches are
                    // counted from 1 in the text, blocks from 0.
                    if (why)
                        *why = "block " + std::to_string(b) + ": branch " + std::to_string(e + 1) + " of " +
                               kOutcomeNames[o] + " names block " +
                               std::to_string(!targetOk                  ? entry.target
                                              : !inBlocks(entry.ifBlock) ? entry.ifBlock
                                                                         : entry.elseBlock) +
                               ", beyond the " + std::to_string(count) + " blocks";
                    return false;
                }
            }
        }
    }
    return true;
}

// The current image is overwritten only after the whole check has passed, so a refused image
// leaves the running campaign as it was.
bool LoadCampaignImage(const void* data, size_t size) {
    std::string why;
    if (!CheckCampaignImage(data, size, &why)) {
        SetError("campaign refused: " + why);
        return false;
    }
    std::memcpy(&gCampaignImage, data, sizeof gCampaignImage);
    gLastError.clear();
    return true;
}

bool LoadCampaignFile(const char* path) {
    // The platform opens the name case-insensitively, so "X.CAM" finds "x.cam".
    FileHandle f = path ? OpenFileReadWrite(path) : nullptr;
    if (!f) {
        DebugLog("could not load %s scenario file \n", path ? path : "");
        SetError(std::string("cannot open campaign ") + (path ? path : ""));
        return false;
    }
    const int64_t size = PlatFileSize(f);
    // A wrong size is refused before anything is read, and the message gives both sizes.
    if (size != int64_t(kCampaignImageSize)) {
        CloseFile(f);
        SetError(std::string("campaign ") + path + " refused: it is " + std::to_string(size) + " bytes, not " +
                 std::to_string(kCampaignImageSize));
        return false;
    }
    std::vector<uint8_t> bytes(kCampaignImageSize);
    const int64_t got = PlatRead(f, bytes.data(), bytes.size());
    // Closed before the result is judged, so a short read and a refused image need no closing of
    // their own.
    CloseFile(f);
    if (got != int64_t(bytes.size())) {
        SetError(std::string("campaign ") + path + " could not be read whole");
        return false;
    }
    std::string why;
    if (!CheckCampaignImage(bytes.data(), bytes.size(), &why)) {
        SetError(std::string("campaign ") + path + " refused: " + why);
        return false;
    }
    std::memcpy(&gCampaignImage, bytes.data(), sizeof gCampaignImage);
    gLastError.clear();
    return true;
}

bool LoadCampaignByName(const char* name) {
    // The empty name is tested here because IsPlainCampaignFileName accepts it. The limit of 200
    // leaves 59 of the 260 path bytes, after the terminator, for what MakeScenarioPath adds.
    if (!name || !name[0] || std::strlen(name) > 200 || !IsPlainCampaignFileName(name)) {
        SetError(std::string("campaign name \"") + (name ? name : "") + "\" is not a plain file name");
        return false;
    }
    char path[260];
    MakeScenarioPath(name, path);
    return LoadCampaignFile(path);
}

// The image is checked before the file is created, so one that the loader would refuse never
// replaces an existing file.
bool SaveCampaignImageTo(const char* path) {
    std::string why;
    if (!CheckCampaignImage(&gCampaignImage, sizeof gCampaignImage, &why)) {
        SetError("campaign image not written: " + why);
        return false;
    }
    FileHandle f = path ? PlatOpen(path, PlatOpenMode::Create) : nullptr;
    if (!f) {
        SetError(std::string("cannot create campaign ") + (path ? path : ""));
        return false;
    }
    if (!PlatWrite(f, &gCampaignImage, sizeof gCampaignImage)) {
        // Takes the place of PlatClose after a failed write; the handle must not be used after
        // either.
        PlatAbandon(f);
        SetError(std::string("cannot write campaign ") + path);
        return false;
    }
    // A failed close counts as a failed write, since some write errors only show up then.
    if (!PlatClose(f)) {
        SetError(std::string("cannot write campaign ") + path);
        return false;
    }
    gLastError.clear();
    return true;
}

bool SaveCampaignImage() {
    DebugLog("in save file dialog \n");
    char path[260] = "";
    // A dismissed dialog returns false and leaves gLastError alone; only a missing dialog is
    // reported as an error. The screen is redrawn either way.
    if (!gCampaignFileDialog || !gCampaignFileDialog(kCampaignImageDialogKind, path, sizeof path)) {
        if (!gCampaignFileDialog) SetError("no file dialog to name the campaign image with");
        RedrawAll(true);
        return false;
    }
    const bool ok = SaveCampaignImageTo(path);
    RedrawAll(true);
    return ok;
}

// On success the text stays in the parse buffer, and the caller must release it with FreeParseFile
// after compiling.
bool ReadCampaignScript(const char* path) {
    if (ReadParseFile(path)) return true;
    SetError(std::string("cannot read campaign script ") + (path ? path : "") +
             (path && PlatFileExists(path) ? " (empty or unreadable)" : " (not found)"));
    return false;
}

namespace {
// Parses the script in the parse buffer into a cleared image; a refusal puts the old image back.
bool CompileParseBuffer() {
    const CampaignImage before = gCampaignImage;
    // Zeros are the defaults a script relies on: empty names, no reward and unused branch entries.
    // Without this, parts of the previous campaign would show through wherever the script is
    // silent.
    std::memset(&gCampaignImage, 0, sizeof gCampaignImage);
    gLastError.clear();
    const bool ok = ParseCampaignScript();
    if (!ok) {
        // Makes sure a failed compile has a reason to show, even if no refusal text was recorded.
        if (gLastError.empty()) SetError("campaign script refused");
        gCampaignImage = before;
    }
    return ok;
}
}  // namespace

// Leaves the result in gCampaignImage and writes no file.
bool CompileCampaignText(const char* text, size_t length) {
    if (!SetParseText(text, length)) {
        SetError("campaign script is empty");
        return false;
    }
    const bool ok = CompileParseBuffer();
    FreeParseFile();
    return ok;
}

// False can also mean that the compile worked but the save failed; gCampaignImage then holds the
// new campaign.
bool CompileCampaignScriptFile(const char* scriptPath, const char* imagePath) {
    if (!ReadCampaignScript(scriptPath)) {
        DebugLog("failed to load campaign script \n");
        return false;
    }
    const bool ok = CompileParseBuffer();
    FreeParseFile();
    return ok && SaveCampaignImageTo(imagePath);
}

// Asks twice through the dialog: first for the script, then, only if it compiled, for the image
// file.
bool CompileCampaignScript() {
    StopMusicAndVoice();
    char path[260] = "";
    if (!gCampaignFileDialog) {
        SetError("no file dialog to choose the campaign script with");
        return false;
    }
    // Choosing no script is not an error, so no message is set and the current image stays.
    if (!gCampaignFileDialog(kCampaignScriptDialogKind, path, sizeof path)) return false;
    if (!ReadCampaignScript(path)) {
        DebugLog("failed to load campaign script \n");
        return false;
    }
    const bool ok = CompileParseBuffer();
    FreeParseFile();
    return ok && SaveCampaignImage();
}
