#include "tools/picture_png.h"

#include <QImage>
#include <QString>
#include <charconv>
#include <cstring>

namespace tools {

bool WritePng(const view::Picture& picture, int scale, const std::string& path) {
  const QImage image(reinterpret_cast<const uchar*>(picture.Data()), picture.Width(),
                     picture.Height(), picture.Width() * 4, QImage::Format_RGB32);
  return image
      .scaled(picture.Width() * scale, picture.Height() * scale, Qt::IgnoreAspectRatio,
              Qt::FastTransformation)
      .save(QString::fromStdString(path), "PNG");
}

int ParseScale(const char* text) {
  int scale = 0;
  const char* end = text + std::strlen(text);
  const auto [last, error] = std::from_chars(text, end, scale);
  if (error != std::errc() || last != end || scale < 1 || scale > 8) return 0;
  return scale;
}

}  // namespace tools
