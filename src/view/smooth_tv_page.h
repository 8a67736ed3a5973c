#pragma once

#include <bitset>
#include <cstdint>
#include <span>

#include "page/page_state.h"
#include "view/picture.h"
#include "view/tv_renderer.h"

namespace view {

// The television picture (DrawTvPage) enlarged `zoom` times (2 or more) with its text rounded as a
// television's character generator does it (RoundCharacter): each cell 12 zoom x 10 zoom, its
// twenty half lines spread over its 10 zoom pixel rows and each pixel zoom wide. Mosaics, which
// the generators never round, are the plain enlargement. The picture is made 480 zoom x
// 250 zoom (black) unless it has that size already; at zoom 1 this is DrawTvPage.
TvFlash DrawSmoothTvPage(std::span<const std::uint8_t, page::kPageBytes> bytes, Picture& picture,
                         const TvOptions& options, int zoom);

// Only the cells in `cells`, on a picture DrawSmoothTvPage drew at that zoom: a flash tick.
void DrawSmoothTvCells(std::span<const std::uint8_t, page::kPageBytes> bytes, Picture& picture,
                       const TvOptions& options, int zoom,
                       const std::bitset<page::kPageBytes>& cells);

}  // namespace view
