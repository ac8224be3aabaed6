// The default data set: palette, every sheet with its frames, the fonts, the texts, start-up with them, and a
// test screen of panels, buttons in their three looks and text in three languages.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "DrawFixture.h"
#include "GameRun.h"
#include "shell/Button.h"
#include "shell/Fastfile.h"
#include "shell/Gamefile.h"
#include "shell/Palette.h"
#include "shell/Text.h"

namespace {
// Checks the shipped archive and text files against what the program asks of them, from raw bytes
// up to finished pixels. The archive tests copy members out through Member and hand the bytes to
// the palette, shape and font code. The text files lie outside the archive and are read straight
// from the game folder. The start-up test runs the program with a script and judges it by its exit
// code, trace and error output. TestScreen opens the archive itself, swaps its own sheets into the
// global ones, draws a whole screen and reads the front pixels back.
struct Archive : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(FFOpenArchive(VK_GAME_DIR "vornak2.dat", 10)); }
    void TearDown() override { FFCloseArchive(); }
};

// Copies the member into a vector before freeing the block LoadArchiveMember allocated, so callers
// own nothing by hand. A member that cannot be loaded gives an empty vector, which is what the
// sheet test looks for.
std::vector<uint8_t> Member(const char* name) {
    int32_t size = 0;
    uint8_t* data = LoadArchiveMember(name, &size, nullptr);
    if (!data) return {};
    std::vector<uint8_t> out(data, data + size);
    std::free(data);
    return out;
}

// Binary mode keeps the bytes as stored, which matters because line ends are counted and
// Windows-1252 letters are searched for. A file that cannot be opened gives an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

TEST_F(Archive, PaletteIsTheDesignedOne) {
    const std::vector<uint8_t> file = Member("game.pal");
    DdPaletteEntry stored[256], designed[256];
    ASSERT_TRUE(DecodePaletteFile(file.data(), int32_t(file.size()), stored));
    BuildDesignedPalette(designed);
    // The size is that of the whole array, so all 256 entries must agree byte for byte, not just
    // in their visible colours.
    EXPECT_EQ(std::memcmp(stored, designed, sizeof stored), 0);
}

TEST_F(Archive, EverySheetHasTheFramesTheScreensUse) {
    struct Need {
        const char* name;
        // A minimum, not an exact count: a sheet may gain frames at its end without failing here.
        int frames;
    } needs[] = {{"mouse.shp", 31},     {"unitfire.shp", 163}, {"explode.shp", 264}, {"hex.shp", 1},
                 {"mainbutn.shp", 400}, {"unitinfo.shp", 281}, {"purchase.shp", 83}, {"flags1.shp", 103},
                 {"turnplt.shp", 49},   {"viewunit.shp", 22},  {"dossier.shp", 17},  {"hotkey.shp", 1},
                 {"newequip.shp", 2},   {"career.shp", 2},     {"inspect.shp", 20},  {"loadsave.shp", 33},
                 {"forces.shp", 43},    {"scenario.shp", 28},  {"campaign.shp", 25}, {"mltiplyr.shp", 37},
                 {"editscen.shp", 67},  {"textbox.shp", 9},    {"startscr.shp", 22}, {"tbd.shp", 9},
                 {"i30.shp", 9},        {"gp20.shp", 9},       {"gen20.shp", 9},     {"bridg.shp", 9}};
    for (const Need& n : needs) {
        const std::vector<uint8_t> file = Member(n.name);
        // Stops the test, because the shape count below needs real file bytes.
        ASSERT_FALSE(file.empty()) << n.name;
        EXPECT_GE(GetShapeCount(file.data(), int32_t(file.size())), n.frames) << n.name;
    }
    // Sizes the screens rely on: full-screen panels, the 20 x 13 flags, the hex box, the text-box frame.
    struct Size {
        const char* name;
        int frame, w, h;
    } sizes[] = {{"mainbutn.shp", 0, 640, 35}, {"mainbutn.shp", 3, 640, 41}, {"mainbutn.shp", 7, 560, 105},
                 {"flags1.shp", 0, 20, 13},    {"flags1.shp", 25, 20, 13},   {"hex.shp", 0, 60, 50},
                 {"textbox.shp", 8, 640, 480}, {"turnplt.shp", 0, 560, 136}, {"turnplt.shp", 1, 560, 136},
                 {"turnplt.shp", 48, 560, 136}};
    for (const Size& s : sizes) {
        OwnedSheet sheet;
        sheet.Set(Member(s.name));
        int w, h;
        GetFrameSize(s.frame, &sheet.sheet, &w, &h);
        EXPECT_EQ(w, s.w) << s.name << " " << s.frame;
        EXPECT_EQ(h, s.h) << s.name << " " << s.frame;
    }
    // Frame 48 of the turn plate lands on the panel's place when drawn at (137, 58).
    OwnedSheet plate;
    plate.Set(Member("turnplt.shp"));
    // The corner packs x into the high and y into the low 16 bits. Here x is 40 - 137 = -97, or
    // 0xFF9F, and y is 303 - 58 = 245, or 0x00F5, giving 0xFF9F00F5. The mask would keep the sign
    // bits of a negative y out of the x half.
    EXPECT_EQ(GetShapeCorner(plate.sheet.file, 48), (uint32_t(40 - 137) << 16) | (uint32_t(303 - 58) & 0xFFFF));
}

