// The standing surfaces, panes and sheets of start-up, the settings record, and the error exit.
#include "shell/Init.h"

#include <cstdio>
#include <cstdlib>

#include "platform/Platform.h"
#include "shell/Cursor.h"
#include "shell/Hooks.h"
#include "shell/Trace.h"
#include "platform/Banned.h"

// Defines the shared globals of the shell (surfaces, raster windows, the panes over them and the
// shape sheets) and two routines, one to release a sheet and one to end the process on an error.
// The panes point at their windows from static initialisation on, while surfaces and sheets start
// out null and empty.
SoundSettings gSoundSettings;
bool gDirectDraw = false;
DdSurface* gPrimarySurface = nullptr;
DdSurface* gBackSurface = nullptr;
DdSurface* gMapSurface = nullptr;
DdSurface* gCursorSaveSurface = nullptr;
DdSurface* gMouseSurface = nullptr;
DdSurface* gHelpSaveSurface = nullptr;
DdSurface* gHelpTextSurface = nullptr;

RasterWindow gMainBufferWindow;
RasterWindow gMapWindow;
RasterWindow gMouseWindow;
RasterWindow gHelpTextWindow;
RasterPane gScreenPane = {&gMainBufferWindow, 0, 0, 639, 479};
RasterPane gViewPane = {&gMainBufferWindow, 0, 0, 639, 479};
RasterPane gMapPane = {&gMapWindow, 0, 0, 1919, 1919};
RasterPane gMousePane = {&gMouseWindow, 0, 0, 89, 69};
RasterPane gHelpTextPane = {&gHelpTextWindow, 0, 0, 199, 59};

uint8_t* gShapeScratch = nullptr;

ShapeSheet gMouseShapes, gUnitFireShapes, gExplodeShapes, gHexShapes, gMainButtonShapes, gUnitInfoShapes,
    gPurchaseShapes, gFlagShapes, gTurnPlateShapes, gViewUnitShapes, gDossierShapes, gHotkeyShapes, gNewEquipShapes,
    gCareerShapes, gInspectShapes, gLoadSaveShapes, gForcesShapes, gScenarioShapes, gCampaignShapes, gMultiplayerShapes,
    gEditScenShapes, gTextBoxShapes;
ShapeSheet gUnitShapes[1001];
ShapeSheet gStartScreenShapes;
ShapeSheet gMapTileShapes;
ShapeSheet gBridgeShapes;

// The image must come from the malloc family. Pointer, count and size are reset together, so a
// second call only frees null, which does nothing.
void FreeSheet(ShapeSheet& sheet) {
    std::free(sheet.file);
    sheet = ShapeSheet{};
}

void ExitError(const char* message) {
    DebugLog("ExitError : %s\n", message ? message : "");
    std::fprintf(stderr, "vornak: ExitError : %s\n", message ? message : "");
    if (OnWorkerThread()) EndFromWorker(__LINE__, "Init", 1);
    gShellHooks.endInOrder(__LINE__, "Init", 1);
    // Reached only when the hook returns, so the process still ends with code 1.
    PlatExitProcess(1);
}
