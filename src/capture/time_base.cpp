#include "capture/time_base.h"

#include <cstdio>
#include <ctime>

namespace capture {
namespace {

std::tm Utc(std::chrono::system_clock::time_point when) {
  const std::time_t seconds =
      std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(when));
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  return utc;
}

}  // namespace

std::string NameStamp(std::chrono::system_clock::time_point when) {
  const std::tm utc = Utc(when);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &utc);
  return text;
}

std::string IsoTime(std::chrono::system_clock::time_point when) {
  const std::tm utc = Utc(when);
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(
                          when - std::chrono::floor<std::chrono::seconds>(when))
                          .count();
  char text[48];
  const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  std::snprintf(text + length, sizeof text - length, ".%03dZ", static_cast<int>(millis));
  return text;
}

}  // namespace capture
