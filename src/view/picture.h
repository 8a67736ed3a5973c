#pragma once

#include <cstdint>
#include <vector>

namespace view {

// An RGB32 raster: rows top to bottom, Width() pixels each, every pixel 0xFFRRGGBB. The layout
// is QImage::Format_RGB32's, so the window can show and save it without a copy.
class Picture {
 public:
  Picture() = default;             // no picture yet
  Picture(int width, int height);  // black; a negative size counts as 0

  bool IsNull() const { return pixels_.empty(); }
  int Width() const { return width_; }
  int Height() const { return height_; }

  std::uint32_t* Data() { return pixels_.data(); }
  const std::uint32_t* Data() const { return pixels_.data(); }

  // The pixel at (x, y); 0 outside the picture.
  std::uint32_t Pixel(int x, int y) const;

  // Fills the rectangle from (left, top) to (right, bottom), right and bottom exclusive, clipped
  // to the picture.
  void FillRect(int left, int top, int right, int bottom, std::uint32_t colour);

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> pixels_;
};

// Opaque colour from its red, green and blue parts.
constexpr std::uint32_t Rgb(int red, int green, int blue) {
  return 0xFF000000u | static_cast<std::uint32_t>(red) << 16 |
         static_cast<std::uint32_t>(green) << 8 | static_cast<std::uint32_t>(blue);
}

}  // namespace view
