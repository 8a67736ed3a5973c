#pragma once

#include "page/page_state.h"
#include "view/picture.h"

namespace view {

// The size of the window's page picture.
inline constexpr int kPictureWidth = 480;
inline constexpr int kPictureHeight = 250;
// The area drawn into: the band above row 0 and the 25 rows of cells, one row more than the
// picture shows.
inline constexpr int kDrawingHeight = 260;

// Draws DisplayBuffer as 25 rows of 40 cells of 12 x 10 pixels, row r at y = 10 + 10 r, and marks
// each of its 1000 cells with bit 7 when the cell is in mosaic mode. Applies the alphanumeric and
// mosaic colour codes and the black- and new-background codes, each from its own cell on; every
// other control code only takes its cell.
// A null picture is first made a black 480 x 250 one; a picture of any other size is drawn on as
// it is, clipped to it (row 24 lies below a 480 x 250 picture).
void Afficher(page::PageState& state, Picture& picture);

}  // namespace view
