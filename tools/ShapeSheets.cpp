// Data-set step: every shape sheet of start-up (and the start screen and fallback unit icons), drawn with the kit.
#include <cctype>
#include <cmath>
#include <fstream>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include "Build.h"
#include "ShapeKit.h"
#include "SpriteArt.h"
#include "UnitIconArt.h"
#include "shell/Shape.h"
#include "platform/Banned.h"

namespace kit {
Pic DrawSelectionHex();                                // HexSheet.cpp
std::vector<std::vector<uint8_t>> MainButtonFrames();  // MainButtonArt.cpp
}  // namespace kit
std::vector<uint8_t> BuildViewUnitSheet();   // ViewUnitArt.cpp
std::vector<uint8_t> BuildTurnPlateSheet();  // TurnPlateArt.cpp
std::vector<uint8_t> BuildPurchaseSheet();   // PurchaseArt.cpp

using namespace kit;

namespace {
// A sheet under construction: every frame starts as a small marker so that no index is missing.
struct Sheet {
    std::vector<std::vector<uint8_t>> frames;
    explicit Sheet(int count) {
        Pic dot(4, 4, FACE_DARK);
        dot.Box(0, 0, 3, 3, INK);
        frames.assign(size_t(count), dot.Frame());
    }
    void Set(int index, const Pic& p) { frames.at(size_t(index)) = p.Frame(); }
    std::vector<uint8_t> File() const { return BuildShapeFile(frames); }
};

// Buttons of one sheet: frame = shape - base, with the pressed and disabled looks at their offsets.
// Disabled looks go in first so that a frame shared by two uses keeps its normal look.
struct ButtonSpec {
    int shape;
    int w, h;
    Icon icon;
    const char* label;
};
void PutButtons(Sheet& s, int base, int pressed, int disabled, const std::vector<ButtonSpec>& specs) {
    for (const ButtonSpec& b : specs)
        if (disabled)
            s.Set(b.shape - base + disabled, Button(b.w, b.h, Look::Disabled, b.icon, b.label ? b.label : ""));
    for (const ButtonSpec& b : specs)
        if (pressed) s.Set(b.shape - base + pressed, Button(b.w, b.h, Look::Pressed, b.icon, b.label ? b.label : ""));
    for (const ButtonSpec& b : specs)
        s.Set(b.shape - base, Button(b.w, b.h, Look::Normal, b.icon, b.label ? b.label : ""));
}

Pic PanelWithTitle(int w, int h, const std::string& title) {
    Pic p = Panel(w, h);
    if (!title.empty()) {
        Well(p, 6, 4, w - 7, 17, FACE_DEEP);
        p.TextCentred(w / 2, 7, title, CREAM);
    }
    return p;
}

void Emit(BuildContext& c, const char* name, const Sheet& s) { c.archive[name] = s.File(); }

void Mouse(BuildContext& c) {
    Sheet s(31);
    Pic arrow(12, 19);
    arrow.Polygon({{0, 0}, {11, 11}, {6, 11}, {9, 18}, {7, 18}, {4, 12}, {0, 16}}, WHITE);
    for (auto [a, b] : std::vector<std::pair<std::pair<int, int>, std::pair<int, int>>>{{{0, 0}, {11, 11}},
                                                                                        {{11, 11}, {6, 11}},
                                                                                        {{6, 11}, {9, 18}},
                                                                                        {{9, 18}, {7, 18}},
                                                                                        {{7, 18}, {4, 12}},
                                                                                        {{4, 12}, {0, 16}},
                                                                                        {{0, 16}, {0, 0}}})
        arrow.Line(a.first, a.second, b.first, b.second, INK);
    s.Set(0, arrow);
    s.Set(2, arrow);
    Pic attack(64, 40);
    attack.Ring(31, 19, 12, RED);
    attack.Fill(31, 3, 31, 35, RED);
    attack.Fill(15, 19, 47, 19, RED);
    s.Set(1, attack);
    for (int i = 0; i < 8; ++i) {
        Pic wait(21, 21);
        wait.Disc(10, 10, 9, WHITE);
        wait.Ring(10, 10, 10, INK);
        const double a = -M_PI / 2 + i * M_PI / 4;
        wait.Line(10, 10, 10 + int(std::lround(7 * std::cos(a))), 10 + int(std::lround(7 * std::sin(a))), INK);
        wait.Line(10, 10, 10, 5, RED);
        s.Set(3 + i, wait);
    }
    for (int side = 0; side < 2; ++side) {
        Pic m(24, 24);
        m.Disc(11, 11, 11, side ? BLUE : KHAKI);
        DrawIcon(m, Icon::Truck, 4, 4, 19, 19, WHITE);
        s.Set(12 - side, m);
    }
    for (int n = 0; n <= 15; ++n) {
        Pic num(20, 11, INK);
        num.Box(0, 0, 19, 10, WHITE);
        num.TextCentred(10, 2, std::to_string(n), YELLOW, -1);
        s.Set(13 + n, num);
    }
    Pic tnt(24, 24);
    tnt.Fill(6, 4, 17, 19, RED);
    tnt.Box(6, 4, 17, 19, INK);
    tnt.TextCentred(12, 8, "X", WHITE, -1);
    s.Set(29, tnt);
    Pic blast(24, 24);
    DrawIcon(blast, Icon::Star, 1, 1, 22, 22, YELLOW);
    DrawIcon(blast, Icon::Clock, 6, 6, 17, 17, INK);
    s.Set(30, blast);
    Emit(c, "mouse.shp", s);
}

void UnitFire(BuildContext& c) { c.archive["unitfire.shp"] = BuildShapeFile(UnitFireFrames()); }
void Explode(BuildContext& c) { c.archive["explode.shp"] = BuildShapeFile(ExplodeFrames()); }

void Hex(BuildContext& c) {
    Sheet s(1);
    s.Set(0, DrawSelectionHex());
    Emit(c, "hex.shp", s);
}

void MainButtons(BuildContext& c) { c.archive["mainbutn.shp"] = BuildShapeFile(MainButtonFrames()); }

void UnitInfo(BuildContext& c) { c.archive["unitinfo.shp"] = BuildShapeFile(UnitInfoFrames()); }

void Flags(BuildContext& c) {
    Sheet s(103);
    for (int n = 1; n <= 26; ++n) {
        s.Set(n - 1, Flag(n, 20, 13));
        s.Set(n + 25, Flag(n, 60, 40));
        s.Set(n - 1 + 52, Flag(n, 8, 6));
        Pic marked = Flag(n, 8, 6);
        marked.Box(0, 0, 7, 5, WHITE);  // the active player's units not yet done
        s.Set(n - 1 + 77, marked);
    }
    Emit(c, "flags1.shp", s);
}

Pic Portrait(int w, int h, uint8_t coat, uint8_t band) {
    Pic p(w, h, FACE_DEEP);
    p.Bevel(0, 0, w - 1, h - 1, FACE_DARK, FACE_LIGHT, 2);
    p.Disc(w / 2, h * 2 / 5, w / 5, 148);
    p.Fill(w / 2 - w / 4, h * 2 / 5 - w / 5 - 2, w / 2 + w / 4, h * 2 / 5 - w / 5 + 2, coat);
    p.Fill(w / 2 - w / 6, h * 2 / 5 - w / 5 - w / 8, w / 2 + w / 6, h * 2 / 5 - w / 5, coat);
    p.Fill(w / 2 - w / 4, h * 2 / 5 - w / 5 + 1, w / 2 + w / 4, h * 2 / 5 - w / 5 + 2, band);
    p.Polygon({{w / 8, h - 3}, {w / 2 - w / 8, h * 3 / 5}, {w / 2 + w / 8, h * 3 / 5}, {w - w / 8, h - 3}}, coat);
    return p;
}

void Dossier(BuildContext& c) {
    Sheet s(17);
    Pic bg = Screen("");
    Well(bg, 189, 13, 334, 183, FACE_DEEP);
    s.Set(0, bg);
    s.Set(1, Portrait(146, 171, 90, GOLD));  // USA
    s.Set(2, Portrait(146, 171, 70, 14));    // other nations
    s.Set(3, Portrait(146, 171, 42, RED));   // Russia
    s.Set(4, Portrait(146, 171, 88, RED));   // United Kingdom
    const uint8_t ribbons[4] = {RED, BLUE, RED, INK};
    for (int nation = 0; nation < 4; ++nation)
        for (int grade = 0; grade < 3; ++grade) {
            Pic m(65, 97);
            m.Fill(20, 0, 44, 40, ribbons[nation]);
            m.Fill(28, 0, 36, 40, nation == 1 ? WHITE : YELLOW);
            DrawIcon(m, grade == 2 ? Icon::Star : Icon::Shield, 12, 44, 52, 84, grade ? YELLOW : 86);
            m.Ring(32, 64, 21, grade == 2 ? WHITE : GOLD);
            s.Set(5 + nation * 3 + grade, m);
        }
    Emit(c, "dossier.shp", s);
}

void SinglePictures(BuildContext& c) {
    Sheet hotkey(1);
    hotkey.Set(0, Screen(""));
    Emit(c, "hotkey.shp", hotkey);
    Sheet newequip(2);
    Pic panel = PanelWithTitle(400, 316, "");
    Well(panel, 30, 22, 369, 290, FACE_DEEP);
    newequip.Set(0, panel);
    newequip.Set(1, Button(25, 25, Look::Normal, Icon::Check));
    Emit(c, "newequip.shp", newequip);
    Sheet career(2);
    career.Set(0, Screen(""));
    career.Set(1, Button(25, 25, Look::Normal, Icon::Check));
    Emit(c, "career.shp", career);
}

void Inspect(BuildContext& c) {
    Sheet s(20);
    Pic bg = Screen("");
    Well(bg, 20, 40, 300, 200, FACE_DEEP);
    s.Set(0, bg);
    Well(bg, 20, 210, 300, 300, FACE_DEEP);
    s.Set(1, bg);
    for (int side = 0; side < 2; ++side) {
        Pic award(25, 25);
        DrawIcon(award, Icon::Star, 1, 1, 23, 23, side ? WHITE : YELLOW);
        s.Set(2 + side, award);
    }
    s.Set(4, Button(25, 25, Look::Normal, Icon::Shield));
    s.Set(5, Button(25, 25, Look::Normal, Icon::Star));
    s.Set(6, Portrait(60, 70, 70, 14));
    s.Set(7, Portrait(60, 70, 88, RED));
    s.Set(8, Portrait(60, 70, 90, GOLD));
    s.Set(9, Portrait(60, 70, 42, RED));
    const Icon classes[] = {Icon::Fort, Icon::Tank,   Icon::Gun,  Icon::Gun,
                            Icon::Man,  Icon::Target, Icon::Star, Icon::Eye};
    for (int i = 0; i < 8; ++i) s.Set(10 + i, Button(25, 25, Look::Normal, classes[i]));
    s.Set(18, Button(25, 25, Look::Normal, Icon::Shield));
    s.Set(19, Button(25, 25, Look::Normal, Icon::Man));
    Emit(c, "inspect.shp", s);
}

void LoadSave(BuildContext& c) {
    Sheet s(33);
    Pic panel = PanelWithTitle(349, 343, "");
    Well(panel, 14, 26, 334, 300, FACE_DEEP);
    s.Set(0, panel);
    Pic quit = PanelWithTitle(351, 113, "");
    s.Set(1, quit);
    Pic box = Panel(370, 99);
    Well(box, 10, 10, 359, 48, FACE_DEEP);
    s.Set(2, box);
    std::vector<ButtonSpec> b = {{197, 300, 16, Icon::None, nullptr}};
    for (int n = 188; n <= 196; ++n)
        b.push_back({n, 25, 25, n == 188 ? Icon::Check : n == 189 ? Icon::Cross : Icon::Dot, nullptr});
    PutButtons(s, 185, 10, 20, b);
    Emit(c, "loadsave.shp", s);
}

void Forces(BuildContext& c) {
    Sheet s(43);
    s.Set(0, Screen(""));
    std::vector<ButtonSpec> b = {{215, 25, 25, Icon::Coin, nullptr}, {220, 300, 30, Icon::None, nullptr}};
    for (int n = 199; n <= 212; ++n) b.push_back({n, 25, 25, Icon::Dot, nullptr});
    for (int n = 216; n <= 219; ++n) b.push_back({n, 25, 25, Icon::Dot, nullptr});
    PutButtons(s, 198, 9, 18, b);
    Pic level0(16, 12);
    level0.Box(1, 2, 14, 9, GREY);
    s.Set(15, level0);
    Emit(c, "forces.shp", s);
}

void Scenario(BuildContext& c) {
    Sheet s(28);
    Pic bg = Screen("");
    Well(bg, 36, 61, 315, 216, FACE_DEEP);
    Well(bg, 330, 61, 610, 216, FACE_DEEP);
    s.Set(0, bg);
    PutButtons(s, 223, 9, 18,
               {{224, 25, 14, Icon::Up, nullptr},
                {225, 25, 14, Icon::Down, nullptr},
                {226, 25, 24, Icon::None, nullptr},
                {227, 25, 25, Icon::Dot, nullptr},
                {228, 25, 25, Icon::Cross, nullptr},
                {229, 25, 25, Icon::Man, nullptr},
                {230, 25, 25, Icon::Tank, nullptr},
                {231, 18, 15, Icon::Up, nullptr},
                {232, 18, 15, Icon::Down, nullptr}});
    Emit(c, "scenario.shp", s);
}

void Campaign(BuildContext& c) {
    Sheet s(25);
    s.Set(0, Screen(""));
    std::vector<ButtonSpec> b;
    for (int n = 235; n <= 240; ++n)
        if (n != 239) b.push_back({n, 25, 25, n == 235 ? Icon::Check : n == 236 ? Icon::Cross : Icon::Dot, nullptr});
    PutButtons(s, 234, 9, 18, b);
    Pic picture(120, 120, FACE_DEEP);
    picture.Bevel(0, 0, 119, 119, FACE_DARK, FACE_LIGHT, 2);
    DrawIcon(picture, Icon::Star, 20, 20, 99, 99, GOLD);
    s.Set(5, picture);
    Emit(c, "campaign.shp", s);
}

void Multiplayer(BuildContext& c) {
    Sheet s(37);
    Pic bg = Screen("");
    Well(bg, 52, 58, 270, 205, FACE_DEEP);
    s.Set(0, bg);
    s.Set(1, bg);
    s.Set(5, PanelWithTitle(227, 254, ""));
    s.Set(6, PanelWithTitle(259, 152, ""));
    s.Set(7, PanelWithTitle(259, 152, ""));
    s.Set(8, PanelWithTitle(259, 152, ""));
    s.Set(9, PanelWithTitle(291, 228, ""));
    std::vector<ButtonSpec> b = {{244, 40, 16, Icon::None, nullptr}, {253, 25, 25, Icon::Check, nullptr}};
    for (int n = 251; n <= 259; ++n)
        if (n != 253) b.push_back({n, 25, 25, Icon::Dot, nullptr});
    PutButtons(s, 241, 9, 18, b);
    Pic plate(40, 16, FACE_DEEP);
    plate.Bevel(0, 0, 39, 15, FACE_DARK, FACE_LIGHT, 1);
    s.Set(3, plate);
    Emit(c, "mltiplyr.shp", s);
}

void EditScen(BuildContext& c) {
    Sheet s(67);
    s.Set(0, Screen(""));
    s.Set(1, Screen(""));
    s.Set(2, Screen(""));
    s.Set(4, Screen(""));
    s.Set(3, PanelWithTitle(300, 200, ""));
    std::vector<ButtonSpec> b = {{284, 18, 15, Icon::Cross, nullptr}};
    for (int n = 266; n <= 279; ++n) b.push_back({n, 25, 25, Icon::Dot, nullptr});
    PutButtons(s, 260, 19, 38, b);
    Pic holder(28, 21, FACE_DEEP);
    holder.Bevel(0, 0, 27, 20, FACE_DARK, FACE_LIGHT, 1);
    s.Set(5, holder);
    const int flags[4] = {8, 23, 10, 20};
    for (int p = 0; p < 4; ++p) s.Set(6 + p, Flag(flags[p], 14, 9));
    Emit(c, "editscen.shp", s);
}

void TextBoxFrames(BuildContext& c) {
    Sheet s(9);
    const uint8_t face = 218, rim = 209, dark = 222;
    auto corner = [&](bool right, bool bottom) {
        Pic p(10, 10, face);
        p.Fill(right ? 9 : 0, 0, right ? 9 : 0, 9, INK);
        p.Fill(0, bottom ? 9 : 0, 9, bottom ? 9 : 0, INK);
        p.Fill(right ? 7 : 2, 2, right ? 7 : 2, 7, bottom ? dark : rim);
        p.Fill(2, bottom ? 7 : 2, 7, bottom ? 7 : 2, bottom ? dark : rim);
        return p;
    };
    s.Set(0, corner(false, false));
    s.Set(1, corner(true, false));
    s.Set(2, corner(false, true));
    s.Set(3, corner(true, true));
    Pic left(10, 480, face), right(10, 480, face), top(640, 10, face), bottom(640, 10, face);
    left.Fill(0, 0, 0, 479, INK), left.Fill(2, 0, 2, 479, rim);
    right.Fill(9, 0, 9, 479, INK), right.Fill(7, 0, 7, 479, dark);
    top.Fill(0, 0, 639, 0, INK), top.Fill(0, 2, 639, 2, rim);
    bottom.Fill(0, 9, 639, 9, INK), bottom.Fill(0, 7, 639, 7, dark);
    s.Set(4, left);
    s.Set(5, right);
    s.Set(6, top);
    s.Set(7, bottom);
    s.Set(8, Pic(640, 480, face));
    Emit(c, "textbox.shp", s);
}

void StartScreen(BuildContext& c) {
    Sheet s(22);
    const char* titles[3] = {"VORNAK CAMPAIGNS", "VORNAK FELDZ\xDCGE", "CAMPAGNES VORNAK"};
    for (int lang = 0; lang < 3; ++lang) {
        Pic p = Screen("");
        Well(p, 120, 60, 519, 110, FACE_DEEP);
        p.TextCentred(320, 81, titles[lang], GOLD);
        s.Set(lang, p);
    }
    const Icon icons[10] = {Icon::Flag, Icon::Star, Icon::Chat, Icon::Folder, Icon::Shield,
                            Icon::Grid, Icon::Disk, Icon::Play, Icon::Info,   Icon::Door};
    // Frame 2 is also the French picture; the buttons keep frames 3.. and their pressed looks.
    for (int i = 1; i < 10; ++i) {
        s.Set(2 + i, Button(25, 25, Look::Normal, icons[i]));
        s.Set(12 + i, Button(25, 25, Look::Pressed, icons[i]));
    }
    s.Set(12, Button(25, 25, Look::Pressed, icons[0]));
    Emit(c, "startscr.shp", s);
}

bool UnitIcons(BuildContext& c) {
    if (AddUnitIconSheets(c.dataDir + "/equipment.tsv", c.archive)) return true;
    std::fprintf(stderr, "shapes: the unit icons need %s/equipment.tsv\n", c.dataDir.c_str());
    return false;
}

bool BuildShapes(BuildContext& c) {
    Mouse(c);
    UnitFire(c);
    Explode(c);
    Hex(c);
    MainButtons(c);
    UnitInfo(c);
    c.archive["purchase.shp"] = BuildPurchaseSheet();
    Flags(c);
    c.archive["turnplt.shp"] = BuildTurnPlateSheet();
    c.archive["viewunit.shp"] = BuildViewUnitSheet();
    Dossier(c);
    SinglePictures(c);
    Inspect(c);
    LoadSave(c);
    Forces(c);
    Scenario(c);
    Campaign(c);
    Multiplayer(c);
    EditScen(c);
    TextBoxFrames(c);
    StartScreen(c);
    if (!UnitIcons(c)) return false;
    // Every sheet must read back as a valid file.
    for (auto& [name, bytes] : c.archive)
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".shp") == 0 &&
            GetShapeCount(bytes.data(), int32_t(bytes.size())) <= 0) {
            std::fprintf(stderr, "shapes: %s does not read back\n", name.c_str());
            return false;
        }
    return true;
}
}  // namespace

VK_BUILD_STEP(shapes, 120, BuildShapes);
