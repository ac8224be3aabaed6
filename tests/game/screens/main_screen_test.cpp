// The main map screen's button bar, its panels and sliders and the end of a turn, pressed at screen positions.
#include <cstdlib>

#include "BattleScreen.h"
#include "TempDir.h"
#include "saves/Saves.h"
#include "screens/MainScreen.h"
#include "shell/Font.h"
#include "shell/Hotspot.h"

namespace {
struct MainScreen : BattleScreen {
    // The battle on its map: past the first player's turn-start panel.
    void SetUp() override {
        BattleScreen::SetUp();
        StartBattle("bridgehead");
        ToMap();
    }
    void TearDown() override {
        // Panels and switches the next battle should not find.
        if (gFullScreenMap) ToggleFullScreenMap();
        if (gOpenPanels & PANEL_CHAT) ToggleChatPanel();
        CloseSidePanels();
        if (gStrategicMap) ToggleStrategicMap();
        gEmailGame = 0;
        gNetworkGame = 0;
        gLocalPlayer = 255;
    }
    static void ToMap() {
        if (gGameMode == STATE_TURN_START) Key(VK_ESCAPE);
        if (gGameMode != STATE_MAP) SetGameState(STATE_MAP, true);
        Pump();
    }
    static void Press(int index) {
        const Hotspot& h = gMainButtons[index];
        Click((h.x1 + h.x2) / 2, (h.y1 + h.y2) / 2);
    }
    static bool Enabled(int index) { return (gMainButtons[index].flags & HS_ENABLED) != 0; }
    static bool Visible(int index) { return (gMainButtons[index].flags & HS_VISIBLE) != 0; }
    static void Look(const char* name) {
        if (const char* dir = std::getenv("VK_LOOK_DIR")) Put(std::string(dir) + "/" + name + ".bmp", Screenshot());
    }
};
}  // namespace

TEST_F(MainScreen, LooksAsAMapScreenWithItsBarAndPanels) {
    ASSERT_EQ(gGameMode, STATE_MAP);
    Look("map");
    Press(10);
    EXPECT_EQ(gOpenPanels, PANEL_OPTIONS);
    Look("options");
    Press(16);
    EXPECT_EQ(gOpenPanels, PANEL_OPTIONS | PANEL_SOUND);
    Look("sound");
}
