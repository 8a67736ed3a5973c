#include "teletext/demo_service.h"

#include <array>
#include <cstdio>
#include <ctime>

#include "teletext/french_text.h"
#include "teletext/hamming.h"
#include "teletext/t42_packet.h"
#include "teletext/t42_reader.h"

namespace teletext {
namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

// The carousel: one page transmission every two seconds, the index and the rotating weather
// page twice a turn, so every page comes round within 24 seconds as on a real service.
constexpr std::array<int, 12> kSchedule = {100, 101, 102, 200, 300, 450,
                                           100, 500, 102, 800, 101, 200};
constexpr nanoseconds kSlot = milliseconds(2000);
// Between pages the service sends time-filling headers (page FF of magazine 8) so that the
// clock in the header keeps running and the page just sent is closed.
constexpr nanoseconds kFillerInterval = milliseconds(500);
constexpr int kFillerPage = 0xFF;
constexpr int kFrenchOption = 1;

constexpr int kDateColumn = 14;  // offsets in the 32 header characters
constexpr int kTimeColumn = 24;

std::string HeaderText(const std::string& pageDigits) {
  // "100" cyan name, white date, yellow time: date and time are filled in when sent.
  return pageDigits + FrenchText("\x06Télé-Démo\x07") + std::string(9, ' ') + "\x03" +
         std::string(8, ' ');
}

void PutHeaderCharacters(Packet& packet, int column, const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i)
    packet.bytes[kHeaderTextOffset + column + i] =
        WithOddParity(static_cast<std::uint8_t>(text[i]));
}

}  // namespace

std::unique_ptr<PacketSource> MakeDemoService() {
  return std::make_unique<DemoService>([] { return std::chrono::system_clock::now(); });
}

DemoService::DemoService(WallClock wallClock)
    : wallClock_(std::move(wallClock)), pages_(DemoPages()) {
  BuildPass();
}

nanoseconds DemoService::CycleLength() const {
  return kSlot * static_cast<std::int64_t>(kSchedule.size());
}

std::string DemoService::Description() const {
  return "service de démonstration intégré TÉLÉ-DÉMO (" + std::to_string(pages_.size()) +
         " pages, cycle de " +
         std::to_string(std::chrono::duration_cast<std::chrono::seconds>(CycleLength()).count()) +
         " s)";
}

void DemoService::AddTransmission(const DemoPage& page, nanoseconds slotStart) {
  const int magazine = page.number / 100;
  const int subpage = transmissions_[page.number]++ % static_cast<int>(page.subpages.size());
  const DemoRows& rows = page.subpages[subpage];
  HeaderFields fields;
  fields.magazine = magazine;
  fields.page = (page.number / 10 % 10) << 4 | page.number % 10;
  fields.subcode = page.subpages.size() > 1 ? subpage + 1 : 0;
  fields.erase = true;
  fields.nationalOption = kFrenchOption;
  Packet header = MakeHeader(fields, HeaderText(std::to_string(page.number)));
  header.at = slotStart;
  pass_.push_back(header);
  const nanoseconds spacing = PacketSpacing(kDefaultPacketsPerSecond);
  int sent = 0;
  for (int row = 1; row < static_cast<int>(rows.size()); ++row) {
    if (rows[row].empty()) continue;
    Packet packet = MakeRow(magazine, row, rows[row]);
    packet.at = slotStart + spacing * ++sent;
    pass_.push_back(packet);
  }
  for (nanoseconds t = kFillerInterval; t < kSlot; t += kFillerInterval) {
    HeaderFields filler;
    filler.magazine = 8;
    filler.page = kFillerPage;
    filler.nationalOption = kFrenchOption;
    Packet packet = MakeHeader(filler, HeaderText("   "));
    packet.at = slotStart + t;
    pass_.push_back(packet);
  }
}

void DemoService::BuildPass() {
  pass_.clear();
  position_ = 0;
  for (std::size_t slot = 0; slot < kSchedule.size(); ++slot) {
    for (const DemoPage& page : pages_)
      if (page.number == kSchedule[slot])
        AddTransmission(page, passStart_ + kSlot * static_cast<std::int64_t>(slot));
  }
}

Packet DemoService::Next() {
  if (position_ == pass_.size()) {
    passStart_ += CycleLength();
    BuildPass();
  }
  Packet packet = pass_[position_++];
  const auto address = DecodeAddress(packet);
  if (address && address->row == 0) {
    // The live date and time, as the service's inserter writes them when the header goes out.
    static const char* const kDays[7] = {"Dim", "Lun", "Mar", "Mer", "Jeu", "Ven", "Sam"};
    const std::time_t now = std::chrono::system_clock::to_time_t(wallClock_());
    std::tm local{};
    localtime_r(&now, &local);
    char date[16];
    char time[16];
    std::snprintf(date, sizeof date, "%s %02d/%02d", kDays[local.tm_wday % 7], local.tm_mday % 100,
                  (local.tm_mon + 1) % 100);
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", local.tm_hour % 100, local.tm_min % 100,
                  local.tm_sec % 100);
    PutHeaderCharacters(packet, kDateColumn, date);
    PutHeaderCharacters(packet, kTimeColumn, time);
  }
  return packet;
}

}  // namespace teletext
