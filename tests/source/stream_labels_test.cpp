#include "source/stream_labels.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using source::TeletextLanguage;
using source::TeletextStreamInfo;

TeletextLanguage Language(const char* code) {
  TeletextLanguage language;
  language.code = code;
  return language;
}

TEST(StreamLabels, NameAStreamForTheWindowAndForTheCommandLine) {
  struct Case {
    TeletextStreamInfo stream;
    std::string choice, label;
  };
  const Case cases[] = {
      {{0x042C, {Language("fra")}, std::vector<int>(98, 100), true},
       "PID 0x042C — fra — 98 pages, dont la 100",
       "0x042C (1068) fra, 98 pages"},
      {{0x0101, {Language("deu"), Language("eng"), Language("deu")}, {101, 102}, false},
       "PID 0x0101 — deu, eng — 2 pages, sans la 100",
       "0x0101 (257) deu, eng, 2 pages"},
      {{0x20, {}, {100}, true}, "PID 0x0020 — 1 page, dont la 100", "0x0020 (32), 1 page"},
      {{0x1FFF, {}, {}, false}, "PID 0x1FFF — 0 page, sans la 100", "0x1FFF (8191), 0 page"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(source::StreamChoice(c.stream), c.choice);
    EXPECT_EQ(source::StreamLabel(c.stream), c.label);
  }
}

}  // namespace
