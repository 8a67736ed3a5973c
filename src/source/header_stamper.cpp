#include "source/header_stamper.h"

#include <ctime>

#include "teletext/hamming.h"
#include "teletext/page_number.h"
#include "teletext/t42_packet.h"

namespace source {

std::string ExpandHeaderTemplate(std::string_view pattern, int pageNumber,
                                 std::chrono::system_clock::time_point now,
                                 const CalendarNames& names) {
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  auto two = [](int value, char pad) {
    std::string text = std::to_string(value % 100);
    if (text.size() < 2) text.insert(text.begin(), pad);
    return text;
  };
  std::string header;
  for (std::size_t i = 0; i < pattern.size() && header.size() < teletext::kHeaderTextLength;) {
    const std::string_view rest = pattern.substr(i);
    if (rest.starts_with("%%#")) {
      header += teletext::PageName(pageNumber);
      i += 3;
    } else if (rest.starts_with("%%a")) {
      header += names.days[local.tm_wday % 7];
      i += 3;
    } else if (rest.starts_with("%%b")) {
      header += names.months[local.tm_mon % 12];
      i += 3;
    } else if (rest.size() >= 2 && rest[0] == '%' &&
               std::string_view("demyHMS").find(rest[1]) != std::string_view::npos) {
      switch (rest[1]) {
        case 'd':
          header += two(local.tm_mday, '0');
          break;
        case 'e':
          header += two(local.tm_mday, ' ');
          break;
        case 'm':
          header += two(local.tm_mon + 1, '0');
          break;
        case 'y':
          header += two(local.tm_year, '0');
          break;
        case 'H':
          header += two(local.tm_hour, '0');
          break;
        case 'M':
          header += two(local.tm_min, '0');
          break;
        default:
          header += two(local.tm_sec, '0');
          break;
      }
      i += 2;
    } else {
      header += static_cast<char>(pattern[i] & 0x7F);
      ++i;
    }
  }
  header.resize(teletext::kHeaderTextLength, ' ');
  return header;
}

HeaderStamper::HeaderStamper(TemplateOf templateOf, const CalendarNames& names, WallClock wallClock)
    : templateOf_(std::move(templateOf)), names_(names), wallClock_(std::move(wallClock)) {}

void HeaderStamper::Stamp(teletext::Packet& packet) const {
  const auto address = teletext::DecodeAddress(packet);
  if (!address || address->row != 0) return;
  const teletext::HeaderFields fields = teletext::DecodeHeader(packet).fields;
  const int pageNumber = fields.magazine << 8 | fields.page;
  const std::string text =
      ExpandHeaderTemplate(templateOf_(pageNumber), pageNumber, wallClock_(), names_);
  for (int i = 0; i < teletext::kHeaderTextLength; ++i)
    packet.bytes[teletext::kHeaderTextOffset + i] =
        teletext::WithOddParity(static_cast<std::uint8_t>(text[i]));
}

}  // namespace source
