#include "decoder/range_capture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/decoder_pages.h"
#include "support/fake_driver.h"
#include "support/files.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using decoder::PollAction;
using support::Bytes;
using Lines = std::vector<std::string>;

constexpr bool kFound = true;
constexpr bool kMissing = false;

// One poll, repeated `times` times: the page being captured, whether the decoder holds it, and
// what the poll must give.
struct Poll {
  int pageNumber;
  bool arrived;
  PollAction action;
  std::optional<int> requested;  // the page moved on to
  int times = 1;
  const char* error = "";
};

struct CaptureCase {
  const char* name;
  int startPage;
  int endPage;
  const char* prefix;  // relative to the folder the capture runs in
  std::vector<Poll> polls;
  std::map<std::string, int> files;  // file name -> the page it holds
};

void PrintTo(const CaptureCase& c, std::ostream* os) {
  *os << c.name;
}

// The driver calls of a read of the decoder's memory from row 0 that gives these bytes.
Lines ReadLines(const Bytes& bytes) {
  std::string read = "I2C_Read " + std::to_string(bytes.size()) + ":";
  for (const std::uint8_t byte : bytes) {
    char hex[4];
    std::snprintf(hex, sizeof hex, " %02x", byte);
    read += hex;
  }
  return {"I2C_Start -> 0",
          "I2C_Address 0x22 -> 0",
          "I2C_Send 4: 08 00 00 00",
          "I2C_Address 0x23 -> 0",
          read,
          "I2C_Stop"};
}

void Append(Lines& lines, const Lines& more) {
  lines.insert(lines.end(), more.begin(), more.end());
}

class RangeCaptureTest : public testing::TestWithParam<CaptureCase> {
 protected:
  // Files named without a folder land in the current one.
  void SetUp() override { fs::current_path(folder.Path()); }
  void TearDown() override { fs::current_path(previousFolder); }

  const fs::path previousFolder = fs::current_path();
  support::ScratchFolder folder;
  support::FakeDriver driver;
  page::PageState state;
  decoder::Decoder decoder{driver, state};
  decoder::RangeCapture capture{decoder, state};
};

TEST_P(RangeCaptureTest, PollsAsScripted) {
  const CaptureCase& c = GetParam();
  capture.Start(c.startPage, c.endPage, c.prefix);
  EXPECT_EQ(driver.transcript, support::RequestLines(c.startPage));

  int count = 0;
  int saved = 0;
  int skipped = 0;
  for (const Poll& poll : c.polls) {
    for (int time = 0; time < poll.times; ++time) {
      SCOPED_TRACE("poll " + std::to_string(++count));
      if (poll.arrived && *poll.error == '\0') ++saved;
      if (!poll.arrived && poll.requested) ++skipped;
      const Bytes status = support::StatusBytes(poll.pageNumber, poll.arrived);
      const Bytes page = support::PageBytes(poll.pageNumber, true, 0x41);
      Lines expected = ReadLines(status);
      support::Queue(driver, status);
      if (poll.arrived) {
        support::Queue(driver, page);
        Append(expected, ReadLines(page));
      }
      if (poll.requested) Append(expected, support::RequestLines(*poll.requested));
      driver.transcript.clear();

      const decoder::PollOutcome outcome = capture.Poll(poll.pageNumber);
      EXPECT_EQ(outcome.action, poll.action);
      EXPECT_EQ(outcome.nextPage, poll.requested);
      EXPECT_EQ(outcome.error, poll.error);
      EXPECT_EQ(driver.transcript, expected);
    }
  }

  std::set<std::string> expectedNames;
  for (const auto& [name, pageNumber] : c.files) {
    expectedNames.insert(name);
    EXPECT_EQ(support::ReadAll(folder / name), support::PageBytes(pageNumber, true, 0x41)) << name;
  }
  EXPECT_EQ(support::NamesIn(folder.Path()), expectedNames);
  EXPECT_EQ(capture.Saved(), saved);
  EXPECT_EQ(capture.Skipped(), skipped);
}

constexpr const char* kNoFolder =
    "Impossible d'écrire le fichier \"missing/tlx_100.btx\" : le dossier n'existe pas.";