TEST_F(Archive, EveryEquipmentIconHasNineFacingsOfOneSize) {
    std::ifstream in(std::string(VK_SOURCE_DIR) + "data/equipment.tsv");
    std::set<std::string> icons;
    std::string line;
    while (std::getline(in, line)) {
        // The icon is the third tab-separated field. In "1, Tiger, TIGR, ..." with tabs between
        // the fields, the tabs are at 1, 7 and 12, so the icon is the 4 characters from position
        // 8.
        size_t a = line.find('\t'), b = line.find('\t', a + 1), e = line.find('\t', b + 1);
        // Each position needs its own test: after a failed search npos + 1 wraps to 0 and the next
        // search starts over. A line with one tab has no b, yet e finds that first tab again.
        if (a == std::string::npos || b == std::string::npos || e == std::string::npos) continue;
        std::string icon = line.substr(b + 1, e - b - 1);
        // The cast matters because tolower is undefined for negative values, which a plain char
        // above 0x7F may have.
        for (char& ch : icon) ch = char(std::tolower(static_cast<unsigned char>(ch)));
        if (!icon.empty() && icon.size() <= 5) icons.insert(icon);
    }
    // Asked before the five fixed names are added, so they cannot hide a table that failed to open
    // or changed its columns. At least 11 distinct icons must come from the table itself.
    ASSERT_GT(icons.size(), 10u);
    icons.insert({"tbd", "i30", "gp20", "gen20", "bridg"});
    for (const std::string& icon : icons) {
        OwnedSheet sheet;
        sheet.Set(Member((icon + ".shp").c_str()));
        // Stops at a wrong count, since frame 4 is measured next and compared with frame 0.
        ASSERT_EQ(sheet.sheet.count, 9) << icon;
        int w0, h0, w4, h4;
        GetFrameSize(0, &sheet.sheet, &w0, &h0);
        GetFrameSize(4, &sheet.sheet, &w4, &h4);
        EXPECT_EQ(w0, w4) << icon;
        EXPECT_EQ(h0, h4) << icon;
    }
}

TEST_F(Archive, FontsHaveTheLettersOfTheThreeLanguages) {
    for (const char* name : {"fontvk.dat", "fontgrm.dat", "fontfra.dat"}) {
        const std::vector<uint8_t> font = Member(name);
        ASSERT_TRUE(CheckFontImage(font.data(), int32_t(font.size()))) << name;
        EXPECT_EQ(GetGlyphHeight(font.data()), 8);
        // Control codes must take no room, or a stray one in a text would shift the letters after
        // it.
        for (int c = 0; c < 0x20; ++c) EXPECT_EQ(GetGlyphWidth(font.data(), uint8_t(c)), 0) << c;
        for (unsigned char c :
             std::string("AZaz09|[]%/:()-,.\xC4\xD6\xDC\xE4\xF6\xFC\xDF\xE9\xE8\xEA\xE0\xE7\xF4\xC9\x9C"))
            EXPECT_GT(GetGlyphWidth(font.data(), c), 0) << name << " " << int(c);
    }
}

