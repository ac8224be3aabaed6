// The unit panel over the map, driven as a player drives it: opened as the keyboard and the purchase screen open
// it, then its buttons clicked at their places on the screen.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "BattleScreen.h"
#include "screens/Screens.h"
#include "screens/UnitPanel.h"
#include "shell/Font.h"
#include "shell/Gui.h"
#include "shell/Hotspot.h"
#include "shell/Text.h"
#include "world/Equipment.h"
#include "world/Move.h"
#include "world/Supply.h"
#include "world/Transport.h"

namespace {
struct UnitPanel : BattleScreen {
    void SetUp() override {
        BattleScreen::SetUp();
        StartBattle("bridgehead");
        ASSERT_GE(gActivePlayer, 0);
        // Past the turn-start panel, on the map, with nothing left over from an earlier case.
        SetGameState(STATE_MAP, true);
        gInfoPanelFromPurchase = 0;
        gInfoPanelAwardUnit = 0;
        Pump();
    }
    void TearDown() override {
        if (gGameMode == STATE_UNIT_INFO) CloseUnitInfoPanel();
        Pump();
    }

    // The first unit on the map of a player whose equipment in use passes the test.
    template <class Test>
    static UnitRecord* FindUnit(int player, Test&& test) {
        for (UnitRecord& u : gUnitTable[player])
            if (u.state >= 2 && test(u, *GetUnitEquipment(&u))) return &u;
        return nullptr;
    }
    static UnitRecord* GroundUnit(int player) {
        return FindUnit(player,
                        [](const UnitRecord&, const EquipmentRecord& e) { return e.equipClass < 10 && e.maxFuel > 0; });
    }
    static int OtherPlayer() {
        for (int p = 0; p < 4; ++p)
            if (p != gActivePlayer && gPlayerSlots[p].active) return p;
        return -1;
    }
    static void Open(UnitRecord* u) {
        OpenUnitInfoPanel(u);
        Pump();
    }
    static void ClickRecord(int index) {
        const Hotspot& h = gInfoPanelButtons[index];
        Click((h.x1 + h.x2) / 2, (h.y1 + h.y2) / 2);
    }
    static bool Enabled(int index) { return (gInfoPanelButtons[index].flags & HS_ENABLED) != 0; }

    // The front page's pixels of a colour inside an inclusive rectangle.
    static int CountColour(int x0, int y0, int x1, int y1, uint8_t colour) {
        const uint8_t* page = DdDebugFrontPixels();
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) n += page[y * 640 + x] == colour;
        return n;
    }
    static void Redraw() {
        RedrawAll(true);
        Pump();
    }
};

// A unit with its supply taken down to the given amounts, free to act.
void Isolate(UnitRecord* u, int fuel, int ammo) {
    u->fuel = uint8_t(fuel);
    u->ammo = uint8_t(ammo);
    u->flags &= ~uint32_t(UNIT_DONE | UNIT_MOVED | UNIT_ATTACKED | UNIT_OVERRUN);
}
}  // namespace

TEST_F(UnitPanel, AnotherPlayersUnitOrAUserWhoMayNotActGetsOnlyCloseAndInspect) {
    const int other = OtherPlayer();
    ASSERT_GE(other, 0);
    UnitRecord* theirs = GroundUnit(other);
    UnitRecord* mine = GroundUnit(gActivePlayer);
    ASSERT_TRUE(theirs && mine);
    struct Case {
        const char* name;
        UnitRecord* unit;
        uint8_t localPlayer;
        bool inspect;
    } cases[] = {
        {"another player's unit", theirs, 255, true},
        {"own unit while another seat plays", mine, uint8_t(other), false},
        {"another player's unit while another seat plays", theirs, uint8_t(other), false},
    };
    for (const Case& c : cases) {
        gLocalPlayer = c.localPlayer;
        Open(c.unit);
        ASSERT_EQ(gGameMode, STATE_UNIT_INFO) << c.name;
        for (int i = 0; i <= 4; ++i) EXPECT_FALSE(Enabled(i)) << c.name << " button " << i;
        EXPECT_TRUE(Enabled(5)) << c.name;
        EXPECT_EQ(Enabled(11), c.inspect) << c.name;
        // A click on resupply and on rename does nothing; the unit keeps its name and supply.
        const uint8_t fuel = c.unit->fuel;
        const std::string name = GetUnitName(c.unit);
        ClickRecord(2);
        ClickRecord(4);
        EXPECT_EQ(gGameMode, STATE_UNIT_INFO) << c.name;
        EXPECT_EQ(c.unit->fuel, fuel) << c.name;
        EXPECT_EQ(GetUnitName(c.unit), name) << c.name;
        // A click on the picture inspects only when the user may act.
        ClickRecord(11);
        EXPECT_EQ(gGameMode, c.inspect ? STATE_INSPECT : STATE_UNIT_INFO) << c.name;
        if (c.inspect) {
            EXPECT_EQ(gInspectUnitPtr, c.unit) << c.name;
            // The inspection returns past the panel, to the map.
            EXPECT_EQ(gPrevGameMode, STATE_MAP) << c.name;
            SetGameState(STATE_MAP, true);
            Pump();
        } else {
            ClickRecord(5);
            EXPECT_EQ(gGameMode, STATE_MAP) << c.name;
        }
        gLocalPlayer = 255;
    }
}

