// A headless screen with the map image locked, a map folder of generated tiles, and the view's hooks installed.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "shell/Gamefile.h"
#include "shell/draw/DrawFixture.h"
#include "view/MapView.h"
#include "view/Object.h"
#include "world/Map.h"
#include "world/Unit.h"

// A tile of terrain-like texture: every pixel depends on its map position, so a shifted or stale copy shows.
inline std::vector<uint8_t> TexturedTile(int mapX, int mapY, int w, int h) {
    std::vector<uint8_t> px(size_t(w) * h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const uint32_t gx = uint32_t(mapX + x), gy = uint32_t(mapY + y);
            // Unsigned arithmetic wraps, so large coordinates are fine. The map view tests repeat
            // this formula to predict pixels, so a change here must be made there too.
            uint32_t v = gx * 73856093u ^ gy * 19349663u;
            v ^= v >> 13;
            // The range is 16 to 215, so the low values the tests use as background fill, such as
            // 3, cannot be mistaken for terrain.
            px[size_t(y) * w + x] = uint8_t(16 + (v % 200));  // never the transparent 255
        }
    return BuildShapeFile({EncodeShapeBlock(px.data(), w, h, w, 255, 0, 0)});
}

struct MapScreen : DrawScreen {
    TempDir dir;
    char savedMapFolder[260] = {};
    void SetUp() override {
        DrawScreen::SetUp();
        uint8_t* pixels = nullptr;
        int32_t pitch = 0, height = 0;
        ASSERT_EQ(DdLock(gMapSurface, &pixels, &pitch, &height), DD_OK);
        DdUnlock(gMapSurface);
        // The right and bottom edges are inclusive: a pitch of 1920 gives 1919. The pointer is
        // kept after the unlock, and tests read and write the picture through it.
        gMapWindow = RasterWindow{pixels, pitch - 1, height - 1, 0, 0};
        gMapPane = {&gMapWindow, 0, 0, 1919, 1919};
        ASSERT_EQ(DdLock(gBackSurface, &pixels, &pitch, &height), DD_OK);
        DdUnlock(gBackSurface);
        gMainBufferWindow = RasterWindow{pixels, pitch - 1, height - 1, 0, 0};
        // Copies the whole array, so the saved buffer must be at least as large as gMapFolder.
        std::memcpy(savedMapFolder, gMapFolder, sizeof gMapFolder);
        std::snprintf(gMapFolder, sizeof gMapFolder, "%s", dir.path.c_str());
        HookUpView();
        FreePool();
        ASSERT_TRUE(InitPool(kPoolBytes));
        ClearMapObjects();
        ClearActiveObjectList();
        std::memset(gUnitTable, 0, sizeof gUnitTable);
        gMapScrollX = gMapScrollY = 0;
        gViewRect = {0, 0, 639, 479};
        gViewPane = {&gMainBufferWindow, 0, 0, 639, 479};
        gStrategicMap = 0;
    }
    void TearDown() override {
        ClearMapObjects();
        FreePool();
        ResetWorldHooks();
        std::memcpy(gMapFolder, savedMapFolder, sizeof gMapFolder);
        // Cleared before the base teardown so that no window still points at a surface's pixels.
        gMapWindow = RasterWindow{};
        gMainBufferWindow = RasterWindow{};
        DrawScreen::TearDown();
    }
    // Writes the tiles of a map: columns x rows of w x h textured pictures.
    void WriteTiles(int map, int columns, int rows, int w = 640, int h = 480) {
        for (int r = 0; r < rows; r++)
            for (int c = 0; c < columns; c++) {
                char name[32];
                // A failed assertion leaves only this helper; the calling test carries on.
                ASSERT_TRUE(GetMapTileName(map, c, r, name, sizeof name));
                // The origin moves by whole 640 x 480 cells whatever the tile's size. With w =
                // 700, column 0 also covers x = 640 to 699, with the same texture column 1 starts
                // with.
                const std::vector<uint8_t> tile = TexturedTile(c * 640, r * 480, w, h);
                // The temporary stream closes at the end of the statement, so the tile is on disk
                // before a test loads it.
                std::ofstream(dir / name, std::ios::binary)
                    .write(reinterpret_cast<const char*>(tile.data()), std::streamsize(tile.size()));
            }
    }
    static std::vector<uint8_t> MapImage() {
        // A copy, so a test can compare the picture before and after a load.
        return std::vector<uint8_t>(gMapWindow.pixels, gMapWindow.pixels + size_t(1920) * 1920);
    }
    // Unchecked: x and y must be 0 to 1919, and the row stride is taken as 1920.
    static uint8_t MapAt(int x, int y) { return gMapWindow.pixels[size_t(y) * 1920 + x]; }
};
