#include "ui/picture_image.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QImageWriter>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

namespace ui {
namespace {

// Larger than any bitmap Qt agrees to decode (its allocation limit is 256 MB of pixels by
// default).
constexpr std::size_t kLargestBitmapFile = std::size_t{512} << 20;

std::uint32_t LittleEndian(std::span<const std::uint8_t> bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

std::uint64_t Magnitude(std::uint32_t twosComplement) {
  const auto value = static_cast<std::int64_t>(static_cast<std::int32_t>(twosComplement));
  return static_cast<std::uint64_t>(value < 0 ? -value : value);
}

// Whether an uncompressed bitmap holds all the rows its header declares. Qt decodes a cut-off
// one without a word and leaves the missing rows as whatever its memory held.
bool PixelRowsComplete(std::span<const std::uint8_t> bytes) {
  constexpr std::size_t kFileHeader = 14;
  if (bytes.size() < kFileHeader + 12) return true;  // too short for Qt to decode anyway
  const std::uint64_t pixelsAt = LittleEndian(bytes, 10, 4);
  const std::uint32_t infoSize = LittleEndian(bytes, kFileHeader, 4);
  std::uint64_t width = 0, height = 0, bitsPerPixel = 0, compression = 0;
  if (infoSize == 12) {  // OS/2 core header
    width = LittleEndian(bytes, 18, 2);
    height = LittleEndian(bytes, 20, 2);
    bitsPerPixel = LittleEndian(bytes, 24, 2);
  } else if (infoSize >= 40 && bytes.size() >= kFileHeader + 40) {
    width = Magnitude(LittleEndian(bytes, 18, 4));
    height = Magnitude(LittleEndian(bytes, 22, 4));  // negative for rows stored top first
    bitsPerPixel = LittleEndian(bytes, 28, 2);
    compression = LittleEndian(bytes, 30, 4);
  } else {
    return true;
  }
  constexpr std::uint32_t kRgb = 0, kBitFields = 3, kAlphaBitFields = 6;
  if (compression != kRgb && compression != kBitFields && compression != kAlphaBitFields) {
    return true;  // run-length coded: drawn over a cleared image, see below
  }
  const std::uint64_t rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
  return pixelsAt + rowBytes * height <= bytes.size();
}

// Decodes into an image cleared beforehand (Qt reuses it when size and format match), so that
// pixels a run-length coded bitmap never draws are the first colour, not stray memory.
QImage DecodeBitmap(const QByteArray& data) {
  QBuffer buffer;
  buffer.setData(data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "BMP");
  // Qt's own limit on what one image may take, kept here where the image is made beforehand.
  const qint64 largest = qint64{QImageReader::allocationLimit()} << 20;
  // Qt gives a bitmap stored top row first a negative height here, a positive one once read.
  const QSize size(reader.size().width(), std::abs(reader.size().height()));
  if (size.isEmpty() || (largest > 0 && qint64{size.width()} * size.height() * 4 > largest)) {
    return {};
  }
  QImage image(size, reader.imageFormat());
  if (image.isNull()) return {};
  image.fill(0);
  if (!reader.read(&image)) return {};
  return image;
}

}  // namespace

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
  page::FileResult read = page::ReadFileBytes(path, kLargestBitmapFile, bytes);
  if (!read.ok) return read;
  const QImage image = PixelRowsComplete(bytes)
                           ? DecodeBitmap(QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                                     static_cast<qsizetype>(bytes.size())))
                           : QImage();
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
