// The commander dossier screen: the commander's photograph by nation, the name (the own one can be retyped), in a
// campaign a medal for each battle won and the count of results per grade, and the kills and losses per category.
#include "screens/Dossier.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/Clock.h"
#include "saves/HighScores.h"
#include "shell/Button.h"
#include "shell/Draw.h"
#include "shell/Font.h"
#include "shell/Gui.h"
#include "shell/Hooks.h"
#include "shell/Hotspot.h"
#include "shell/Init.h"
#include "shell/Loop.h"
#include "shell/Shape.h"
#include "shell/State.h"
#include "shell/Text.h"
#include "world/Phase.h"
#include "world/Scenario.h"
#include "world/Victory.h"
#include "world/WorldPending.h"
#include "platform/Banned.h"

// Shows one commander's record, chosen by gDossierEntry before the screen opens: a negative value
// takes the active player's own dossier, otherwise a hall-of-fame entry. InitDossierScreen builds
// the button table first, then SetUpDossierView picks the dossier and writes the portrait and
// medals into that table, so the order matters. DrawDossierScreen paints from the chosen dossier
// when gRedraw is set. Renaming writes straight into the active player's dossier and repaints just
// the name button.
int8_t gDossierEntry = -1;
const Dossier* gShownDossier = nullptr;
int gShownDossierNation = 0;

namespace {
// Table positions follow on from one another: medals 2..19, category boxes 20..35, Done 36, end
// record 37.
constexpr int kMedalFirst = 2, kMedalCount = 18, kCategoryFirst = 20, kDoneRecord = 36;
constexpr int kMedalX = 196, kMedalY = 48, kMedalDX = 69, kMedalDY = 100;
constexpr int kCatX = 232, kCatDX = 46, kKillY = 368, kLossY = 414;
constexpr uint8_t kShadow = 15, kColour = 227, kNameInk = 14;
constexpr int kNameEntryLength = 20;

// Shown while a hall-of-fame entry holds no dossier.
Dossier gEmptyDossier{};

// The records built here share DrawDossierNameText as their post-draw hook, which ignores indexes
// other than 1. A tooltip hook is set only when there is a text to show.
Hotspot Record(uint16_t flags, int x1, int y1, int x2, int y2, int shape, int text, void (*click)()) {
    return Hotspot{uint16_t(flags | HS_POST_DRAW),
                   int16_t(x1),
                   int16_t(y1),
                   int16_t(x2),
                   int16_t(y2),
                   int16_t(shape),
                   int16_t(text),
                   0,
                   nullptr,
                   DrawDossierNameText,
                   click,
                   nullptr,
                   text >= 0 ? ShowButtonTooltip : nullptr};
}

void FillDossierButtons() {
    Hotspot* t = gDossierButtons;
    // Shape 149 is just a starting value; SetUpDossierView replaces it with the portrait for the
    // nation.
    t[0] = Record(HS_VISIBLE, 24, 44, 169, 214, 149, -1, nullptr);
    t[1] = Record(HS_ENABLED | HS_VISIBLE | HS_PRE_DRAW, 24, 220, 169, 228, -1, -1, EditCommanderName);
    t[1].preDraw = DrawDossierButtonBackground;
    // The medal places fill from the bottom row up.
    for (int i = 0; i < kMedalCount; ++i) {
        // Six medals to a row: place 0 lands at 196,248, place 6 at 196,148 and place 17 at
        // 541,48.
        const int x = kMedalX + (i % 6) * kMedalDX, y = kMedalY + (2 - i / 6) * kMedalDY;
        t[kMedalFirst + i] = Record(0, x, y, x + 64, y + 96, 152, -1, nullptr);
    }
    for (int k = 0; k < 16; ++k) {
        // The first eight boxes are kills, the next eight losses in the same columns: box 7 is at
        // 554,368 and box 15 at 554,414.
        const int x = kCatX + (k % 8) * kCatDX, y = k < 8 ? kKillY : kLossY;
        t[kCategoryFirst + k] = Record(HS_DISABLED, x, y, x + 36, y + 42, -1, -1, nullptr);
    }
    t[kDoneRecord] = Record(HS_ENABLED | HS_VISIBLE | HS_PRE_DRAW, 608, 420, 632, 444, 63, 104, ExitDossierScreen);
    t[kDoneRecord].preDraw = DrawDossierButtonBackground;
    t[37] = Hotspot{HS_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr};
}

int PortraitShape(int nation) {
    switch (nation) {
        case 10: return 148;
        case 20: return 150;
        case 23: return 151;
        default: return 149;
    }
}

// The bases lie three apart. SetUpDossierView adds the distance of a result from RESULT_MINOR, so
// a minor result uses the base shape itself.
int MedalBase(int nation) {
    switch (nation) {
        case 10: return 155;
        case 20: return 158;
        case 23: return 152;
        default: return 161;
    }
}

// Skips zero places in the player's nation list. An out-of-range player or an empty list gives 0,
// which leads to the default portrait and medals.
int FirstNation(int player) {
    if (player < 0 || player > 3) return 0;
    for (uint8_t n : gScenario.players[player].nations)
        if (n) return n;
    return 0;
}

bool OwnDossierShown() { return gDossierEntry < 0; }

const char* Gui(int index) { return GetText(TEXT_GUI, index); }
}  // namespace

