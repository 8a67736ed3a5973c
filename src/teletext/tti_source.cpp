#include "teletext/tti_source.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "teletext/hamming.h"
#include "teletext/t42_packet.h"
#include "teletext/t42_reader.h"

namespace teletext {
namespace {

using std::chrono::nanoseconds;

constexpr int kLinksRow = 27;                                // X/27/0: the six FASTEXT links
constexpr nanoseconds kEmptyPass = std::chrono::seconds(1);  // keeps time moving without pages
constexpr int kErase = 0x4000, kNewsflash = 0x0001, kSubtitle = 0x0002, kSuppressHeader = 0x0004,
              kUpdate = 0x0008, kInterrupted = 0x0010, kInhibitDisplay = 0x0020;

// Links carry their magazine as the difference from the page's own (ETS packet X/27/0).
Packet LinksPacket(int pageNumber, const std::array<int, 6>& links) {
  Packet packet = MakeRow(pageNumber >> 8, kLinksRow, "");
  packet.bytes[2] = Hamming84Encode(0);  // designation code 0
  const int magazine = (pageNumber >> 8) & 7;
  for (int i = 0; i < 6; ++i) {
    const int relative = ((links[i] >> 8) & 7) ^ magazine;
    const int nibbles[6] = {links[i] & 0xF,
                            (links[i] >> 4) & 0xF,
                            0xF,
                            0x7 | (relative & 1) << 3,
                            0xF,
                            0x3 | (relative >> 1) << 2};
    for (int k = 0; k < 6; ++k) packet.bytes[3 + i * 6 + k] = Hamming84Encode(nibbles[k]);
  }
  packet.bytes[39] = Hamming84Encode(0xF);  // link control: show row 24
  packet.bytes[40] = Hamming84Encode(0);
  packet.bytes[41] = Hamming84Encode(0);
  return packet;
}

}  // namespace

std::string ExpandHeaderTemplate(std::string_view pattern, int pageNumber,
                                 std::chrono::system_clock::time_point now) {
  static const char* const kDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  auto two = [](int value, char pad) {
    std::string text = std::to_string(value % 100);
    if (text.size() < 2) text.insert(text.begin(), pad);
    return text;
  };
  std::string header;
  for (std::size_t i = 0; i < pattern.size() && header.size() < kHeaderTextLength;) {
    const std::string_view rest = pattern.substr(i);
    if (rest.starts_with("%%#")) {
      char number[8];
      std::snprintf(number, sizeof number, "%03X", static_cast<unsigned>(pageNumber & 0xFFF));
      header += number;
      i += 3;
    } else if (rest.starts_with("%%a")) {
      header += kDays[local.tm_wday % 7];
      i += 3;
    } else if (rest.starts_with("%%b")) {
      header += kMonths[local.tm_mon % 12];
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
  header.resize(kHeaderTextLength, ' ');
  return header;
}

TtiSource::TtiSource(std::vector<TtiPage> pages, std::string headerTemplate,
                     std::string description, WallClock wallClock, std::chrono::nanoseconds spacing)
    : pages_(std::move(pages)),
      headerTemplate_(std::move(headerTemplate)),
      description_(std::move(description)),
      wallClock_(std::move(wallClock)),
      spacing_(spacing),
      transmissions_(pages_.size()) {
  std::sort(pages_.begin(), pages_.end(),
            [](const TtiPage& a, const TtiPage& b) { return a.number < b.number; });
  BuildPass();
  cycleLength_ = std::max(spacing_ * static_cast<std::int64_t>(pass_.size()), kEmptyPass);
}

void TtiSource::BuildPass() {
  pass_.clear();
  headerPages_.clear();
  position_ = 0;
  auto add = [&](Packet packet, int headerPage) {
    packet.at = passStart_ + spacing_ * static_cast<std::int64_t>(pass_.size());
    pass_.push_back(packet);
    headerPages_.push_back(headerPage);
  };
  for (std::size_t p = 0; p < pages_.size(); ++p) {
    const TtiPage& page = pages_[p];
    if (page.subpages.empty()) continue;
    // Timed pages change subpage every `cycle` seconds of the service; others every `cycle`
    // transmissions.
    const long long turn =
        page.timed
            ? std::chrono::duration_cast<std::chrono::seconds>(passStart_).count() / page.cycle
            : transmissions_[p] / page.cycle;
    ++transmissions_[p];
    const TtiSubpage& subpage = page.subpages[static_cast<std::size_t>(
        turn % static_cast<long long>(page.subpages.size()))];
    const int magazine = page.number >> 8;
    HeaderFields fields;
    fields.magazine = magazine;
    fields.page = page.number & 0xFF;
    fields.subcode = subpage.subcode;
    fields.erase = (subpage.status & kErase) != 0;
    fields.newsflash = (subpage.status & kNewsflash) != 0;
    fields.subtitle = (subpage.status & kSubtitle) != 0;
    fields.suppressHeader = (subpage.status & kSuppressHeader) != 0;
    fields.update = (subpage.status & kUpdate) != 0;
    fields.interrupted = (subpage.status & kInterrupted) != 0;
    fields.inhibitDisplay = (subpage.status & kInhibitDisplay) != 0;
    fields.nationalOption = (subpage.status >> 7) & 7;
    add(MakeHeader(fields, ""), page.number);
    for (const auto& [row, text] : subpage.rows)
      if (row > 0) add(MakeRow(magazine, row, text), 0);
    if (subpage.links) add(LinksPacket(page.number, *subpage.links), 0);
  }
}

Packet TtiSource::Next() {
  if (position_ >= pass_.size()) {
    // Passes differ in length as subpages do: the next one starts after the last packet.
    passStart_ += pass_.empty() ? kEmptyPass : spacing_ * static_cast<std::int64_t>(pass_.size());
    BuildPass();
    if (pass_.empty()) {  // no page at all: blank packets that no receiver can decode
      Packet blank;
      blank.at = passStart_;
      return blank;
    }
  }
  Packet packet = pass_[position_];
  if (const int page = headerPages_[position_]; page != 0) {
    const std::string text = ExpandHeaderTemplate(headerTemplate_, page, wallClock_());
    for (int i = 0; i < kHeaderTextLength; ++i)
      packet.bytes[kHeaderTextOffset + i] = WithOddParity(static_cast<std::uint8_t>(text[i]));
  }
  ++position_;
  return packet;
}

}  // namespace teletext
