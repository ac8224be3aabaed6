// The button engine: which record of the current table is under the mouse, and the press-and-release protocol.
#include "shell/Hotspot.h"

#include <cctype>

#include "platform/Clock.h"
#include "platform/Window.h"
#include "shell/Button.h"
#include "shell/Trace.h"
#include "shell/Hooks.h"
#include "shell/Loop.h"
#include "platform/Banned.h"

Hotspot* gHotspotList = nullptr;
int16_t gNumHotspots = 0;
int16_t gActiveButton = -1;
// The storage lies here so the worker can blink its chat button; the main screen fills it.
Hotspot gMainButtons[43];
namespace {
const bool kMainButtonsEnded = [] {
    for (Hotspot& h : gMainButtons) h.flags = HS_END;
    return true;
}();
}  // namespace
int16_t gLastPressedButton = -1;
int16_t gHelpButton = -1;

namespace {
constexpr int kClickSound = 1;

bool Inside(const Hotspot& h, int x, int y) { return x >= h.x1 && x <= h.x2 && y >= h.y1 && y <= h.y2; }

void ReleaseHeld() {
    Hotspot& held = gHotspotList[gLastPressedButton];
    held.flags &= uint16_t(~HS_PRESSED);
    DrawButton(gLastPressedButton);
}

// The move handling of a hit; false when the hit passes hovers through to the records after it.
bool HandleMove(int hit, bool& took) {
    Hotspot* t = gHotspotList;
    // A record that keeps its press while dragged stands in for whatever lies under the mouse.
    if (gLastPressedButton != -1 && (t[gLastPressedButton].flags & HS_KEEP_PRESS) && gMouseLeftDown) {
        gActiveButton = gLastPressedButton;
        hit = gLastPressedButton;
    }
    if (gLastPressedButton != -1 && gLastPressedButton != hit && (t[hit].flags & HS_ENABLED)) {
        PlaySoundEffect(kClickSound);
        ReleaseHeld();
        gLastPressedButton = int16_t(hit);
    }
    if (gMouseLeftDown && (t[hit].flags & HS_ENABLED) && !(t[hit].flags & HS_PRESSED)) {
        t[hit].flags |= HS_PRESSED;
        DrawButton(hit);
        // A press that began on empty space is held from here, so leaving the record releases it.
        gLastPressedButton = int16_t(hit);
    }
    if (t[hit].flags & HS_HOVER_THROUGH) {
        DebugLog("no light for %d \n", hit);
        return false;
    }
    if (t[hit].hover) t[hit].hover();
    took = true;
    return true;
}
}  // namespace

void SetHotspotList(Hotspot* table) {
    if (table == gHotspotList) return;
    // The worker reads the table and its count together under the lock.
    DrawLockGuard guard(DrawLock());
    if (gLastPressedButton != -1 && gHotspotList && (gHotspotList[gLastPressedButton].flags & HS_PRESSED))
        gHotspotList[gLastPressedButton].flags &= uint16_t(~HS_PRESSED);
    gLastPressedButton = -1;
    gHotspotList = table;
    int16_t n = 0;
    if (table)
        while (!(table[n].flags & HS_END)) n++;
    gNumHotspots = n;
}

bool scanbuttons(uint32_t message, int x, int y) {
    gActiveButton = -1;
    if (!gHotspotList) {
        DebugLog("bad hotspotlist in scanbuttons \n");
        return false;
    }
    Hotspot* t = gHotspotList;
    for (int i = 0; !(t[i].flags & HS_END); i++) {
        Hotspot& h = t[i];
        if (!((h.flags & HS_ENABLED) || message == WM_MOUSEMOVE) || !Inside(h, x, y)) continue;
        gActiveButton = int16_t(i);
        switch (message) {
            case SCAN_PROBE: return true;
            case SCAN_REPEAT:
                if ((h.flags & HS_ON_PRESS) && h.click) h.click();
                return true;
            case WM_LBUTTONDOWN:
                PlaySoundEffect(kClickSound);
                h.flags |= HS_PRESSED;
                if (h.flags & HS_ANIMATED) StartButtonAnimation(i, 7, !(h.flags & HS_CHECKED));
                DrawButton(i);
                gLastPressedButton = int16_t(i);
                if (!(h.flags & HS_ON_PRESS)) return false;
                if (h.click) h.click();
                return true;
            case WM_LBUTTONUP:
                h.flags &= uint16_t(~HS_PRESSED);
                DrawButton(i);
                gLastPressedButton = -1;
                if (!h.click) return false;
                if (!(h.flags & HS_ON_PRESS)) h.click();
                return true;
            case WM_RBUTTONDOWN:
                if (!h.rightClick) return false;
                h.rightClick();
                return true;
            case WM_MOUSEMOVE: {
                bool took = false;
                if (HandleMove(i, took)) return took;
                // A pass-through record: later records may still take the hover.
                continue;
            }
            default: return false;
        }
    }
    if (message == WM_MOUSEMOVE && gLastPressedButton != -1) {
        DebugLog("3 gLastPressedButton = %d gActiveButton = %d \n", gLastPressedButton, gActiveButton);
        PlaySoundEffect(kClickSound);
        ReleaseHeld();
        gLastPressedButton = -1;
    }
    return false;
}

bool ScanButtonHotkeys(uint32_t, uint32_t key) {
    gActiveButton = -1;
    if (!gHotspotList) return false;
    uint32_t lower = uint32_t(std::tolower(int(key & 0xFF)));
    for (int i = 0; !(gHotspotList[i].flags & HS_END); i++) {
        const Hotspot& h = gHotspotList[i];
        // A match has no action of its own: the key field is carried for the screens.
        if ((h.flags & HS_ENABLED) && h.key == lower) break;
    }
    return false;
}

void ToggleButtonChecked(int index) {
    if (!gHotspotList || index < 0 || index >= gNumHotspots) return;
    gHotspotList[index].flags ^= HS_CHECKED;
    DrawButton(index);
}

void EnableButtonInList(Hotspot* table, int index, bool enable) {
    if (!table || index < 0) return;
    Hotspot& h = table[index];
    if (enable)
        h.flags = uint16_t((h.flags | HS_ENABLED) & ~HS_DISABLED);
    else
        h.flags = uint16_t((h.flags | HS_DISABLED) & ~HS_ENABLED);
}

void EnableButton(int index, bool enable) {
    if (index >= gNumHotspots) return;
    EnableButtonInList(gHotspotList, index, enable);
}

void ShowButton(int index, bool show) {
    if (!gHotspotList || index < 0 || index >= gNumHotspots) return;
    if (show)
        gHotspotList[index].flags |= HS_VISIBLE;
    else
        gHotspotList[index].flags &= uint16_t(~HS_VISIBLE);
}
