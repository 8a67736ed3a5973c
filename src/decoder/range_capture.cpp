#include "decoder/range_capture.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "page/page_files.h"

namespace decoder {
namespace {

constexpr int kPollsBeforeSkip = 7;

}  // namespace

void RangeCapture::Start(int startPage, int endPage, std::string prefix) {
  endPage_ = endPage;
  prefix_ = std::move(prefix);
  decoder_.RequestPage(startPage);
  missCount_ = 0;
}

PollOutcome RangeCapture::Poll(int pageNumber) {
  bool movedOn = false;
  if (decoder_.PageArrived()) {
    decoder_.ReadBlockStart(static_cast<int>(page::kPageBytes));
    const std::filesystem::path fileName(prefix_ + std::to_string(pageNumber) + ".btx");
    const page::FileResult written = page::WritePageFile(state_, fileName);
    // The page stays the one being captured: the next poll finds it again and retries.
    if (!written.ok) return {PollAction::kShowError, std::nullopt, written.error};
    movedOn = true;
  } else {
    movedOn = ++missCount_ >= kPollsBeforeSkip;
  }
  PollOutcome outcome;
  if (movedOn) {
    missCount_ = 0;
    // As the page box does, the page number holds at 899.
    outcome.nextPage = std::min(pageNumber + 1, page::kLastPage);
    decoder_.RequestPage(*outcome.nextPage);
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
