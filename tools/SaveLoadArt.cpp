// Data-set art: "loadsave.shp". Frame 0 the save and load panel, 1 the quit menu, 2 the message box, all drawn at
// (137, 58); then the buttons 188..197 at frames 3..12, their pressed looks ten frames on and their disabled looks
// twenty on: OK, Cancel, the list's up and down arrows and thumb, the quit menu's row lamp, and the list row.
#include <cstdint>
#include <string>
#include <vector>

#include "ShapeKit.h"
#include "shell/Shape.h"
#include "platform/Banned.h"

using namespace kit;

namespace {
enum : uint8_t {
    ICON_INK = 226,
    LAMP_OFF = 222,
    LAMP = 104,
    LAMP_HOT = 110,
};
constexpr int kBase = 185, kPressed = 10, kDisabled = 20;
// Where the panels stand on the screen: the art's own coordinates are the screen's less these.
constexpr int kLeft = 137, kTop = 58;

void Sunken(Pic& p, int x0, int y0, int x1, int y1, uint8_t fill) {
    p.Fill(x0, y0, x1, y1, fill);
    p.Fill(x0, y0, x1, y0, STEEL_BLACK);
    p.Fill(x0, y0, x0, y1, STEEL_BLACK);
    p.Fill(x0 + 1, y0 + 1, x1 - 1, y0 + 1, STEEL_DEEP);
    p.Fill(x0 + 1, y0 + 1, x0 + 1, y1 - 1, STEEL_DEEP);
    p.Fill(x0, y1, x1, y1, STEEL_HI);
    p.Fill(x1, y0, x1, y1, STEEL_HI);
}

// A recess two pixels wider than the button it holds.
void Seat(Pic& p, int x0, int y0, int x1, int y1) {
    p.Fill(x0 - 2, y0 - 2, x1 + 2, y1 + 2, STEEL_DARK);
    p.Fill(x0 - 2, y0 - 2, x1 + 2, y0 - 2, STEEL_BLACK);
    p.Fill(x0 - 2, y0 - 2, x0 - 2, y1 + 2, STEEL_BLACK);
    p.Fill(x0 - 1, y1 + 3, x1 + 3, y1 + 3, STEEL_HI);
    p.Fill(x1 + 3, y0 - 1, x1 + 3, y1 + 3, STEEL_HI);
}

void Gilt(Pic& p, int x0, int y0, int x1, int y1) {
    p.Box(x0, y0, x1, y1, GOLD_DARK);
    p.Box(x0 + 1, y0 + 1, x1 - 1, y1 - 1, GOLD_MID);
    p.Line(x0 + 1, y0 + 1, x1 - 1, y0 + 1, GOLD_LIGHT);
    p.Line(x0 + 1, y0 + 1, x0 + 1, y1 - 1, GOLD_LIGHT);
}

void Rivet(Pic& p, int x, int y) {
    p.Set(x, y, STEEL_MID);
    p.Set(x + 1, y, STEEL_DARK);
    p.Set(x, y + 1, STEEL_DARK);
    p.Set(x + 1, y + 1, STEEL_DEEP);
    p.Set(x - 1, y - 1, STEEL_HI);
    p.Set(x, y - 1, STEEL_LIGHT);
    p.Set(x - 1, y, STEEL_LIGHT);
}

// A steel plate: brushed, a dark rim, a double bevel, a rivet in each corner.
Pic Plate(int w, int h, uint32_t seed) {
    Pic p(w, h, STEEL);
    Brushed(p, 0, 0, w - 1, h - 1, STEEL, seed);
    p.Box(0, 0, w - 1, h - 1, INK);
    p.Bevel(1, 1, w - 2, h - 2, STEEL_HI, STEEL_DEEP, 2);
    Rivet(p, 6, 6);
    Rivet(p, w - 7, 6);
    Rivet(p, 6, h - 7);
    Rivet(p, w - 7, h - 7);
    return p;
}

// A gilt-edged title strip across the top of a plate.
void TitleStrip(Pic& p, int x0, int y0, int x1, int y1) {
    Sunken(p, x0, y0, x1, y1, STEEL_BLACK - 1);
    Gilt(p, x0 - 2, y0 - 2, x1 + 2, y1 + 2);
}

// A screen rectangle given in screen coordinates, drawn into a panel standing at (137, 58).
struct At {
    int x0, y0, x1, y1;
};
At Local(int x0, int y0, int x1, int y1) { return {x0 - kLeft, y0 - kTop, x1 - kLeft, y1 - kTop}; }

// Frame 0: the file list (five rows and a scroll bar), the chosen file's description with its own bar, OK and
// Cancel; 137..499 x 58..414 on the screen.
Pic SavePanel() {
    Pic p = Plate(363, 357, 185);
    TitleStrip(p, 14, 7, 348, 20);
    // The file list: a gilt frame round the dark well of the rows and the track of its bar.
    const At rows = Local(158, 101, 460, 220);
    Gilt(p, rows.x0 - 3, rows.y0 - 3, rows.x1 + 29, rows.y1 + 3);
    Sunken(p, rows.x0 - 1, rows.y0 - 1, rows.x1, rows.y1 + 1, STEEL_BLACK);
    const At track = Local(461, 101, 485, 220);
    Sunken(p, track.x0, track.y0, track.x1 + 2, track.y1 + 1, STEEL_DEEP);
    for (int y = track.y0 + 3; y < track.y1 - 1; y += 4) p.Line(track.x0 + 8, y, track.x0 + 16, y, STEEL_BLACK);
    // An engraved line between the list and the description.
    p.Line(14, 170, 348, 170, STEEL_DEEP);
    p.Line(14, 171, 348, 171, STEEL_HI);
    // The description: a well of the size of its text box, the bar beside it idle.
    const At text = Local(172, 243, 447, 346);
    Gilt(p, text.x0 - 6, text.y0 - 6, text.x1 + 6, text.y1 + 6);
    Sunken(p, text.x0 - 4, text.y0 - 4, text.x1 + 4, text.y1 + 4, STEEL_BLACK);
    const At bar = Local(461, 231, 485, 364);
    Sunken(p, bar.x0 - 1, bar.y0 - 1, bar.x1 + 2, bar.y1 + 2, STEEL_DEEP);
    // OK and Cancel sit in recesses; a gilt rule runs on under the description to the right.
    for (int x : {160, 198}) {
        const At b = Local(x, 376, x + 24, 400);
        Seat(p, b.x0, b.y0, b.x1, b.y1);
    }
    const At rule = Local(236, 386, 485, 389);
    Gilt(p, rule.x0, rule.y0, rule.x1, rule.y1);
    return p;
}

// Frame 1: the quit menu, four choices in two columns and OK and Cancel; 137..501 x 58..185 on the screen.
Pic QuitPanel() {
    Pic p = Plate(365, 128, 186);
    TitleStrip(p, 14, 7, 350, 18);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column) {
            const int x = column ? 331 : 153, y = row ? 117 : 87;
            const At r = Local(x, y, x + 154, y + 13);
            Sunken(p, r.x0 - 2, r.y0 - 2, r.x1 + 2, r.y1 + 2, STEEL_BLACK - 1);
        }
    p.Line(14, 80, 350, 80, STEEL_DEEP);
    p.Line(14, 81, 350, 81, STEEL_HI);
    for (int x : {425, 463}) {
        const At b = Local(x, 146, x + 24, 170);
        Seat(p, b.x0, b.y0, b.x1, b.y1);
    }
    const At rule = Local(153, 156, 410, 159);
    Gilt(p, rule.x0, rule.y0, rule.x1, rule.y1);
    return p;
}

