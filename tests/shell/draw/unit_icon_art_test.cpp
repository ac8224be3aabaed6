// The unit icon sheets of the data set: nine turned facings per icon, each a silhouette with the terrain showing
// round it, in colours that hex shading keeps in their ramps. With VK_ICON_CONTACT set to a folder, contact sheets of
// every icon over terrain and a list button are written there as PPM pictures for looking at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "DrawFixture.h"
#include "shell/Fastfile.h"
#include "shell/Gamefile.h"
#include "shell/Palette.h"
#include "shell/Raster.h"

namespace {
constexpr int kW = 60, kH = 50;

std::vector<uint8_t> Member(const std::string& name) {
    int32_t size = 0;
    uint8_t* data = LoadArchiveMember(name.c_str(), &size, nullptr);
    if (!data) return {};
    std::vector<uint8_t> out(data, data + size);
    std::free(data);
    return out;
}

// A frame drawn over a plain field of `ground`.
std::vector<uint8_t> Drawn(const std::vector<uint8_t>& file, int frame, uint8_t ground) {
    std::vector<uint8_t> px(size_t(kW) * kH, ground);
    RasterWindow window{px.data(), kW - 1, kH - 1, 0, 0};
    RasterPane pane{&window, 0, 0, kW - 1, kH - 1};
    DrawShape(&pane, file.data(), frame, 0, 0);
    return px;
}

// Icon names of the equipment table and the fallbacks, with the class each is drawn for.
std::map<std::string, std::string> IconNames() {
    std::ifstream in(std::string(VK_SOURCE_DIR) + "data/equipment.tsv");
    std::map<std::string, std::string> icons;
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> cols;
        for (size_t at = 0;;) {
            const size_t tab = line.find('\t', at);
            cols.push_back(line.substr(at, tab == std::string::npos ? tab : tab - at));
            if (tab == std::string::npos) break;
            at = tab + 1;
        }
        if (cols.size() < 5) continue;
        std::string icon = cols[2];
        for (char& ch : icon) ch = char(std::tolower(static_cast<unsigned char>(ch)));
        if (!icon.empty() && icon.size() <= 5) icons.emplace(icon, cols[4]);
    }
    for (auto [icon, cls] : {std::pair{"tbd", "tk"}, {"i30", "inf"}, {"gp20", "zftr"}, {"gen20", "sdd"}, {"bridg", ""}})
        icons.emplace(icon, cls);
    return icons;
}

// Contact sheets of every icon in all facings over terrain and a list button's face, to look at.
void WriteContactSheets(const char* folder) {
    DdPaletteEntry pal[256];
    BuildDesignedPalette(pal);
    std::vector<std::string> icons;
    for (const auto& entry : IconNames()) icons.push_back(entry.first);
    const int perPage = 20, cellW = 62, cellH = 52, cols = 11;
    const uint8_t grounds[] = {35, 38, 51, 84, 146, 131};  // fields, grass, wood, earth, sand, sea
    for (size_t page = 0; page * perPage < icons.size(); ++page) {
        const int rows = int(std::min(icons.size() - page * perPage, size_t(perPage)));
        const int W = cols * cellW, H = rows * cellH;
        std::vector<uint8_t> px(size_t(W) * H, 12);
        for (int r = 0; r < rows; ++r) {
            const std::string& icon = icons[page * perPage + size_t(r)];
            const std::vector<uint8_t> file = Member(icon + ".shp");
            for (int c = 0; c < cols; ++c) {
                const int frame = c < 9 ? c : 4;
                // Terrain with a little grain, or a list button's steel face.
                const uint8_t g = c < 9 ? grounds[(r + c / 3) % 6] : uint8_t(c == 9 ? 213 : 216);
                std::vector<uint8_t> cell(size_t(kW) * kH);
                for (int i = 0; i < kW * kH; ++i)
                    cell[size_t(i)] = uint8_t(g + (c < 9 && ((i * 7 + i / kW * 13) % 11 == 0) ? 1 : 0));
                RasterWindow window{cell.data(), kW - 1, kH - 1, 0, 0};
                RasterPane pane{&window, 0, 0, kW - 1, kH - 1};
                if (!file.empty()) DrawShape(&pane, file.data(), frame, 0, 0);
                for (int y = 0; y < kH; ++y)
                    for (int x = 0; x < kW; ++x)
                        px[size_t(r * cellH + 1 + y) * W + c * cellW + 1 + x] = cell[size_t(y) * kW + x];
            }
        }
        char name[64];
        std::snprintf(name, sizeof name, "/icons%02d.ppm", int(page));
        std::ofstream out(std::string(folder) + name, std::ios::binary);
        out << "P6\n" << W << " " << H << "\n255\n";
        for (uint8_t i : px) out.put(char(pal[i].red)).put(char(pal[i].green)).put(char(pal[i].blue));
    }
    std::ofstream list(std::string(folder) + "/icons.txt");
    for (const std::string& icon : icons) list << icon << "\n";
}

