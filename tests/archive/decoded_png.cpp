#include "decoded_png.h"

#include <gtest/gtest.h>
#include <png.h>

namespace support {

std::uint32_t Decoded::Rgb(int x, int y) const {
  const auto at = static_cast<std::size_t>((y * width + x) * 3);
  return static_cast<std::uint32_t>(rgb[at] << 16 | rgb[at + 1] << 8 | rgb[at + 2]);
}

Decoded DecodePng(const std::vector<std::uint8_t>& bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Decoded decoded;
  if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
    ADD_FAILURE() << "not a PNG: " << image.message;
    return decoded;
  }
  image.format = PNG_FORMAT_RGB;
  decoded.width = static_cast<int>(image.width);
  decoded.height = static_cast<int>(image.height);
  decoded.rgb.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, decoded.rgb.data(), 0, nullptr) == 0)
    ADD_FAILURE() << "PNG unreadable: " << image.message;
  return decoded;
}

}  // namespace support
