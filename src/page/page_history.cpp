#include "page/page_history.h"

namespace page {

void PageHistory::Visit(int pageNumber) {
  if (!pages_.empty() && pages_[current_] == pageNumber) return;
  if (!pages_.empty()) pages_.resize(current_ + 1);
  pages_.push_back(pageNumber);
  current_ = pages_.size() - 1;
}

std::optional<int> PageHistory::Back() {
  if (pages_.empty() || current_ == 0) return std::nullopt;
  return pages_[--current_];
}

std::optional<int> PageHistory::Forward() {
  if (current_ + 1 >= pages_.size()) return std::nullopt;
  return pages_[++current_];
}

}  // namespace page
