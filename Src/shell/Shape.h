// Shape files: run-length coded frames positioned by a hot spot, held whole in memory.
#pragma once

#include <cstdint>
#include <vector>

#include "shell/Raster.h"

struct ShapeSheet {
    uint8_t* file;  // the whole file image, or null
    int32_t count;  // frames
    int32_t size;   // bytes of the image
};

#pragma pack(push, 1)
struct ShapeFileHeader {
    uint32_t reserved;
    uint32_t count;
};
struct ShapeTableEntry {
    uint32_t frameOffset;
    uint32_t colourOffset;  // 0: no colour list
};
struct ShapeFrame {
    uint32_t bounds;  // ((width - 1) << 16) | (height - 1)
    uint32_t origin;
    int32_t left, top, right, bottom;  // box relative to the hot spot, inclusive
};
#pragma pack(pop)
static_assert(sizeof(ShapeFileHeader) == 8);
static_assert(sizeof(ShapeTableEntry) == 8);
static_assert(sizeof(ShapeFrame) == 24);

// Frames wider or higher than this are refused at load.
constexpr int32_t kMaxShapeSide = 4096;
// Transformed drawing goes through a scratch image of this many bytes (640 x 480).
constexpr int32_t kShapeScratchBytes = 640 * 480;

// The frame count of a loaded image, or 0 when the image is not a valid shape file (traced).
int32_t GetShapeCount(const uint8_t* file, int32_t size);

// The raw routines take a checked image; frames outside the file's count are refused with -4.
int DrawShape(const RasterPane* pane, const uint8_t* file, int frame, int x, int y);
int DrawShapeTranslated(const RasterPane* pane, const uint8_t* file, int frame, int x, int y);
void SetShapeTranslation(const uint8_t table[256]);
enum : int { SHAPE_TRANSLATE = 1, SHAPE_REUSE_SCRATCH = 2 };
int DrawShapeTransformed(const RasterPane* pane, const uint8_t* file, int frame, int x, int y, uint8_t* scratch,
                         int angle, int32_t xScale, int32_t yScale, int flags);

uint32_t GetShapeBoundsWord(const uint8_t* file, int frame);
uint32_t GetShapeSize(const uint8_t* file, int frame);
uint32_t GetShapeCorner(const uint8_t* file, int frame);
void GetFrameSize(int frame, const ShapeSheet* sheet, int* width, int* height);
// Width - 1 and height - 1, or 80 and 50 for a missing sheet or frame.
void GetFrameMaxXY(int frame, const ShapeSheet* sheet, int* maxX, int* maxY);
// The guarded call of the screens: refuses a missing sheet or frame and adds the drawn area as dirty.
bool DrawShapeFrame(const RasterPane* pane, const ShapeSheet* sheet, int frame, int x, int y);

void GetTrigTenths(int angle, int32_t* cosine, int32_t* sine);
struct ShapePoint {
    int32_t x, y;
};
void TransformShapePoint(ShapePoint point, ShapePoint* out, ShapePoint centre, int angle, int32_t xScale,
                         int32_t yScale);

// The rest of the format's operations: origin word, colour lists, shared frames, in-place translation, ink box.
uint32_t GetShapeOriginWord(const uint8_t* file, int frame);
#pragma pack(push, 1)
struct ShapeColour {
    uint8_t index;         // palette entry
    uint8_t component[3];  // copied as they stand
};
#pragma pack(pop)
static_assert(sizeof(ShapeColour) == 4);
// Writes each listed colour into a 768-byte palette at index x 3; returns the count.
int ApplyShapeColours(const uint8_t* file, int frame, uint8_t palette[768]);
// Copy the frame's list out of (a null out only counts) or into the image; the count, 0 without a list.
int GetShapeColourList(const uint8_t* file, int frame, ShapeColour* out);
int SetShapeColourList(uint8_t* file, int frame, const ShapeColour* in);
// Frame-table entries whose frame (colour-list) offset differs from every earlier entry; out, when given, gets
// the first index of each and must hold the frame count.
int CountDistinctFrames(const uint8_t* file, int* out);
int CountDistinctColourLists(const uint8_t* file, int* out);
// Rewrites the colours of the frame's runs and literals through the translation table (frames sharing the
// bytes change together).
void TranslateShapeFrame(uint8_t* file, int frame);
struct ShapeBox {
    int32_t left, top, right, bottom;  // inclusive
};
enum : int { SHAPE_MIRROR_X = 1, SHAPE_MIRROR_Y = 2 };
// The box the frame's runs and literals cover with its hot spot at (x, y), mirrored about the column x and the
// row y by the flags; -4 when the frame has no ink.
int GetShapeInkBounds(const uint8_t* file, int frame, int x, int y, int mirror, ShapeBox* out);

// The writer: one frame from a pane's pixels (the box of pixels that are not `transparent`),
// returning its byte size; a null `out` only measures.
int32_t EncodeShapeFrame(const RasterPane* pane, uint8_t transparent, int hotX, int hotY, uint8_t* out);
// One frame from a pixel block; the box is the block itself (transparent pixels become skips).
std::vector<uint8_t> EncodeShapeBlock(const uint8_t* pixels, int width, int height, int pitch, uint8_t transparent,
                                      int hotX, int hotY);
// A whole file; frames with identical bytes share one copy.
std::vector<uint8_t> BuildShapeFile(const std::vector<std::vector<uint8_t>>& frames);