// Blank until InitDossierScreen fills it; SetUpDossierView and the drawing functions expect it
// filled.
Hotspot gDossierButtons[38];

void InitDossierScreen() {
    FillDossierButtons();
    SetHotspotList(gDossierButtons);
    SetUpDossierView();
}

void SetUpDossierView() {
    if (gDossierEntry < 0) {
        const int player = gActivePlayer >= 0 && gActivePlayer <= 3 ? gActivePlayer : 0;
        gShownDossier = &gDossiers[player];
        gShownDossierNation = FirstNation(player);
    } else {
        // Entries above 4 are not looked up. They and a lookup that finds nothing fall back to the
        // empty dossier, so gShownDossier is never null after this function.
        const Dossier* d = gDossierEntry <= 4 ? GetHallOfFameDossier(gDossierEntry) : nullptr;
        gShownDossier = d ? d : &gEmptyDossier;
        gShownDossierNation = gShownDossier->commanderCountry;
    }
    gDossierButtons[0].shape = int16_t(PortraitShape(gShownDossierNation));
    // Medals are hidden first, so those of a previously shown dossier do not linger, also when the
    // function returns early outside a campaign.
    for (int i = 0; i < kMedalCount; ++i) gDossierButtons[kMedalFirst + i].flags &= uint16_t(~HS_VISIBLE);
    if (!gIsCampaign) return;
    const int base = MedalBase(gShownDossierNation);
    int shown = 0;
    // Walks 50 battle results but fills at most 18 places; later wins beyond that get no medal.
    for (int block = 0; block < 50 && shown < kMedalCount; ++block) {
        const uint8_t result = gShownDossier->blockResults[block];
        if (result > RESULT_MINOR) continue;
        // The place advances with medals, not battles, so wins in blocks 0 and 3 with none between
        // take records 2 and 3 side by side.
        Hotspot& m = gDossierButtons[kMedalFirst + shown++];
        m.shape = int16_t(base + (RESULT_MINOR - result));
        m.flags |= HS_VISIBLE;
    }
}

