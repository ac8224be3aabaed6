// The shape format's other operations: frame extents, origin words, colour lists, shared frames, translation in
// place and the ink box.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "DrawFixture.h"
#include "shell/Shape.h"

namespace {
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// A frame with a hand-coded box and rows.
std::vector<uint8_t> Frame(int32_t l, int32_t t, int32_t r, int32_t b, uint32_t origin, std::vector<uint8_t> rows) {
    std::vector<uint8_t> out;
    const bool empty = r < l || b < t;
    Put32(out, empty ? 0 : (uint32_t(r - l) << 16) | uint32_t(b - t));
    Put32(out, origin);
    for (int32_t v : {l, t, r, b}) Put32(out, uint32_t(v));
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}

// Box -2..5 x -1..2: row -1 skips 3 and runs 2 of colour 9 (columns 1..2); row 0 is empty; row 1 is a literal
// 10 11 12 (columns -2..0) and a skip of 0; row 2 skips 6 and has a literal 13 (column 4).
std::vector<uint8_t> FrameA() {
    return Frame(-2, -1, 5, 2, 0xABCD1234u, {1, 3, 4, 9, 0, 0, 7, 10, 11, 12, 1, 0, 0, 1, 6, 3, 13, 0});
}

// Table entries: 0 frame A with list 1; 1 frame A with list 1 again; 2 a solid 2 x 2 of colour 20 without a
// list; 3 that frame with list 2; 4 a frame of skips only; 5 an empty box.
struct Sheet {
    std::vector<uint8_t> bytes;
    uint32_t list1 = 0, list2 = 0;
    Sheet() {
        const std::vector<std::vector<uint8_t>> frames = {FrameA(), SolidFrame(2, 2, 20),
                                                          Frame(0, 0, 3, 0, 0, {1, 4, 0}), Frame(0, 0, -1, -1, 0, {})};
        const int frameOf[6] = {0, 0, 1, 1, 2, 3};
        Put32(bytes, 0);
        Put32(bytes, 6);
        bytes.resize(8 + 8 * 6);
        std::vector<uint32_t> at;
        for (const auto& f : frames) {
            at.push_back(uint32_t(bytes.size()));
            bytes.insert(bytes.end(), f.begin(), f.end());
        }
        list1 = uint32_t(bytes.size());
        Put32(bytes, 2);
        for (uint8_t v : {5, 10, 20, 30, 255, 1, 2, 3}) bytes.push_back(v);
        list2 = uint32_t(bytes.size());
        Put32(bytes, 1);
        for (uint8_t v : {0, 7, 8, 9}) bytes.push_back(v);
        const uint32_t lists[6] = {list1, list1, 0, list2, 0, 0};
        for (int i = 0; i < 6; ++i) {
            std::memcpy(&bytes[8 + 8 * i], &at[frameOf[i]], 4);
            std::memcpy(&bytes[12 + 8 * i], &lists[i], 4);
        }
    }
};
}  // namespace

TEST(ShapeOps, TheTestSheetIsAValidShapeFile) {
    Sheet s;
    EXPECT_EQ(GetShapeCount(s.bytes.data(), int32_t(s.bytes.size())), 6);
}

TEST(ShapeOps, FrameMaxXYAndOriginWord) {
    Sheet s;
    const ShapeSheet sheet{s.bytes.data(), 6, int32_t(s.bytes.size())};
    const ShapeSheet unloaded{nullptr, 0, 0};
    struct Case {
        const ShapeSheet* sheet;
        int frame, maxX, maxY;
    } cases[] = {{&sheet, 0, 7, 3},    {&sheet, 2, 1, 1},      {&sheet, 6, 80, 50},
                 {&sheet, -1, 80, 50}, {&unloaded, 0, 80, 50}, {nullptr, 0, 80, 50}};
    for (const Case& c : cases) {
        int x = -9, y = -9;
        GetFrameMaxXY(c.frame, c.sheet, &x, &y);
        EXPECT_EQ(x, c.maxX) << c.frame;
        EXPECT_EQ(y, c.maxY) << c.frame;
    }
    EXPECT_EQ(GetShapeOriginWord(s.bytes.data(), 0), 0xABCD1234u);
    EXPECT_EQ(GetShapeOriginWord(s.bytes.data(), 1), 0xABCD1234u);
    EXPECT_EQ(GetShapeOriginWord(s.bytes.data(), 2), 0u);
}

