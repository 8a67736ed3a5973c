#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "chip/board_factory.h"
#include "chip/clock.h"
#include "chip/emulated_driver.h"
#include "decoder/decoder.h"
#include "page/page_state.h"
#include "source/packet_source.h"

namespace chiptest {

using Page = std::array<std::uint8_t, page::kPageBytes>;

// A decoder board on a manual clock, probed and initialised as the program does at start-up.
// Time 0 is the moment of construction: a cold board is switched on then, with its source at its
// start; a warm one has been receiving for a cycle or more with page 100 requested.
class Board {
 public:
  explicit Board(std::unique_ptr<source::PacketSource> source,
                 chip::BoardStart start = chip::BoardStart::kCold);

  // Moves the clock to t after construction (never back).
  void At(std::chrono::nanoseconds t);
  // The moment just after the packet with this index, in the pass that starts at time 0 (indexes
  // past it go on into the next passes), has arrived, for a source whose packets are evenly
  // spaced from the start of each pass. A warm board that went on past its cycle to finish page
  // 100 has no pass starting at time 0.
  void AfterPacket(std::size_t index, std::chrono::nanoseconds spacing);

  Page Capture();
  // Polls PageArrived every step, as a program waiting for the page would, up to a limit.
  bool ArrivesWithin(std::chrono::seconds limit,
                     std::chrono::milliseconds step = std::chrono::milliseconds(500));
  // Row 25 of a chapter, read over the bus.
  std::array<std::uint8_t, 24> StatusRow(int chapter = 0);
  // One write transaction: register number then data.
  void WriteRegisters(const std::vector<std::uint8_t>& bytes);

  chip::ManualClock clock;
  // The board as the factory builds it, whose emulated decoder `driver` is.
  std::unique_ptr<chip::Board> built;
  chip::EmulatedDriver& driver;
  page::PageState state;
  decoder::Decoder decoder{driver, state};
};

// A synthetic recording: packets one every spacing, looping, with a break in reception at each
// loop.
std::unique_ptr<source::PacketSource> Loop(std::vector<teletext::Packet> packets,
                                           std::chrono::nanoseconds spacing);
// The same packets as a generated service sends them: going round is its own cycle, no break.
std::unique_ptr<source::PacketSource> SeamlessLoop(std::vector<teletext::Packet> packets,
                                                   std::chrono::nanoseconds spacing);

// The bytes a page memory row holds for 40 received characters: parity removed.
std::string Stripped(const std::uint8_t* bytes, int count);
// A row of page memory as it was read.
std::string Row(const Page& page, int row);

// The demo service's board, switched on cold on the test's clock: the one the window's tests drive.
std::unique_ptr<chip::Board> ColdDemoBoard(const chip::Clock& clock);

}  // namespace chiptest
