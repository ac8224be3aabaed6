// Button records drawn from the one numbering of button pictures, their captions, flashes, presses and help.
#include "shell/Button.h"

#include "platform/Clock.h"
#include "shell/Cursor.h"
#include "shell/Draw.h"
#include "shell/Font.h"
#include "shell/Init.h"
#include "shell/State.h"
#include "shell/Text.h"
#include "platform/Banned.h"

// Turns hotspot records into pictures on the screen. A record's shape number is looked up in one
// range table, which yields a sheet, a frame in it and the offsets for the pressed and disabled
// looks; the record's flags then choose the offset and the caption colour. The offsets are shared
// globals that each successful lookup overwrites, so they must be read before the next one. One
// button can flash and one can animate at a time, and both move on only when RunButtonAnimations
// is called.
int16_t gButtonFrameNormal = 0, gButtonFramePressed = 0, gButtonFrameDisabled = 0;
int16_t gFlashButton = -1, gFlashStep = 0;
uint32_t gFlashTime = 0;
int16_t gAnimButton = -1, gAnimStep = 0, gAnimSteps = 0, gAnimDelta = 1;
uint32_t gAnimTime = 0;

namespace {
// The number minus base gives the normal frame, and pressed or disabled is added to that. Number
// 100 lies in 92 to 134, so it becomes frame 8, with 28 for pressed and 48 for disabled.
struct ButtonRange {
    int first, last;
    const ShapeSheet* sheet;
    int base, pressed, disabled;
};
// The first matching row wins, so the row for 137 must stay above 135 to 146. It gives 137 - 115 =
// 22, and 12 when pressed; the wider row would give frame 2.
const ButtonRange kButtonRanges[] = {
    {0, 91, &gMainButtonShapes, 0, 71, 142},
    {92, 134, &gPurchaseShapes, 92, 20, 40},
    // 137's normal look is frame 22: frame 2 is the French start picture.
    {137, 137, &gStartScreenShapes, 115, -10, 0},
    {135, 146, &gStartScreenShapes, 135, 10, 0},
    {147, 164, &gDossierShapes, 147, 0, 0},
    {165, 184, &gInspectShapes, 165, 0, 0},
    {185, 197, &gLoadSaveShapes, 185, 10, 20},
    {198, 222, &gForcesShapes, 198, 9, 18},
    {223, 232, &gScenarioShapes, 223, 9, 18},
    {233, 240, &gCampaignShapes, 234, 9, 18},
    {241, 259, &gMultiplayerShapes, 241, 9, 18},
    {260, 288, &gEditScenShapes, 260, 19, 38},
    {289, 290, &gCareerShapes, 289, 0, 0},
    {291, 292, &gNewEquipShapes, 291, 0, 0},
    {293, 293, &gHotkeyShapes, 293, 0, 0},
    {294, 314, &gViewUnitShapes, 294, 1, 1},
};

bool ValidIndex(int index) { return gHotspotList && index >= 0 && index <= gNumHotspots; }
}  // namespace

// A number that matches no row is left as it was, and so are the three offsets.
const ShapeSheet* GetButtonShapeSheet(int* number) {
    for (const ButtonRange& r : kButtonRanges) {
        if (*number < r.first || *number > r.last) continue;
        *number -= r.base;
        gButtonFrameNormal = 0;
        gButtonFramePressed = int16_t(r.pressed);
        gButtonFrameDisabled = int16_t(r.disabled);
        return r.sheet;
    }
    return nullptr;
}

