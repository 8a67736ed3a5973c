#pragma once

#include <QImage>
#include <QString>

#include "view/picture.h"

namespace ui {

// A read-only view of the picture's pixels as a QImage (no copy); valid while the picture is
// neither changed in size nor destroyed.
QImage ImageOf(const view::Picture& picture);

// A picture holding a copy of the image's pixels, whatever its format.
view::Picture PictureFrom(const QImage& image);

// The outcome of a bitmap file command; error names the file and the reason, in French.
struct BitmapResult {
  bool ok = false;
  QString error;
};

// Reads a Windows BMP file into picture, replacing it whatever its size. On failure the
// picture stays as it was.
BitmapResult LoadBitmapFile(const QString& fileName, view::Picture& picture);

// Writes the picture as a Windows BMP. The new content is written beside the file and moved
// into place only once complete, so a failed save leaves any old file as it was.
BitmapResult SaveBitmapFile(const view::Picture& picture, const QString& fileName);

}  // namespace ui
