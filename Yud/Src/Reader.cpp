/*
 * Reads bracketed lines from a text file and uses them to look up error messages. YudReaderOpen
 * comes first, then each YudReaderNextLine replaces the line that YudReaderKey, YudReaderValue and
 * YudReaderNumber pick apart, and YudReaderClose frees everything. YudGetErrorText runs that whole
 * sequence on the error text file and copies its result to a static buffer, which YudShowErrorText
 * displays. The fatal exits at the end use only the banner and the error record.
 */
#include "yud/Reader.h"

#include <strings.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/Window.h"
#include "yud/Error.h"

#include "platform/Banned.h"

namespace {
// A pointer, so sizeof would give the pointer's size; YudGetErrorText repeats the text as a
// literal to size its buffer, and both must keep the same length.
constexpr const char* kBanner = "Yud 4.1.0.A 06/19/97";
constexpr int32_t kNoNumber = -666;
constexpr size_t kCaptionSize = 128;
constexpr size_t kMessageSize = 600;

// Copies up to the buffer's room, always terminated.
void CopyText(char* to, int32_t size, const char* from, size_t length) {
    if (size <= 0) return;
    // `size` counts the terminator: a buffer of 32 keeps at most 31 characters.
    size_t n = length < static_cast<size_t>(size - 1) ? length : static_cast<size_t>(size - 1);
    std::memcpy(to, from, n);
    to[n] = '\0';
}

// The text of the bracket pair that opens at or after `from`: its start and length, or false.
bool BracketText(const char* from, const char** start, size_t* length) {
    const char* open = std::strchr(from, '[');
    if (open == nullptr) return false;
    const char* close = std::strchr(open + 1, ']');
    if (close == nullptr) return false;
    *start = open + 1;
    *length = static_cast<size_t>(close - open - 1);
    return true;
}

// Skips the rest of a comment: to the line's end (a carriage return or a new line) or the end of the file.
void SkipComment(std::FILE* file) {
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
        if (c == '\r' || c == '\n') return;
}
}  // namespace

int32_t YudReaderOpen(YudReader* reader, const char* path, int32_t lineSize, int32_t keySize, int32_t valueSize,
                      int32_t comment) {
    // The reader is overwritten without a look at its old contents, so one that is still open must
    // be closed first or its file and buffers leak.
    if (reader == nullptr) return 0;
    *reader = {};
    // A line needs room for at least "[" and the terminator; a key or value buffer of one byte can
    // still hold an empty string.
    if (path == nullptr || lineSize < 2 || keySize < 1 || valueSize < 1) return 0;
    reader->line = static_cast<char*>(std::calloc(static_cast<size_t>(lineSize), 1));
    reader->key = static_cast<char*>(std::calloc(static_cast<size_t>(keySize), 1));
    reader->value = static_cast<char*>(std::calloc(static_cast<size_t>(valueSize), 1));
    reader->file = reader->line && reader->key && reader->value ? std::fopen(path, "rb") : nullptr;
    if (reader->file == nullptr) {
        // Copes with a half-opened reader: the buffers not obtained are null, which free ignores.
        YudReaderClose(reader);
        return 0;
    }
    reader->lineSize = lineSize;
    reader->keySize = keySize;
    reader->valueSize = valueSize;
    reader->comment = comment;
    return 1;
}

int32_t YudReaderNextLine(YudReader* reader) {
    if (reader == nullptr || reader->file == nullptr) return 0;
    std::FILE* file = reader->file;
    reader->line[0] = '\0';
    // Text outside brackets is skipped, comments with it.
    int c = std::fgetc(file);
    // The bracket need not open the physical line: from "text [a] [b]" the stored line is "[a]
    // [b]". Brackets inside a comment are skipped with it.
    while (c != EOF && c != '[') {
        if (reader->comment != 0 && c == reader->comment) SkipComment(file);
        c = std::fgetc(file);
    }
    if (c == EOF) return 0;
    int32_t length = 0;
    bool commented = false;
    for (; c != EOF && c != '\n'; c = std::fgetc(file)) {
        // The comment character counts inside brackets too: with ";" the line "[a;b] [c]" is
        // stored as "[a", which then has no key.
        if (reader->comment != 0 && c == reader->comment) commented = true;
        // A line longer than the buffer keeps its start; the rest is read past.
        if (commented || c == '\r' || length >= reader->lineSize - 1) continue;
        reader->line[length++] = static_cast<char>(c);
    }
    reader->line[length] = '\0';
    // Counts the bracketed lines returned, not the lines of the file.
    ++reader->lineCount;
    return 1;
}

const char* YudReaderKey(YudReader* reader) {
    if (reader == nullptr || reader->line == nullptr) return nullptr;
    const char* start = nullptr;
    size_t length = 0;
    if (!BracketText(reader->line, &start, &length)) return nullptr;
    CopyText(reader->key, reader->keySize, start, length);
    // The cast matters: toupper is undefined for negative values other than EOF, which a plain
    // char above 127 may become.
    for (char* p = reader->key; *p != '\0'; ++p) *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    return reader->key;
}

