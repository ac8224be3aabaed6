// The map screen with the unit panel, the turn-start panel and the scenario-end panel in each language, as F11
// writes them, compared with the committed pictures (VK_UPDATE_REFERENCE=1 rewrites them). The mouse rests on
// the bottom bar's corner, where no button or hex gives help or hover.
#include "BattleScreen.h"
#include "../ReferencePicture.h"
#include "shell/Font.h"
#include "shell/Hotspot.h"
#include "shell/Text.h"

namespace {
struct ScreensReference : BattleScreen {
    static void UseLanguage(int language) {
        gLanguage = language;
        ASSERT_TRUE(LoadFont());
        ASSERT_TRUE(InitGlobalText());
    }
    static void Rest() { Move(2, 477); }
    void TearDown() override { UseLanguage(9); }
};

TEST_F(ScreensReference, MapScreenPanelsLookAsTheirReferencesInEachLanguage) {
    for (const auto& [language, tag] : {std::pair{9, "en"}, std::pair{7, "de"}, std::pair{12, "fr"}}) {
        SCOPED_TRACE(tag);
        UseLanguage(language);
        StartBattle("bridgehead");
        Rest();
        ASSERT_EQ(gGameMode, STATE_TURN_START);
        CompareWithReference(std::string("map-turn-start-") + tag + ".bmp", Screenshot());

        ClickThrough(320, 240);
        ASSERT_EQ(gGameMode, STATE_MAP);
        CentreViewOnHex(9, 6);
        Pump();
        int x = 0, y = 0;
        ASSERT_TRUE(HexOnScreen(9, 6, &x, &y));
        Click(x, y, true);
        ASSERT_EQ(gGameMode, STATE_UNIT_INFO);
        Rest();
        CompareWithReference(std::string("map-unit-panel-") + tag + ".bmp", Screenshot());
        Key(VK_ESCAPE);
        ASSERT_EQ(gGameMode, STATE_MAP);

        for (int guard = 0; guard < 40 && gGameMode != STATE_SCENARIO_END; guard++) {
            if (gGameMode == STATE_TURN_START) ClickThrough(320, 240);
            const Hotspot& end = gMainButtons[12];
            if (gGameMode == STATE_MAP) Click((end.x1 + end.x2) / 2, (end.y1 + end.y2) / 2);
        }
        ASSERT_EQ(gGameMode, STATE_SCENARIO_END);
        Rest();
        CompareWithReference(std::string("map-scenario-end-") + tag + ".bmp", Screenshot());
        Click(320, 240);
    }
}
}  // namespace