INSTANTIATE_TEST_SUITE_P(
    Scripts, RangeCaptureTest,
    testing::Values(CaptureCase{"SavesEachPageThenStopsPastTheEnd",
                                100,
                                102,
                                "tlx_",
                                {{100, kFound, PollAction::kNone, 101},
                                 {101, kFound, PollAction::kNone, 102},
                                 {102, kFound, PollAction::kStopped, 103}},
                                {{"tlx_100.btx", 100}, {"tlx_101.btx", 101}, {"tlx_102.btx", 102}}},
                    CaptureCase{"AMissingPageIsSkippedOnTheSeventhPoll",
                                150,
                                151,
                                "tlx_",
                                {{150, kMissing, PollAction::kNone, std::nullopt, 6},
                                 {150, kMissing, PollAction::kNone, 151},
                                 {151, kFound, PollAction::kStopped, 152}},
                                {{"tlx_151.btx", 151}}},
                    CaptureCase{"StartEqualToEndCapturesOnePage",
                                300,
                                300,
                                "tlx_",
                                {{300, kFound, PollAction::kStopped, 301}},
                                {{"tlx_300.btx", 300}}},
                    CaptureCase{"StartAfterEndStillPollsOnce",
                                300,
                                200,
                                "tlx_",
                                {{300, kMissing, PollAction::kStopped, std::nullopt}},
                                {}},
                    CaptureCase{"AnEmptyPrefixNamesFilesByNumber",
                                100,
                                100,
                                "",
                                {{100, kFound, PollAction::kStopped, 101}},
                                {{"100.btx", 100}}},
                    CaptureCase{"AFileErrorStaysOnThePage",
                                100,
                                101,
                                "missing/tlx_",
                                {{100, kFound, PollAction::kShowError, std::nullopt, 2, kNoFolder}},
                                {}},
                    CaptureCase{"AFileErrorDoesNotResetTheMissCount",
                                100,
                                100,
                                "missing/tlx_",
                                {{100, kMissing, PollAction::kNone, std::nullopt, 5},
                                 {100, kFound, PollAction::kShowError, std::nullopt, 1, kNoFolder},
                                 {100, kMissing, PollAction::kNone, std::nullopt},
                                 {100, kMissing, PollAction::kStopped, 101}},
                                {}},
                    CaptureCase{"Page899SavedEndsTheCapture",
                                898,
                                899,
                                "tlx_",
                                {{898, kFound, PollAction::kNone, 899},
                                 {899, kFound, PollAction::kStopped, 899}},
                                {{"tlx_898.btx", 898}, {"tlx_899.btx", 899}}},
                    CaptureCase{"Page899SkippedEndsTheCapture",
                                899,
                                899,
                                "tlx_",
                                {{899, kMissing, PollAction::kNone, std::nullopt, 6},
                                 {899, kMissing, PollAction::kStopped, 899}},
                                {}},
                    CaptureCase{"APageChangedBetweenPollsIsTheOneSaved",
                                100,
                                102,
                                "tlx_",
                                {{200, kFound, PollAction::kStopped, 201}},
                                {{"tlx_200.btx", 200}}}),
    [](const testing::TestParamInfo<CaptureCase>& row) { return std::string(row.param.name); });

// The capture on a bus whose transactions fail now and then: a failed poll is no miss, a failed
// read writes no file, a failed request is sent again before the page is looked at.
class RangeCaptureOnAFailingBus : public testing::Test {
 protected:
  void SetUp() override { fs::current_path(folder.Path()); }
  void TearDown() override { fs::current_path(previousFolder); }

  // The n-th transaction from now fails.
  void Fail(int n) { driver.failingTransactions.insert(driver.transactions() + n); }
  // A poll of the page, which the decoder holds or not, into outcome; returns its driver calls.
  Lines Poll(int pageNumber, bool arrived) {
    support::Queue(driver, support::StatusBytes(pageNumber, arrived));
    if (arrived) support::Queue(driver, support::PageBytes(pageNumber, true, 0x41));
    driver.transcript.clear();
    outcome = capture.Poll(pageNumber);
    return driver.transcript;
  }

  const fs::path previousFolder = fs::current_path();
  support::ScratchFolder folder;
  support::FakeDriver driver;
  page::PageState state;
  decoder::Decoder decoder{driver, state};
  decoder::RangeCapture capture{decoder, state};
  decoder::PollOutcome outcome;
};

TEST_F(RangeCaptureOnAFailingBus, AFailedPollIsNoMiss) {
  capture.Start(150, 150, "tlx_");
  for (int i = 0; i < 6; ++i) Poll(150, kMissing);
  Fail(1);
  Poll(150, kMissing);
  EXPECT_TRUE(outcome.busFailed);
  EXPECT_EQ(outcome.nextPage, std::nullopt);
  EXPECT_EQ(outcome.action, PollAction::kNone);

  Poll(150, kMissing);  // the 7th miss
  EXPECT_FALSE(outcome.busFailed);
  EXPECT_EQ(outcome.nextPage, 151);
  EXPECT_EQ(outcome.action, PollAction::kStopped);
}

TEST_F(RangeCaptureOnAFailingBus, AFailedPageReadWritesNoFileAndThePageIsReadAgain) {
  capture.Start(100, 100, "tlx_");
  Fail(2);
  Poll(100, kFound);
  EXPECT_TRUE(outcome.busFailed);
  EXPECT_EQ(outcome.nextPage, std::nullopt);
  EXPECT_TRUE(support::NamesIn(folder.Path()).empty());

  Poll(100, kFound);
  EXPECT_EQ(outcome.action, PollAction::kStopped);
  EXPECT_EQ(support::ReadAll(folder / "tlx_100.btx"), support::PageBytes(100, true, 0x41));
}

TEST_F(RangeCaptureOnAFailingBus, AFailedRequestIsSentAgainBeforeThePageIsLookedAt) {
  Fail(1);
  EXPECT_FALSE(capture.Start(100, 101, "tlx_"));
  driver.transcript.clear();
  EXPECT_EQ(capture.Poll(100).busFailed, false);
  EXPECT_EQ(driver.transcript, support::RequestLines(100));

  Fail(3);  // after the status and the page: the request of the next page
  Poll(100, kFound);
  EXPECT_TRUE(outcome.busFailed);
  EXPECT_EQ(outcome.nextPage, 101);
  EXPECT_EQ(outcome.action, PollAction::kNone);
  driver.transcript.clear();
  capture.Poll(101);
  EXPECT_EQ(driver.transcript, support::RequestLines(101));
  Poll(101, kFound);
  EXPECT_EQ(outcome.action, PollAction::kStopped);
  EXPECT_EQ(support::NamesIn(folder.Path()), (std::set<std::string>{"tlx_100.btx", "tlx_101.btx"}));
}

TEST_F(RangeCaptureOnAFailingBus, APageRequestedByHandSinceIsNotRequestedAgain) {
  Fail(1);
  capture.Start(100, 300, "tlx_");
  // The window requested page 200 itself: the poll looks at it at once.
  EXPECT_EQ(Poll(200, kMissing), ReadLines(support::StatusBytes(200, kMissing)));
}

}  // namespace