TEST(ShapeOps, ColourListsGoIntoThePaletteAndInAndOutOfTheImage) {
    Sheet s;
    uint8_t palette[768];
    std::memset(palette, 0xEE, sizeof palette);
    EXPECT_EQ(ApplyShapeColours(s.bytes.data(), 0, palette), 2);
    EXPECT_EQ(palette[15], 10);
    EXPECT_EQ(palette[16], 20);
    EXPECT_EQ(palette[17], 30);
    EXPECT_EQ(palette[765], 1);
    EXPECT_EQ(palette[767], 3);
    int changed = 0;
    for (uint8_t v : palette) changed += v != 0xEE;
    EXPECT_EQ(changed, 6);
    // No list: nothing written.
    EXPECT_EQ(ApplyShapeColours(s.bytes.data(), 2, palette), 0);
    ShapeColour out[4] = {};
    EXPECT_EQ(GetShapeColourList(s.bytes.data(), 2, out), 0);
    EXPECT_EQ(GetShapeColourList(s.bytes.data(), 1, nullptr), 2);
    ASSERT_EQ(GetShapeColourList(s.bytes.data(), 1, out), 2);
    EXPECT_EQ(out[0].index, 5);
    EXPECT_EQ(out[1].index, 255);
    EXPECT_EQ(out[1].component[2], 3);
    // Writing frame 0's list changes frame 1's, which shares it, and leaves list 2 alone.
    const ShapeColour in[2] = {{7, {1, 1, 1}}, {8, {2, 2, 2}}};
    EXPECT_EQ(SetShapeColourList(s.bytes.data(), 0, in), 2);
    ASSERT_EQ(GetShapeColourList(s.bytes.data(), 1, out), 2);
    EXPECT_EQ(out[0].index, 7);
    EXPECT_EQ(out[1].component[0], 2);
    ASSERT_EQ(GetShapeColourList(s.bytes.data(), 3, out), 1);
    EXPECT_EQ(out[0].component[0], 7);
    EXPECT_EQ(SetShapeColourList(s.bytes.data(), 2, in), 0);
}

TEST(ShapeOps, DistinctFramesAndColourLists) {
    Sheet s;
    int first[6] = {-1, -1, -1, -1, -1, -1};
    EXPECT_EQ(CountDistinctFrames(s.bytes.data(), first), 4);
    EXPECT_EQ(first[0], 0);
    EXPECT_EQ(first[1], 2);
    EXPECT_EQ(first[2], 4);
    EXPECT_EQ(first[3], 5);
    // Offsets 1, 1, 0, 2, 0, 0: the first "no list" entry counts as a value of its own, as the rule reads.
    int lists[6] = {-1, -1, -1, -1, -1, -1};
    EXPECT_EQ(CountDistinctColourLists(s.bytes.data(), lists), 3);
    EXPECT_EQ(lists[0], 0);
    EXPECT_EQ(lists[1], 2);
    EXPECT_EQ(lists[2], 3);
    EXPECT_EQ(lists[3], -1);
    EXPECT_EQ(CountDistinctFrames(s.bytes.data(), nullptr), 4);
}

TEST(ShapeOps, TranslateRewritesOnlyStoredColours) {
    Sheet s;
    // Skip counts 3, 0 and 6 would move the pixels if they were translated too.
    uint8_t table[256];
    for (int v = 0; v < 256; ++v) table[v] = uint8_t(v + 100);
    SetShapeTranslation(table);
    TranslateShapeFrame(s.bytes.data(), 0);
    const uint8_t zero[256] = {};
    SetShapeTranslation(zero);
    ASSERT_EQ(GetShapeCount(s.bytes.data(), int32_t(s.bytes.size())), 6);
    std::vector<uint8_t> px(16 * 8, 0);
    RasterWindow w{px.data(), 15, 7, 0, 0};
    RasterPane pane{&w, 0, 0, 15, 7};
    // Frame 1 shares frame 0's bytes; hot spot at (4, 2): box columns 2..9, rows 1..4.
    ASSERT_EQ(DrawShape(&pane, s.bytes.data(), 1, 4, 2), 0);
    auto at = [&](int x, int y) { return px[size_t(y) * 16 + x]; };
    EXPECT_EQ(at(5, 1), 109);
    EXPECT_EQ(at(6, 1), 109);
    EXPECT_EQ(at(4, 1), 0);
    EXPECT_EQ(at(7, 1), 0);
    EXPECT_EQ(at(2, 3), 110);
    EXPECT_EQ(at(3, 3), 111);
    EXPECT_EQ(at(4, 3), 112);
    EXPECT_EQ(at(8, 4), 113);
    EXPECT_EQ(at(7, 4), 0);
    // The other frame keeps its colour.
    ASSERT_EQ(DrawShape(&pane, s.bytes.data(), 2, 12, 5), 0);
    EXPECT_EQ(at(12, 5), 20);
}

