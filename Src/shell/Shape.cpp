// Shape files: checking, decoding (plain, translated, mirrored and scaled), frame queries and the writer.
#include "shell/Shape.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <unordered_set>

#include "platform/Clock.h"
#include "shell/Draw.h"
#include "shell/Init.h"
#include "shell/Trace.h"
#include "platform/Banned.h"

namespace {
// Checks, draws, queries, edits and writes shape files: a frame table followed by frames packed
// row by row. GetShapeCount has to accept an image first, because the other readers test at most
// the frame number and then follow offsets and row codes unchecked. In a row, 0 ends it, 1 and a
// count skip pixels, an even code repeats one colour code / 2 times, and a larger odd code
// precedes code / 2 literal bytes. Drawing runs through DrawFrame, directly or by way of a scratch
// image when turned or scaled. The translating routines share this colour table.
uint8_t gTranslation[256];

// Frames are packed without padding, so a word can start at an odd address; copying its bytes
// avoids an unaligned read.
uint32_t U32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Table entries are 8 bytes and start at byte 8: first the frame's offset from the file start,
// then its colour list's. Returns a copy of the frame header, so changing it leaves the file as it
// was.
ShapeFrame FrameAt(const uint8_t* file, int frame) {
    ShapeFrame f;
    std::memcpy(&f, file + U32(file + 8 + 8u * uint32_t(frame)), sizeof f);
    return f;
}

const uint8_t* RowsAt(const uint8_t* file, int frame) {
    return file + U32(file + 8 + 8u * uint32_t(frame)) + sizeof(ShapeFrame);
}

// The frame number is tested against the count stored in the file itself. The offset in the table
// entry is taken as it stands.
bool FrameInFile(const uint8_t* file, int frame) { return file && frame >= 0 && uint32_t(frame) < U32(file + 4); }

// Checks one frame's rows; false when a code runs past the file or past the box width. `at` ends past the rows.
bool CheckRows(const uint8_t* file, int32_t size, uint32_t& at, int32_t width, int32_t height) {
    for (int32_t row = 0; row < height; ++row) {
        int64_t col = 0;
        for (;;) {
            // Checked before each code, so rows that lack their closing 0 fail here instead of
            // reading on.
            if (at >= uint32_t(size)) return false;
            const uint8_t b = file[at++];
            if (b == 0) break;
            if (at >= uint32_t(size)) return false;
            if (b == 1) {
                // A skip writes nothing and is not measured against the width here. A run or
                // literal after it is, so pixels beyond the box are still refused.
                col += file[at++];
                continue;
            }
            const int n = b / 2;
            if (col + n > width) return false;
            col += n;
            // A literal takes n bytes and a run one colour byte. Code 7 is followed by three
            // pixels, code 6 by one colour used three times.
            at += (b & 1) ? uint32_t(n) : 1u;
            if (at > uint32_t(size)) return false;
        }
    }
    return true;
}
}  // namespace

