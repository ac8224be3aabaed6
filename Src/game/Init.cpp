// Start-up in its order, the settings file, the standing surfaces and sheets, and the two ends of the program.
#include "game/Startup.h"

#include <clocale>
#include <initializer_list>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ai/Ai.h"
#include "club/Club.h"
#include "net/Net.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "platform/Window.h"
#include "saves/Saves.h"
#include "saves/SaveHooks.h"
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
#include "screens/Campaign.h"
#include "screens/Screens.h"
#include "screens/UnitCommands.h"
#include "view/UnitIcons.h"
#include "world/Hooks.h"
#include "world/Unit.h"
#include "world/Victory.h"
#include "platform/Banned.h"

// Brings the program up and takes it down. WinMain installs the hooks, claims the single instance
// and calls DoInit, which builds window, folders, archive, display, sound, sheets and texts in
// that order, before the worker thread starts. A fatal failure before the display step returns
// false by way of RefuseStart; a later one ends the process in FailStartup. The normal end is
// EndInOrder, which saves the settings and stops the worker before ReleaseResources lets go of
// surfaces and sheets. Both ends share gDirectDraw, which tells whether there is a display to
// release.
char gCommandLine[512];
// Heads both logs, and its first 12 characters also go into gSaveSignature, so an edit there
// changes the signature too.
const char kBuildStamp[] = "Fri Jan  9 13:41:06 1998";

