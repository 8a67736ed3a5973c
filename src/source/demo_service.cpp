#include "source/demo_service.h"

#include <array>
#include <map>
#include <string>
#include <vector>

#include "source/carousel.h"
#include "source/demo_pages.h"
#include "source/t42_reader.h"
#include "teletext/french_text.h"
#include "teletext/page_number.h"
#include "teletext/t42_packet.h"

namespace source {
namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

// The carousel: one page transmission every two seconds, the index and the rotating weather
// page twice a turn, so every page comes round within 24 seconds as on a real service.
constexpr std::array<int, 12> kSchedule = {100, 101, 102, 200, 300, 450,
                                           100, 500, 102, 800, 101, 200};
constexpr nanoseconds kSlot = milliseconds(2000);
constexpr nanoseconds kCycle = kSlot * static_cast<std::int64_t>(kSchedule.size());
// Between pages the service sends time-filling headers (page FF of magazine 8) so that the
// clock in the header keeps running and the page just sent is closed.
constexpr nanoseconds kFillerInterval = milliseconds(500);
constexpr int kFillerMagazine = 8;
constexpr int kFillerPage = 0xFF;
constexpr int kFrenchOption = 1;

// Page number, cyan name, white date, yellow time; a filler's header shows no page number.
std::string HeaderTemplate(std::string_view pageNumber) {
  return std::string(pageNumber) + teletext::FrenchText("\x06Télé-Démo\x07") +
         "%%a %d/%m\x03%H:%M:%S";
}

// The pages in the order of the schedule, each page's subpages taking turns.
class DemoSchedule {
 public:
  explicit DemoSchedule(std::vector<DemoPage> pages) : pages_(std::move(pages)) {}

  Pass operator()(nanoseconds start) {
    Pass pass{{}, kCycle};
    for (std::size_t slot = 0; slot < kSchedule.size(); ++slot) {
      for (const DemoPage& page : pages_)
        if (page.number == kSchedule[slot])
          AddTransmission(pass.packets, page, start + kSlot * static_cast<std::int64_t>(slot));
    }
    return pass;
  }

 private:
  void AddTransmission(std::vector<teletext::Packet>& packets, const DemoPage& page,
                       nanoseconds slotStart) {
    const int magazine = page.number / 100;
    const int subpage = transmissions_[page.number]++ % static_cast<int>(page.subpages.size());
    const DemoRows& rows = page.subpages[subpage];
    teletext::Packet header =
        teletext::MakeHeader({.magazine = magazine,
                              .page = teletext::HeaderPage(page.number) & 0xFF,
                              .subcode = page.subpages.size() > 1 ? subpage + 1 : 0,
                              .erase = true,
                              .nationalOption = kFrenchOption},
                             "");
    header.at = slotStart;
    packets.push_back(header);
    const nanoseconds spacing = PacketSpacing(kDefaultPacketsPerSecond);
    int sent = 0;
    for (int row = 1; row < static_cast<int>(rows.size()); ++row) {
      if (rows[row].empty()) continue;
      teletext::Packet packet = teletext::MakeRow(magazine, row, rows[row]);
      packet.at = slotStart + spacing * ++sent;
      packets.push_back(packet);
    }
    for (nanoseconds t = kFillerInterval; t < kSlot; t += kFillerInterval) {
      teletext::Packet packet = teletext::MakeHeader(
          {.magazine = kFillerMagazine, .page = kFillerPage, .nationalOption = kFrenchOption}, "");
      packet.at = slotStart + t;
      packets.push_back(packet);
    }
  }

  std::vector<DemoPage> pages_;
  std::map<int, int> transmissions_;  // per page number, to send its subpages in turn
};

}  // namespace

std::unique_ptr<PacketSource> MakeDemoService(WallClock wallClock) {
  std::vector<DemoPage> pages = DemoPages();
  const std::string description =
      "service de démonstration intégré TÉLÉ-DÉMO (" + std::to_string(pages.size()) +
      " pages, cycle de " +
      std::to_string(std::chrono::duration_cast<std::chrono::seconds>(kCycle).count()) + " s)";
  HeaderStamper stamper(
      [page = HeaderTemplate("%%#"), filler = HeaderTemplate("   ")](int pageNumber) {
        return std::string_view(pageNumber == (kFillerMagazine << 8 | kFillerPage) ? filler : page);
      },
      kFrenchNames, std::move(wallClock));
  return std::make_unique<Carousel>(DemoSchedule(std::move(pages)), std::move(stamper),
                                    description);
}

}  // namespace source
