#include <png.h>

#include <algorithm>
#include <stdexcept>

#include "archive/format_exports.h"
#include "view/tv_renderer.h"

namespace archive {

view::Picture ExportPicture(const ArchivedPage& page, const ExportOptions& options) {
  view::Picture drawn;
  view::DrawTvPage(page.rows, drawn,
                   {.flashShown = true, .reveal = options.reveal, .subset = page.subset});
  const int scale = std::clamp(options.scale, 1, 4);
  if (scale == 1) return drawn;
  view::Picture enlarged(drawn.Width() * scale, drawn.Height() * scale);
  for (int y = 0; y < enlarged.Height(); ++y)
    for (int x = 0; x < enlarged.Width(); ++x)
      enlarged.Data()[y * enlarged.Width() + x] = drawn.Pixel(x / scale, y / scale);
  return enlarged;
}

// The picture as an 8-bit RGB PNG, flashing text in its shown phase.
Bytes ExportPng(const ArchivedPage& page, const ExportOptions& options) {
  const view::Picture picture = ExportPicture(page, options);
  Bytes rgb;
  rgb.reserve(static_cast<std::size_t>(picture.Width() * picture.Height() * 3));
  for (int i = 0; i < picture.Width() * picture.Height(); ++i) {
    const std::uint32_t pixel = picture.Data()[i];
    rgb.push_back(static_cast<std::uint8_t>(pixel >> 16));
    rgb.push_back(static_cast<std::uint8_t>(pixel >> 8));
    rgb.push_back(static_cast<std::uint8_t>(pixel));
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.Width());
  image.height = static_cast<png_uint_32>(picture.Height());
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  if (png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr) == 0)
    throw std::runtime_error(std::string("PNG: ") + image.message);
  Bytes bytes(size);
  if (png_image_write_to_memory(&image, bytes.data(), &size, 0, rgb.data(), 0, nullptr) == 0)
    throw std::runtime_error(std::string("PNG: ") + image.message);
  bytes.resize(size);
  return bytes;
}

}  // namespace archive
