// The map image and the map view: the viewport and the picture size the scrolling keeps within.
#pragma once

#include <cstdint>

struct ViewRect {
    int32_t left, top, right, bottom;  // inclusive screen rectangle
};
extern ViewRect gViewRect;
extern int32_t gMapPixelWidth;
extern int32_t gMapPixelHeight;
// Centres the view on a map object; false for none.
bool CentreViewOnObject(int object);