// Validates the complete image and returns its frame count, or 0 as soon as one part fails. It
// checks that the table fits, then each frame's box, rows and colour list, and last that no two
// parts overlap.
int32_t GetShapeCount(const uint8_t* file, int32_t size) {
    if (!file || size < int32_t(sizeof(ShapeFileHeader))) {
        DebugLog("GetShapeCount : image too small \n");
        return 0;
    }
    const uint32_t count = U32(file + 4);
    // The limit is on the count rather than on 8 * count, which could wrap around for a huge
    // value.
    if (count == 0 || count > uint32_t(size - 8) / 8) {
        DebugLog("GetShapeCount : frame table past the end \n");
        return 0;
    }
    // The byte ranges the table points at, to find overlaps once all are known.
    struct Part {
        uint32_t from, to;
        bool list;
    };
    std::vector<Part> parts;
    parts.reserve(2 * size_t(count));
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t at = U32(file + 8 + 8 * i), colours = U32(file + 12 + 8 * i);
        if (at > uint32_t(size) || uint32_t(size) - at < sizeof(ShapeFrame)) {
            DebugLog("GetShapeCount : frame %u past the end \n", i);
            return 0;
        }
        if (colours) {
            // The offset is tested first, so the list's own count can be read. Dividing the
            // remaining bytes by 4 avoids multiplying an unchecked count.
            if (colours > uint32_t(size) - 4 || U32(file + colours) > (uint32_t(size) - colours - 4) / 4) {
                DebugLog("GetShapeCount : colour list of frame %u past the end \n", i);
                return 0;
            }
        }
        ShapeFrame f;
        std::memcpy(&f, file + at, sizeof f);
        uint32_t end = at + uint32_t(sizeof(ShapeFrame));
        if (colours) parts.push_back(Part{colours, colours + 4 + 4 * U32(file + colours), true});
        // An empty frame has its right or bottom edge before the opposite one. It takes up just
        // its header, and its bounds word is not examined.
        if (f.right < f.left || f.bottom < f.top) {  // empty box, no rows
            parts.push_back(Part{at, end, false});
            continue;
        }
        const int64_t w = int64_t(f.right) - f.left + 1, h = int64_t(f.bottom) - f.top + 1;
        // The corner word holds left and top as 16-bit values; a box farther from its hot spot is damage.
        const bool far = f.left < INT16_MIN || f.top < INT16_MIN || f.right > INT16_MAX || f.bottom > INT16_MAX;
        // The bounds word must repeat the box as width - 1 in the high half and height - 1 in the
        // low half: 10 by 5 pixels gives 0x00090004. The size queries read this word while drawing
        // uses the edges, so the two have to agree.
        if (far || w > kMaxShapeSide || h > kMaxShapeSide || f.bounds != ((uint32_t(w - 1) << 16) | uint32_t(h - 1))) {
            DebugLog("GetShapeCount : frame %u has a bad box \n", i);
            return 0;
        }
        // CheckRows moves end from the header's end to just past the last row, which gives the
        // part its true length.
        if (!CheckRows(file, size, end, int32_t(w), int32_t(h))) {
            DebugLog("GetShapeCount : rows of frame %u run past their box or the file \n", i);
            return 0;
        }
        parts.push_back(Part{at, end, false});
    }
    // Frames and colour lists may be shared whole but must not overlap one another or the frame table: the
    // routines that rewrite a frame's colours or a colour list in place would otherwise change another part.
    std::sort(parts.begin(), parts.end(),
              [](const Part& a, const Part& b) { return a.from != b.from ? a.from < b.from : a.list < b.list; });
    // Parts are visited by rising start, and reached is the end of the last one, beginning with
    // the table's end. With one frame at 100 to 140, a second entry at 100 is sharing and passes,
    // but a colour list at 130 is refused.
    uint32_t reached = 8 + 8 * count;
    for (size_t k = 0; k < parts.size(); ++k) {
        // Entries with the same start and kind are one shared part. The sort puts them side by
        // side, so comparing with the previous one is enough. A frame and a list at the same start
        // differ in kind and fail the next test.
        if (k > 0 && parts[k].from == parts[k - 1].from && parts[k].list == parts[k - 1].list) continue;
        if (parts[k].from < reached) {
            DebugLog("GetShapeCount : a frame or colour list at %u overlaps another part \n", parts[k].from);
            return 0;
        }
        reached = parts[k].to;
    }
    return int32_t(count);
}

namespace {
// Decodes a frame straight onto the pane with its hot spot at x, y; the box edges are offsets from
// that spot. Skipped pixels keep what was on the pane. A null table draws the stored colours,
// otherwise they are looked up in it.
int DrawFrame(const RasterPane* pane, const uint8_t* file, int frame, int x, int y, const uint8_t* table) {
    RasterClip c;
    if (int r = ClipRasterPane(pane, c)) return r;
    if (!FrameInFile(file, frame)) return RASTER_EMPTY_FRAME;
    const ShapeFrame f = FrameAt(file, frame);
    if (f.right < f.left || f.bottom < f.top) return RASTER_EMPTY_FRAME;
    const int64_t hx = int64_t(x) + c.originX, hy = int64_t(y) + c.originY;
    const int64_t bl = hx + f.left, bt = hy + f.top, br = hx + f.right, bb = hy + f.bottom;
    if (br < c.left || bl > c.right || bb < c.top || bt > c.bottom) return RASTER_OUTSIDE;
    const uint8_t* p = RowsAt(file, frame);
    const int64_t rows = int64_t(f.bottom) - f.top + 1;
    for (int64_t r = 0; r < rows; ++r) {
        const int64_t wy = bt + r;
        if (wy > c.bottom) break;
        // Rows above the pane must still be decoded, because nothing records where a row starts.
        // Rows below it can be dropped, so the loop stops there.
        const bool visible = wy >= c.top;
        uint8_t* line = visible ? c.pixels + wy * c.pitch : nullptr;
        int64_t col = bl;
        for (;;) {
            const uint8_t b = *p++;
            if (b == 0) break;
            if (b == 1) {
                col += *p++;
                continue;
            }
            const int64_t n = b / 2;
            const bool literal = b & 1;
            if (visible) {
                // The part of this run or literal inside the pane, written in one go.
                const int64_t from = std::max<int64_t>(col, c.left), to = std::min<int64_t>(col + n - 1, c.right);
                // With the pane's left at 0, a run of 5 starting at column -3 has from = 0 and to
                // = 1, so two pixels are written. A literal then reads from its fourth byte on.
                if (from <= to) {
                    uint8_t* out = line + from;
                    const size_t count = size_t(to - from + 1);
                    if (!table) {
                        if (literal)
                            std::memcpy(out, p + (from - col), count);
                        else
                            std::memset(out, *p, count);
                    } else if (literal) {
                        const uint8_t* in = p + (from - col);
                        for (size_t i = 0; i < count; ++i) out[i] = table[in[i]];
                    } else {
                        std::memset(out, table[*p], count);
                    }
                }
            }
            // The code is consumed in full whether or not it was visible; otherwise the next byte
            // would be taken for a code at the wrong place.
            p += literal ? n : 1;
            col += n;
        }
    }
    return RASTER_OK;
}
}  // namespace

