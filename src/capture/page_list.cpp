#include "capture/page_list.h"

#include "teletext/page_number.h"

namespace capture {

std::optional<PageList> PageList::Parse(std::string_view text, std::string& error) {
  PageList list;
  std::size_t at = 0;
  while (true) {
    const std::size_t comma = text.find(',', at);
    const std::string_view item =
        text.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at);
    const std::size_t dash = item.find('-');
    const std::optional<int> first = teletext::ParsePageName(item.substr(0, dash));
    const std::optional<int> last =
        dash == std::string_view::npos ? first : teletext::ParsePageName(item.substr(dash + 1));
    if (!first || !last) {
      error = "page ou plage de pages incorrecte : « " + std::string(item) +
              " » (pages de 100 à 8FF, par exemple 100-199,300,888,1F0)";
      return std::nullopt;
    }
    if (*last < *first) {
      error = "plage à l'envers : « " + std::string(item) + " »";
      return std::nullopt;
    }
    // A range takes the hexadecimal page numbers lying between its decimal ones as the header
    // sends them (1A0 lies between 199 and 200): one ending at x99 takes its magazine's last
    // pages, up to xFF.
    const int lastDigits =
        dash != std::string_view::npos && (*last & 0xFF) == 0x99 ? (*last | 0xFF) : *last;
    list.ranges_.push_back({*first, lastDigits});
    if (dash == std::string_view::npos) list.named_.push_back(*first);
    if (comma == std::string_view::npos) break;
    at = comma + 1;
  }
  return list;
}

bool PageList::Contains(int page) const {
  if (Everything()) return true;
  for (const Range& range : ranges_)
    if (page >= range.first && page <= range.last) return true;
  return false;
}

}  // namespace capture
