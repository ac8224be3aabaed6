// The selection hex of "hex.shp": a bevelled gold ring along the hex's sides, drawn under the selected unit.
#include <algorithm>
#include <cmath>

#include "ShapeKit.h"
#include "platform/Banned.h"

namespace kit {

// Drawn at (centre x - 28, centre y - 24), so column 0 of the frame is column 1 of the hex's 60 x 50 box.
Pic DrawSelectionHex() {
    constexpr int kW = 60, kH = 50;  // the hex box's size, as the screens expect
    // The hex's corners in frame columns (box column - 1), as the hex outline runs.
    const double vx[6] = {14, 43, 58, 43, 14, -1}, vy[6] = {0, 0, 24.5, 49, 49, 24.5};
    Pic p(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Distance inside the nearest side, and which side that is (0 top, then clockwise).
            double d = 1e9;
            int side = 0;
            for (int i = 0; i < 6; ++i) {
                const double ax = vx[i], ay = vy[i], bx = vx[(i + 1) % 6], by = vy[(i + 1) % 6];
                const double nx = -(by - ay), ny = bx - ax, len = std::hypot(nx, ny);
                const double s = ((x + 0.5 - ax) * nx + (y + 0.5 - ay) * ny) / len;
                if (s < d) d = s, side = i;
            }
            if (d < 0 || d >= 4.5) continue;
            // Light from the top left: the top and left sides catch it, the lower right lies in shade.
            const bool lit = side == 0 || side == 4 || side == 5;
            uint8_t c;
            if (d < 1)
                c = INK;
            else if (d < 2)
                c = lit ? 110 : 104;
            else if (d < 3)
                c = lit ? 108 : 101;
            else if (d < 3.8)
                c = 98;
            else
                c = INK;
            p.Set(x, y, c);
        }
    return p;
}

}  // namespace kit
