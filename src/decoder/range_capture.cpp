#include "decoder/range_capture.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "page/page_files.h"

namespace decoder {
namespace {

constexpr int kPollsBeforeSkip = 7;

// A poll that changed nothing but that it failed, or whose request is to be sent again.
PollOutcome BusOutcome(bool failed) {
  PollOutcome outcome;
  outcome.busFailed = failed;
  return outcome;
}

}  // namespace

bool RangeCapture::Start(int startPage, int endPage, std::string prefix) {
  endPage_ = endPage;
  prefix_ = std::move(prefix);
  missCount_ = 0;
  saved_ = 0;
  skipped_ = 0;
  return Request(startPage);
}

bool RangeCapture::Request(int pageNumber) {
  decoder_.RequestPage(pageNumber);
  const bool sent = !decoder_.LastCommandFailed();
  unrequestedPage_ = sent ? std::nullopt : std::optional(pageNumber);
  return sent;
}

PollOutcome RangeCapture::Poll(int pageNumber) {
  // A request that failed is sent again first, unless the page was changed by hand since (the
  // window requested that one itself). Its first look comes at the next poll, as after any
  // request.
  if (unrequestedPage_ == pageNumber) return BusOutcome(!Request(pageNumber));
  unrequestedPage_.reset();
  bool movedOn = false;
  const bool arrived = decoder_.PageArrived();
  if (decoder_.LastCommandFailed()) return BusOutcome(true);
  if (arrived) {
    if (!decoder_.ReadBlockStart(static_cast<int>(page::kPageBytes))) return BusOutcome(true);
    const std::filesystem::path fileName(prefix_ + std::to_string(pageNumber) + ".btx");
    const page::FileResult written = page::WritePageFile(state_, fileName);
    // The page stays the one being captured: the next poll finds it again and retries.
    if (!written.ok) return {PollAction::kShowError, std::nullopt, written.error};
    movedOn = true;
    ++saved_;
  } else {
    movedOn = ++missCount_ >= kPollsBeforeSkip;
    if (movedOn) ++skipped_;
  }
  PollOutcome outcome;
  if (movedOn) {
    missCount_ = 0;
    // As the page box does, the page number holds at 899.
    outcome.nextPage = std::min(pageNumber + 1, page::kLastPage);
    outcome.busFailed = !Request(*outcome.nextPage);
  }
  // Holding at 899, the page cannot pass an end page of 899: a capture that has dealt with page
  // 899 ends there.
  const bool lastPageDone = movedOn && pageNumber == page::kLastPage;
  if (outcome.nextPage.value_or(pageNumber) > endPage_ || lastPageDone) {
    outcome.action = PollAction::kStopped;
  }
  return outcome;
}

}  // namespace decoder