int DrawShape(const RasterPane* pane, const uint8_t* file, int frame, int x, int y) {
    return DrawFrame(pane, file, frame, x, y, nullptr);
}

int DrawShapeTranslated(const RasterPane* pane, const uint8_t* file, int frame, int x, int y) {
    return DrawFrame(pane, file, frame, x, y, gTranslation);
}

// Copies the table, so the caller may change or free its own afterwards. It stays in force for
// later translated drawing and for TranslateShapeFrame until the next call.
void SetShapeTranslation(const uint8_t table[256]) { std::memcpy(gTranslation, table, 256); }

// Returns 0 for a missing frame, which is also the word of a 1 by 1 frame, so 0 alone does not
// prove that a frame is absent.
uint32_t GetShapeBoundsWord(const uint8_t* file, int frame) {
    return FrameInFile(file, frame) ? FrameAt(file, frame).bounds : 0;
}

// Packs the real width and height, not one less: a 10 by 5 frame gives 0x000A0005, where its
// bounds word is 0x00090004.
uint32_t GetShapeSize(const uint8_t* file, int frame) {
    if (!FrameInFile(file, frame)) return 0;
    const ShapeFrame f = FrameAt(file, frame);
    return (uint32_t(f.right - f.left + 1) << 16) | (uint32_t(f.bottom - f.top + 1) & 0xFFFF);
}

uint32_t GetShapeCorner(const uint8_t* file, int frame) {
    if (!FrameInFile(file, frame)) return 0;
    const ShapeFrame f = FrameAt(file, frame);
    // The mask stops the sign bits of a negative top from spilling into left's half. Left -3 and
    // top -2 give 0xFFFDFFFE.
    return (uint32_t(f.left) << 16) | (uint32_t(f.top) & 0xFFFF);
}

// The outputs are filled in even without a usable sheet or frame; both pointers must be valid.
void GetFrameSize(int frame, const ShapeSheet* sheet, int* width, int* height) {
    if (!sheet || !sheet->file || frame < 0 || frame >= sheet->count) {
        *width = 80;
        *height = 50;
        return;
    }
    const uint32_t b = GetShapeBoundsWord(sheet->file, frame);
    *width = int(b >> 16) + 1;
    *height = int(b & 0xFFFF) + 1;
}

// Gives the last column and row instead of the size: bounds 0x00090004 yields 9 and 4, where
// GetFrameSize yields 10 and 5.
void GetFrameMaxXY(int frame, const ShapeSheet* sheet, int* maxX, int* maxY) {
    if (!sheet || !sheet->file || frame < 0 || frame >= sheet->count) {
        *maxX = 80;
        *maxY = 50;
        return;
    }
    const uint32_t b = GetShapeBoundsWord(sheet->file, frame);
    *maxX = int(b >> 16);
    *maxY = int(b & 0xFFFF);
}

uint32_t GetShapeOriginWord(const uint8_t* file, int frame) {
    return FrameInFile(file, frame) ? FrameAt(file, frame).origin : 0;
}

