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
// Declared inside kit because the definition lives in that namespace; at global scope this would
// name a different function and fail to link.
Pic DrawSelectionHex();                                // HexSheet.cpp
std::vector<std::vector<uint8_t>> MainButtonFrames();  // MainButtonArt.cpp
}  // namespace kit
// These builders are declared by hand, so a changed signature in the named file has to be repeated
// here. Each returns the bytes of a finished shape file, which go into the archive as they are.
std::vector<uint8_t> BuildViewUnitSheet();     // ViewUnitArt.cpp
std::vector<uint8_t> BuildInspectSheet();      // InspectArt.cpp
std::vector<uint8_t> BuildTurnPlateSheet();    // TurnPlateArt.cpp
std::vector<uint8_t> BuildStartScreenSheet();  // StartScreenArt.cpp
std::vector<uint8_t> BuildHotkeySheet();       // StartScreenArt.cpp
std::vector<uint8_t> BuildDossierSheet();      // DossierArt.cpp
std::vector<uint8_t> BuildScenarioSheet();     // ScenarioArt.cpp
std::vector<uint8_t> BuildForcesSheet();       // ForcesArt.cpp
std::vector<uint8_t> BuildPurchaseSheet();     // PurchaseArt.cpp
std::vector<uint8_t> BuildLoadSaveSheet();     // SaveLoadArt.cpp
std::vector<uint8_t> BuildNewEquipSheet();     // NewEquipArt.cpp
std::vector<uint8_t> BuildCampaignSheet();     // CampaignArt.cpp
std::vector<uint8_t> BuildCareerSheet();       // CareerArt.cpp

using namespace kit;

