#include "cache/chapter_bus.h"

#include <vector>

#include "decoder/registers.h"

namespace cache {

namespace reg = decoder::reg;

bool ChapterBus::Open() {
  // A refused start leaves nothing open to stop.
  return driver_.I2C_Start() == bus::kAcknowledged;
}

bool ChapterBus::OpenMovingPointer() {
  if (!Open()) return false;
  // Cleared only when the transaction, or a later PointAtFirstChapter, goes through whole.
  pointerMayBeOff_ = true;
  return true;
}

void ChapterBus::Write(std::initializer_list<std::uint8_t> bytes) {
  const std::vector<std::uint8_t> data(bytes);
  driver_.I2C_Address(decoder::kDecoderWriteAddress);
  driver_.I2C_Send(static_cast<int>(data.size()), data.data());
  busBytes_ += 1 + static_cast<long long>(data.size());
}

void ChapterBus::Read(int count, std::uint8_t* bytes) {
  driver_.I2C_Address(decoder::kDecoderReadAddress);
  driver_.I2C_Read(count, bytes);
  busBytes_ += 1 + count;
}

bool ChapterBus::Close() {
  driver_.I2C_Stop();
  // Asked after the stop: a driver that gathers its writes sends them only then.
  return !driver_.LastTransactionFailed();
}

bool ChapterBus::WriteRequest(int circuit, const RequestColumns& c) {
  if (!Open()) return false;
  const auto address = static_cast<std::uint8_t>(circuit << decoder::kRequestCircuitShift);
  Write({reg::kPageRequestAddress, address, c[0], c[1], c[2], c[3], c[4], c[5], c[6]});
  return Close();
}

bool ChapterBus::ReadStatus(int chapter, decoder::StatusRow& status) {
  if (!OpenMovingPointer()) return false;
  decoder::StatusRow read{};
  Write({reg::kActiveChapter, static_cast<std::uint8_t>(chapter), decoder::kStatusRow, 0});
  Read(static_cast<int>(read.size()), read.data());
  Write({reg::kActiveChapter, decoder::kFirstChapter});
  if (!Close()) return false;
  pointerMayBeOff_ = false;
  status = read;
  return true;
}

bool ChapterBus::ReadChapter(int chapter, ChapterImage& image) {
  if (!OpenMovingPointer()) return false;
  ChapterImage read;
  Write({reg::kActiveChapter, static_cast<std::uint8_t>(chapter), 0, 0});
  Read(static_cast<int>(read.rows.size()), read.rows.data());
  // Row 24 lies between: pointing at row 25 costs less than reading through it.
  Write({reg::kActiveRow, decoder::kStatusRow, 0});
  Read(static_cast<int>(read.status.size()), read.status.data());
  Write({reg::kActiveChapter, decoder::kFirstChapter});
  if (!Close()) return false;
  pointerMayBeOff_ = false;
  image = read;
  return true;
}

bool TakenSinceMarked(const decoder::StatusRow& status) {
  return (status[decoder::kStatusMagazineColumn] & decoder::kStatusNotFound) == 0;
}

bool ChapterBus::Look(int chapter, ChapterLook& look) {
  if (!OpenMovingPointer()) return false;
  // Columns 8 and 9 first (FOUND, "page being looked for"): most looks find nothing new, and
  // read no more.
  decoder::StatusRow read{};
  constexpr int kFlagColumns = 2;
  Write({reg::kActiveChapter, static_cast<std::uint8_t>(chapter), decoder::kStatusRow,
         decoder::kStatusMagazineColumn});
  Read(kFlagColumns, read.data() + decoder::kStatusMagazineColumn);
  const bool taken = (read[decoder::kStatusSearchColumn] & decoder::kStatusSearching) == 0;
  const bool fresh = taken && TakenSinceMarked(read);
  if (fresh) {
    Write({reg::kActiveColumn, 0});
    Read(static_cast<int>(read.size()), read.data());
    // The column is set, and the register pointer moves on to R11, whose byte goes to column 8.
    Write({reg::kActiveColumn, decoder::kStatusMagazineColumn,
           static_cast<std::uint8_t>(read[decoder::kStatusMagazineColumn] |
                                     decoder::kStatusNotFound)});
  }
  Write({reg::kActiveChapter, decoder::kFirstChapter});
  if (!Close()) return false;
  pointerMayBeOff_ = false;
  look = {taken, fresh, read};
  return true;
}

bool ChapterBus::PointAtFirstChapter() {
  if (!Open()) return false;
  Write({reg::kActiveChapter, decoder::kFirstChapter});
  if (!Close()) return false;
  pointerMayBeOff_ = false;
  return true;
}

}  // namespace cache
