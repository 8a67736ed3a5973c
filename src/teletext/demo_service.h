#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "teletext/demo_pages.h"
#include "teletext/packet_source.h"

namespace teletext {

// The built-in service: our own French pages in a carousel of about 24 seconds, sent in
// magazine-serial order with the service's name and the live date and time in every header.
std::unique_ptr<PacketSource> MakeDemoService();

class DemoService : public PacketSource {
 public:
  using WallClock = std::function<std::chrono::system_clock::time_point()>;
  explicit DemoService(WallClock wallClock);

  Packet Next() override;
  std::chrono::nanoseconds CycleLength() const override;
  std::string Description() const override;

 private:
  void BuildPass();
  void AddTransmission(const DemoPage& page, std::chrono::nanoseconds slotStart);

  WallClock wallClock_;
  std::vector<DemoPage> pages_;
  std::map<int, int> transmissions_;  // per page number, to send its subpages in turn
  std::vector<Packet> pass_;
  std::size_t position_ = 0;
  std::chrono::nanoseconds passStart_{};
};

}  // namespace teletext
