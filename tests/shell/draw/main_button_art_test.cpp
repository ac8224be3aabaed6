// The main button sheet of the data set: every button the map screen, its side panels, the unit panel and the
// deployment panel draw has its normal, pressed and disabled look, each of the button's size and each its own
// picture; the status and chat text lies on plain wells. With VK_BUTTON_CONTACT set to a folder, a contact sheet of
// the buttons and the map screen assembled with its panels are written there as PPM pictures for looking at.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "DrawFixture.h"
#include "shell/Fastfile.h"
#include "shell/Font.h"
#include "shell/Gamefile.h"
#include "shell/Palette.h"
#include "shell/Raster.h"
#include "shell/Text.h"

namespace {
struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    bool operator==(const Picture& o) const { return w == o.w && h == o.h && px == o.px; }
};

struct MainButtonSheet : ::testing::Test {
    OwnedSheet sheet;
    void SetUp() override {
        ASSERT_TRUE(FFOpenArchive(VK_GAME_DIR "vornak2.dat", 10));
        int32_t size = 0;
        uint8_t* data = LoadArchiveMember("mainbutn.shp", &size, nullptr);
        ASSERT_NE(data, nullptr);
        sheet.Set(std::vector<uint8_t>(data, data + size));
        std::free(data);
        ASSERT_GE(sheet.sheet.count, 400);
    }
    void TearDown() override { FFCloseArchive(); }
    // A frame's own pixels, 255 where it leaves the screen alone.
    Picture Frame(int frame) const {
        Picture p;
        GetFrameSize(frame, &sheet.sheet, &p.w, &p.h);
        p.px.assign(size_t(p.w) * p.h, 255);
        if (p.w <= 0 || p.h <= 0) return p;
        RasterWindow window{p.px.data(), p.w - 1, p.h - 1, 0, 0};
        RasterPane pane{&window, 0, 0, p.w - 1, p.h - 1};
        DrawShape(&pane, sheet.sheet.file, frame, 0, 0);
        return p;
    }
};

size_t Colours(const Picture& p) {
    std::set<uint8_t> c(p.px.begin(), p.px.end());
    c.erase(255);
    return c.size();
}

// Pixels inside the face (three pixels in from the edge) that differ from its commonest colour: the pictogram.
int Ink(const Picture& p) {
    std::vector<int> n(256);
    for (int y = 3; y < p.h - 3; ++y)
        for (int x = 3; x < p.w - 3; ++x) ++n[p.px[size_t(y) * p.w + x]];
    const int face = int(std::max_element(n.begin(), n.end()) - n.begin());
    int ink = 0;
    for (int c = 0; c < 256; ++c) ink += c != face ? n[size_t(c)] : 0;
    return ink;
}

// The data builder's marker for a frame nobody drew: 4 x 4 pixels.
bool IsMarker(const Picture& p) { return p.w == 4 && p.h == 4; }

struct Use {
    int shape, w, h;
    const char* what;
};
// Button pictures are the size of their records' rectangles.
const Use kUses[] = {
    {22, 23, 23, "next unit"},
    {25, 23, 23, "undo"},
    {36, 23, 23, "purchase"},
    {33, 23, 23, "deployment"},
    {46, 23, 23, "army roster"},
    {31, 23, 23, "air / ground layer"},
    {30, 23, 23, "strategic map"},
    {23, 23, 23, "replay of the last e-mail turn"},
    {42, 23, 23, "chat"},
    {47, 23, 23, "options"},
    {49, 23, 23, "full-screen map"},
    {32, 23, 23, "end turn"},
    {38, 23, 23, "quit menu, load a replay"},
    {35, 23, 23, "view the map after the scenario"},
    {37, 23, 23, "hex grid"},
    {66, 23, 25, "turn information"},
    {69, 23, 25, "help"},
    {40, 23, 25, "sound panel"},
    {39, 23, 25, "hide units"},
    {73, 25, 25, "music on / off"},
    {72, 16, 11, "volume thumb"},
    {74, 23, 25, "effects on / off"},
    {63, 25, 25, "OK / close"},
    {88, 25, 25, "replay: play"},
    {89, 25, 25, "replay: stop"},
    {90, 25, 25, "replay: next turn"},
    {91, 25, 25, "replay: previous turn"},
    {84, 25, 25, "chat to player 1"},
    {85, 25, 25, "chat to player 2"},
    {86, 25, 25, "chat to player 3"},
    {87, 25, 25, "chat to player 4"},
    {26, 25, 25, "change mount"},
    {27, 25, 25, "embark / disembark"},
    {28, 25, 25, "resupply"},
    {29, 25, 25, "replacements"},
    {64, 25, 25, "rename"},
    {80, 88, 49, "deployment list row"},
    {81, 25, 25, "deployment list up"},
    {82, 25, 25, "deployment list down"},
    {83, 25, 24, "deployment scroll thumb"},
};

