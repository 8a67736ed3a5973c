#include "cache/service_watch.h"

#include <algorithm>

namespace cache {
namespace {

constexpr int kNameFirstColumn = 8;
// C6 subtitle, C7 suppress header, C10 inhibit display.
constexpr int kUnseenHeaderBits = 1 << 6 | 1 << 7 | 1 << 10;

// Letters of every Latin national set: A-Z, a-z and the thirteen national positions.
bool IsLetter(std::uint8_t byte) {
  const int c = byte & 0x7F;
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  return c == 0x23 || c == 0x24 || c == 0x40 || (c >= 0x5B && c <= 0x60) ||
         (c >= 0x7B && c <= 0x7E);
}

bool HasLetters(const HeaderName& name) {
  return std::any_of(name.begin(), name.end(), IsLetter);
}

}  // namespace

bool SameServiceName(const HeaderName& a, const HeaderName& b) {
  if (!HasLetters(a) || !HasLetters(b)) return true;
  int letters = 0;
  int differing = 0;
  for (std::size_t at = 0; at < a.size(); ++at) {
    if (!IsLetter(a[at]) && !IsLetter(b[at])) continue;
    ++letters;
    if ((a[at] & 0x7F) != (b[at] & 0x7F)) ++differing;
  }
  return 2 * differing <= letters;
}

ServiceWatch::Verdict ServiceWatch::Check(std::span<const std::uint8_t, 40> row0,
                                          const PageSighting& sighting) {
  if ((sighting.controlBits & kUnseenHeaderBits) != 0) return Verdict::kSameService;
  HeaderName name{};
  std::copy_n(row0.begin() + kNameFirstColumn, name.size(), name.begin());
  if (!HasLetters(name)) return Verdict::kSameService;
  if (!name_ || SameServiceName(*name_, name)) {
    if (!name_) name_ = name;
    doubt_.reset();
    return Verdict::kSameService;
  }
  if (doubt_ && doubtPage_ != sighting.key.page && SameServiceName(*doubt_, name)) {
    name_ = name;
    doubt_.reset();
    return Verdict::kNewService;
  }
  doubt_ = name;
  doubtPage_ = sighting.key.page;
  return Verdict::kDoubtful;
}

void ServiceWatch::Forget() {
  name_.reset();
  doubt_.reset();
}

}  // namespace cache