TEST(ShapeOps, InkBoundsCoverRunsAndLiteralsOnly) {
    Sheet s;
    // Frame 0's ink lies at columns -2..4 and rows -1..2 from its hot spot (the box reaches column 5).
    struct Case {
        int frame, x, y, mirror, result;
        ShapeBox box;
    } cases[] = {
        {0, 100, 50, 0, 0, {98, 49, 104, 52}},
        {0, 100, 50, SHAPE_MIRROR_X, 0, {96, 49, 102, 52}},
        {0, 100, 50, SHAPE_MIRROR_Y, 0, {98, 48, 104, 51}},
        {0, 100, 50, SHAPE_MIRROR_X | SHAPE_MIRROR_Y, 0, {96, 48, 102, 51}},
        {0, -3, 0, 0, 0, {-5, -1, 1, 2}},
        {2, 10, 10, SHAPE_MIRROR_X, 0, {9, 10, 10, 11}},
        {4, 10, 10, 0, -4, {}},  // skips only
        {5, 10, 10, 0, -4, {}},  // empty box
    };
    for (const Case& c : cases) {
        ShapeBox b{-7, -7, -7, -7};
        EXPECT_EQ(GetShapeInkBounds(s.bytes.data(), c.frame, c.x, c.y, c.mirror, &b), c.result) << c.frame;
        if (c.result != 0) continue;
        EXPECT_EQ(b.left, c.box.left) << c.frame << " mirror " << c.mirror;
        EXPECT_EQ(b.top, c.box.top) << c.frame << " mirror " << c.mirror;
        EXPECT_EQ(b.right, c.box.right) << c.frame << " mirror " << c.mirror;
        EXPECT_EQ(b.bottom, c.box.bottom) << c.frame << " mirror " << c.mirror;
    }
}

namespace {
// A sheet of the given table entries (frame offset, colour-list offset) over a body that follows the table.
std::vector<uint8_t> RawSheet(const std::vector<std::pair<uint32_t, uint32_t>>& table,
                              const std::vector<uint8_t>& body) {
    std::vector<uint8_t> out;
    Put32(out, 0);
    Put32(out, uint32_t(table.size()));
    for (auto [frame, list] : table) Put32(out, frame), Put32(out, list);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}
}  // namespace

TEST(ShapeOps, PartsThatOverlapAreRefusedSoInPlaceWritesStayInTheirPart) {
    // Frame 0 is 30 x 1 with one literal of 27 bytes that hold, whole, a 1 x 1 frame (a run of colour 5).
    const std::vector<uint8_t> inner = Frame(0, 0, 0, 0, 0, {2, 5, 0});
    ASSERT_EQ(inner.size(), 27u);
    std::vector<uint8_t> rows{55};
    rows.insert(rows.end(), inner.begin(), inner.end());
    rows.push_back(0);
    const std::vector<uint8_t> outer = Frame(0, 0, 29, 0, 0, rows);
    // A free colour list after the frame: count 2, entries {1, 0, 0, 0} and {9, 9, 9, 9}.
    std::vector<uint8_t> body = outer;
    const uint32_t frameAt = 8 + 16, innerAt = frameAt + 25, listAt = frameAt + uint32_t(outer.size());
    Put32(body, 2);
    for (uint8_t v : {1, 0, 0, 0, 9, 9, 9, 9}) body.push_back(v);
    struct Case {
        const char* what;
        std::vector<std::pair<uint32_t, uint32_t>> table;
        bool loads;
    } cases[] = {
        {"a frame and a list apart", {{frameAt, listAt}, {frameAt, 0}}, true},
        {"a frame inside another frame's literal", {{frameAt, 0}, {innerAt, 0}}, false},
        {"a colour list inside a frame's literal", {{frameAt, innerAt}, {frameAt, 0}}, false},
        // The second list's count is the first list's first entry.
        {"a colour list inside another list", {{frameAt, listAt}, {frameAt, listAt + 4}}, false},
        {"a frame on the frame table", {{frameAt, 0}, {8, 0}}, false},
    };
    for (const Case& c : cases) {
        // Room for a frame table of the same length keeps the offsets above valid.
        const std::vector<uint8_t> sheet = RawSheet(c.table, body);
        EXPECT_EQ(GetShapeCount(sheet.data(), int32_t(sheet.size())) > 0, c.loads) << c.what;
    }
}