void WriteContactSheets(const OwnedSheet& sheet, const char* dir);

TEST_F(MainButtonSheet, EveryButtonOfTheMapScreenAndItsPanelsHasThreeLooksOfItsSize) {
    std::vector<Picture> normals;
    for (const Use& u : kUses) {
        const Picture looks[3] = {Frame(u.shape), Frame(u.shape + 71), Frame(u.shape + 142)};
        for (int i = 0; i < 3; ++i) {
            EXPECT_FALSE(IsMarker(looks[i])) << u.what << " look " << i << " is missing";
            EXPECT_EQ(looks[i].w, u.w) << u.what << " look " << i;
            EXPECT_EQ(looks[i].h, u.h) << u.what << " look " << i;
        }
        EXPECT_FALSE(looks[0] == looks[1]) << u.what << ": pressed looks like normal";
        EXPECT_FALSE(looks[0] == looks[2]) << u.what << ": disabled looks like normal";
        EXPECT_FALSE(looks[1] == looks[2]) << u.what << ": disabled looks like pressed";
        // A pictogram, not a bare face; greyed, it keeps its shape. The list row is a bay for a unit's picture.
        if (u.shape != 80) {
            EXPECT_GE(Ink(looks[0]), 12) << u.what;
            EXPECT_GE(Ink(looks[2]), 12) << u.what << " disabled";
            EXPECT_GE(Colours(looks[2]), 4u) << u.what << " disabled";
        }
        for (const Picture& other : normals) EXPECT_FALSE(other == looks[0]) << u.what << " looks like another button";
        normals.push_back(looks[0]);
    }
}

TEST_F(MainButtonSheet, ThePicturesOfTheScreenAreDrawnAndTheStrategicMapPressTurns) {
    // VK_BUTTON_CONTACT=dir also writes the contact sheets and the assembled screens there, to look at.
    if (const char* dir = std::getenv("VK_BUTTON_CONTACT")) WriteContactSheets(sheet, dir);
    const struct {
        int frame, w, h;
    } pictures[] = {{0, 640, 35}, {1, 40, 404}, {2, 40, 404},  {3, 640, 41},  {4, 35, 404},
                    {5, 35, 404}, {6, 35, 404}, {7, 560, 105}, {13, 133, 404}};
    for (auto p : pictures) {
        const Picture f = Frame(p.frame);
        EXPECT_EQ(f.w, p.w) << p.frame;
        EXPECT_EQ(f.h, p.h) << p.frame;
        EXPECT_EQ(std::count(f.px.begin(), f.px.end(), 255), 0) << "frame " << p.frame << " is see-through";
    }
    // Markers and the flash: drawn, and each step of the flash its own.
    for (int frame = 10; frame <= 20; ++frame) {
        const Picture f = Frame(frame);
        EXPECT_FALSE(IsMarker(f)) << frame;
        EXPECT_GE(Colours(f), 2u) << frame;
        if (frame > 14) {
            EXPECT_FALSE(f == Frame(frame - 1)) << frame;
        }
    }
    // The press of button shape 30 runs 7 steps, frame step x 26 + 243, over the 23 x 23 button.
    for (int step = 0; step < 7; ++step) {
        const Picture f = Frame(step * 26 + 243);
        EXPECT_EQ(f.w, 23) << step;
        EXPECT_EQ(f.h, 23) << step;
        EXPECT_GT(f.px.size() - size_t(std::count(f.px.begin(), f.px.end(), 255)), 20u) << step;
        EXPECT_GT(std::count(f.px.begin(), f.px.end(), 255), 200) << step << ": the button must show through";
        if (step) {
            EXPECT_FALSE(f == Frame((step - 1) * 26 + 243)) << step;
        }
    }
}

