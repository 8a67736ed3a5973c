// The emulated chip on a manual clock, found cold or warm, fed a few packets from the input and
// driven by bus operations decoded from the rest, in any order, as a confused or hostile master
// would; behind a faulty bus when the input starts with a fault list the command line would take.
#include <array>
#include <memory>
#include <vector>

#include "chip/board_factory.h"
#include "chip/bus_faults.h"
#include "chip/clock.h"
#include "fuzz_input.h"
#include "source/recorded_source.h"

namespace {

constexpr auto kSpacing = std::chrono::milliseconds(1);

// count packets taken from the input, kSpacing apart, looping.
std::unique_ptr<source::PacketSource> PacketsFrom(fuzz::Input& input, int count) {
  std::vector<teletext::Packet> packets(count);
  for (int i = 0; i < count; ++i) {
    const auto bytes = input.Take(teletext::kPacketBytes);
    std::copy(bytes.begin(), bytes.end(), packets[i].bytes.begin());
    packets[i].at = kSpacing * i;
  }
  return std::make_unique<source::RecordedSource>(std::move(packets), kSpacing * count, "fuzz");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const auto list = input.Take(input.Byte() % 64);
  const chip::ParsedBusFaults faults =
      chip::ParseBusFaults({reinterpret_cast<const char*>(list.data()), list.size()});
  chip::ManualClock clock;
  // One byte gives the number of packets (bits 0-3) and the board's start (bit 4); a short loop
  // keeps a warm board's cycles of reception before the first access cheap.
  const std::uint8_t shape = input.Byte();
  const auto start = (shape & 0x10) != 0 ? chip::BoardStart::kWarm : chip::BoardStart::kCold;
  chip::BoardShape board = chip::StartingAs(start);
  board.faults = faults.faults;
  // One random sequence whatever the list says, so that an input replays the same run.
  if (board.faults) board.faults->seed = 1;
  board.hold = [&clock](std::chrono::nanoseconds held) { clock.Advance(held); };
  const chip::BuiltBoard built =
      chip::BuildBoardOn(PacketsFrom(input, 1 + shape % 16), "fuzz", board, clock);
  bus::I2cDriver& driver = built.board->Driver();
  driver.I2C_Init();
  std::array<std::uint8_t, 1100> buffer{};
  while (input.Remaining() > 0) {
    switch (input.Byte() % 7) {
      case 0:
        driver.I2C_Start();
        break;
      case 1:
        driver.I2C_Address(input.Byte());
        break;
      case 2: {
        const auto bytes = input.Take(input.Byte() % 48);
        driver.I2C_Send(static_cast<int>(bytes.size()), bytes.data());
        break;
      }
      case 3:
        driver.I2C_Read(input.Uint16() % static_cast<int>(buffer.size()), buffer.data());
        break;
      case 4:
        driver.I2C_Stop();
        break;
      case 5:
        clock.Advance(std::chrono::microseconds(input.Uint16()));
        break;
      default:
        driver.I2C_Info();
        driver.LastTransactionFailed();
        break;
    }
  }
  return 0;
}
