// render_page [--tv] PAGE.btx OUT.png [SCALE]: draws a 960-byte page file (24 rows of 40 bytes,
// as the decoder's memory holds them) the way the window shows it, 480 x 250 pixels; with --tv,
// as a television shows it (every Level 1 attribute, flashing cells in their shown phase), its
// text rounded from SCALE 2 as the window's "Lissage des caractères" does.

#include <fstream>
#include <iostream>
#include <span>
#include <string_view>

#include "page/page_state.h"
#include "tools/picture_png.h"
#include "view/afficher.h"
#include "view/smooth_tv_page.h"

int main(int argc, char** argv) {
  const bool tv = argc > 1 && std::string_view(argv[1]) == "--tv";
  if (tv) {
    --argc;
    ++argv;
  }
  if (argc < 3 || argc > 4) {
    std::cerr << "usage: render_page [--tv] PAGE.btx OUT.png [SCALE 1-8]\n";
    return 2;
  }
  const int scale = argc == 4 ? tools::ParseScale(argv[3]) : 1;
  if (scale == 0) {
    std::cerr << "render_page: the scale must be a whole number from 1 to 8\n";
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  if (!file) {
    std::cerr << "render_page: cannot open " << argv[1] << "\n";
    return 1;
  }
  // Like opening a page file in the window: up to 960 bytes, a shorter file fills what it has.
  page::PageState state;
  file.read(reinterpret_cast<char*>(state.PageBuffer.data()), page::kPageBytes);
  if (file.bad()) {
    std::cerr << "render_page: cannot read " << argv[1] << "\n";
    return 1;
  }
  view::Picture picture;
  int enlarged = scale;
  if (tv) {
    view::DrawSmoothTvPage(std::span(state.PageBuffer).first<page::kPageBytes>(), picture, {},
                           scale);
    enlarged = 1;
  } else {
    page::CopyToDisplay(state);
    view::Afficher(state, picture);
  }
  if (!tools::WritePng(picture, enlarged, argv[2])) {
    std::cerr << "render_page: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
