// Campaign play: the brancher between battles, the briefings and the rewards.
#include "screens/Campaign.h"

#include <cstdio>
#include <cstring>

#include "platform/Window.h"
#include "saves/Campaign.h"
#include "saves/HighScores.h"
#include "screens/Inspect.h"
#include "screens/StartScreen.h"
#include "screens/UnitPanel.h"
#include "sound/Sound.h"
#include "shell/Cursor.h"
#include "shell/Font.h"
#include "shell/Gamefile.h"
#include "shell/Gui.h"
#include "shell/Hooks.h"
#include "shell/Init.h"
#include "shell/Loop.h"
#include "shell/Palette.h"
#include "shell/State.h"
#include "shell/Text.h"
#include "shell/Trace.h"
#include "sound/MoviePending.h"
#include "view/MapView.h"
#include "world/Buying.h"
#include "world/Equipment.h"
#include "world/Leader.h"
#include "world/Phase.h"
#include "world/Scenario.h"
#include "world/Supply.h"
#include "world/Transport.h"
#include "world/Unit.h"
#include "world/Victory.h"
#include "world/WorldPending.h"
#include "platform/Banned.h"

// Carries a campaign from one battle to the next. CampaignBranch is the centre: it settles the
// finished block, plays its movies and text, picks the next block from the image's branches, caps
// the prestige, loads the next scenario and shows its opening. The outcome text is waited for on
// the spot, while the opening's box stays up after the call returns, and its click runs
// FinishCampaignIntro. That later step still reads gCampaignOutcome, gCampaignIx and the offer
// dates, so they must stay as CampaignBranch left them. Progress lives in the bytes behind
// GetCampaignState.
int16_t gCampaignOutcome = -1;