namespace {
// The frame's colour list: its count and first entry; 0 without one.
uint32_t ColourListAt(const uint8_t* file, int frame, const uint8_t** entries) {
    // On a 0 result entries is left untouched, so callers start with a null pointer and go by the
    // count.
    if (!FrameInFile(file, frame)) return 0;
    const uint32_t at = U32(file + 12 + 8u * uint32_t(frame));
    if (!at) return 0;
    *entries = file + at + 4;
    return U32(file + at);
}
}  // namespace

// An entry is four bytes, the palette index and then its three colour bytes. Indices not listed
// keep their colours, and if an index occurs twice the later entry wins. Returns the number of
// entries.
int ApplyShapeColours(const uint8_t* file, int frame, uint8_t palette[768]) {
    const uint8_t* list = nullptr;
    const uint32_t count = ColourListAt(file, frame, &list);
    for (uint32_t i = 0; i < count; ++i) std::memcpy(palette + 3 * list[4 * i], list + 4 * i + 1, 3);
    return int(count);
}

// With a null out it just reports the count, so a caller can size its buffer first.
int GetShapeColourList(const uint8_t* file, int frame, ShapeColour* out) {
    const uint8_t* list = nullptr;
    const uint32_t count = ColourListAt(file, frame, &list);
    if (out && count) std::memcpy(out, list, 4 * size_t(count));
    return int(count);
}

// Overwrites the entries in place. The count stays the file's own, so the input must hold that
// many entries, and frames that share the list all change together.
int SetShapeColourList(uint8_t* file, int frame, const ShapeColour* in) {
    const uint8_t* list = nullptr;
    const uint32_t count = ColourListAt(file, frame, &list);
    if (in && count) std::memcpy(file + (list - file), in, 4 * size_t(count));
    return int(count);
}

namespace {
// Counts the different offsets in one column of the table: field 0 is the frame, 4 the colour
// list. If given, out receives the first frame number for each and needs room for up to the file's
// frame count. Offsets 100, 100, 160 give 2, with 0 and 2 in out.
int CountDistinct(const uint8_t* file, int* out, uint32_t field) {
    if (!file) return 0;
    const uint32_t n = U32(file + 4);
    std::unordered_set<uint32_t> seen;  // a sheet may list thousands of frames
    int distinct = 0;
    for (uint32_t i = 0; i < n; ++i) {
        if (!seen.insert(U32(file + 8 + 8 * i + field)).second) continue;
        if (out) out[distinct] = int(i);
        ++distinct;
    }
    return distinct;
}
}  // namespace

int CountDistinctFrames(const uint8_t* file, int* out) { return CountDistinct(file, out, 0); }
int CountDistinctColourLists(const uint8_t* file, int* out) { return CountDistinct(file, out, 4); }

// Recolours the stored frame itself, so calling it twice translates twice. Where several table
// entries share a frame, the numbers from CountDistinctFrames reach each stored frame once.
void TranslateShapeFrame(uint8_t* file, int frame) {
    if (!FrameInFile(file, frame)) return;
    const ShapeFrame f = FrameAt(file, frame);
    if (f.right < f.left || f.bottom < f.top) return;
    uint8_t* p = file + (RowsAt(file, frame) - file);
    for (int64_t r = int64_t(f.bottom) - f.top + 1; r > 0; --r) {
        for (uint8_t b = *p++; b != 0; b = *p++) {
            if (b == 1) {
                ++p;
                continue;
            }
            // A run stores its colour once and a literal stores n of them. Codes and skip counts
            // stay as they are, so the packed length does not change.
            const int n = (b & 1) ? b / 2 : 1;
            for (int i = 0; i < n; ++i, ++p) *p = gTranslation[*p];
        }
    }
}

