// The game palette: loading "game.pal", the dark copy, the fades and the designed ramps the data set is built from.
#include "shell/Palette.h"

#include <cstdlib>
#include <cstring>

#include "shell/Fastfile.h"
#include "shell/Gamefile.h"
#include "shell/Init.h"
#include "shell/Trace.h"
#include "platform/Banned.h"

// Keeps the loaded colours and a darker copy in memory and uploads one or the other to the
// display. LoadGamePalette fills both tables once, and InitPalette loads them if needed before the
// first upload. The switches and fades do nothing while gDirectDraw is false, and they change only
// what the display shows, so the tables stay intact for the next switch. The builders and the file
// encoder work purely on the caller's memory and need neither a display nor a loaded palette.
DdPaletteEntry gGamePalette[256];
DdPaletteEntry gDarkPalette[256];
bool gGamePaletteLoaded = false;

// Ramps run from their first colour to their last; shading moves two steps towards the last and wraps.
const PaletteRamp kPaletteRamps[] = {
    {1, 15, {250, 250, 246}, {22, 22, 24}},     // greys: outlines, captions, shadow
    {16, 16, {240, 228, 176}, {40, 38, 20}},    // khaki
    {32, 16, {178, 214, 112}, {28, 58, 18}},    // open ground green
    {48, 16, {112, 160, 82}, {10, 34, 12}},     // forest green
    {64, 16, {46, 44, 36}, {206, 202, 178}},    // stone, dark first (the hex grid)
    {80, 16, {218, 184, 124}, {58, 38, 18}},    // earth brown
    {96, 16, {150, 110, 0}, {255, 255, 170}},   // yellow to light gold
    {112, 16, {72, 0, 0}, {255, 96, 72}},       // red
    {128, 16, {124, 172, 222}, {8, 28, 78}},    // water
    {144, 16, {242, 222, 162}, {108, 78, 38}},  // sand
    {160, 16, {224, 154, 124}, {60, 28, 18}},   // brick
    {176, 16, {152, 162, 112}, {28, 38, 24}},   // marsh
    {192, 16, {156, 194, 255}, {8, 18, 88}},    // blue
    {208, 16, {194, 198, 204}, {24, 27, 33}},   // steel panels
    {224, 16, {255, 246, 212}, {72, 46, 10}},   // cream and gold: the text colours
    {240, 12, {206, 154, 92}, {48, 28, 14}},    // leather
};
// Ramps must not overlap, or BuildShadeRemap could send two indexes to the same place and stop
// being a permutation.
const int kPaletteRampCount = int(sizeof kPaletteRamps / sizeof kPaletteRamps[0]);

void BuildDesignedPalette(DdPaletteEntry out[256]) {
    // Index 0 belongs to no ramp, so this clear is what makes it black.
    std::memset(out, 0, sizeof(DdPaletteEntry) * 256);
    for (int r = 0; r < kPaletteRampCount; ++r) {
        const PaletteRamp& ramp = kPaletteRamps[r];
        for (int i = 0; i < ramp.count; ++i) {
            uint8_t c[3];
            // Integer interpolation that hits both end colours exactly. In the grey ramp, red runs
            // from 250 to 22 over 15 entries, so i = 7 gives 250 + (-228 * 7) / 14 = 136. A ramp
            // needs at least two entries, or the divisor is zero.
            for (int k = 0; k < 3; ++k)
                c[k] = uint8_t(ramp.from[k] + (int(ramp.to[k]) - int(ramp.from[k])) * i / (ramp.count - 1));
            out[ramp.first + i] = DdPaletteEntry{c[0], c[1], c[2], 0};
        }
    }
    out[252] = DdPaletteEntry{140, 232, 140, 0};
    out[253] = DdPaletteEntry{255, 255, 255, 0};
    out[254] = DdPaletteEntry{0, 0, 0, 0};
    out[255] = DdPaletteEntry{255, 0, 255, 0};  // never shown: the transparent index
}

void BuildShadeRemap(uint8_t out[256]) {
    // Starting from the identity leaves 0 and 252..255, which lie outside the ramps, mapped to
    // themselves.
    for (int i = 0; i < 256; ++i) out[i] = uint8_t(i);
    for (int r = 0; r < kPaletteRampCount; ++r) {
        const PaletteRamp& ramp = kPaletteRamps[r];
        // In the last ramp (first 240, count 12), 240 goes to 242, while 250 has i = 10 and wraps
        // to 240.
        for (int i = 0; i < ramp.count; ++i) out[ramp.first + i] = uint8_t(ramp.first + (i + 2) % ramp.count);
    }
}

