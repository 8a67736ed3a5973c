// The decoder must keep up with a whole broadcast: once every page has been seen, feeding it
// packets allocates nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "broadcast/page_decoder.h"
#include "teletext/t42_packet.h"

namespace {

std::atomic<long> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
  std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

// Every magazine in turn, pages with all their rows, X/26 and X/28, serial and parallel halves.
std::vector<teletext::Packet> Service() {
  std::vector<teletext::Packet> packets;
  for (int magazine = 1; magazine <= 8; ++magazine)
    for (int page = 0; page < 6; ++page) {
      packets.push_back(teletext::MakeHeader(
          {.magazine = magazine, .page = page, .subcode = page % 2, .serial = magazine < 5},
          "HEADER"));
      for (int row = 1; row <= 28; ++row)
        packets.push_back(teletext::MakeRow(magazine, row, "row"));
    }
  return packets;
}

TEST(SteadyState, FeedingPagesAlreadySeenAllocatesNothing) {
  const auto packets = Service();
  int reported = 0;
  broadcast::PageDecoder decoder([&](const broadcast::Transmission&) { ++reported; });
  // Two loops: the last pages of the first are still in progress at its end.
  for (int loop = 0; loop < 2; ++loop)
    for (const auto& packet : packets) decoder.Feed(packet);
  const long before = allocations;
  for (int loop = 0; loop < 3; ++loop)
    for (const auto& packet : packets) decoder.Feed(packet);
  EXPECT_EQ(allocations - before, 0);
  EXPECT_GT(reported, 3 * 40);
}

}  // namespace
