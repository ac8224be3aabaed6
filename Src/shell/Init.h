// The standing surfaces, panes and sheets that start-up makes, the settings record, and the error exit.
#pragma once

#include <cstdint>

#include "platform/Display.h"
#include "shell/Raster.h"
#include "shell/Shape.h"

#pragma pack(push, 1)
struct SoundSettings {
    int16_t musicPercent;
    int16_t effectsPercent;
    int16_t musicVolume;
    int16_t effectsVolume;
    uint8_t musicOn;
    uint8_t effectsOn;
    uint8_t reserved[30];
};
#pragma pack(pop)
static_assert(sizeof(SoundSettings) == 40);

extern SoundSettings gSoundSettings;
extern bool gDirectDraw;  // the display is up
extern DdSurface* gPrimarySurface;
extern DdSurface* gBackSurface;
extern DdSurface* gMapSurface;
extern DdSurface* gCursorSaveSurface;
extern DdSurface* gMouseSurface;
extern DdSurface* gHelpSaveSurface;
extern DdSurface* gHelpTextSurface;

extern RasterWindow gMainBufferWindow;
extern RasterWindow gMapWindow;
extern RasterWindow gMouseWindow;
extern RasterWindow gHelpTextWindow;
extern RasterPane gScreenPane;
extern RasterPane gViewPane;
extern RasterPane gMapPane;
extern RasterPane gMousePane;
extern RasterPane gHelpTextPane;

extern uint8_t* gShapeScratch;

// The 22 named sheets of start-up, in load order (the unit icons are separate).
extern ShapeSheet gMouseShapes, gUnitFireShapes, gExplodeShapes, gHexShapes, gMainButtonShapes, gUnitInfoShapes,
    gPurchaseShapes, gFlagShapes, gTurnPlateShapes, gViewUnitShapes, gDossierShapes, gHotkeyShapes, gNewEquipShapes,
    gCareerShapes, gInspectShapes, gLoadSaveShapes, gForcesShapes, gScenarioShapes, gCampaignShapes, gMultiplayerShapes,
    gEditScenShapes, gTextBoxShapes;
extern ShapeSheet gUnitShapes[1001];
// Sheets other modules load and FreeShapes releases with the rest.
extern ShapeSheet gStartScreenShapes;
extern ShapeSheet gMapTileShapes;
extern ShapeSheet gBridgeShapes;

[[noreturn]] void ExitError(const char* message);
void FreeSheet(ShapeSheet& sheet);

#define VK_FILE_NAME (__builtin_strrchr(__FILE__, '/') ? __builtin_strrchr(__FILE__, '/') + 1 : __FILE__)
