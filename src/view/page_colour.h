#pragma once

#include <array>
#include <cstdint>

#include "view/picture.h"

namespace view {

// The eight teletext colours by code: black, red, green (at half intensity), yellow, blue,
// magenta, cyan, white.
inline constexpr std::array<std::uint32_t, 8> PageColour = {
    Rgb(0, 0, 0),   Rgb(255, 0, 0),   Rgb(0, 128, 0),   Rgb(255, 255, 0),
    Rgb(0, 0, 255), Rgb(255, 0, 255), Rgb(0, 255, 255), Rgb(255, 255, 255),
};

}  // namespace view
