#include "cache/reception_merge.h"

#include <algorithm>
#include <array>

#include "decoder/registers.h"

namespace cache {
namespace {

constexpr int kRowBytes = 40;
constexpr int kStatusPageBytes = decoder::kStatusControlColumn + 1;  // columns 0-7
// A changed row differs in this many characters at least, where a reception flipping one byte
// in a hundred differs in eight bytes of a whole page: eight in one row of forty is beyond noise
// even at a few times that rate. A smaller change, a figure or a word, is not told from noise in
// one reading; it wins the vote once most receptions carry it.
constexpr int kChangedRowBytes = 8;

bool ValidCharacter(std::uint8_t byte) {
  return (byte & 0x80) == 0;
}

bool ValidStatus(std::uint8_t byte) {
  return byte <= 0x0F;
}

// The value most of the bytes agree on; among equal counts the value kept so far, so that a
// wrong byte in the second reading does not stand until a third one comes, then the newest.
// Bytes not valid get no vote, and the fallback stands when none is.
template <typename Valid>
std::uint8_t Vote(const std::array<std::uint8_t, ReceptionMerge::kKept>& newestFirst, int count,
                  Valid valid, std::uint8_t kept, std::uint8_t fallback) {
  std::uint8_t winner = fallback;
  int best = 0;
  const auto consider = [&](std::uint8_t byte) {
    if (!valid(byte)) return;
    const int votes =
        static_cast<int>(std::count(newestFirst.begin(), newestFirst.begin() + count, byte));
    if (votes > best) {
      best = votes;
      winner = byte;
    }
  };
  consider(kept);
  for (int i = 0; i < count; ++i) consider(newestFirst[i]);
  return winner;
}

}  // namespace

ReceptionMerge::ReceptionMerge(const ChapterImage& first) : receptions_{first} {
  Merge();
}

ReceptionMerge::Outcome ReceptionMerge::Add(const ChapterImage& reception) {
  if (IsNewText(reception)) {
    receptions_.assign(1, reception);
    Merge();
    return Outcome::kNewVersion;
  }
  const ChapterImage before = merged_;
  receptions_.push_back(reception);
  Merge();
  const bool changed = ConfirmedChange(before);
  if (receptions_.size() > kKept) receptions_.erase(receptions_.begin());
  return changed ? Outcome::kNewVersion : Outcome::kSameVersion;
}

int ReceptionMerge::CorrectedInLatest() const {
  const ChapterImage& latest = Latest();
  int corrected = 0;
  for (int i = kRowBytes; i < kChapterTextBytes; ++i)
    corrected += merged_.rows[i] != latest.rows[i];
  for (int i = 0; i < kStatusPageBytes; ++i) corrected += merged_.status[i] != latest.status[i];
  return corrected;
}

bool ReceptionMerge::IsNewText(const ChapterImage& reception) const {
  for (int row = kRowBytes; row < kChapterTextBytes; row += kRowBytes) {
    int differing = 0;
    for (int i = row; i < row + kRowBytes; ++i) {
      const std::uint8_t kept = merged_.rows[i], read = reception.rows[i];
      differing += ValidCharacter(read) && ValidCharacter(kept) && read != kept;
    }
    if (differing >= kChangedRowBytes) return true;
  }
  return false;
}

bool ReceptionMerge::ConfirmedChange(const ChapterImage& before) const {
  for (int i = kRowBytes; i < kChapterTextBytes; ++i) {
    if (merged_.rows[i] == before.rows[i]) continue;
    const auto agreeing =
        std::count_if(receptions_.begin(), receptions_.end() - 1,
                      [&](const ChapterImage& r) { return r.rows[i] == before.rows[i]; });
    if (agreeing >= 2) return true;
  }
  return false;
}

void ReceptionMerge::Merge() {
  const int count = std::min(static_cast<int>(receptions_.size()), kKept);
  const ChapterImage& latest = receptions_.back();
  std::array<std::uint8_t, kKept> bytes{};
  const auto gather = [&](auto byteOf) {
    for (int r = 0; r < count; ++r) bytes[r] = byteOf(receptions_[receptions_.size() - 1 - r]);
  };
  const ChapterImage kept = merged_;
  merged_ = latest;
  for (int i = kRowBytes; i < kChapterTextBytes; ++i) {
    gather([i](const ChapterImage& r) { return r.rows[i]; });
    // Bit 7 set where the chip stores it clear: bit 7 alone was flipped, unless several were.
    merged_.rows[i] = Vote(bytes, count, ValidCharacter, kept.rows[i],
                           static_cast<std::uint8_t>(latest.rows[i] & 0x7F));
  }
  for (int i = 0; i < kStatusPageBytes; ++i) {
    gather([i](const ChapterImage& r) { return r.status[i]; });
    merged_.status[i] = Vote(bytes, count, ValidStatus, kept.status[i], latest.status[i]);
  }
}

}  // namespace cache
