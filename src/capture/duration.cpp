#include "capture/duration.h"

#include <cctype>
#include <cstdio>

namespace capture {

std::optional<std::chrono::seconds> ParseDuration(std::string_view text) {
  std::chrono::seconds total{0};
  std::size_t at = 0;
  if (text.empty()) return std::nullopt;
  while (at < text.size()) {
    long long number = 0;
    const std::size_t digits = at;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
      number = number * 10 + (text[at] - '0');
      if (number > 1'000'000'000) return std::nullopt;
      ++at;
    }
    if (at == digits) return std::nullopt;
    long long unit = 1;
    if (at < text.size()) {
      switch (text[at]) {
        case 'h':
          unit = 3600;
          break;
        case 'm':
          unit = 60;
          break;
        case 's':
          unit = 1;
          break;
        default:
          return std::nullopt;
      }
      ++at;
    } else if (digits != 0) {
      return std::nullopt;  // "1h30": the last number needs its unit
    }
    total += std::chrono::seconds(number * unit);
  }
  if (total.count() <= 0) return std::nullopt;
  return total;
}

std::string ClockText(std::chrono::seconds length) {
  const long long all = length.count() < 0 ? 0 : length.count();
  char text[32];
  if (all >= 3600)
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", all / 3600, all / 60 % 60, all % 60);
  else
    std::snprintf(text, sizeof text, "%lld:%02lld", all / 60, all % 60);
  return text;
}

}  // namespace capture
