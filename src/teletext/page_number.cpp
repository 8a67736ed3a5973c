#include "teletext/page_number.h"

#include <charconv>
#include <cstdio>

namespace teletext {

bool IsHeaderPage(int page) {
  return page >= kFirstHeaderPage && page <= kLastHeaderPage;
}

bool HasDecimalDigits(int page) {
  return (page >> 4 & 0x0F) <= 9 && (page & 0x0F) <= 9;
}

int HeaderPage(int decimalPage) {
  return (decimalPage / 100) << 8 | (decimalPage / 10 % 10) << 4 | decimalPage % 10;
}

std::optional<int> DecimalPage(int page) {
  if (!HasDecimalDigits(page)) return std::nullopt;
  return (page >> 8) * 100 + (page >> 4 & 0x0F) * 10 + (page & 0x0F);
}

std::string PageName(int page) {
  char name[8];
  std::snprintf(name, sizeof name, "%03X", static_cast<unsigned>(page & 0xFFF));
  return name;
}

std::optional<int> ParsePageName(std::string_view name) {
  int page = 0;
  const char* end = name.data() + name.size();
  const auto [rest, failure] = std::from_chars(name.data(), end, page, 16);
  if (failure != std::errc() || rest != end || name.size() != 3) return std::nullopt;
  if (!IsHeaderPage(page)) return std::nullopt;
  return page;
}

}  // namespace teletext
