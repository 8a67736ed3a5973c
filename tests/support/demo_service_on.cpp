#include "support/demo_service_on.h"

#include <chrono>

#include "source/demo_service.h"

namespace support {
namespace {

const auto kMonday = std::chrono::system_clock::from_time_t(1727119964);

}  // namespace

std::unique_ptr<source::PacketSource> DemoServiceOn(const chip::Clock& clock) {
  return source::MakeDemoService([&clock] {
    return kMonday + std::chrono::duration_cast<std::chrono::system_clock::duration>(clock.Now());
  });
}

std::unique_ptr<source::PacketSource> DemoServiceStill() {
  return source::MakeDemoService([] { return kMonday; });
}

}  // namespace support
