#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace archive {

// The parts one after the other. Joined by appending, not with operator+ on a literal, which
// GCC 12's Release builds flag with false overlap warnings.
inline std::string Join(std::initializer_list<std::string_view> parts) {
  std::string joined;
  for (const std::string_view part : parts) joined.append(part);
  return joined;
}

}  // namespace archive
