#include "support/board.h"

#include <algorithm>

#include "decoder/registers.h"
#include "source/recorded_source.h"
#include "support/demo_service_on.h"

namespace chiptest {

Board::Board(std::unique_ptr<source::PacketSource> source, chip::BoardStart start)
    : built(chip::BuildBoardOn(std::move(source), "essai", chip::StartingAs(start), clock).board),
      driver(*built->Emulated()) {
  decoder.ProbeDecoder();
  decoder.InitialiseDecoder();
}

void Board::At(std::chrono::nanoseconds t) {
  if (t > clock.Now()) clock.Advance(t - clock.Now());
}

void Board::AfterPacket(std::size_t index, std::chrono::nanoseconds spacing) {
  At(spacing * static_cast<std::int64_t>(index) + std::chrono::nanoseconds(1));
}

bool Board::ArrivesWithin(std::chrono::seconds limit, std::chrono::milliseconds step) {
  const auto end = clock.Now() + limit;
  while (clock.Now() < end) {
    if (decoder.PageArrived()) return true;
    At(clock.Now() + step);
  }
  return decoder.PageArrived();
}

Page Board::Capture() {
  decoder.CapturePage();
  Page page;
  std::copy_n(state.PageBuffer.begin(), page.size(), page.begin());
  return page;
}

std::array<std::uint8_t, 24> Board::StatusRow(int chapter) {
  const std::uint8_t pointer[] = {decoder::reg::kActiveChapter, static_cast<std::uint8_t>(chapter),
                                  decoder::kStatusRow, 0};
  std::array<std::uint8_t, 24> row{};
  driver.I2C_Start();
  driver.I2C_Address(decoder::kDecoderWriteAddress);
  driver.I2C_Send(4, pointer);
  driver.I2C_Address(decoder::kDecoderReadAddress);
  driver.I2C_Read(static_cast<int>(row.size()), row.data());
  driver.I2C_Stop();
  return row;
}

void Board::WriteRegisters(const std::vector<std::uint8_t>& bytes) {
  driver.I2C_Start();
  driver.I2C_Address(decoder::kDecoderWriteAddress);
  driver.I2C_Send(static_cast<int>(bytes.size()), bytes.data());
  driver.I2C_Stop();
}

std::unique_ptr<source::PacketSource> Loop(std::vector<teletext::Packet> packets,
                                           std::chrono::nanoseconds spacing) {
  for (std::size_t i = 0; i < packets.size(); ++i)
    packets[i].at = spacing * static_cast<std::int64_t>(i);
  const auto cycle = spacing * static_cast<std::int64_t>(packets.size());
  return std::make_unique<source::RecordedSource>(std::move(packets), cycle, "essai");
}

namespace {

class Seamless : public source::PacketSource {
 public:
  explicit Seamless(std::unique_ptr<source::PacketSource> loop) : loop_(std::move(loop)) {}

  teletext::Packet Next() override {
    teletext::Packet packet = loop_->Next();
    packet.afterBreak = false;
    return packet;
  }
  std::chrono::nanoseconds CycleLength() const override { return loop_->CycleLength(); }
  std::string Description() const override { return loop_->Description(); }

 private:
  std::unique_ptr<source::PacketSource> loop_;
};

}  // namespace

std::unique_ptr<source::PacketSource> SeamlessLoop(std::vector<teletext::Packet> packets,
                                                   std::chrono::nanoseconds spacing) {
  return std::make_unique<Seamless>(Loop(std::move(packets), spacing));
}

std::string Stripped(const std::uint8_t* bytes, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += static_cast<char>(bytes[i] & 0x7F);
  return text;
}

std::string Row(const Page& page, int row) {
  return std::string(page.begin() + row * 40, page.begin() + row * 40 + 40);
}

std::unique_ptr<chip::Board> ColdDemoBoard(const chip::Clock& clock) {
  return chip::BuildBoardOn(support::DemoServiceOn(clock), "service de démonstration",
                            chip::StartingAs(chip::BoardStart::kCold), clock)
      .board;
}

}  // namespace chiptest
