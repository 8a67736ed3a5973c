#include "ui/picture_image.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <algorithm>

namespace ui {
namespace {

BitmapResult Failure(const QString& action, const QString& fileName, const QString& reason) {
  return {
      false,
      QStringLiteral("%1 « %2 » : %3.").arg(action, QDir::toNativeSeparators(fileName), reason)};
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

BitmapResult LoadBitmapFile(const QString& fileName, view::Picture& picture) {
  const QString action = QStringLiteral("Impossible d'ouvrir l'image");
  const QFileInfo info(fileName);
  if (!info.exists()) return Failure(action, fileName, QStringLiteral("fichier introuvable"));
  if (info.isDir()) return Failure(action, fileName, QStringLiteral("c'est un dossier"));
  // A pipe or a device could block the window for ever.
  if (!info.isFile()) {
    return Failure(action, fileName, QStringLiteral("ce n'est pas un fichier ordinaire"));
  }
  if (!info.isReadable()) return Failure(action, fileName, QStringLiteral("accès refusé"));
  QImageReader reader(fileName, "BMP");
  const QImage image = reader.read();
  if (image.isNull()) {
    return Failure(action, fileName, QStringLiteral("ce n'est pas une image BMP lisible"));
  }
  picture = PictureFrom(image);
  return {true, {}};
}

BitmapResult SaveBitmapFile(const view::Picture& picture, const QString& fileName) {
  const QString action = QStringLiteral("Impossible d'enregistrer l'image");
  if (picture.IsNull())
    return Failure(action, fileName, QStringLiteral("aucune image à enregistrer"));
  const QFileInfo info(fileName);
  if (info.isDir()) return Failure(action, fileName, QStringLiteral("c'est un dossier"));
  // The new file is renamed into place: that would replace a device or a pipe by a plain file.
  if (info.exists() && !info.isFile()) {
    return Failure(action, fileName, QStringLiteral("ce n'est pas un fichier ordinaire"));
  }
  if (!info.dir().exists()) {
    return Failure(action, fileName, QStringLiteral("le dossier n'existe pas"));
  }
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) {
    return Failure(action, fileName, QStringLiteral("accès refusé"));
  }
  QImageWriter writer(&file, "BMP");
  if (!writer.write(ImageOf(picture)) || !file.commit()) {
    file.cancelWriting();
    return Failure(action, fileName, QStringLiteral("écriture impossible (disque plein ?)"));
  }
  return {true, {}};
}

}  // namespace ui