// Finds the box of pixels that are really drawn, which can be smaller than the frame's box when
// that has transparent margins. The result is placed at x, y in the caller's coordinates, without
// regard to a pane.
int GetShapeInkBounds(const uint8_t* file, int frame, int x, int y, int mirror, ShapeBox* out) {
    if (!FrameInFile(file, frame) || !out) return RASTER_EMPTY_FRAME;
    const ShapeFrame f = FrameAt(file, frame);
    if (f.right < f.left || f.bottom < f.top) return RASTER_EMPTY_FRAME;
    // Offsets from the hot spot of the leftmost, rightmost, top and bottom inked pixels.
    int64_t l = INT64_MAX, r = INT64_MIN, t = INT64_MAX, b = INT64_MIN;
    const uint8_t* p = RowsAt(file, frame);
    for (int64_t row = f.top; row <= f.bottom; ++row) {
        int64_t col = f.left;
        for (uint8_t code = *p++; code != 0; code = *p++) {
            if (code == 1) {
                col += *p++;
                continue;
            }
            const int64_t n = code / 2;
            l = std::min(l, col), r = std::max(r, col + n - 1), t = std::min(t, row), b = std::max(b, row);
            p += (code & 1) ? n : 1;
            col += n;
        }
    }
    // Nothing but skips leaves the limits crossed as they began, and such a frame counts as empty.
    if (l > r) return RASTER_EMPTY_FRAME;
    // Mirroring about the hot spot negates the edges, and the swap keeps them in order: -3 to 5
    // becomes -5 to 3.
    if (mirror & SHAPE_MIRROR_X) std::swap(l, r), l = -l, r = -r;
    if (mirror & SHAPE_MIRROR_Y) std::swap(t, b), t = -t, b = -b;
    *out = ShapeBox{int32_t(x + l), int32_t(y + t), int32_t(x + r), int32_t(y + b)};
    return RASTER_OK;
}

// Draws under the draw lock and, for the main buffer, also reports the changed area. Returns false
// if nothing was drawn, including when the frame lies wholly outside the pane.
bool DrawShapeFrame(const RasterPane* pane, const ShapeSheet* sheet, int frame, int x, int y) {
    if (!pane || !sheet || !sheet->file || frame < 0 || frame >= sheet->count || !gDirectDraw) return false;
    DrawLockGuard guard(DrawLock());  // the worker thread draws into the same buffer
    const bool onBack = pane->window == &gMainBufferWindow;
    bool lockedHere = false;
    // The main buffer is locked only if it was not locked already, and lockedHere makes sure that
    // a lock held by the caller survives this call.
    if (onBack && !gMainBufferLocked) {
        if (!LockMainBuffer()) return false;
        lockedHere = true;
    }
    const int result = DrawShape(pane, sheet->file, frame, x, y);
    if (lockedHere) UnlockMainBuffer();
    if (result != 0) return false;
    if (onBack) {
        int w, h;
        GetFrameSize(frame, sheet, &w, &h);
        const int left = x + pane->x0, top = y + pane->y0;
        // Nothing outside the pane changed: a panel drawn at the screen origin into a small box stays small.
        AddDirtyRect(std::max(left, pane->x0), std::max(top, pane->y0), std::min(left + w, pane->x1),
                     std::min(top + h, pane->y1));
    }
    return true;
}

// Takes tenths of a degree and returns 16.16 values. The table holds the cosine from 0 to 90
// degrees; the sine is read from the same table backwards, and the other quadrants are folded onto
// it with signs.
void GetTrigTenths(int angle, int32_t* cosine, int32_t* sine) {
    static int32_t table[901];
    static bool built = false;
    if (!built) {
        for (int i = 0; i <= 900; ++i) table[i] = int32_t(std::lround(65536.0 * std::cos(i / 10.0 * M_PI / 180.0)));
        table[900] = 0;
        built = true;
    }
    int a = angle % 3600;
    // The remainder of a negative angle is negative, so it is moved into 0 to 3599: -900 becomes
    // 2700.
    if (a < 0) a += 3600;
    if (a <= 900) {
        *cosine = table[a];
        *sine = table[900 - a];
    } else if (a <= 1800) {
        // For 1200, b is 600: the cosine is -32768 and the sine is the entry at 300, which is
        // 56756.
        const int b = 1800 - a;
        *cosine = -table[b];
        *sine = table[900 - b];
    } else {
        // Beyond 180 degrees the angle is measured back from the full turn. For 2100, b is 1500
        // and b2 is 300, giving cosine -56756 and sine -32768.
        const int b = 3600 - a;
        if (b <= 900) {
            *cosine = table[b];
            *sine = -table[900 - b];
        } else {
            const int b2 = 1800 - b;
            *cosine = -table[b2];
            *sine = -table[900 - b2];
        }
    }
}