namespace {
constexpr int kCampaignDescriptionLength = 199;

// A block number has to pass two limits: the image's own count and the size of the fixed per-block
// arrays in the campaign state.
bool NamesBlock(int block) { return block >= 0 && block < gCampaignImage.blockCount && block < kCampaignBlockMax; }

// Plays a movie of the movie folder when the image names one; the map screen follows it.
void PlayCampaignMovie(const char* name) {
    if (!name || !name[0]) return;
    char path[260];
    MakeMoviePath(name, path);
    PlayMovie(path, STATE_MAP);
}

// The next block of an outcome: the first branch that names one wins; a branch whose condition failed and that
// has no else gives way to the next. Without any, the campaign goes back to its first block.
int ChooseNextBlock(int block, int outcome) {
    const CampaignState& cs = GetCampaignState();
    for (const CampaignBranchEntry& e : gCampaignImage.blocks[block].branches[outcome]) {
        if (e.target == 0) break;
        // The condition asks whether a block was played, not how it ended. An ifBlock outside the
        // state's array counts as not played.
        const bool played = e.ifBlock == 0 || (e.ifBlock > 0 && e.ifBlock < kCampaignBlockMax && cs.visited[e.ifBlock]);
        // With target 5, ifBlock 3 and elseBlock 7 the result is 5 once block 3 was played and 7
        // before that; with elseBlock 0 the loop tries the next branch.
        const int label = played ? e.target : e.elseBlock;
        if (label != 0) return label;
    }
    return 0;
}

// Between battles the core army is made whole: its own equipment mounted, topped up, at full strength, and no
// longer dug in.
void RepairCoreArmy() {
    for (int s = 0; s < kMaxUnits; s++) {
        UnitRecord* u = GetUnit(0, s);
        if (!u || !u->state || (u->flags & UNIT_SCENARIO)) continue;
        ChangeMount(u, 0, true);
        int fuel = 0, ammo = 0;
        if (ComputeResupply(u, 0, &fuel, &ammo, true)) {
            const EquipmentRecord& own = gEquipment[u->ownEquipment < kMaxEquipment ? u->ownEquipment : 0];
            // The unit's ammo runs at twice the scale of maxAmmo, hence the doubling here and of
            // the supplied amount below. The cap is also held to what a byte can store.
            const int ammoCap = own.maxAmmo * 2 > 255 ? 255 : own.maxAmmo * 2;
            const int f = u->fuel + fuel, a = u->ammo + 2 * ammo;
            u->fuel = uint8_t(f > 255 ? 255 : f);
            // A unit already above the cap keeps what it has. With maxAmmo 10 the cap is 20: ammo
            // 15 and a supply of 4 make 23, cut to 20, while ammo 22 stays 22.
            u->ammo = uint8_t(a > ammoCap ? (u->ammo > ammoCap ? u->ammo : ammoCap) : a);
        }
        if (u->strength < u->fullStrength) u->strength = u->fullStrength;
        u->entrenchLevel = 0;
        u->entrenchProgress = 0;
    }
}

// The finished block's reward within the next block's cap: the army's value counts against the cap with the
// prestige. A new campaign (no finished block) adds nothing.
void ApplyPrestigeCap(int finishedBlock, int outcome) {
    if (!NamesBlock(gCampaignIx)) return;
    const int army = GetArmyValue(0);
    const int cap = gCampaignImage.blocks[gCampaignIx].prestigeCap;
    DebugLog("cost of army = %d prestigeCap = %d \n", army, cap);
    int prestige = gPrestige[0];
    // At or over the cap the reward is lost, but prestige already held is not cut.
    if (prestige + army >= cap) return;
    if (outcome >= 0 && NamesBlock(finishedBlock))
        prestige += gCampaignImage.blocks[finishedBlock].outcomes[outcome].reward;
    // With cap 1000, army 700, prestige 200 and reward 300 the sum is 1200, so prestige ends at
    // 300.
    if (prestige + army > cap) prestige = cap - army;
    gPrestige[0] = uint16_t(prestige < 0 ? 0 : prestige > 65535 ? 65535 : prestige);
}

// The player's first unit with a sprite, or the map's corner.
void CentreOnFirstUnit() {
    for (int s = 0; s < kMaxUnits; s++) {
        const UnitRecord* u = GetUnit(0, s);
        if (u && u->state >= 2 && u->mapObject >= 0) {
            CentreViewOnHex(u->x, u->y);
            return;
        }
    }
    gMapScrollX = gMapScrollY = 0;
    gMapMoved = 1;
}

// A briefing's text box: 280 wide, 10 pixels a line around the screen's middle, as the text wraps inside it.
void ShowBriefingBox(const char* text) {
    // The area to wrap in lies 10 pixels inside the box on the left and right. Twelve lines give a
    // box from y 180 to 300.
    RasterPane area{&gMainBufferWindow, 210, 110, 470, 370};
    const int n = CountWrappedLines(text, &area);
    ShowTextBox(text, 200, 240 - 5 * n, 480, 240 + 5 * n);
}

void (*gTextBoxClick)() = nullptr;
void (*gTextBoxRightClick)() = nullptr;

// The opening's box leads on to the reward and the battle when it is clicked away.
void CloseOpenTextBox() {
    // The button serves other text boxes too, so its own handlers go back before this box closes;
    // otherwise a later box's click would run the campaign intro again.
    gTextBoxButtons[0].click = gTextBoxClick;
    gTextBoxButtons[0].rightClick = gTextBoxRightClick;
    CloseTextBox();
    FinishCampaignIntro();
}
}  // namespace

