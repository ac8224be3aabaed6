// The commander dossier as a player reaches it: the dossier key on the map after the battle has started, the kill
// and loss tallies a won attack leaves, the photograph and medals by nation and grade, the name entry, and the way
// back to the map. The reference pictures show the dossier of a campaign commander in each language.
#include <cstring>

#include "BattleScreen.h"
#include "../ReferencePicture.h"
#include "screens/Dossier.h"
#include "shell/Font.h"
#include "shell/Hotspot.h"
#include "shell/Text.h"
#include "world/WorldPending.h"

namespace {
struct DossierScreen : BattleScreen {
    static void ClickHex(int column, int row) {
        int x = 0, y = 0;
        ASSERT_TRUE(HexOnScreen(column, row, &x, &y)) << column << "," << row << " is not in the map window";
        Click(x, y);
    }
    static void ToMap() {
        StartBattle("bridgehead");
        ASSERT_EQ(gGameMode, STATE_TURN_START);
        ClickThrough(320, 240);
        ASSERT_EQ(gGameMode, STATE_MAP);
    }
    static void OpenDossier() {
        Key('G');
        ASSERT_EQ(gGameMode, STATE_DOSSIER);
    }
    static void ClickRecord(int index) {
        const Hotspot& h = gDossierButtons[index];
        Click((h.x1 + h.x2) / 2, (h.y1 + h.y2) / 2);
    }
    static void ClearDossiers() { std::memset(gDossiers, 0, sizeof gDossiers); }
    void TearDown() override {
        gDossierEntry = -1;
        gIsCampaign = 0;
        ClearDossiers();
    }
};

TEST_F(DossierScreen, TheDossierKeyShowsTheTalliesOfAWonAttackAndDoneReturnsToTheMap) {
    ToMap();
    ClearDossiers();
    // The infantry at 9,3 attacks the worn-down enemy infantry at 8,3 next to it and destroys it.
    UnitRecord* attacker = GetUnit(0, 1);
    UnitRecord* defender = GetUnit(1, 0);
    ASSERT_EQ(GetHexDistance(attacker->x, attacker->y, defender->x, defender->y), 1);
    defender->strength = 1;
    CentreViewOnHex(9, 3);
    Pump();
    ClickHex(9, 3);
    ASSERT_EQ(gActiveUnit, 1);
    ClickHex(8, 3);
    ASSERT_EQ(+defender->strength, 0) << "the attack did not destroy the defender";

    OpenDossier();
    // An infantry destroyed: one kill in the infantry category for the attacker's commander, nothing else.
    ASSERT_EQ(gShownDossier, &gDossiers[0]);
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(+gShownDossier->kills[k], k == 3 ? 1u : 0u) << "category " << k;
        EXPECT_EQ(+gShownDossier->losses[k], 0u) << "category " << k;
    }
    EXPECT_EQ(+gDossiers[1].losses[3], 1u) << "the loser's commander lost one infantry";
    for (int i = 2; i < 20; ++i) EXPECT_FALSE(gDossierButtons[i].flags & HS_VISIBLE) << "no medals outside a campaign";

    ClickRecord(36);
    EXPECT_EQ(gGameMode, STATE_MAP);
    // Escape leaves too.
    OpenDossier();
    Key(VK_ESCAPE);
    EXPECT_EQ(gGameMode, STATE_MAP);
}

TEST_F(DossierScreen, PortraitAndMedalsFollowTheNationAndTheGradeOfEachWonBattle) {
    ToMap();
    struct Case {
        uint8_t nation;
        int portrait, medalBase;
    };
    // USA, Russia, United Kingdom, and any other nation (Germany, Italy).
    const Case cases[] = {{10, 148, 155}, {20, 150, 158}, {23, 151, 152}, {8, 149, 161}, {13, 149, 161}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.nation));
        gScenario.players[0].nations[0] = c.nation;
        gIsCampaign = 1;
        ClearDossiers();
        Dossier& d = gDossiers[0];
        std::memset(d.blockResults, 3, sizeof d.blockResults);
        // Blocks in order: brilliant, lost, victory, minor; the lost one earns no medal.
        d.blockResults[4] = 0;
        d.blockResults[7] = 3;
        d.blockResults[9] = 1;
        d.blockResults[30] = 2;
        OpenDossier();
        EXPECT_EQ(gDossierButtons[0].shape, c.portrait);
        const int grades[3] = {c.medalBase + 2, c.medalBase + 1, c.medalBase};
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(gDossierButtons[2 + i].flags & HS_VISIBLE) << i;
            EXPECT_EQ(gDossierButtons[2 + i].shape, grades[i]) << i;
        }
        for (int i = 5; i < 20; ++i) EXPECT_FALSE(gDossierButtons[i].flags & HS_VISIBLE) << i;
        Key(VK_ESCAPE);
        ASSERT_EQ(gGameMode, STATE_MAP);
    }

    // Twenty won battles: the first eighteen show, in block order (the eighteenth is a minor victory, the last
    // two brilliant ones are left out).
    gScenario.players[0].nations[0] = 10;
    ClearDossiers();
    std::memset(gDossiers[0].blockResults, 1, 20);
    std::memset(gDossiers[0].blockResults + 20, 3, 30);
    gDossiers[0].blockResults[17] = 2;
    gDossiers[0].blockResults[18] = gDossiers[0].blockResults[19] = 0;
    OpenDossier();
    for (int i = 2; i < 20; ++i) {
        EXPECT_TRUE(gDossierButtons[i].flags & HS_VISIBLE) << i;
        EXPECT_EQ(gDossierButtons[i].shape, i == 19 ? 155 : 156) << i;
    }
    Key(VK_ESCAPE);

    // Outside a campaign the same record shows no medals.
    gIsCampaign = 0;
    OpenDossier();
    for (int i = 2; i < 20; ++i) EXPECT_FALSE(gDossierButtons[i].flags & HS_VISIBLE) << i;
    Key(VK_ESCAPE);
    EXPECT_EQ(gGameMode, STATE_MAP);
}