// Rounds down for negative values too, where plain division goes toward zero: -7 by 2 gives -4,
// not -3. That keeps the rounding even across zero.
static int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Scales about the centre first and then rotates. The scaled distance is cut to a whole pixel
// before turning: at half scale, 5 becomes 2 and -5 becomes -3. With full scale, centre (0,0) and
// angle 900, the point (10,0) goes to (0,10), which is clockwise where y grows downward.
void TransformShapePoint(ShapePoint point, ShapePoint* out, ShapePoint centre, int angle, int32_t xScale,
                         int32_t yScale) {
    const int64_t sx = FloorDiv(int64_t(point.x - centre.x) * xScale, 65536);
    const int64_t sy = FloorDiv(int64_t(point.y - centre.y) * yScale, 65536);
    int32_t c, s;
    GetTrigTenths(angle, &c, &s);
    auto r = [](int64_t v) { return FloorDiv(v + 32768, 65536); };
    out->x = int32_t(centre.x + r(sx * c) - r(sy * s));
    out->y = int32_t(centre.y + r(sy * c) + r(sx * s));
}

// Draws a frame scaled and turned about its hot spot. The frame is first unpacked at normal size
// into scratch, then the four-cornered outline is filled row by row from that image. At full scale
// and angle 0 it draws directly and does not touch scratch.
int DrawShapeTransformed(const RasterPane* pane, const uint8_t* file, int frame, int x, int y, uint8_t* scratch,
                         int angle, int32_t xScale, int32_t yScale, int flags) {
    if (xScale == 0x10000 && yScale == 0x10000 && angle == 0)
        return (flags & SHAPE_TRANSLATE) ? DrawShapeTranslated(pane, file, frame, x, y)
                                         : DrawShape(pane, file, frame, x, y);
    if (!FrameInFile(file, frame) || !scratch) return RASTER_EMPTY_FRAME;
    const ShapeFrame f = FrameAt(file, frame);
    if (f.right < f.left || f.bottom < f.top) return RASTER_EMPTY_FRAME;
    const int32_t w = f.right - f.left + 1, h = f.bottom - f.top + 1;
    if (int64_t(w) * h > kShapeScratchBytes) return RASTER_EMPTY_FRAME;  // would not fit the scratch image
    // With SHAPE_REUSE_SCRATCH the caller vouches that scratch still holds this same frame,
    // already translated if wanted. The translate flag has no effect then.
    if (!(flags & SHAPE_REUSE_SCRATCH)) {
        RasterWindow sw{scratch, w - 1, h - 1, 0, 0};
        RasterPane sp{&sw, 0, 0, w - 1, h - 1};
        // Colour 255 marks the empty pixels of the scratch image, and the fill below leaves out
        // pixels of that colour.
        WipePane(&sp, 255);
        DrawFrame(&sp, file, frame, -f.left, -f.top, (flags & SHAPE_TRANSLATE) ? gTranslation : nullptr);
    }
    RasterClip c;
    if (int r = ClipRasterPane(pane, c)) return r;
    struct Corner {
        int64_t x, y, u, v;
    } q[4];
    const ShapePoint tex[4] = {{0, 0}, {w - 1, 0}, {w - 1, h - 1}, {0, h - 1}};
    // This is the hot spot in scratch coordinates. With left = -4 it is column 4, and for x = 100
    // and origin 0 moveX is 96, so the hot spot lands on 100.
    const ShapePoint centre{-f.left, -f.top};
    const int64_t moveX = int64_t(x) + f.left + c.originX, moveY = int64_t(y) + f.top + c.originY;
    for (int k = 0; k < 4; ++k) {
        ShapePoint o;
        TransformShapePoint(tex[k], &o, centre, angle, xScale, yScale);
        q[k] = {o.x + moveX, o.y + moveY, tex[k].x, tex[k].y};
    }
    auto allBeyond = [&](auto test) { return test(q[0]) && test(q[1]) && test(q[2]) && test(q[3]); };
    // An outline wholly beyond one edge returns RASTER_OK, unlike DrawShape, which reports
    // RASTER_OUTSIDE.
    if (allBeyond([&](const Corner& p) { return p.x < c.left; }) ||
        allBeyond([&](const Corner& p) { return p.x > c.right; }) ||
        allBeyond([&](const Corner& p) { return p.y < c.top; }) ||
        allBeyond([&](const Corner& p) { return p.y > c.bottom; }))
        return RASTER_OK;
    int topK = 0, botK = 0;
    for (int k = 1; k < 4; ++k) {
        if (q[k].y < q[topK].y) topK = k;
        if (q[k].y > q[botK].y) botK = k;
    }
    if (q[topK].y == q[botK].y) return RASTER_OK;
    // x, u, v (16.16, plus one half) of a chain at row y: the chain walks from the top corner by dir.
    auto chainAt = [&](int dir, int64_t row, int64_t out[3]) {
        int a = topK;
        for (int steps = 0; steps < 4; ++steps) {
            const int b = (a + dir + 4) % 4;
            // Takes the first edge that runs downward and reaches this row. Level edges are passed
            // over, so dy is at least 1 in the divisions.
            if (q[b].y >= row && q[b].y > q[a].y) {
                const int64_t dy = q[b].y - q[a].y, t = row - q[a].y;
                // The added half makes the later shift round to the nearest pixel. An edge from x
                // 10 to 13 over two rows is at 10.5 + 1.5 = 12 on the middle row.
                out[0] = q[a].x * 65536 + 32768 + (q[b].x - q[a].x) * 65536 * t / dy;
                out[1] = q[a].u * 65536 + 32768 + (q[b].u - q[a].u) * 65536 * t / dy;
                out[2] = q[a].v * 65536 + 32768 + (q[b].v - q[a].v) * 65536 * t / dy;
                return;
            }
            if (b == botK) break;
            a = b;
        }
        out[0] = q[botK].x * 65536 + 32768;
        out[1] = q[botK].u * 65536 + 32768;
        out[2] = q[botK].v * 65536 + 32768;
    };
    const int64_t rowFrom = std::max<int64_t>(q[topK].y, c.top), rowTo = std::min<int64_t>(q[botK].y, c.bottom);
    for (int64_t row = rowFrom; row <= rowTo; ++row) {
        int64_t e1[3], e2[3];
        chainAt(+1, row, e1);
        chainAt(-1, row, e2);
        // Which chain lies on the left depends on the angle and on negative scales. Swapping the
        // arrays whole keeps u and v with their own x, so mirrored pictures come out right.
        if (e1[0] > e2[0]) std::swap(e1, e2);
        const int64_t colL = e1[0] >> 16, colR = e2[0] >> 16;
        const int64_t span = colR - colL;
        uint8_t* line = c.pixels + row * c.pitch;
        // Texture steps per column, so the span needs only additions.
        const int64_t du = span > 0 ? (e2[1] - e1[1]) / span : 0, dv = span > 0 ? (e2[2] - e1[2]) / span : 0;
        const int64_t first = std::max<int64_t>(colL, c.left), last = std::min<int64_t>(colR, c.right);
        // The texture position moves on by the columns cut off at the left, so clipping does not
        // shift the picture.
        int64_t u = e1[1] + du * (first - colL), v = e1[2] + dv * (first - colL);
        for (int64_t col = first; col <= last; ++col, u += du, v += dv) {
            // Clamping keeps the rounded positions within the scratch image.
            const int64_t tu = std::clamp<int64_t>(u >> 16, 0, w - 1), tv = std::clamp<int64_t>(v >> 16, 0, h - 1);
            const uint8_t px = scratch[tv * w + tu];
            if (px != 255) line[col] = px;
        }
    }
    return RASTER_OK;
}

