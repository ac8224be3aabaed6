// Start-up in its order, the settings file, the standing surfaces and sheets, and the two ends of the program.
#include "game/Startup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ai/Ai.h"
#include "club/Club.h"
#include "net/Net.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "platform/Window.h"
#include "saves/Saves.h"
#include "shell/Cursor.h"
#include "shell/Draw.h"
#include "shell/Fastfile.h"
#include "shell/Font.h"
#include "shell/Gamefile.h"
#include "view/MapView.h"
#include "view/Object.h"
#include "shell/Palette.h"
#include "shell/State.h"
#include "shell/Text.h"
#include "shell/Trace.h"
#include "game/Vornak97.h"
#include "sound/Sound.h"
#include "world/Equipment.h"
#include "world/Move.h"
#include "world/Phase.h"
#include "world/Random.h"
#include "world/Scenario.h"
#include "view/Shading.h"
#include "screens/Screens.h"
#include "screens/UnitCommands.h"
#include "view/UnitIcons.h"
#include "world/Hooks.h"
#include "world/Unit.h"
#include "world/Victory.h"
#include "platform/Banned.h"

char gCommandLine[512];
char gSaveSignature[14];
const char kBuildStamp[] = "Fri Jan  9 13:41:06 1998";

namespace {
bool gDisplayMode = false;

struct SheetStep {
    const char* file;
    ShapeSheet* sheet;
    const char* missing;  // nullptr: no trace
};

// Start-up's sheets in load order; step 4, the unit icons, runs after "explode.shp".
const SheetStep kSheets[] = {
    {"mouse.shp", &gMouseShapes, "error loading mouse shape \n"},
    {"unitfire.shp", &gUnitFireShapes, "error loading firing shape \n"},
    {"explode.shp", &gExplodeShapes, "error loading unitdead shape \n"},
    {"hex.shp", &gHexShapes, "error loading hex shape \n"},
    {"mainbutn.shp", &gMainButtonShapes, "error loading mainbutn \n"},
    {"unitinfo.shp", &gUnitInfoShapes, "error loading unitinfo \n"},
    {"purchase.shp", &gPurchaseShapes, "error loading purchase \n"},
    {"flags1.shp", &gFlagShapes, "error loading flags \n"},
    {"turnplt.shp", &gTurnPlateShapes, nullptr},
    {"viewunit.shp", &gViewUnitShapes, "error loading ViewUnit.Shp \n"},
    {"dossier.shp", &gDossierShapes, "error loading dossier.Shp \n"},
    {"hotkey.shp", &gHotkeyShapes, "error loading hotkey.Shp \n"},
    {"newequip.shp", &gNewEquipShapes, "error loading newequip.Shp \n"},
    {"career.shp", &gCareerShapes, nullptr},
    {"inspect.shp", &gInspectShapes, "error loading inspect.Shp \n"},
    {"loadsave.shp", &gLoadSaveShapes, "error loading loadsave.shp \n"},
    {"forces.shp", &gForcesShapes, "error loading forces.shp \n"},
    {"scenario.shp", &gScenarioShapes, "error loading scenario.shp \n"},
    {"campaign.shp", &gCampaignShapes, "error loading campaign.shp \n"},
    {"mltiplyr.shp", &gMultiplayerShapes, "error loading mltiplyr.shp \n"},
    {"editscen.shp", &gEditScenShapes, "error loading editscen.Shp \n"},
    {"textbox.shp", &gTextBoxShapes, "error loading TextBox.Shp \n"},
};

bool LoadSheet(const char* file, ShapeSheet& sheet) {
    int32_t size = 0;
    uint8_t* data = LoadArchiveMember(file, &size, nullptr);
    if (!data) return false;
    int32_t count = GetShapeCount(data, size);
    if (count <= 0) {
        DebugLog("LoadShapes : %s is not a shape file \n", file);
        std::free(data);
        return false;
    }
    sheet.file = data;
    sheet.size = size;
    sheet.count = count;
    return true;
}

bool LockWindow(DdSurface* surface, RasterWindow& window) {
    uint8_t* pixels = nullptr;
    int32_t pitch = 0, height = 0;
    if (DdLock(surface, &pixels, &pitch, &height) != DD_OK) return false;
    window.pixels = pixels;
    window.widthMinus1 = pitch - 1;
    window.heightMinus1 = height - 1;
    window.unused0 = window.unused1 = 0;
    DdUnlock(surface);
    return true;
}

void ReleaseSurface(DdSurface*& s) {
    if (s) DdReleaseSurface(s);
    s = nullptr;
}

// The display step of start-up; the first failing call gives its code.
DdResult CreateDisplay() {
    if (DdResult r = DdCreate()) return r;
    gDirectDraw = true;
    if (DdResult r = DdSetDisplayMode(640, 480, 8)) return r;
    gDisplayMode = true;
    if (DdResult r = DdCreatePrimary(&gPrimarySurface)) return r;
    if (DdResult r = DdGetAttachedBack(gPrimarySurface, &gBackSurface)) return r;
    if (DdResult r = DdCreateOffscreen(1920, 1920, &gMapSurface)) return r;
    if (DdResult r = DdCreateOffscreen(90, 70, &gCursorSaveSurface)) return r;
    if (DdResult r = DdCreateOffscreen(90, 70, &gMouseSurface)) return r;
    if (DdResult r = DdSetColorKey(gMouseSurface, 255)) return r;
    if (DdResult r = DdCreateOffscreen(200, 60, &gHelpSaveSurface)) return r;
    if (DdResult r = DdCreateOffscreen(200, 60, &gHelpTextSurface)) return r;
    if (DdResult r = DdSetColorKey(gHelpTextSurface, 255)) return r;
    return DD_OK;
}

// A close request from the window manager ends the game in order, as Ctrl+Q does.
void OnCloseRequest() { endgame(__LINE__, "Init"); }
}  // namespace