// Frame 2: the game's message box, its text in the well (centred, or from (167, 85) above Yes and No).
Pic MessagePanel() {
    Pic p = Plate(370, 99, 187);
    Gilt(p, 8, 8, 361, 50);
    Sunken(p, 10, 10, 359, 48, STEEL_BLACK - 1);
    for (int x : {418, 456}) {
        const At b = Local(x, 111, x + 24, 135);
        Seat(p, b.x0, b.y0, b.x1, b.y1);
    }
    return p;
}

// A brushed steel face in a button's look.
Pic Face(int w, int h, Look look, uint32_t seed) {
    Pic p(w, h, STEEL);
    const uint8_t base = look == Look::Pressed ? STEEL_MID : look == Look::Disabled ? STEEL_LIGHT : STEEL;
    Brushed(p, 0, 0, w - 1, h - 1, base, seed);
    p.Box(0, 0, w - 1, h - 1, INK);
    if (look == Look::Pressed)
        p.Bevel(1, 1, w - 2, h - 2, STEEL_DEEP, STEEL_LIGHT, 1);
    else
        p.Bevel(1, 1, w - 2, h - 2, STEEL_HI, STEEL_DEEP, 2);
    return p;
}

uint8_t Ink(Look look) { return look == Look::Disabled ? uint8_t(STEEL_DARK) : uint8_t(ICON_INK); }

Pic IconButton(Icon icon, Look look, uint32_t seed) {
    Pic p = Face(25, 25, look, seed);
    const int d = look == Look::Pressed ? 1 : 0;
    DrawIcon(p, icon, 6 + d, 6 + d, 18 + d, 18 + d, Ink(look));
    return p;
}

// A stroke three pixels wide with a dark shadow under it, so that a pictogram stands off the brushed face.
void Stroke(Pic& p, int x0, int y0, int x1, int y1, uint8_t c, uint8_t edge, bool shadow = true) {
    for (int dy = 0; dy <= 2 && shadow; ++dy)
        for (int dx = 0; dx <= 2; ++dx) p.Line(x0 + dx, y0 + dy + 1, x1 + dx, y1 + dy + 1, STEEL_BLACK);
    for (int d = -1; d <= 1; ++d) {
        p.Line(x0 + 1 + d, y0, x1 + 1 + d, y1, edge);
        p.Line(x0 + 1, y0 + d, x1 + 1, y1 + d, edge);
    }
    p.Line(x0 + 1, y0, x1 + 1, y1, c);
}

