// Help texts in slots other than 0, text boxes on another pane, the help box print and the highlight swap.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "DrawFixture.h"
#include "shell/Button.h"
#include "shell/Font.h"
#include "shell/Hotspot.h"
#include "shell/Trace.h"

namespace {
struct HelpBoxes : TextBoxes {
    void SetUp() override {
        TextBoxes::SetUp();
        for (auto& h : gHelpTexts) h = HelpText{};
    }
    void TearDown() override {
        for (auto& h : gHelpTexts) h = HelpText{};
        TextBoxes::TearDown();
    }
    // Columns of the help-text surface's row 1 that hold the ink colour 104 (each glyph's left column).
    std::vector<int> HelpInk() {
        uint8_t* p;
        int32_t pitch, height;
        EXPECT_EQ(DdLock(gHelpTextSurface, &p, &pitch, &height), DD_OK);
        std::vector<int> out;
        for (int x = 0; x < 200; ++x)
            if (p[pitch + x] == 104) out.push_back(x);
        DdUnlock(gHelpTextSurface);
        return out;
    }
};
}  // namespace

TEST_F(HelpBoxes, ShowHelpTextRendersTheTextOfTheSlotItFills) {
    struct Case {
        int slot;
        const char* text;
        std::vector<int> ink;  // glyphs 5 wide from column 1
    } cases[] = {{0, "abcd", {1, 6, 11, 16}}, {3, "ab", {1, 6}}, {-1, "abc", {1, 6, 11}}, {9, "a", {1}}};
    for (const Case& c : cases) {
        // Slot 0 holds a longer text of its own.
        std::snprintf(gHelpTexts[0].text, sizeof gHelpTexts[0].text, "%s", "zzzzzzzz");
        gHelpTexts[0].inUse = 1;
        ShowHelpText(30, 40, c.slot, "%s", c.text);
        EXPECT_EQ(HelpInk(), c.ink) << c.slot << " " << c.text;
        // The rendered size is kept in slot 0, which the cursor layer shows.
        EXPECT_EQ(gHelpTexts[0].width, int(std::strlen(c.text)) * 5) << c.slot;
        for (int i = 1; i < 10; ++i) gHelpTexts[i] = HelpText{};
    }
    // A taken slot gets the text.
    gHelpTexts[0].inUse = 1;
    ShowHelpText(1, 1, 4, "%s", "pq");
    EXPECT_TRUE(gHelpTexts[4].inUse);
    EXPECT_STREQ(gHelpTexts[4].text, "pq");
    EXPECT_EQ(gHelpTexts[4].x, 2);
}

TEST_F(HelpBoxes, TextBoxOnAnotherPaneIsPlacedRelativeToThatPane) {
    // A memory window with a pane whose origin is (100, 200); box 1 (left-aligned, 86, 11) and box 3 (right at
    // 552) print their text at the box's place measured from the pane's origin.
    std::vector<uint8_t> px(800 * 300, 0);
    RasterWindow window{px.data(), 799, 299, 0, 0};
    RasterPane pane{&window, 100, 200, 799, 299};
    auto at = [&](int x, int y) { return px[size_t(y) * 800 + x]; };
    PrintTextBoxOn(&pane, 1, 15, 227, "%s", "ab");
    EXPECT_EQ(at(186, 211), 227);
    EXPECT_EQ(at(191, 211), 227);
    EXPECT_EQ(at(187, 212), 15);  // the shadow one right and down
    EXPECT_EQ(at(86, 11), 1);     // the window keeps only the box's panel there (frame 0, colour 1)
    PrintTextBoxOn(&pane, 3, 15, 227, "%s", "abc");
    EXPECT_EQ(at(100 + 552 - 15, 211), 227);
    EXPECT_EQ(at(552 - 15, 11), 1);
    // On the full-screen pane the two readings agree: the box's own place.
    PrintTextBoxOn(&gScreenPane, 1, 15, 227, "%s", "ab");
    EXPECT_EQ(Back()[11 * 640 + 86], 227);
}

TEST_F(HelpBoxes, PrintToHelpBoxPrintsIntoBoxTwo) {
    // Box 2 is centred between 86 and 552 on row 11: "42" (10 wide) starts at 86 + 233 - 5.
    PrintToHelpBox("%d", 42);
    std::vector<uint8_t> back = Back();
    EXPECT_EQ(back[11 * 640 + 314], 227);
    EXPECT_EQ(back[11 * 640 + 319], 227);
    EXPECT_EQ(back[12 * 640 + 315], 15);
    EXPECT_STREQ(gDebugText, "42");
    // The text is data: a "%" in it is printed, not read as a format; a long text is cut at 999 characters.
    PrintToHelpBox("%s", "%d");
    EXPECT_STREQ(gTextBuffer, "%d");
    PrintToHelpBox("%s", std::string(1500, 'x').c_str());
    EXPECT_EQ(std::strlen(gDebugText), 999u);
}

TEST(Highlight, SetHighlightedButtonAnswersThePreviousOne) {
    gHelpButton = -1;
    EXPECT_EQ(SetHighlightedButton(4), -1);
    EXPECT_EQ(SetHighlightedButton(7), 4);
    EXPECT_EQ(SetHighlightedButton(-1), 7);
    EXPECT_EQ(gHelpButton, -1);
}