void DrawButtonRecord(Hotspot* table, int index) {
    if (!table || index < 0) return;
    Hotspot& h = table[index];
    if (h.flags & HS_END) return;
    DrawLockGuard guard(DrawLock());
    uint8_t caption = 6;
    const ShapeSheet* sheet = nullptr;
    // Work on a copy, because the lookup rewrites the number and the record must keep its own.
    int frame = h.shape;
    int drawnWidth = 0;
    auto drawFrame = [&](int f) {
        DrawShapeFrame(&gScreenPane, sheet, f, h.x1, h.y1);
        int w, hh;
        GetFrameSize(f, sheet, &w, &hh);
        drawnWidth = w;
    };
    if (h.flags & HS_VISIBLE) {
        // The hook runs before the state flags are tested, so a flag it changes already counts in
        // this draw.
        if ((h.flags & HS_PRE_DRAW) && h.preDraw) h.preDraw(index);
        sheet = GetButtonShapeSheet(&frame);
        if (sheet) {
            if (h.flags & HS_DISABLED) {
                drawFrame(frame + gButtonFrameDisabled);
                caption = 11;
            } else if (h.flags & (HS_CHECKED | HS_PRESSED)) {
                drawFrame(frame + gButtonFramePressed);
                caption = 1;
            } else if ((h.flags & HS_CHAT_BLINK) && gGotChatMessage) {
                // Each draw shows one phase and flips the flag, so the blink goes as fast as the
                // button is redrawn.
                if (h.flags & HS_BLINK_PHASE) {
                    drawFrame(frame + gButtonFramePressed);
                    h.flags &= uint16_t(~HS_BLINK_PHASE);
                } else {
                    drawFrame(frame + gButtonFrameNormal);
                    h.flags |= HS_BLINK_PHASE;
                }
            } else {
                drawFrame(frame + gButtonFrameNormal);
            }
        }
    } else if (h.flags & HS_PLAIN) {
        sheet = GetButtonShapeSheet(&frame);
        if (sheet) drawFrame(frame);
    }
    // The overlay goes on top of the button's own picture. Each step lies 26 frames further on:
    // step 2 of shape 5 is 2 * 26 + 5 + 213 = 270.
    if ((h.flags & HS_ANIMATED) && gAnimButton == index && h.shape >= 0)
        DrawShapeFrame(&gScreenPane, &gMainButtonShapes, gAnimStep * 26 + h.shape + 213, h.x1, h.y1);
    if ((h.flags & HS_LABEL) && h.text >= 0) {
        const char* text = GetText(TEXT_GUI, h.text);
        if (text && *text) {
            SetTextColour(caption);
            // Beside a picture the caption starts 5 pixels to its right; without one it is
            // centred. With x1 100, x2 200 and a text 40 wide, x is 100 + 50 - 20 = 130.
            const int x = sheet ? h.x1 + drawnWidth + 5 : h.x1 + (h.x2 - h.x1) / 2 - GetTextWidth(text) / 2;
            const int y = h.y1 + (h.y2 - h.y1) / 2 - 3;
            PrintTextAt(x, y, &gScreenPane, "%s", text);
            SetTextColour(227);
        }
    }
    if ((h.flags & HS_POST_DRAW) && h.postDraw) h.postDraw(index);
}

void DrawButton(int index) {
    if (ValidIndex(index)) DrawButtonRecord(gHotspotList, index);
}

void DrawButtonTable(Hotspot* table) {
    if (!table) return;
    // The table must end with an HS_END record, as nothing else stops the loop.
    for (int i = 0; !(table[i].flags & HS_END); ++i)
        if (table[i].flags & (HS_VISIBLE | HS_PLAIN)) DrawButtonRecord(table, i);
}

void DrawCurrentButtons() { DrawButtonTable(gHotspotList); }

// Draws just the picture, in its current state, at a free position: no caption, hooks, blink or
// overlay.
void DrawButtonShapeAt(const RasterPane* pane, int index, int x, int y) {
    if (!ValidIndex(index) || (gHotspotList[index].flags & HS_END)) return;
    const Hotspot& h = gHotspotList[index];
    int frame = h.shape;
    const ShapeSheet* sheet = GetButtonShapeSheet(&frame);
    if (!sheet) return;
    if (h.flags & HS_DISABLED)
        frame += gButtonFrameDisabled;
    else if (h.flags & (HS_CHECKED | HS_PRESSED))
        frame += gButtonFramePressed;
    DrawShapeFrame(pane, sheet, frame, x, y);
}

