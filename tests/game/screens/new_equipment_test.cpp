// The new-equipment offer between campaign battles, driven as a player drives it: the list the dates give, the
// pick, the scrolling, Done, and its pictures in each language.
#include <cstring>
#include <string>
#include <vector>

#include "BattleScreen.h"
#include "../ReferencePicture.h"
#include "screens/NewEquipment.h"
#include "screens/Screens.h"
#include "screens/UnitPanel.h"
#include "shell/Font.h"
#include "shell/Hotspot.h"
#include "shell/Text.h"
#include "world/Buying.h"
#include "world/Equipment.h"

namespace {
struct Dated {
    int id, year, month;
    bool hidden = false, otherNation = false;
};

struct NewEquipment : BattleScreen {
    std::vector<EquipmentRecord> saved;
    int nation = 0;

    void SetUp() override {
        BattleScreen::SetUp();
        StartBattle("bridgehead");
        SetGameState(STATE_MAP, true);
        Pump();
        nation = gScenario.players[0].nations[0];
        saved.assign(gEquipment, gEquipment + kMaxEquipment);
        // Everything of the table came long before the dates the cases use.
        for (EquipmentRecord& e : gEquipment) e.firstYear = 30, e.firstMonth = 1;
    }
    void TearDown() override {
        std::memcpy(gEquipment, saved.data(), sizeof gEquipment);
        gNetworkGame = 0;
        if (gGameMode == STATE_NEW_EQUIP) SetGameState(STATE_MAP, true);
        Pump();
    }
    // Dates the given entries (all the nation's, bought by players unless hidden) and takes the nation from the
    // others.
    void Date(const std::vector<Dated>& entries) {
        for (const Dated& d : entries) {
            EquipmentRecord& e = gEquipment[d.id];
            e.firstYear = uint8_t(d.year), e.firstMonth = uint8_t(d.month);
            std::memset(e.countryMask, 0, sizeof e.countryMask);
            SetEquipCountry(e, d.otherNation ? (nation == 8 ? 9 : 8) : nation);
            if (d.hidden)
                e.flags |= EQUIP_NOT_FOR_PLAYERS;
            else
                e.flags &= ~uint32_t(EQUIP_NOT_FOR_PLAYERS);
        }
    }
    static std::vector<int> Listed() { return {gCandidates, gCandidates + gNumCandidates}; }
    static void Press(int record) {
        const Hotspot& h = gNewEquipButtons[record];
        Click((h.x1 + h.x2) / 2, (h.y1 + h.y2) / 2);
    }
    static bool Checked(int record) { return gNewEquipButtons[record].flags & HS_CHECKED; }
    static bool Enabled(int record) { return gNewEquipButtons[record].flags & HS_ENABLED; }
    static void UseLanguage(int language) {
        gLanguage = language;
        ASSERT_TRUE(LoadFont());
        ASSERT_TRUE(InitGlobalText());
    }
};
}  // namespace

TEST_F(NewEquipment, TheListHoldsWhatCameAfterTheOldDateUpToTheNewOneEarliestFirstTiesById) {
    Date({{10, 41, 3},  // on the new date: offered, last
          {20, 40, 8},
          {30, 40, 8},  // the same date as 20: after it
          {40, 40, 6},
          {50, 40, 5},                 // on the old date: not offered
          {60, 41, 4},                 // after the new date
          {70, 40, 7, true},           // hidden from the purchase list
          {80, 40, 7, false, true}});  // another nation's
    EXPECT_EQ(BuildNewEquipmentList(nation, 40, 5, 41, 3), 4);
    EXPECT_EQ(Listed(), (std::vector<int>{40, 20, 30, 10}));
    // Months compare within the year: December of one year lies before January of the next.
    Date({{90, 40, 12}, {95, 41, 1}});
    BuildNewEquipmentList(nation, 40, 11, 41, 1);
    EXPECT_EQ(Listed(), (std::vector<int>{90, 95}));
}

TEST_F(NewEquipment, AnEmptyOfferStartsTheBattleAtOnceWithTheSecondPlayerAtTheComputer) {
    gPlayerSlots[1].computer = 0;
    ShowNewEquipmentScreen(nation, 40, 5, 41, 3);
    Pump();
    EXPECT_EQ(gGameMode, STATE_TURN_START) << "no offer screen";
    EXPECT_EQ(gPlayerSlots[1].computer, 1);
}

