#include "support/demo_service_on.h"

#include <chrono>

#include "teletext/demo_service.h"

namespace support {
namespace {

const auto kMonday = std::chrono::system_clock::from_time_t(1727119964);

}  // namespace

std::unique_ptr<teletext::PacketSource> DemoServiceOn(const chip::Clock& clock) {
  return teletext::MakeDemoService([&clock] {
    return kMonday + std::chrono::duration_cast<std::chrono::system_clock::duration>(clock.Now());
  });
}

std::unique_ptr<teletext::PacketSource> DemoServiceStill() {
  return teletext::MakeDemoService([] { return kMonday; });
}

}  // namespace support