namespace {
// Set once the mode switch has succeeded, so that EndInOrder restores the mode only when it was
// changed.
bool gDisplayMode = false;
// What WinMain returns when CheckSingleInstance turns this copy away.
int gSecondStartExit = 0;
const char* gFailedSheet = nullptr;  // the sheet LoadShapes stopped at
// What the failing start-up step found wrong, for the box of FailDirectDrawInit.
std::string gStartupTrouble;

// What is wrong with a file the game could not use, and where it looked for it.
std::string FileTrouble(const char* gamePath, const std::string& damage = "damaged") {
    // The message names the same resolved path that stat is asked about, not the game's own
    // spelling of it.
    std::string host = PlatResolvePath(gamePath);
    struct stat st;
    if (stat(host.c_str(), &st) != 0) {
        if (errno == ENOENT) return host + " was not found (looked for it in any letter case)";
        return host + ": " + std::strerror(errno);
    }
    if (!S_ISREG(st.st_mode)) return host + " is not a plain file";
    // The tests run from missing to wrong kind to empty; a file that passes them all is blamed on
    // its contents, in the caller's wording.
    if (st.st_size == 0) return host + " is empty";
    return host + " is " + damage;
}

std::string ArchivePath() {
    char path[260];
    MakeProgramPath("vornak2.dat", path);
    return PlatResolvePath(path);
}

// The same for a member of the data archive.
std::string MemberTrouble(const char* member, const std::string& damage = "damaged") {
    std::string where = std::string("\"") + member + "\" in the data archive " + ArchivePath();
    // Opened just to learn whether the member exists and how long it is; the size is copied out
    // because the handle is gone after the close.
    FFHandle* h = FFOpenMember(member);
    if (!h) return where + " is missing";
    uint32_t size = h->size;
    FFCloseMember(h);
    return where + (size == 0 ? " is empty" : " is " + damage);
}

// Loads the file a second time to get the reason from CheckEquipImage, as the failed LoadEquipFile
// call leaves DoInit no text to show. If even the load fails, FileTrouble finds the cause from the
// file's state.
std::string EquipTrouble(const char* path) {
    int32_t size = 0;
    uint8_t* data = LoadWholeFile(path, 0, &size, nullptr);
    if (!data) return FileTrouble(path);
    char why[120] = "damaged";
    CheckEquipImage(data, size, why);
    std::free(data);
    return FileTrouble(path, std::string("damaged: ") + why);
}

// Start-up cannot go on: says so in a box (which every backend also writes to standard error), lets go of what
// was made and ends with a failure code.
[[noreturn]] void FailStartup(const std::string& text) {
    // DoInit hides the system cursor before the display step, so it has to come back for the box.
    PlatShowSystemCursor(true);
    PlatMessageBox(text.c_str(), "ERROR", MB_OK);
    // May run after any step of a partial start: surfaces not yet made are null and are skipped,
    // and without gDirectDraw the display part is left out.
    ReleaseResources();
    PlatDestroyWindow();
    PlatExitProcess(1);
}

// FailDirectDrawInit takes a code alone, so the text travels in gStartupTrouble and must be stored
// first. Callers in DoInit rely on this not returning and have no return of their own after it.
[[noreturn]] void FailStep(DdResult code, const std::string& trouble) {
    gStartupTrouble = trouble;
    FailDirectDrawInit(code);
}

// One table serves both ways: LoadShapes fills the sheets from it and FreeShapes walks it again to
// free them.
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

// On success the sheet owns the loaded data; on failure it is left as it was and the data is
// freed. The old contents are overwritten without being freed, so a caller that reloads must call
// FreeSheet first, as ReloadIconShapes does.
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

// Locks the surface just long enough to learn its address and measures. The window keeps that
// address after the unlock, so it is of use only while the surface exists.
bool LockWindow(DdSurface* surface, RasterWindow& window) {
    uint8_t* pixels = nullptr;
    int32_t pitch = 0, height = 0;
    if (DdLock(surface, &pixels, &pitch, &height) != DD_OK) return false;
    window.pixels = pixels;
    // The width comes from the pitch, not from the visible width: a pitch of 640 bytes gives 639
    // here, and a padded row would give more.
    window.widthMinus1 = pitch - 1;
    window.heightMinus1 = height - 1;
    window.unused0 = window.unused1 = 0;
    DdUnlock(surface);
    return true;
}

// Takes the pointer by reference and nulls it, so releasing the same surface again does nothing.
void ReleaseSurface(DdSurface*& s) {
    if (s) DdReleaseSurface(s);
    s = nullptr;
}

// The display step of start-up; the first failing call gives its code.
DdResult CreateDisplay() {
    if (DdResult r = DdCreate()) return r;
    // Set straight after DdCreate, so that if a later call here fails, ReleaseResources still
    // releases the display and the surfaces made so far.
    gDirectDraw = true;
    if (DdResult r = DdSetDisplayMode(640, 480, 8)) return r;
    gDisplayMode = true;
    if (DdResult r = DdCreatePrimary(&gPrimarySurface)) return r;
    // Attached to the primary surface rather than created, which is why ReleaseResources nulls it
    // without releasing it.
    if (DdResult r = DdGetAttachedBack(gPrimarySurface, &gBackSurface)) return r;
    if (DdResult r = DdCreateOffscreen(1920, 1920, &gMapSurface)) return r;
    if (DdResult r = DdCreateOffscreen(90, 70, &gCursorSaveSurface)) return r;
    if (DdResult r = DdCreateOffscreen(90, 70, &gMouseSurface)) return r;
    // The mode has 8 bits a pixel, so the key is a palette index: 255 marks the transparent
    // pixels, here and in the help text surface.
    if (DdResult r = DdSetColorKey(gMouseSurface, 255)) return r;
    if (DdResult r = DdCreateOffscreen(200, 60, &gHelpSaveSurface)) return r;
    if (DdResult r = DdCreateOffscreen(200, 60, &gHelpTextSurface)) return r;
    if (DdResult r = DdSetColorKey(gHelpTextSurface, 255)) return r;
    return DD_OK;
}

// A start that cannot go on before anything was loaded says what failed in a box (which every backend also
// writes to standard error); WinMain then ends with a failure code.
bool RefuseStart(const std::string& text) {
    // Returns false in every case, so DoInit can pass the result straight on. It releases no
    // resources, as its callers run before the display exists.
    PlatShowSystemCursor(true);
    PlatMessageBox(text.c_str(), "ERROR", MB_OK);
    PlatDestroyWindow();
    return false;
}

// A close request from the window manager ends the game in order, as Ctrl+Q does.
void OnCloseRequest() { endgame(__LINE__, "Init"); }
}  // namespace