const char* YudReaderValue(YudReader* reader) {
    if (reader == nullptr || reader->line == nullptr) return nullptr;
    const char* keyStart = nullptr;
    size_t keyLength = 0;
    if (!BracketText(reader->line, &keyStart, &keyLength)) return nullptr;
    const char* start = nullptr;
    size_t length = 0;
    // The search resumes just past the key's "]", at a place taken from the line and not from the
    // key buffer, so a key cut to keySize does not disturb the value. "[CR] [x]" gives "x", in its
    // own case.
    if (!BracketText(keyStart + keyLength + 1, &start, &length)) return nullptr;
    CopyText(reader->value, reader->valueSize, start, length);
    return reader->value;
}

int32_t YudReaderNumber(const YudReader* reader) {
    if (reader == nullptr || reader->line == nullptr) return kNoNumber;
    const char* p = reader->line;
    auto inRun = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == 'x' || c == 'X'; };
    while (*p != '\0' && !inRun(*p)) ++p;
    if (*p == '\0') return kNoNumber;
    // "0x1F" gives 31, and "0xFFFFFFFF" wraps to -1. Without the "0x" the base is fixed at 10, so
    // "010" is ten, not octal eight.
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) return static_cast<int32_t>(std::strtoul(p + 2, nullptr, 16));
    return static_cast<int32_t>(std::strtol(p, nullptr, 10));
}

int32_t YudReaderLineCount(const YudReader* reader) { return reader != nullptr ? reader->lineCount : 0; }

void YudReaderClose(YudReader* reader) {
    if (reader == nullptr) return;
    if (reader->file != nullptr) std::fclose(reader->file);
    std::free(reader->line);
    std::free(reader->key);
    std::free(reader->value);
    *reader = {};
}

// The result points to a static buffer that the next call overwrites. The file must begin with the
// language, "cr" and caption lines in that order; after them the numbers may come in any order.
const char* YudGetErrorText(int32_t number) {
    // The caption, and 128 characters further the banner and the message.
    static char text[kCaptionSize + sizeof "Yud 4.1.0.A 06/19/97\n\n" + kMessageSize];
    YudReader reader;
    if (YudReaderOpen(&reader, "yuderror.txt", 512, 32, 512, ';') == 0) return nullptr;
    const char* result = nullptr;
    char language[32] = "";
    char wanted[64];
    char marker = '\0';
    const char* key = nullptr;
    const char* value = nullptr;
    // Key and value point into the reader's buffers, which the next line reuses, so whatever is
    // needed later is copied out at once.
    auto next = [&]() {
        if (YudReaderNextLine(&reader) == 0) return false;
        key = YudReaderKey(&reader);
        value = YudReaderValue(&reader);
        return key != nullptr && value != nullptr;
    };
    // Runs once; each break leaves `result` null and still reaches YudReaderClose.
    do {
        if (!next() || strcasecmp(key, "language") != 0) break;
        std::snprintf(language, sizeof language, "%s", value);
        if (!next() || strcasecmp(key, "cr") != 0) break;
        marker = value[0];
        std::snprintf(wanted, sizeof wanted, "%s0", language);
        if (!next() || strcasecmp(key, wanted) != 0) break;
        std::snprintf(text, kCaptionSize, "%s", value);
        // With language "E", the caption's key is "E0" and error 12 is looked up as "E12". The
        // comparison ignores case because YudReaderKey upper-cases the key but the language keeps
        // its own.
        std::snprintf(wanted, sizeof wanted, "%s%d", language, number);
        bool found = false;
        // Reads lines directly instead of through next(), so a line without a key or value is
        // passed over and does not end the search.
        while (!found && YudReaderNextLine(&reader) != 0) {
            key = YudReaderKey(&reader);
            found = key != nullptr && strcasecmp(key, wanted) == 0;
        }
        if (!found || (value = YudReaderValue(&reader)) == nullptr) break;
        char* message = text + kCaptionSize;
        std::snprintf(message, sizeof text - kCaptionSize, "%s\n\n%s", kBanner, value);
        // Replaces the marker with line breaks, starting behind the banner and its two new lines.
        // An empty "cr" value leaves the marker at zero and the text unchanged.
        if (marker != '\0')
            for (char* p = message + std::strlen(kBanner) + 2; *p != '\0'; ++p)
                if (*p == marker) *p = '\n';
        result = text;
    } while (false);
    YudReaderClose(&reader);
    return result;
}

int32_t YudShowErrorText(int32_t number) {
    const char* text = YudGetErrorText(number);
    if (text == nullptr) return 0;
    // The buffer holds two strings: the message starts kCaptionSize bytes in, and the caption at
    // the front.
    PlatMessageBox(text + kCaptionSize, text, MB_OK);
    return 1;
}

void YudFatalError(const char* module, int32_t line, int32_t number) {
    // The console is left as it is: setting its mode would run an outside command.
    std::printf("%s Error, Module: %s Line: %ld Error Number: %ld)\n", kBanner, module != nullptr ? module : "",
                static_cast<long>(line), static_cast<long>(number));
    std::fflush(stdout);
    std::exit(number);
}

void YudFatalFromLastError() {
    const YudErrorRecord& record = YudGetLastError();
    YudFatalError(record.module, record.line, record.number);
}
