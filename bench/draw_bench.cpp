// Drawing speed: a full 640 x 480 screen of shapes and text beside a plain copy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "shell/Fastfile.h"
#include "shell/Font.h"
#include "shell/Gamefile.h"
#include "shell/Raster.h"
#include "shell/Shape.h"

namespace {
// Times shape and glyph drawing into a 640 x 480 byte buffer in memory, with memcpy of the same
// size as the yardstick. The artwork is read from the archive once, on the first GetData call, and
// shared by the three drawing benchmarks, which skip themselves if it did not load. Each of them
// draws into its own Screen. Every pass counts as one screen of bytes, however often pixels are
// drawn over, so the rates compare directly.
constexpr int kScreenBytes = 640 * 480;

struct Data {
    std::vector<uint8_t> background, buttons, flags, font;
    bool ok = false;
    Data() {
        // Returning here leaves ok false, which is how the benchmarks learn that there is nothing
        // to draw.
        if (!FFOpenArchive(VK_GAME_DIR "vornak2.dat", 10)) return;
        background = Load("purchase.shp");
        buttons = Load("mainbutn.shp");
        flags = Load("flags1.shp");
        font = Load("fontvk.dat");
        FFCloseArchive();
        ok = !background.empty() && !buttons.empty() && !flags.empty() &&
             CheckFontImage(font.data(), int32_t(font.size()));
    }
    // Copies the member into a vector and frees the loader's buffer, so the data outlives the
    // archive. A member that cannot be loaded comes back empty.
    static std::vector<uint8_t> Load(const char* name) {
        int32_t size = 0;
        uint8_t* p = LoadArchiveMember(name, &size, nullptr);
        if (!p) return {};
        std::vector<uint8_t> out(p, p + size);
        std::free(p);
        return out;
    }
};
const Data& GetData() {
    // Built on the first call, which each benchmark makes before its loop, so loading is never
    // timed.
    static Data data;
    return data;
}

struct Screen {
    // The member order matters: window takes the address of px's data and pane that of window. A
    // copied Screen would still point into the original.
    std::vector<uint8_t> px = std::vector<uint8_t>(kScreenBytes, 0);
    RasterWindow window{px.data(), 639, 479, 0, 0};
    RasterPane pane{&window, 0, 0, 639, 479};
};

void BM_CopyScreen(benchmark::State& state) {
    std::vector<uint8_t> from(kScreenBytes, 7), to(kScreenBytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), kScreenBytes);
        benchmark::DoNotOptimize(to.data());
        // Makes the compiler treat the copied bytes as read, so it cannot drop the memcpy.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kScreenBytes);
}

// A full-screen background, a grid of 23 x 23 buttons and flags over it.
void BM_DrawScreenOfShapes(benchmark::State& state) {
    const Data& d = GetData();
    if (!d.ok) {
        state.SkipWithError("no data set");
        return;
    }
    Screen s;
    for (auto _ : state) {
        DrawShape(&s.pane, d.background.data(), 0, 0, 0);
        // 17 rows of 25 buttons, each wholly on the screen. The shape number runs from 22 to 91; x
        // 50, y 40 gives 22 + 42 = 64.
        for (int y = 40; y + 23 < 480; y += 25)
            for (int x = 0; x + 23 < 640; x += 25) DrawShape(&s.pane, d.buttons.data(), 22 + (x / 25 + y) % 70, x, y);
        for (int c = 0; c < 26; ++c) DrawShape(&s.pane, d.flags.data(), c, 50 + 21 * c, 10);
        benchmark::DoNotOptimize(s.px.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kScreenBytes);
}

// A full screen of text: 48 lines of about 100 characters in the game font.
void BM_DrawScreenOfText(benchmark::State& state) {
    const Data& d = GetData();
    if (!d.ok) {
        state.SkipWithError("no data set");
        return;
    }
    Screen s;
    uint8_t map[256];
    std::memset(map, 255, sizeof map);
    map[0] = 227;
    // The literal is split after each hex escape because the next letter, c, is itself a hex digit
    // and would be read as part of the escape.
    const char* line =
        "Reinforcements have arrived. N\xE4"
        "chste Einheit. Victoire \xE9"
        "clatante. 0123456789 [12] 45%";
    for (auto _ : state) {
        for (int y = 0; y < 480; y += 10) {
            int x = 0;
            // DrawGlyph's result moves x on, and the line ends at the text's end or the right
            // edge. The uint8_t cast keeps \xE4 at 228 where char is signed.
            for (const char* p = line; *p && x < 640; ++p)
                x += DrawGlyph(&s.pane, x, y, d.font.data(), uint8_t(*p), map);
        }
        benchmark::DoNotOptimize(s.px.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kScreenBytes);
}

// Mirrored unit-sized sprites covering the screen, as the map draws facing units.
void BM_DrawScreenOfMirroredShapes(benchmark::State& state) {
    const Data& d = GetData();
    if (!d.ok) {
        state.SkipWithError("no data set");
        return;
    }
    Screen s;
    // Allocated once outside the loop, so the timing holds no allocation.
    std::vector<uint8_t> scratch(kShapeScratchBytes);
    for (auto _ : state) {
        // 20 rows of 26 sprites. The last column passes x 649, beyond the pane's right edge at
        // 639, so this also exercises drawing across the border.
        for (int y = 0; y < 480; y += 25)
            for (int x = 0; x < 640; x += 25)
                DrawShapeTransformed(&s.pane, d.buttons.data(), 22 + (x / 25) % 70, x + 24, y, scratch.data(), 0,
                                     -0x10000, 0x10000, 0);
        benchmark::DoNotOptimize(s.px.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kScreenBytes);
}
}  // namespace

BENCHMARK(BM_CopyScreen);
BENCHMARK(BM_DrawScreenOfShapes);
BENCHMARK(BM_DrawScreenOfText);
BENCHMARK(BM_DrawScreenOfMirroredShapes);