TEST_F(Archive, LoadFontPicksTheLanguagesFontAndKeepsTheInkAcrossReloads) {
    const int32_t language = gLanguage;
    // 9 comes round again at the end, so a font that was replaced is loaded anew. FreeFont is not
    // called in between: each later LoadFont starts with the previous font still in place.
    for (int lang : {9, 7, 12, 9}) {
        gLanguage = lang;
        ASSERT_TRUE(LoadFont()) << lang;
        EXPECT_EQ(gCurrentFont, gLoadedFont);
        // Entry 0 is the ink and entry 1 stays at 255, the transparent index. A reload must leave
        // both as they are.
        EXPECT_EQ(gTextColourMap[0], 227) << lang;
        EXPECT_EQ(gTextColourMap[1], 255);
    }
    FreeFont();
    // The current font was the loaded one, so a pointer left here would refer to freed memory.
    EXPECT_EQ(gCurrentFont, nullptr);
    gLanguage = language;
}

TEST(TextFiles, EveryLanguageHasEveryIndex) {
    struct Need {
        const char* base;
        int strings;
    } needs[] = {{"gui97", 439}, {"names", 400}, {"misc", 26}};
    for (const Need& n : needs) {
        for (const char* suffix : {".txt", ".deu", ".fra"}) {
            const std::string bytes = ReadFile(std::string(VK_GAME_DIR) + n.base + suffix);
            char* slots[1000] = {};
            int count = 0;
            ASSERT_TRUE(ParseTextInto(slots, 1000, reinterpret_cast<const uint8_t*>(bytes.data()),
                                      int32_t(bytes.size()), &count));
            EXPECT_EQ(count, n.strings) << n.base << suffix;
            // One string per line: no line was split or cut.
            int lines = 0;
            // Parsed strings and newline bytes must both equal the expected number, so the last
            // line needs its newline too. Without it, gui97 would count 438 instead of 439.
            for (char ch : bytes) lines += ch == '\n';
            EXPECT_EQ(lines, n.strings) << n.base << suffix;
            if (std::string(n.base) == "gui97") {
                EXPECT_STRNE(slots[7], "-");  // a country name
                // This text serves as a file name, so it may hold no space and none of the
                // characters Windows forbids there.
                EXPECT_EQ(std::string(slots[425]).find_first_of("\\/:*?\"<>| "), std::string::npos) << "file name";
            }
            // The parser allocates each string and the caller frees it; slots from count upwards
            // were never filled.
            for (int i = 0; i < count; ++i) std::free(slots[i]);
        }
    }
    const std::string de = ReadFile(std::string(VK_GAME_DIR) + "gui97.deu");
    // The literal is split because a hex escape takes in every hex digit that follows: in one
    // piece, the "c" of "chste" would become part of the escape.
    EXPECT_NE(de.find("N\xE4"
                      "chste Einheit"),
              std::string::npos);  // Windows-1252 letters
}