std::vector<uint8_t> EncodePaletteFile(const DdPaletteEntry palette[256]) {
    std::vector<uint8_t> out(kPaletteFileSize);
    // Blue is stored first, so red and blue change places relative to the entry's own order;
    // DecodePaletteFile swaps them back.
    for (int i = 0; i < 256; ++i) {
        out[4 * i + 0] = palette[i].blue;
        out[4 * i + 1] = palette[i].green;
        out[4 * i + 2] = palette[i].red;
        out[4 * i + 3] = palette[i].flags;
    }
    return out;
}

bool DecodePaletteFile(const uint8_t* data, int32_t size, DdPaletteEntry out[256]) {
    if (!data || size != kPaletteFileSize) return false;
    for (int i = 0; i < 256; ++i)
        out[i] = DdPaletteEntry{data[4 * i + 2], data[4 * i + 1], data[4 * i + 0], data[4 * i + 3]};
    return true;
}

bool LoadGamePalette() {
    if (gGamePaletteLoaded) return true;
    int32_t size = 0;
    uint8_t* data = LoadArchiveMember("game.pal", &size, nullptr);
    if (!data) return false;
    // Decoded into a local copy first, so a file of the wrong size leaves both global tables as
    // they were.
    DdPaletteEntry staged[256];
    const bool ok = DecodePaletteFile(data, size, staged);
    // The archive buffer is owned here and released before the result is tested, so both outcomes
    // free it.
    std::free(data);
    if (!ok) {
        DebugLog("LoadGamePalette : game.pal holds %d bytes, not one palette \n", int(size));
        return false;
    }
    std::memcpy(gGamePalette, staged, sizeof staged);
    for (int i = 0; i < 256; ++i) {
        // Takes 32 off each channel and stops at zero: 200 becomes 168 and 20 becomes 0. Without
        // the test, small values would wrap round to bright ones.
        auto dark = [](uint8_t v) { return uint8_t(v > 32 ? v - 32 : 0); };
        gDarkPalette[i] = DdPaletteEntry{dark(staged[i].red), dark(staged[i].green), dark(staged[i].blue), 0};
    }
    gGamePaletteLoaded = true;
    return true;
}

// Reports failure to its caller, whereas the later palette switches only log it.
bool InitPalette() {
    if (!LoadGamePalette()) {
        DebugLog("InitPalette : could not load palette \n");
        return false;
    }
    if (DdSetPalette(0, 256, gGamePalette) != DD_OK) {
        DebugLog("InitPalette : could not set entries \n");
        return false;
    }
    return true;
}

// Uploads the table as it stands, so the palette has to be loaded first; until then the table is
// all zeros.
void NormalPalette() {
    if (!gDirectDraw) return;
    if (DdSetPalette(0, 256, gGamePalette) != DD_OK) DebugLog("NormalPalette : could not set entries \n");
}

void DarkPalette() {
    if (!gDirectDraw) return;
    if (DdSetPalette(0, 256, gDarkPalette) != DD_OK) DebugLog("DarkPalette : could not set entries \n");
}

void FadePaletteOut() {
    if (!gDirectDraw) return;
    DdPaletteEntry p[256];
    // If the current palette can't be read, the fade starts from black and ends after its first
    // pass.
    if (DdGetPalette(0, 256, p) != DD_OK) std::memset(p, 0, sizeof p);
    // Each pass takes up to 3 off every channel, so darker channels reach zero first. A full 255
    // needs 85 passes, and the next one finds nothing left and stops, well inside the limit of
    // 256.
    for (int step = 0; step < 256; ++step) {
        bool allZero = true;
        for (auto& e : p) {
            for (uint8_t* c : {&e.red, &e.green, &e.blue}) {
                if (*c > 0) {
                    allZero = false;
                    *c = uint8_t(*c > 3 ? *c - 3 : 0);
                }
            }
        }
        DdSetPalette(0, 256, p);
        if (allZero) break;
    }
}

// Begins from black whatever is on screen, so it follows on from FadePaletteOut without a visible
// jump.
void FadePaletteIn() {
    if (!gDirectDraw) return;
    DdPaletteEntry p[256];
    std::memset(p, 0, sizeof p);
    for (int step = 0; step < 256; ++step) {
        bool changed = false;
        for (int i = 0; i < 256; ++i) {
            const uint8_t* goal[3] = {&gGamePalette[i].red, &gGamePalette[i].green, &gGamePalette[i].blue};
            uint8_t* c[3] = {&p[i].red, &p[i].green, &p[i].blue};
            for (int k = 0; k < 3; ++k) {
                // Each channel climbs by 3 and lands exactly on its goal without passing it: a
                // goal of 10 goes 3, 6, 9, 10. The loop ends on the first pass that changes
                // nothing.
                if (*c[k] < *goal[k]) {
                    changed = true;
                    *c[k] = uint8_t(*goal[k] - *c[k] > 3 ? *c[k] + 3 : *goal[k]);
                }
            }
        }
        DdSetPalette(0, 256, p);
        if (!changed) break;
    }
}
