#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace capture {

// A length of time as the user writes it: "10m", "90s", "1h30m", "2h" (a bare number is seconds).
// Nothing for anything else, zero included.
std::optional<std::chrono::seconds> ParseDuration(std::string_view text);

// "1:05:09", "3:07": hours only when there are some.
std::string ClockText(std::chrono::seconds length);

}  // namespace capture