TEST_F(UnitPanel, FuelAtHalfTheCapacityIsShownInTheWarningColourAndAUnitWithoutFuelShowsADash) {
    UnitRecord* u = GroundUnit(gActivePlayer);
    ASSERT_TRUE(u);
    EquipmentRecord& e = gEquipment[u->currentEquipment];
    const EquipmentRecord saved = e;
    e.maxFuel = 40;
    struct Case {
        int capacity, fuel;
        bool warning;
        const char* shown;
    } cases[] = {{40, 20, true, "20"}, {40, 21, false, "21"}, {40, 0, true, "0"}, {0, 7, false, "-"}};
    for (const Case& c : cases) {
        e.maxFuel = uint8_t(c.capacity);
        const uint16_t transport = u->organicTransport;
        if (!c.capacity) u->organicTransport = 0;
        u->fuel = uint8_t(c.fuel);
        Open(u);
        const int warm = CountColour(234, 219, 281, 227, 122), plain = CountColour(234, 219, 281, 227, 227);
        EXPECT_EQ(warm > 0, c.warning) << c.fuel << " of " << c.capacity;
        EXPECT_EQ(plain > 0, !c.warning) << c.fuel << " of " << c.capacity;
        // The ink drawn is as wide as the text shown: a dash is narrower than any two digits.
        int left = 640, right = -1;
        for (int y = 219; y <= 227; ++y)
            for (int x = 234; x <= 281; ++x) {
                const uint8_t v = DdDebugFrontPixels()[y * 640 + x];
                if (v == 122 || v == 227) left = std::min(left, x), right = std::max(right, x);
            }
        ASSERT_GE(right, left) << c.shown;
        EXPECT_LE(std::abs((right - left + 1) - GetTextWidth(c.shown)), 2) << c.shown;
        CloseUnitInfoPanel();
        Pump();
        u->organicTransport = transport;
    }
    e = saved;
}

TEST_F(UnitPanel, TheEquipmentsNameStaysOnThePictureAfterTheButtonsAreDrawn) {
    UnitRecord* u = GroundUnit(gActivePlayer);
    ASSERT_TRUE(u);
    ASSERT_GT(std::strlen(GetUnitSlotEquipmentName(u, 0)), 0u);
    Open(u);
    // Black letters on the picture's name plate, also after a press on the picture redrew the button.
    EXPECT_GT(CountColour(253, 141, 387, 148, 0), 10);
    Move(320, 120);
    InputMouseButton(false, true);
    Pump();
    EXPECT_GT(CountColour(253, 141, 387, 148, 0), 10);
    InputMouseMove(600, 20);
    InputMouseButton(false, false);
    Pump();
}