bool CheckSingleInstance() {
    if (PlatCurrentOptions().singleInstanceOff) return true;
    return PlatClaimSingleInstance(PlatProgramFolder());
}

// The end of the program in order, installed as the kit's endgame.
static void EndGame(int line, const char* file);

void InstallFloorHooks() {
    HookUpMainLoop();
    gShellHooks.endgame = EndGame;
    HookUpSound();
    HookUpWorld();
    HookUpNet();
    HookUpClub();
    HookUpView();
    HookUpScreens();
    HookUpUnitCommands();
    InstallScreenStates();
}

int WinMain(const char* commandLine) {
    InstallFloorHooks();
    std::snprintf(gCommandLine, sizeof gCommandLine, "%s", commandLine ? commandLine : "");
    if (!CheckSingleInstance()) return 0;
    if (!DoInit()) return 0;
    if (!gAppActive.load()) return 0;
    StartWorkerThread();
    PlayMusicTrack(0);
    return RunMainLoop();
}

bool DoInit() {
    if (!PlatCreateWindow("Vornak2", GameWndProc)) return false;
    PlatSetCloseHook(OnCloseRequest);
    PlatShowWindow();
    SetAppGuid();
    InitDataFolders();
    std::memset(gSaveSignature, 0, sizeof gSaveSignature);
    std::memcpy(gSaveSignature, kBuildStamp, 12);
    gSaveSignature[13] = 1;
    MessageLog("=================================\n");
    MessageLog("%s", kBuildStamp);
    MessageLog("\n================================\n");
    DebugLog("================================\n");
    DebugLog("%s", kBuildStamp);
    DebugLog("\n================================\n");
    ClearMapObjects();
    ClearMoveGrid();
    char path[260];
    MakeProgramPath("vornak2.dat", path);
    if (!FFOpenArchive(path, 10)) {
        DebugLog("DoInit : unable to init fast file \n");
        // Without its data the game ends quietly, as it started.
        PlatDestroyWindow();
        return false;
    }
    // The game writes saves and user scenarios; their folders must be there.
    PlatMakeFolder(gSaveFolder);
    PlatMakeFolder(gUserScenarioDir);
    gAccelTable = PlatLoadAccelerators(138);
    HideSystemCursor();
    if (DdResult r = CreateDisplay()) FailDirectDrawInit(r);
    ClearActiveObjectList();
    InitSound();
    if (!YudLoadBank(1)) DebugLog("ERROR FAILED TO LOAD BANK 1 \n");
    MakeProgramPath("equip97.eqp", path);
    if (!LoadEquipFile(path)) FailDirectDrawInit(15);
    if (!InitRasterWindows()) FailDirectDrawInit(12);
    if (!InitPalette()) FailDirectDrawInit(13);
    if (!LoadFont()) FailDirectDrawInit(14);
    if (!LoadShapes()) FailDirectDrawInit(6);
    gShapeScratch = static_cast<uint8_t*>(TrackedMalloc(640 * 480, __LINE__, "Init"));
    if (!gShapeScratch) FailDirectDrawInit(0);
    std::memset(gShapeScratch, 255, 640 * 480);
    if (!InitPool(1600000)) FailDirectDrawInit(10);
    InitGlobalText();
    ClearPlayerSlots();
    ClearUnitTable();
    SetGameState(STATE_INTRO, true);
    SeedRandomFromTime();
    LoadHighScores();
    ReadSettings();
    gQuitWinnerSide = 255;
    return true;
}

void FailDirectDrawInit(DdResult code) {
    OutputError(code, __LINE__, "Init");
    PlatShowSystemCursor(true);
    PlatMessageBox("DirectDraw Init FAILED", "ERROR", MB_OK);
    ReleaseResources();
    PlatDestroyWindow();
    PlatExitProcess(0);
}

bool InitRasterWindows() {
    if (!LockWindow(gBackSurface, gMainBufferWindow)) {
        DebugLog("InitRasterWindows : could not lock primary surface \n");
        return false;
    }
    if (!LockWindow(gMapSurface, gMapWindow)) {
        DebugLog("InitRasterWindows : could not lock map surface \n");
        return false;
    }
    if (!LockWindow(gMouseSurface, gMouseWindow)) {
        DebugLog("InitRasterWindows : could not lock mouse surface \n");
        return false;
    }
    if (!LockWindow(gHelpTextSurface, gHelpTextWindow)) {
        DebugLog("InitRasterWindows : could not lock pop up text surface \n");
        return false;
    }
    gScreenPane = {&gMainBufferWindow, 0, 0, 639, 479};
    gMapPane = {&gMapWindow, 0, 0, 1919, 1919};
    gMousePane = {&gMouseWindow, 0, 0, 89, 69};
    gHelpTextPane = {&gHelpTextWindow, 0, 0, 199, 59};
    gViewPane.window = &gMainBufferWindow;
    return true;
}

