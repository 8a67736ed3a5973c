#pragma once

#include <array>
#include <cstdint>

#include "bus/i2c_driver.h"
#include "cache/request_pattern.h"
#include "decoder/decoder.h"

namespace cache {

inline constexpr int kChapterTextBytes = 24 * 40;  // rows 0-23

// A chapter as read: rows 0-23 and the received-page data of row 25.
struct ChapterImage {
  std::array<std::uint8_t, kChapterTextBytes> rows{};
  decoder::StatusRow status{};
};

// What a look at a chapter's row 25 tells. The chip writes row 25 afresh each time its circuit
// takes a header, FOUND (column 8 bit 4) clear; a look that finds it clear sets it, so that the
// next look tells a header taken since from the same one seen again.
struct ChapterLook {
  bool taken = false;           // a header has been taken since the circuit's request
  bool fresh = false;           // taken since the last look that saw one
  decoder::StatusRow status{};  // read whole only when fresh
};

// Whether the chip has taken a header into the chapter since a look marked the one it held.
bool TakenSinceMarked(const decoder::StatusRow& status);

// The commands the page harvest sends to the decoder, on the bus conventions of
// decoder::Decoder: one transaction each, segments to the write address then the read address.
// Every transaction that moves the memory pointer to another chapter ends by pointing it back at
// chapter 0 (R8 = 0), because the program's own page reads set only the row and column and
// count on the chapter being 0. Each returns false when its transaction did not go through whole;
// bytes read in such a transaction are not used.
class ChapterBus {
 public:
  explicit ChapterBus(bus::I2cDriver& driver) : driver_(driver) {}

  // R2 names the circuit (bits 4-5) and column 0, then the seven request columns in R3.
  bool WriteRequest(int circuit, const RequestColumns& columns);
  // Row 25, columns 0-9, of a chapter.
  bool ReadStatus(int chapter, decoder::StatusRow& status);
  // Rows 0-23 then row 25 of a chapter, in one transaction so both describe the same page.
  bool ReadChapter(int chapter, ChapterImage& image);
  // Row 25, columns 0-9, of a chapter, marking a header not seen before (see ChapterLook).
  bool Look(int chapter, ChapterLook& look);
  // Points the memory back at chapter 0: what a transaction cut half-way may have left undone,
  // and the cheapest question whether the chip answers again.
  bool PointAtFirstChapter();
  // Whether a transaction that moves the pointer was cut after its start, so that the pointer
  // may be left on one of the engine's chapters, until PointAtFirstChapter goes through.
  bool PointerMayBeOff() const { return pointerMayBeOff_; }

  // Bytes on the bus so far, address bytes included.
  long long BusBytes() const { return busBytes_; }

 private:
  bool Open();
  // Open for a transaction that moves the pointer to another chapter and back.
  bool OpenMovingPointer();
  void Write(std::initializer_list<std::uint8_t> bytes);
  void Read(int count, std::uint8_t* bytes);
  bool Close();

  bus::I2cDriver& driver_;
  long long busBytes_ = 0;
  bool pointerMayBeOff_ = false;
};

}  // namespace cache