TEST_F(UnitPanel, ResupplyThroughThePanelFillsTheUnitAsTheSupplyRuleSays) {
    // A ground unit in its own equipment with no enemy near, off sand (which quarters the gain).
    UnitRecord* u = FindUnit(gActivePlayer, [](const UnitRecord& r, const EquipmentRecord& e) {
        return e.equipClass < 10 && r.currentEquipment == r.ownEquipment && e.maxFuel > 3 && e.maxAmmo > 0 &&
               GetHexTerrain(r.x, r.y) != 7 && CountAdjacentEnemies(r.x, r.y, r.side, true) == 0;
    });
    ASSERT_TRUE(u);
    const EquipmentRecord& own = gEquipment[u->ownEquipment];
    Isolate(u, 1, 0);
    // The keyboard's unit info opens the panel for the active unit.
    ASSERT_TRUE(SetUnitActive(u->player, u->slot, true));
    Key('V');
    ASSERT_EQ(gGameMode, STATE_UNIT_INFO);
    ASSERT_EQ(gInfoPanelUnit, u);
    ASSERT_TRUE(Enabled(2));
    ClickRecord(2);
    // No enemy near: the whole capacity comes back, and the ammunition is counted twice the equipment's.
    EXPECT_EQ(u->fuel, own.maxFuel);
    EXPECT_EQ(u->ammo, own.maxAmmo * 2);
    EXPECT_TRUE(u->flags & UNIT_DONE);
    EXPECT_TRUE(u->flags & UNIT_ATTACKED);
    EXPECT_FALSE(u->flags & (UNIT_MAY_ACT | UNIT_MAY_ATTACK));
    EXPECT_EQ(gGameMode, STATE_MAP);
    // Done now: the panel offers neither resupply nor replacements again.
    Open(u);
    EXPECT_FALSE(Enabled(2));
    EXPECT_FALSE(Enabled(3));
}

TEST_F(UnitPanel, ReplacementsThroughThePanelBuyTheMissingPointsAtTheUnitsPrice) {
    UnitRecord* u = FindUnit(gActivePlayer, [](const UnitRecord& r, const EquipmentRecord& e) {
        return e.equipClass < 10 && r.currentEquipment == r.ownEquipment && r.fullStrength >= 4 &&
               GetHexTerrain(r.x, r.y) != 7 && CountAdjacentEnemies(r.x, r.y, r.side, true) == 0;
    });
    ASSERT_TRUE(u);
    Isolate(u, u->fuel, u->ammo);
    u->LeaderIx = 0;
    u->strength = uint8_t(u->fullStrength - 3);
    gPrestige[gActivePlayer] = 5000;
    // The point price is the prestige cost of the unit's three equipment slots.
    int price = 0;
    for (uint16_t id : {u->ownEquipment, u->organicTransport, u->embarkedTransport})
        if (id) price += gEquipment[id].prestigeCost;
    Open(u);
    ASSERT_TRUE(Enabled(3));
    ClickRecord(3);
    EXPECT_EQ(u->strength, u->fullStrength);
    EXPECT_EQ(gPrestige[gActivePlayer], 5000 - 3 * price);
    EXPECT_TRUE(u->flags & UNIT_DONE);
    EXPECT_EQ(gGameMode, STATE_MAP);
}

TEST_F(UnitPanel, ChangeMountThroughThePanelPutsTheUnitOnItsTransportAndBack) {
    UnitRecord* u = FindUnit(gActivePlayer, [](const UnitRecord& r, const EquipmentRecord&) {
        return r.organicTransport && r.currentEquipment == r.ownEquipment && !(r.flags & UNIT_MOVED);
    });
    if (!u) GTEST_SKIP() << "no unit with an organic transport in this battle";
    Open(u);
    ASSERT_TRUE(Enabled(0));
    ClickRecord(0);
    EXPECT_EQ(u->currentEquipment, u->organicTransport);
    EXPECT_EQ(gGameMode, STATE_MAP);
    EXPECT_EQ(gActiveUnit, u->slot);
    Open(u);
    ASSERT_TRUE(Enabled(0));
    ClickRecord(0);
    EXPECT_EQ(u->currentEquipment, u->ownEquipment);
}

TEST_F(UnitPanel, ACampaignsNewUnitOffersNoCommandAndItsCloseLeadsToTheOffer) {
    UnitRecord* u = GroundUnit(gActivePlayer);
    ASSERT_TRUE(u);
    gInfoPanelAwardUnit = 1;
    Open(u);
    for (int i = 0; i <= 4; ++i) EXPECT_FALSE(Enabled(i)) << i;
    EXPECT_TRUE(Enabled(11));
    // The inspection of the new unit comes back to its panel.
    ClickRecord(11);
    EXPECT_EQ(gGameMode, STATE_INSPECT);
    EXPECT_EQ(gPrevGameMode, STATE_UNIT_INFO);
    RestorePreviousState();
    Pump();
    ASSERT_EQ(gGameMode, STATE_UNIT_INFO);
    ClickRecord(5);
    EXPECT_EQ(gInfoPanelAwardUnit, 0);
    // An offer with nothing in it starts the battle at once.
    EXPECT_EQ(gGameMode, STATE_TURN_START);
}

