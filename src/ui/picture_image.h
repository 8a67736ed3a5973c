#pragma once

#include <QImage>
#include <filesystem>

#include "page/page_files.h"
#include "view/picture.h"

namespace ui {

// A read-only view of the picture's pixels as a QImage (no copy); valid while the picture is
// neither changed in size nor destroyed.
QImage ImageOf(const view::Picture& picture);

// A picture holding a copy of the image's pixels, whatever its format.
view::Picture PictureFrom(const QImage& image);

// Reads a Windows BMP file into picture, replacing it whatever its size. The file is read as page
// files are; on failure the picture stays as it was.
page::FileResult LoadBitmapFile(const std::filesystem::path& path, view::Picture& picture);

// Writes the picture as a Windows BMP, replacing the file as page files are replaced.
page::FileResult SaveBitmapFile(const view::Picture& picture, const std::filesystem::path& path);

}  // namespace ui
