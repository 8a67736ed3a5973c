#include "tools/picture_png.h"

#include <charconv>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "archive/png_picture.h"

namespace tools {

bool WritePng(const view::Picture& picture, int scale, const std::string& path) {
  std::vector<std::uint8_t> png;
  try {
    png = archive::PngOfPicture(picture, scale);
  } catch (const std::runtime_error&) {
    return false;
  }
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  return static_cast<bool>(file.flush());
}

int ParseScale(const char* text) {
  int scale = 0;
  const char* end = text + std::strlen(text);
  const auto [last, error] = std::from_chars(text, end, scale);
  if (error != std::errc() || last != end || scale < 1 || scale > 8) return 0;
  return scale;
}

}  // namespace tools
