#pragma once

#include <array>
#include <functional>
#include <optional>

#include "broadcast/page_cache.h"
#include "broadcast/service_data.h"
#include "broadcast/transmission.h"
#include "teletext/packet.h"

namespace broadcast {

// Assembles every transmission of every page from the packets of a service, as a television with
// a full page memory does, in magazine-serial and parallel transmission alike. Each transmission
// is reported as it ends, then kept in the cache; without the erase bit, the rows not sent again
// are those of the page's previous transmission.
class PageDecoder {
 public:
  using Report = std::function<void(const Transmission&)>;

  explicit PageDecoder(Report report = nullptr);

  void Feed(const teletext::Packet& packet);
  // The stream ends: the pages still in progress are reported cut short.
  void Finish();

  const PageCache& Cache() const { return cache_; }
  const ServiceData& Service() const { return service_; }
  // The M/29 packets of magazine (1-8), by designation code.
  const TripletPackets& MagazinePackets(int magazine) const { return magazines_[magazine - 1].m29; }
  // The character sets M/29/0 designates for magazine (1-8), if it sent one.
  const std::optional<teletext::CharacterDesignation>& MagazineDesignation(int magazine) const {
    return magazines_[magazine - 1].designation;
  }

 private:
  struct Magazine {
    Transmission page;  // in progress when receiving
    TripletPackets x26;
    bool receiving = false;
    TripletPackets m29;
    std::optional<teletext::CharacterDesignation> designation;
  };

  void Header(const teletext::Packet& packet, int magazine);
  void Start(Magazine& magazine, const teletext::HeaderFields& fields,
             const teletext::Packet& packet);
  void Row(const teletext::Packet& packet, Magazine& magazine, int row);
  void End(Magazine& magazine, bool incomplete);
  void EndAll(bool incomplete);

  Report report_;
  std::array<Magazine, 8> magazines_;
  PageCache cache_;
  ServiceData service_;
};

}  // namespace broadcast
