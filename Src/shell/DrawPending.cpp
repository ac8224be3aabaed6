// Placeholders for the drawing layer until it lands; each goes as its real module is written.
#include <cstring>

#include "shell/Button.h"
#include "shell/Draw.h"
#include "shell/Font.h"
#include "shell/Palette.h"
#include "shell/Shape.h"
#include "platform/Banned.h"

// Holds the shared drawing state at idle values and answers the drawing calls without putting a
// pixel on screen. Loading calls and PresentDirty report success, while LockMainBuffer reports
// failure, so a caller that tests the lock skips its drawing.
uint8_t gDirtyAll = 0;
int16_t gPageScroll[4] = {-1, -1, -1, -1};
int16_t gFlipPage = 0;
int32_t gFlipCount = 0;
uint8_t gMainBufferLocked = 0;
DdPaletteEntry gGamePalette[256];

bool LockMainBuffer() { return false; }
void UnlockMainBuffer() {}
void AddDirtyRect(int32_t, int32_t, int32_t, int32_t) {}
void ClearDirtyRects() { gDirtyAll = 0; }
void FlipSurface() {}
bool PresentDirty(bool) { return true; }
void FlipToGdi() {}
void RedrawScreen() {}
void UpdateScreen() {}
bool LoadGamePalette() { return true; }
bool InitPalette() { return true; }
bool LoadFont() { return true; }
void FreeFont() {}
void EmptyTextHook() {}
void HideHelpText() {}
void RepaintTextBox(int) {}
void RunButtonAnimations() {}
void SetHighlightedButton(int) {}
int32_t GetShapeCount(const uint8_t* file, int32_t size) {
    if (!file || size < 8) return 0;
    int32_t n;
    // Copied bytewise because file + 4 need not be aligned; the size test above guarantees these
    // bytes.
    std::memcpy(&n, file + 4, 4);
    return n;
}