namespace {
// A sheet under construction: every frame starts as a small marker so that no index is missing.
struct Sheet {
    std::vector<std::vector<uint8_t>> frames;
    // The marker is a 4 by 4 dark square with an ink rim, encoded once and copied into all the
    // slots, so an index that is not set later still holds a valid frame.
    explicit Sheet(int count) {
        Pic dot(4, 4, FACE_DARK);
        dot.Box(0, 0, 3, 3, INK);
        frames.assign(size_t(count), dot.Frame());
    }
    // A later Set of the same index replaces the earlier picture, which several sheets below rely
    // on. at() throws on an index outside the count, and a negative one becomes a huge size_t and
    // throws too.
    void Set(int index, const Pic& p) { frames.at(size_t(index)) = p.Frame(); }
    std::vector<uint8_t> File() const { return BuildShapeFile(frames); }
};

// Buttons of one sheet: frame = shape - base, with the pressed and disabled looks at their offsets.
// Disabled looks go in first so that a frame shared by two uses keeps its normal look.
struct ButtonSpec {
    int shape;
    int w, h;
    // With Icon::None the button shows the label instead.
    Icon icon;
    // May be null; PutButtons passes an empty string in its place.
    const char* label;
};
// An offset of 0 means the sheet has no such look, and that pass writes nothing. With base 241,
// pressed 9 and disabled 18, shape 244 gets frame 3 for normal, 12 for pressed and 21 for
// disabled, while shape 253 gets 12, 21 and 30. Where they meet, the later pass wins: frame 12
// ends as the normal face of 253 and frame 21 as its pressed one.
void PutButtons(Sheet& s, int base, int pressed, int disabled, const std::vector<ButtonSpec>& specs) {
    for (const ButtonSpec& b : specs)
        if (disabled)
            s.Set(b.shape - base + disabled, Button(b.w, b.h, Look::Disabled, b.icon, b.label ? b.label : ""));
    // A separate pass over all specs, not a second statement in the first loop, so that no
    // disabled look of a later spec can cover a pressed one.
    for (const ButtonSpec& b : specs)
        if (pressed) s.Set(b.shape - base + pressed, Button(b.w, b.h, Look::Pressed, b.icon, b.label ? b.label : ""));
    for (const ButtonSpec& b : specs)
        s.Set(b.shape - base, Button(b.w, b.h, Look::Normal, b.icon, b.label ? b.label : ""));
}

// An empty title skips the sunken strip and leaves the plain panel.
Pic PanelWithTitle(int w, int h, const std::string& title) {
    Pic p = Panel(w, h);
    if (!title.empty()) {
        Well(p, 6, 4, w - 7, 17, FACE_DEEP);
        p.TextCentred(w / 2, 7, title, CREAM);
    }
    return p;
}

// Stores under the file name, replacing any entry already there.
void Emit(BuildContext& c, const char* name, const Sheet& s) { c.archive[name] = s.File(); }

// Fills all 31 frames: 0 and 2 the arrow, 1 the attack cross, 3 to 10 the turning clock, 11 and 12
// the truck discs, 13 to 28 the numbers 0 to 15, then 29 and 30.
void Mouse(BuildContext& c) {
    Sheet s(31);
    Pic arrow(12, 19);
    arrow.Polygon({{0, 0}, {11, 11}, {6, 11}, {9, 18}, {7, 18}, {4, 12}, {0, 16}}, WHITE);
    // The seven edges of the polygon above, the last one closing it at the tip. They are drawn
    // after the fill so that the ink lies on top of the white.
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
    // Both hairs cross at the ring's centre (31,19) and reach 16 pixels each way, 4 beyond its
    // radius of 12.
    attack.Fill(31, 3, 31, 35, RED);
    attack.Fill(15, 19, 47, 19, RED);
    s.Set(1, attack);
    for (int i = 0; i < 8; ++i) {
        Pic wait(21, 21);
        wait.Disc(10, 10, 9, WHITE);
        wait.Ring(10, 10, 10, INK);
        // Eighth turns starting straight up, because y grows downwards: i = 0 ends at (10,3), i =
        // 1 at (15,5) and i = 2 at (17,10). lround keeps opposite hands symmetrical, where a plain
        // cast would cut both towards zero.
        const double a = -M_PI / 2 + i * M_PI / 4;
        wait.Line(10, 10, 10 + int(std::lround(7 * std::cos(a))), 10 + int(std::lround(7 * std::sin(a))), INK);
        // The red hand stays upright in all eight frames and is drawn last, so at i = 0 it covers
        // the ink hand up to y = 5 and leaves only its tip showing.
        wait.Line(10, 10, 10, 5, RED);
        s.Set(3 + i, wait);
    }
    for (int side = 0; side < 2; ++side) {
        Pic m(24, 24);
        m.Disc(11, 11, 11, side ? BLUE : KHAKI);
        DrawIcon(m, Icon::Truck, 4, 4, 19, 19, WHITE);
        // Counts down: the khaki disc of side 0 goes to frame 12 and the blue one of side 1 to
        // frame 11.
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
        // The three plain sizes follow each other in country order: 20 by 13 in frames 0 to 25, 60
        // by 40 in 26 to 51, 8 by 6 from 52. Country 3 is therefore at 2, 28 and 54.
        s.Set(n - 1, Flag(n, 20, 13));
        s.Set(n + 25, Flag(n, 60, 40));
        s.Set(n - 1 + 52, Flag(n, 8, 6));
        Pic marked = Flag(n, 8, 6);
        marked.Box(0, 0, 7, 5, WHITE);  // the active player's units not yet done
        s.Set(n - 1 + 77, marked);
    }
    Emit(c, "flags1.shp", s);
}

void SinglePictures(BuildContext& c) {
    c.archive["newequip.shp"] = BuildNewEquipSheet();
    c.archive["career.shp"] = BuildCareerSheet();
}

void Multiplayer(BuildContext& c) {
    // The last button sets the size: shape 259 disabled is 259 - 241 + 18 = 36, so 37 frames are
    // needed. Adding a higher shape means raising this count, or Set throws.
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
    // 253 is skipped because it is already in the list with its check mark; a second entry would
    // cover that with a dot.
    for (int n = 251; n <= 259; ++n)
        if (n != 253) b.push_back({n, 25, 25, Icon::Dot, nullptr});
    PutButtons(s, 241, 9, 18, b);
    Pic plate(40, 16, FACE_DEEP);
    plate.Bevel(0, 0, 39, 15, FACE_DARK, FACE_LIGHT, 1);
    // Has to come after PutButtons, which writes the normal face of shape 244 into this same frame
    // 3.
    s.Set(3, plate);
    Emit(c, "mltiplyr.shp", s);
}

void EditScen(BuildContext& c) {
    // The highest button frame is 284 - 260 + 38 = 62; frames 63 to 66 keep the marker.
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
    // Frames 6 to 9 are also the normal faces of shapes 266 to 269, so the flags replace those
    // only because they are set after PutButtons.
    for (int p = 0; p < 4; ++p) s.Set(6 + p, Flag(flags[p], 14, 9));
    Emit(c, "editscen.shp", s);
}

void TextBoxFrames(BuildContext& c) {
    Sheet s(9);
    const uint8_t face = 218, rim = 209, dark = 222;
    // One 10 by 10 tile serves all four corners: the flags move the ink outline to column or row 9
    // instead of 0, and the inner line to 7 instead of 2, matching the positions in the edge
    // strips below.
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
    // The strips span a full 640 by 480 screen and their profile is constant along the length, so
    // a piece of any length cut from one looks the same.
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

// AddUnitIconSheets puts its sheets straight into the archive. A false return ends the whole step.
bool UnitIcons(BuildContext& c) {
    if (AddUnitIconSheets(c.dataDir + "/equipment.tsv", c.archive)) return true;
    std::fprintf(stderr, "shapes: the unit icons need %s/equipment.tsv\n", c.dataDir.c_str());
    return false;
}

// Fills the archive first and checks it last, so the unit icon sheets are covered by the check as
// well. Returns false at the first failure, leaving in the archive what was added so far.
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
    c.archive["dossier.shp"] = BuildDossierSheet();
    SinglePictures(c);
    c.archive["inspect.shp"] = BuildInspectSheet();
    c.archive["loadsave.shp"] = BuildLoadSaveSheet();
    c.archive["forces.shp"] = BuildForcesSheet();
    c.archive["scenario.shp"] = BuildScenarioSheet();
    c.archive["campaign.shp"] = BuildCampaignSheet();
    Multiplayer(c);
    EditScen(c);
    TextBoxFrames(c);
    c.archive["startscr.shp"] = BuildStartScreenSheet();
    c.archive["hotkey.shp"] = BuildHotkeySheet();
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

// BuildShapes has internal linkage, so it has to be registered from within this file.
VK_BUILD_STEP(shapes, 120, BuildShapes);
