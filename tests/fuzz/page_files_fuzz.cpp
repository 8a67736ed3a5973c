// A page file of any content, opened as the window opens it, then drawn and clicked on.
#include "fuzz_input.h"
#include "memory_file.h"
#include "page/page_files.h"
#include "view/afficher.h"
#include "view/page_links.h"
#include "view/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const int pressX = input.Uint16() % 600 - 50;
  const int pressY = input.Uint16() % 400 - 50;
  const fuzz::MemoryFile file(input.Rest());

  page::PageState state;
  if (!page::ReadPageFile(state, file.Path()).ok) return 0;
  page::CopyToDisplay(state);
  // One picture for every input: a fresh one costs more than the drawing.
  static view::Picture picture(view::kPictureWidth, view::kPictureHeight);
  view::Afficher(state, picture);
  view::PageLinkAt(state, pressX, pressY);
  return 0;
}
