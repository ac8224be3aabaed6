// Seeds for the start-up and archive targets, written by the game's own writers: small sheets, a font, a
// palette, texts, and archives of a few members; and the members of a built data set, each tagged for the
// start-up target.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "StartFuzz.h"
#include "platform/Files.h"
#include "shell/Fastfile.h"

namespace startfuzz {

using Bytes = std::vector<uint8_t>;

inline Bytes Tagged(uint8_t kind, const Bytes& file) {
    Bytes out{kind};
    out.insert(out.end(), file.begin(), file.end());
    return out;
}

// A small sheet: a solid block, a block with a hole (skips), a run-and-literal stripe, a shared frame and an
// empty one.
inline Bytes SmallSheet() {
    std::vector<uint8_t> hole(12 * 9, 40);
    for (int y = 3; y < 6; ++y)
        for (int x = 4; x < 8; ++x) hole[size_t(y) * 12 + x] = 255;
    std::vector<uint8_t> stripe(30 * 4);
    for (size_t i = 0; i < stripe.size(); ++i) stripe[i] = uint8_t(i % 30 < 10 ? 9 : i % 5 + 100);
    std::vector<uint8_t> solid(16 * 16, 200);
    const Bytes a = EncodeShapeBlock(solid.data(), 16, 16, 16, 255, 8, 15);
    return BuildShapeFile({a, EncodeShapeBlock(hole.data(), 12, 9, 12, 255, -3, 4),
                           EncodeShapeBlock(stripe.data(), 30, 4, 30, 255, 0, 0), a,
                           EncodeShapeBlock(solid.data(), 0, 0, 16, 255, 0, 0)});
}

inline Bytes SmallFont() {
    std::vector<FontGlyph> glyphs(256);
    for (int c = 0x20; c < 0x80; ++c) {
        glyphs[c].width = c == ' ' ? 3 : 4 + c % 3;
        glyphs[c].pixels.assign(size_t(glyphs[c].width) * 7, 1);
        for (size_t i = 0; i < glyphs[c].pixels.size(); i += 3) glyphs[c].pixels[i] = 0;
    }
    return EncodeFontFile(7, glyphs);
}

inline Bytes DesignedPaletteFile() {
    DdPaletteEntry p[256];
    BuildDesignedPalette(p);
    return EncodePaletteFile(p);
}

inline Bytes TextOf(const char* s) { return Bytes(s, s + std::strlen(s)); }

inline std::vector<Bytes> StartSeeds() {
    return {Tagged(SHEET, SmallSheet()), Tagged(FONT, SmallFont()), Tagged(PALETTE, DesignedPaletteFile()),
            Tagged(TEXT, TextOf("Move\nAttack\r\nEnd turn\n\n\xC4pfel und Birnen\nFREE\n")),
            Tagged(TEXT, TextOf("One line without an end"))};
}

// Archives of a few members under the names the archive target reads.
inline std::vector<Bytes> ArchiveSeeds() {
    std::vector<Bytes> out;
    const std::vector<std::map<std::string, Bytes>> sets = {
        {{"a", TextOf("A")}},
        {{"mouse.shp", SmallSheet()}, {"game.pal", DesignedPaletteFile()}},
        {{"fontvk.dat", SmallFont()},
         {"textbox.shp", SmallSheet()},
         {"a", TextOf("some bytes")},
         {"zz.txt", TextOf("")}},
    };
    for (const auto& members : sets) {
        Bytes image;
        if (BuildArchiveImage(members, image)) out.push_back(image);
    }
    return out;
}

// The members of a built data set's archive and its text files, tagged, each no longer than maxLen.
inline std::vector<Bytes> DataSetSeeds(const std::string& gameDir, size_t maxLen) {
    std::vector<Bytes> out;
    auto add = [&](uint8_t kind, const uint8_t* p, size_t n) {
        if (n + 1 <= maxLen) out.push_back(Tagged(kind, Bytes(p, p + n)));
    };
    Bytes archive;
    if (PlatReadWholeFile(gameDir + "/vornak2.dat", archive) && archive.size() >= 4) {
        uint32_t n;
        std::memcpy(&n, archive.data(), 4);
        if (n >= 1 && n <= (archive.size() - 4) / sizeof(FFDirEntry)) {
            std::vector<FFDirEntry> dir(n);
            std::memcpy(dir.data(), archive.data() + 4, n * sizeof(FFDirEntry));
            for (uint32_t i = 0; i + 1 < n; ++i) {
                const uint32_t from = dir[i].offset, to = dir[i + 1].offset;
                if (from > to || to > archive.size()) break;
                char name[14] = {};
                std::memcpy(name, dir[i].name, 13);
                const std::string s = name;
                const uint8_t kind = s.ends_with(".shp")     ? SHEET
                                     : s.ends_with(".pal")   ? PALETTE
                                     : s.starts_with("font") ? FONT
                                                             : TEXT;
                add(kind, archive.data() + from, to - from);
            }
        }
    }
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(gameDir, ec)) {
        const std::string ext = e.path().extension().string();
        if (ext != ".txt" && ext != ".deu" && ext != ".fra") continue;
        Bytes text;
        if (PlatReadWholeFile(e.path().string(), text)) add(TEXT, text.data(), text.size());
    }
    return out;
}

}  // namespace startfuzz
