#include "chip/page_memory.h"

#include "decoder/registers.h"

namespace chip {

PageMemory::PageMemory() {
  for (auto& chapter : bytes_) chapter.fill(' ');
  At(0, 0, decoder::kArrivalColumn) = decoder::kPageFoundMark;
}

std::uint8_t* PageMemory::Cell(const MemoryPointer& pointer) {
  if (pointer.chapter < 0 || pointer.chapter >= kChapters || pointer.row < 0 || pointer.column < 0)
    return nullptr;
  const bool inText = pointer.row < kTextRows && pointer.column < kColumns;
  const bool inStatus =
      pointer.row == decoder::kStatusRow && pointer.column < decoder::kStatusRowBytes;
  if (!inText && !inStatus) return nullptr;
  return &bytes_[pointer.chapter][Offset(pointer.row, pointer.column)];
}

void PageMemory::ClearChapter(int chapter) {
  bytes_[chapter].fill(' ');
}

void PageMemory::Advance(MemoryPointer& pointer) {
  if (++pointer.column < kColumns) return;
  pointer.column = 0;
  if (++pointer.row > decoder::kStatusRow) pointer.row = 0;
}

}  // namespace chip