// Works in a fixed order: settle the old block, choose gCampaignIx, cap the prestige, then end the
// campaign or load the next scenario. A false return undoes nothing, so gCampaignIx and the
// progress may already have moved on.
bool CampaignBranch(int block, int outcome) {
    MessageLog("CampaignBranch START \n");
    // The map screen's entry runs once the next battle is under way.
    gGameMode = STATE_MAP;
    // Kept for OfferCampaignReward, which may read it only after the opening's box is clicked
    // away, when this call has long returned.
    gCampaignOutcome = int16_t(outcome);
    CampaignState& cs = GetCampaignState();
    const bool afterBattle = outcome >= 0;
    if (afterBattle) {
        if (outcome > 3 || !NamesBlock(block)) {
            DebugLog("CampaignBranch : no block %d or outcome %d in the campaign \n", block, outcome);
            return false;
        }
        // ShowCampaignOutcomeText takes its block from gCampaignIx, so it must name the finished
        // block until the next one is chosen.
        gCampaignIx = int16_t(block);
        MessageLog("CampaignBranch 1 \n");
        // Taken now, because loading the next scenario replaces the date in gScenario.
        gOfferFromYear = gScenario.year;
        gOfferFromMonth = gScenario.month;
        StartUnitsTurn(0);
        RepairCoreArmy();
        MessageLog("CampaignBranch 2 \n");
        // The count stops at INT16_MAX instead of wrapping.
        if (gDossiers[0].resultCounts[outcome] < INT16_MAX) gDossiers[0].resultCounts[outcome]++;
        const CampaignOutcome& o = gCampaignImage.blocks[block].outcomes[outcome];
        StopMusicAndVoice();
        PlayCampaignMovie(o.movie);
        ShowCampaignOutcomeText(outcome);
        if (outcome == 0) PlayMedalMovie(0);
        MessageLog("CampaignBranch 3 \n");
        // Marked before ChooseNextBlock reads it, so a branch that asks for this very block finds
        // it played.
        cs.visited[block] = 1;
        cs.lastOutcome[block] = uint8_t(outcome);
        gDossiers[0].blockResults[block] = uint8_t(outcome);
        gCampaignIx = int16_t(ChooseNextBlock(block, outcome));
    } else {
        gCampaignIx = 0;
        gOfferFromYear = 99;
        gOfferFromMonth = 0;
        for (uint16_t& p : gPrestige) p = 0;
        std::memset(gDossiers, 0, sizeof gDossiers);
        // After the clearing, blocks not yet played would read as outcome 0, a brilliant victory,
        // so they are filled with RESULT_LOST.
        std::memset(gDossiers[0].blockResults, RESULT_LOST, sizeof gDossiers[0].blockResults);
        gPrestige[0] = uint16_t(gCampaignImage.startPrestige < 0 ? 0 : gCampaignImage.startPrestige);
        // Nothing of an earlier campaign's progress counts in this one: its played blocks would answer the
        // branches' conditions, and its career bytes the new army's awards.
        char image[sizeof cs.imageName];
        // The image's name is written before the campaign starts, so it has to survive the
        // clearing.
        std::memcpy(image, cs.imageName, sizeof image);
        std::memset(gCampaignState, 0, sizeof gCampaignState);
        std::memcpy(cs.imageName, image, sizeof image);
        cs.offerChance = 100;
    }
    MessageLog("CampaignBranch 4 next block %d \n", int(gCampaignIx));
    // Numbers above 253 are end labels and have no prestige cap. The cap comes from the block now
    // in gCampaignIx, the reward from the finished one.
    if (gCampaignIx <= 253) ApplyPrestigeCap(block, outcome);
    if (gCampaignIx > 253) {
        const CampaignOutcome* o = afterBattle ? &gCampaignImage.blocks[block].outcomes[outcome] : nullptr;
        StopMusicAndVoice();
        if (o) PlayCampaignMovie(o->gameOverMovie);
        // 254 leads to the high scores; any other end label goes to the start screen.
        if (gCampaignIx == kCampaignBlockWon) {
            AddHighScore();
            SetGameState(STATE_HIGH_SCORES, true);
        } else {
            SetGameState(STATE_START, true);
        }
        return false;
    }
    if (!NamesBlock(gCampaignIx)) {
        DebugLog("failed to load campaign scenario for block %d \n", int(gCampaignIx));
        return false;
    }
    const CampaignBlock& next = gCampaignImage.blocks[gCampaignIx];
    char path[260];
    MakeScenarioPath(next.scenario, path);
    MessageLog("loading campaign scenario %s \n", path);
    if (LoadScenario(path, true, true) != 1) {
        MessageLog("failed to load campaign scenario %s\n", path);
        return false;
    }
    if (gScenario.nameTextIndex >= 0) {
        const char* name = GetText(TEXT_SCENARIO, gScenario.nameTextIndex);
        // Copied into the saved progress, so the text outlasts this scenario. An empty name leaves
        // the old text.
        if (name[0]) std::snprintf(cs.description[gCampaignIx], kCampaignDescriptionLength + 1, "%s", name);
    }
    if (afterBattle) {
        gOfferToYear = gScenario.year;
        gOfferToMonth = gScenario.month;
    } else {
        const char* leader = GetLeaderName(gScenario.players[0].nations[0]);
        std::snprintf(gDossiers[0].commanderName, sizeof gDossiers[0].commanderName, "%s", leader ? leader : "");
        std::snprintf(gCommanderNameText, sizeof gCommanderNameText, "%s", leader ? leader : "");
        for (int s = 0; s < kMaxUnits; s++) {
            UnitRecord* u = GetUnit(0, s);
            // The army a campaign starts with gets the same mark as a unit granted by
            // OfferCampaignReward.
            if (u && u->state && !(u->flags & UNIT_SCENARIO)) u->flags |= UNIT_NO_ARMY_VALUE;
        }
    }
    SetCursorShape(0);
    StopMusicAndVoice();
    PlayCampaignMovie(next.openMovie);
    ShowCampaignOpenText();
    return true;
}