// True means this copy may go on. With the option off no claim is made at all; otherwise a message
// from the claim is reported whatever its outcome.
bool CheckSingleInstance() {
    if (PlatCurrentOptions().singleInstanceOff) return true;
    std::string message;
    PlatInstance found = PlatClaimSingleInstance(PlatProgramFolder(), message);
    if (!message.empty()) {
        std::fprintf(stderr, "vornak: %s\n", message.c_str());
        DebugLog("CheckSingleInstance : %s \n", message.c_str());
    }
    if (found == PlatInstance::Only) return true;
    // Handing over is an orderly end; a first copy that does not answer is not.
    gSecondStartExit = found == PlatInstance::Forwarded ? 0 : 1;
    return false;
}

// The end of the program in order, installed as the kit's endgame.
static void EndInOrder(int line, const char* file, int code);

// Has to come first in WinMain: DoInit enters the intro state and can be interrupted by a close
// request, and both need the routines installed here.
void InstallFloorHooks() {
    HookUpMainLoop();
    gShellHooks.endInOrder = EndInOrder;
    HookUpSound();
    HookUpWorld();
    HookUpNet();
    HookUpSaves();
    HookUpClub();
    HookUpView();
    // The lambda reads gPlaceSelected at each call, so it follows later changes of the selection.
    gPlacementSlot = [] { return int(gPlaceSelected); };
    HookUpScreens();
    HookUpUnitCommands();
    HookUpCampaign();
    InstallScreenStates();
}

int WinMain(const char* commandLine) {
    InstallFloorHooks();
    // A null command line becomes an empty string, and one longer than 511 characters is cut to
    // fit with its terminator.
    std::snprintf(gCommandLine, sizeof gCommandLine, "%s", commandLine ? commandLine : "");
    if (!CheckSingleInstance()) return gSecondStartExit;
    if (!DoInit()) return 1;
    // If the program was already told to stop during start-up, it ends with 0 before a worker
    // thread or music exists.
    if (!gAppActive.load()) return 0;
    StartWorkerThread();
    PlayMusicTrack(0);
    return RunMainLoop();
}

