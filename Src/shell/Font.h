// Fonts, text drawing, the fixed text boxes and the hover help.
#pragma once

#include <cstdint>
#include <vector>

#include "shell/Raster.h"
#include "shell/Shape.h"

#pragma pack(push, 1)
struct FontHeader {
    uint8_t reserved[8];
    uint32_t height;
    uint32_t reserved2;
    uint32_t offsets[256];  // from the start of the file
};
#pragma pack(pop)
static_assert(sizeof(FontHeader) == 1040);

extern uint8_t* gLoadedFont;
extern const uint8_t* gCurrentFont;
extern uint8_t gTextColourMap[256];
extern uint8_t gTextColour;
extern char gTextBuffer[1504];
extern RasterPane gTextPane;

bool LoadFont();
void FreeFont();
void SelectFont(const uint8_t* font);
void SetTextColour(uint8_t colour);
// Whether an image is a whole font: header, every glyph inside the file, sane sizes.
bool CheckFontImage(const uint8_t* data, int32_t size);
// The font writer; glyph pixels are width x height bytes, 0 ink and 1 background. Equal glyphs share bytes.
struct FontGlyph {
    int32_t width;
    std::vector<uint8_t> pixels;
};
std::vector<uint8_t> EncodeFontFile(int32_t height, const std::vector<FontGlyph>& glyphs);

int GetTextWidth(const char* text);
void GetTextExtent(const char* text, int* width, int* height);
int CountWrappedLines(const char* text, const RasterPane* pane);

int DrawTextLines(int x, int y, const uint8_t* colourMap, const char* text, const RasterPane* pane);
void PrintTextAt(int x, int y, const RasterPane* pane, const char* format, ...) __attribute__((format(printf, 4, 5)));
void PrintTextCentred(int x0, int y0, int x1, int y1, const RasterPane* pane, const char* format, ...)
    __attribute__((format(printf, 6, 7)));
int DrawWrappedText(int firstLine, const uint8_t* colourMap, const char* text, const RasterPane* pane, bool caret);
void FillScreenRect(int x0, int y0, int x1, int y1, uint8_t colour);

struct TextBox {
    int16_t x1, y1, x2, y2;  // inclusive; negative disables the box
    int16_t background;      // button-shape number of the panel behind it, -1 none
    uint8_t group;
    int32_t style;
};
enum : int32_t { TEXT_LEFT = 0, TEXT_CENTRE = 1, TEXT_RIGHT = 2, TEXT_WRAP = 3 };
constexpr int kTextBoxCount = 295;
extern TextBox gTextBoxes[kTextBoxCount];

void PrintTextBox(int box, uint8_t shadowColour, uint8_t colour, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
void PrintTextBoxOn(const RasterPane* pane, int box, uint8_t shadowColour, uint8_t colour, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
void RepaintTextBox(int box);
// The sheet, frame and position (relative to the box's corner) of a box's panel; null when there is none.
const ShapeSheet* GetTextBoxBackground(int box, int* frame, int* x, int* y);
void LoadScratchTextBox(int box);
void PrintTextBoxWithCaret(int box, const char* text);
void DrawWrappedTextWithCaret(int firstLine, const uint8_t* colourMap, const char* text, const RasterPane* pane);

struct HelpText {
    uint8_t inUse;
    int16_t x, y;
    int16_t width, height;
    char text[128];
};
extern HelpText gHelpTexts[10];
void ShowHelpText(int x, int y, int slot, const char* format, ...) __attribute__((format(printf, 4, 5)));
int AllocHelpTextSlot();
void HideHelpText();
void EmptyTextHook();

// From the modules built with the cursor, the map view and the text entry.
void RenderHelpText();
extern uint8_t gFullScreenMap;
extern int16_t gTextEntryCaret;