namespace {
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    uint8_t b[4];
    std::memcpy(b, &v, 4);
    out.insert(out.end(), b, b + 4);
}

// Codes one row of `width` pixels.
void EncodeRow(const uint8_t* row, int width, uint8_t transparent, std::vector<uint8_t>& out) {
    int i = 0;
    // Trailing transparent pixels need no code.
    int end = width;
    while (end > 0 && row[end - 1] == transparent) --end;
    while (i < end) {
        if (row[i] == transparent) {
            int n = 0;
            while (i + n < end && row[i + n] == transparent && n < 255) ++n;
            out.push_back(1);
            out.push_back(uint8_t(n));
            i += n;
            continue;
        }
        int run = 1;
        while (i + run < end && row[i + run] == row[i] && run < 127) ++run;
        // Two equal pixels are left to the literal, since a run of two would save nothing inside
        // one. The limit of 127 keeps run * 2 and n * 2 + 1 within a byte.
        if (run >= 3) {
            out.push_back(uint8_t(run * 2));
            out.push_back(row[i]);
            i += run;
            continue;
        }
        // Literal up to the next transparent pixel or run of three.
        int n = 0;
        // Stopping at a transparent pixel matters for the picture too: stored in a literal, it
        // would be drawn as a colour.
        while (i + n < end && n < 127 && row[i + n] != transparent &&
               !(i + n + 2 < end && row[i + n] == row[i + n + 1] && row[i + n] == row[i + n + 2]))
            ++n;
        if (n == 0) n = 1;
        out.push_back(uint8_t(n * 2 + 1));
        out.insert(out.end(), row + i, row + i + n);
        i += n;
    }
    out.push_back(0);
}