TEST_F(MainButtonSheet, StatusAndChatTextLiesOnPlainWells) {
    struct Area {
        int frame, originX, originY, x1, y1, x2, y2;
        const char* what;
    };
    std::vector<Area> areas;
    for (int box = 1; box <= 8; ++box) {
        const TextBox& b = gTextBoxes[box];
        const int origin[8][2] = {{0, 0}, {0, 0}, {0, 0}, {0, 439}, {0, 0}, {0, 0}, {0, 0}, {40, 334}};
        ASSERT_TRUE(b.background == 0 || b.background == 3 || b.background == 7) << box;
        areas.push_back(
            {b.background, origin[b.background][0], origin[b.background][1], b.x1, b.y1, b.x2, b.y2, "text box"});
    }
    areas.push_back({7, 40, 334, 118, 415, 534, 422, "chat entry line"});
    for (const Area& a : areas) {
        const Picture f = Frame(a.frame);
        const int x2 = std::min(a.x2, a.originX + f.w - 1);
        std::set<uint8_t> seen;
        for (int y = a.y1; y <= a.y2; ++y)
            for (int x = a.x1; x <= x2; ++x) seen.insert(f.px[size_t(y - a.originY) * f.w + (x - a.originX)]);
        EXPECT_EQ(seen.size(), 1u) << a.what << " at " << a.x1 << "," << a.y1 << " lies on " << seen.size()
                                   << " colours";
    }
}