TEST_F(UnitPanel, RenamingKeepsTheNameForAnEmptyTextAndReusesAPrivateNamesSlot) {
    UnitRecord* u = GroundUnit(gActivePlayer);
    ASSERT_TRUE(u);
    const Hotspot& rename = gInfoPanelButtons[4];
    auto renameTo = [&](const char* typed, bool clearFirst) {
        Open(u);
        ASSERT_TRUE(Enabled(4));
        InputMouseMove((rename.x1 + rename.x2) / 2, (rename.y1 + rename.y2) / 2);
        InputMouseButton(false, true);
        InputMouseButton(false, false);
        if (clearFirst)
            for (int i = 0; i < 30; ++i) {
                InputKey(VK_BACK, true, false);
                InputKey(VK_BACK, false, false);
            }
        for (const char* c = typed; *c; ++c) InputChar(uint8_t(*c));
        InputKey(VK_RETURN, true, false);
        InputKey(VK_RETURN, false, false);
        Pump();
        EXPECT_NE(gGameMode, STATE_TEXT_ENTRY);
    };
    const std::string before = GetUnitName(u);
    renameTo("", true);
    EXPECT_EQ(GetUnitName(u), before);
    EXPECT_FALSE(u->flags & UNIT_PRIVATE_NAME);

    // A new name takes a slot of the unit-name area; the typing stops at twenty characters.
    renameTo("Lehr_Bataillon_Nord_7_extra", true);
    ASSERT_TRUE(u->flags & UNIT_PRIVATE_NAME);
    EXPECT_STREQ(GetUnitName(u), "Lehr_Bataillon_Nord_");
    const int16_t slot = u->nameRef;

    // A private name whose string is shorter than a name: the next name reuses the slot and fits whole.
    std::free(gTextAreas[TEXT_UNITNAMES].slots[slot]);
    gTextAreas[TEXT_UNITNAMES].slots[slot] = static_cast<char*>(std::calloc(3, 1));
    std::memcpy(gTextAreas[TEXT_UNITNAMES].slots[slot], "Ab", 3);
    renameTo("Twentycharacters_xyz", true);
    EXPECT_EQ(u->nameRef, slot);
    EXPECT_STREQ(GetUnitName(u), "Twentycharacters_xyz");

    // Cancelled with Escape: nothing changes.
    Open(u);
    InputMouseMove((rename.x1 + rename.x2) / 2, (rename.y1 + rename.y2) / 2);
    InputMouseButton(false, true);
    InputMouseButton(false, false);
    InputChar('Q');
    InputKey(VK_ESCAPE, true, false);
    InputKey(VK_ESCAPE, false, false);
    Pump();
    EXPECT_STREQ(GetUnitName(u), "Twentycharacters_xyz");
    // A name from the player is text, never a format.
    renameTo("%s%n%d", true);
    EXPECT_STREQ(GetUnitName(u), "%s%n%d");
    Open(u);
    Screenshot();
}