// Returns false only up to the opening of the archive, when there is little to undo. From
// CreateDisplay on, a fatal failure shows its box and exits the process instead of returning.
bool DoInit() {
    if (!PlatCreateWindow("Vornak2", GameWndProc)) {
        std::fprintf(stderr, "vornak: the window could not be created\n");
        return false;
    }
    PlatSetCloseHook(OnCloseRequest);
    PlatShowWindow();
    SetAppGuid();
    if (!InitDataFolders()) return RefuseStart(std::string("InitDataFolders: ") + DataFolderError());
    std::memset(gSaveSignature, 0, sizeof gSaveSignature);
    std::memcpy(gSaveSignature, kBuildStamp, 12);
    // Byte 12 stays 0 from the memset and ends the copied text, so this byte stands apart from it.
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
        std::string text = "DoInit : unable to init fast file\nThe data archive " + FileTrouble(path);
        // The archive code's own reason is added only when it has one.
        if (*FFLastError()) text += std::string("\n") + FFLastError();
        return RefuseStart(text);
    }
    // This instance owns the folder now: writes a kill cut short are finished with.
    RemoveStaleTemporaries();
    // The game writes saves and user scenarios; their folders must be there.
    PlatMakeFolder(gSaveFolder);
    PlatMakeFolder(gUserScenarioDir);
    gAccelTable = PlatLoadAccelerators(138);
    HideSystemCursor();
    if (DdResult r = CreateDisplay()) {
        const char* name = DdErrorName(r);
        FailStep(r, std::string("The display could not be set up (") +
                        (name ? name : "code " + std::to_string(int(r))) + ")");
    }
    ClearActiveObjectList();
    InitSound();
    // Not fatal: a missing bank is logged and start-up goes on.
    if (!YudLoadBank(1)) DebugLog("ERROR FAILED TO LOAD BANK 1 \n");
    MakeProgramPath("equip97.eqp", path);
    if (!LoadEquipFile(path)) FailStep(15, "The equipment file " + EquipTrouble(path));
    // Needs the surfaces of CreateDisplay, and must come before the first drawing into the panes
    // it sets up.
    if (!InitRasterWindows()) FailStep(12, "The drawing surfaces could not be locked");
    if (!InitPalette()) FailStep(13, "The palette " + MemberTrouble("game.pal"));
    if (!LoadFont()) {
        // Works out the name for the message alone: 9 gives fontvk.dat, 12 fontfra.dat, and the
        // rest, such as the 7 set by SetLanguageFromCommandLine, fontgrm.dat. It has to agree with
        // the file LoadFont tries, or the box names the wrong one.
        const char* font = gLanguage == 9 ? "fontvk.dat" : gLanguage == 12 ? "fontfra.dat" : "fontgrm.dat";
        FailStep(14, "The font " + MemberTrouble(font));
    }
    if (!LoadShapes()) {
        const char* sheet = gFailedSheet ? gFailedSheet : "?";
        FailStep(6, "The shape sheet " + MemberTrouble(sheet, "not a shape file"));
    }
    // One byte for each pixel of a 640 by 480 screen, 307200 in all. It starts filled with 255,
    // the value used as colour key above.
    gShapeScratch = static_cast<uint8_t*>(TrackedMalloc(640 * 480, __LINE__, "Init"));
    if (!gShapeScratch) FailStep(0, "Out of memory for the drawing scratch image");
    std::memset(gShapeScratch, 255, 640 * 480);
    if (!InitPool(1600000)) FailStep(10, "Out of memory for the object pool");
    // Without its interface texts the game would show empty buttons and boxes.
    if (!InitGlobalText()) {
        const char* name = GlobalTextFailure();
        char text[260];
        MakeProgramPath(name, text);
        // Goes to FailStartup directly, so this box has neither an error code nor the DirectDraw
        // heading.
        FailStartup(std::string("failure to load ") + name + "\nThe interface text file " + FileTrouble(text));
    }
    ClearPlayerSlots();
    ClearUnitTable();
    SetGameState(STATE_INTRO, true);
    SeedRandomFromTime();
    LoadHighScores();
    // The result is ignored because defaults stand when there is no file. It follows InitSound,
    // since it hands the volumes on to the sound code.
    ReadSettings();
    gQuitWinnerSide = 255;
    return true;
}

// The heading is the same for every FailStep failure, even a missing font, so the second line is
// what tells the user the real cause.
void FailDirectDrawInit(DdResult code) {
    OutputError(code, __LINE__, "Init");
    std::string text = "DirectDraw Init FAILED";
    if (!gStartupTrouble.empty()) text += "\n" + gStartupTrouble;
    FailStartup(text);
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
    // Pane edges are inclusive and so one less than the sizes in CreateDisplay: 1920 by 1920
    // becomes 1919 and 1919, 90 by 70 becomes 89 and 69. A change of size there must be made here
    // too.
    gScreenPane = {&gMainBufferWindow, 0, 0, 639, 479};
    gMapPane = {&gMapWindow, 0, 0, 1919, 1919};
    gMousePane = {&gMouseWindow, 0, 0, 89, 69};
    gHelpTextPane = {&gHelpTextWindow, 0, 0, 199, 59};
    // Only the buffer is set; the edges of this pane are left alone.
    gViewPane.window = &gMainBufferWindow;
    return true;
}