// Goes by the pointer alone; HS_POST_DRAW is not asked for here.
void CallButtonPostDraw(Hotspot* record, int index) {
    if (record && record->postDraw) record->postDraw(index);
}

int SetHighlightedButton(int index) {
    const int previous = gHelpButton;
    gHelpButton = int16_t(index);
    return previous;
}

void StartButtonFlash(int index) {
    // Redrawing the old button wipes the flash frame still lying over it.
    if (gFlashButton >= 0) DrawButton(gFlashButton);
    gFlashButton = int16_t(index);
    gFlashStep = 0;
    gFlashTime = PlatTime();
}

void StartButtonAnimation(int index, int steps, bool forward) {
    if (gAnimButton >= 0) {
        const int16_t was = gAnimButton;
        // Cleared before the redraw, or DrawButtonRecord would paint the old overlay again.
        gAnimButton = -1;
        DrawButton(was);
    }
    gAnimButton = int16_t(index);
    gAnimSteps = int16_t(steps);
    gAnimDelta = forward ? 1 : -1;
    // Backwards, 5 steps run from 4 down to 0.
    gAnimStep = int16_t(forward ? 0 : steps - 1);
    gAnimTime = PlatTime();
}

void RunButtonAnimations() {
    const uint32_t now = PlatTime();
    // The unsigned difference stays right when the clock wraps round.
    if (ValidIndex(gFlashButton) && now - gFlashTime > 30) {
        gFlashTime = now;
        DrawButton(gFlashButton);
        // Steps 0 to 6 show frames 14 to 20; the tick after them only redraws the button, which
        // removes the last frame.
        if (gFlashStep > 6) {
            gFlashButton = -1;
        } else {
            const Hotspot& h = gHotspotList[gFlashButton];
            const int dy = (h.flags & (HS_CHECKED | HS_PRESSED)) ? 4 : 5;
            DrawShapeFrame(&gScreenPane, &gMainButtonShapes, 14 + gFlashStep, h.x1, h.y1 - dy);
            ++gFlashStep;
        }
    }
    if (gAnimButton >= 0 && now - gAnimTime > 60) {
        gAnimTime = now;
        DrawButton(gAnimButton);
        gAnimStep = int16_t(gAnimStep + gAnimDelta);
        // The step moves after the draw, so the last picture stays until the button is next drawn.
        if (gAnimStep < 0 || gAnimStep >= gAnimSteps) gAnimButton = -1;
    }
}

void ShowButtonTooltip() {
    // Does its work only when the hovered button differs from the one handled last.
    if (gActiveButton == gHelpButton || gActiveButton < 0 || !ValidIndex(gActiveButton)) return;
    const Hotspot& h = gHotspotList[gActiveButton];
    SetCursorShape(0);
    if (h.text >= 0 && !(h.flags & HS_HOVER_THROUGH)) {
        const char* text = GetText(TEXT_GUI, h.text);
        const int w = GetTextWidth(text);
        int x, y;
        switch (gGameMode) {
            case 1:
            case 2: x = h.x1 - w, y = h.y1 - 15; break;
            case 5:
            case 6:
            case 7: x = h.x1, y = h.y2 + 2; break;
            case 30: x = 318 - w / 2, y = 59; break;
            // To the left of the button at mid-height: x1 500 and a text 60 wide give x 425.
            default: x = h.x1 - w - 15, y = h.y1 + (h.y2 - h.y1) / 2 - 5; break;
        }
        ShowHelpText(x, y, 0, "%s", text);
    } else {
        HideHelpText();
    }
    // Remembered even when no text was shown, so the same button is not handled again on the next
    // call.
    gHelpButton = gActiveButton;
}
