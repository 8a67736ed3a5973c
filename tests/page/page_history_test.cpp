#include "page/page_history.h"

#include <gtest/gtest.h>

namespace {

TEST(PageHistory, GoesBackAndForthAndForgetsWhatWasAheadOfANewPage) {
  page::PageHistory history;
  EXPECT_EQ(history.Back(), std::nullopt);
  EXPECT_EQ(history.Forward(), std::nullopt);
  for (const int page : {100, 101, 101, 300, 102}) history.Visit(page);
  EXPECT_EQ(history.Back(), 300);
  EXPECT_EQ(history.Back(), 101) << "a page visited twice in a row is there once";
  EXPECT_EQ(history.Back(), 100);
  EXPECT_EQ(history.Back(), std::nullopt);
  EXPECT_EQ(history.Forward(), 101);
  history.Visit(888);
  EXPECT_EQ(history.Forward(), std::nullopt) << "300 and 102 were dropped";
  EXPECT_EQ(history.Back(), 101);
  EXPECT_EQ(history.Forward(), 888);
}

}  // namespace
