#pragma once

#include <chrono>
#include <ostream>

#include "capture/capture_run.h"

namespace capture {

// How a run shows its progress: on a terminal a bar redrawn in place (pages captured of those
// expected, subpages, time elapsed and, for a live source with a set length, time left); not on
// a terminal a plain line now and then, so that a log of a long capture shows it alive.
class ProgressDisplay {
 public:
  ProgressDisplay(std::ostream& out, bool terminal, bool live);

  void Show(const RunProgress& progress);
  // Leaves the bar's line for what follows.
  void Finish();

 private:
  std::string Line(const RunProgress& progress) const;

  std::ostream& out_;
  bool terminal_;
  bool live_;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point lastShown_{};
};

}  // namespace capture