void StartCampaign() {
    gLocalPlayer = 0;
    // Outcome -1 makes CampaignBranch ignore the block number. gIsCampaign becomes 1 only when the
    // first scenario was loaded.
    gIsCampaign = CampaignBranch(0, -1) ? 1 : 0;
}

void ShowCampaignOpenText() {
    CentreOnFirstUnit();
    const char* name = NamesBlock(gCampaignIx) ? gCampaignImage.blocks[gCampaignIx].openText : "";
    // Without a text there is no box to click, so the intro is finished right here.
    if (!name[0] || !LoadTextFile(name)) {
        FadePaletteIn();
        FinishCampaignIntro();
        return;
    }
    // The box's one button covers the screen; its click goes on to the battle.
    gTextBoxClick = gTextBoxButtons[0].click;
    gTextBoxRightClick = gTextBoxButtons[0].rightClick;
    gTextBoxButtons[0].click = CloseOpenTextBox;
    gTextBoxButtons[0].rightClick = CloseOpenTextBox;
    ShowBriefingBox(gSharedTextFile);
    FreeSharedTextFile();
    FadePaletteIn();
    const char* voice = gCampaignImage.blocks[gCampaignIx].openVoice;
    if (voice[0]) PlayVoice(voice);
}

void ShowCampaignOutcomeText(int outcome) {
    CentreOnFirstUnit();
    const int block = gCampaignIx;
    if (!NamesBlock(block) || outcome < 0 || outcome > 3) return;
    const CampaignOutcome& o = gCampaignImage.blocks[block].outcomes[outcome];
    if (!o.text[0] || !LoadTextFile(o.text)) return;
    if (o.voice[0]) PlayVoice(o.voice);
    ShowBriefingBox(gSharedTextFile);
    FreeSharedTextFile();
    // Shown until clicked away; a quit ends the wait and is passed on to the main loop.
    while (gGameMode == STATE_TEXT_BOX) {
        // Messages are pumped here because CampaignBranch must not go on to the next block while
        // the text is up. The loop ends once a dispatched message has changed gGameMode.
        MSG msg;
        if (!PlatPeekMessage(&msg, false)) {
            IdleDrawStep();
            continue;
        }
        if (!PlatGetMessage(&msg)) {
            CloseTextBox();
            // PlatGetMessage has already taken the quit from the queue, so it is posted again with
            // its exit code.
            PlatPostQuitMessage(int(msg.wParam));
            break;
        }
        PlatTranslateMessage(&msg);
        PlatDispatchMessage(&msg);
    }
}

void FinishCampaignIntro() {
    OfferCampaignReward();
    PlayScenarioMusic();
}

