#include "decoder/subpage_counter.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace decoder {
namespace {

constexpr int kLastNumbered = 79;

// 1-79 for a subcode that numbers its subpage; nothing otherwise.
std::optional<int> NumberOf(int subcode) {
  const int units = subcode & 0x0F, tens = subcode >> 4;
  if (tens > 7 || units > 9) return std::nullopt;
  const int number = tens * 10 + units;
  if (number < 1 || number > kLastNumbered) return std::nullopt;
  return number;
}

int SubcodeNumbered(int number) {
  return number / 10 << 4 | number % 10;
}

}  // namespace

std::set<int> CountedSubpages(const std::set<int>& known) {
  std::set<int> counted = known;
  int highest = 0;
  for (const int subcode : known) highest = std::max(highest, NumberOf(subcode).value_or(0));
  for (int number = 1; number < highest; ++number) counted.insert(SubcodeNumbered(number));
  return counted;
}

std::string SubpageCounter(int shown, std::set<int> known) {
  known.insert(shown);
  const std::set<int> counted = CountedSubpages(known);
  const std::optional<int> number = NumberOf(shown);
  if (!number && counted.size() == 1) return {};
  const auto rank = std::distance(counted.begin(), counted.find(shown)) + 1;
  return std::to_string(number.value_or(static_cast<int>(rank))) + '/' +
         std::to_string(counted.size());
}

}  // namespace decoder