// Stops at the first sheet that fails and keeps its name in gFailedSheet for DoInit's message.
// Sheets loaded before it stay in place until FreeShapes.
bool LoadShapes() {
    for (const SheetStep& step : kSheets) {
        if (!LoadSheet(step.file, *step.sheet)) {
            gFailedSheet = step.file;
            if (step.missing) DebugLog("%s", step.missing);
            return false;
        }
        // Follow-up work is tied to the address of the sheet, not to its row, so it runs as soon
        // as that sheet is in memory even if the table is reordered.
        if (step.sheet == &gMouseShapes) SetCursorShape(0);
        if (step.sheet == &gExplodeShapes) ReloadIconShapes();
        if (step.sheet == &gHexShapes) DrawHexGridIfOn();
    }
    return true;
}

// Frees the old sheets before the name table is rebuilt, because slot i is then filled for name i
// and LoadSheet would overwrite the old pointer.
bool ReloadIconShapes() {
    for (ShapeSheet& s : gUnitShapes) FreeSheet(s);
    BuildIconNameTable();
    for (int i = 0; i < gIconNameCount; i++) {
        char file[16];
        // 16 bytes hold an icon name of up to 11 characters, plus 4 for the extension and 1 for
        // the terminator.
        std::snprintf(file, sizeof file, "%s.shp", gIconNames[i]);
        // A unit icon that fails to load does not stop start-up: its slot stays freed and the loop
        // goes on, unlike the sheets of LoadShapes.
        LoadSheet(file, gUnitShapes[i]);
    }
    AssignEquipmentIcons();
    return true;
}

// Besides the start-up table it frees three sheets that LoadShapes does not load. After a failed
// start it also meets sheets that were never filled.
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
    MakeSettingsPath("vk2.int", path);
    FileHandle f = OpenFileReadWrite(path);
    // Without a file the defaults above stand and the calls below are skipped.
    if (!f) return false;
    // The read lands over the defaults: a short file sets only the fields it covers, and a read that fails
    // part-way keeps what arrived before the failure.
    int64_t n = PlatRead(f, &gSoundSettings, sizeof gSoundSettings);
    PlatClose(f);
    // Values from the file are kept within what the sound panel can set.
    auto clampPercent = [](int16_t v) { return int16_t(v < 0 ? 0 : (v > 100 ? 100 : v)); };
    // For example, 250 from the file becomes 100 and -5 becomes 0.
    gSoundSettings.musicPercent = clampPercent(gSoundSettings.musicPercent);
    gSoundSettings.effectsPercent = clampPercent(gSoundSettings.effectsPercent);
    // Any nonzero value becomes 1, so the switches hold just 0 or 1 from here on.
    gSoundSettings.musicOn = gSoundSettings.musicOn ? 1 : 0;
    gSoundSettings.effectsOn = gSoundSettings.effectsOn ? 1 : 0;
    SetMusicVolumePercent(gSoundSettings.musicPercent);
    SetEffectsVolumePercent(gSoundSettings.effectsPercent);
    InitVolumeThumbs();
    // A short read, even of no bytes, still counts as success; only a read error gives false, and
    // by then the values have been clamped and applied all the same.
    return n >= 0;
}

bool FFLoadEquipFile(const char* name) {
    int32_t size = 0;
    uint8_t* data = name ? LoadArchiveMember(name, &size, nullptr) : nullptr;
    // Preset for the case where nothing was loaded: the test below then stops before
    // CheckEquipImage can write a reason.
    char why[120] = "member missing";
    // A member that is not a whole equipment file leaves the table as it was.
    if (!data || !CheckEquipImage(data, size, why)) {
        DebugLog("FFLoadEquipFile : could not load equipment file \n");
        DebugLog("FFLoadEquipFile : %s : %s \n", name ? name : "", why);
        std::free(data);
        return false;
    }
    std::memset(gEquipment, 0, sizeof gEquipment);
    // The image is a 2-byte count followed by the records, so a count of 3 copies three records
    // from offset 2. The copy has no bounds test of its own and depends on CheckEquipImage having
    // passed the image.
    std::memcpy(&gNumEquipment, data, 2);
    std::memcpy(gEquipment, data + 2, size_t(gNumEquipment) * sizeof(EquipmentRecord));
    std::free(data);
    return true;
}