TEST(StartUp, PassesEveryStepWithTheDefaultData) {
    GameFolder game;
    // The equipment file belongs to the world's data; a one-slot file is enough for start-up.
    const uint16_t one = 1;
    // A 16-bit count of 1 followed by one zeroed slot of 73 bytes, 75 bytes in all.
    std::string eqp(reinterpret_cast<const char*>(&one), 2);
    eqp.append(73, '\0');
    if (!game.Has("equip97.eqp")) std::ofstream(game.dir / "equip97.eqp", std::ios::binary) << eqp;
    const std::string trace = game.dir / "trace.txt";
    const std::string script = game.Script("wait 300\nscreenshot\nwait 50\nclose\n");
    game.errorFile = game.dir / "stderr.txt";
    ASSERT_EQ(game.Run({"--headless", "--trace=" + trace, "--video=null:script=" + script}), 0);
    const std::string text = game.Read("trace.txt");
    // A failed start exits 0 too; its message box goes to standard error, where the headless backend shows boxes.
    const std::string shown = game.Read("stderr.txt");
    EXPECT_EQ(shown.find("[message box]"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("DirectDraw Init FAILED"), std::string::npos) << shown;
    EXPECT_EQ(text.find("error loading"), std::string::npos) << text;
    EXPECT_EQ(text.find("not a shape file"), std::string::npos) << text;
    EXPECT_EQ(text.find("LoadFont"), std::string::npos) << text;
    EXPECT_EQ(text.find("InitPalette"), std::string::npos) << text;
    // The searches above prove only that messages are absent, which an empty trace would satisfy
    // too. This file is the positive sign that the run got through.
    EXPECT_TRUE(game.Has("vk2.int"));  // the orderly end after a full start
}

struct TestScreen : DrawScreen {
    // The global sheets become copies of the ShapeSheet inside these, so these must outlive their
    // use and the vector must not be resized during a test.
    std::vector<OwnedSheet> sheets{6};
    std::vector<std::vector<uint8_t>> fonts;
    ShapeSheet saved[5]{};
    void SetUp() override {
        DrawScreen::SetUp();
        ASSERT_TRUE(FFOpenArchive(VK_GAME_DIR "vornak2.dat", 10));
        gGamePaletteLoaded = false;
        ASSERT_TRUE(InitPalette());
        const char* names[] = {"mainbutn.shp", "purchase.shp", "scenario.shp",
                               "flags1.shp",   "loadsave.shp", "textbox.shp"};
        for (int i = 0; i < 6; ++i) sheets[i].Set(Member(names[i]));
        // The order of saved is repeated in TearDown; a sheet added here needs its place in both.
        saved[0] = gMainButtonShapes, saved[1] = gPurchaseShapes, saved[2] = gScenarioShapes, saved[3] = gFlagShapes,
        saved[4] = gLoadSaveShapes;
        gMainButtonShapes = sheets[0].sheet, gPurchaseShapes = sheets[1].sheet, gScenarioShapes = sheets[2].sheet;
        gFlagShapes = sheets[3].sheet, gLoadSaveShapes = sheets[4].sheet;
        for (const char* f : {"fontvk.dat", "fontgrm.dat", "fontfra.dat"}) fonts.push_back(Member(f));
        std::memset(gTextColourMap, 255, sizeof gTextColourMap);
        gTextColour = 255;
        // Must follow the two resets above, because selecting a font sets the ink to 227 again.
        // The font bytes stay owned by fonts.
        SelectFont(fonts[0].data());
    }
    // Takes the globals back while sheets and fonts still exist, then closes the archive and lets
    // the base fixture finish. The current font is cleared because it points into fonts, which
    // goes away with the fixture.
    void TearDown() override {
        gMainButtonShapes = saved[0], gPurchaseShapes = saved[1], gScenarioShapes = saved[2], gFlagShapes = saved[3];
        gLoadSaveShapes = saved[4];
        gHotspotList = nullptr;
        gNumHotspots = 0;
        gCurrentFont = nullptr;
        gGamePaletteLoaded = false;
        FFCloseArchive();
        DrawScreen::TearDown();
    }
    // Copies the chosen strings before freeing the parsed ones. An index past the end gives an
    // empty string, since its slot is null and cannot be made into a std::string.
    static std::vector<std::string> Lines(const char* file, std::initializer_list<int> indexes) {
        const std::string bytes = ReadFile(std::string(VK_GAME_DIR) + file);
        char* slots[1000] = {};
        int count = 0;
        ParseTextInto(slots, 1000, reinterpret_cast<const uint8_t*>(bytes.data()), int32_t(bytes.size()), &count);
        std::vector<std::string> out;
        for (int i : indexes) out.push_back(i < count ? slots[i] : "");
        for (int i = 0; i < count; ++i) std::free(slots[i]);
        return out;
    }
};

TEST_F(TestScreen, PanelsButtonsAndThreeLanguagesAreDrawnLegibly) {
    // Panels: the map screen's bars, the chat panel and a message box.
    DrawShapeFrame(&gScreenPane, &gMainButtonShapes, 0, 0, 0);
    DrawShapeFrame(&gScreenPane, &gMainButtonShapes, 1, 0, 35);
    DrawShapeFrame(&gScreenPane, &gMainButtonShapes, 2, 600, 35);
    DrawShapeFrame(&gScreenPane, &gMainButtonShapes, 3, 0, 439);
    // Fills the gap between the bars: frame 0 covers rows 0 to 34, and frame 3 starts at 439 and
    // is 41 high, ending the screen at 480.
    FillScreenRect(40, 35, 599, 438, 36);
    DrawShapeFrame(&gScreenPane, &gLoadSaveShapes, 2, 135, 194);
    PrintTextCentred(135, 204, 505, 240, &gScreenPane, "%s", "Really leave the program?");
    // Buttons in their three looks, with captions.
    static char captions[3][32];
    std::snprintf(captions[0], sizeof captions[0], "%s", "Normal");
    std::snprintf(captions[1], sizeof captions[1], "%s", "Pressed");
    std::snprintf(captions[2], sizeof captions[2], "%s", "Disabled");
    // Slots 900 to 902 lie beyond the 439 shipped strings, so no real text is displaced. The old
    // pointers return once the drawing is done, because the captions are static buffers and not
    // allocated strings.
    char* saved[3] = {gTextAreas[TEXT_GUI].slots[900], gTextAreas[TEXT_GUI].slots[901],
                      gTextAreas[TEXT_GUI].slots[902]};
    for (int i = 0; i < 3; ++i) gTextAreas[TEXT_GUI].slots[900 + i] = captions[i];
    // Each look adds one labelled button and 14 icons, so three looks fill 45 entries and the end
    // mark is the 46th.
    static Hotspot table[64];
    int n = 0;
    const uint16_t looks[3] = {0, HS_CHECKED, HS_DISABLED};
    const int shapes[] = {22, 25, 26, 27, 28, 29, 30, 31, 32, 36, 37, 38, 40, 42};
    for (int look = 0; look < 3; ++look) {
        // Rows start at 108, 136 and 164; a labelled button is 24 high, which leaves 4 pixels
        // between rows.
        const int y = 108 + look * 28;
        table[n++] = Hotspot{uint16_t(HS_VISIBLE | HS_LABEL | looks[look]),
                             150,
                             int16_t(y),
                             174,
                             int16_t(y + 24),
                             63,
                             int16_t(900 + look),
                             0};
        for (size_t k = 0; k < sizeof shapes / sizeof shapes[0]; ++k)
            table[n++] = Hotspot{uint16_t(HS_VISIBLE | looks[look]),
                                 int16_t(250 + 25 * int(k)),
                                 int16_t(y),
                                 0,
                                 0,
                                 int16_t(shapes[k]),
                                 -1,
                                 0};
    }
    table[n] = Hotspot{HS_END};
    gHotspotList = table;
    // Counts the 45 buttons without the end mark.
    gNumHotspots = int16_t(n);
    DrawCurrentButtons();
    // Flags of the 26 countries.
    for (int c = 0; c < 26; ++c) DrawShapeFrame(&gScreenPane, &gFlagShapes, c, 48 + 21 * c, 42);
    for (int c = 0; c < 8; ++c) DrawShapeFrame(&gScreenPane, &gFlagShapes, 26 + c, 48 + 68 * c, 60);
    // Text in the three languages, each in its own font, from the shipped text files.
    const char* files[3] = {"gui97.txt", "gui97.deu", "gui97.fra"};
    for (int lang = 0; lang < 3; ++lang) {
        SelectFont(fonts[size_t(lang)].data());
        const std::vector<std::string> t = Lines(files[lang], {33, 156, 257, 400, 28, 420, 7, 22});
        std::string line = t[0] + " - " + t[1] + " - " + t[2];
        std::string line2 = t[3] + " " + t[4] + ". " + t[5];
        std::string line3 = t[6] + ", " + t[7];
        const int y = 300 + lang * 22;
        // The shadow goes first, one pixel right and down, so that the ink drawn next covers it
        // where they overlap. The colour is set after SelectFont, which would reset it.
        SetTextColour(15);
        PrintTextAt(51, y + 1, &gScreenPane, "%s", line.c_str());
        SetTextColour(227);
        PrintTextAt(50, y, &gScreenPane, "%s", line.c_str());
        SetTextColour(109);
        PrintTextAt(50, y + 10, &gScreenPane, "%s", (line2 + "  " + line3).c_str());
        SetTextColour(227);
    }
    SelectFont(fonts[0].data());
    // A text box of the main screen and the chat panel.
    PrintTextBox(2, 15, 227, "%s", "Clear (12,7) - Vornak Campaigns test screen");
    PrintTextBox(4, 15, 227, "%s", "1st Panzer Regiment");
    PrintTextBox(5, 15, 227, "%s", "Tiger I \xC4 \xE9 \xDF");
    PrintTextBox(6, 15, 227, "%s", "Fuel: 40 Ammo: 6");
    for (int i = 0; i < 3; ++i) gTextAreas[TEXT_GUI].slots[900 + i] = saved[i];
    // Has to come before the checks, which read the front pixels while everything above was drawn
    // on the back buffer.
    FlipSurface();

    // Legibility: every language line drew ink in the text colour, with its shadow, and letters stay apart.
    const uint8_t* front = DdDebugFrontPixels();
    for (int lang = 0; lang < 3; ++lang) {
        int ink = 0, shadow = 0;
        const int y = 300 + lang * 22;
        // Covers the 8 glyph rows, with the shadow looked for one row lower. That reaches y + 8 at
        // most, so the second line at y + 10 is not counted. The shadow's threshold is lower
        // because ink hides part of it.
        for (int row = y; row < y + 8; ++row)
            for (int x = 50; x < 600; ++x)
                ink += front[row * 640 + x] == 227, shadow += front[(row + 1) * 640 + x] == 15;
        EXPECT_GT(ink, 300) << lang;
        EXPECT_GT(shadow, 200) << lang;
    }
    std::set<uint8_t> colours(front, front + 640 * 480);
    EXPECT_GT(colours.size(), 16u);
    EXPECT_EQ(colours.count(255), 0u) << "the transparent index is never shown";

    // The picture for a person to look at: VK_TEST_SCREEN names the bitmap to write.
    if (const char* path = std::getenv("VK_TEST_SCREEN")) {
        // 14 bytes of file header, 40 of info header, 256 palette entries of 4 bytes and one byte
        // per pixel: 308278 bytes, with the pixels from 1078 on.
        std::vector<uint8_t> bmp(54 + 1024 + 640 * 480, 0);
        // Copies bytes because offsets such as 2 and 10 are not aligned for a 32-bit store.
        auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&bmp[at], &v, 4); };
        bmp[0] = 'B', bmp[1] = 'M';
        put32(2, uint32_t(bmp.size()));
        put32(10, 54 + 1024);
        put32(14, 40), put32(18, 640), put32(22, 480);
        bmp[26] = 1, bmp[28] = 8;
        put32(46, 256);
        const DdPaletteEntry* pal = DdDebugPalette();
        for (int i = 0; i < 256; ++i) {
            // Bitmap palettes are stored blue, green, red; the fourth byte stays 0.
            bmp[54 + 4 * i] = pal[i].blue, bmp[55 + 4 * i] = pal[i].green, bmp[56 + 4 * i] = pal[i].red;
        }
        // A positive height means the bottom row comes first, so screen row 0 goes to file row
        // 479. Rows of 640 bytes are already a multiple of 4 and need no padding.
        for (int y = 0; y < 480; ++y) std::memcpy(&bmp[1078 + size_t(479 - y) * 640], front + y * 640, 640);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bmp.data()), std::streamsize(bmp.size()));
    }
}
