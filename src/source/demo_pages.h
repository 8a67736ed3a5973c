#pragma once

#include <array>
#include <string>
#include <vector>

// The pages of the built-in demo service.
namespace source {

// Rows 1-23 of one subpage, as 7-bit teletext characters (French subset, control codes
// included); rows left empty are not transmitted.
using DemoRows = std::array<std::string, 24>;

struct DemoPage {
  int number = 100;  // 100-899
  std::vector<DemoRows> subpages;
};

std::vector<DemoPage> DemoPages();

}  // namespace source
