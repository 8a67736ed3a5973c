#pragma once

class QLabel;

namespace ui {

// The line under the buttons that says an exchange with the decoder failed. Said once, not at
// every tick of a refresh or a capture that keeps failing: again only after an exchange has gone
// through in between. Empty while the bus works.
class BusStatus {
 public:
  explicit BusStatus(QLabel& line) : line_(line) {}

  // After each decoder command: whether one of its exchanges failed.
  void Note(bool failed);
  // Without a decoder the start-up warning says it; commands unanswered afterwards add nothing.
  void TakeAsSaid() { said_ = true; }

 private:
  QLabel& line_;
  // A failed exchange has been said and none has gone through since.
  bool said_ = false;
};

}  // namespace ui