TEST_F(DossierScreen, AClickOnTheNameRetypesItAndAnEmptyEntryKeepsTheOldOne) {
    ToMap();
    ClearDossiers();
    std::snprintf(gDossiers[0].commanderName, sizeof gDossiers[0].commanderName, "Aldo Brenner");
    OpenDossier();
    // The entry starts from the campaign's (empty) name text: Return at once types nothing.
    const Hotspot& name = gDossierButtons[1];
    InputMouseMove((name.x1 + name.x2) / 2, (name.y1 + name.y2) / 2);
    InputMouseButton(false, true);
    InputMouseButton(false, false);
    InputKey(VK_RETURN, true, false);
    InputKey(VK_RETURN, false, false);
    Pump();
    EXPECT_STREQ(gDossiers[0].commanderName, "Aldo Brenner");
    ASSERT_EQ(gGameMode, STATE_DOSSIER);

    InputMouseMove((name.x1 + name.x2) / 2, (name.y1 + name.y2) / 2);
    InputMouseButton(false, true);
    InputMouseButton(false, false);
    for (char ch : std::string("Vera Kask")) InputChar(uint8_t(ch));
    InputKey(VK_RETURN, true, false);
    InputKey(VK_RETURN, false, false);
    Pump();
    EXPECT_STREQ(gDossiers[0].commanderName, "Vera Kask");
    ASSERT_EQ(gGameMode, STATE_DOSSIER);

    // Escape in the entry keeps the name as well.
    InputMouseMove((name.x1 + name.x2) / 2, (name.y1 + name.y2) / 2);
    InputMouseButton(false, true);
    InputMouseButton(false, false);
    for (char ch : std::string("Zed")) InputChar(uint8_t(ch));
    InputKey(VK_ESCAPE, true, false);
    InputKey(VK_ESCAPE, false, false);
    Pump();
    EXPECT_STREQ(gDossiers[0].commanderName, "Vera Kask");
    Key(VK_ESCAPE);
    EXPECT_EQ(gGameMode, STATE_MAP);

    // A hall-of-fame entry on show: its name is not the player's to change, and typing reaches no dossier.
    gDossierEntry = 0;
    OpenDossier();
    EXPECT_NE(gShownDossier, &gDossiers[0]);
    InputMouseMove((name.x1 + name.x2) / 2, (name.y1 + name.y2) / 2);
    InputMouseButton(false, true);
    InputMouseButton(false, false);
    for (char ch : std::string("Zed")) InputChar(uint8_t(ch));
    InputKey(VK_RETURN, true, false);
    InputKey(VK_RETURN, false, false);
    Pump();
    EXPECT_STREQ(gDossiers[0].commanderName, "Vera Kask");
    EXPECT_EQ(gShownDossier->commanderName[0], 0);
    gDossierEntry = -1;
    Key(VK_ESCAPE);
    EXPECT_EQ(gGameMode, STATE_MAP);
}

TEST_F(DossierScreen, TheDossierLooksAsItsReferenceInEachLanguage) {
    for (const auto& [language, tag] : {std::pair{9, "en"}, std::pair{7, "de"}, std::pair{12, "fr"}}) {
        SCOPED_TRACE(tag);
        gLanguage = language;
        ASSERT_TRUE(LoadFont());
        ASSERT_TRUE(InitGlobalText());
        ToMap();
        // A campaign commander of the first player's nation with six battles behind him.
        gIsCampaign = 1;
        ClearDossiers();
        Dossier& d = gDossiers[0];
        std::snprintf(d.commanderName, sizeof d.commanderName, "Aldo Brenner");
        std::memset(d.blockResults, 3, sizeof d.blockResults);
        const uint8_t results[7] = {2, 1, 3, 0, 1, 0, 2};
        for (int b = 0; b < 7; ++b) {
            d.blockResults[b] = results[b];
            d.resultCounts[results[b]]++;
        }
        const uint32_t kills[8] = {2, 5, 3, 41, 7, 12, 4, 1}, losses[8] = {1, 2, 0, 18, 3, 6, 2, 0};
        std::memcpy(d.kills, kills, sizeof kills);
        std::memcpy(d.losses, losses, sizeof losses);
        OpenDossier();
        Move(2, 477);
        CompareWithReference(std::string("dossier-") + tag + ".bmp", Screenshot());
        Key(VK_ESCAPE);
        EXPECT_EQ(gGameMode, STATE_MAP);
        gIsCampaign = 0;
    }
    gLanguage = 9;
    ASSERT_TRUE(LoadFont());
    ASSERT_TRUE(InitGlobalText());
}
}  // namespace
