// The button (hot-spot) engine of every screen.
#pragma once

#include <cstdint>

// One button of a screen's table; a table ends with a record whose flags have 0x8000 set.
struct Hotspot {
    uint16_t flags;
    int16_t x1, y1, x2, y2;  // inclusive
    int16_t shape;           // button shape number, -1 none
    int16_t text;            // interface text, -1 none
    uint16_t key;
    void (*preDraw)(int index);
    void (*postDraw)(int index);
    void (*click)();
    void (*rightClick)();
    void (*hover)();
};
enum : uint16_t {
    HS_ENABLED = 0x0001,
    HS_LABEL = 0x0002,
    HS_VISIBLE = 0x0004,
    HS_CHECKED = 0x0008,
    HS_PRESSED = 0x0010,
    HS_DISABLED = 0x0020,
    HS_BLINK_PHASE = 0x0040,
    HS_PLAIN = 0x0080,
    HS_CHAT_BLINK = 0x0100,
    HS_KEEP_PRESS = 0x0200,
    HS_HOVER_THROUGH = 0x0400,
    HS_POST_DRAW = 0x0800,
    HS_PRE_DRAW = 0x1000,
    HS_ANIMATED = 0x2000,
    HS_ON_PRESS = 0x4000,
    HS_END = 0x8000,
};
// Messages of the scan besides the window's own: the main loop's auto-repeat, and a bare hit test.
enum : uint32_t { SCAN_REPEAT = 1, SCAN_PROBE = 2 };

// The current table and the index of its end record.
extern Hotspot* gHotspotList;
inline Hotspot*& gHotspots = gHotspotList;
extern int16_t gNumHotspots;

// The main map screen's table: 42 records and the end record (the worker blinks its chat button).
extern Hotspot gMainButtons[43];

extern int16_t gActiveButton;
extern int16_t gLastPressedButton;
extern int16_t gHelpButton;

void SetHotspotList(Hotspot* table);
bool scanbuttons(uint32_t message, int x, int y);
bool ScanButtonHotkeys(uint32_t message, uint32_t key);
void ToggleButtonChecked(int index);
void EnableButton(int index, bool enable);
void EnableButtonInList(Hotspot* table, int index, bool enable);
void ShowButton(int index, bool show);
