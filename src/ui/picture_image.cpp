#include "ui/picture_image.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageWriter>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace ui {

QImage ImageOf(const view::Picture& picture) {
  return QImage(reinterpret_cast<const uchar*>(picture.Data()), picture.Width(), picture.Height(),
                picture.Width() * 4, QImage::Format_RGB32);
}

view::Picture PictureFrom(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  view::Picture picture(rgb.width(), rgb.height());
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* line = reinterpret_cast<const std::uint32_t*>(rgb.constScanLine(y));
    std::copy(line, line + rgb.width(), picture.Data() + static_cast<std::size_t>(y) * rgb.width());
  }
  return picture;
}

page::FileResult LoadBitmapFile(const std::filesystem::path& path, view::Picture& picture) {
  std::vector<std::uint8_t> bytes;
  const page::FileResult read =
      page::ReadFileBytes(path, std::numeric_limits<std::size_t>::max(), bytes);
  if (!read.ok) return read;
  const QImage image =
      QImage::fromData(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())), "BMP");
  if (image.isNull()) return page::ReadFailure(path, "ce n'est pas une image BMP lisible");
  picture = PictureFrom(image);
  return {};
}

page::FileResult SaveBitmapFile(const view::Picture& picture, const std::filesystem::path& path) {
  if (picture.IsNull()) return page::WriteFailure(path, "aucune image à enregistrer");
  QByteArray encoded;
  QBuffer buffer(&encoded);
  buffer.open(QIODevice::WriteOnly);
  if (!QImageWriter(&buffer, "BMP").write(ImageOf(picture))) {
    return page::WriteFailure(path, "l'image n'a pas pu être mise au format BMP");
  }
  return page::WriteFileAtomically(
      path, std::span(reinterpret_cast<const std::uint8_t*>(encoded.constData()),
                      static_cast<std::size_t>(encoded.size())));
}

}  // namespace ui
