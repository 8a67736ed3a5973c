// Any file opened as a bitmap: refused, or shown whole.
#include <QImageReader>

#include "memory_file.h"
#include "ui/picture_image.h"
#include "view/picture.h"

// Pictures of a few megabytes reach every path of the decoder; the default limit of 256 MB
// would spend the run clearing memory.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  QImageReader::setAllocationLimit(4);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::MemoryFile file({data, size});
  view::Picture picture;
  ui::LoadBitmapFile(file.Path(), picture);
  return 0;
}