TEST_F(NewEquipment, PickingScrollingAndDoneThroughTheScreen) {
    // Six entries, one a month: four rows show at a time.
    std::vector<Dated> six;
    for (int k = 0; k < 6; ++k) six.push_back({100 + k, 40, 6 + k});
    Date(six);
    gPlayerSlots[1].computer = 0;
    ShowNewEquipmentScreen(nation, 40, 5, 41, 3);
    Pump();
    ASSERT_EQ(gGameMode, STATE_NEW_EQUIP);
    EXPECT_EQ(gNewEquipNation, nation);
    // The first entry is picked at the start and its row carries the mark.
    EXPECT_EQ(gNewEquipId, 100);
    EXPECT_EQ(gNewEquipRecord, &gEquipment[100]);
    EXPECT_TRUE(Checked(16));
    for (int r = 16; r < 20; ++r) EXPECT_TRUE(Enabled(r)) << r;

    Press(18);
    EXPECT_EQ(gNewEquipId, 102);
    EXPECT_TRUE(Checked(18));
    EXPECT_FALSE(Checked(16));

    // Down moves one row while rows are left below, and no further than the last four.
    for (int k = 0; k < 4; ++k) Press(21);
    EXPECT_EQ(gNewEquipFirstRow, 2);
    EXPECT_EQ(gNewEquipButtons[22].y2, 354) << "the thumb at the bottom of its track";
    EXPECT_TRUE(Checked(16)) << "the picked entry's row follows it";
    Press(19);
    EXPECT_EQ(gNewEquipId, 105);
    for (int k = 0; k < 3; ++k) Press(20);
    EXPECT_EQ(gNewEquipFirstRow, 0);
    EXPECT_EQ(gNewEquipButtons[22].y1, 110);

    // A click at the bottom of the track shows the last rows; the thumb dragged to the top, the first.
    Click(462, 350);
    EXPECT_EQ(gNewEquipFirstRow, 2);
    const Hotspot& thumb = gNewEquipButtons[22];
    InputMouseMove(462, (thumb.y1 + thumb.y2) / 2);
    InputMouseButton(false, true);
    InputMouseMove(462, 150);
    InputMouseMove(462, 112);
    InputMouseButton(false, false);
    Pump();
    EXPECT_EQ(gNewEquipFirstRow, 0);
    Click(462, 350);

    // The hovered value's help goes into the panel's help line.
    Move(157, 258);
    EXPECT_EQ(gHelpButton, 4);

    Press(24);
    EXPECT_EQ(gGameMode, STATE_TURN_START);
    EXPECT_EQ(gPlayerSlots[1].computer, 1);
}

TEST_F(NewEquipment, AShortListEnablesOnlyItsRowsAndEscapeStartsTheBattle) {
    Date({{100, 40, 6}, {101, 40, 7}});
    ShowNewEquipmentScreen(nation, 40, 5, 41, 3);
    Pump();
    ASSERT_EQ(gGameMode, STATE_NEW_EQUIP);
    EXPECT_TRUE(Enabled(16) && Enabled(17));
    EXPECT_FALSE(Enabled(18) || Enabled(19));
    Press(19);
    EXPECT_EQ(gNewEquipId, 100) << "an empty row picks nothing";
    Press(21);
    EXPECT_EQ(gNewEquipFirstRow, 0) << "nothing to scroll";
    Key(VK_ESCAPE);
    EXPECT_EQ(gGameMode, STATE_TURN_START);
}

TEST_F(NewEquipment, InANetworkGameTheSecondPlayerKeepsItsController) {
    Date({{100, 40, 6}});
    gNetworkGame = 1;
    gPlayerSlots[1].computer = 0;
    CloseNewEquipmentScreen();
    gNetworkGame = 0;
    Pump();
    EXPECT_EQ(gPlayerSlots[1].computer, 0);
}

TEST_F(NewEquipment, ClosingACampaignRewardsUnitPanelLeadsToTheOffer) {
    Date({{100, 40, 6}});
    gOfferFromYear = 40, gOfferFromMonth = 5, gOfferToYear = 41, gOfferToMonth = 3;
    UnitRecord* u = nullptr;
    for (UnitRecord& x : gUnitTable[0])
        if (x.state >= 2) {
            u = &x;
            break;
        }
    ASSERT_TRUE(u);
    gInfoPanelAwardUnit = 1;
    OpenUnitInfoPanel(u);
    Pump();
    const Hotspot& close = gInfoPanelButtons[5];
    Click((close.x1 + close.x2) / 2, (close.y1 + close.y2) / 2);
    EXPECT_EQ(gGameMode, STATE_NEW_EQUIP);
    EXPECT_EQ(gNewEquipId, 100);
    gOfferFromYear = 99, gOfferFromMonth = 0, gOfferToYear = 99, gOfferToMonth = 0;
}

TEST_F(NewEquipment, TheOfferIsDrawnOverTheMapInEachLanguage) {
    // Real equipment of the nation: the first five ids it may buy, dated a month apart.
    std::vector<Dated> offer;
    for (int id = 1; id < kMaxEquipment && offer.size() < 5; ++id)
        if (EquipHasCountry(saved[id], nation) && !(saved[id].flags & EQUIP_NOT_FOR_PLAYERS) && saved[id].maxMove)
            offer.push_back({id, 40, 6 + int(offer.size())});
    ASSERT_EQ(offer.size(), 5u);
    Date(offer);
    const struct {
        int language;
        const char* name;
    } kLanguages[] = {{9, "new-equipment-en.bmp"}, {7, "new-equipment-de.bmp"}, {12, "new-equipment-fr.bmp"}};
    for (const auto& l : kLanguages) {
        UseLanguage(l.language);
        ShowNewEquipmentScreen(nation, 40, 5, 41, 3);
        Pump();
        ASSERT_EQ(gGameMode, STATE_NEW_EQUIP);
        Press(17);
        Move(283, 258);  // the strength card's help
        CompareWithReference(l.name, Screenshot());
        SetGameState(STATE_MAP, true);
        Pump();
    }
    UseLanguage(9);
}
