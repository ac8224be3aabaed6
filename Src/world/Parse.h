// The equipment text import (35 tab-separated columns a line) and the small tokenizer it shares with the compilers.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kParseTokenSize = 1500;

// The text being read: one heap block, a cursor and its end.
extern char* gParseBuffer;
extern const char* gParseCursor;
extern const char* gParseEnd;
extern uint8_t gParseEndOfLine;
extern char gParseToken[kParseTokenSize];
// The record the current line fills, and the highest index met since the program started.
extern int gEquipIx;
extern int gEquipIxHighest;

// Reads a whole file into the parse buffer; false (traced) when it cannot, the old buffer released either way.
bool ReadParseFile(const char* path);
// Puts a copy of a text into the parse buffer (for the compilers and tests).
bool SetParseText(const char* text, size_t length);
void FreeParseFile();

void SkipToAlnum();
// The next token up to a TAB, CR, LF or the extra delimiter, or null when none is left.
const char* NextToken(bool lowerCase, char extraDelimiter);
bool NextTokenInt(int* out, char extraDelimiter);
// Past the end of the current line; false when the text ends first.
bool SkipLine();

// One line into its record; false when the line was refused (traced with its line number).
bool ParseEquipmentLine();
// Every line of the buffer; answers how many were imported.
int ParseEquipmentLines();
// Reads, parses and merges a text file into the table; the record and name counts never shrink.
bool ImportEquipmentFile(const char* path, int* imported);
// The country and class codes of the import.
int FindCountryCode(const char* code);
int FindClassCode(const char* code);