// Packs the inclusive box l, t to r, b into one frame, header first, with edges stored relative to
// the hot spot. For columns 20 to 29, rows 8 to 12 and hot spot (24,12), the edges are -4, -4, 5,
// 0. An empty box gets right and bottom of -1, which readers recognise as no rows.
std::vector<uint8_t> EncodeBox(const uint8_t* pixels, int pitch, int l, int t, int r, int b, uint8_t transparent,
                               int hotX, int hotY) {
    std::vector<uint8_t> out;
    const bool empty = r < l || b < t;
    const uint32_t bounds = empty ? 0 : ((uint32_t(r - l) << 16) | uint32_t(b - t));
    PutU32(out, bounds);
    PutU32(out, 0);
    PutU32(out, uint32_t(empty ? 0 : l - hotX));
    PutU32(out, uint32_t(empty ? 0 : t - hotY));
    PutU32(out, uint32_t(empty ? -1 : r - hotX));
    PutU32(out, uint32_t(empty ? -1 : b - hotY));
    if (!empty)
        for (int y = t; y <= b; ++y) EncodeRow(pixels + int64_t(y) * pitch + l, r - l + 1, transparent, out);
    return out;
}
}  // namespace

// Trims the pane to its non-transparent pixels and packs that box. Returns the byte count, or 0
// for an empty pane. A null out gives the size alone, so a caller can ask first and then supply a
// large enough buffer.
int32_t EncodeShapeFrame(const RasterPane* pane, uint8_t transparent, int hotX, int hotY, uint8_t* out) {
    RasterClip c;
    if (ClipRasterPane(pane, c) != RASTER_OK) return 0;
    // The limits start crossed, so a pane without ink is passed to EncodeBox as an empty box.
    int l = c.right + 1, t = c.bottom + 1, r = c.left - 1, b = c.top - 1;
    for (int y = c.top; y <= c.bottom; ++y)
        for (int x = c.left; x <= c.right; ++x)
            if (c.pixels[int64_t(y) * c.pitch + x] != transparent) {
                l = std::min(l, x), r = std::max(r, x), t = std::min(t, y), b = std::max(b, y);
            }
    // Box and hot spot in pane coordinates.
    std::vector<uint8_t> bytes =
        EncodeBox(c.pixels, c.pitch, l, t, r, b, transparent, hotX + c.originX, hotY + c.originY);
    if (out) std::memcpy(out, bytes.data(), bytes.size());
    return int32_t(bytes.size());
}

// Keeps the full width and height, transparent margins included, where EncodeShapeFrame trims
// them. The hot spot counts from the block's top left pixel.
std::vector<uint8_t> EncodeShapeBlock(const uint8_t* pixels, int width, int height, int pitch, uint8_t transparent,
                                      int hotX, int hotY) {
    return EncodeBox(pixels, pitch, 0, 0, width - 1, height - 1, transparent, hotX, hotY);
}

// Joins packed frames into a file, storing identical ones once. With three frames the table ends
// at byte 32; if the first two are the same 40 bytes, the offsets are 32, 32 and 72.
std::vector<uint8_t> BuildShapeFile(const std::vector<std::vector<uint8_t>>& frames) {
    std::vector<uint8_t> out;
    PutU32(out, 0);
    PutU32(out, uint32_t(frames.size()));
    const size_t tableAt = out.size();
    // Reserves the table before the frames so that their offsets are final. The new bytes are
    // zero, and the second word of an entry stays so, meaning no colour list.
    out.resize(tableAt + 8 * frames.size());
    std::map<std::vector<uint8_t>, uint32_t> seen;
    for (size_t i = 0; i < frames.size(); ++i) {
        uint32_t at;
        auto it = seen.find(frames[i]);
        if (it != seen.end()) {
            at = it->second;
        } else {
            at = uint32_t(out.size());
            out.insert(out.end(), frames[i].begin(), frames[i].end());
            seen.emplace(frames[i], at);
        }
        // The table address is taken afresh from out.data(), because adding a frame may have moved
        // the buffer.
        std::memcpy(out.data() + tableAt + 8 * i, &at, 4);
    }
    return out;
}
