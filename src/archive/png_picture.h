#pragma once

#include <cstdint>
#include <vector>

#include "view/picture.h"

namespace archive {

// A picture of up to 256 colours as a PNG with a palette, each pixel a square of scale x scale
// (1-8). Throws std::runtime_error for more colours or a null picture.
std::vector<std::uint8_t> PngOfPicture(const view::Picture& picture, int scale);

}  // namespace archive