// Looks at each character by itself, so the last 1 or 2 wins: "12" selects German first and ends
// as French, with gLanguage 12. Text without either digit, or a null pointer, changes nothing.
void SetLanguageFromCommandLine(const char* text) {
    // Only the character classes follow the language: numbers in files and traces stay in the C form.
    auto select = [](std::initializer_list<const char*> names) {
        // Systems spell locale names differently, so the names are tried in turn until one is
        // accepted. If none is, the locale stays as it was but gLanguage still changes.
        for (const char* n : names)
            if (std::setlocale(LC_CTYPE, n)) return;
    };
    for (const char* p = text; p && *p; ++p) {
        if (*p == '1') {
            select({"German", "de_DE.ISO-8859-1", "de_DE.ISO8859-1", "de_DE"});
            gLanguage = 7;
        } else if (*p == '2') {
            select({"French", "fr_FR.ISO-8859-1", "fr_FR.ISO8859-1", "fr_FR"});
            gLanguage = 12;
        }
    }
}

// Success needs the create, the write and the close to succeed. A failed write abandons the file
// instead of closing it, and every failure ends in the report below.
bool WriteSettings() {
    char path[260];
    MakeSettingsPath("vk2.int", path);
    FileHandle f = CreateNewFile(path);  // says so in its own box when it cannot
    bool ok = f != nullptr;
    if (ok && !PlatWrite(f, &gSoundSettings, sizeof gSoundSettings)) {
        ok = false;
        PlatAbandon(f);
    } else if (ok) {
        ok = PlatClose(f);
    }
    if (ok) return true;
    std::string host = PlatResolvePath(path);
    // Copied before the stat call below, which could overwrite errno.
    std::string cause = std::strerror(errno);
    struct stat st;
    // A folder under the settings name, for instance, gives a clearer cause than the system's
    // error text.
    if (stat(host.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) cause = "something other than a file has that name";
    std::fprintf(stderr, "vornak: the settings were not saved to %s: %s\n", host.c_str(), cause.c_str());
    DebugLog("WriteSettings : could not write %s : %s \n", host.c_str(), cause.c_str());
    // Just a test of whether the file had been opened: if not, CreateNewFile has already shown a
    // box and a second one would repeat it.
    if (f) {
        std::string text = "unable to create " + std::string(path) + " \n" + cause;
        PlatMessageBox(text.c_str(), "ERROR", MB_OK);
    }
    return false;
}

// Can be called again after a full release: the flag and the nulled pointers make the display part
// and the scratch buffer do nothing the second time.
void ReleaseResources() {
    if (gDirectDraw) {
        // Held until the end of this block, so code that draws under the same lock cannot use a
        // surface while it is being released.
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
        // The windows hold pixel addresses inside the surfaces just released, so they are emptied
        // along with them.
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
    // Messages that look into the archive must be built before this point, as the MemberTrouble
    // calls in DoInit are.
    FFCloseArchive();
    FreeScenarioList();
}

static void EndInOrder(int line, const char* file, int code) {
    // Makes the call do nothing before the display exists and again once ReleaseResources has
    // cleared the flag, so a repeated end does not tear down twice.
    if (!gDirectDraw) return;
    // The steps below stop the worker thread, so a call made on that thread is handed to
    // EndFromWorker first.
    if (OnWorkerThread()) EndFromWorker(line, file, code);
    DebugLog("endgame called for %s at line %d \n", file ? file : "", line);
    // Saved first, while everything is still standing; a failure is reported but does not hold up
    // the end.
    WriteSettings();
    gAppActive.store(0);
    StopWorkerThread();
    FlushReplayBuffer();
    CloseNetworkSession();
    ShutdownSound();
    // Must come before ReleaseResources, which releases the display object.
    if (gDisplayMode) DdRestoreDisplayMode();
    gDisplayMode = false;
    ReleaseResources();
    PlatPostQuitMessage(0);
    PlatDestroyWindow();
    PlatExitProcess(code);
}