bool LoadShapes() {
    for (const SheetStep& step : kSheets) {
        if (!LoadSheet(step.file, *step.sheet)) {
            if (step.missing) DebugLog("%s", step.missing);
            return false;
        }
        if (step.sheet == &gMouseShapes) SetCursorShape(0);
        if (step.sheet == &gExplodeShapes) ReloadIconShapes();
        if (step.sheet == &gHexShapes) DrawHexGridIfOn();
    }
    return true;
}

bool ReloadIconShapes() {
    for (ShapeSheet& s : gUnitShapes) FreeSheet(s);
    BuildIconNameTable();
    for (int i = 0; i < gIconNameCount; i++) {
        char file[16];
        std::snprintf(file, sizeof file, "%s.shp", gIconNames[i]);
        LoadSheet(file, gUnitShapes[i]);
    }
    AssignEquipmentIcons();
    return true;
}

void FreeShapes() {
    for (ShapeSheet& s : gUnitShapes) FreeSheet(s);
    for (const SheetStep& step : kSheets) FreeSheet(*step.sheet);
    FreeSheet(gStartScreenShapes);
    FreeSheet(gMapTileShapes);
    FreeSheet(gBridgeShapes);
}

bool ReadSettings() {
    std::memset(&gSoundSettings, 0, sizeof gSoundSettings);
    gSoundSettings.musicPercent = 100;
    gSoundSettings.effectsPercent = 100;
    gSoundSettings.musicVolume = 127;
    gSoundSettings.effectsVolume = 127;
    gSoundSettings.musicOn = 1;
    gSoundSettings.effectsOn = 1;
    char path[260];
    MakeProgramPath("vk2.int", path);
    FileHandle f = OpenFileReadWrite(path);
    if (!f) return false;
    SoundSettings read = gSoundSettings;
    int64_t n = PlatRead(f, &read, sizeof read);
    PlatClose(f);
    if (n < 0) return false;
    // A short file sets only the fields it covers.
    std::memcpy(&gSoundSettings, &read, size_t(n));
    // Values from the file are kept within what the sound panel can set.
    auto clampPercent = [](int16_t v) { return int16_t(v < 0 ? 0 : (v > 100 ? 100 : v)); };
    gSoundSettings.musicPercent = clampPercent(gSoundSettings.musicPercent);
    gSoundSettings.effectsPercent = clampPercent(gSoundSettings.effectsPercent);
    gSoundSettings.musicOn = gSoundSettings.musicOn ? 1 : 0;
    gSoundSettings.effectsOn = gSoundSettings.effectsOn ? 1 : 0;
    SetMusicVolumePercent(gSoundSettings.musicPercent);
    SetEffectsVolumePercent(gSoundSettings.effectsPercent);
    InitVolumeThumbs();
    return true;
}

bool WriteSettings() {
    char path[260];
    MakeProgramPath("vk2.int", path);
    FileHandle f = CreateNewFile(path);
    if (!f) return false;
    if (!PlatWrite(f, &gSoundSettings, sizeof gSoundSettings)) {
        PlatAbandon(f);
        return false;
    }
    return PlatClose(f);
}

void ReleaseResources() {
    if (gDirectDraw) {
        DrawLockGuard guard(DrawLock());
        ReleaseSurface(gMapSurface);
        ReleaseSurface(gPrimarySurface);
        gBackSurface = nullptr;
        ReleaseSurface(gCursorSaveSurface);
        ReleaseSurface(gMouseSurface);
        ReleaseSurface(gHelpSaveSurface);
        ReleaseSurface(gHelpTextSurface);
        DdRelease();
        gDirectDraw = false;
        gMainBufferWindow = RasterWindow{};
        gMapWindow = RasterWindow{};
        gMouseWindow = RasterWindow{};
        gHelpTextWindow = RasterWindow{};
    }
    std::free(gShapeScratch);
    gShapeScratch = nullptr;
    FreeFont();
    FreePool();
    FreeShapes();
    FreeAllText();
    FFCloseArchive();
    FreeScenarioList();
}

static void EndGame(int line, const char* file) {
    if (!gDirectDraw) return;
    DebugLog("endgame called for %s at line %d \n", file ? file : "", line);
    WriteSettings();
    gAppActive.store(0);
    StopWorkerThread();
    FlushReplayBuffer();
    CloseNetworkSession();
    ShutdownSound();
    if (gDisplayMode) DdRestoreDisplayMode();
    gDisplayMode = false;
    ReleaseResources();
    PlatPostQuitMessage(0);
    PlatDestroyWindow();
    PlatExitProcess(0);
}
