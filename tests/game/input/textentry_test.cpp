// Text and number entry in place: caret, insert and overwrite, limits, the buffer's end, clicks, popups.
#include <cstring>
#include <string>

#include "InputFixture.h"

namespace {
// Shared by the tests that pass Count as the entry's callback. Count takes no captures, so it has
// to tally in a global.
int gPerMessage = 0;
void Count(char*) { gPerMessage++; }

struct Entry : InputScreen {
    void SetUp() override {
        Start();
        gPerMessage = 0;
        // Insert mode is a global that the Insert key flips, so a test must not start with what
        // the last one left.
        gTextEntryInsert = 1;
    }
};

// One step of typing: a virtual key, or the characters of a text.
struct Step {
    // Read only when text is null: {0, "7"} types a character, {VK_RETURN, nullptr} presses a key.
    uint32_t vk;
    const char* text;
};
// Queues the whole script before the entry is called. The entry runs its own input loop and
// returns only when done, so nothing could be fed to it afterwards.
void Play(std::initializer_list<Step> steps) {
    for (const Step& s : steps) {
        if (s.text)
            InputScreen::Type(s.text);
        else
            InputScreen::Key(s.vk);
    }
}
}  // namespace

TEST_F(Entry, NumberEntryTypesOverTheDigitsAndKeepsToItsRange) {
    struct Case {
        const char* name;
        int32_t value, minimum, maximum;
        // Each list ends in Return or Escape, which ends the entry. With 5 in 1..12 and "75", the
        // caret is on the 5: the 7 replaces it, the 5 follows, and 75 becomes 12.
        std::initializer_list<Step> steps;
        int32_t result;
        // The buffer afterwards, which need not match the result: Backspace on 5 leaves "" but
        // returns the old 5, and -5 raised to 0 still reads "-5".
        const char* text;
    } cases[] = {
        {"the caret starts on the last digit", 5, 1, 12, {{0, "7"}, {VK_RETURN, nullptr}}, 7, "7"},
        {"above the maximum becomes the maximum", 5, 1, 12, {{0, "75"}, {VK_RETURN, nullptr}}, 12, "12"},
        {"letters are not digits", 5, 1, 99, {{0, "a-4"}, {VK_RETURN, nullptr}}, 4, "4"},
        {"escape keeps what was typed", 30, 0, 99, {{0, "4"}, {VK_ESCAPE, nullptr}}, 34, "34"},
        {"below the minimum keeps the old value", 5, 3, 12, {{VK_BACK, nullptr}, {VK_RETURN, nullptr}}, 5, ""},
        {"a starting value out of range is brought in", 50, 1, 12, {{VK_RETURN, nullptr}}, 12, "12"},
        {"a negative starting value is shown and kept", -5, -10, 10, {{VK_RETURN, nullptr}}, -5, "-5"},
        {"typing over a negative value keeps its sign", -5, -10, 10, {{0, "3"}, {VK_RETURN, nullptr}}, -3, "-3"},
        {"a negative value below the range is brought in", -5, 0, 10, {{VK_RETURN, nullptr}}, 0, "-5"},
        {"many digits saturate at the maximum",
         1,
         0,
         2000000000,
         {{0, "99999999999999"}, {VK_RETURN, nullptr}},
         2000000000,
         "2000000000"},
    };
    for (const Case& c : cases) {
        Play(c.steps);
        EXPECT_EQ(InputNumber(c.value, c.minimum, c.maximum, Count), c.result) << c.name;
        EXPECT_STREQ(gTextEntryBuffer, c.text) << c.name;
        // Both mode globals must come out of an entry with these values, whether Return or Escape
        // ended it.
        EXPECT_EQ(gGameMode, STATE_HIGH_SCORES) << c.name;
        EXPECT_EQ(gPrevGameMode, STATE_START) << c.name;
    }
    // The count runs over all cases together, so this shows only that the callback is called, not
    // how often.
    EXPECT_GT(gPerMessage, 0);
}

