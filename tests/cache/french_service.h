#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/broadcast_pages.h"
#include "support/held_texts.h"
#include "support/recorded_data_test.h"

namespace cachetest {

// The French recording and every text a decoder could hold of each of its pages, read from its
// packets alone.
class FrenchServiceTest : public support::RecordedDataTest {
 protected:
  void SetUp() override;

  std::filesystem::path path_;
  std::chrono::nanoseconds cycle_{};
  std::vector<support::BroadcastPage> pages_;
  std::map<support::PageAndSubcode, std::set<std::string>> texts_;  // support::HeldTexts
};

}  // namespace cachetest
