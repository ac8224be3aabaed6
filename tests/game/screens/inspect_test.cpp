// The unit inspection, driven through the game: opened from the unit panel's picture and with the 'I' key, its
// values read back from its text boxes, the next-unit button, renaming, and the way back; and its pictures in each
// language compared with the committed ones.
#include <cstring>
#include <string>
#include <vector>

#include "BattleScreen.h"
#include "../ReferencePicture.h"
#include "platform/Clock.h"
#include "screens/Inspect.h"
#include "screens/UnitPanel.h"
#include "shell/Draw.h"
#include "shell/Font.h"
#include "shell/Hotspot.h"
#include "shell/Text.h"
#include "world/Equipment.h"
#include "world/Leader.h"
#include "world/Phase.h"
#include "world/WorldPending.h"

namespace {
struct Inspect : BattleScreen {
    void SetUp() override {
        BattleScreen::SetUp();
        StartBattle("bridgehead");
        ClickThrough(320, 240);
        ASSERT_EQ(gGameMode, STATE_MAP);
    }
    void TearDown() override {
        gIsCampaign = 0;
        gCareerLevelBlock = nullptr;
        gCampaignBlockDescription = nullptr;
        if (gLanguage != 9) UseLanguage(9);
    }
    static void UseLanguage(int language) {
        gLanguage = language;
        ASSERT_TRUE(LoadFont());
        ASSERT_TRUE(InitGlobalText());
    }

    template <class Test>
    static UnitRecord* FindUnit(int player, Test&& test) {
        for (UnitRecord& u : gUnitTable[player])
            if (u.state >= 2 && test(u)) return &u;
        return nullptr;
    }
    // Right-click on the unit's hex opens its panel; a click on the panel's picture opens the inspection.
    static void InspectFromPanel(UnitRecord* u) {
        CentreViewOnHex(u->x, u->y);
        Pump();
        int x = 0, y = 0;
        ASSERT_TRUE(HexOnScreen(u->x, u->y, &x, &y));
        Click(x, y, true);
        ASSERT_EQ(gGameMode, STATE_UNIT_INFO);
        ASSERT_EQ(gInfoPanelUnit, u);
        const Hotspot& picture = gInfoPanelButtons[11];
        Click((picture.x1 + picture.x2) / 2, (picture.y1 + picture.y2) / 2);
        ASSERT_EQ(gGameMode, STATE_INSPECT);
        ASSERT_EQ(gInspectUnitPtr, u);
    }
    static void ClickRecord(int index) {
        const Hotspot& h = gInspectButtons[index];
        Click((h.x1 + h.x2) / 2, (h.y1 + h.y2) / 2);
    }