TEST_F(Entry, TextEntryEditsAtTheCaretInInsertAndOverwrite) {
    struct Case {
        const char* name;
        int limit;
        // Keeps letters, digits and underscores: "a.b c_1!" becomes "abc_1".
        bool namesOnly;
        const char* initial;
        bool insert;
        std::initializer_list<Step> steps;
        const char* text;
        // The index the next character goes to. After typing "abcd" it is 4, past the text, but
        // End gives 3, on the last character; so Q in overwrite mode replaces the d and leaves the
        // caret at 4.
        int caret;
    } cases[] = {
        {"typing at the end", 20, false, "ab", true, {{0, "cd"}}, "abcd", 4},
        {"insert in front", 20, false, "abcd", true, {{VK_HOME, nullptr}, {0, "XY"}}, "XYabcd", 2},
        {"overwrite in front", 20, false, "abcd", false, {{VK_HOME, nullptr}, {0, "XY"}}, "XYcd", 2},
        {"the Insert key switches to overwrite",
         20,
         false,
         "abcd",
         true,
         {{VK_INSERT, nullptr}, {VK_HOME, nullptr}, {0, "Z"}},
         "Zbcd",
         1},
        {"End puts the caret on the last character",
         20,
         false,
         "abcd",
         false,
         {{VK_END, nullptr}, {0, "Q"}},
         "abcQ",
         4},
        {"backspace at the end takes the last", 20, false, "abcd", true, {{VK_BACK, nullptr}}, "abc", 3},
        {"backspace in the text takes the one at the caret",
         20,
         false,
         "abcd",
         true,
         {{VK_HOME, nullptr}, {VK_BACK, nullptr}},
         "bcd",
         0},
        {"delete at the last character does nothing",
         20,
         false,
         "abcd",
         true,
         {{VK_END, nullptr}, {VK_DELETE, nullptr}},
         "abcd",
         3},
        {"delete inside", 20, false, "abcd", true, {{VK_HOME, nullptr}, {VK_DELETE, nullptr}}, "bcd", 0},
        {"names only", 20, true, "", true, {{0, "a.b c_1!"}}, "abc_1", 5},
        {"blanks and punctuation in plain text", 20, false, "", true, {{0, "a.b c!\x01\xE9"}}, "a.b c!", 6},
        {"the limit stops typing", 3, false, "", true, {{0, "abcdef"}}, "abc", 3},
        {"insert at the limit is refused", 4, false, "abcd", true, {{VK_HOME, nullptr}, {0, "X"}}, "abcd", 0},
        {"overwrite at the limit still types", 4, false, "abcd", false, {{VK_HOME, nullptr}, {0, "X"}}, "Xbcd", 1},
    };
    for (const Case& c : cases) {
        // Set anew for each case, because the case that presses Insert would otherwise change the
        // mode for those after it.
        gTextEntryInsert = c.insert ? 1 : 0;
        Play(c.steps);
        // Added here for all cases, so the step lists leave it out, unlike those of the number
        // test.
        Key(VK_RETURN);
        EXPECT_TRUE(InputText(c.limit, c.namesOnly, c.initial, Count)) << c.name;
        EXPECT_STREQ(gTextEntryBuffer, c.text) << c.name;
        EXPECT_EQ(gTextEntryCaret, c.caret) << c.name;
        // The length is kept apart from the terminator, and each edit has to move both.
        EXPECT_EQ(gTextEntryLength, int(std::strlen(gTextEntryBuffer))) << c.name;
        EXPECT_EQ(gTextEntryCancelled, 0) << c.name;
        EXPECT_EQ(gGameMode, STATE_HIGH_SCORES) << c.name;
    }
}

TEST_F(Entry, TextEntryNeverWritesPastItsBuffer) {
    // A limit far past the buffer and an initial text longer than it: both stop at the buffer's end.
    std::string huge(3000, 'k');
    // Under a limit of 5000 only the buffer's size can stop these, and the initial text has
    // already filled it.
    Type(std::string(600, 'm'));
    Key(VK_RETURN);
    EXPECT_TRUE(InputText(5000, false, huge.c_str(), Count));
    EXPECT_EQ(std::strlen(gTextEntryBuffer), size_t(kTextEntrySize - 1));
    EXPECT_EQ(gTextEntryBuffer[kTextEntrySize - 1], 0);
    // The limit the scenario description passes fits whole.
    Type(std::string(600, 'd'));
    Key(VK_RETURN);
    // Of the 600 characters typed, 499 are kept and 101 dropped; the Return behind them must still
    // get through.
    EXPECT_TRUE(InputText(499, false, "", Count));
    EXPECT_EQ(std::strlen(gTextEntryBuffer), 499u);
    // A negative limit accepts nothing.
    Type("abc");
    Key(VK_RETURN);
    // The limit has to be compared as a signed number: taken as unsigned, -1 would be the largest
    // limit of all.
    EXPECT_TRUE(InputText(-1, false, "", Count));
    EXPECT_STREQ(gTextEntryBuffer, "");
}

