#pragma once

#include <optional>
#include <string>

#include "decoder/decoder.h"
#include "page/page_state.h"

namespace decoder {

// What the window does once a poll is over.
enum class PollAction {
  kNone,       // wait for the next poll
  kShowError,  // show the error; the capture stays on the page and tries it again next poll
  kStopped,    // the capture is over: no more polls
};

struct PollOutcome {
  PollAction action = PollAction::kNone;
  // The page the poll moved on to and requested, for the page box to show; none when the
  // capture stays on the page.
  std::optional<int> nextPage;
  // With kShowError, the French text of the error box.
  std::string error;
  // A transaction of the poll failed: the poll neither saved nor counted the page as missing, or
  // its request of the next page is to be sent again; the next poll goes on from there.
  bool busFailed = false;
};

// The unattended capture of a range of pages into numbered raw page files. The window polls it
// every few seconds with the page its page box shows: a page that has arrived is read and saved
// as prefix + number + ".btx" and the next one requested; a page still missing on the 7th poll is
// skipped. The capture is over once the page moves past the end page, or after page 899. A poll
// whose bus transactions fail changes nothing but a request to send again: it is no miss, and no
// file is written from a read that failed.
class RangeCapture {
 public:
  RangeCapture(Decoder& decoder, const page::PageState& state) : decoder_(decoder), state_(state) {}

  // Fixes the run (end page and file prefix, both kept whatever the boxes say later) and
  // requests the start page; false when that request failed (the first poll sends it again).
  bool Start(int startPage, int endPage, std::string prefix);

  // One poll of pageNumber, the page being captured now: a manual request since the last poll
  // may have changed it.
  PollOutcome Poll(int pageNumber);

  int EndPage() const { return endPage_; }
  // Pages saved and pages skipped as missing since Start.
  int Saved() const { return saved_; }
  int Skipped() const { return skipped_; }

 private:
  // Requests the page; false, to be sent again, when the request failed.
  bool Request(int pageNumber);

  Decoder& decoder_;
  const page::PageState& state_;
  int endPage_ = page::kFirstPage;
  std::string prefix_;
  // Polls since the last request that did not find the page.
  int missCount_ = 0;
  int saved_ = 0;
  int skipped_ = 0;
  // The page whose request did not reach the decoder, which may still be looking for the one
  // before: its arrival mark would be that page's.
  std::optional<int> unrequestedPage_;
};

}  // namespace decoder
