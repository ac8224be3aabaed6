// Text areas: numbered string tables read from the language's text files.
#pragma once

#include <cstdint>

constexpr int kTextAreaCount = 7;
constexpr int kTextSlots = 1000;
enum : int {
    TEXT_UNITNAMES = 1,
    TEXT_GUI = 2,
    TEXT_LEADERS = 3,
    TEXT_MISC = 4,
    TEXT_SCENARIO = 5,
};

struct TextArea {
    char* slots[kTextSlots];
};
extern TextArea gTextAreas[kTextAreaCount];

// 9 English (".txt"), 7 German (".deu"), 12 French (".fra").
extern int32_t gLanguage;

extern char* gEquipmentNames[1000];
extern int16_t gEquipmentNameCount;
extern char* gDescriptionTitle;
extern char* gDescriptionBody;
extern char gScenarioDescText[501];
extern char gScratchText[512];

void MakeLanguageFileName(const char* name, char* out);
bool InitGlobalText();
// The interface text file the last InitGlobalText stopped at ("" when it read them all).
const char* GlobalTextFailure();
bool LoadEquipmentNames(const char* path);
bool SaveEquipmentNames(const char* path);
bool LoadScenarioText(const char* path);
bool SaveScenarioText(const char* path);
bool LoadDescriptionText(const char* name);
bool ReadFirstTextLine(const char* name, char* out);
bool WriteDescriptionFile(const char* path);
int AllocTextSlot(int area, int size);
void FreeTextSlot(int area, int index);
void FreeAllText();
void FreeScenarioText();
int CountTextStrings(int area);

// Parses a text image into an area from index 0 (stops at 1000 strings); false when a string could not be stored.
bool ParseTextInto(char** slots, int capacity, const uint8_t* data, int32_t size, int* count);
// The text at area and index, or "" when there is none.
const char* GetText(int area, int index);
// Whether a byte counts as a text character (printable ASCII and the Latin-1 letters the languages use).
bool IsTextChar(uint8_t c);
