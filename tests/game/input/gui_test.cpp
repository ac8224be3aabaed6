// Scroll thumbs, the text box overlay, box outlines and background repairs.
#include <cstring>
#include <string>

#include "InputFixture.h"

namespace {
// The back page starts out filled with colour 50, so a pixel that still reads 50 later was not
// drawn on. DdRect leaves out its right and bottom edges, so 0, 0, 640, 480 is the whole page.
struct Gui : InputScreen {
    void SetUp() override {
        Start();
        const DdRect all{0, 0, 640, 480};
        DdFill(gBackSurface, &all, 50);
    }
    static uint8_t BackAt(int x, int y) { return DdDebugBackPixels()[y * 640 + x]; }
};

int gThumbRestores = 0;
// Record 0 is the thumb, 100 to 124 with both ends included, and record 1 is the track down to
// 340. The thumb calls rewrite y1 and y2 of record 0 in place, so its position carries over
// between calls and tests.
Hotspot gList[] = {
    {HS_ENABLED | HS_VISIBLE | HS_PRE_DRAW | HS_KEEP_PRESS, 600, 100, 619, 124, -1, -1, 0,
     [](int) { gThumbRestores++; }, nullptr, nullptr, nullptr, nullptr},
    {HS_ENABLED, 600, 100, 619, 340, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
    {HS_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};
}  // namespace

// Positions are (total - visible) / step. The thumb's top can travel 340 - 100 - 24 = 216 pixels,
// and the per-100 figure is 21600 / positions: 30 rows with 10 visible give 20 positions and 1080.
// With no positions or a negative count it stays 0 rather than being divided.
TEST_F(Gui, ScrollThumbMetricsAndPositions) {
    struct Case {
        int total, visible, step, positions, per100;
    } cases[] = {
        {30, 10, 1, 20, 1080}, {30, 10, 2, 10, 2160}, {10, 10, 1, 0, 0}, {5, 10, 1, -5, 0}, {11, 10, 1, 1, 21600}};
    for (const Case& c : cases) {
        int p = -1, n = -1;
        GetScrollThumbMetrics(&p, &n, c.total, c.visible, 100, 340, c.step);
        EXPECT_EQ(n, c.positions) << c.total << "/" << c.step;
        EXPECT_EQ(p, c.per100) << c.total << "/" << c.step;
    }
    SetHotspotList(gList);
    int p, n;
    struct Place {
        int firstRow, total, top;
    } places[] = {{0, 30, 100}, {5, 30, 154}, {19, 30, 305}, {20, 30, 316}, {0, 8, 100}, {-3, 30, 100}};
    // The top is 100 + firstRow * 1080 / 100, so row 5 gives 154 and row 19 gives 100 + 205 = 305.
    // A list shorter than the window and a negative row both end at 100.
    for (const Place& pl : places) {
        gThumbRestores = 0;
        SetScrollThumb(&p, &n, pl.total, 10, 100, 340, 0, pl.firstRow, pl.total);
        EXPECT_EQ(gList[0].y1, pl.top) << pl.firstRow;
        EXPECT_EQ(gList[0].y2, pl.top + 24) << pl.firstRow;
        EXPECT_EQ(gThumbRestores, 2);  // before the move, and again as the button is drawn
        // Where the thumb is, the row is found again.
        if (pl.total == 30 && pl.firstRow >= 0) {
            // The way back cannot simply truncate: for row 19 the thumb is at 305, and 205 * 100 /
            // 1080 is 18.98, which must give 19.
            EXPECT_EQ(ScrollPositionFromThumb(&p, &n, 0, 30, 10, 100, 340, 1), pl.firstRow) << pl.firstRow;
        }
    }
    // A thumb index outside the table moves nothing and gives row 0.
    gList[0].y1 = 150;
    SetScrollThumb(&p, &n, 30, 10, 100, 340, 7, 5, 30);
    EXPECT_EQ(ScrollPositionFromThumb(&p, &n, 7, 30, 10, 100, 340, 1), 0);
    EXPECT_EQ(ClickScrollTrack(&p, &n, 30, 10, 100, 340, 0, -1, 1), 0);
    // 150 is neither end of the track nor the 154 that row 5 would give, so a move of any of these
    // kinds would show here.
    EXPECT_EQ(gList[0].y1, 150);
    SetHotspotList(nullptr);
}

// The thumb's top goes to the mouse's own y, held between 100 and 316, and is not snapped to a
// row: 200 stays 200, though row 9 would be drawn at 197. The row is then read from that place,
// 100 * 100 / 1080 = 9.26, so 9.
TEST_F(Gui, DraggingAndClickingTheTrackMoveTheThumbWithinIt) {
    SetHotspotList(gList);
    int p, n, row = -1;
    struct Case {
        int mouseY, top, row;
    } drags[] = {{200, 200, 9}, {400, 316, 20}, {50, 100, 0}};
    gMouseLeftDown = 1;
    // The drag works only while the active button is the thumb's index, 0 here. The check further
    // down sets 1 and the thumb stays at 100, where the last drag left it.
    gActiveButton = 0;
    for (const Case& c : drags) {
        gMouseY = int16_t(c.mouseY);
        DragScrollThumb(&row, &p, &n, 30, 10, 100, 340, 0, 1);
        EXPECT_EQ(gList[0].y1, c.top) << c.mouseY;
        EXPECT_EQ(row, c.row) << c.mouseY;
    }
    // Not held: nothing moves.
    gActiveButton = 1;
    gMouseY = 250;
    DragScrollThumb(&row, &p, &n, 30, 10, 100, 340, 0, 1);
    EXPECT_EQ(gList[0].y1, 100);
    gMouseLeftDown = 0;
    gMouseY = 400;
    EXPECT_EQ(ClickScrollTrack(&p, &n, 30, 10, 100, 340, 0, 0, 1), 20);
    EXPECT_EQ(gList[0].y1, 316);
    SetHotspotList(nullptr);
}

// The box reaches 10 pixels beyond the given rectangle on each side and is cut at the screen: left
// 5 - 10 becomes 0, right 200 + 10 is 210.
TEST_F(Gui, TheTextBoxStaysOverTheScreenUntilAClick) {
    gGameMode = STATE_MAP;
    gPrevGameMode = STATE_START;
    ShowTextBox("A briefing", 5, 20, 200, 100);
    EXPECT_EQ(gTextBoxRect.left, 0);
    EXPECT_EQ(gTextBoxRect.top, 10);
    EXPECT_EQ(gTextBoxRect.right, 210);
    EXPECT_EQ(gTextBoxRect.bottom, 110);
    EXPECT_EQ(gGameMode, STATE_TEXT_BOX);
    EXPECT_EQ(gHotspotList, gTextBoxButtons);
    // Drawn: the nine frames around and the text in colour 232 inside.
    EXPECT_EQ(BackAt(1, 11), 1);     // the top-left corner, frame 0
    EXPECT_EQ(BackAt(205, 105), 4);  // the bottom-right corner, frame 3
    // The text is looked for on the visible page before any pass of the main loop, so ShowTextBox
    // must show the box itself.
    EXPECT_GT(CountColour(DdDebugFrontPixels(), 10, 20, 200, 100, 232), 0);
    Click(400, 300);
    for (int i = 0; i < 20 && gGameMode == STATE_TEXT_BOX; i++) PumpMessagesAndDraw();
    EXPECT_EQ(gGameMode, STATE_MAP);
    EXPECT_EQ(gPrevGameMode, STATE_START);

    ShowTextBox(std::string(3000, 'z').c_str(), 600, 450, 700, 500);
    EXPECT_EQ(std::strlen(gTextBoxText), size_t(kTextBoxTextSize - 1));
    EXPECT_EQ(gTextBoxRect.right, 639);
    EXPECT_EQ(gTextBoxRect.bottom, 479);
    CloseTextBox();
    EXPECT_EQ(gGameMode, STATE_MAP);
}

// An empty text opens no box and leaves the state alone. The halves are whole numbers, so a width
// of 25 reaches 12 to either side of 320, plus the border of 10: 298 to 342.
TEST_F(Gui, ACentredTextBoxIsMeasuredFromItsText) {
    gGameMode = STATE_MAP;
    ShowCentredTextBox("");
    EXPECT_EQ(gGameMode, STATE_MAP);
    ShowCentredTextBox("Hello");  // 25 wide, one line of 10
    EXPECT_EQ(gGameMode, STATE_TEXT_BOX);
    EXPECT_EQ(gTextBoxRect.left, 320 - 12 - 10);
    EXPECT_EQ(gTextBoxRect.right, 320 + 12 + 10);
    EXPECT_EQ(gTextBoxRect.top, 240 - 5 - 10);
    EXPECT_EQ(gTextBoxRect.bottom, 240 + 5 + 10);
    CloseTextBox();
}

TEST_F(Gui, BoxOutlinesAndBackgroundRepairsStayInTheirRectangles) {
    RasterPane pane;
    InitScreenPane(&pane, 100, 100, 200, 200);
    // Coordinates are relative to the pane, so 10, 10 is 110, 110 on the page. The outline is
    // colour 1 and includes its right edge at 150. Fill 255, used below, draws the outline only.
    DrawBoxOutline(&pane, 10, 10, 50, 40, 7);
    EXPECT_EQ(BackAt(110, 110), 1);
    EXPECT_EQ(BackAt(150, 125), 1);
    EXPECT_EQ(BackAt(130, 125), 7);
    EXPECT_EQ(BackAt(151, 125), 50);
    DrawBoxOutline(&pane, 60, 60, 90, 90, 255);
    EXPECT_EQ(BackAt(175, 175), 50);
    EXPECT_EQ(BackAt(160, 175), 1);
    // A fill reaching past the pane stays in it.
    DrawBoxOutline(&pane, 80, 80, 300, 300, 9);
    EXPECT_EQ(BackAt(200, 200), 9);
    EXPECT_EQ(BackAt(201, 201), 50);

    OwnedSheet background;
    background.Set(NumberedSheet(2, 640, 480));
    // Frame 1 of the numbered sheet is colour 2. Both corners of the rectangle are included, so
    // 320, 310 is repaired and 321 is not.
    RestoreBackgroundRect(300, 300, 320, 310, 1, &background.sheet);
    EXPECT_EQ(BackAt(300, 300), 2);
    EXPECT_EQ(BackAt(320, 310), 2);
    EXPECT_EQ(BackAt(321, 310), 50);
    EXPECT_EQ(BackAt(299, 300), 50);
    RestoreBackgroundRect(0, 0, 10, 10, 0, nullptr);
    EXPECT_EQ(BackAt(5, 5), 50);

    // The message box's button frames repair only around their buttons.
    DrawMessageBoxButtonFrame(0);
    EXPECT_EQ(BackAt(416, 109), 3);
    EXPECT_EQ(BackAt(448, 135), 3);
    EXPECT_EQ(BackAt(449, 120), 50);
    EXPECT_EQ(BackAt(420, 136), 50);
}
