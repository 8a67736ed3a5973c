#include "page/page_state.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(PageState, StartsZeroed) {
  const page::PageState state;
  EXPECT_TRUE(std::all_of(state.CommandBuffer.begin(), state.CommandBuffer.end(),
                          [](auto b) { return b == 0; }));
  EXPECT_TRUE(
      std::all_of(state.PageBuffer.begin(), state.PageBuffer.end(), [](auto b) { return b == 0; }));
  EXPECT_TRUE(std::all_of(state.DisplayBuffer.begin(), state.DisplayBuffer.end(),
                          [](auto b) { return b == 0; }));
}

TEST(PageState, SplitsPageNumbersIntoDigits) {
  struct Case {
    int page, h, t, u;
  };
  for (const Case c : {Case{100, 1, 0, 0}, Case{123, 1, 2, 3}, Case{800, 8, 0, 0},
                       Case{899, 8, 9, 9}, Case{459, 4, 5, 9}}) {
    const page::PageDigits d = page::SplitPageNumber(c.page);
    EXPECT_EQ(d.H, c.h) << c.page;
    EXPECT_EQ(d.T, c.t) << c.page;
    EXPECT_EQ(d.U, c.u) << c.page;
  }
}

TEST(PageState, CopyToDisplayCopiesTwentyFourRowsOnly) {
  page::PageState state;
  for (std::size_t i = 0; i < state.PageBuffer.size(); ++i) {
    state.PageBuffer[i] = static_cast<std::uint8_t>(i * 7 + 1);
  }
  state.DisplayBuffer.fill(0xAB);

  page::CopyToDisplay(state);

  EXPECT_TRUE(std::equal(state.PageBuffer.begin(), state.PageBuffer.begin() + 960,
                         state.DisplayBuffer.begin()));
  EXPECT_TRUE(std::all_of(state.DisplayBuffer.begin() + 960, state.DisplayBuffer.end(),
                          [](auto b) { return b == 0xAB; }));
}

}  // namespace
