// The picture kit: panels, bevels, buttons, frames, emblems and flags drawn in the game palette, so every
// sheet of the data set shares one look.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

// Palette roles of the kit.
enum : uint8_t {
    CLEAR = 255,
    BLACK = 0,
    WHITE = 1,
    INK = 14,    // near black
    FACE = 213,  // steel face
    FACE_LIGHT = 209,
    FACE_DARK = 220,
    FACE_DEEP = 222,
    FACE_PRESSED = 216,
    FACE_OFF = 211,
    CREAM = 227,
    GOLD = 232,
    SHADOW = 15,
    YELLOW = 110,
    AMBER = 104,
    RED = 121,
    DARK_RED = 116,
    BLUE = 199,
    LIGHT_BLUE = 194,
    GREEN = 38,
    DARK_GREEN = 52,
    KHAKI = 20,
    OLIVE = 26,
    LEATHER = 243,
    GREY = 7,
    DIM = 9,
};

struct Pic {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    int hotX = 0, hotY = 0;  // where the frame's hot spot lies in the picture
    Pic() = default;
    Pic(int width, int height, uint8_t fill = CLEAR);
    void Set(int x, int y, uint8_t c);
    uint8_t Get(int x, int y) const;
    void Fill(int x0, int y0, int x1, int y1, uint8_t c);  // inclusive, clipped
    void Box(int x0, int y0, int x1, int y1, uint8_t c);
    void Bevel(int x0, int y0, int x1, int y1, uint8_t light, uint8_t dark, int width = 1);
    void Line(int x0, int y0, int x1, int y1, uint8_t c);
    void Disc(int cx, int cy, int r, uint8_t c);
    void Ring(int cx, int cy, int r, uint8_t c);
    void Polygon(const std::vector<std::pair<int, int>>& points, uint8_t c);
    // Text in the game font; returns the width.
    int Text(int x, int y, const std::string& s, uint8_t ink, int shadow = SHADOW);
    void TextCentred(int cx, int y, const std::string& s, uint8_t ink, int shadow = SHADOW);
    void Blit(const Pic& p, int x, int y);  // CLEAR pixels of p leave this one
    std::vector<uint8_t> Frame() const;     // one shape frame (CLEAR becomes skips)
};
int TextWidth(const std::string& s);

// A bevelled steel panel; `inset` draws a sunken well inside the rim.
Pic Panel(int w, int h, bool rivets = true);
void Well(Pic& p, int x0, int y0, int x1, int y1, uint8_t fill = FACE_DEEP);

// The screens' steel and gilt tones (the map screen's frame and the sheets drawn to match it).
constexpr uint8_t OUTLINE = 14;
constexpr uint8_t STEEL_HI = 208;
constexpr uint8_t STEEL_LIGHT = 210;
constexpr uint8_t STEEL = 213;
constexpr uint8_t STEEL_MID = 215;
constexpr uint8_t STEEL_LOW = 217;
constexpr uint8_t STEEL_DARK = 219;
constexpr uint8_t STEEL_DEEP = 221;
constexpr uint8_t STEEL_BLACK = 223;
constexpr uint8_t GOLD_LIGHT = 229;
constexpr uint8_t GOLD_MID = 231;
constexpr uint8_t GOLD_DARK = 235;
// A repeatable noise of a point and a seed, for textures that look the same in every build.
uint32_t ArtHash(uint32_t x, uint32_t y, uint32_t seed);
// Brushed steel: fine horizontal streaks one tone either side of the base.
void Brushed(Pic& p, int x0, int y0, int x1, int y1, uint8_t base, uint32_t seed);
// The steel screens' small parts: a one-pixel raised bevel, the recess a button sits in, a flat dark well for
// text, a thin gilt frame, a rivet, a star with its shadow, and a plate riveted at its corners.
void SteelRaised(Pic& p, int x0, int y0, int x1, int y1);
void SteelSeat(Pic& p, int x0, int y0, int x1, int y1);
void SteelTextWell(Pic& p, int x0, int y0, int x1, int y1);
void GiltFrame(Pic& p, int x0, int y0, int x1, int y1);
void SteelRivet(Pic& p, int x, int y);
void ShadowStar(Pic& p, int cx, int cy, int r, uint8_t face, uint8_t dark);
void RivetedPlate(Pic& p, int x0, int y0, int x1, int y1, uint32_t seed);
// The scenario and campaign selections' common ground: the steel, the head band, the description pane with its
// scroll column and the riveted plate whose seat (370,56)-(615,222) the screen's map fills.
Pic SelectionScreen(uint32_t steelSeed, uint32_t plateSeed);
// A full-screen background with a title bar.
Pic Screen(const std::string& title, uint8_t tint = FACE);

enum class Look { Normal, Pressed, Disabled };
enum class Icon {
    None,
    Up,
    Down,
    Left,
    Right,
    Check,
    Cross,
    Plus,
    Minus,
    Dot,
    Star,
    Disk,
    Folder,
    Door,
    Eye,
    Map,
    Flag,
    Question,
    Info,
    Sound,
    Note,
    Chat,
    Grid,
    Truck,
    Tank,
    Gun,
    Plane,
    Ship,
    Man,
    Coin,
    Swap,
    Clock,
    Play,
    Stop,
    Next,
    Prev,
    Layers,
    Fort,
    Anchor,
    Shield,
    Target,
};
// A button face with an icon, or with a short label when the icon is None.
Pic Button(int w, int h, Look look, Icon icon, const std::string& label = "");
void DrawIcon(Pic& p, Icon icon, int x0, int y0, int x1, int y1, uint8_t c);

// National flag of country 1..26 (others: a plain grey field).
Pic Flag(int country, int w, int h);
const char* CountryName(int country);

}  // namespace kit