TEST_F(UnitPanel, AnEmbarkedUnitWithOneLandingHexLandsAtOnceAndWithSeveralTheMapAsks) {
    int air = -1, sea = -1;
    for (int id = 1; id < gNumEquipment; ++id) {
        if (air < 0 && gEquipment[id].equipClass == CLASS_AIRTRANS) air = id;
        if (sea < 0 && gEquipment[id].equipClass == CLASS_SEA_TRANS) sea = id;
    }
    ASSERT_TRUE(air > 0 && sea > 0);
    auto carry = [&](UnitRecord* r, int transport) {
        r->embarkedTransport = uint16_t(transport);
        r->currentEquipment = uint16_t(transport);
        r->flags &= ~uint32_t(UNIT_DONE | UNIT_MOVED);
        RebuildOccupancy();
    };
    auto land = [&](UnitRecord* r) {
        r->embarkedTransport = 0;
        r->currentEquipment = r->ownEquipment;
        RebuildOccupancy();
    };
    // An infantry unit that, put on a ship where it stands, would have free land on two sides or more.
    UnitRecord* u = FindUnit(gActivePlayer, [&](UnitRecord& r, const EquipmentRecord& e) {
        if (e.equipClass != CLASS_INFANTRY || gEquipment[r.ownEquipment].transportable == 3) return false;
        carry(&r, sea);
        const bool several = FindLandingHexes(&r) && gLandingHexCount >= 2;
        land(&r);
        return several;
    });
    ASSERT_TRUE(u);

    // By air, over an airfield: the airfield is the only landing hex.
    const uint16_t terrain = gGameMap.hexes[u->y][u->x].terrain;
    gGameMap.hexes[u->y][u->x].terrain = TERRAIN_AIRFIELD;
    carry(u, air);
    Open(u);
    ASSERT_TRUE(Enabled(1));
    ClickRecord(1);
    EXPECT_EQ(u->currentEquipment, u->ownEquipment);
    EXPECT_EQ(u->embarkedTransport, 0);
    EXPECT_TRUE(u->flags & UNIT_DONE);
    EXPECT_EQ(gGameMode, STATE_MAP);
    gGameMap.hexes[u->y][u->x].terrain = terrain;

    // By sea, next to open land: several hexes to land on, and the map asks which.
    carry(u, sea);
    Open(u);
    ASSERT_TRUE(Enabled(1));
    ASSERT_GE(gLandingHexCount, 2);
    ClickRecord(1);
    EXPECT_EQ(gGameMode, STATE_MAP_DISEMBARK);
    EXPECT_EQ(u->currentEquipment, uint16_t(sea));
    EXPECT_EQ(gActiveUnit, u->slot);
    land(u);
    SetGameState(STATE_MAP, true);
}

TEST_F(UnitPanel, ClosingAPanelOpenedFromThePurchaseScreenPutsItsPreviousStateBack) {
    UnitRecord* u = GroundUnit(gActivePlayer);
    ASSERT_TRUE(u);
    SetGameState(STATE_PURCHASE, true);
    ASSERT_EQ(gPrevGameMode, STATE_MAP);
    gInfoPanelFromPurchase = 1;
    Open(u);
    ASSERT_EQ(gGameMode, STATE_UNIT_INFO);
    ClickRecord(5);
    EXPECT_EQ(gGameMode, STATE_PURCHASE);
    EXPECT_EQ(gPrevGameMode, STATE_MAP);
    EXPECT_EQ(gInfoPanelFromPurchase, 0);
    // Inspected from the panel: the inspection returns to the purchase screen, and the panel is gone.
    gInfoPanelFromPurchase = 1;
    Open(u);
    ClickRecord(11);
    EXPECT_EQ(gGameMode, STATE_INSPECT);
    EXPECT_EQ(gPrevGameMode, STATE_PURCHASE);
    EXPECT_EQ(gInfoPanelFromPurchase, 0);
    SetGameState(STATE_MAP, true);
}

TEST(UnitPanelTable, ClassIconsFollowTheEquipmentClass) {
    const int expected[22] = {181, 179, 176, 182, 180, 178, 175, 175, 177, 175, 175,
                              182, 182, 182, 182, 182, 182, 182, 182, 182, 182, 182};
    EquipmentRecord e{};
    for (int c = 0; c < 22; ++c) {
        e.equipClass = uint8_t(c);
        EXPECT_EQ(GetClassIconShape(&e), expected[c]) << c;
    }
    EXPECT_EQ(GetClassIconShape(nullptr), 182);
}

TEST_F(UnitPanel, ThePanelIsDrawnOverTheMapInEachLanguage) {
    UnitRecord* u = GroundUnit(gActivePlayer);
    ASSERT_TRUE(u);
    const int32_t language = gLanguage;
    for (int lang : {9, 7, 12}) {
        gLanguage = lang;
        ASSERT_TRUE(InitGlobalText() && LoadFont()) << lang;
        Open(u);
        Move(260, 200);  // the fuel field's help
        const std::string bmp = Screenshot();
        ASSERT_EQ(bmp.size(), 308278u) << lang;
        if (const char* dir = std::getenv("VK_PANEL_PICTURES"))
            Put((std::filesystem::path(dir) / ("unitpanel-" + std::to_string(lang) + ".bmp")).string(), bmp);
        // The panel's frame lies where its buttons are, over the map window.
        EXPECT_GT(CountColour(212, 48, 427, 52, 14), 100) << lang;
        CloseUnitInfoPanel();
        Pump();
    }
    gLanguage = language;
    ASSERT_TRUE(InitGlobalText() && LoadFont());
}
