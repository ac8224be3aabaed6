// Shape files: run-length coded frames positioned by a hot spot, held whole in memory.
#pragma once

#include <cstdint>

struct ShapeSheet {
    uint8_t* file;   // the whole file image, or null
    int32_t count;   // frames
    int32_t size;    // bytes of the image
};

// The frame count of a loaded image, or 0 when the image is not a valid shape file.
int32_t GetShapeCount(const uint8_t* file, int32_t size);
