// Bracketed key/value lines ("[key] [value]"), the texts of the error numbers, and the fatal exit.
#pragma once

#include <cstdint>
#include <cstdio>

struct YudReader {
    std::FILE* file;
    char* line;
    char* key;
    char* value;
    int32_t lineSize;
    int32_t keySize;
    int32_t valueSize;
    int32_t comment;    // the comment character, 0 for none
    int32_t lineCount;  // lines read so far
};

// Opens the file and its three buffers; 0 on failure (nothing left open).
int32_t YudReaderOpen(YudReader* reader, const char* path, int32_t lineSize, int32_t keySize, int32_t valueSize,
                      int32_t comment);
// The next line that starts with "[" (comments dropped, other text skipped); 0 at the end of the file.
int32_t YudReaderNextLine(YudReader* reader);
// The text between the first "[" and the next "]", upper-cased; NULL when the line has none.
const char* YudReaderKey(YudReader* reader);
// The text of the bracket pair after the key; NULL when there is none.
const char* YudReaderValue(YudReader* reader);
// The first run of digits, "-", "x" or "X": hexadecimal after "0x", else decimal; -666 when none.
int32_t YudReaderNumber(const YudReader* reader);
int32_t YudReaderLineCount(const YudReader* reader);
void YudReaderClose(YudReader* reader);

// The text of an error number from "yuderror.txt": the caption, and 128 characters further the message behind
// the banner; NULL when the file or the number is missing or malformed.
const char* YudGetErrorText(int32_t number);
// Shows it in a message box with that caption; 0 when there is no text.
int32_t YudShowErrorText(int32_t number);
// Prints the error and ends the program with its number (nothing calls them).
[[noreturn]] void YudFatalError(const char* module, int32_t line, int32_t number);
[[noreturn]] void YudFatalFromLastError();