void OfferCampaignReward() {
    const int nation = gScenario.players[0].nations[0];
    // Block 0 gets no unit, even when the campaign has come back to it after a victory.
    if (gCampaignOutcome == 0 && gCampaignIx != 0) {
        CampaignState& cs = GetCampaignState();
        // The chance goes in and comes back through gNewEquipChance; storing it again keeps the
        // new value with the saved progress.
        gNewEquipChance = cs.offerChance;
        const int equipment = OfferNewEquipment();
        cs.offerChance = gNewEquipChance;
        if (equipment > 0 && equipment < kMaxEquipment) {
            int transport = 0;
            if (gEquipment[equipment].moveMode == 4 &&
                BuildTransportList(nation, gScenario.year, gScenario.month) > 0) {
                // The last candidate for this nation and date is taken.
                transport = gTransportCandidates[gNumTransportCandidates - 1];
                DebugLog("transIx = %d \n", transport);
            }
            const int slot = CreateUnit(0, equipment, -1, false);
            UnitRecord* u = slot >= 0 ? GetUnit(0, slot) : nullptr;
            if (u) {
                if (transport > 0) u->organicTransport = uint16_t(transport);
                const EquipmentRecord& e = gEquipment[equipment];
                // Equipment without fuel of its own gets its transport's: maxFuel 0 with a
                // transport of 50 starts at 50, without a transport at 0.
                const int fuel = e.maxFuel ? e.maxFuel : transport > 0 ? gEquipment[transport].maxFuel : 0;
                u->fuel = uint8_t(fuel > 255 ? 255 : fuel);
                u->country = uint8_t(nation);
                u->flags |= UNIT_NO_ARMY_VALUE;
                gInfoPanelAwardUnit = 1;
                OpenUnitInfoPanel(u);
                // When no unit was offered or created, control falls through to the new-equipment
                // screen at once.
                return;
            }
        }
    }
    ShowNewEquipmentScreen(nation, gOfferFromYear, gOfferFromMonth, gOfferToYear, gOfferToMonth);
}

void PlayMedalMovie(int outcome) {
    if (outcome > 2) return;
    StopMusicAndVoice();
    // The image's own movie is the default; the nations listed below replace it with theirs.
    const char* movie = gCampaignImage.genericWinMovie;
    switch (gScenario.players[0].nations[0]) {
        case 8: movie = "medalgem.smk"; break;
        case 10: movie = "medalusm.smk"; break;
        case 20: movie = "medalrum.smk"; break;
        case 23: movie = "medalukm.smk"; break;
        default: break;
    }
    DebugLog("play this victory = %s \n", movie);
    PlayCampaignMovie(movie);
}

bool OpenAndStartCampaign() {
    char path[260] = {};
    // The dialog is a hook that may be unset, which counts as nothing chosen.
    if (!gCampaignFileDialog || !gCampaignFileDialog(kCampaignImageDialogKind, path, sizeof path)) return false;
    if (!LoadCampaignFile(path)) return false;
    char name[260] = {};
    GetFileNamePart(path, name);
    // Has to be stored before StartCampaign, which carries this field over while it clears the
    // rest of the progress.
    std::snprintf(GetCampaignState().imageName, sizeof GetCampaignState().imageName, "%s", name);
    // As the selection screen starts one: the person holds the first seat, the computer the second.
    if (!gNetworkGame) {
        gPlayerSlots[0].computer = 0;
        gPlayerSlots[1].computer = 1;
    }
    StartCampaign();
    return gIsCampaign != 0;
}

int GetCareerLevelBlock(int slot, int level) {
    if (slot < 0 || slot >= 100 || level < 1 || level > 5) return -1;
    // The byte holds the block plus one: 4 means block 3, and 0 becomes -1.
    return int(GetCampaignState().careerLevel[slot][level - 1]) - 1;
}

const char* GetCampaignBlockDescription(int block) {
    if (block < 0 || block >= kCampaignBlockMax) return "";
    char* d = GetCampaignState().description[block];
    // The terminator is forced because the bytes may come from a saved game. The caller gets a
    // pointer into the live state, not a copy.
    d[sizeof GetCampaignState().description[block] - 1] = 0;
    return d;
}

void RecordCampaignCareerLevel(int slot, int level) {
    if (slot < 0 || slot >= 100 || level < 1 || level > 5 || gCampaignIx < 0 || gCampaignIx >= kCampaignBlockMax)
        return;
    // Level 2 reached in block 3 stores 4 at index 1. Reaching the level again overwrites the
    // earlier block.
    GetCampaignState().careerLevel[slot][level - 1] = uint8_t(gCampaignIx + 1);
}

void HookUpCampaign() {
    // Other code reaches the career bytes and descriptions through these pointers, so this must
    // run before a battle whose levels are to be recorded.
    gWorldHooks.recordCareerLevel = RecordCampaignCareerLevel;
    gCareerLevelBlock = GetCareerLevelBlock;
    gCampaignBlockDescription = GetCampaignBlockDescription;
}
