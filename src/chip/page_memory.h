#pragma once

#include <array>
#include <cstdint>

namespace chip {

inline constexpr int kChapters = 8;
inline constexpr int kColumns = 40;
inline constexpr int kTextRows = 25;                             // rows 0-24
inline constexpr int kChapterBytes = kTextRows * kColumns + 24;  // + row 25: 1,024

// Where the memory pointer stands. Rows 0-24 have 40 columns, row 25 has 24; the registers can
// point past them (row up to 31, column up to 63), where nothing is stored.
struct MemoryPointer {
  int chapter = 0;
  int row = 0;
  int column = 0;
};

// The chip's page memory: chapters of rows 0-24 of 40 bytes and the status row 25.
class PageMemory {
 public:
  // Power-up: spaces everywhere, and the arrival mark in chapter 0 (the page counts as arrived
  // until a request is made).
  PageMemory();

  // The cell, or nullptr where the pointer names no memory.
  std::uint8_t* Cell(const MemoryPointer& pointer);
  std::uint8_t& At(int chapter, int row, int column) {
    return bytes_[chapter][Offset(row, column)];
  }
  void ClearChapter(int chapter);

  // One column on; after column 39 to column 0 of the next row, and after row 25 back to row 0
  // of the same chapter (chosen: the sources say nothing of the pointer past row 24).
  static void Advance(MemoryPointer& pointer);

 private:
  static int Offset(int row, int column) { return row * kColumns + column; }

  std::array<std::array<std::uint8_t, kChapterBytes>, kChapters> bytes_;
};

}  // namespace chip
