#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_data.h"

namespace support {

// A fixture for tests on the recorded teletext: skips, saying why, where the data is absent.
class RecordedDataTest : public testing::Test {
 protected:
  void SetUp() override {
    const auto dir = TeletextDataDir();
    if (!dir) GTEST_SKIP() << MissingDataReason();
    dataDir_ = *dir;
  }

  // Only valid once SetUp has not skipped; a fixture's own SetUp calls this one first and
  // returns when IsSkipped().
  const std::filesystem::path& DataDir() const { return dataDir_; }

 private:
  std::filesystem::path dataDir_;
};

}  // namespace support
