#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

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

namespace {

// libpng's output into the bytes of the file.
void Append(png_structp png, png_bytep data, png_size_t length) {
  auto* bytes = static_cast<Bytes*>(png_get_io_ptr(png));
  bytes->insert(bytes->end(), data, data + length);
}

void Flush(png_structp) {}

// One pixel a byte in `rows`, packed by libpng to the palette's bit depth. Run-length deflate
// without row filters: a teletext picture is long runs of a few colours, which this compresses
// about as well as the slower settings, in a fraction of the time. False when libpng fails.
bool WritePalettePng(Bytes& bytes, png_uint_32 width, png_uint_32 height,
                     const std::vector<png_color>& palette, const std::vector<png_bytep>& rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  const int colours = static_cast<int>(palette.size());
  const int depth = colours <= 2 ? 1 : colours <= 4 ? 2 : colours <= 16 ? 4 : 8;
  png_set_write_fn(png, &bytes, Append, Flush);
  png_set_IHDR(png, info, width, height, depth, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette.data(), colours);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, 1);
  png_set_compression_strategy(png, Z_RLE);
  png_write_info(png, info);
  png_set_packing(png);
  png_write_rows(png, const_cast<png_bytepp>(rows.data()), height);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

// The picture as a PNG with a palette: the renderer paints with the eight teletext colours, so
// the file is small and quick to write (an archive writes thousands).
Bytes ExportPng(const ArchivedPage& page, const ExportOptions& options) {
  const view::Picture picture = ExportPicture(page, options);
  const auto pixels = static_cast<std::size_t>(picture.Width() * picture.Height());
  std::vector<std::uint32_t> colours;
  Bytes indices(pixels);
  const std::uint32_t* data = picture.Data();
  std::uint32_t last = ~data[0];  // no pixel yet
  std::uint8_t index = 0;
  for (std::size_t i = 0; i < pixels; ++i) {
    const std::uint32_t pixel = data[i];
    if (pixel != last) {
      auto found = std::find(colours.begin(), colours.end(), pixel);
      if (found == colours.end()) {
        if (colours.size() == 256)
          throw std::runtime_error("PNG: more colours than a palette holds");
        found = colours.insert(colours.end(), pixel);
      }
      index = static_cast<std::uint8_t>(found - colours.begin());
      last = pixel;
    }
    indices[i] = index;
  }
  std::vector<png_color> palette;
  for (const std::uint32_t colour : colours)
    palette.push_back({static_cast<png_byte>(colour >> 16), static_cast<png_byte>(colour >> 8),
                       static_cast<png_byte>(colour)});
  std::vector<png_bytep> rows;
  for (int y = 0; y < picture.Height(); ++y)
    rows.push_back(indices.data() + static_cast<std::size_t>(y * picture.Width()));
  Bytes bytes;
  if (!WritePalettePng(bytes, static_cast<png_uint_32>(picture.Width()),
                       static_cast<png_uint_32>(picture.Height()), palette, rows))
    throw std::runtime_error("PNG: libpng could not write the picture");
  return bytes;
}

}  // namespace archive
