// The text dialog through the in-frame dialog layer: typing, Enter for the default button, Cancel, quit.
#include <cstdlib>
#include <string>

#include "InputFixture.h"
#include "platform/Dialog.h"

namespace {
struct TextDialog : InputScreen {
    void SetUp() override { Start(); }
    void TearDown() override {
        PlatSetDialogOpenHook(nullptr);
        InputScreen::TearDown();
    }
    // The answer as a string; "<none>" when the dialog gave no text.
    static std::string Ask() {
        char* text = AskTextDialog();
        if (!text) return "<none>";
        std::string s = text;
        std::free(text);
        return s;
    }
    // Screen points of the template's OK and Cancel buttons.
    static constexpr int kOkX = 170 + 100, kCancelX = 170 + 200, kButtonY = 190 + 67;
};
}  // namespace

TEST_F(TextDialog, EnterAnswersWithTheTypedText) {
    Type("helo");
    Key(VK_LEFT);
    Type("l");
    Key(VK_RETURN);
    EXPECT_EQ(Ask(), "hello");
}

TEST_F(TextDialog, ButtonsAndKeysEndItEachTheirWay) {
    struct Case {
        const char* name;
        void (*input)();
        const char* answer;
    } cases[] = {
        {"OK clicked",
         [] {
             Type("Panzer");
             Click(kOkX, kButtonY);
         },
         "Panzer"},
        {"Cancel clicked",
         [] {
             Type("Panzer");
             Click(kCancelX, kButtonY);
         },
         "<none>"},
        {"Escape does nothing, then OK",
         [] {
             Type("ab");
             Key(VK_ESCAPE);
             Click(kOkX, kButtonY);
         },
         "ab"},
        {"an empty text gives none", [] { Key(VK_RETURN); }, "<none>"},
        {"backspace and delete edit",
         [] {
             Type("abcd");
             Key(VK_BACK);
             Key(VK_HOME);
             Key(VK_DELETE);
             Key(VK_RETURN);
         },
         "bc"},
        {"a press on OK released elsewhere is no click",
         [] {
             Type("x");
             InputMouseMove(kOkX, kButtonY);
             InputMouseButton(false, true);
             InputMouseMove(10, 10);
             InputMouseButton(false, false);
             Click(kCancelX, kButtonY);
         },
         "<none>"},
    };
    for (const Case& c : cases) {
        int16_t mouseX = gMouseX;
        c.input();
        EXPECT_EQ(Ask(), c.answer) << c.name;
        // The game window saw none of the dialog's input.
        EXPECT_EQ(gMouseX, mouseX) << c.name;
    }
}

TEST_F(TextDialog, AClickWhereTheMouseAlreadyWasPressesTheButtonThere) {
    // The pointer reached OK before the dialog opened; the click comes without another move.
    InputMouseMove(kOkX, kButtonY);
    MSG m;
    while (PlatPeekMessage(&m, true)) PlatDispatchMessage(&m);
    Type("Tiger");
    InputMouseButton(false, true);
    InputMouseButton(false, false);
    Click(kCancelX, kButtonY);  // reached only when the click on OK was lost
    EXPECT_EQ(Ask(), "Tiger");
    while (PlatPeekMessage(&m, true)) {}
}

TEST_F(TextDialog, TheEditKeepsToItsLimit) {
    Type(std::string(400, 'w'));
    Key(VK_RETURN);
    EXPECT_EQ(Ask(), std::string(255, 'w'));
}

TEST_F(TextDialog, QuitEndsItWithCancelAndIsPostedAgain) {
    PlatPostQuitMessage(3);
    EXPECT_EQ(Ask(), "<none>");
    MSG m;
    ASSERT_TRUE(PlatPeekMessage(&m, true));
    EXPECT_EQ(m.message, uint32_t(WM_QUIT));
    EXPECT_EQ(m.wParam, 3u);
}

TEST_F(TextDialog, TimersRunAndTestsCanAnswerWhenItOpens) {
    static int ticks = 0;
    ticks = 0;
    uint32_t timer = PlatSetThreadTimer(20, [](uint32_t) {
        if (++ticks == 5) {
            PlatDialog* d = PlatCurrentDialog();
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->tpl.id, 122);
            PlatSetDlgItemText(d, 1138, "from a timer");
            PlatDialogClick(d, 1139);
        }
    });
    EXPECT_EQ(Ask(), "from a timer");
    EXPECT_EQ(ticks, 5);
    PlatKillThreadTimer(timer);

    PlatSetDialogOpenHook([](PlatDialog* d) {
        EXPECT_EQ(PlatGetDlgItemText(d, 1138), "");
        PlatSetDlgItemText(d, 1138, "scripted");
        PlatDialogClick(d, 1139);
    });
    EXPECT_EQ(Ask(), "scripted");
}

TEST_F(TextDialog, ItIsDrawnInTheFrameInTheGameColours) {
    PlatSetDialogOpenHook([](PlatDialog*) {
        const uint8_t* front = DdDebugFrontPixels();
        // Nothing is drawn before the loop paints.
        EXPECT_NE(front[190 * 640 + 170], 1);
    });
    Type("ok");
    Key(VK_RETURN);
    EXPECT_EQ(Ask(), "ok");
    const uint8_t* front = DdDebugFrontPixels();
    EXPECT_EQ(front[190 * 640 + 170], 1);         // the outline
    EXPECT_EQ(front[(190 + 50) * 640 + 175], 0);  // the black ground
    // The typed text in the edit: ink of the text colour.
    EXPECT_GT(CountColour(front, 170 + 10, 190 + 24, 170 + 40, 190 + 42, 227), 0);
}
