#include "page/page_state.h"

#include <algorithm>

namespace page {

PageDigits SplitPageNumber(int pageNumber) {
  PageDigits digits;
  digits.H = pageNumber / 100;
  digits.T = (pageNumber - 100 * digits.H) / 10;
  digits.U = pageNumber - 100 * digits.H - 10 * digits.T;
  return digits;
}

void CopyToDisplay(PageState& state) {
  std::copy_n(state.PageBuffer.begin(), kPageBytes, state.DisplayBuffer.begin());
}

}  // namespace page
