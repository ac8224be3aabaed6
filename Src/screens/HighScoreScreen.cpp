// The hall-of-fame screen over the table of the five best won campaigns.
#include "screens/HighScoreScreen.h"

#include <cstring>

#include "saves/HighScores.h"
#include "screens/Dossier.h"
#include "shell/Button.h"
#include "shell/Font.h"
#include "shell/Gui.h"
#include "shell/Init.h"
#include "shell/Loop.h"
#include "shell/State.h"
#include "shell/Text.h"
#include "world/WorldPending.h"
#include "platform/Banned.h"

namespace {
// Shows the five hall-of-fame entries and opens the dossier behind one of them. Entry e owns two
// table records, the button at e and the row at 5 + e, and the handlers turn an index back into an
// entry by that rule. InitHighScoreScreen switches both on or off by whether the entry is used,
// and DrawButtonTable then reaches DrawHighScoreRow for the text. Opening a dossier passes the
// entry on through gDossierEntry before changing state.
constexpr int kRows = 5, kFirstRow = 5, kBack = 10;
// The boxes run in blocks of five, so entry 2 prints its name in 234, score in 239 and rank in
// 244.
constexpr int kHelpBox = 231, kNameBox = 232, kScoreBox = 237, kRankBox = 242;
constexpr int kDossierShape = 290, kDossierHelp = 430;
constexpr uint8_t kShadow = 15, kInk = 227;

constexpr uint16_t kButton = HS_ENABLED | HS_VISIBLE | HS_PRE_DRAW | HS_POST_DRAW;
auto Help = ShowHighScoreButtonHelp;
auto Back = DrawHighScoreButtonBackground;

// Entries are 34 pixels apart: entry 4 has its button from y 373 to 397.
#define DOSSIER(e)                                                                                                \
    {                                                                                                             \
        kButton, 78, 237 + 34 * (e), 102, 261 + 34 * (e), kDossierShape, kDossierHelp, 0, Back, DrawHighScoreRow, \
            OpenHighScoreDossier, nullptr, Help                                                                   \
    }
#define ROW(e) \
    { kButton, 114, 236 + 34 * (e), 543, 262 + 34 * (e), -1, -1, 0, Back, DrawHighScoreRow, nullptr, nullptr, Help }
}  // namespace

// The order is fixed: clicks and drawing use a record's index as the entry number. Record 11 spans
// the screen without a text, so hovering over it clears the help line.
Hotspot gHighScoreButtons[kHighScoreButtonCount + 1] = {
    DOSSIER(0),
    DOSSIER(1),
    DOSSIER(2),
    DOSSIER(3),
    DOSSIER(4),
    ROW(0),
    ROW(1),
    ROW(2),
    ROW(3),
    ROW(4),
    {kButton, 521, 413, 545, 437, 228, 104, 0, Back, DrawHighScoreRow, LeaveHighScoreScreen, nullptr, Help},
    {HS_ENABLED | HS_HOVER_THROUGH, 0, 0, 639, 479, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, Help},
    {HS_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};
#undef DOSSIER
#undef ROW

void InitHighScoreScreen() {
    SetHotspotList(gHighScoreButtons);
    for (int e = 0; e < kRows; ++e) {
        const bool used = gHighScores[e].used != 0;
        EnableButtonInList(gHighScoreButtons, e, used);
        EnableButtonInList(gHighScoreButtons, kFirstRow + e, used);
        // An empty place shows no dossier button.
        if (used)
            gHighScoreButtons[e].flags |= HS_VISIBLE;
        else
            gHighScoreButtons[e].flags &= uint16_t(~HS_VISIBLE);
    }
    // Forgets the last helped button, so the first one hovered prints its help again.
    gHelpButton = -1;
    gRedraw = 1;
}

void DrawHighScoreScreen() {
    if (!gRedraw) return;
    // A failed background leaves gRedraw set, so drawing is tried again on the next call.
    if (!DrawShapeFrame(&gScreenPane, &gCareerShapes, 0, 0, 0)) return;
    gRedraw = 0;
    DrawButtonTable(gHighScoreButtons);
}

void DrawHighScoreRow(int index) {
    // Dossier buttons give a negative entry and the back button gives 5, so both are turned away
    // here although they share this hook.
    const int e = index - kFirstRow;
    if (e < 0 || e >= kRows || !gHighScores[e].used) return;
    const HighScoreEntry& entry = gHighScores[e];
    // The extra byte terminates a name that fills its whole field.
    char name[sizeof entry.dossier.commanderName + 1] = {};
    std::memcpy(name, entry.dossier.commanderName, sizeof entry.dossier.commanderName);
    PrintTextBox(kNameBox + e, kShadow, kInk, "%s", name);
    PrintTextBox(kScoreBox + e, kShadow, kInk, "%d", int(entry.score));
    PrintTextBox(kRankBox + e, kShadow, kInk, "%s", GetText(TEXT_GUI, HighScoreRankText(entry.score)));
}

void OpenHighScoreDossier() {
    // Relies on the clicked button still being gActiveButton; its index 0..4 is the entry itself.
    if (gActiveButton < 0 || gActiveButton >= kRows || !gHighScores[gActiveButton].used) return;
    gDossierEntry = int8_t(gActiveButton);
    // The dossier screen shows medals and grade counts only in a campaign, so the flag is set
    // before switching to it.
    gIsCampaign = 1;
    SetGameState(STATE_DOSSIER, true);
}

void ShowHighScoreButtonHelp() {
    // Repaints the help only when the pointer reaches another button, not on each hover call.
    if (gActiveButton == gHelpButton) return;
    gHelpButton = gActiveButton;
    const int text =
        gActiveButton >= 0 && gActiveButton < kHighScoreButtonCount ? gHighScoreButtons[gActiveButton].text : -1;
    if (text >= 0)
        PrintTextBox(kHelpBox, kShadow, kInk, "%s", GetText(TEXT_GUI, text));
    else
        RepaintTextBox(kHelpBox);
}

void DrawHighScoreButtonBackground(int index) {
    if (index < 0 || index >= kHighScoreButtonCount) return;
    const Hotspot& h = gHighScoreButtons[index];
    RestoreBackgroundRect(h.x1, h.y1, h.x2, h.y2, 0, &gCareerShapes);
}

void LeaveHighScoreScreen() { SetGameState(STATE_START, true); }