    static std::vector<uint8_t> Screen() {
        std::vector<uint8_t> pixels(640 * 480);
        DrawLockGuard guard(DrawLock());
        EXPECT_TRUE(LockMainBuffer());
        std::memcpy(pixels.data(), gMainBufferWindow.pixels, pixels.size());
        UnlockMainBuffer();
        return pixels;
    }
    static bool SameIn(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, const TextBox& r) {
        for (int y = r.y1; y <= r.y2; y++)
            for (int x = r.x1; x <= r.x2; x++)
                if (a[size_t(y) * 640 + size_t(x)] != b[size_t(y) * 640 + size_t(x)]) return false;
        return true;
    }
    // The box as the screen left it is the bare background with exactly this text in the screen's colours.
    static void ExpectBoxShows(int box, const std::string& text, uint8_t colour = 227) {
        const TextBox& b = gTextBoxes[box];
        const std::vector<uint8_t> shown = Screen();
        RepaintTextBox(box);
        const std::vector<uint8_t> bare = Screen();
        PrintTextBox(box, 15, colour, "%s", text.c_str());
        const std::vector<uint8_t> expected = Screen();
        EXPECT_FALSE(SameIn(shown, bare, b)) << "box " << box << " is empty";
        EXPECT_TRUE(SameIn(shown, expected, b)) << "box " << box << " does not read " << text;
    }
    static void ExpectBoxEmpty(int box) {
        const std::vector<uint8_t> shown = Screen();
        RepaintTextBox(box);
        EXPECT_TRUE(SameIn(shown, Screen(), gTextBoxes[box])) << "box " << box << " is not empty";
    }
    static std::string Num(int v) { return std::to_string(v); }
};

TEST_F(Inspect, FromThePanelsPictureItShowsTheUnitsOwnValuesAndLeavesPastThePanel) {
    UnitRecord* u = FindUnit(gActivePlayer, [](const UnitRecord& r) { return r.organicTransport != 0; });
    ASSERT_TRUE(u) << "the battle has no unit with a transport";
    u->kills[5] = 3;  // three tanks
    u->kills[3] = 12;
    InspectFromPanel(u);
    const EquipmentRecord& e = gEquipment[u->ownEquipment];
    const EquipmentRecord& t = gEquipment[u->organicTransport];
    // The unit's own equipment, even while it rides its transport.
    ExpectBoxShows(85, GetUnitSlotEquipmentName(u, 0));
    ExpectBoxShows(87, Num(e.maxMove));
    ExpectBoxShows(89, Num(e.maxAmmo));
    ExpectBoxShows(90, Num(e.gunRange));
    ExpectBoxShows(92, Num(e.spotRange));
    ExpectBoxShows(95, Num(u->strength) + "/" + Num(u->fullStrength));
    ExpectBoxShows(97, (e.flags & 0x20) ? "[" + Num(e.hardAttack) + "]" : Num(e.hardAttack));
    ExpectBoxShows(98, (e.flags & 0x10) ? "[" + Num(e.softAttack) + "]" : Num(e.softAttack));
    ExpectBoxShows(101, Num(e.groundDefence));
    ExpectBoxShows(103, Num(e.closeDefence));
    ExpectBoxShows(126, "3");
    ExpectBoxShows(124, "12");
    ExpectBoxShows(121, "0");
    // The transport's own values.
    ExpectBoxShows(105, GetUnitSlotEquipmentName(u, 1));
    ExpectBoxShows(106, Num(t.maxMove));
    ExpectBoxShows(110, Num(t.groundDefence));
    ExpectBoxShows(113, Num(t.rangeDefenceBonus));
    // The class icon follows the equipment, its help the icon.
    EXPECT_EQ(gInspectButtons[3].shape, GetClassIconShape(&e));
    EXPECT_EQ(gInspectButtons[3].text, GetClassIconShape(&e) - 102);
    // No leader: no portrait, no powers.
    if (!u->LeaderIx) {
        EXPECT_FALSE(gInspectButtons[2].flags & HS_VISIBLE);
        EXPECT_FALSE(gInspectButtons[30].flags & HS_VISIBLE);
    }
    // Outside a campaign there are no awards and no title.
    for (int i = 32; i <= 56; ++i) EXPECT_FALSE(gInspectButtons[i].flags & HS_VISIBLE) << i;
    ExpectBoxEmpty(114);

    // Hovering a value icon puts its help on the help line.
    const Hotspot& hard = gInspectButtons[13];
    Move(hard.x1 + 5, hard.y1 + 5);
    ExpectBoxShows(84, GetText(TEXT_GUI, 81));

    // Done goes back to the map, past the panel it came from.
    ClickRecord(66);
    EXPECT_EQ(gGameMode, STATE_MAP);
}

TEST_F(Inspect, TheIKeyInspectsTheActiveUnitAndNextStepsThroughTheOwnUnitsInSlotOrder) {
    ASSERT_GE(gActiveUnit, 0);
    UnitRecord* first = GetUnit(gActivePlayer, gActiveUnit);
    Key('I');
    ASSERT_EQ(gGameMode, STATE_INSPECT);
    ASSERT_EQ(gInspectUnitPtr, first);
    ASSERT_TRUE(gInspectButtons[65].flags & HS_ENABLED);
    // The own units on the map, in slot order after the first, wrapping.
    std::vector<const UnitRecord*> order;
    for (int k = 1; k <= kMaxUnits; ++k) {
        const UnitRecord& r = gUnitTable[gActivePlayer][(first->slot + k) % kMaxUnits];
        if (r.state >= 2) order.push_back(&r);
    }
    ASSERT_GE(order.size(), 2u);
    for (const UnitRecord* expected : order) {
        ClickRecord(65);
        ASSERT_EQ(gGameMode, STATE_INSPECT);
        EXPECT_EQ(gInspectUnitPtr, expected);
        EXPECT_EQ(+gInspectUnitPtr->player, gActivePlayer);
    }
    EXPECT_EQ(gInspectUnitPtr, first);
    // The shown values follow the unit shown.
    ClickRecord(65);
    ExpectBoxShows(85, GetUnitSlotEquipmentName(gInspectUnitPtr, 0));
    Key(VK_ESCAPE);
    EXPECT_EQ(gGameMode, STATE_MAP);
}

TEST_F(Inspect, AnotherPlayersUnitCannotBeRenamedNorSteppedOnAndAnOwnOneIsNamedInItsSlot) {
    int other = -1;
    for (int p = 0; p < 4; ++p)
        if (p != gActivePlayer && gPlayerSlots[p].active) other = p;
    ASSERT_GE(other, 0);
    UnitRecord* theirs = FindUnit(other, [](const UnitRecord&) { return true; });
    ASSERT_TRUE(theirs);
    const std::string before = GetUnitName(theirs);
    gInspectUnitPtr = theirs;
    SetGameState(STATE_INSPECT, true);
    Pump();
    EXPECT_FALSE(gInspectButtons[65].flags & HS_ENABLED);
    ClickRecord(65);
    EXPECT_EQ(gInspectUnitPtr, theirs);
    InputMouseMove(100, 50);
    InputMouseButton(false, true);
    InputMouseButton(false, false);
    InputChar('Q');
    InputKey(VK_RETURN, true, false);
    InputKey(VK_RETURN, false, false);
    Pump();
    EXPECT_EQ(GetUnitName(theirs), before);
    EXPECT_FALSE(theirs->flags & UNIT_PRIVATE_NAME);
    Key(VK_ESCAPE);

    // An own unit: a click on the name takes a new one; a second name reuses the slot.
    UnitRecord* mine = GetUnit(gActivePlayer, gActiveUnit);
    Key('I');
    ASSERT_EQ(gInspectUnitPtr, mine);
    auto rename = [](const char* typed) {
        InputMouseMove(100, 50);
        InputMouseButton(false, true);
        InputMouseButton(false, false);
        for (int i = 0; i < 30; ++i) {
            InputKey(VK_BACK, true, false);
            InputKey(VK_BACK, false, false);
        }
        for (const char* c = typed; *c; ++c) InputChar(uint8_t(*c));
        InputKey(VK_RETURN, true, false);
        InputKey(VK_RETURN, false, false);
        Pump();
    };
    rename("Kampfgruppe Ost");
    ASSERT_TRUE(mine->flags & UNIT_PRIVATE_NAME);
    EXPECT_STREQ(GetUnitName(mine), "Kampfgruppe Ost");
    const int16_t slot = mine->nameRef;
    rename("Kampfgruppe West_and_more");
    EXPECT_EQ(mine->nameRef, slot);
    EXPECT_STREQ(GetUnitName(mine), "Kampfgruppe West_and");
    EXPECT_EQ(gGameMode, STATE_INSPECT);
}

// A campaign's career table for the test: levels 1 and 2 gained in block 3, level 3 in block 5.
int CareerBlock(int, int level) { return level <= 2 ? 4 : level == 3 ? 6 : 0; }
const char* BlockName(int block) { return block == 3 ? "Bridgehead" : "Crossing"; }

TEST_F(Inspect, AwardsOfLevelsGainedInOneBattleShareARowAndAnotherBattleStartsTheNext) {
    // The default battle's units are all the scenario's; one becomes a core unit of the campaign.
    UnitRecord* u = FindUnit(0, [](const UnitRecord&) { return true; });
    ASSERT_TRUE(u);
    u->flags &= ~uint32_t(UNIT_SCENARIO);
    u->level = 3;
    gIsCampaign = 1;
    gCareerLevelBlock = CareerBlock;
    gCampaignBlockDescription = BlockName;
    gInspectUnitPtr = u;
    SetGameState(STATE_INSPECT, true);
    Pump();
    const int shape = 167 + (gScenario.players[0].side ? 1 : 0);
    for (int i = 32; i <= 56; ++i) {
        const bool shown = i == 32 || i == 33 || i == 37;
        EXPECT_EQ((gInspectButtons[i].flags & HS_VISIBLE) != 0, shown) << i;
        if (shown) {
            EXPECT_EQ(gInspectButtons[i].shape, shape) << i;
        }
    }
    EXPECT_EQ(gInspectButtons[33].text, 3);
    EXPECT_EQ(gInspectButtons[37].text, 5);
    ExpectBoxShows(114, GetText(TEXT_GUI, 409));
    ExpectBoxShows(115, "Bridgehead", 109);
    ExpectBoxShows(116, "Crossing", 109);
    ExpectBoxEmpty(117);
    Key(VK_ESCAPE);
}

TEST_F(Inspect, TheInspectionLooksAsItsReferenceInEachLanguage) {
    UnitRecord* u = FindUnit(gActivePlayer, [](const UnitRecord& r) { return r.organicTransport != 0; });
    ASSERT_TRUE(u);
    // A leader, as a level gained in battle gives one.
    for (int tries = 0; tries < 200 && !u->LeaderIx; ++tries) AwardLeader(u);
    ASSERT_TRUE(u->LeaderIx);
    u->kills[5] = 2;
    u->kills[3] = 7;
    for (const auto& [language, tag] : {std::pair{9, "en"}, std::pair{7, "de"}, std::pair{12, "fr"}}) {
        SCOPED_TRACE(tag);
        UseLanguage(language);
        InspectFromPanel(u);
        EXPECT_TRUE(gInspectButtons[2].flags & HS_VISIBLE);
        const Hotspot& power = gInspectButtons[30];
        Move(power.x1 + 5, power.y1 + 5);
        CompareWithReference(std::string("inspect-") + tag + ".bmp", Screenshot());
        Key(VK_ESCAPE);
        ASSERT_EQ(gGameMode, STATE_MAP);
    }
}
}  // namespace
