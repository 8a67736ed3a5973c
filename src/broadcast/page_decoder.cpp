#include "broadcast/page_decoder.h"

#include <algorithm>
#include <utility>

#include "broadcast/enhancement_packets.h"
#include "broadcast/page_check.h"
#include "teletext/t42_packet.h"

namespace broadcast {
namespace {

constexpr int kTimeFiller = 0xFF;

// A header whose page, subcode or control bits cannot all be read starts no page: its rows would
// land in the wrong one.
bool Readable(const teletext::DecodedHeader& header) {
  return std::all_of(header.nibbles.begin(), header.nibbles.end(),
                     [](int nibble) { return nibble >= 0; });
}

void Store(TripletPackets& packets, int designation, const teletext::Packet& packet) {
  packets.packets[designation] = DecodeTriplets(packet);
  packets.received[designation] = true;
}

}  // namespace

PageDecoder::PageDecoder(Report report) : report_(std::move(report)) {}

void PageDecoder::Feed(const teletext::Packet& packet) {
  if (packet.afterBreak) EndAll(true);
  const auto address = teletext::DecodeAddress(packet);
  if (!address) return;
  Magazine& magazine = magazines_[address->magazine - 1];
  switch (address->row) {
    case 0:
      Header(packet, address->magazine);
      break;
    case 29: {
      const int designation = DesignationCode(packet);
      if (designation < 0) break;
      Store(magazine.m29, designation, packet);
      if (designation == 0) magazine.designation = FormatOneDesignation(magazine.m29.packets[0]);
      break;
    }
    case 30:
      if (address->magazine == 8) KeepServicePacket(packet, service_);
      break;
    case 31:
      break;
    default:
      if (magazine.receiving) Row(packet, magazine, address->row);
  }
}

void PageDecoder::Finish() {
  EndAll(true);
}

void PageDecoder::Header(const teletext::Packet& packet, int number) {
  const teletext::DecodedHeader header = teletext::DecodeHeader(packet);
  const bool serialKnown = header.Valid(teletext::kControlC11ToC14);
  if (serialKnown && header.fields.serial)
    EndAll(false);
  else
    End(magazines_[number - 1], false);
  if (!Readable(header) || header.fields.page == kTimeFiller) return;
  Start(magazines_[number - 1], header.fields, packet);
}

void PageDecoder::Start(Magazine& magazine, const teletext::HeaderFields& fields,
                        const teletext::Packet& packet) {
  Transmission& page = magazine.page;
  const PageKey key{.page = fields.magazine << 8 | fields.page, .subcode = fields.subcode};
  const Transmission* earlier = fields.erase ? nullptr : cache_.Latest(key);
  if (earlier != nullptr) {
    page = *earlier;
    page.rowsFromEarlier = earlier->rowsReceived | earlier->rowsFromEarlier;
  } else {
    for (auto& row : page.rows) row.fill(' ');
    page.rowsFromEarlier.reset();
    page.enhancements.clear();
    page.links.reset();
    page.x27 = {};
    page.x28 = {};
  }
  magazine.x26 = {};
  page.key = key;
  page.header = fields;
  std::copy_n(packet.bytes.begin() + teletext::kHeaderTextOffset, page.headerText.size(),
              page.headerText.begin());
  page.rowsReceived.reset();
  page.packets.assign(1, packet);
  page.first = page.last = packet.at;
  page.incomplete = false;
  magazine.receiving = true;
}

void PageDecoder::Row(const teletext::Packet& packet, Magazine& magazine, int row) {
  Transmission& page = magazine.page;
  page.last = packet.at;
  page.packets.push_back(packet);
  if (row < kDisplayRows) {
    std::copy_n(packet.bytes.begin() + teletext::kRowTextOffset, teletext::kRowTextLength,
                page.rows[row].begin());
    page.rowsReceived[row] = true;
    page.rowsFromEarlier[row] = false;
    return;
  }
  const int designation = DesignationCode(packet);
  if (designation < 0) return;
  if (row == 26) {
    Store(magazine.x26, designation, packet);
  } else if (row == 27) {
    if (designation == 0)
      page.links = DecodeLinks(packet, page.header.magazine);
    else if (designation == 4 || designation == 5)
      Store(page.x27, designation, packet);
  } else if (row == 28) {
    Store(page.x28, designation, packet);
  }
}

void PageDecoder::End(Magazine& magazine, bool incomplete) {
  if (!magazine.receiving) return;
  magazine.receiving = false;
  Transmission& page = magazine.page;
  page.incomplete = incomplete;
  if (magazine.x26.received.any()) InApplicationOrder(magazine.x26, page.enhancements);
  page.designation.reset();
  if (page.x28.received[0]) page.designation = FormatOneDesignation(page.x28.packets[0]);
  if (!page.designation) page.designation = magazine.designation;
  page.checkFailed = PageCheckFails(page);
  cache_.Keep(page);
  if (report_) report_(page);
}

void PageDecoder::EndAll(bool incomplete) {
  for (Magazine& magazine : magazines_) End(magazine, incomplete);
}

}  // namespace broadcast
