// Any file opened as a bitmap: refused, or shown whole.
#include <QString>

#include "memory_file.h"
#include "ui/picture_image.h"
#include "view/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::MemoryFile file({data, size});
  view::Picture picture;
  ui::LoadBitmapFile(QString::fromStdString(file.Path().string()), picture);
  return 0;
}
