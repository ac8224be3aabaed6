// The map view's speed: building the map picture from its tiles, and one full redraw of the view with 100 units
// on it beside a plain copy of the same number of bytes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Display.h"
#include "platform/Platform.h"
#include "platform/Window.h"
#include "shell/Draw.h"
#include "shell/Gamefile.h"
#include "shell/Init.h"
#include "shell/Loop.h"
#include "shell/Shape.h"
#include "view/MapView.h"
#include "view/Object.h"
#include "world/Hex.h"
#include "world/Map.h"

namespace {
constexpr int kViewBytes = 640 * 480;

std::vector<uint8_t> Tile(int mapX, int mapY) {
    std::vector<uint8_t> px(640 * 480);
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++) {
            // Fields of a few colours with some grain, as terrain art runs.
            const int gx = mapX + x, gy = mapY + y;
            px[size_t(y) * 640 + x] = uint8_t(20 + ((gx / 45 + gy / 50) % 6) * 16 + ((gx * 7 + gy * 3) % 17 == 0));
        }
    return BuildShapeFile({EncodeShapeBlock(px.data(), 640, 480, 640, 255, 0, 0)});
}

// One headless display with the map image, a map folder of 3 x 4 tiles, and the view's routines installed.
struct Scene {
    std::string folder;
    std::vector<uint8_t> sprite;
    bool ok = false;
    int mapNumber = 1;
    Scene() {
        PlatOptions o;
        o.video = "null:hold";
        if (!PlatStartup(o) || !PlatCreateWindow("bench", [](uint32_t, uint32_t, int32_t) -> int32_t { return 0; }))
            return;
        if (DdCreate() != DD_OK || DdCreatePrimary(&gPrimarySurface) != DD_OK ||
            DdGetAttachedBack(gPrimarySurface, &gBackSurface) != DD_OK ||
            DdCreateOffscreen(1920, 1920, &gMapSurface) != DD_OK)
            return;
        gDirectDraw = true;
        uint8_t* pixels = nullptr;
        int32_t pitch = 0, height = 0;
        DdLock(gMapSurface, &pixels, &pitch, &height);
        DdUnlock(gMapSurface);
        gMapWindow = RasterWindow{pixels, pitch - 1, height - 1, 0, 0};
        gMapPane = {&gMapWindow, 0, 0, 1919, 1919};
        char templ[] = "/tmp/vkbench-XXXXXX";
        folder = std::string(mkdtemp(templ)) + "/";
        for (int r = 0; r < 4; r++)
            for (int c = 0; c < 3; c++) {
                char name[32];
                GetMapTileName(1, c, r, name, sizeof name);
                const std::vector<uint8_t> t = Tile(c * 640, r * 480);
                std::ofstream(folder + name, std::ios::binary)
                    .write(reinterpret_cast<const char*>(t.data()), std::streamsize(t.size()));
            }
        std::snprintf(gMapFolder, sizeof gMapFolder, "%s", folder.c_str());
        // The data set's steppe map (3 x 4 textured tiles) when it has been built.
        if (std::filesystem::exists(VK_GAME_DIR "map/map0400.shp")) {
            std::snprintf(gMapFolder, sizeof gMapFolder, "%s", VK_GAME_DIR "map/");
            mapNumber = 4;
        }
        HookUpView();
        InitPool(kPoolBytes);
        ClearMapObjects();
        ClearActiveObjectList();
        gViewRect = {0, 0, 639, 479};
        gViewPane = {&gMainBufferWindow, 0, 0, 639, 479};
        // A unit-sized sprite with a transparent surround, as the unit icons are drawn.
        std::vector<uint8_t> px(60 * 50, 255);
        for (int y = 8; y < 42; y++)
            for (int x = 6 + (y % 3); x < 54 - (y % 5); x++) px[size_t(y) * 60 + x] = uint8_t(100 + (x + y) % 9);
        sprite = BuildShapeFile({EncodeShapeBlock(px.data(), 60, 50, 60, 255, 30, 25)});
        ok = LoadMapImage(mapNumber);
    }
    ~Scene() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};
Scene& GetScene() {
    static Scene scene;
    return scene;
}

void BM_BuildMapImageFromTiles(benchmark::State& state) {
    Scene& s = GetScene();
    if (!s.ok) return state.SkipWithError("no headless display");
    for (auto _ : state) benchmark::DoNotOptimize(LoadMapImage(s.mapNumber));
    state.SetBytesProcessed(int64_t(state.iterations()) * 1920 * 1920);
}
BENCHMARK(BM_BuildMapImageFromTiles)->Unit(benchmark::kMillisecond);

// 100 units crowded into the view, their backgrounds saved and their sprites drawn into the picture.
std::vector<int> PlaceUnits(const Scene& s) {
    ClearMapObjects();
    std::vector<int> objects;
    for (int i = 0; i < 100; i++) {
        const int o = AllocMapObject(60, 50);
        int cx = 0, cy = 0;
        GetHexCenter(i % 14, i / 14, &cx, &cy);  // a crowded view: 14 x 8 hexes fill 640 x 400
        gMapObjects[o].centreX = int16_t(cx), gMapObjects[o].centreY = int16_t(cy);
        objects.push_back(o);
    }
    SaveAllObjectBackgrounds();
    for (int o : objects) DrawShape(&gMapPane, s.sprite.data(), 0, gMapObjects[o].centreX, gMapObjects[o].centreY);
    return objects;
}

// The view redrawn with its 100 standing units: they are in the picture, so the map window copy shows them.
void BM_RedrawMapViewWith100Units(benchmark::State& state) {
    Scene& s = GetScene();
    if (!s.ok) return state.SkipWithError("no headless display");
    const std::vector<int> objects = PlaceUnits(s);
    for (auto _ : state) {
        RedrawMapView();
        ClearDirtyRects();
    }
    RestoreAllObjectBackgrounds();
    for (int o : objects) FreeMapObject(o);
    state.SetBytesProcessed(int64_t(state.iterations()) * kViewBytes);
}
BENCHMARK(BM_RedrawMapViewWith100Units)->Unit(benchmark::kMicrosecond);

// Everything on the view changed: the sprites leave the picture, their backgrounds are saved again, the 100
// sprites are drawn back into the picture and the view is redrawn.
void BM_RedrawObjectsAndMapViewWith100Units(benchmark::State& state) {
    Scene& s = GetScene();
    if (!s.ok) return state.SkipWithError("no headless display");
    const std::vector<int> objects = PlaceUnits(s);
    for (auto _ : state) {
        RestoreAllObjectBackgrounds();
        SaveAllObjectBackgrounds();
        for (int o : objects) DrawShape(&gMapPane, s.sprite.data(), 0, gMapObjects[o].centreX, gMapObjects[o].centreY);
        RedrawMapView();
        ClearDirtyRects();
    }
    RestoreAllObjectBackgrounds();
    for (int o : objects) FreeMapObject(o);
    state.SetBytesProcessed(int64_t(state.iterations()) * kViewBytes);
}
BENCHMARK(BM_RedrawObjectsAndMapViewWith100Units)->Unit(benchmark::kMicrosecond);

// The yardstick: the viewport's bytes copied once.
void BM_PlainCopyOfTheViewBytes(benchmark::State& state) {
    std::vector<uint8_t> from(kViewBytes, 7), to(kViewBytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), kViewBytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kViewBytes);
}
BENCHMARK(BM_PlainCopyOfTheViewBytes)->Unit(benchmark::kMicrosecond);
}  // namespace