// The hover help of every button of the map screen, its panels, the unit panel and the deployment panel: a text in
// each language that fits the help surface (200 pixels, less the outline).
TEST_F(MainButtonSheet, EveryButtonHasAHelpTextThatFitsInEachLanguage) {
    const int helps[] = {33, 34,  39,  235, 40,  41,  42,  53,  45,  44, 54, 47, 43, 399, 398, 50,  55,
                         49, 416, 417, 418, 402, 403, 404, 405, 406, 35, 36, 37, 38, 408, 104, 131, 109};
    const char* files[3] = {"gui97.txt", "gui97.deu", "gui97.fra"};
    const char* fonts[3] = {"fontvk.dat", "fontgrm.dat", "fontfra.dat"};
    const uint8_t* before = gCurrentFont;
    for (int lang = 0; lang < 3; ++lang) {
        int32_t size = 0;
        uint8_t* font = LoadArchiveMember(fonts[lang], &size, nullptr);
        ASSERT_NE(font, nullptr) << fonts[lang];
        SelectFont(font);
        std::ifstream in(std::string(VK_GAME_DIR) + files[lang], std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        char* slots[1000] = {};
        int count = 0;
        ASSERT_TRUE(
            ParseTextInto(slots, 1000, reinterpret_cast<const uint8_t*>(bytes.data()), int32_t(bytes.size()), &count));
        for (int index : helps) {
            ASSERT_LT(index, count) << files[lang];
            const std::string text = slots[index];
            EXPECT_GT(text.size(), 2u) << files[lang] << " " << index;
            EXPECT_LE(GetTextWidth(text.c_str()), 197) << files[lang] << " " << index << " \"" << text << "\"";
        }
        for (int i = 0; i < count; ++i) std::free(slots[i]);
        SelectFont(before);
        std::free(font);
    }
}

// ---- pictures for looking at -------------------------------------------------------------------------------------
void WritePpm(const std::string& path, const std::vector<uint8_t>& px, int w, int h, int scale) {
    DdPaletteEntry pal[256];
    BuildDesignedPalette(pal);
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << w * scale << " " << h * scale << "\n255\n";
    for (int y = 0; y < h * scale; ++y)
        for (int x = 0; x < w * scale; ++x) {
            const DdPaletteEntry& e = pal[px[size_t(y / scale) * w + x / scale]];
            out.put(char(e.red)).put(char(e.green)).put(char(e.blue));
        }
}

// The pictures to look at: every button in its three looks, and the map screen assembled with each panel.
void WriteContactSheets(const OwnedSheet& sheet, const char* dir) {
    // Buttons 22..91, each in its three looks, four to a row.
    {
        const int cw = 100, ch = 56, w = cw * 5, h = ch * 14;
        std::vector<uint8_t> px(size_t(w) * h, 36);
        RasterWindow window{px.data(), w - 1, h - 1, 0, 0};
        RasterPane pane{&window, 0, 0, w - 1, h - 1};
        for (int shape = 22; shape <= 91; ++shape) {
            const int i = shape - 22, x = (i % 5) * cw, y = (i / 5) * ch;
            for (int look = 0; look < 3; ++look)
                DrawShape(&pane, sheet.sheet.file, shape + 71 * look, x + 2 + look * 32, y + 2);
        }
        WritePpm(std::string(dir) + "/buttons.ppm", px, w, h, 2);
    }
    // The map screen over a map tile, with the bars, the command column, status text and a panel of each kind.
    std::vector<uint8_t> tile;
    {
        std::ifstream in(std::string(VK_GAME_DIR) + "map/map0100.shp", std::ios::binary);
        tile.assign(std::istreambuf_iterator<char>(in), {});
    }
    int32_t fontSize = 0;
    uint8_t* font = LoadArchiveMember("fontvk.dat", &fontSize, nullptr);
    const uint8_t* before = gCurrentFont;
    if (font) SelectFont(font);
    auto screen = [&](const char* name, const std::vector<std::array<int, 3>>& frames) {
        std::vector<uint8_t> px(640 * 480, 37);
        RasterWindow window{px.data(), 639, 479, 0, 0};
        RasterPane pane{&window, 0, 0, 639, 479};
        if (!tile.empty()) DrawShape(&pane, tile.data(), 0, 0, 0);
        for (auto [f, x, y] : frames) DrawShape(&pane, sheet.sheet.file, f, x, y);
        if (font) {
            const struct {
                int x, y;
                const char* text;
            } lines[] = {{88, 11, "Clear (12,7)"},         {420, 11, "Turn 3 of 20"}, {566, 11, "12:40"},
                         {80, 457, "1st Panzer Regiment"}, {270, 457, "Tiger I"},     {450, 457, "Fuel: 40 Ammo: 6"}};
            for (auto l : lines) {
                SetTextColour(15);
                DrawTextLines(l.x + 1, l.y + 1, gTextColourMap, l.text, &pane);
                SetTextColour(227);
                DrawTextLines(l.x, l.y, gTextColourMap, l.text, &pane);
            }
        }
        WritePpm(std::string(dir) + "/" + name + ".ppm", px, 640, 480, 1);
    };
    std::vector<std::array<int, 3>> bar = {{0, 0, 0}, {1, 0, 35}, {2, 600, 35}, {3, 0, 439}};
    const int column[12] = {22, 25 + 142, 36, 33 + 142, 46, 31 + 71, 30, 23 + 142, 42 + 142, 47, 49, 32};
    for (int k = 0; k < 12; ++k) bar.push_back({column[k], 610, 31 + 30 * k});
    bar.push_back({38, 610, 421});
    auto options = bar;
    options.push_back({4, 565, 35});
    const int opt[5] = {66, 69, 40, 39, 37 + 71};
    for (int k = 0; k < 5; ++k) options.push_back({opt[k], 570, 61 + 39 * k});
    options.push_back({63, 570, 391});
    options.push_back({7, 40, 334});
    for (int k = 0; k < 3; ++k) options.push_back({84 + k + (k == 1 ? 71 : 0), 47, 348 + 30 * k});
    screen("screen_options", options);
    auto sound = bar;
    sound.push_back({5, 565, 35});
    sound.push_back({73 + 71, 571, 45});
    sound.push_back({72, 575, 114});
    sound.push_back({74, 570, 217});
    sound.push_back({72 + 71, 575, 289});
    sound.push_back({63, 570, 391});
    screen("screen_sound", sound);
    auto deploy = bar;
    deploy.push_back({13, 467, 35});
    for (int k = 0; k < 8; ++k) deploy.push_back({80 + (k == 1 ? 71 : k > 4 ? 142 : 0), 478, 37 + 50 * k});
    deploy.push_back({81, 573, 38});
    deploy.push_back({82, 573, 412});
    deploy.push_back({83, 573, 62});
    auto replay = bar;
    replay.push_back({6, 565, 35});
    for (int k = 0; k < 5; ++k) replay.push_back({k == 0 ? 38 : 87 + k, 571, 61 + 30 * k});
    replay.push_back({63, 571, 391});
    screen("screen_deploy", deploy);
    screen("screen_replay", replay);
    std::vector<std::array<int, 3>> bits;
    for (int f = 10; f <= 20; ++f) bits.push_back({f, 20 + (f - 10) * 30, 20});
    for (int s = 0; s < 7; ++s) {
        bits.push_back({30, 20 + s * 30, 60});
        bits.push_back({s * 26 + 243, 20 + s * 30, 60});
    }
    screen("bits", bits);
    SelectFont(before);
    std::free(font);
}

}  // namespace
