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

// The picture as a PNG with a palette: the renderer paints with the eight teletext colours, so
// the file is small and quick to write (an archive writes thousands).
Bytes ExportPng(const ArchivedPage& page, const ExportOptions& options) {
  const view::Picture picture = ExportPicture(page, options);
  const auto pixels = static_cast<std::size_t>(picture.Width() * picture.Height());
  std::vector<std::uint32_t> colours;
  Bytes indices(pixels);
  for (std::size_t i = 0; i < pixels; ++i) {
    const std::uint32_t pixel = picture.Data()[i];
    if (i > 0 && pixel == picture.Data()[i - 1]) {
      indices[i] = indices[i - 1];
      continue;
    }
    auto found = std::find(colours.begin(), colours.end(), pixel);
    if (found == colours.end()) {
      if (colours.size() == 256) throw std::runtime_error("PNG: more colours than a palette holds");
      found = colours.insert(colours.end(), pixel);
    }
    indices[i] = static_cast<std::uint8_t>(found - colours.begin());
  }
  Bytes palette;
  for (const std::uint32_t colour : colours)
    palette.insert(palette.end(),
                   {static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 8),
                    static_cast<std::uint8_t>(colour)});

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.Width());
  image.height = static_cast<png_uint_32>(picture.Height());
  image.flags = PNG_IMAGE_FLAG_FAST;
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = static_cast<png_uint_32>(colours.size());
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
  Bytes bytes(size);
  if (png_image_write_to_memory(&image, bytes.data(), &size, 0, indices.data(), 0,
                                palette.data()) == 0)
    throw std::runtime_error(std::string("PNG: ").append(image.message));
  bytes.resize(size);
  return bytes;
}

}  // namespace archive