void DrawDossierScreen() {
    if (!gRedraw) return;
    // If the background cannot be drawn, gRedraw stays set and the next call tries again.
    if (!DrawShapeFrame(&gScreenPane, &gDossierShapes, 0, 0, 0)) return;
    gRedraw = 0;
    const Dossier& d = gShownDossier ? *gShownDossier : gEmptyDossier;
    DrawButtonTable(gDossierButtons);
    PrintTextBox(57, kShadow, kColour, "%s", Gui(430));
    PrintTextBox(66, kShadow, kColour, "%s", Gui(196));
    PrintTextBox(67, kShadow, kColour, "%s", Gui(197));
    if (gIsCampaign) {
        // Grade g uses label box 58+g with text 28+g, and count box 62+g: grade 2 prints text 30
        // in box 60 and its count in box 64.
        for (int g = 0; g < 4; ++g) {
            PrintTextBox(58 + g, kShadow, kColour, "%s", Gui(28 + g));
            PrintTextBox(62 + g, kShadow, kColour, "%d", int(d.resultCounts[g]));
        }
    }
    for (int k = 0; k < 8; ++k) {
        // Kills fill boxes 68..75 and losses 76..83, in the same category order.
        PrintTextBox(68 + k, kShadow, kColour, "%u", unsigned(d.kills[k]));
        PrintTextBox(76 + k, kShadow, kColour, "%u", unsigned(d.losses[k]));
    }
}

void DrawDossierNameText(int index) {
    if (index != 1) return;
    const Dossier& d = gShownDossier ? *gShownDossier : gEmptyDossier;
    // One byte longer than the stored field, so a name that fills the field without a terminator
    // still ends in a zero.
    char name[sizeof d.commanderName + 1] = {};
    std::memcpy(name, d.commanderName, sizeof d.commanderName);
    const Hotspot& h = gDossierButtons[1];
    SetTextColour(kNameInk);
    PrintTextCentred(h.x1, h.y1, h.x2, h.y2, &gScreenPane, "%s", name);
    SetTextColour(kColour);
}

void DrawDossierButtonBackground(int index) {
    if (index < 0 || index >= kDoneRecord + 1) return;
    const Hotspot& h = gDossierButtons[index];
    // The restored area reaches 2 pixels beyond the left and top and 6 beyond the right, with
    // those edges clamped to the screen.
    RestoreBackgroundRect(std::max(0, h.x1 - 2), std::max(0, h.y1 - 2), std::min(639, h.x2 + 6), h.y2, 0,
                          &gDossierShapes);
}

// Callback for InputText that repaints the line being typed. The background goes first, otherwise
// deleted letters would stay visible under the new text.
void DrawDossierNameInput(char* text) {
    DrawLockGuard guard(DrawLock());
    DrawDossierButtonBackground(1);
    const Hotspot& h = gDossierButtons[1];
    SetTextColour(kNameInk);
    RasterPane line{&gMainBufferWindow, h.x1 + 2, h.y1, h.x2 - 2, h.y2};
    DrawWrappedTextWithCaret(0, gTextColourMap, text ? text : "", &line);
    SetTextColour(kColour);
    // Marks the same area the background restore touched: for the name button, 22,218 to 175,228.
    AddDirtyRect(h.x1 - 2, h.y1 - 2, h.x2 + 6, h.y2);
}

void EditCommanderName() {
    // Hall-of-fame dossiers cannot be renamed here.
    if (!OwnDossierShown()) return;
    if (!InputText(kNameEntryLength, false, gCommanderNameText, DrawDossierNameInput)) return;
    // A cancelled or empty entry keeps the old name.
    if (!gTextEntryCancelled && gTextEntryBuffer[0]) {
        // Uses the same fallback to player 0 as SetUpDossierView, so the dossier being changed is
        // the one on show.
        const int player = gActivePlayer >= 0 && gActivePlayer <= 3 ? gActivePlayer : 0;
        char* name = gDossiers[player].commanderName;
        // Clearing the whole field removes the tail of a longer old name; the copy then cuts the
        // new one to leave room for the terminator.
        std::memset(name, 0, sizeof gDossiers[player].commanderName);
        std::snprintf(name, sizeof gDossiers[player].commanderName, "%s", gTextEntryBuffer);
    }
    ReplayTextInputClick();
    DrawButton(1);
    const Hotspot& h = gDossierButtons[1];
    AddDirtyRect(h.x1 - 2, h.y1 - 2, h.x2 + 6, h.y2);
}

void ExitDossierScreen() {
    RestorePreviousState();
    RedrawAll(true);
}
