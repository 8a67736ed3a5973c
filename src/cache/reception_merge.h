#pragma once

#include <vector>

#include "cache/chapter_bus.h"

namespace cache {

// The last receptions of one page, merged byte by byte: I2C has no checksum, so a byte the bus
// flipped in one reading is outvoted by the readings that agree. The chip runs in 7 bits + parity
// mode and stores characters with bit 7 clear, and row 25's page bytes as a nibble or the Hamming
// error flag: a byte read otherwise is certainly wrong and gets no vote.
class ReceptionMerge {
 public:
  // Enough for a clear majority over two wrong readings of one byte, in 5 KB a page.
  static constexpr int kKept = 5;

  enum class Outcome { kSameVersion, kNewVersion };

  explicit ReceptionMerge(const ChapterImage& first);

  // Merges a reception; a new text starts over from it alone.
  Outcome Add(const ChapterImage& reception);

  // Row 0 and row 25's columns 8-9 as the latest reception read them (the header carries the
  // service's clock, and the columns the chapter's state), the rest voted.
  const ChapterImage& Merged() const { return merged_; }
  const ChapterImage& Latest() const { return receptions_.back(); }
  // Bytes of rows 1-23 and of row 25's page bytes (columns 0-7) where the merged image differs
  // from the latest reception.
  int CorrectedInLatest() const;

 private:
  bool IsNewText(const ChapterImage& reception) const;
  // A byte of rows 1-23 the merged image now holds otherwise, where at least two of the earlier
  // receptions agreed on its old value: a change of a few characters, which noise cannot fake.
  bool ConfirmedChange(const ChapterImage& before) const;
  void Merge();

  std::vector<ChapterImage> receptions_;  // oldest first
  ChapterImage merged_;
};

}  // namespace cache
