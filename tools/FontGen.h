// The game font, rendered once from the free DejaVu face, shared by the font step and the picture kit.
#pragma once

#include <cstdint>
#include <vector>

constexpr int32_t kGameFontHeight = 8;
// The font image (empty when the face could not be rendered).
const std::vector<uint8_t>& GameFontImage();
