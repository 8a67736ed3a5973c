#pragma once

#include <array>
#include <span>

#include "view/tv_cells.h"

namespace archive {

inline constexpr int kNoLink = -1;

// Which coloured key's link each cell of a prompt row (row 24) names, by the FASTEXT convention
// that the prompt writes each key's words in its colour: a run of text in red, green, yellow or
// cyan, from its first to its last visible character, names the red, green, yellow or cyan
// link (kRedLink…kCyanLink); every other cell kNoLink.
std::array<int, page::kColumns> PromptLinks(std::span<const view::TvCell, page::kColumns> row);

}  // namespace archive
