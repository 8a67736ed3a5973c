#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace page {

// The pages viewed, as a browser keeps them: going back and forth moves through the list, and a
// new page viewed after going back drops the pages ahead.
class PageHistory {
 public:
  // A page viewed; the same page twice in a row is kept once.
  void Visit(int pageNumber);
  // The page before or after the current one, now current; nothing at either end.
  std::optional<int> Back();
  std::optional<int> Forward();

 private:
  std::vector<int> pages_;
  std::size_t current_ = 0;  // index of the current page when pages_ is not empty
};

}  // namespace page