struct IconArchive : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(FFOpenArchive(VK_GAME_DIR "vornak2.dat", 10)); }
    void TearDown() override { FFCloseArchive(); }
};
}  // namespace

TEST_F(IconArchive, EveryIconIsNineTurnedSilhouettesOnATransparentGround) {
    const std::map<std::string, std::string> icons = IconNames();
    ASSERT_GT(icons.size(), 200u);
    uint8_t shade[256];
    BuildShadeRemap(shade);
    for (const auto& [icon, cls] : icons) {
        const std::vector<uint8_t> file = Member(icon + ".shp");
        ASSERT_FALSE(file.empty()) << icon;
        ASSERT_EQ(GetShapeCount(file.data(), int32_t(file.size())), 9u) << icon;
        std::vector<std::vector<uint8_t>> masks;
        int box[9][4];
        for (int f = 0; f < 9; ++f) {
            EXPECT_EQ(GetShapeSize(file.data(), f), (uint32_t(kW) << 16) | kH) << icon << " " << f;
            EXPECT_EQ(GetShapeCorner(file.data(), f), 0u) << icon << " " << f;
            // A pixel is transparent when it keeps whatever lay under it.
            const std::vector<uint8_t> a = Drawn(file, f, 0), b = Drawn(file, f, 254);
            std::vector<uint8_t> mask(a.size());
            int opaque = 0, x0 = kW, y0 = kH, x1 = -1, y1 = -1;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    const size_t i = size_t(y) * kW + x;
                    if (a[i] == 0 && b[i] == 254) continue;
                    ASSERT_EQ(a[i], b[i]) << icon << " " << f;
                    ASSERT_NE(a[i], 255) << icon << " " << f << ": the transparent key drawn as a colour";
                    // A shaded hex darkens its colours two steps along their ramp, never round to its light end.
                    ASSERT_TRUE(shade[a[i]] == a[i] || shade[a[i]] == a[i] + 2) << icon << " " << f << " " << int(a[i]);
                    mask[i] = a[i];
                    opaque++;
                    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
                }
            for (size_t corner : {size_t(0), size_t(kW - 1), size_t(kW) * (kH - 1), size_t(kW) * kH - 1})
                EXPECT_EQ(mask[corner], 0) << icon << " " << f << ": corner not transparent";
            EXPECT_GE(opaque, 150) << icon << " " << f;
            EXPECT_LE(opaque, kW * kH / 2) << icon << " " << f;
            box[f][0] = x0, box[f][1] = y0, box[f][2] = x1, box[f][3] = y1;
            for (const std::vector<uint8_t>& other : masks) EXPECT_NE(other, mask) << icon << " " << f;
            masks.push_back(mask);
        }
        // Turned, not shifted: the quarter turn from south to east swaps the silhouette's width and height.
        // Foot soldiers stand upright and are seen from the front, the side or the back instead.
        if (cls == "inf" || icon == "wz35" || icon == "dsk") continue;
        const int w0 = box[0][2] - box[0][0], h0 = box[0][3] - box[0][1];
        const int w4 = box[4][2] - box[4][0], h4 = box[4][3] - box[4][1];
        EXPECT_NEAR(w4, h0, 3) << icon;
        EXPECT_NEAR(h4, w0, 3) << icon;
    }
    if (const char* folder = std::getenv("VK_ICON_CONTACT")) WriteContactSheets(folder);
}
