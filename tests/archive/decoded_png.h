#pragma once

#include <cstdint>
#include <vector>

namespace support {

// A PNG file's pixels as libpng reads them, 8-bit RGB.
struct Decoded {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;

  // The pixel at (x, y) as 0xRRGGBB.
  std::uint32_t Rgb(int x, int y) const;
};

// libpng's own reading of the file; a test failure (and an empty result) when it cannot.
Decoded DecodePng(const std::vector<std::uint8_t>& bytes);

}  // namespace support