// OK: a gilt tick on steel; Cancel: a red cross.
Pic OkButton(Look look) {
    Pic p = Face(25, 25, look, 188);
    const int d = look == Look::Pressed ? 1 : 0;
    const bool off = look == Look::Disabled;
    const uint8_t c = off ? uint8_t(STEEL_HI) : uint8_t(GOLD_LIGHT),
                  edge = off ? uint8_t(STEEL_MID) : uint8_t(GOLD_DARK);
    Stroke(p, 5 + d, 12 + d, 9 + d, 16 + d, c, edge, !off);
    Stroke(p, 9 + d, 16 + d, 17 + d, 6 + d, c, edge, !off);
    return p;
}
Pic CancelButton(Look look) {
    Pic p = Face(25, 25, look, 189);
    const int d = look == Look::Pressed ? 1 : 0;
    const bool off = look == Look::Disabled;
    const uint8_t c = off ? uint8_t(STEEL_HI) : uint8_t(RED), edge = off ? uint8_t(STEEL_MID) : uint8_t(DARK_RED);
    Stroke(p, 6 + d, 6 + d, 16 + d, 16 + d, c, edge, !off);
    Stroke(p, 16 + d, 6 + d, 6 + d, 16 + d, c, edge, !off);
    return p;
}

Pic Thumb(Look look) {
    Pic p = Face(25, 25, look, 192);
    for (int y = 8; y <= 16; y += 4) {
        p.Line(6, y, 18, y, STEEL_DEEP);
        p.Line(6, y + 1, 18, y + 1, STEEL_HI);
    }
    return p;
}

// The quit menu's row mark: a lamp in a gilt ring, dark until its row is chosen.
Pic Lamp(Look look) {
    Pic p(14, 14, CLEAR);
    p.Disc(6, 6, 6, GOLD_DARK);
    p.Disc(6, 6, 5, GOLD_MID);
    p.Set(3, 3, GOLD_LIGHT);
    p.Set(4, 2, GOLD_LIGHT);
    const uint8_t glass = look == Look::Pressed    ? uint8_t(LAMP)
                          : look == Look::Disabled ? uint8_t(STEEL_DARK)
                                                   : uint8_t(LAMP_OFF);
    p.Disc(6, 6, 3, glass);
    if (look == Look::Pressed) {
        p.Set(5, 5, LAMP_HOT);
        p.Set(6, 5, LAMP_HOT);
        p.Set(5, 6, LAMP_HOT);
    } else {
        p.Set(5, 5, STEEL_DEEP);
    }
    return p;
}

Pic Dot(Look look) {
    Pic p = Face(25, 25, look, 194);
    p.Disc(12, 12, 3, Ink(look));
    return p;
}

// Shape 197, a list row (the scenario list, the file lists): a sunken dark strip whose cream caption reads
// clearly; the chosen row lit and framed in gold.
Pic ListRow(Look look) {
    Pic row(301, 24, look == Look::Pressed ? FACE_PRESSED : FACE_DEEP);
    row.Bevel(0, 0, 300, 23, FACE_DARK, FACE_LIGHT, 1);
    if (look == Look::Pressed) {
        row.Box(1, 1, 299, 22, GOLD);
        row.Fill(4, 4, 7, 19, GOLD);
    } else {
        row.Fill(2, 22, 298, 22, FACE_DARK);
    }
    return row;
}

Pic ButtonLook(int shape, Look look) {
    switch (shape) {
        case 188: return OkButton(look);
        case 189: return CancelButton(look);
        case 190: return IconButton(Icon::Up, look, 190);
        case 191: return IconButton(Icon::Down, look, 191);
        case 192: return Thumb(look);
        case 193: return Lamp(look);
        case 197: return ListRow(look);
        default: return Dot(look);
    }
}
}  // namespace

std::vector<uint8_t> BuildLoadSaveSheet() {
    std::vector<std::vector<uint8_t>> frames(33);
    frames[0] = SavePanel().Frame();
    frames[1] = QuitPanel().Frame();
    frames[2] = MessagePanel().Frame();
    for (const Look look : {Look::Normal, Look::Pressed, Look::Disabled}) {
        const int offset = look == Look::Disabled ? kDisabled : look == Look::Pressed ? kPressed : 0;
        for (int shape = 188; shape <= 197; ++shape)
            frames[size_t(shape - kBase + offset)] = ButtonLook(shape, look).Frame();
    }
    for (auto& f : frames)
        if (f.empty()) f = Dot(Look::Normal).Frame();
    return BuildShapeFile(frames);
}
