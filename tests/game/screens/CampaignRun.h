// A campaign in the whole game on the headless backend: a compiled campaign started as the editor menu's entry
// starts it, battles ended with a result forced through the rules' own grading, and the scenario-end panel
// clicked as a person clicks it, so that the brancher runs as it does after every campaign battle.
#pragma once

#include <cstring>
#include <filesystem>
#include <string>

#include "BattleScreen.h"
#include "saves/Campaign.h"
#include "saves/HighScores.h"
#include "screens/Campaign.h"
#include "screens/Inspect.h"
#include "screens/NewEquipment.h"
#include "screens/Roster.h"
#include "screens/UnitPanel.h"
#include "shell/Gui.h"
#include "world/Victory.h"
#include "world/WorldPending.h"

struct CampaignRun : BattleScreen {
    // Another suite of the program may have put its own hooks in: the game's own, as its start installs them.
    void SetUp() override {
        BattleScreen::SetUp();
        InstallFloorHooks();
    }
    void TearDown() override {
        gIsCampaign = 0;
        gCampaignIx = 0;
        gCampaignFileDialog = nullptr;
        std::memset(gCampaignState, 0, sizeof gCampaignState);
        gPlayerSlots[0].computer = 0;
        gPlayerSlots[1].computer = 0;
        if (gGameMode != STATE_START) SetGameState(STATE_START, true);
        Pump();
    }

    static std::string ScenarioFile(const std::string& name) {
        char path[260];
        MakeScenarioPath(name.c_str(), path);
        return PlatResolvePath(path);
    }
    // Compiles a script with the game's compiler into the scenario folder.
    static void Compile(const std::string& name, const std::string& script) {
        const std::string text = ScenarioFile(name + ".txt.script");
        Put(text, script);
        char image[260];
        MakeScenarioPath((name + ".cam").c_str(), image);
        ASSERT_TRUE(CompileCampaignScriptFile(text.c_str(), image)) << LastCampaignError();
        std::filesystem::remove(text);
    }
    // Starts the campaign as the editor menu's entry does: its file dialog answers with the image's name.
    static inline std::string gChosen;
    static void Start(const std::string& name) {
        gChosen = name + ".cam";
        gCampaignFileDialog = [](int kind, char* out, size_t size) {
            if (kind != kCampaignImageDialogKind) return false;
            MakeScenarioPath(gChosen.c_str(), out);
            (void)size;
            return true;
        };
        ASSERT_TRUE(OpenAndStartCampaign()) << name;
    }

    static const Hotspot* FindButton(const Hotspot* table, void (*click)()) {
        for (const Hotspot* h = table; !(h->flags & HS_END); h++)
            if (h->click == click) return h;
        return nullptr;
    }
    static void Press(const Hotspot* h) {
        ASSERT_NE(h, nullptr);
        Click((h->x1 + h->x2) / 2, (h->y1 + h->y2) / 2);
    }
    // What came between the battles, as a person goes through it: briefing boxes clicked away, the unit panel of a
    // reward closed, the new equipment looked at and left, the roster left; until the first turn's panel.
    struct Between {
        int briefings = 0, rewardPanels = 0, offers = 0, rosters = 0;
    };
    static Between GoOnToBattle() {
        Between b;
        for (int guard = 0; guard < 20 && gGameMode != STATE_TURN_START; guard++) {
            switch (gGameMode) {
                case STATE_TEXT_BOX:
                    b.briefings++;
                    Click(320, 240);
                    break;
                case STATE_UNIT_INFO:
                    b.rewardPanels++;
                    Press(FindButton(gInfoPanelButtons, ScreensCloseUnitInfoPanel));
                    break;
                case STATE_NEW_EQUIP:
                    b.offers++;
                    Press(&gNewEquipButtons[24]);
                    break;
                case STATE_ROSTER:
                    b.rosters++;
                    Press(FindButton(gRosterButtons, CloseRosterScreen));
                    break;
                default:
                    ADD_FAILURE() << "between battles in state " << gGameMode << " at block " << gCampaignIx
                                  << ", player " << gActivePlayer << ", turn " << gTurn;
                    return b;
            }
        }
        EXPECT_EQ(gGameMode, STATE_TURN_START);
        return b;
    }

    // Ends the battle now with player 0's grade 0..3 as the rules grade it: the deadlines put the turn in that
    // grade's span, and for a win player 0 holds every victory hex. Then the panel is clicked (and the outcome's
    // briefing after it, when there is one).
    static void EndBattle(int grade) {
        const int t = gTurn;
        uint8_t* lim = gScenario.turnLimits;
        lim[0] = uint8_t(grade <= 0 ? t : t - 1);
        lim[1] = uint8_t(grade <= 1 ? t : t - 1);
        lim[2] = uint8_t(grade <= 2 ? t : t - 1);
        if (grade <= 2)
            for (int side = 0; side < 2; side++)
                for (int i = 0; i < gVictoryHexCount[side]; i++) {
                    ScenarioHex& h = gScenario.hexes[gVictoryHexes[side][i].vhY][gVictoryHexes[side][i].vhX];
                    h.bits = (h.bits & ~uint32_t(HEX_OWNER_MASK)) | (1u << HEX_OWNER_SHIFT);
                }
        ShowScenarioEnd();
        Pump();
        ASSERT_EQ(gGameMode, STATE_SCENARIO_END);
        ASSERT_EQ(+gVictoryResult, grade);
        // The outcome's briefing is shown until clicked: that click is queued with the panel's.
        const bool briefing = gCampaignImage.blocks[gCampaignIx].outcomes[grade].text[0] != 0;
        if (briefing)
            ClickThrough(320, 150);
        else
            Click(320, 150);
    }
};