TEST_F(Entry, EscapeCancelsAndAClickEndsAndPressesItsButton) {
    Type("ab");
    Key(VK_ESCAPE);
    // True means that the entry ran, not that the text was accepted. Callers tell Escape by
    // gTextEntryCancelled, as the typed text stays in the buffer.
    EXPECT_TRUE(InputText(20, false, "", Count));
    EXPECT_EQ(gTextEntryCancelled, 1);
    EXPECT_STREQ(gTextEntryBuffer, "ab");

    // Static so that the captureless lambda in the table can reach it, and set to 0 separately in
    // case the test runs again in one process.
    static int clicks = 0;
    clicks = 0;
    Hotspot table[] = {
        {HS_ENABLED, 100, 100, 150, 130, -1, -1, 0, nullptr, nullptr, [] { clicks++; }, nullptr, nullptr},
        {HS_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
    };
    SetHotspotList(table);
    Type("x");
    InputMouseMove(120, 110);
    InputMouseButton(false, true);
    InputMouseButton(false, false);
    // No Return is queued: releasing the left button at 120,110, inside the button, is what ends
    // the entry.
    EXPECT_TRUE(InputText(20, false, "", Count));
    EXPECT_EQ(gTextEntryClicked, 1);
    EXPECT_EQ(gTextEntryCancelled, 0);
    EXPECT_EQ(gTextEntryClickMsg, uint32_t(WM_LBUTTONUP));
    // The click is only remembered while the entry runs. The button's action waits for
    // ReplayTextInputClick, so it never runs inside the entry.
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(ReplayTextInputClick());
    EXPECT_EQ(clicks, 1);
    // Forgotten once replayed.
    EXPECT_TRUE(ReplayTextInputClick());
    // The replay returns true even with nothing left to press, so only the count can show that no
    // second press came.
    EXPECT_EQ(clicks, 1);
    // The table is local to this test, so the list must not point to it after the return.
    SetHotspotList(nullptr);
}

TEST_F(Entry, ASecondEntryOrOneWithoutACallbackIsRefused) {
    EXPECT_FALSE(InputText(10, false, "x", nullptr));
    static bool inner = true;
    Type("a");
    Key(VK_RETURN);
    EXPECT_TRUE(InputText(10, false, "", [](char*) {
        // Runs while the outer entry is open. The flag starts true, so finding it false afterwards
        // shows that the nested call was made and refused.
        if (inner) inner = InputText(10, false, "nested", Count);
    }));
    EXPECT_FALSE(inner);
    // The refused call must not have put its "nested" into the buffer the outer entry is using.
    EXPECT_STREQ(gTextEntryBuffer, "a");
}

namespace {
struct Popup : InputScreen {
    void SetUp() override {
        Start();
        ClearPopupMenu();
    }
    void TearDown() override {
        ClearPopupMenu();
        InputScreen::TearDown();
    }
    // The middle of an item's record, as the menu places it.
    static std::pair<int, int> Centre(int i) {
        // Valid only once the menu has been laid out, so DrawPopupMenu or RunPopupMenu has to come
        // first.
        const Hotspot& h = gPopupButtons[i];
        return {(h.x1 + h.x2) / 2, (h.y1 + h.y2) / 2};
    }
};
}  // namespace

TEST_F(Popup, AClickChoosesAnItemAndEscapeChoosesNone) {
    AddPopupItem("Create Game \n", ChoosePopupItem);
    AddPopupItem("Join Game \n", ChoosePopupItem);
    AddPopupItem("", ChoosePopupItem);  // adds nothing
    AddPopupItem(nullptr, ChoosePopupItem);
    AddPopupItem("Third", ChoosePopupItem);
    // The empty and null texts take no slot, so "Third" has index 2, the one the right press below
    // expects.
    ASSERT_EQ(gPopupItemCount, 3);
    // Places the items so that Centre can be asked before the menu runs. RunPopupMenu gets the
    // same -1, -1 and so puts them in the same spots.
    ASSERT_TRUE(DrawPopupMenu(-1, -1, false));
    auto [x, y] = Centre(1);
    Click(x, y);
    EXPECT_EQ(RunPopupMenu(-1, -1), 1);
    EXPECT_EQ(gGameMode, STATE_HIGH_SCORES);
    EXPECT_EQ(gPrevGameMode, STATE_START);

    auto [rx, ry] = Centre(2);
    InputMouseMove(rx, ry);
    InputMouseButton(true, true);  // a right press chooses too
    EXPECT_EQ(RunPopupMenu(-1, -1), 2);
    // The press alone ended the menu. The release follows so that the button is not left down, and
    // the next run must not take it for a choice.
    InputMouseButton(true, false);

    Key(VK_ESCAPE);
    // Items count from 0, so no choice has to be -1.
    EXPECT_EQ(RunPopupMenu(-1, -1), -1);
    Click(5, 5);  // outside the items: nothing, then escape
    Key(VK_ESCAPE);
    EXPECT_EQ(RunPopupMenu(100, 100), -1);
    EXPECT_EQ(gGameMode, STATE_HIGH_SCORES);
    EXPECT_EQ(gPrevGameMode, STATE_START);
}

TEST_F(Popup, FifteenItemsAtMostAndStillAnEndRecord) {
    char name[8];
    for (int i = 0; i < 20; i++) {
        std::snprintf(name, sizeof name, "n%d", i);
        AddPopupItem(name, ChoosePopupItem);
    }
    EXPECT_EQ(gPopupItemCount, kMaxPopupItems);
    // The end mark needs a record of its own after the last item, so the array holds one more than
    // kMaxPopupItems.
    EXPECT_TRUE(gPopupButtons[kMaxPopupItems].flags & HS_END);
    // All names came through the one local buffer, which now holds "n19"; a menu that kept the
    // pointer would show that here.
    EXPECT_STREQ(gPopupItems[14].text, "n14");
    ClearPopupMenu();
    EXPECT_EQ(gPopupItemCount, 0);
    EXPECT_TRUE(gPopupButtons[0].flags & HS_END);
    // An empty menu is not drawn, and the caller learns it from the false.
    EXPECT_FALSE(DrawPopupMenu(-1, -1, false));
}
